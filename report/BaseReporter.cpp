/*
 * Collects the state of one report run and derives from it the values, limits and texts that the
 * report writers ask for. Init copies the record, selects the row of the limit table and builds
 * the trend key tables; the getters compute from that stored state on demand. ComputeItemStats
 * chooses the current model and refills the column values, and MarkValidSamples takes its
 * neighbour width from column 1, so it has to run after that choice. KeepValidSamples then filters
 * series by the flags stored for the phase.
 */
#include "report/BaseReporter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cwchar>

#include "core/NumberHelpers.h"
#include "core/TextJoin.h"
#include "core/ZVResourceManager.h"
#include "platform/base/CaughtException.h"
#include "platform/base/Encoding.h"
#include "platform/base/LocalTime.h"
#include "report/ReportConfig.h"
#include "report/ReportTexts.h"
#include "report/RtfReportText.h"
#include "report/SeriesStatistics.h"
#include "report/TrendKeyTables.h"
#include "terminal/DataLoss.h"
#include "terminal/DataModel.h"
#include "terminal/ItemViewTable.h"

namespace {

// The record time texts hold milliseconds as their last four characters (".000").
std::wstring WithoutMilliseconds(const std::wstring& text)
{
    // The size test matters because the subtraction is unsigned: for a shorter text it would wrap,
    // and substr would return the text whole instead of nothing.
    return text.size() > 4 ? text.substr(0, text.size() - 4) : std::wstring();
}

std::wstring Percent(float fraction)
{
    char buffer[64];
    // Fixed format with precision 0 rounds to a whole percent, so 0.07 gives "7". to_chars writes
    // no terminating zero, hence the string is built from the range that ends at result.ptr.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(fraction * 100.0f), std::chars_format::fixed, 0);
    return std::wstring(buffer, result.ptr);
}

// Widening of an invalid sample's neighbourhood: shorter intervals lose more neighbours.
std::size_t InvalidationWidth(double interval)
{
    // The bounds belong to the longer class: exactly 3.0 gives 2 and exactly 5.0 gives 1. An
    // interval of 0, as before any column values are set, gives 4.
    if (interval < 3.0) {
        return 4;
    }
    return interval < 5.0 ? 2 : 1;
}

// 1 and a copy of the key's entry; 0 with `item` untouched when the key is not there.
template <typename Item>
int CopyEntry(const std::map<std::string, Item>& table, const std::string& key, Item& item)
{
    const auto found = table.find(key);
    if (found == table.end()) {
        return 0;
    }
    item = found->second;
    return 1;
}

}  // namespace

// The general error text is set at once, so that a failure that stores no message of its own still
// leaves one to show.
CBaseReporter::CBaseReporter()
    : m_ErrorText(CZVResourceManager::GetResourceManager()->LoadString(reporttext::kGeneralError))
{
}

CBaseReporter::~CBaseReporter() = default;

// Since 0 makes Init fail, a writer has to override this and return another value to become ready.
int CBaseReporter::Prepare(std::wstring, std::wstring)
{
    return 0;
}

void CBaseReporter::Finish() {}

int CBaseReporter::ReportOutput(const std::wstring&, int)
{
    return 0;
}

int CBaseReporter::CheckReady()
{
    return 1;
}

