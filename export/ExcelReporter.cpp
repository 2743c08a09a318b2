/*
 * Fills the spreadsheet template with the statistics of the current model and saves the result as
 * a new workbook. CheckReady must have opened the template before ReportOutput runs. ReportOutput
 * then builds one record per wanted series, has the reader fill them, optionally filters them, and
 * writes them sheet by sheet to fixed cells. The lists in m_Lists point to the records in
 * m_Records, and the writers reach the series by list and position through Values. A failed cell
 * write throws and ends the report; the return value is then 0 and the report name carries the
 * reason.
 */
#include "export/ExcelReporter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <ctime>
#include <new>
#include <span>

#include "core/OndravaLog.h"
#include "core/SystemErrorText.h"
#include "core/ZVLanguageList.h"
#include "core/ZVResourceManager.h"
#include "export/ExcelTexts.h"
#include "platform/base/CaughtException.h"
#include "platform/base/Encoding.h"
#include "platform/base/Hourglaze.h"
#include "platform/base/LocalTime.h"
#include "platform/base/NoValueSign.h"
#include "platform/base/StagedPath.h"
#include "report/CoverageText.h"
#include "report/ReportTexts.h"
#include "report/RtfReportText.h"
#include "report/SeriesStatistics.h"
#include "terminal/DataModel.h"
#include "terminal/ItemViewTable.h"

namespace {

// The sheets the report fills, by their titles in the template's order.
const std::wstring kVoltageSheet = L"电压报表";
const std::wstring kCurrentSheet = L"电流报表";
const std::wstring kQualitySheet = L"电能质量报表";
const std::wstring kPassRateSheet = L"通过率报表";
// The free cell above the tables, where a sheet says that its harmonic values are
// the harmonics rather than the subgroups, or the power-quality sheet how many
// intervals its flicker rows left out for want of a value.
const std::wstring kSourceNoteCell = L"B10";

// Request words.
constexpr std::uint32_t kMax = 0, kMin = 1, kAvg = 2, kOwnValue = 4;
// Carried by the requests for frequency and unbalance, which belong to no single phase; the power
// items use channels 0 to 3.
constexpr std::uint32_t kNoChannel = 4;
// The two fundamentals ask for kEffective; the harmonics take their value kind from the chosen
// source.
constexpr std::uint32_t kPlain = 0, kEffective = 1;
// Order index 0 to 24 stands for orders 1 to 25.
constexpr std::int32_t kHarmonicOrders = 25;

// Item codes.
constexpr std::uint32_t kVoltageRmsItem = 1, kActivePowerItem = 15, kApparentPowerItem = 16,
                        kReactivePowerItem = 17, kPowerFactorItem = 18, kThdItem = 24, kFundamentalVoltageItem = 2000,
                        kFundamentalCurrentItem = 7000,
                        kShortFlickerItem = 13000, kLongFlickerItem = 13001, kUnbalanceItem = 13013;

// A cell that cannot be written: the report ends.
struct CellWriteFailure {};

std::wstring Cell(const std::wstring& column, int row)
{
    // Column "C" and row 12 give "C12".
    return column + std::to_wstring(row);
}

// A capacity nobody entered: the placeholder of an empty cell, not a bare unit.
const std::wstring kNoCapacity = platform::kNoValueInSheet;

// "%.0fMVA" of a capacity; one that is no finite number is none.
std::wstring Capacity(float value)
{
    if (!std::isfinite(value)) {
        return kNoCapacity;
    }
    char buffer[400];
    // Precision 0 rounds to whole units: 0.4 becomes "0MVA", not the placeholder. Even the largest
    // float has only 39 digits, far below the buffer's size.
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 0);
    return platform::Utf8ToWide(std::string_view(buffer, static_cast<std::size_t>(written.ptr - buffer))) + L"MVA";
}

bool IsBlank(const std::wstring& text)
{
    // Empty text counts as blank too, since the search then finds nothing.
    return text.find_first_not_of(L" \t") == std::wstring::npos;
}

// "_HH-MM-SS" of the local time of day; a field that cannot be had is -1.
std::wstring TimeOfDay()
{
    const std::optional<std::tm> now = platform::ToLocalTime(std::time(nullptr));
    const int fields[] = {now ? now->tm_hour : -1, now ? now->tm_min : -1, now ? now->tm_sec : -1};
    wchar_t text[32];
    // The precision pads to two digits: 9:05:07 gives "_09-05-07", and a missing field gives
    // "-01".
    std::swprintf(text, 32, L"_%.2d-%.2d-%.2d", fields[0], fields[1], fields[2]);
    return text;
}

