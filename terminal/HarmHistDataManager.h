#pragma once
// CHarmHistDataManager: the manager of the harmonic histograms, a COMTRADE-style
// manager that the statistic item reader recognises by its type. Beside the samples
// it carries the summary record of one harmonic quantity: the maximum, minimum,
// average and 95 % value, with a flag that tells whether they came precomputed from
// the harmonic data collector or only the field of the asked statistic was filled.

#include <chrono>
#include <cstdint>
#include <span>

#include "terminal/ComtradeDataManager.h"

class CHarmHistDataManager : public CComtradeDataManager {
public:
    struct Summary {
        bool precomputed = false;
        float maximum = 0.0f;
        float minimum = 0.0f;
        float average = 0.0f;
        float cp95 = 0.0f;
    };

    CHarmHistDataManager() = default;
    ~CHarmHistDataManager() override = default;

    // The block type whose series a histogram's 95 % value is taken over, whichever
    // reader answers: the interval averages (2), as the harmonic collector's cells
    // hold them; the energies (views 20-22) keep one value per interval, in the
    // maxima's place (0).
    static std::uint32_t Percentile95BlockType(std::uint32_t viewId)
    {
        return viewId >= 20 && viewId <= 22 ? 0 : 2;
    }

    // Empties the samples, resets the running extremes and clears the summary.
    void Release() override
    {
        CComtradeDataManager::Release();
        m_Summary = Summary();
        m_Taken = 0;
    }

    const Summary& GetSummary() const { return m_Summary; }
    void SetSummary(const Summary& summary) { m_Summary = summary; }
    // Stores one statistic (0 maximum, 1 minimum, 2 average, 3 95 % value) computed
    // from the samples; the record stays marked as not precomputed.
    void SetStatistic(std::uint32_t kind, float value);
    // Asked by a reader that wants only the statistic (GetStatistic), not the series:
    // a reader that can work it out in one pass then hands over the figure alone.
    void WantFigureOnly() { m_FigureOnly = true; }
    bool WantsFigureOnly() const { return m_FigureOnly; }
    // A series of the same range whose figures the asker will want next (a chart's
    // other bars): a reader that works the figures out anyway may take them in the
    // same pass over the records.
    struct Series {
        std::uint32_t phase = 0;
        std::int32_t order = 0;
        std::uint32_t subValue = 0;
        std::uint32_t viewId = 0;
    };
    // The series named stay the caller's and must outlive the request.
    void WillAskFor(std::span<const Series> series) { m_WillAskFor = series; }
    std::span<const Series> WillAskFor() const { return m_WillAskFor; }
    // Until when a reader that works figures out a piece at a time may go on before it
    // answers: once it passes, such a reader stops after a piece and says the figure is
    // not ready yet (NotReadyYet), keeping what it worked out for the next request. By
    // default the figure is worked out whole.
    void WorkUntil(std::chrono::steady_clock::time_point until) { m_Until = until; }
    std::chrono::steady_clock::time_point WorkUntil() const { return m_Until; }
    void MarkNotReadyYet() { m_NotReadyYet = true; }
    // Asked with WorkUntil by a fill that goes on while the window thread draws: a
    // reader may then work the figures out on a thread of its own, saying they are
    // not ready yet until they are in.
    void WorkBehind() { m_Behind = true; }
    bool WorksBehind() const { return m_Behind; }
    bool NotReadyYet() const { return m_NotReadyYet; }
    // Empties the manager and stores one statistic that a reader worked out over the
    // whole series in one pass, so that no sample has to travel through AddValue; the
    // charts read it as it stands.
    void TakeStatistic(std::uint32_t kind, double value);
    // The statistic of `kind` as the charts read it: the precomputed value when there
    // is one; otherwise the running extremes, the mean of the samples, and the stored
    // 95 % value. Nothing (false) for a kind above 3 or a mean without samples.
    bool GetStatistic(std::uint32_t kind, float* value) const;

private:
    Summary m_Summary;
    double m_TakenValue = 0.0;
    std::uint32_t m_Taken = 0;  // bit k: statistic k came whole from TakeStatistic
    bool m_FigureOnly = false;
    std::span<const Series> m_WillAskFor;
    std::chrono::steady_clock::time_point m_Until = std::chrono::steady_clock::time_point::max();
    bool m_NotReadyYet = false;
    bool m_Behind = false;
};