int CBaseReporter::Init(std::wstring dataPath, int levelCode, const BasicInfo* record, CReportConfig* config,
                        IDataModel* model1, IDataModel* model2, IDataModel* soeSource, std::uintptr_t lastValue)
{
    try {
        // Cleared before any check, so that each early return leaves the reporter not ready, even
        // if an earlier Init succeeded.
        m_Ready = 0;
        if (record == nullptr || config == nullptr || model1 == nullptr || model2 == nullptr || soeSource == nullptr) {
            return 0;
        }
        // Every title, label and verdict of a report is a report text: without them
        // the report would be numbers and lines only.
        if (!CRtfReportText::Instance().IsLoaded()) {
            m_ErrorText = FillTextFields(CZVResourceManager::GetResourceManager()->LoadString(reporttext::kTextsMissing),
                                         {platform::FromPath(CRtfReportText::LanguageFile())});
            return 0;
        }
        // The record count of the data as the model that serves the report reads it.
        BasicInfo data;
        // Starts at 0 so that the second model is queried unless the first one reports kind 1.
        std::uint32_t kind = 0;
        model1->GetSource(&kind);
        (kind == 1 ? model1 : model2)->QueryBasicInfo(&data);
        m_DataCount = data.recordCount;

        m_Record = *record;
        m_LevelCode = levelCode;
        m_DataPath = std::move(dataPath);
        m_Config = config;
        m_Model1 = model1;
        m_Model2 = model2;
        m_SoeSource = soeSource;
        const CReportBasicInfo info = config->GetBasicInfo();
        // The order here fixes what GetHeaderText1 to GetHeaderText6 return, as they read the
        // array by index.
        m_HeaderTexts = {info.placeText,      info.operatorText,       info.reporterText,
                         info.departmentText, info.agreedCapacityText, info.supplyCapacityText};

        // Has to precede the row selection: level 0 less 1, cast to unsigned, would become a huge
        // row index.
        if (levelCode < 1 || levelCode > static_cast<int>(CLevelLimitTable::kRowCount)) {
            return 0;
        }
        m_LimitTable.SelectRow(static_cast<std::uint32_t>(levelCode - 1));
        // L1 and N only: the 0.38 kV supply is single-phase.
        m_LimitTable.SetSinglePhase(levelCode == 1 && m_Record.phaseMask == 9);

        // An override can already read the record, the models, the configuration and the limits
        // here, but not yet GetSetting2 or the trend key tables, which are set only after it
        // succeeds.
        if (Prepare(info.subLogoPath, info.mainLogoPath) == 0) {
            return 0;
        }
        // Set before the key tables are built; if building one throws, the handler below takes it
        // back.
        m_Ready = 1;
        m_LastValue = lastValue;
        m_TrendKeys = MakeTrendKeyTable();
        m_HarmTrendKeys = MakeHarmTrendKeyTable();
        return 1;
    } catch (...) {
        m_Ready = 0;
        platform::LogCaughtException(L"CWordReporter::Init");
        m_ErrorText = CZVResourceManager::GetResourceManager()->LoadString(reporttext::kInitError);
        return 0;
    }
}

bool CBaseReporter::ModelReadsFullResolution() const
{
    // The model is asked on each call, so the answer follows its present state; before Init has
    // stored a model it is false.
    std::uint32_t kind = 0;
    return m_Model1 != nullptr && m_Model1->GetSource(&kind) != 0 && kind == 1;
}

int CBaseReporter::ComputeItemStats(int kind)
{
    double scale = 1.0;
    if (kind == 1) {
        const bool full = ModelReadsFullResolution();
        m_CurrentSource = full ? m_Model1 : m_Model2;
        // The second model reads every tenth record: its intervals are ten times longer.
        scale = full ? 1.0 : 10.0;
    } else if (kind == 2) {
        m_CurrentSource = m_Model1;
    } else {
        // Any other kind keeps the model and column values of the previous choice and still
        // returns 1.
        return 1;
    }
    const double* d = m_Record.doubles;
    // The record's doubles are not in column order: column 2 takes d[2], column 3 d[0] and column
    // 4 d[1]. With a record interval of 30 and the second model, column 1 becomes 3.
    m_Values = {m_Record.interval / scale, d[2] / scale, d[0] / scale, d[1] / scale, d[3] / scale, d[4] / scale};
    return 1;
}

double CBaseReporter::GetPhaseValue(int column) const
{
    return column >= 1 && column <= 6 ? m_Values[static_cast<std::size_t>(column - 1)] : 0.0;
}