// Values returns a reference, so a missing series needs an empty vector that outlives the call.
const std::vector<float> kNoValues;

}  // namespace

// Ties each title to its position in the template, which is how CExcelAutomation addresses a
// sheet. If the template's sheets were reordered without changing this map, values would land in
// the wrong tables.
CExcelReporter::CExcelReporter()
    : m_SheetNumbers{{kVoltageSheet, L"1"}, {kCurrentSheet, L"2"},           {kQualitySheet, L"3"},
                     {kPassRateSheet, L"4"}, {L"国标限值(电压)", L"5"}, {L"国标限值(电流)", L"6"}}
{
}

CExcelReporter::~CExcelReporter() = default;

int CExcelReporter::Prepare(std::wstring, std::wstring)
{
    return 1;
}

void CExcelReporter::Finish() {}

// A template that cannot be loaded and an exception on the way end in the same failure text. On
// success the workbook stays open for ReportOutput.
int CExcelReporter::CheckReady()
{
    try {
        if (m_Automation.OpenWorkbook(CZVLanguageList::GetLanguageDir() + exceltext::kTemplateFile)) {
            return 1;
        }
    } catch (...) {
        platform::LogCaughtException(L"CExcelReporter::CheckReady");
    }
    Fail(exceltext::kTemplateMissing);
    return 0;
}

// Closes the workbook and puts the reason into the report name, because the methods themselves
// return only 0. After this, ReportOutput needs a new CheckReady.
void CExcelReporter::Fail(unsigned textId)
{
    m_Automation.Quit();
    SetReportName(CZVResourceManager::GetResourceManager()->LoadString(textId));
}

int CExcelReporter::ReportOutput(const std::wstring& folder, int share)
{
    try {
        // Cleared first, so a failed run does not leave the file name of an earlier one.
        m_OutputFile.clear();
        if (FailsOnLostData()) {
            // Fail is not used here, as it would overwrite the report name.
            m_Automation.Quit();
            return 0;
        }
        if (!m_Automation.IsOpen()) {
            Fail(exceltext::kTemplateMissing);
            return 0;
        }
        Notify(exceltext::kReading);
        if (!CollectStatisticData()) {
            // Asked again before blaming the reader: data lost during the reading is a different
            // cause and must not get the reader's failure text.
            if (FailsOnLostData()) {
                m_Automation.Quit();
            } else {
                Fail(exceltext::kReaderFailed);
            }
            return 0;
        }
        // Taken after the collection, so the steps 0 to 100 of the writing phase start from
        // wherever the indicator stands now. A negative share counts as 0.
        m_ProgressStart = static_cast<float>(GetPosHourglaze());
        m_ProgressShare = static_cast<float>(std::max(share, 0));
        platform::MakeWorkFolder(platform::ToPath(folder));
        // The time of day sets apart reports on the same data; for two in the same second, SaveAs
        // still picks a free name.
        const std::wstring path = folder + L"/" + GetDataFileName() + TimeOfDay() + L".xlsx";
        ComputeItemStats(2);
        m_Verdicts = {CRtfReportText::Instance().Text(RtfSection::ZvParam, "Pass"),
                      CRtfReportText::Instance().Text(RtfSection::ZvParam, "Fail")};

        Notify(exceltext::kWriting);
        WriteReportHeaders();
        WriteQualityGrid();
        WriteHarmonicRows();
        FillStatisticTables();
        WritePowerSummary();

        // Values read from a file that was lost meanwhile are no report.
        if (FailsOnLostData()) {
            m_Automation.Quit();
            return 0;
        }
        Notify(exceltext::kSaving);
        if (!m_Automation.SaveAs(path)) {
            const int error = m_Automation.GetError();
            m_Automation.Quit();
            // The name is set directly instead of through Fail, so that the text can include the
            // system's reason; the closing that Fail would do is done just above.
            SetReportName(JoinFailureText(exceltext::kSaveFailed, error));
            return 0;
        }
        // Taken from the automation and not from `path`, since the saved name may have a number
        // added.
        m_OutputFile = m_Automation.GetSavedPath();
        m_Automation.Quit();
        return 1;
    } catch (const CellWriteFailure&) {
        // Each handler goes through Fail, so the workbook is closed on these paths as well.
        Fail(exceltext::kCellWriteFailed);
    } catch (const std::bad_alloc&) {
        Fail(exceltext::kOutOfMemory);
    } catch (...) {
        platform::LogCaughtException(L"CExcelReporter::ReportOutput");
        Fail(reporttext::kGeneralError);
    }
    return 0;
}

