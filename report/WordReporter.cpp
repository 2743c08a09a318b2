/*
 * Writes the RTF report in a fixed order: ReportOutput opens a temporary file, CollectReportData
 * fills lists of statistic records with one request to the reader, and the Write steps turn these
 * into rows, tables and pages. The row methods take their samples through Series, by list and by
 * place in the list, so the order in which records are added is a contract between both halves. A
 * page is drawn on the shared canvas and passes through FinishPage into the file. Failures are
 * gathered in m_PageFailed and in the file's own state, and the first one stops the remaining
 * steps. Prepare has to come before ReportOutput.
 */
#include "report/WordReporter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <span>

#include "core/OndravaLog.h"
#include "core/SystemErrorText.h"
#include "core/ZVResourceManager.h"
#include "platform/base/CaughtException.h"
#include "platform/base/Hourglaze.h"
#include "platform/base/NoValueSign.h"
#include "report/GridReportPainter.h"
#include "report/ParameterLeftOut.h"
#include "report/ReportPageCanvas.h"
#include "report/ReportWizardSettings.h"
#include "report/RtfPageOutput.h"
#include "report/SeriesStatistics.h"
#include "report/ZVReportUtil.h"
#include "terminal/DataModel.h"
#include "terminal/ItemViewTable.h"
#include "terminal/SOEEventDataManager.h"

