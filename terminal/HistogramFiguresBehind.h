#pragma once
// CHistogramFiguresBehind: a pass of the harmonic histograms' figures worked out
// behind the window (CWorkBehind: a thread and a loader of their own over the block
// files the trend reader holds, the warm-up paused meanwhile, loss checked after each
// piece of records). A block file found lost spoils its figures: none are given then,
// and whoever asked has them worked out again over the files as it knows them. Its
// destruction stops the work and waits for it.

#include <chrono>
#include <cstdint>
#include <optional>
#include <stop_token>

#include "platform/base/PageWarmup.h"
#include "terminal/DataFileLoader.h"
#include "terminal/HistogramFiguresPass.h"
#include "terminal/WorkBehind.h"

class CHistogramFiguresBehind final : private CWorkBehind::IWork {
public:
    CHistogramFiguresBehind(CDataFileLoader::HeldFiles files, CHistogramFiguresPass pass,
                            platform::PageWarmup::Pause pause, std::int64_t recordsAPiece);
    ~CHistogramFiguresBehind();
    CHistogramFiguresBehind(const CHistogramFiguresBehind&) = delete;
    CHistogramFiguresBehind& operator=(const CHistogramFiguresBehind&) = delete;

    // Whether the figures of the key's series are among those worked out.
    bool Covers(const HistogramFigureKey& key) const { return m_Pass.Covers(key); }
    // Waits until the work has ended or `until` has passed: whether it has ended.
    bool WaitUntil(std::chrono::steady_clock::time_point until) { return m_Work.WaitUntil(until); }
    // Once the work has ended: the figures worked out; nothing when a block file was
    // found lost meanwhile or the files could not be taken over.
    std::optional<HistogramFigures> TakeFigures();

private:
    // The work's pieces: `m_RecordsAPiece` records of the pass each. Its figures are
    // the work's alone until it has ended, and given whole then.
    bool Piece(CDataFileLoader& loader, const std::stop_token& stop) override;
    void Keep() override {}
    void End(bool) override {}

    CHistogramFiguresPass m_Pass;  // the work's alone until it has ended (but Covers)
    std::int64_t m_RecordsAPiece;
    HistogramFigures m_Figures;
    CWorkBehind m_Work;  // last: stopped and waited for before the members it uses go
};