// --- Statistic data collection

void CExcelReporter::AddRecords(std::size_t list, std::uint32_t channel, std::span<const std::uint32_t> statistics,
                                std::int32_t orderIndex, std::uint32_t valueKind, std::uint32_t itemCode)
{
    for (const std::uint32_t statistic : statistics) {
        // m_Records owns the record and the list holds a bare pointer. That pointer survives the
        // growth of m_Records, because only the unique_ptrs move. A record's position in its list
        // follows the order of `statistics`, which Values relies on.
        m_Records.push_back(std::make_unique<CReportStatRecord>(channel, statistic, orderIndex, valueKind, itemCode));
        m_Lists[list].push_back(m_Records.back().get());
    }
}

void CExcelReporter::AppendToRequests(std::size_t list)
{
    // Copies pointers, not records, so what the reader stores through kRequests shows up in the
    // single lists. `list` must not be kRequests itself, as a vector cannot insert its own range.
    m_Lists[kRequests].insert(m_Lists[kRequests].end(), m_Lists[list].begin(), m_Lists[list].end());
}

void CExcelReporter::BuildRequests()
{
    // Fixes the positions used by all readers of these lists: 0 is the maximum, 1 the minimum, 2
    // the average.
    static constexpr std::uint32_t kTriple[] = {kMax, kMin, kAvg};
    static constexpr std::uint32_t kOwn[] = {kOwnValue};
    AddRecords(kFrequency, kNoChannel, kTriple, 0, kPlain, kFrequencyItem);
    AppendToRequests(kFrequency);
    AddRecords(kUnbalance, kNoChannel, kTriple, 0, kPlain, kUnbalanceItem);
    AppendToRequests(kUnbalance);
    // Flicker has one value per phase, and the three phases share one list, so here the position
    // is the phase. The other phase items have one list per phase.
    for (std::uint32_t phase = 0; phase < 3; ++phase) {
        AddRecords(kShortFlicker, phase, kOwn, 0, kPlain, kShortFlickerItem);
    }
    for (std::uint32_t phase = 0; phase < 3; ++phase) {
        AddRecords(kLongFlicker, phase, kOwn, 0, kPlain, kLongFlickerItem);
    }
    AppendToRequests(kShortFlicker);
    AppendToRequests(kLongFlicker);
    struct PhaseLists {
        std::size_t first;
        std::uint32_t item;
        std::uint32_t valueKind;
    };
    // Each item uses three lists in a row, `first` plus phase, so the list numbers of an item must
    // stay consecutive.
    for (const PhaseLists lists : {PhaseLists{kThd, kThdItem, kPlain}, PhaseLists{kPhaseVoltage, kVoltageRmsItem, kPlain},
                                   PhaseLists{kFundamentalVoltage, kFundamentalVoltageItem, kEffective},
                                   PhaseLists{kFundamentalCurrent, kFundamentalCurrentItem, kEffective}}) {
        for (std::uint32_t phase = 0; phase < 3; ++phase) {
            AddRecords(lists.first + phase, phase, kTriple, 0, lists.valueKind, lists.item);
            AppendToRequests(lists.first + phase);
        }
    }
    for (const auto& [first, item] : {std::pair{kActivePower, kActivePowerItem}, std::pair{kApparentPower, kApparentPowerItem},
                                     std::pair{kReactivePower, kReactivePowerItem},
                                     std::pair{kPowerFactor, kPowerFactorItem}}) {
        // Power items have a fourth channel and therefore take four consecutive lists.
        for (std::uint32_t channel = 0; channel < 4; ++channel) {
            AddRecords(first + channel, channel, kTriple, 0, kPlain, item);
            AppendToRequests(first + channel);
        }
    }
    // A starting choice only: ChooseHarmonicSources replaces it once the model is open and
    // redirects the records made here.
    m_HarmSources = {SubgroupSource(false), SubgroupSource(true)};
    for (const bool current : {false, true}) {
        const CHarmonicSource& source = m_HarmSources[current ? 1 : 0];
        // Each order adds three records, so order 5 (index 4) is at positions 12 to 14 of its
        // phase's list. WriteHarmonicRows computes the same positions.
        for (std::int32_t orderIndex = 0; orderIndex < kHarmonicOrders; ++orderIndex) {
            for (std::uint32_t phase = 0; phase < 3; ++phase) {
                AddRecords((current ? kCurrentHarmonic : kVoltageHarmonic) + phase, phase, kTriple, orderIndex,
                           source.valueKind, source.item);
            }
        }
    }
    // Runs across the voltage and the current lists in one go, which requires the six to be
    // adjacent.
    for (std::size_t list = kVoltageHarmonic; list < kCurrentHarmonic + 3; ++list) {
        AppendToRequests(list);
    }
}