namespace {

constexpr unsigned kDataStepFailed = 6288;  // "生成报表失败！可能原因：..."
constexpr unsigned kSaveFailed = 10456;     // "保存报表失败,失败原因：\n\n", then why
constexpr unsigned kMakingEventCharts = 6289;  // "正生成事件图"

// Record statistics of the lists of three.
constexpr std::uint32_t kMax = 0;
constexpr std::uint32_t kMin = 1;
constexpr std::uint32_t kAvg = 2;
// kOwnValue and kNoChannel are both 4 but go into different arguments: the first is a statistic,
// the second a channel. They can't stand in for each other if one of them changes.
constexpr std::uint32_t kOwnValue = 4;
constexpr std::uint32_t kNoChannel = 4;
// The room kept between a table and the note under it, shared above and below the note.
constexpr double kNoteGap = 8.0;

// Three decimals for a percentage already multiplied by 100. Infinity and values that are not
// numbers become the document's sign for no value instead of the text snprintf would give.
std::wstring Percent3(double value)
{
    if (!std::isfinite(value)) {
        return platform::kNoValueInDocument;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

std::wstring WideNumber(std::int64_t value)
{
    return std::to_wstring(value);
}

}  // namespace

CReportRowValues CParamAssessRow::ToValues(const std::wstring& label) const
{
    return CReportRowValues(label, {maximum, {}}, {minimum, {}}, {average, {}}, {cp95, {}}, limit, tests, over,
                            passPercent, verdict);
}

CWordReporter::CWordReporter() = default;

CWordReporter::CWordReporter(CRtfTempFile::FileAccess access) : m_TempFile(std::move(access)) {}

CWordReporter::~CWordReporter() = default;

// Makes the canvas with its logos and chart captions. ReportOutput returns 0 at once while there
// is no canvas, so this must have run first.
int CWordReporter::Prepare(std::wstring subLogoPath, std::wstring mainLogoPath)
{
    const CRtfReportText& texts = CRtfReportText::Instance();
    m_Canvas = std::make_unique<CReportPageCanvas>(
        std::move(subLogoPath), std::move(mainLogoPath), texts.Text(RtfSection::TrendGraph, "MaxValue"),
        texts.Text(RtfSection::TrendGraph, "MinValue"), texts.Text(RtfSection::TrendGraph, "AvgValue"),
        texts.Text(RtfSection::TrendGraph, "C95Value"), texts.Text(RtfSection::TrendGraph, "MaxValueTime"));
    // Metafile pages unless the settings ask for PNG; those at one pixel per page
    // unit: the document shows each page 150 pixels to the inch.
    if (CReportWizardSettings::ReadPngPages()) {
        m_Canvas->SetPageFormat(CReportPageCanvas::PageFormat::Png);
    }
    m_Canvas->SetResolution(CReportPageCanvas::kUnitsPerInch);
    return 1;
}

void CWordReporter::SetSections(int trend, int event)
{
    m_TrendSection = trend;
    m_EventSection = event;
}

// True after either kind of failure: a page that could not be drawn or written, or a temporary
// file that is no longer healthy. The page flag stays set until the next ReportOutput clears it.
bool CWordReporter::Failed() const
{
    return m_PageFailed || !m_TempFile.Healthy();
}

// The reason for a failed save travels in the report name, which RunWordReport passes on as its
// message. An error of 0 leaves the name as it is.
void CWordReporter::SetSaveMessage(int error)
{
    if (error != 0) {
        SetReportName(JoinFailureText(kSaveFailed, error));
    }
}

// Returns 1 once the document has been copied to its path and 0 otherwise. After Open has been
// tried, the ways out before CloseAndCopy discard the temporary file, so a broken report is not
// copied to the target.
int CWordReporter::ReportOutput(const std::wstring& outputPath, int)
{
    try {
        // State of an earlier run is cleared first: a page failure left over from it would make
        // Failed() stop this run after its first step.
        m_PageFailed = false;
        m_KeptPages.clear();
        m_RenderSeconds = 0.0;
        m_PagesWritten = 0;
        if (m_Canvas == nullptr || FailsOnLostData()) {
            return 0;
        }
        // The file first: a folder that cannot take it fails before anything is read or drawn.
        if (m_TempFile.Open(outputPath) != 1) {
            SetSaveMessage(m_TempFile.GetError());
            m_TempFile.Discard();
            return 0;
        }
        ApplyDocFormat(std::make_unique<CDocFormatNoMargt>());
        // A recording without a single value to report is no report: the tables
        // would show nothing but "--".
        if (CollectReportData() == 0 || !HoldsAnyValue()) {
            if (!FailsOnLostData()) {
                SetReportName(CZVResourceManager::GetResourceManager()->LoadString(kDataStepFailed));
            }
            m_TempFile.Discard();
            return 0;
        }

        const CRtfReportText& texts = CRtfReportText::Instance();
        // Runs a step of the fixed order on the statistic model; false once the report has failed.
        auto step = [this](auto&& write, double progress) {
            ComputeItemStats(2);
            write();
            // A step given 0 leaves the busy indicator where it stands; the SOE charts use this
            // and stay at the 98 of the step before.
            if (progress > 0.0) {
                UpdateHourglaze(progress);
            }
            return !Failed() && !FailsOnLostData();
        };
        // The && chain is what keeps the order and ends the report: once a step answers false, the
        // later ones are not run. The progress numbers therefore have to rise from step to step.
        bool going = step([&] { WriteBasicInfoPage(); }, 44) && step([&] { WriteParameterTable(); }, 54) &&
                     step([&] { WriteHarmVoltageTable(0, 13, texts.Text(RtfSection::VHarm, "TableTitle")); }, 60) &&
                     step([&] { WriteHarmVoltageTable(13, 25, texts.Text(RtfSection::VHarm, "TableTitleContinue")); },
                          62) &&
                     step([&] { WriteHarmVoltageChartPage(texts.Text(RtfSection::VHarm, "GraphTitle")); }, 66) &&
                     step([&] { WriteHarmCurrentTable(0, 13, texts.Text(RtfSection::AHarm, "TableTitle")); }, 70) &&
                     step([&] { WriteHarmCurrentTable(13, 25, texts.Text(RtfSection::AHarm, "TableTitleContinue")); },
                          74) &&
                     step([&] { WriteHarmCurrentChartPage(texts.Text(RtfSection::AHarm, "GraphTitle")); }, 78) &&
                     step(
                         [&] {
                             // The choice is made inside the step and not around it, so the
                             // indicator still reaches 85 when the report has no trend section.
                             if (m_TrendSection != 0) {
                                 WriteTrendSection();
                             }
                         },
                         85);
        if (going && m_EventSection != 0) {
            going = step(
                        [&] {
                            // The events of both kinds are gathered before the summary table,
                            // which is written ahead of the tables for each kind.
                            CollectSoeEvents();
                            GetComtradeEventNum();
                            WriteEventSummaryTable();
                        },
                        88.5) &&
                    step(
                        [&] {
                            WriteComtradeEventTable();
                            NotifyHourglaze(
                                CZVResourceManager::GetResourceManager()->LoadString(kMakingEventCharts).c_str());
                        },
                        94.9) &&
                    step([&] { WriteSoeEventTable(); }, 98) && step([&] { WriteSoeChartSection(); }, 0);
        }
        if (!going) {
            // A file error is turned into a text for the user, with its system reason. A failure
            // in drawing has no such code and goes to the log alone.
            if (!m_TempFile.Healthy()) {
                SetSaveMessage(m_TempFile.GetError());
            } else if (!FailsOnLostData()) {
                COndravaLog::GetInstance()->Write(L"a page of the report could not be drawn or written");
            }
            m_TempFile.Discard();
            return 0;
        }
        UpdateHourglaze(99.9);
        if (FailsOnLostData()) {
            m_TempFile.Discard();
            return 0;
        }
        // Here 0 means success, whereas Open answers 1 for it. Any other value is the error code
        // that SetSaveMessage puts into words.
        const int result = m_TempFile.CloseAndCopy(outputPath);
        if (result != 0) {
            SetSaveMessage(result);
            return 0;
        }
        return 1;
    } catch (...) {
        // No exception from the steps gets past this point: it is logged, the temporary file is
        // dropped, and the caller sees the same 0 as for other failures.
        platform::LogCaughtException(L"CWordReporter::ReportOutput");
        m_TempFile.Discard();
        return 0;
    }
}

// --- The data step

void CWordReporter::ClearRecords()
{
    // The lists hold plain pointers to records owned by m_Records, so both are emptied together; a
    // list kept beyond its records would point to freed memory.
    for (auto& list : m_Lists) {
        list.clear();
    }
    m_Records.clear();
}

// m_Records owns the record and the list only points to it. Each record is allocated by itself, so
// its address holds while the vector of owners grows.
void CWordReporter::AddRecords(std::size_t list, std::uint32_t channel, std::uint32_t statistic,
                               std::int32_t orderIndex, std::uint32_t valueKind, std::uint32_t item)
{
    m_Records.push_back(std::make_unique<CReportStatRecord>(channel, statistic, orderIndex, valueKind, item));
    m_Lists[list].push_back(m_Records.back().get());
}

// Copies the pointers the list holds now, so call it once for a list and after its last
// AddRecords. Records added later would not be requested from the reader, and a second call would
// request the same ones twice.
void CWordReporter::AppendToAll(std::size_t list)
{
    m_Lists[kAllRecords].insert(m_Lists[kAllRecords].end(), m_Lists[list].begin(), m_Lists[list].end());
}

// Looks through kAllRecords, so a list that was not passed to AppendToAll doesn't count. One
// sample with a value in any record is enough, and the search stops there.
bool CWordReporter::HoldsAnyValue() const
{
    for (const CReportStatRecord* record : m_Lists[kAllRecords]) {
        for (const float sample : record->values) {
            if (HasValue(sample)) {
                return true;
            }
        }
    }
    return false;
}

// A place past the end of the list gives a shared empty series, so callers can count it as zero
// tests without a check of their own. An unknown list number throws through at(). The reference is
// good until ClearRecords.
const std::vector<float>& CWordReporter::Series(std::size_t list, std::size_t record) const
{
    static const std::vector<float> kNone;
    const std::vector<CReportStatRecord*>& records = m_Lists.at(list);
    return record < records.size() ? records[record]->values : kNone;
}

// Sets up the records first, then reads them all with one request, then thins them to the valid
// intervals. Returns 0 when the model or its reader is missing or the request fails. A return of 1
// does not promise values: ReportOutput asks HoldsAnyValue as well.
int CWordReporter::CollectReportData()
{
    ClearRecords();
    // Maximum, minimum and average of an item of one channel.
    auto triple = [this](std::size_t list, std::uint32_t channel, std::int32_t order, std::uint32_t kind,
                         std::uint32_t item) {
        // This order is what the row methods count on: in a list of three, record 0 is the
        // maximum, 1 the minimum and 2 the average.
        for (const std::uint32_t statistic : {kMax, kMin, kAvg}) {
            AddRecords(list, channel, statistic, order, kind, item);
        }
    };
    triple(kFrequency, kNoChannel, 0, 0, kFrequencyItem);
    AppendToAll(kFrequency);
    triple(kUnbalance, kNoChannel, 0, 0, 13013);
    AppendToAll(kUnbalance);
    // The flicker lists are built differently: one record per phase and no statistics, so the
    // second argument of Series is the phase here. FillStatRowOf would misread them.
    for (std::uint32_t phase = 0; phase < 3; ++phase) {
        AddRecords(kPst, phase, kOwnValue, 0, 0, 13000);
    }
    for (std::uint32_t phase = 0; phase < 3; ++phase) {
        AddRecords(kPlt, phase, kOwnValue, 0, 0, 13001);
    }
    AppendToAll(kPst);
    AppendToAll(kPlt);
    struct PhaseItem {
        std::size_t first;
        std::uint32_t item;
        std::uint32_t kind;
        std::uint32_t channels;
    };
    for (const PhaseItem& p : {PhaseItem{kThd, 24, 0, 3}, PhaseItem{kVoltage, 1, 0, 3},
                               PhaseItem{kFundVoltage, 2000, 1, 3}, PhaseItem{kFundCurrent, 7000, 1, 3},
                               PhaseItem{kPowerFactor, 18, 0, 4}}) {
        // Each channel gets a list of its own, numbered from p.first on. For kVoltage, channels 0
        // to 2 fill kVoltage to kVoltage + 2 with three records each; the power factor has a
        // fourth list for channel 3.
        for (std::uint32_t channel = 0; channel < p.channels; ++channel) {
            triple(p.first + channel, channel, 0, p.kind, p.item);
            AppendToAll(p.first + channel);
        }
    }
    m_HarmSources = {SubgroupSource(false), SubgroupSource(true)};
    for (const bool current : {false, true}) {
        const CHarmonicSource& source = m_HarmSources[current ? 1 : 0];
        // Orders go one after another into the list of their phase, three records each, so the
        // records of index k begin at 3k. FillHarmRow finds them by the same sum.
        for (int order = 0; order < kHarmOrders; ++order) {
            for (std::uint32_t phase = 0; phase < 3; ++phase) {
                triple((current ? kHarmCurrent : kHarmVoltage) + phase, phase, order, source.valueKind, source.item);
            }
        }
    }
    // Runs through the voltage and the current lists in one go, which needs their numbers to
    // follow each other without a gap. Another list numbered between them would be requested as
    // well.
    for (std::size_t list = kHarmVoltage; list < kHarmCurrent + 3; ++list) {
        AppendToAll(list);
    }

    if (IsSetting5Clear()) {
        return 1;
    }
    ComputeItemStats(1);
    if (IsSetting5Clear()) {
        return 1;
    }
    IDataModel* model = GetCurrentModel();
    if (model == nullptr) {
        return 0;
    }
    // Opens the model's data when they are not open yet; the answer itself is not needed.
    model->GetData(kNoChannel, kMax, 0, 0, kFrequencyItem, 0);
    // Settles which item the harmonic records ask for before the request is sent. The records in
    // kAllRecords are the same objects as those in the harmonic lists, so the request carries the
    // choice.
    ChooseHarmonicSources();
    IDevFileAnalysis* reader = model->GetAnalysis();
    std::vector<ItemRequest*> requests(m_Lists[kAllRecords].begin(), m_Lists[kAllRecords].end());
    if (reader == nullptr || reader->GetItemData(requests) == 0) {
        COndravaLog::GetInstance()->Write(L"the statistic reader could not serve the RTF report");
        return 0;
    }
    // With this setting at 0 the samples stay as read and no interval is left out.
    if (GetSetting4() == 0) {
        return 1;
    }
    // All three phases are marked before any series is thinned: the marks come from the voltage
    // maximum and minimum, and these series are themselves changed by the loop after next.
    for (int phase = 0; phase < 3; ++phase) {
        MarkValidSamples(Series(kVoltage + phase, 0), Series(kVoltage + phase, 1), phase);
    }
    auto keep = [this](std::size_t list, int phase) {
        for (CReportStatRecord* record : m_Lists[list]) {
            KeepValidSamples(record->values, phase);
        }
    };
    for (int phase = 0; phase < 3; ++phase) {
        keep(kVoltage + phase, phase);
    }
    // The quantities without a phase follow L1's intervals.
    keep(kFrequency, 0);
    keep(kUnbalance, 0);
    // kPst and kPlt are not thinned here; FillFlickerRow picks their values through
    // CopyFlickerValues.
    for (const std::size_t first : {kThd, kFundVoltage, kFundCurrent, kPowerFactor}) {
        for (int phase = 0; phase < 3; ++phase) {
            keep(first + phase, phase);
        }
    }
    keep(kPowerFactor + 3, 0);
    for (const std::size_t first : {kHarmVoltage, kHarmCurrent}) {
        for (int phase = 0; phase < 3; ++phase) {
            keep(first + phase, phase);
        }
    }
    return 1;
}

// Index 0 is voltage and index 1 current. The choice is stored for later use and also written to
// the three phase lists of that family, so that the stored source and the requested records agree.
void CWordReporter::ChooseHarmonicSources()
{
    for (const bool current : {false, true}) {
        CHarmonicSource& source = m_HarmSources[current ? 1 : 0];
        source = ChooseHarmonicSource(GetCurrentModel(), current);
        PointRecordsAt(source, std::span(m_Lists).subspan((current ? kHarmCurrent : kHarmVoltage), 3));
    }
}

// --- Rows

std::wstring CWordReporter::FormatCell(double value)
{
    return CZVReportUtil::FormatValue3(value);
}

// Takes the extremes from the maximum and minimum records, but mean and CP95 from the averages.
// The number of tests is that of the maximum series; at 0 the row stays blank and the answer is 0.
// Limit, count over, percentage and verdict are left to the caller.
int CWordReporter::FillStatRowOf(CParamAssessRow& row, std::size_t list) const
{
    row = CParamAssessRow{};
    const std::uint32_t tests = SeriesCount(Series(list, 0));
    if (tests == 0) {
        return 0;
    }
    row.maximum = FormatCell(SeriesMax(Series(list, 0)));
    row.average = FormatCell(SeriesMean(Series(list, 2)));
    row.minimum = FormatCell(SeriesMin(Series(list, 1)));
    row.cp95 = FormatCell(GetCP95(Series(list, 2)));
    row.tests = WideNumber(tests);
    return 1;
}

int CWordReporter::FillStatRow(CParamAssessRow& row, int quantity) const
{
    row = CParamAssessRow{};
    return quantity >= 0 && quantity <= 3 ? FillStatRowOf(row, kPowerFactor + static_cast<std::size_t>(quantity)) : 0;
}

// Counts through six neighbouring lists from kFundVoltage on: quantities 0 to 2 are its three
// phases, and 3 to 5 the three lists numbered after them.
int CWordReporter::FillStatRow6(CParamAssessRow& row, int quantity) const
{
    row = CParamAssessRow{};
    return quantity >= 0 && quantity <= 5 ? FillStatRowOf(row, kFundVoltage + static_cast<std::size_t>(quantity)) : 0;
}

// passFraction runs from 0 to 1 and is printed as a percentage. The limit is printed without
// decimals, so 4.0 reads "4". A CP95 equal to the limit still passes.
void CWordReporter::FillAssessRow(CParamAssessRow& row, double average, float cp95, float maximum, float minimum,
                                  double passFraction, float limit, std::uint32_t tests, std::uint32_t over) const
{
    const CRtfReportText& texts = CRtfReportText::Instance();
    row.average = FormatCell(average);
    row.cp95 = FormatCell(cp95);
    row.maximum = FormatCell(maximum);
    row.minimum = FormatCell(minimum);
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(limit));
    row.limit = std::wstring(text, text + std::char_traits<char>::length(text));
    row.passPercent = Percent3(passFraction * 100.0);
    row.tests = WideNumber(tests);
    row.over = WideNumber(over);
    row.verdict = texts.Text(RtfSection::ZvParam, limit >= cp95 ? "Pass" : "Fail");
}

int CWordReporter::FillUnbalanceRow(CParamAssessRow& row) const
{
    if (FillStatRowOf(row, kUnbalance) == 0) {
        return 0;
    }
    const std::vector<float>& maximum = Series(kUnbalance, 0);
    const std::vector<float>& average = Series(kUnbalance, 2);
    const std::uint32_t tests = SeriesCount(maximum);
    // The tests are counted on the maximum series and the count over draws on the averages too, so
    // it is held to the tests. Both are unsigned: 10 tests less 12 over would wrap to 4294967294
    // and not give -2.
    const std::uint32_t over = std::min(CountUnbalanceOver(maximum, average), tests);
    row.limit = L"2.0/4.0";
    row.over = WideNumber(over);
    row.passPercent = Percent3(static_cast<double>(tests - over) / tests * 100.0);
    const bool pass = IsUnbalancePass(GetCP95(average), SeriesMax(maximum));
    row.verdict = CRtfReportText::Instance().Text(RtfSection::ZvParam, pass ? "Pass" : "Fail");
    return 1;
}

// Samples over are counted on the averages one by one, while the verdict rests on the CP95 of the
// averages alone. A row can therefore show samples over and still pass.
int CWordReporter::FillFrequencyRow(CParamAssessRow& row) const
{
    if (FillStatRowOf(row, kFrequency) == 0) {
        return 0;
    }
    const std::vector<float>& average = Series(kFrequency, 2);
    const std::uint32_t tests = SeriesCount(Series(kFrequency, 0));
    std::uint32_t over = 0;
    for (const float sample : average) {
        if (HasValue(sample) && !IsFrequencyWithin(sample)) {
            ++over;
        }
    }
    over = std::min(over, tests);
    row.limit = L"49.8-50.2";
    row.over = WideNumber(over);
    // With 1000 tests and 5 over this is 995 / 1000 * 100, printed as "99.500". The division can't
    // meet a zero, since FillStatRowOf has already turned away a series without tests.
    row.passPercent = Percent3(static_cast<double>(tests - over) / tests * 100.0);
    const bool pass = IsFrequencyWithin(GetCP95(average));
    row.verdict = CRtfReportText::Instance().Text(RtfSection::ZvParam, pass ? "Pass" : "Fail");
    return 1;
}

int CWordReporter::FillVoltageDeviationRow(CParamAssessRow& row, int phase) const
{
    row = CParamAssessRow{};
    const float nominal = GetFloatField();
    // Written as a negated comparison so that a nominal voltage that is not a number is turned
    // away too, along with 0 and negative ones; it is the divisor below.
    if (phase < 0 || phase > 2 || !(nominal > 1.0f)) {
        return 0;
    }
    const std::size_t list = kVoltage + static_cast<std::size_t>(phase);
    const std::uint32_t tests = SeriesCount(Series(list, 0));
    if (tests == 0) {
        return 0;
    }
    // In percent of the nominal voltage: 231 at a nominal 220 gives 11 / 220 * 100 = 5. Samples
    // and nominal must be in the same unit. CP95 and verdict are not filled for this row.
    auto deviation = [nominal](auto value) { return (value - nominal) / nominal * 100.0f; };
    const std::uint32_t over = std::min(CountDeviationOver(Series(list, 2)), tests);
    row.maximum = FormatCell(deviation(SeriesMax(Series(list, 0))));
    row.average = FormatCell(deviation(SeriesMean(Series(list, 2))));
    row.minimum = FormatCell(deviation(SeriesMin(Series(list, 1))));
    row.tests = WideNumber(tests);
    row.over = WideNumber(over);
    row.passPercent = Percent3(static_cast<double>(tests - over) / tests * 100.0);
    row.limit = GetDeviationLimitText();
    return 1;
}

int CWordReporter::FillThdRow(CParamAssessRow& row, int phase) const
{
    row = CParamAssessRow{};
    if (phase < 0 || phase > 2) {
        return 0;
    }
    const std::size_t list = kThd + static_cast<std::size_t>(phase);
    const std::uint32_t tests = SeriesCount(Series(list, 0));
    if (tests == 0) {
        return 0;
    }
    const float limit = GetThdLimit();
    const std::uint32_t over = std::min(CountOver(Series(list, 2), limit), tests);
    FillAssessRow(row, SeriesMean(Series(list, 2)), GetCP95(Series(list, 2)), SeriesMax(Series(list, 0)),
                  SeriesMin(Series(list, 1)), static_cast<double>(tests - over) / tests, limit, tests, over);
    return 1;
}

// Unlike the other rows it works on a copy of the series, made by CopyFlickerValues. Tests,
// extremes, mean, CP95 and the count over all come from that copy, so they describe the same
// intervals.
int CWordReporter::FillFlickerRow(CParamAssessRow& row, std::size_t list, int phase) const
{
    row = CParamAssessRow{};
    if (phase < 0 || phase > 2 || (list != kPst && list != kPlt)) {
        return 0;
    }
    std::vector<float> values;
    CopyFlickerValues(list == kPlt ? 13001 : 13000, Series(list, static_cast<std::size_t>(phase)), values);
    const std::uint32_t tests = SeriesCount(values);
    if (tests == 0) {
        return 0;
    }
    const float limit = GetFactor(list == kPlt ? 1 : 0);
    const float cp95 = GetCP95(values);
    const std::uint32_t over = CountOver(values, limit);
    row.maximum = FormatCell(SeriesMax(values));
    row.average = FormatCell(SeriesMean(values));
    row.minimum = FormatCell(SeriesMin(values));
    row.cp95 = FormatCell(cp95);
    row.limit = FormatCell(limit);
    row.tests = WideNumber(tests);
    row.over = WideNumber(over);
    row.passPercent = Percent3(static_cast<double>(tests - over) / tests * 100.0);
    row.verdict = CRtfReportText::Instance().Text(RtfSection::ZvParam, limit < cp95 ? "Fail" : "Pass");
    return 1;
}

// Uses the same item and series as FillFlickerRow, so the number belongs to the row of that list
// and phase.
std::uint32_t CWordReporter::FlickerLeftOut(std::size_t list, int phase) const
{
    if (phase < 0 || phase > 2 || (list != kPst && list != kPlt)) {
        return 0;
    }
    return FlickerIntervalsLeftOut(list == kPlt ? 13001 : 13000, Series(list, static_cast<std::size_t>(phase)));
}

int CWordReporter::FillHarmRow(CParamAssessRow& row, bool current, int phase, int orderIndex) const
{
    row = CParamAssessRow{};
    if (phase < 0 || phase > 2 || orderIndex < 0 || orderIndex >= kHarmOrders) {
        return 0;
    }
    const std::size_t list = (current ? kHarmCurrent : kHarmVoltage) + static_cast<std::size_t>(phase);
    // Index 4 is order 5: its maximum is record 12, its minimum 13 and its average 14.
    const std::size_t first = 3 * static_cast<std::size_t>(orderIndex);
    const std::vector<float>& average = Series(list, first + 2);
    const std::uint32_t tests = SeriesCount(average);
    if (tests == 0) {
        return 0;
    }
    const float cp95 = GetCP95(average);
    row.maximum = FormatCell(SeriesMax(Series(list, first)));
    row.average = FormatCell(SeriesMean(average));
    row.minimum = FormatCell(SeriesMin(Series(list, first + 1)));
    row.cp95 = FormatCell(cp95);

    const int order = orderIndex + 1;
    std::optional<float> limit;
    if (current) {
        limit = GetHarmCurrentLimit(order);
    } else if (order != 1) {
        // Order 1 of the voltage is the fundamental itself and is not judged as a harmonic, so it
        // keeps an empty limit.
        limit = GetHarmVoltageLimit(order);
    }
    if (!limit) {
        // Without a limit the row still counts as filled: it shows its statistics and leaves
        // limit, count over, percentage and verdict blank.
        return 1;
    }
    const std::uint32_t over = CountOver(average, *limit);
    if (current) {
        row.limit = FormatCell(*limit);
    } else {
        char text[64];
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(*limit));
        row.limit = std::wstring(text, text + std::char_traits<char>::length(text));
    }
    row.over = WideNumber(over);
    row.passPercent = Percent3(static_cast<double>(tests - over) / tests * 100.0);
    row.verdict = CRtfReportText::Instance().Text(RtfSection::ZvParam, *limit < cp95 ? "Fail" : "Pass");
    return 1;
}

