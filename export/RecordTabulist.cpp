/*
 * Describes statistic items as tables, one for each run of items of the same type. Export turns
 * away a source without data, cuts the item list into runs with GroupByType and passes them to
 * ExportGroups. DescribeGroup fills in one table: DescribeItem takes title, unit and staticsType
 * from the first item of the run, and ColumnName uses that staticsType for every column. The title
 * therefore speaks for the whole run, although the value kind is read from its first key only.
 */
#include "export/RecordTabulist.h"

#include <optional>

#include "core/Ini.h"
#include "core/ProgramPaths.h"
#include "core/TextJoin.h"
#include "export/ExportTexts.h"
#include "platform/base/CaughtException.h"
#include "terminal/ItemNoValue.h"
#include "terminal/ItemViewTable.h"
#include "terminal/ProfileInt.h"
#include "terminal/ZVDataManager.h"

namespace {

struct ItemType {
    int type;
    const wchar_t* key;
    unsigned title;        // with the mode 0
    unsigned otherTitle;   // with any other mode; 0: the same title
    // null: language text 10106 ("无"). Apparent and reactive power and energy
    // carry their own units (KVA, KVAR, KVAh, KVARh), never those of active power;
    // the sequence currents are in A, as the phase currents and their views.
    const wchar_t* unit;
};

// Rows are found by type, which must be unique, as the first match wins. The key is a section of
// itemInfo.ini and may repeat: types 7 and 2000 share ESIN_V_HARM_1, and so share its StaticsType.
constexpr ItemType kItemTypes[] = {
    {1, L"ESIN_VRMS", 6235, 0, L"V"},
    {2, L"ESIN_VAVG", 6243, 0, L"V"},
    {3, L"ESIN_VPK_POS", 6237, 0, L"V"},
    {4, L"ESIN_VPK_NEG", 6238, 0, L"V"},
    {5, L"ESIN_VRMS_HALF", 6236, 0, L"V"},
    {6, L"ESIN_V_CF", 6260, 0, nullptr},
    {7, L"ESIN_V_HARM_1", 6261, 0, L"°"},
    {8, L"ESIN_ARMS", 6239, 0, L"A"},
    {9, L"ESIN_AAVG", 6244, 0, L"A"},
    {10, L"ESIN_APK_POS", 6241, 0, L"A"},
    {11, L"ESIN_APK_NEG", 6242, 0, L"A"},
    {12, L"ESIN_ARMS_HALF", 6240, 0, L"A"},
    {13, L"ESIN_A_CF", 6262, 0, nullptr},
    {14, L"ESIN_A_HARM_1", 6263, 0, L"°"},
    {15, L"ESIN_W", 6151, 0, L"KW"},
    {16, L"ESIN_VA", 6156, 0, L"KVA"},
    {17, L"ESIN_VAR", 6155, 0, L"KVAR"},
    {18, L"ESIN_PF", 10087, 0, nullptr},
    {19, L"ESIN_DPF", 10088, 0, nullptr},
    {20, L"ESIN_WH", 6247, 0, L"KWh"},
    {21, L"ESIN_VAH", 6249, 0, L"KVAh"},
    {22, L"ESIN_VARH", 6248, 0, L"KVARh"},
    {23, L"ESIN_A_KF", 6177, 0, nullptr},
    {24, L"ESIN_V_THD", 6245, 0, L"%"},
    {25, L"ESIN_V_DC", 6264, 0, L"V"},
    {2000, L"ESIN_V_HARM_1", 6164, 6131, L"V"},
    {3000, L"ESIN_V_INHARM_1", 6134, 0, L"V"},
    {4000, L"ESIN_V_HIHARM_1", 6136, 0, L"V"},
    {5000, L"ESIN_V_SUBHARM_1", 6138, 0, L"V"},
    {6000, L"ESIN_A_THD", 6246, 0, L"%"},
    {6001, L"ESIN_A_DC", 6265, 0, L"A"},
    {7000, L"ESIN_A_HARM_1", 6165, 6132, L"A"},
    {8000, L"ESIN_A_INHARM_1", 6135, 0, L"A"},
    {9000, L"ESIN_A_HIHARM_1", 6137, 0, L"A"},
    {10000, L"ESIN_A_SUBHARM_1", 6139, 0, L"A"},
    {11000, L"ESIN_W_THD", 6266, 0, L"%"},
    {11001, L"ESIN_W_DC", 6267, 0, L"KW"},
    {12000, L"ESIN_W_HARM_1", 6133, 0, L"KW"},
    {13000, L"ESIN_PST", 6043, 0, nullptr},
    {13001, L"ESIN_PLT", 6044, 0, nullptr},
    {13002, L"ESIN_ST", 6045, 0, nullptr},
    {13003, L"ESIN_FLUCT", 6040, 0, L"%"},
    {13004, L"ESIN_FLUCT_MAX", 6041, 0, L"%"},
    {13005, L"ESIN_DT", 6042, 0, L"s"},
    {13006, L"ESIN_V_POS", 6168, 0, L"V"},
    {13007, L"ESIN_V_NEG", 6170, 0, L"V"},
    {13008, L"ESIN_V_ZERO", 6166, 0, L"V"},
    {13009, L"ESIN_A_POS", 6169, 0, L"A"},
    {13010, L"ESIN_A_NEG", 6171, 0, L"A"},
    {13011, L"ESIN_A_ZERO", 6167, 0, L"A"},
    {13012, L"ESIN_UNBAL", 22846, 0, L"%"},
    {13013, L"ESIN_UNBAL", 6172, 0, L"%"},
    {13014, L"ESIN_UNBAL", 6173, 0, L"%"},
    {13015, L"ESIN_UNBAL", 6174, 0, L"%"},
    {13016, L"ESIN_UNBAL", 6175, 0, L"%"},
    {kFrequencyItem, L"ESIN_FREQ", 9999, 0, L"Hz"},
};

const ItemType* FindItemType(int type)
{
    for (const ItemType& item : kItemTypes) {
        if (item.type == type) {
            return &item;
        }
    }
    return nullptr;
}

// Both lists are indexed by the numbers in ExportKey, with 4 as the empty entry for "none"; their
// order must follow that numbering.
const wchar_t* const kPhasePrefixes[] = {L"L1_", L"L2_", L"L3_", L"LN_", L""};
const wchar_t* const kStatisticNames[] = {L"MAX", L"MIN", L"AVG", L"CP95", L""};

// Consecutive items of one type form a group.
std::vector<std::pair<std::size_t, std::size_t>> GroupByType(const ExportSource& source)
{
    std::vector<std::pair<std::size_t, std::size_t>> groups;
    const std::size_t items = source.Channels();
    std::size_t start = 0;
    int previous = 0;
    for (std::size_t i = 0; i < items; ++i) {
        const int type = source.keys[i].type;
        // Types 1, 1, 8, 1 give the groups [0, 2), [2, 3) and [3, 4): a type that comes back later
        // opens a group of its own. The 0 in previous means that no item has been seen yet.
        if (type != previous && previous != 0) {
            groups.emplace_back(start, i);
            start = i;
        }
        previous = type;
    }
    // The last run has no change of type after it to close it.
    if (items > 0) {
        groups.emplace_back(start, items);
    }
    return groups;
}

}  // namespace