bool CExcelReporter::CollectStatisticData()
{
    m_Records.clear();
    // The lists point to the records just destroyed, so they have to be emptied along with them.
    for (auto& list : m_Lists) {
        list.clear();
    }
    BuildRequests();
    if (IsSetting5Clear()) {
        return true;  // the report asks for no data: every series stays empty
    }
    ComputeItemStats(1);
    IDataModel* model = GetCurrentModel();
    if (model == nullptr) {
        return false;
    }
    // Opens the model's data when it is not open yet; the answer itself is not needed.
    model->GetData(kNoChannel, kMax, 0, kPlain, kFrequencyItem, 0);
    // Has to come after the model's data is open and before GetItemData, because it changes what
    // the harmonic records ask for.
    ChooseHarmonicSources();
    IDevFileAnalysis* reader = model->GetAnalysis();
    if (reader == nullptr) {
        return false;
    }
    // The reader takes base-class pointers; they refer to the same records, so nothing has to be
    // copied back.
    std::vector<ItemRequest*> requests(m_Lists[kRequests].begin(), m_Lists[kRequests].end());
    if (reader->GetItemData(requests) == 0) {
        COndravaLog::GetInstance()->Write(L"the statistic reader could not serve the spreadsheet report");
        return false;
    }
    if (GetSetting4() != 0) {
        FilterValidSamples();
    }
    return true;
}

void CExcelReporter::ChooseHarmonicSources()
{
    for (const bool current : {false, true}) {
        // A reference, so the choice is stored in m_HarmSources, where WriteHarmonicSourceNotes
        // later reads it.
        CHarmonicSource& source = m_HarmSources[current ? 1 : 0];
        source = ChooseHarmonicSource(GetCurrentModel(), current);
        PointRecordsAt(source, std::span(m_Lists).subspan((current ? kCurrentHarmonic : kVoltageHarmonic), 3));
    }
}

void CExcelReporter::FilterValidSamples()
{
    // All phases are marked from the unfiltered maximum and minimum of their voltage before
    // anything is filtered. Filtering a phase voltage first would change the series that the marks
    // are made from. The flicker lists are not filtered.
    for (std::size_t phase = 0; phase < 3; ++phase) {
        MarkValidSamples(Values(kPhaseVoltage + phase, kMax), Values(kPhaseVoltage + phase, kMin),
                         static_cast<int>(phase));
    }
    auto keep = [this](std::size_t list, std::size_t phase) {
        for (CReportStatRecord* record : m_Lists[list]) {
            KeepValidSamples(record->values, static_cast<int>(phase));
        }
    };
    for (std::size_t phase = 0; phase < 3; ++phase) {
        keep(kPhaseVoltage + phase, phase);
    }
    // Frequency and unbalance have no phase of their own and follow the marks of the first phase.
    keep(kFrequency, 0);
    keep(kUnbalance, 0);
    for (const std::size_t first : {kThd, kFundamentalVoltage, kFundamentalCurrent}) {
        for (std::size_t phase = 0; phase < 3; ++phase) {
            keep(first + phase, phase);
        }
    }
    for (const std::size_t first : {kActivePower, kApparentPower, kReactivePower, kPowerFactor}) {
        for (std::size_t channel = 0; channel < 4; ++channel) {
            // The fourth channel follows phase A's samples.
            keep(first + channel, channel < 3 ? channel : 0);
        }
    }
    for (std::size_t list = kVoltageHarmonic; list < kCurrentHarmonic + 3; ++list) {
        // The remainder gives the phase: the second current list is at offset 4 and gets phase 1.
        keep(list, (list - kVoltageHarmonic) % 3);
    }
}

const std::vector<float>& CExcelReporter::Values(std::size_t list, std::size_t position) const
{
    const std::vector<CReportStatRecord*>& records = m_Lists[list];
    // A position without a record and a record without data look alike to the caller: an empty
    // series. The reference holds until the next collection destroys the records.
    return position < records.size() ? records[position]->values : kNoValues;
}

// --- Cells

const std::wstring& CExcelReporter::SheetNumber(const std::wstring& title) const
{
    // An unlisted title throws, and the last handler in ReportOutput turns that into the general
    // error.
    return m_SheetNumbers.at(title);
}