std::wstring CBaseReporter::GetPeriodLabel() const
{
    // '^' stands in for the dash between the two times while the date dashes become slashes;
    // written as '-' at once, it would be turned into '/' as well. "2024-01-02 03:04:05.000" thus
    // starts the label as "2024/01/02 03:04:05".
    std::wstring label = WithoutMilliseconds(m_Record.startText) + L" ^ " + WithoutMilliseconds(m_Record.endText);
    for (wchar_t& c : label) {
        if (c == L'-') {
            c = L'/';
        }
    }
    for (wchar_t& c : label) {
        if (c == L'^') {
            c = L'-';
        }
    }
    return label;
}

std::optional<std::time_t> CBaseReporter::GetTime(int which, int* milliseconds) const
{
    const std::wstring& text = which != 0 ? m_Record.startText : m_Record.endText;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    // All seven fields are required, so a text without milliseconds is refused too.
    if (std::swscanf(text.c_str(), L"%d-%d-%d %d:%d:%d.%d", &year, &month, &day, &hour, &minute, &second, &ms) != 7) {
        return std::nullopt;
    }
    // A field out of its range names no time: it is never carried into the next.
    if (ms < 0 || ms > 999) {
        return std::nullopt;
    }
    const std::optional<std::time_t> time = platform::FromLocalTimeExactly(year, month, day, hour, minute, second);
    if (time && milliseconds != nullptr) {
        *milliseconds = ms;
    }
    return time;
}

std::wstring CBaseReporter::GetFileName() const
{
    // A path without a separator is returned whole; one that ends with a separator gives an empty
    // name.
    const std::size_t separator = m_DataPath.find_last_of(L"/\\");
    return separator == std::wstring::npos ? m_DataPath : m_DataPath.substr(separator + 1);
}

double CBaseReporter::GetScaledNominal() const
{
    // Asks the model directly, so the result does not depend on the last ComputeItemStats call.
    return ModelReadsFullResolution() ? m_Record.interval * 10.0 : m_Record.interval;
}

float CBaseReporter::GetNominalValue() const
{
    return static_cast<float>(ParseLeadingDouble(m_Record.mvaText));
}

float CBaseReporter::GetFloatField() const
{
    return static_cast<float>(ParseLeadingDouble(m_Record.voltageText));
}

DeviationLimits CBaseReporter::GetLimitRange() const
{
    return m_LimitTable.GetDeviationRange(GetFloatField());
}

std::optional<float> CBaseReporter::GetHarmCurrentLimit(int order) const
{
    return m_LimitTable.GetScaledCurrent(order, GetNominalValue());
}

float CBaseReporter::GetFactor(int kind) const
{
    return kind == 0 ? m_LimitTable.GetPstLimit() : m_LimitTable.GetPltLimit();
}

std::uint32_t CBaseReporter::CountDeviationOver(const std::vector<float>& samples) const
{
    const float nominal = GetFloatField();
    const DeviationLimits limits = GetLimitRange();
    const bool eachSide = m_LevelCode >= 1 && m_LevelCode <= 3;
    std::uint32_t over = 0;
    for (const float sample : samples) {
        if (!HasValue(sample)) {
            continue;
        }
        // The lower limit is a positive magnitude, hence the negated deviation. With nominal 220,
        // upper 15.4 and lower 22, a sample of 196 deviates by -24 and counts, since 24 exceeds
        // 22. A sample exactly on a limit does not count.
        const float deviation = sample - nominal;
        const bool outside =
            eachSide ? deviation > limits.upper || -deviation > limits.lower : std::fabs(deviation) > limits.upper;
        over += outside ? 1 : 0;
    }
    return over;
}

std::wstring CBaseReporter::GetDeviationLimitText() const
{
    const DeviationLimits ratios = GetDefaultRange();
    if (m_LevelCode >= 1 && m_LevelCode <= 3) {
        return L"+" + Percent(ratios.upper) + L"/-" + Percent(ratios.lower);
    }
    return Percent(ratios.upper);
}