// --- Page output

CPageHeader CWordReporter::PageHeader(const std::wstring& heading) const
{
    CPageHeader header;
    header.heading = heading;
    header.subheading = GetPeriodLabel();
    header.corner = GetFileName();
    return header;
}

// The observer sees the canvas before EndPage closes the page. A section format has to be applied
// before the picture that belongs to it, and the counter moves on only after a successful write.
// Without a new section the picture joins the current one and the counter stays.
bool CWordReporter::FinishPage(bool newSection)
{
    if (m_PageObserver) {
        m_PageObserver(*m_Canvas);
    }
    const auto begin = std::chrono::steady_clock::now();
    std::string png = m_Canvas->EndPage();
    m_RenderSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (png.empty()) {
        m_PageFailed = true;
        return false;
    }
    if (newSection) {
        ApplySectionFormat(std::make_unique<CSecFormatNoMargin>());
    }
    if (WritePagePicture(png) != CRtfWriter::kOk) {
        m_PageFailed = true;
        return false;
    }
    ++m_PagesWritten;
    if (newSection) {
        IncCounter();
    }
    if (m_KeepPages) {
        // Kept last, because the move empties the picture's bytes, which the write above still
        // needs.
        m_KeptPages.push_back(std::move(png));
    }
    return true;
}