void CExcelReporter::WriteText(const std::wstring& sheet, const std::wstring& cell, const std::wstring& value)
{
    if (!m_Automation.SetCellText(cell, value, SheetNumber(sheet))) {
        COndravaLog::GetInstance()->Write(L"the spreadsheet report cannot write " + cell + L" of " + sheet);
        // Unwinds to ReportOutput, so callers need no check, and a partly filled workbook is not
        // saved.
        throw CellWriteFailure{};
    }
}

// A value that is not finite is no failure: SetCellFloat writes the placeholder for it.
void CExcelReporter::WriteFloat(const std::wstring& sheet, const std::wstring& cell, double value)
{
    if (!m_Automation.SetCellFloat(cell, value, SheetNumber(sheet))) {
        COndravaLog::GetInstance()->Write(L"the spreadsheet report cannot write " + cell + L" of " + sheet);
        throw CellWriteFailure{};
    }
}

void CExcelReporter::WriteUInt(const std::wstring& sheet, const std::wstring& cell, std::uint32_t value)
{
    if (!m_Automation.SetCellUInt(cell, value, SheetNumber(sheet))) {
        COndravaLog::GetInstance()->Write(L"the spreadsheet report cannot write " + cell + L" of " + sheet);
        throw CellWriteFailure{};
    }
}

void CExcelReporter::Notify(unsigned textId)
{
    NotifyHourglaze(CZVResourceManager::GetResourceManager()->LoadString(textId).c_str());
}

void CExcelReporter::Progress(int step) const
{
    // `step` is a percentage of this report's share. With a start of 40 and a share of 50, step 12
    // shows 46.
    UpdateHourglaze(static_cast<double>(m_ProgressStart + m_ProgressShare / 100.0f * static_cast<float>(step)));
}

// --- Header blocks

void CExcelReporter::WriteHeaderCells(const std::wstring& sheet, const std::wstring& column,
                                      const std::wstring& infoCell)
{
    // `column` is the letter of the right-hand block. The second info text has its own parameter
    // because its column differs between the sheets.
    WriteText(sheet, L"c4", GetHeaderText1());
    WriteText(sheet, column + L"4", GetPeriodLabel());
    WriteText(sheet, L"c5", GetHeaderText2());
    WriteText(sheet, L"c6", GetLevelName());
    WriteText(sheet, column + L"6", GetInfoText1());
    WriteText(sheet, infoCell, GetInfoText2());
    WriteText(sheet, L"c7", Capacity(GetBaseCapacity()));
    // The entered text decides whether there is a capacity; going by the number alone, a blank
    // entry would be shown as a figure.
    WriteText(sheet, column + L"7", IsBlank(GetNominalText()) ? kNoCapacity : Capacity(GetNominalValue()));
    // These two are entered as text and shown as typed, without the rounding that Capacity does.
    WriteText(sheet, L"c8", IsBlank(GetHeaderText5()) ? kNoCapacity : GetHeaderText5() + L"MVA");
    WriteText(sheet, column + L"8", IsBlank(GetHeaderText6()) ? kNoCapacity : GetHeaderText6() + L"MVA");
    WriteText(sheet, L"c9", GetHeaderText4());
    // The period above is what the report covers; where the terminal recorded more,
    // the two lines above the block say what and why.
    if (GetCoverage().Differs()) {
        const CRtfReportText& texts = CRtfReportText::Instance();
        WriteText(sheet, L"B2", texts.Text(RtfSection::FrontPage, "DataRecorded"));
        WriteText(sheet, L"C2", RecordedPeriodText(GetCoverage()));
        WriteText(sheet, L"B3", texts.Text(RtfSection::FrontPage, "DataLeftOut"));
        WriteText(sheet, L"C3", LeftOutText(GetCoverage()));
    }
}

void CExcelReporter::WriteReportHeaders()
{
    WriteHeaderCells(kVoltageSheet, L"j", L"p6");
    Progress(3);
    WriteHeaderCells(kCurrentSheet, L"j", L"p6");
    Progress(6);
    WriteHeaderCells(kQualitySheet, L"i", L"M6");
    Progress(9);
    WriteHeaderCells(kPassRateSheet, L"i", L"N6");
    Progress(12);
}

// --- Power-quality grid