// Only the first sample is asked for; a supplier that cannot deliver it, or a null one, counts as
// empty.
bool CRecordTabulist::IsEmpty(ISimpleDataManager* supplier)
{
    double value = 0.0;
    return supplier == nullptr || !supplier->GetValue(0, &value);
}

int CRecordTabulist::Export(const ExportSource& source, const std::wstring& folder)
{
    try {
        // Channels() is the shorter of the two list lengths, so when it is not 0 front() exists.
        // Only the first supplier is probed; later ones may still be empty.
        if (source.Channels() == 0 || IsEmpty(source.managers.front())) {
            return kNothingToExport;
        }
        return ExportGroups(source, folder, GroupByType(source));
    } catch (...) {
        // Every exception ends here as a log entry and a result code, so callers have only the
        // return value to check.
        platform::LogCaughtException(L"CRecordTabulist::Export");
        return kFailed;
    }
}

CRecordTabulist::ItemDescription CRecordTabulist::DescribeItem(const ExportKey& key) const
{
    ItemDescription description;
    const ItemType* item = FindItemType(key.type);
    // An item of no known type names an empty unit; a known one without a unit names none.
    std::optional<std::wstring> unit = std::wstring();
    if (item != nullptr) {
        unit = item->unit != nullptr ? std::optional<std::wstring>(item->unit) : std::nullopt;
        // The second title applies only with a mode other than 0 and only where the table has one,
        // as for types 2000 and 7000.
        description.name = ExportText(m_Mode != 0 && item->otherTitle != 0 ? item->otherTitle : item->title);
    }
    // From here on the name stays plain, while the title gains the value kind and the unit.
    description.title = description.name;
    // The flicker's 0 is a "-" cell, as the reports leave it out.
    description.zeroIsMissing = IsZeroNoValueItem(static_cast<std::uint32_t>(key.type));

    const std::wstring programFolder = GetExeDirectory();
    // Without the program folder there is no itemInfo.ini to read, so the title remains the bare
    // name, with neither value kind nor unit.
    if (programFolder.empty()) {
        return description;
    }
    description.staticsType = -1;
    if (item != nullptr) {
        const CIni ini(programFolder + L"itemInfo.ini");
        description.staticsType = ReadProfileInt(ini, item->key, L"StaticsType", -1);
    }
    // A missing setting reads as -1, so the value kind is worded only for items whose StaticsType
    // is positive.
    if (description.staticsType > 0) {
        switch (key.valueKind) {
        case 1:
            if (m_Mode != 0) {
                description.title = JoinWords(description.title, ExportText(exporttext::kEffective));
            }
            break;
        case 2:
            description.title = JoinWords(description.title, ExportText(exporttext::kContentRatio));
            // A ratio has its own unit whatever the item is measured in: type 2000 as a content
            // ratio is captioned in "%", not in "V".
            unit = L"%";
            break;
        case 3:
            // A phase angle is in degrees, not a ratio.
            description.title = JoinWords(description.title, ExportText(exporttext::kPhaseAngle));
            unit = L"°";
            break;
        default:
            break;
        }
    }
    description.title = unit ? UnitCaption(UnitCaptionForm::StatisticTable, description.title, *unit)
                             : NoUnitCaption(UnitCaptionForm::StatisticTable, description.title);
    return description;
}

