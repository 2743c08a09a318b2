/*
 * Works the figures pass on a piece of records at a time and hands the result over once the work
 * has ended unspoilt.
 */
#include "terminal/HistogramFiguresBehind.h"

#include <utility>

CHistogramFiguresBehind::CHistogramFiguresBehind(CDataFileLoader::HeldFiles files, CHistogramFiguresPass pass,
                                                 platform::PageWarmup::Pause pause, std::int64_t recordsAPiece)
    : m_Pass(std::move(pass)), m_RecordsAPiece(recordsAPiece), m_Work(*this, std::move(files), std::move(pause))
{
}

CHistogramFiguresBehind::~CHistogramFiguresBehind() = default;

bool CHistogramFiguresBehind::Piece(CDataFileLoader& loader, const std::stop_token&)
{
    // The earliest time point has already passed, so Advance returns after one piece; true means
    // series remain.
    return m_Pass.Advance(loader, m_Figures, m_RecordsAPiece, std::chrono::steady_clock::time_point::min()) ==
           CHistogramFiguresPass::Step::Later;
}

std::optional<HistogramFigures> CHistogramFiguresBehind::TakeFigures()
{
    // A deadline already past makes this a poll, not a wait.
    if (!m_Work.WaitUntil(std::chrono::steady_clock::time_point::min()) || m_Work.Spoilt()) {
        return std::nullopt;
    }
    return std::move(m_Figures);
}