void CExcelReporter::WriteGridRow(int row, const CReportStatRow& values, bool limitAsText)
{
    // The letters have to match the template: a cell inside a merged range that is not its first
    // one is refused, which would end the report.
    WriteFloat(kQualitySheet, Cell(L"C", row), values.maximum);
    WriteFloat(kQualitySheet, Cell(L"E", row), values.average);
    WriteFloat(kQualitySheet, Cell(L"G", row), values.minimum);
    WriteFloat(kQualitySheet, Cell(L"I", row), values.cp95);
    // Frequency and unbalance give their limit as text, flicker as a number.
    if (limitAsText) {
        WriteText(kQualitySheet, Cell(L"K", row), values.limitText);
    } else {
        WriteFloat(kQualitySheet, Cell(L"K", row), values.limit);
    }
    WriteText(kQualitySheet, Cell(L"M", row), values.verdictText);
}

void CExcelReporter::WriteQualityGrid()
{
    // Reused for each line of the grid, so its contents count only right after a fill that
    // returned true. After a false one the template's cells stay as they are.
    CReportStatRow row;
    if (FillFrequencyRow(row, Values(kFrequency, 0), Values(kFrequency, 1), Values(kFrequency, 2), m_Verdicts)) {
        WriteGridRow(12, row, true);
    }
    Progress(15);
    if (FillUnbalanceRow(row, Values(kUnbalance, 0), Values(kUnbalance, 1), Values(kUnbalance, 2), m_Verdicts)) {
        WriteGridRow(13, row, true);
    }
    Progress(18);
    int step = 21;
    for (int kind = 0; kind < 2; ++kind) {
        const std::size_t list = kind == 0 ? kShortFlicker : kLongFlicker;
        const std::uint32_t item = kind == 0 ? kShortFlickerItem : kLongFlickerItem;
        for (std::size_t phase = 0; phase < 3; ++phase) {
            if (FillFlickerRow(row, item, Values(list, phase), GetFactor(kind), m_Verdicts)) {
                // Short flicker takes rows 14 to 16 and long flicker 17 to 19: kind 1 with phase 2
                // gives 14 + 3 + 2 = 19.
                WriteGridRow(14 + 3 * kind + static_cast<int>(phase), row, false);
            }
            // Moves on even for a phase without values; the six steps run from 21 to 36.
            Progress(step);
            step += 3;
        }
    }
    // The free line above the grid says what the figures left out for want of a value:
    // the rows of the RTF report's parameter table, whose figures are these.
    const ParameterLists lists{kFrequency,          kUnbalance,          kShortFlicker, kLongFlicker, kPhaseVoltage,
                               kFundamentalVoltage, kFundamentalCurrent, kThd,          kPowerFactor};
    // The lambda hands over the series through Values, so the count is made on the same, possibly
    // filtered, data as the rows above.
    const ParameterLeftOut noValue = CountParameterLeftOut(
        lists, [this](std::size_t list, std::size_t record) -> const std::vector<float>& { return Values(list, record); });
    // With nothing left out the cell keeps the template's content. The harmonic notes use the same
    // cell address but on the other three sheets, so the two do not collide.
    if (const std::wstring note = NoValueLeftOutText(noValue); !note.empty()) {
        WriteText(kQualitySheet, kSourceNoteCell, note);
    }
}

// --- Harmonic rows

void CExcelReporter::WriteHarmonicSourceNotes()
{
    const CRtfReportText& texts = CRtfReportText::Instance();
    // Index 0 is voltage and 1 current, as set in ChooseHarmonicSources.
    const bool voltage = m_HarmSources[0].fromHarmonics;
    const bool current = m_HarmSources[1].fromHarmonics;
    if (voltage) {
        WriteText(kVoltageSheet, kSourceNoteCell, texts.Text(RtfSection::VHarm, "FromHarmonics"));
    }
    if (current) {
        WriteText(kCurrentSheet, kSourceNoteCell, texts.Text(RtfSection::AHarm, "FromHarmonics"));
    }
    // The pass-rate sheet covers both quantities but has one note cell; when both come from
    // harmonics, the voltage wording is used.
    if (voltage || current) {
        WriteText(kPassRateSheet, kSourceNoteCell,
                  texts.Text(voltage ? RtfSection::VHarm : RtfSection::AHarm, "FromHarmonics"));
    }
}

