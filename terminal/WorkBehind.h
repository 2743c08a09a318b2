#pragma once
// CWorkBehind: work done ahead for the tabs behind the one in front (their series, the
// harmonic histograms' figures), on a thread of its own while the window thread goes
// on. Every such work goes through this one skeleton, whichever reader's files it
// reads (CWorkBehindOver<Files>: the trend reader's block files through a
// CDataFileLoader, the item reader's item files through a CHeldItemFiles):
// - it starts: the thread takes the files the reader holds over as they were mapped
//   (Files::LoadHeld) into a holder of its own, and gives way to the program's other
//   threads (RunThisThreadAfterOthers): a click is handled at once while it works;
//   without a thread the work ends at once, spoilt;
// - it pauses the warm-up of the mapped pages (the pause it is handed lives as long as
//   the work; the item files have none): on a machine of two cores the window thread keeps one and the work
//   takes the other;
// - it checks loss one way: after each piece of the work, whether the files the piece
//   read are still the files mapped (Files::ReadsStillHeld). Only then is what the
//   piece made kept (IWork::Keep); a file found lost spoils the whole work, and nothing it made
//   is given: whoever asked works it out again over the files as it knows them;
// - it ends when the work has no piece left, a file was lost, it is stopped (its
//   destruction stops the work and waits for it) or the work fails: IWork::End says
//   whether the work is spoilt, and the warm-up goes on.
// The work's own state lives with the work, under its own lock.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

#include "platform/base/PageWarmup.h"
#include "terminal/DataFileLoader.h"

// `Files` is made empty on the work's thread, takes the reader's files over
// (bool LoadHeld(const Files::HeldFiles&)) and tells whether what was read since its
// last look is still the files' (bool ReadsStillHeld()).
template <class Files>
class CWorkBehindOver {
public:
    using HeldFiles = typename Files::HeldFiles;
    // The work done: its pieces, run on the skeleton's thread one after another.
    class IWork {
    public:
        // Works one piece through the files (perhaps none, when none was left):
        // false once the work is done. A long piece looks at `stop` now and then and
        // returns early when asked.
        virtual bool Piece(Files& files, const std::stop_token& stop) = 0;
        // The files the piece just worked read are still the files mapped: what it
        // made may be given (at the end, for a work that gives nothing before).
        virtual void Keep() = 0;
        // The work has ended, and is spoilt unless every piece was worked and kept;
        // called once, also where no thread could be started.
        virtual void End(bool spoilt) = 0;

    protected:
        ~IWork() = default;
    };

    // Starts `work` over the files; the work outlives the skeleton.
    CWorkBehindOver(IWork& work, HeldFiles files, platform::PageWarmup::Pause pause);
    // Stops the work and waits for its end.
    ~CWorkBehindOver();
    CWorkBehindOver(const CWorkBehindOver&) = delete;
    CWorkBehindOver& operator=(const CWorkBehindOver&) = delete;

    // Waits until the work has ended or `until` has passed (time_point::max(): until it
    // has ended): whether it has ended.
    bool WaitUntil(std::chrono::steady_clock::time_point until);
    // Once the work has ended: whether it is spoilt.
    bool Spoilt() const;

private:
    void Run(const std::stop_token& stop, HeldFiles files, platform::PageWarmup::Pause pause);
    void Ended(bool spoilt);

    IWork& m_Work;
    mutable std::mutex m_Lock;
    std::condition_variable m_Changed;
    bool m_Ended = false;
    bool m_Spoilt = false;
    std::jthread m_Thread;  // last: stopped and joined before the members it uses go
};

// The work over the trend reader's block files. (Made for it and for CHeldItemFiles
// alone, in WorkBehind.cpp.)
using CWorkBehind = CWorkBehindOver<CDataFileLoader>;
