// The table pages of CWordReporter: the front page with the basic information, the
// power-quality parameter table, the harmonic assessment tables and the event count
// tables. Every column says which field of a row it shows, so no translation of its
// header can empty it.

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string_view>

#include "core/TextJoin.h"
#include "core/TimeText.h"
#include "platform/base/NoValueSign.h"
#include "report/CoverageText.h"
#include "report/IticChart.h"
#include "report/ReportPageCanvas.h"
#include "report/SeriesStatistics.h"
#include "report/WordReporter.h"
#include "report/ZVReportUtil.h"

namespace {

std::wstring Text(RtfSection section, const char* key)
{
    return CRtfReportText::Instance().Text(section, key);
}

// Converts char by char with no decoding, so it suits only ASCII text such as the digits and units
// formatted here.
std::wstring Widen(const char* text)
{
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

// The text without the blanks a language pack leaves around it to join it to a name.
std::wstring WithoutOuterBlanks(const std::wstring& text)
{
    // Text that is empty or all blanks gives npos, and substr from npos would throw, hence the
    // test. Otherwise the length runs from the first to the last character that is no blank: for "
    // Sum " that is 3 - 1 + 1 = 3.
    const std::size_t first = text.find_first_not_of(L" \t");
    return first == std::wstring::npos ? std::wstring() : text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

// Where the ITIC chart stands on the transient-event page, below the page's top.
constexpr double kIticTop = 400.0;

struct ColumnDef {
    const char* key;
    std::int32_t kind;
};

// Columns of the parameter and harmonic tables, in order.
constexpr ColumnDef kParamColumns[] = {
    {"MaxValue", CReportColumn::kMaxValue},   {"AvgValue", CReportColumn::kAvgValue},
    {"MinValue", CReportColumn::kMinValue},   {"C95Value", CReportColumn::kCp95Value},
    {"GbValue", CReportColumn::kLimit},       {"TestTimes", CReportColumn::kTestCount},
    {"OverLimitTimes", CReportColumn::kOverLimitCount}, {"IsPass", CReportColumn::kVerdict},
    {"PassPercent", CReportColumn::kPassPercent},
};
// No column for the number of tests: on the harmonic pages the caption states it once and the note
// names the lines with fewer.
constexpr ColumnDef kHarmColumns[] = {
    {"MaxValue", CReportColumn::kMaxValue},   {"AvgValue", CReportColumn::kAvgValue},
    {"MinValue", CReportColumn::kMinValue},   {"C95Value", CReportColumn::kCp95Value},
    {"GbValue", CReportColumn::kLimit},       {"IsPass", CReportColumn::kVerdict},
    {"OverLimitTimes", CReportColumn::kOverLimitCount}, {"PassPercent", CReportColumn::kPassPercent},
};

template <std::size_t N>
CReportHeader MakeHeader(RtfSection section, const ColumnDef (&columns)[N], std::int32_t widthClass)
{
    CReportHeader header(Text(section, "ParamItem"));
    for (const ColumnDef& column : columns) {
        header.AddColumn(CReportColumn(Text(section, column.key), widthClass, column.kind));
    }
    return header;
}

// A one-column table of counts under the sub-section's "EventKind" and "Times" texts;
// a count that is not known (its file could not be read) shows as such.
CReportTable CountTable(RtfSection section, const std::vector<std::pair<const char*, std::optional<std::uint32_t>>>& rows)
{
    CReportTable table;
    CReportHeader header(Text(section, "EventKind"));
    header.AddColumn(CReportColumn(Text(section, "Times"), 2, CReportColumn::kCount));
    table.AddHeader(header);
    for (const auto& [key, count] : rows) {
        CReportRow row(Text(section, key), 2);
        // Tests whether there is a count, not whether it is zero: a known 0 is shown as a count,
        // and an empty optional alone takes the unknown branch.
        row.AddValues(count ? CReportRowValues(*count) : CReportRowValues::UnknownCount());
        table.AddRow(row);
    }
    return table;
}

}  // namespace

// Picks the unit by the size in seconds, each bound belonging to the larger unit: 5 tenths give
// "500(ms)", 30 give "3(s)", 9000 give "15(m)" and 36000 give "1(h)". %g drops trailing zeros and
// keeps six significant digits.
std::wstring CWordReporter::FormatInterval(double tenthsOfSecond)
{
    // As many digits as the value needs: one minute is "1(m)", 90 seconds "1.5(m)".
    const double seconds = tenthsOfSecond / 10.0;
    char text[64];
    if (seconds < 1.0) {
        std::snprintf(text, sizeof text, "%g(ms)", seconds * 1000.0);
    } else if (seconds < 60.0) {
        std::snprintf(text, sizeof text, "%g(s)", seconds);
    } else if (seconds < 3600.0) {
        std::snprintf(text, sizeof text, "%g(m)", seconds / 60.0);
    } else {
        std::snprintf(text, sizeof text, "%g(h)", seconds / 3600.0);
    }
    return Widen(text);
}

// Splits the span by division and remainder and names the days only when there are some: 90061001
// ms is "1d 01:01:01.001", while 1200 ms is "00:00:01.200".
std::wstring CWordReporter::FormatDuration(std::int64_t milliseconds)
{
    // An end before the start is shown as a negative span rather than as nonsense.
    const bool negative = milliseconds < 0;
    // Negated as unsigned, because negating the smallest 64-bit integer as signed would overflow.
    // Modulo 2^64 the subtraction gives the magnitude of any negative input, so -1500 becomes
    // 1500.
    const std::uint64_t span = negative ? 0 - static_cast<std::uint64_t>(milliseconds) : static_cast<std::uint64_t>(milliseconds);
    const std::uint64_t seconds = span / 1000;
    const std::uint64_t days = seconds / 86400;
    char text[96];
    const unsigned hours = static_cast<unsigned>(seconds / 3600 % 24);
    const unsigned minutes = static_cast<unsigned>(seconds / 60 % 60);
    const unsigned secs = static_cast<unsigned>(seconds % 60);
    const unsigned ms = static_cast<unsigned>(span % 1000);
    if (days != 0) {
        std::snprintf(text, sizeof text, "%s%" PRIu64 "d %02u:%02u:%02u.%03u", negative ? "-" : "", days, hours, minutes,
                      secs, ms);
    } else {
        std::snprintf(text, sizeof text, "%s%02u:%02u:%02u.%03u", negative ? "-" : "", hours, minutes, secs, ms);
    }
    return Widen(text);
}

CReportTable CWordReporter::BuildBasicInfoTable() const
{
    int startMs = 0;
    int endMs = 0;
    const std::optional<std::time_t> start = GetTime(1, &startMs);
    const std::optional<std::time_t> end = GetTime(0, &endMs);
    // The difference is taken in 64 bits before it is scaled to milliseconds, and the two
    // fractions are applied last: from 10 s 900 ms to 12 s 100 ms is 2000 + 100 - 900 = 1200 ms.
    // With either time missing the row shows the no-value sign.
    const std::wstring duration =
        start && end ? FormatDuration((static_cast<std::int64_t>(*end) - *start) * 1000 + endMs - startMs)
                     : std::wstring(platform::kNoValueInDocument);
    // A nominal voltage that is no finite number is none.
    const float nominal = GetFloatField();
    std::wstring voltage = platform::kNoValueInDocument;
    if (std::isfinite(nominal)) {
        char text[64];
        std::snprintf(text, sizeof text, "%.2fV", static_cast<double>(nominal));
        voltage = Widen(text);
    }
    // The terminal model the data name; a record that names none shows the gap.
    const std::wstring deviceType = GetDeviceType().empty() ? platform::kNoValueInDocument : GetDeviceType();

    struct Row {
        const char* key;
        std::wstring value;
        std::int32_t height;
    };
    // The table keeps this order. The nominal text gets its unit only when there is some, so an
    // empty one shows no stray "MVA". The last row reads the clock while the table is built, so
    // two builds can differ in it.
    const Row rows[] = {
        {"DataTerminal", GetDeviceText3(), 2},
        {"DataDeviceType", deviceType, 2},
        {"DataStartTime", GetDeviceText1(), 2},
        {"DataEndTime", GetDeviceText2(), 2},
        {"DataIntervalTime", FormatInterval(GetScaledNominal()), 2},
        {"DataLastTime", duration, 2},
        {"DataRecordNums", std::to_wstring(GetSetting3()), 2},
        {"DataVolLevel", GetLevelName(), 2},
        {"DataVolSys", voltage, 2},
        {"DataStandVolume", CZVReportUtil::FormatValue3(GetBaseCapacity()) + L"MVA", 2},
        {"DataMinVolume", GetNominalText().empty() ? platform::kNoValueInDocument : GetNominalText() + L"MVA", 2},
        {"DataPT", GetInfoText1(), 2},
        {"DataCT", GetInfoText2(), 2},
        {"WireConnect", GetInfoText3(), 2},
        {"DataLocation", GetHeaderText1(), 3},
        {"DataLTD", GetHeaderText4(), 3},
        {"DataOperator", GetHeaderText2(), 2},
        {"DataReportCreator", GetHeaderText3(), 2},
        {"DataReportTime", FormatTimeText(std::time(nullptr), L"%Y-%m-%d %H:%M:%S"), 2},
    };
    CReportTable table;
    const auto add = [&table](const Row& r) {
        CReportRow row(Text(RtfSection::FrontPage, r.key), r.height);
        row.AddValues(CReportRowValues(r.value));
        table.AddRow(row);
    };
    // The record-count row is recognised by the characters of its key, since == on two char
    // pointers would compare addresses. A key renamed in the list alone would silently drop the
    // two coverage rows.
    for (const Row& r : rows) {
        add(r);
        // The period above is what the report covers; where the terminal recorded
        // more, the reader learns what and why right below it.
        if (std::string_view(r.key) == "DataRecordNums" && GetCoverage().Differs()) {
            add({"DataRecorded", RecordedPeriodText(GetCoverage()), 3});
            add({"DataLeftOut", LeftOutText(GetCoverage()), 4});
        }
    }
    return table;
}

// Each row takes the same path: a Fill method sets a CParamAssessRow, a Line pairs it with its
// label, and addRow turns the lines into cells. ParameterTableNote lists its series in the order
// of these rows, so a row moved or added here concerns that list too.
CReportTable CWordReporter::BuildParameterTable() const
{
    CReportTable table;
    table.AddHeader(MakeHeader(RtfSection::ZvParam, kParamColumns, 3));
    const std::wstring phases[] = {L"L1", L"L2", L"L3"};
    auto addRow = [&](const char* key, std::int32_t height, const std::vector<Line>& lines) {
        CReportRow row(Text(RtfSection::ZvParam, key), height);
        for (const Line& line : lines) {
            row.AddValues(line.row.ToValues(line.label));
        }
        table.AddRow(row);
    };
    // The three phase lines of a row, each filled by `fill` (row, phase).
    auto phaseLines = [&](auto fill) {
        std::vector<Line> lines;
        for (int phase = 0; phase < 3; ++phase) {
            Line line{phases[phase], {}};
            fill(line.row, phase);
            lines.push_back(line);
        }
        return lines;
    };

    Line frequency{Text(RtfSection::ZvParam, "Fq"), {}};
    FillFrequencyRow(frequency.row);
    addRow("Fq", 1, {frequency});
    Line unbalance;
    FillUnbalanceRow(unbalance.row);
    addRow("NegUnbal", 1, {unbalance});
    addRow("Pst", 3, phaseLines([this](CParamAssessRow& row, int phase) { FillFlickerRow(row, kPst, phase); }));
    addRow("Plt", 3, phaseLines([this](CParamAssessRow& row, int phase) { FillFlickerRow(row, kPlt, phase); }));
    addRow("VoltOffet", 3,
           phaseLines([this](CParamAssessRow& row, int phase) { FillVoltageDeviationRow(row, phase); }));
    addRow("BaseVolt", 3, phaseLines([this](CParamAssessRow& row, int phase) { FillStatRow6(row, phase); }));
    // FillStatRow6 numbers six lines in one run, the voltages at 0 to 2 and the currents at 3 to
    // 5; the current of L2 is thus 1 + 3 = 4.
    addRow("BaseCurr", 3, phaseLines([this](CParamAssessRow& row, int phase) { FillStatRow6(row, phase + 3); }));
    addRow("VoltTHD", 3, phaseLines([this](CParamAssessRow& row, int phase) { FillThdRow(row, phase); }));
    // Kept in a variable because a fourth line joins it before the row is added; FillStatRow takes
    // that one as index 3, behind the phases 0 to 2.
    std::vector<Line> powerFactor =
        phaseLines([this](CParamAssessRow& row, int phase) { FillStatRow(row, phase); });
    // The fourth line is the total of the phases, labelled as the trend charts label it.
    Line total{WithoutOuterBlanks(Text(RtfSection::TrendGraph, "Sum")), {}};
    FillStatRow(total.row, 3);
    powerFactor.push_back(total);
    addRow("PF", 3, powerFactor);
    return table;
}

CReportTable CWordReporter::BuildHarmTable(bool current, int first, int end) const
{
    const RtfSection section = current ? RtfSection::AHarm : RtfSection::VHarm;
    CReportTable table;
    table.AddHeader(MakeHeader(section, kHarmColumns, 2));
    // The range is half open and counts from zero, while the row shows the order from one: 0 to 25
    // gives orders 1 to 25. It is clipped to the orders there are, and an empty or reversed range
    // leaves a table with its header alone.
    for (int orderIndex = std::max(first, 0); orderIndex < std::min(end, kHarmOrders); ++orderIndex) {
        CReportRow row(std::to_wstring(orderIndex + 1), 2);
        for (int phase = 0; phase < 3; ++phase) {
            CParamAssessRow line;
            FillHarmRow(line, current, phase, orderIndex);
            row.AddValues(line.ToValues(L"L" + std::to_wstring(phase + 1)));
        }
        table.AddRow(row);
    }
    return table;
}

CReportTable CWordReporter::BuildEventSummaryTable() const
{
    // The sum starts from the records of unknown kind, so these count in the total as well: 1
    // unknown with counts of 2, 0, 3 and 1 makes 7.
    std::uint32_t comtrade = m_Comtrade.unknownKind;
    for (const std::uint32_t count : m_Comtrade.counts) {
        comtrade += count;
    }
    const std::optional<std::uint32_t> soe = SoeCountsKnown() ? std::optional(TotalEventCount()) : std::nullopt;
    return CountTable(RtfSection::EventSummary, {{"Comtrade", comtrade}, {"Soe", soe}});
}

// Counts are picked by position, so this list and the order of m_Comtrade.counts belong together:
// reordering the array would put a figure beside the wrong text without any error.
CReportTable CWordReporter::BuildComtradeEventTable() const
{
    return CountTable(RtfSection::ComtradeEvent, {{"VoltFlush", m_Comtrade.counts[0]},
                                                  {"VoldDip", m_Comtrade.counts[1]},
                                                  {"CurInt", m_Comtrade.counts[2]},
                                                  {"CurFlush", m_Comtrade.counts[3]},
                                                  {"ITIC_Other", m_Comtrade.unknownKind}});
}

CReportTable CWordReporter::BuildSoeEventTable() const
{
    // List 8 (kind 19) has no row of its own: it is counted with the other kinds known.
    auto size = [this](std::size_t list) -> std::optional<std::uint32_t> {
        // An empty list looks the same whether nothing happened or the events could not be read;
        // this test keeps the second case from being printed as 0.
        if (!SoeCountsKnown()) {
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(m_EventLists[list].size());
    };
    auto known = [this](std::uint32_t count) -> std::optional<std::uint32_t> {
        return SoeCountsKnown() ? std::optional(count) : std::nullopt;
    };
    // The rows do not follow the list numbers: lists 2 to 7 come first, then 0 and 1. Each key is
    // tied to its list by the index beside it.
    return CountTable(RtfSection::SoeEvent, {{"THD_OFFLIMIT", size(2)},
                                             {"NG_UNBALENCE", size(3)},
                                             {"UP_DOWN_OFFSET", size(4)},
                                             {"PT_OFFSET", size(5)},
                                             {"HARM_RATIO", size(6)},
                                             {"ZR_UNBALENCE", size(7)},
                                             {"LONG_TERM_DISRUPTION_OFFLIMIT", size(0)},
                                             {"HZ_OFFLIMIT", size(1)},
                                             {"OtherKinds", known(GetSoeOtherKinds())},
                                             {"UnknownKind", known(GetSoeUnknownKinds())}});
}

// The table is recorded first, so one that cannot be drawn ends the method before the front page
// is begun. Each failing step returns 0 and skips those behind it.
int CWordReporter::WriteBasicInfoPage()
{
    gfx::Recording picture;
    if (!DrawTable(BuildBasicInfoTable(), 500, 700, picture)) {
        return 0;
    }
    if (m_Canvas->DrawFrontPage(Text(RtfSection::FrontPage, "Title"), Text(RtfSection::FrontPage, "ReportOprt"),
                                Text(RtfSection::FrontPage, "ReportDept")) == 0) {
        // Noted besides the return value of 0, which also stands for a page left out for lack of
        // data, as in WriteHarmTablePage.
        m_PageFailed = true;
        return 0;
    }
    return Placed(m_Canvas->DrawImageFitted(picture, 1.0, 40.0)) && FinishPage(false) ? 1 : 0;
}

std::wstring CWordReporter::ParameterTableCaption() const
{
    return Text(RtfSection::ZvParam, "JudgedOn");
}

std::wstring CWordReporter::ParameterTableNote() const
{
    // Each row's intervals left out of its tests: those of the series it counts its
    // tests in (a flicker line, those it took no value of).
    const ParameterLists lists{kFrequency,   kUnbalance,   kPst, kPlt,        kVoltage,
                               kFundVoltage, kFundCurrent, kThd, kPowerFactor};
    return NoValueLeftOutText(CountParameterLeftOut(
        lists, [this](std::size_t list, std::size_t record) -> const std::vector<float>& { return Series(list, record); }));
}

// Gives one element per table row. The range is clipped just as in BuildHarmTable, so element 0
// belongs to that table's first row; the two loops have to change together.
std::vector<std::array<std::uint32_t, 3>> CWordReporter::HarmRowTests(bool current, int first, int end) const
{
    std::vector<std::array<std::uint32_t, 3>> rows;
    for (int orderIndex = std::max(first, 0); orderIndex < std::min(end, kHarmOrders); ++orderIndex) {
        std::array<std::uint32_t, 3>& tests = rows.emplace_back();
        for (std::size_t phase = 0; phase < 3; ++phase) {
            const std::size_t list = (current ? kHarmCurrent : kHarmVoltage) + phase;
            // Each order owns three series in a row in its list and the third one is counted:
            // order index 4 reads series 3 * 4 + 2 = 14.
            tests[phase] = SeriesCount(Series(list, 3 * static_cast<std::size_t>(orderIndex) + 2));
        }
    }
    return rows;
}

// Takes the largest count of any line on the page as the page's figure, so that lines below it are
// the exceptions: rows of {100, 98, 0} and {100, 100, 97} give 100. A page without any value falls
// back to the record count that the front page shows.
std::uint32_t CWordReporter::HarmPageTests(bool current, int first, int end) const
{
    std::uint32_t most = 0;
    for (const auto& tests : HarmRowTests(current, first, end)) {
        most = std::max({most, tests[0], tests[1], tests[2]});
    }
    return most != 0 ? most : GetSetting3();
}

std::wstring CWordReporter::HarmTableCaption(bool current, int first, int end) const
{
    // Both tables count their tests with the voltage table's word.
    return Text(RtfSection::VHarm, "TestTimes") + L":" + std::to_wstring(HarmPageTests(current, first, end)) + L"  " +
           Text(current ? RtfSection::AHarm : RtfSection::VHarm, "JudgedOn");
}

std::wstring CWordReporter::HarmTableNote(bool current, int first, int end) const
{
    // The same figure as the caption prints, since both pass the same range; the note measures its
    // lines against it.
    const std::uint32_t page = HarmPageTests(current, first, end);
    std::vector<NoteRow> fewer;
    int orderIndex = std::max(first, 0);
    for (const auto& tests : HarmRowTests(current, first, end)) {
        // Counts along with the rows of HarmRowTests, which start at the same clipped index. The
        // increment comes first and so turns the index into the order: with first = 10 the first
        // row is labelled 11.
        NoteRow row{std::to_wstring(++orderIndex), {}};
        for (std::size_t phase = 0; phase < 3; ++phase) {
            // A line without any value shows no figures: nothing on it to count.
            if (tests[phase] != 0 && tests[phase] < page) {
                row.lines.emplace_back(L"L" + std::to_wstring(phase + 1), tests[phase]);
            }
        }
        // With a page figure of 100, a row of {100, 98, 0} keeps L2 alone, and a row with nothing
        // to report is left out.
        if (!row.lines.empty()) {
            fewer.push_back(std::move(row));
        }
    }
    if (fewer.empty()) {
        return {};
    }
    return FillTextFields(Text(current ? RtfSection::AHarm : RtfSection::VHarm, "FewerTests"), {NoteRowsText(fewer)});
}

int CWordReporter::WriteParameterTable()
{
    return WriteTablePage(BuildParameterTable(), 1234, 1629, Text(RtfSection::ZvParam, "Title"), 0.95, -60,
                          ParameterTableCaption(), ParameterTableNote())
               ? 1
               : 0;
}

int CWordReporter::WriteHarmTablePage(bool current, int first, int end, const std::wstring& caption)
{
    // Tested before anything is built. This 0 leaves m_PageFailed as it is, so it marks a page
    // left out rather than one that failed.
    if (!HarmonicsAvailable(current)) {
        return 0;
    }
    // The table, caption and note get the same range, so the count and the exceptions speak of the
    // very orders shown.
    return WriteTablePage(BuildHarmTable(current, first, end), 1300, 1730, HarmPageHeading(current, caption), 0.9, -60,
                          HarmTableCaption(current, first, end), HarmTableNote(current, first, end))
               ? 1
               : 0;
}

int CWordReporter::WriteHarmVoltageTable(int first, int end, const std::wstring& caption)
{
    return WriteHarmTablePage(false, first, end, caption);
}

int CWordReporter::WriteHarmCurrentTable(int first, int end, const std::wstring& caption)
{
    return WriteHarmTablePage(true, first, end, caption);
}

int CWordReporter::WriteEventSummaryTable()
{
    return WriteTablePage(BuildEventSummaryTable(), 500, 210, Text(RtfSection::EventSummary, "Title"), 1.0, 200, {},
                          EventSummaryNote())
               ? 1
               : 0;
}

int CWordReporter::WriteSoeEventTable()
{
    return WriteTablePage(BuildSoeEventTable(), 500, 650, Text(RtfSection::SoeEvent, "Title"), 1.0, 300, {},
                          SoeEventNote())
               ? 1
               : 0;
}

// Puts its page together step by step instead of through WriteTablePage, as it carries a chart and
// sometimes a note besides the table. The table is recorded before BeginPage, so a failed one
// begins no page.
int CWordReporter::WriteComtradeEventTable()
{
    gfx::Recording table;
    if (!DrawTable(BuildComtradeEventTable(), 500, 270, table)) {
        return 0;
    }
    if (m_Canvas->BeginPage(static_cast<std::uint32_t>(GetCounter()),
                            PageHeader(Text(RtfSection::ComtradeEvent, "Title"))) == 0) {
        m_PageFailed = true;
        return 0;
    }
    if (!Placed(m_Canvas->DrawImageFitted(table, 1.0, 10.0))) {
        return 0;
    }
    // The ITIC chart below the table: a chart that cannot be drawn fails the report
    // rather than leave the page without it.
    CITICImpl chart = MakeIticChart(m_Comtrade);
    const gfx::Recording itic = chart.DrawPicture(700, 500);
    if (!Placed(m_Canvas->DrawImageFitted(itic, 1.2, kIticTop))) {
        return 0;
    }
    // The records that could not be read, under the chart: their events are in neither;
    // and the events that are not on the chart.
    if (const std::wstring note = IticNote(); !note.empty()) {
        const CReportPageCanvas::LayoutRect& layout = m_Canvas->GetLayout();
        // The factor 1.2 has to match the scale passed to DrawImageFitted above: a picture 500
        // high counts as 600, so the note starts 400 + 600 + 2 = 1002 below layout.top.
        const double top = layout.top + kIticTop + itic.Height() * 1.2 + 2.0;
        m_Canvas->DrawNote(note, layout.left + 10.0, top, layout.width - 20.0, layout.height - top);
    }
    return FinishPage(true) ? 1 : 0;
}