void CExcelReporter::WriteHarmonicRows()
{
    WriteHarmonicSourceNotes();
    // Starts at order 2, since the fundamental has its own row 13, written by FillStatisticTables.
    for (int order = 2; order <= kHarmonicOrders; ++order) {
        // Position of the order's maximum, with minimum and average right behind it: order 2
        // starts at 3, order 25 at 72.
        const auto position = static_cast<std::size_t>(3 * order - 3);
        for (const bool voltage : {true, false}) {
            const std::size_t first = voltage ? kVoltageHarmonic : kCurrentHarmonic;
            // A voltage order has a limit in each case, while a current order may have none.
            const std::optional<float> limit =
                voltage ? std::optional<float>(GetHarmVoltageLimit(order)) : GetHarmCurrentLimit(order);
            // New rows for each order, so no flag or figure of the previous order carries over.
            std::array<CReportStatRow, 3> phases;
            for (std::size_t phase = 0; phase < 3; ++phase) {
                FillHarmonicRow(phases[phase], Values(first + phase, position), Values(first + phase, position + 1),
                                Values(first + phase, position + 2), limit, m_Verdicts);
            }
            // Order 2 goes to row 14 and order 25 to row 37, directly above the distortion row 38.
            WriteHarmonicRow(phases, order + 12, voltage);
        }
        Progress(36 + order);
    }
}

void CExcelReporter::WriteHarmonicRow(const std::array<CReportStatRow, 3>& phases, int row, bool voltage)
{
    static const std::wstring kMainColumns[3][5] = {
        {L"C", L"D", L"E", L"F", L"G"}, {L"H", L"I", L"J", L"K", L"L"}, {L"M", L"N", L"O", L"P", L"Q"}};
    // On the pass-rate sheet voltage and current share a row: voltage uses columns C to H, current
    // K to P.
    static const std::wstring kVoltagePassColumns[3][2] = {{L"C", L"D"}, {L"E", L"F"}, {L"G", L"H"}};
    static const std::wstring kCurrentPassColumns[3][2] = {{L"K", L"L"}, {L"M", L"N"}, {L"O", L"P"}};
    const std::wstring& sheet = voltage ? kVoltageSheet : kCurrentSheet;
    for (std::size_t phase = 0; phase < 3; ++phase) {
        const CReportStatRow& values = phases[phase];
        // A phase without usable values is skipped on both sheets, and its cells keep what the
        // template holds.
        if (!values.valid) {
            continue;
        }
        const std::wstring* columns = kMainColumns[phase];
        WriteFloat(sheet, Cell(columns[0], row), values.maximum);
        WriteFloat(sheet, Cell(columns[1], row), values.average);
        WriteFloat(sheet, Cell(columns[2], row), values.minimum);
        WriteFloat(sheet, Cell(columns[3], row), values.cp95);
        // An order without a limit has no verdict or pass rate: those cells keep the template's placeholder.
        if (values.judged) {
            WriteText(sheet, Cell(columns[4], row), values.verdictText);
        }
        const std::wstring* pass = voltage ? kVoltagePassColumns[phase] : kCurrentPassColumns[phase];
        // The count is written even for an order without a limit; only the rate depends on one.
        WriteUInt(kPassRateSheet, Cell(pass[0], row), values.count);
        if (values.judged) {
            WriteFloat(kPassRateSheet, Cell(pass[1], row), values.passRate);
        }
    }
}

// --- Statistic tables

bool CExcelReporter::FillTripleRow(CReportStatRow& row, std::size_t list) const
{
    // Arguments are maximum, minimum, average, as the records were requested. The sheets show the
    // average before the minimum, so the two orders must not be mixed up.
    return FillValueRow(row, Values(list, 0), Values(list, 1), Values(list, 2));
}

bool CExcelReporter::WriteThdRow(std::size_t phase)
{
    static const std::wstring kColumns[3][5] = {
        {L"C", L"D", L"E", L"F", L"G"}, {L"H", L"I", L"J", L"K", L"L"}, {L"M", L"N", L"O", L"P", L"Q"}};
    // These columns differ from those of the harmonic rows on the same sheet, and the row is 40
    // there against 38 on the voltage sheet.
    static const std::wstring kPassColumns[3][2] = {{L"C", L"E"}, {L"G", L"J"}, {L"M", L"O"}};
    const std::size_t list = kThd + phase;
    CReportStatRow row;
    if (!FillThdRow(row, Values(list, 0), Values(list, 1), Values(list, 2), GetThdLimit(), m_Verdicts)) {
        return false;
    }
    const std::wstring* columns = kColumns[phase];
    WriteFloat(kVoltageSheet, Cell(columns[0], 38), row.maximum);
    WriteFloat(kVoltageSheet, Cell(columns[1], 38), row.average);
    WriteFloat(kVoltageSheet, Cell(columns[2], 38), row.minimum);
    WriteFloat(kVoltageSheet, Cell(columns[3], 38), row.cp95);
    WriteText(kVoltageSheet, Cell(columns[4], 38), row.verdictText);
    WriteUInt(kPassRateSheet, Cell(kPassColumns[phase][0], 40), row.count);
    WriteFloat(kPassRateSheet, Cell(kPassColumns[phase][1], 40), row.passRate);
    return true;
}

