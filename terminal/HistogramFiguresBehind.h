#pragma once
// CHistogramFiguresBehind: a pass of the harmonic histograms' figures worked out on a
// thread of its own while the window thread goes on, through a loader of its own over
// the block files the trend reader holds (CDataFileLoader::LoadHeld). The pages of the
// mapped files are not warmed meanwhile (the pause it is handed lives as long as the
// work): on a machine of two cores the window thread keeps one and the pass takes
// the other. The pass's thread gives way to the program's others
// (RunThisThreadAfterOthers): a click is handled at once while it works. A block file
// found lost by the pass spoils its figures: none are given then, and whoever asked has
// them worked out again over the files as it knows them. Its destruction stops the work
// and waits for it.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/base/PageWarmup.h"
#include "terminal/DataFileLoader.h"
#include "terminal/HistogramFiguresPass.h"

class CHistogramFiguresBehind {
public:
    CHistogramFiguresBehind(CDataFileLoader::HeldFiles files, CHistogramFiguresPass pass,
                            platform::PageWarmup::Pause pause, std::int64_t recordsAPiece);
    ~CHistogramFiguresBehind();
    CHistogramFiguresBehind(const CHistogramFiguresBehind&) = delete;
    CHistogramFiguresBehind& operator=(const CHistogramFiguresBehind&) = delete;

    // Whether the figures of the key's series are among those worked out.
    bool Covers(const HistogramFigureKey& key) const { return m_Pass.Covers(key); }
    // Waits until the work has ended or `until` has passed: whether it has ended.
    bool WaitUntil(std::chrono::steady_clock::time_point until);
    // Once the work has ended: the figures worked out; nothing when a block file was
    // found lost meanwhile or the files could not be taken over.
    std::optional<HistogramFigures> TakeFigures();

private:
    void Run(const std::stop_token& stop, CDataFileLoader::HeldFiles files, platform::PageWarmup::Pause pause);

    CHistogramFiguresPass m_Pass;  // the thread's alone until the work has ended (but Covers)
    std::int64_t m_RecordsAPiece;
    HistogramFigures m_Figures;
    std::mutex m_Lock;
    std::condition_variable m_Ended;
    bool m_Done = false;
    bool m_Spoilt = false;
    std::jthread m_Thread;  // last: stopped and joined before the members it uses go
};