int CBaseReporter::IsItemSupported(std::uint32_t itemId) const
{
    if (m_Record.value3 == 0) {
        return 1;
    }
    // The result is a class, not a yes or no: only 0 means that the data set lacks the item.
    switch (itemId) {
    case 1: case 2: case 3: case 4: case 6: case 8: case 9: case 10: case 11: case 13:
    case 15: case 16: case 17: case 18:
        return 2;
    case 5: case 12: case 20: case 21: case 22:
        return 3;
    case 7: case 14: case 19: case 23: case 24: case 25:
    case 2000: case 3000: case 4000: case 5000: case 6000: case 6001: case 7000: case 8000: case 9000:
    case 10000: case 11000: case 11001: case 12000:
        return 4;
    case 13000:
        return 6;
    case kFrequencyItem:
        return 5;
    default:
        return itemId >= 13001 && itemId <= 13016 ? 4 : 0;
    }
}

int CBaseReporter::FindTrendItem(const std::string& key, CReportItemName& item) const
{
    return CopyEntry(m_TrendKeys, key, item);
}

int CBaseReporter::FindHarmTrendItem(const std::string& key, CReportItemDef& item) const
{
    return CopyEntry(m_HarmTrendKeys, key, item);
}

std::size_t CBaseReporter::MarkValidSamples(const std::vector<float>& maximum, const std::vector<float>& minimum,
                                            int phase)
{
    if (maximum.size() != minimum.size() || phase < 0 || phase > 2) {
        return 0;
    }
    const float upper = static_cast<float>(m_Record.tailValue1);
    const float lower = static_cast<float>(m_Record.tailValue2);
    const std::size_t width = InvalidationWidth(GetPhaseValue(1));
    const std::size_t count = maximum.size();
    // Every sample starts valid and is only ever cleared. The test below reads the series and not
    // the flags, so a neighbour that was cleared does not spread the invalidation further.
    std::vector<std::uint8_t> flags(count, 1);
    for (std::size_t i = 0; i < count; ++i) {
        const bool invalid = (HasValue(maximum[i]) && maximum[i] > upper) || (HasValue(minimum[i]) && minimum[i] < lower);
        if (!invalid) {
            continue;
        }
        // Both ends are clamped to the series; the lower one is tested first because i - width is
        // unsigned and would wrap. With width 2 and 10 samples, an invalid sample 1 clears 0 to 3.
        const std::size_t first = i >= width ? i - width : 0;
        const std::size_t last = std::min(i + width, count - 1);
        std::fill(flags.begin() + static_cast<std::ptrdiff_t>(first), flags.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                  std::uint8_t{0});
    }
    m_ValidFlags[static_cast<std::size_t>(phase)] = std::move(flags);
    return count;
}

std::size_t CBaseReporter::KeepValidSamples(std::vector<float>& values, int phase) const
{
    if (phase < 0 || phase > 2) {
        return 0;
    }
    const std::vector<std::uint8_t>& flags = m_ValidFlags[static_cast<std::size_t>(phase)];
    // The values must be the unfiltered series that the flags were made for: once samples have
    // been removed, the lengths differ and a second call changes nothing.
    if (flags.empty() || flags.size() != values.size()) {
        return 0;
    }
    std::vector<float> kept;
    kept.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (flags[i] != 0) {
            kept.push_back(values[i]);
        }
    }
    values = std::move(kept);
    // 0 also results when every sample was flagged invalid; the series is then empty, whereas
    // after a mismatch it keeps its values.
    return values.size();
}

bool CBaseReporter::FailsOnLostData()
{
    const std::optional<std::filesystem::path> lost = CDataLoss::Instance().CheckNow();
    // The message is replaced only on a loss, so a reason stored earlier otherwise stays.
    if (lost) {
        SetReportName(DataLossText({*lost}));
    }
    return lost.has_value();
}