void CExcelReporter::FillStatisticTables()
{
    static const std::wstring kColumns[3][4] = {
        {L"C", L"D", L"E", L"F"}, {L"H", L"I", L"J", L"K"}, {L"M", L"N", L"O", L"P"}};
    static const std::wstring kVoltageCountCells[3] = {L"C13", L"E13", L"G13"};
    static const std::wstring kCurrentCountCells[3] = {L"K13", L"M13", L"O13"};
    static const int kVoltageSteps[3] = {55, 60, 65};
    CReportStatRow row;
    // Writes whatever `row` holds at the moment of the call, so it belongs directly after a fill
    // that returned true.
    auto writeFundamental = [&](const std::wstring& sheet, std::size_t phase) {
        const std::wstring* columns = kColumns[phase];
        WriteFloat(sheet, Cell(columns[0], 13), row.maximum);
        WriteFloat(sheet, Cell(columns[1], 13), row.average);
        WriteFloat(sheet, Cell(columns[2], 13), row.minimum);
        WriteFloat(sheet, Cell(columns[3], 13), row.cp95);
    };

    for (std::size_t phase = 0; phase < 3; ++phase) {
        if (FillTripleRow(row, kFundamentalVoltage + phase)) {
            writeFundamental(kVoltageSheet, phase);
            Progress(kVoltageSteps[phase]);
            WriteUInt(kPassRateSheet, kVoltageCountCells[phase], row.count);
        }
    }
    for (std::size_t phase = 0; phase < 3; ++phase) {
        // The row is written first in any case. Phase 1 moves the indicator to 80 even without
        // values, while phases 0 and 2 move it to 75 and 85 only when their row was written.
        if (WriteThdRow(phase) || phase == 1) {
            Progress(75 + 5 * static_cast<int>(phase));
        }
    }
    // One limit serves all three phases, so it is written once, and also when no phase had values.
    WriteFloat(kVoltageSheet, L"R38", GetThdLimit());
    for (std::size_t phase = 0; phase < 3; ++phase) {
        if (FillTripleRow(row, kFundamentalCurrent + phase)) {
            writeFundamental(kCurrentSheet, phase);
            WriteUInt(kPassRateSheet, kCurrentCountCells[phase], row.count);
            if (phase == 0) {
                Progress(95);
            }
        }
    }
    for (std::size_t phase = 0; phase < 3; ++phase) {
        const std::size_t list = kPhaseVoltage + phase;
        if (FillDeviationRow(row, Values(list, 0), Values(list, 1), Values(list, 2), GetFloatField(),
                             GetDeviationLimitText())) {
            // Rows 20 to 22. The deviation rows have no 95 % figure and no verdict, which is why
            // WriteGridRow is not used.
            const int sheetRow = 20 + static_cast<int>(phase);
            WriteFloat(kQualitySheet, Cell(L"C", sheetRow), row.maximum);
            WriteFloat(kQualitySheet, Cell(L"E", sheetRow), row.average);
            WriteFloat(kQualitySheet, Cell(L"G", sheetRow), row.minimum);
            WriteText(kQualitySheet, Cell(L"K", sheetRow), row.limitText);
        }
    }
    // Completes this report's share; the power rows that follow do not move the indicator.
    Progress(100);
}

// --- Power rows

void CExcelReporter::WritePowerSummary()
{
    // Active, reactive, apparent power and power factor, each phases A to C and the fourth channel.
    int sheetRow = 23;
    // This order sets the rows: active power 23 to 26, reactive 27 to 30, apparent 31 to 34, power
    // factor 35 to 38.
    for (const std::size_t first : {kActivePower, kReactivePower, kApparentPower, kPowerFactor}) {
        // The row advances even when a channel has no values, so that later channels keep their
        // places.
        for (std::size_t channel = 0; channel < 4; ++channel, ++sheetRow) {
            CReportStatRow row;
            if (FillTripleRow(row, first + channel)) {
                WriteFloat(kQualitySheet, Cell(L"C", sheetRow), row.maximum);
                WriteFloat(kQualitySheet, Cell(L"E", sheetRow), row.average);
                WriteFloat(kQualitySheet, Cell(L"G", sheetRow), row.minimum);
                WriteFloat(kQualitySheet, Cell(L"I", sheetRow), row.cp95);
            }
        }
    }
}