std::wstring CRecordTabulist::ColumnName(const ExportKey& key, int staticsType) const
{
    std::wstring column;
    const bool directCurrent = key.type == 25 || key.type == 6001 || key.type == 11001;
    // The order leads the column name only with a mode other than 0 and a positive staticsType.
    // The three direct-current types never show one.
    if (key.order >= 0 && staticsType > 0 && m_Mode != 0 && !directCurrent) {
        const bool interharmonic = key.type == 3000 || key.type == 8000;
        // Orders of types 3000 and 8000 are shown as they are, the others one higher. Order 4,
        // phase 0 and statistic 3 give "5_L1_CP95" for type 2000 but "4_L1_CP95" for type 3000.
        // Widening to long long first keeps the addition from overflowing.
        column = std::to_wstring(interharmonic ? key.order : static_cast<long long>(key.order) + 1) + L"_";
    }
    // A phase or statistic outside 0 to 4 adds nothing, which also keeps the index within the
    // lists.
    if (key.phase >= 0 && key.phase <= 4) {
        column += kPhasePrefixes[key.phase];
    }
    if (key.statistic >= 0 && key.statistic <= 4) {
        column += kStatisticNames[key.statistic];
    }
    return column;
}

// The group must hold at least one item, as its first key and supplier are read unchecked. Columns
// are appended, so the table should come in without any.
bool CRecordTabulist::DescribeGroup(const ExportSource& source, const Group& group, GroupTable& table)
{
    const ItemDescription description = DescribeItem(source.keys[group.first]);
    table.title = description.title;
    if (source.fromIndexFiles) {
        // The file's first line says that its rows are one interval in ten.
        table.title += ExportText(exporttext::kFromIndexFiles);
    }
    table.name = description.name;
    table.zeroIsMissing = description.zeroIsMissing;
    for (std::size_t c = group.first; c < group.end; ++c) {
        table.columns.push_back(ColumnName(source.keys[c], description.staticsType));
    }
    IZVDataManager* first = source.managers[group.first];
    // The first supplier sets the row count for all columns; if it is null, the table has no rows.
    table.rows = first != nullptr ? static_cast<std::int64_t>(first->GetCount()) : 0;
    table.interval = source.interval;
    table.microseconds = false;
    return true;
}