bool CWordReporter::Placed(int drawn)
{
    if (drawn == 0) {
        m_PageFailed = true;
    }
    return drawn != 0;
}

// Records the table as a picture that can be scaled later without drawing it again. The picture is
// set only when the answer is true.
bool CWordReporter::DrawTable(const CReportTable& table, double width, double height, gfx::Recording& picture)
{
    CGridReportPainter painter;
    if (!painter.BeginPicture(width, height)) {
        m_PageFailed = true;
        return false;
    }
    painter.DrawGridReport(table);
    picture = painter.EndPicture();
    return true;
}

// Records the table first, so that its height is known when the note claims its share of the page,
// and then places caption, table and note on a new page. Any failed step marks the report as
// failed and returns false.
bool CWordReporter::WriteTablePage(const CReportTable& table, double width, double height, const std::wstring& heading,
                                   double scale, double yOffset, const std::wstring& caption, const std::wstring& note)
{
    gfx::Recording picture;
    if (!DrawTable(table, width, height, picture)) {
        return false;
    }
    if (m_Canvas->BeginPage(static_cast<std::uint32_t>(GetCounter()), PageHeader(heading)) == 0) {
        m_PageFailed = true;
        return false;
    }
    const CReportPageCanvas::LayoutRect& layout = m_Canvas->GetLayout();
    if (!caption.empty()) {
        // In the band between the header and the table.
        m_Canvas->DrawCenteredText(caption, layout.left, 102.0, layout.width, 40.0);
    }
    if (!note.empty()) {
        // The table gives up what it must of its size for the note under it to be read
        // in the body text's size.
        const double room = layout.height - (layout.top + yOffset) - m_Canvas->NoteHeight(note, layout.width - 20.0) -
                            kNoteGap;
        // A table 800 high with room for 600 is scaled to 0.75. The smaller value is taken, so a
        // note never enlarges a table, and without any room left the given scale stands.
        if (room > 0.0 && picture.Height() > 0.0) {
            scale = std::min(scale, room / picture.Height());
        }
    }
    if (!Placed(m_Canvas->DrawImageFitted(picture, scale, yOffset))) {
        return false;
    }
    if (!note.empty()) {
        // In the band between the table and the page's frame.
        const double top = layout.top + yOffset + picture.Height() * scale + kNoteGap / 2.0;
        // The note starts 4 below the scaled table. Since room set 8 aside, a table that had to
        // shrink leaves another 4 under the note.
        m_Canvas->DrawNote(note, layout.left + 10.0, top, layout.width - 20.0, layout.height - top);
    }
    return FinishPage(true);
}
