/*
 * Turns the interval series of one quantity into a report row: count, extremes, mean and 95 %
 * value, then a verdict where a limit applies. The public fill functions all go through
 * FillCountedRow, which resets the row and returns false when the counted series has no value, so
 * nothing is judged without data. Judging reads the 95 % value, and in places the count, from the
 * row and therefore comes after filling.
 */
#include "export/ReportStatRow.h"

#include "report/SeriesStatistics.h"

namespace {

// Percent of the intervals that passed.
float PassRate(std::uint32_t count, std::uint32_t failures)
{
    // Needs a count above 0 and no more failures than that, since the subtraction is unsigned. 200
    // intervals with 5 failures give 195 * 100 / 200 = 97.5.
    return static_cast<float>(static_cast<double>(count - failures) * 100.0 / count);
}

// Takes the pass rate from row.count, so the row must be filled before. The verdict is handed in
// and does not follow from the pass rate.
void Judge(CReportStatRow& row, std::uint32_t failures, bool pass, const VerdictTexts& texts)
{
    row.judged = true;
    row.passRate = PassRate(row.count, failures);
    row.verdictText = pass ? texts.pass : texts.fail;
}

// Whether the series reaches `index` with a sample that carries a value.
bool HasSample(const std::vector<float>& series, std::size_t index)
{
    return index < series.size() && HasValue(series[index]);
}

// The values of the three series, the intervals of `counted` giving the count; false
// when `counted` has no sample with value.
bool FillCountedRow(CReportStatRow& row, const std::vector<float>& counted, const std::vector<float>& maximum,
                    const std::vector<float>& minimum, const std::vector<float>& average)
{
    row = CReportStatRow();
    const std::uint32_t count = SeriesCount(counted);
    if (count == 0) {
        return false;
    }
    row.count = count;
    row.maximum = SeriesMax(maximum);
    row.minimum = SeriesMin(minimum);
    row.average = SeriesMean(average);
    row.cp95 = GetCP95(average);
    row.valid = true;
    return true;
}

}  // namespace

bool FillValueRow(CReportStatRow& row, const std::vector<float>& maximum, const std::vector<float>& minimum,
                  const std::vector<float>& average)
{
    // MAX is passed twice: it gives the count and decides whether there is data, besides giving
    // the maximum.
    return FillCountedRow(row, maximum, maximum, minimum, average);
}

bool FillFrequencyRow(CReportStatRow& row, const std::vector<float>& maximum, const std::vector<float>& minimum,
                      const std::vector<float>& average, const VerdictTexts& texts)
{
    if (!FillValueRow(row, maximum, minimum, average)) {
        return false;
    }
    row.judged = true;
    row.verdictText = IsFrequencyWithin(row.cp95) ? texts.pass : texts.fail;
    row.limitText = L"49.8-50.2";
    return true;
}

bool FillUnbalanceRow(CReportStatRow& row, const std::vector<float>& maximum, const std::vector<float>& minimum,
                      const std::vector<float>& average, const VerdictTexts& texts)
{
    if (!FillValueRow(row, maximum, minimum, average)) {
        return false;
    }
    row.judged = true;
    row.verdictText = IsUnbalancePass(row.cp95, row.maximum) ? texts.pass : texts.fail;
    row.limit = kUnbalanceLimit;
    row.limitText = L"2.0/4.0";
    return true;
}

bool FillFlickerRow(CReportStatRow& row, std::uint32_t itemId, const std::vector<float>& values, float limit,
                    const VerdictTexts& texts)
{
    row = CReportStatRow();
    std::vector<float> samples;
    CopyFlickerValues(itemId, values, samples);
    if (!FillValueRow(row, samples, samples, samples)) {
        return false;
    }
    row.limit = limit;
    row.judged = true;
    row.verdictText = row.cp95 <= limit ? texts.pass : texts.fail;
    return true;
}

bool FillHarmonicRow(CReportStatRow& row, const std::vector<float>& maximum, const std::vector<float>& minimum,
                     const std::vector<float>& average, std::optional<float> limit, const VerdictTexts& texts)
{
    // AVG gives the count here because the failures below are counted in AVG too, so the pass rate
    // compares like with like.
    if (!FillCountedRow(row, average, maximum, minimum, average)) {
        return false;
    }
    if (limit) {
        row.limit = *limit;
        Judge(row, CountOver(average, *limit), row.cp95 <= *limit, texts);
    }
    return true;
}

bool FillThdRow(CReportStatRow& row, const std::vector<float>& maximum, const std::vector<float>& minimum,
                const std::vector<float>& average, float limit, const VerdictTexts& texts)
{
    if (!FillValueRow(row, maximum, minimum, average)) {
        return false;
    }
    std::uint32_t failures = 0;
    for (std::size_t i = 0; i < maximum.size(); ++i) {
        if (HasValue(maximum[i])) {
            // An interval adds at most one failure, even with both values over, so failures cannot
            // exceed the count taken from MAX. With a limit of 5, a maximum of 5.3 and a minimum
            // of 5.1 add 1.
            failures += maximum[i] > limit || (HasSample(minimum, i) && minimum[i] > limit) ? 1 : 0;
        }
    }
    row.limit = limit;
    Judge(row, failures, row.cp95 <= limit, texts);
    return true;
}

bool FillDeviationRow(CReportStatRow& row, const std::vector<float>& maximum, const std::vector<float>& minimum,
                      const std::vector<float>& average, float nominal, const std::wstring& limitText)
{
    row = CReportStatRow();
    // The negated comparison also turns away a NaN nominal. AVG is checked here because
    // FillValueRow looks for data in MAX only.
    if (!(nominal > 1.0f) || SeriesCount(average) == 0 || !FillValueRow(row, maximum, minimum, average)) {
        return false;
    }
    // Generic, so that the average stays in double precision. With a nominal of 220, a maximum of
    // 231 becomes 11 / 220 * 100 = 5.
    auto percent = [nominal](auto value) { return (value - nominal) / nominal * 100.0f; };
    row.maximum = percent(row.maximum);
    row.minimum = percent(row.minimum);
    row.average = percent(row.average);
    row.cp95 = percent(row.cp95);
    row.limitText = limitText;
    return true;
}
