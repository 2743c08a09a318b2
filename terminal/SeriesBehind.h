#pragma once
// CSeriesBehindOver<Files>: whole series of a reader read ahead behind the window
// (CWorkBehindOver: a thread and files of its own over the files the reader holds,
// the warm-up paused meanwhile where there is one, loss checked after each series):
// those the views behind the one in front will show, so that they are read before a
// tab is clicked. The trend reader's block files are read so (CSeriesBehind), and the
// item reader's item files (CItemSeriesBehind). A series is named by where it lies,
// as its reader counts it, and read by the reading its reader hands over. The series
// are read one after another, the last added first: the views' own pieces read from
// the first on, and the two meet. One the reader wants before the work has come to it
// is taken off the work, for the reader to read it itself at once, or put first and
// waited for, as the reader asks. A series is given once
// the files it was read from are found as they were mapped; a file found lost spoils
// the work: no series is given then, and whoever asked reads them over the files as
// it knows them. Its destruction stops the work and waits for it.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

#include "platform/base/PageWarmup.h"
#include "terminal/DataFileLoader.h"
#include "terminal/HeldItemFiles.h"
#include "terminal/SeriesQueue.h"
#include "terminal/WorkBehind.h"

template <class Files>
class CSeriesBehindOver final : private CWorkBehindOver<Files>::IWork {
public:
    using HeldFiles = typename Files::HeldFiles;
    // Reads the series that lies at `series` whole into `values` (what they held goes)
    // through the work's files; ends early when the work is to stop.
    using ReadSeries = std::function<void(Files& files, std::uint64_t series, std::vector<float>& values,
                                          const std::stop_token& stop)>;
    enum class State {
        NotHere,  // not among the work's (any more), or the work was spoilt
        Reading,  // the work is reading it
        Read,     // read: Take gives it
    };

    CSeriesBehindOver(HeldFiles files, ReadSeries read, std::span<const std::uint64_t> series,
                      platform::PageWarmup::Pause pause);
    ~CSeriesBehindOver();
    CSeriesBehindOver(const CSeriesBehindOver&) = delete;
    CSeriesBehindOver& operator=(const CSeriesBehindOver&) = delete;

    // Adds series to read (before those added earlier); false once the work has ended
    // (nothing is added then).
    bool Add(std::span<const std::uint64_t> series);
    // Those of the series the work has not come to yet are read next, the last of
    // them first; the others are not added.
    void PutFirst(std::span<const std::uint64_t> series);
    // What Await does with a series the work has not come to yet.
    enum class Queued {
        TakeOff,   // takes it off the work: the asker reads it itself (NotHere)
        PutFirst,  // the work reads it next, and it is waited for as one being read
    };
    // How far the series is; while the work reads it, waits for it until `until`.
    State Await(std::uint64_t series, std::chrono::steady_clock::time_point until, Queued queued);
    // The values of records [begin, end) of a series read, appended to `out`; false when
    // it is not read (or the range lies outside its records). A series taken to its
    // last record is let go.
    bool Take(std::uint64_t series, std::int64_t begin, std::int64_t end, std::vector<float>& out);
    // A series read, whole, let go; nothing when it is not read.
    std::optional<std::vector<float>> TakeWhole(std::uint64_t series);
    // Whether the work has ended and holds no series any more.
    bool Spent() const;
    // Waits until the work has ended.
    void WaitUntilEnded();

private:
    // The work's pieces: a series each.
    bool Piece(Files& files, const std::stop_token& stop) override;
    void Keep() override;
    void End(bool spoilt) override;

    const ReadSeries m_Read;
    mutable std::mutex m_Lock;
    std::condition_variable m_Changed;
    CSeriesQueue m_ToRead;
    std::optional<std::uint64_t> m_Reading;
    std::vector<float> m_Values;  // of the series being read: the work's alone
    std::map<std::uint64_t, std::vector<float>> m_Given;
    bool m_Ended = false;
    bool m_Spoilt = false;
    CWorkBehindOver<Files> m_Work;  // last: stopped and waited for before the members it uses go
};

// The series of the trend reader's block files, each named by its byte offset inside
// the record.
using CSeriesBehind = CSeriesBehindOver<CDataFileLoader>;
// The series of the item reader's item files.
using CItemSeriesBehind = CSeriesBehindOver<CHeldItemFiles>;

// Where the block files' series lie: records [0, count) of recordBytes each, a series'
// value at its byte offset inside the record.
struct BlockRecords {
    std::int64_t count = 0;
    std::uint64_t recordBytes = 0;
};
// The reading of a series of those records through the work's loader, a batch of
// records at a time.
CSeriesBehind::ReadSeries ReadBlockSeries(BlockRecords records);
