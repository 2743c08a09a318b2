#pragma once
// CSeriesBehind: whole series of the trend reader read ahead behind the window
// (CWorkBehind: a thread and a loader of their own over the block files the reader
// holds, the warm-up paused meanwhile, loss checked after each series): those the
// views behind the one in front will show, so that they are read before a tab is
// clicked. The series are read one after another, the last added first: the views'
// own pieces read from the first on, and the two meet. One the reader wants before
// the work has come to it is taken off the work: the reader reads it itself, at once.
// A series is given once the files it was read from are found as they were mapped; a
// block file found lost spoils the work: no series is given then, and whoever asked
// reads them over the files as it knows them. Its destruction stops the work and
// waits for it.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

#include "platform/base/PageWarmup.h"
#include "terminal/DataFileLoader.h"
#include "terminal/SeriesQueue.h"
#include "terminal/WorkBehind.h"

class CSeriesBehind final : private CWorkBehind::IWork {
public:
    // Where a series' values lie: records [0, count) of recordBytes each, the value at a
    // byte offset inside the record.
    struct Records {
        std::int64_t count = 0;
        std::uint64_t recordBytes = 0;
    };
    enum class State {
        NotHere,  // not among the work's (any more), or the work was spoilt
        Reading,  // the work is reading it
        Read,     // read: Take gives it
    };

    CSeriesBehind(CDataFileLoader::HeldFiles files, Records records, std::span<const std::uint64_t> inRecord,
                  platform::PageWarmup::Pause pause);
    ~CSeriesBehind();
    CSeriesBehind(const CSeriesBehind&) = delete;
    CSeriesBehind& operator=(const CSeriesBehind&) = delete;

    // Adds series to read (before those added earlier); false once the work has ended
    // (nothing is added then).
    bool Add(std::span<const std::uint64_t> inRecord);
    // Those of the series the work has not come to yet are read next, the last of
    // them first; the others are not added.
    void PutFirst(std::span<const std::uint64_t> inRecord);
    // How far the series at byte `inRecord` of every record has come; while the work
    // reads it, waits for it until `until`. One the work has not come to yet is taken
    // off it: NotHere.
    State Await(std::uint64_t inRecord, std::chrono::steady_clock::time_point until);
    // The values of records [begin, end) of a series read, appended to `out`; false when
    // it is not read (or the range lies outside the records). A series taken to its
    // last record is let go.
    bool Take(std::uint64_t inRecord, std::int64_t begin, std::int64_t end, std::vector<float>& out);
    // Whether the work has ended and holds no series any more.
    bool Spent() const;
    // Waits until the work has ended.
    void WaitUntilEnded();

private:
    // The work's pieces: a series each.
    bool Piece(CDataFileLoader& loader, const std::stop_token& stop) override;
    void Keep() override;
    void End(bool spoilt) override;
    // Reads a series whole into `values`; ends early when the work is to stop.
    void ReadSeries(CDataFileLoader& loader, std::uint64_t inRecord, std::vector<float>& values,
                    const std::stop_token& stop) const;

    const Records m_Records;
    mutable std::mutex m_Lock;
    std::condition_variable m_Changed;
    CSeriesQueue m_ToRead;
    std::optional<std::uint64_t> m_Reading;
    std::vector<float> m_Values;  // of the series being read: the work's alone
    std::map<std::uint64_t, std::vector<float>> m_Read;
    bool m_Ended = false;
    bool m_Spoilt = false;
    CWorkBehind m_Work;  // last: stopped and waited for before the members it uses go
};
