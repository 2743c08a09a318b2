/*
 * Ties the keys of the report configuration's trend items to item ids, units, kinds and display
 * names. Two constant tables hold the fixed part; the Make functions join them with the names from
 * CRtfReportText into maps that are looked up by key. MakeTrendKeyTable takes its rows as they
 * stand, while MakeHarmTrendKeyTable composes the keys for three phases from stems.
 */
#include "report/TrendKeyTables.h"

#include "report/RtfReportText.h"
#include "terminal/ItemViewTable.h"

namespace {

// One plain trend chart. The name itself is not kept here but the key under which the TrendParam
// texts hold it.
struct TrendKey {
    const char* key;
    std::uint32_t itemId;
    const wchar_t* unit;
    std::uint32_t chartKind;
    const char* nameKey;
};

// The first column has to match the items' GetKey exactly, and the second is what CTrendGrid::Fill
// looks for among the record's ids: change either and the chart becomes unavailable in the grid.
// The name keys go to the text lookup as spelled here, the mixed case of "Upk" included.
constexpr TrendKey kTrendKeys[] = {
    {"ZVTrendFreq", kFrequencyItem, L"[Hz]", 1, "ZV_TREND_NAME_FREQ"},
    {"ZVTrendUrms", 1, L"[V]", 3, "ZV_TREND_NAME_URMS"},
    {"ZVTrendUavg", 2, L"[V]", 3, "ZV_TREND_NAME_UAVG"},
    {"ZVTrendHalfUrms", 5, L"[V]", 3, "ZV_TREND_NAME_HALF_URMS"},
    {"ZVTrendUpkPlus", 3, L"[V]", 3, "ZV_TREND_NAME_Upk_PLUS"},
    {"ZVTrendIrms", 8, L"[A]", 3, "ZV_TREND_NAME_IRMS"},
    {"ZVTrendHalfIrms", 12, L"[A]", 3, "ZV_TREND_NAME_HALF_IRMS"},
    {"ZVTrendIpkPlus", 10, L"[A]", 3, "ZV_TREND_NAME_IPK_PLUS"},
    {"ZVTrendIavg", 9, L"[A]", 3, "ZV_TREND_NAME_IAVG"},
    {"ZVTrendP", 15, L"[KW]", 4, "ZV_TREND_NAME_P"},
    {"ZVTrendS", 16, L"[KVA]", 4, "ZV_TREND_NAME_S"},
    {"ZVTrendQ", 17, L"[KVAR]", 4, "ZV_TREND_NAME_Q"},
    {"ZVTrendPF", 18, L"[-]", 4, "ZV_TREND_NAME_PF"},
    {"ZVTrendDPF", 19, L"[-]", 3, "ZV_TREND_NAME_DPF"},
    {"ZVTrendKF", 23, L"[-]", 3, "ZV_TREND_NAME_KF"},
    {"ZVTrendUnb", 13013, L"[%]", 1, "ZV_TREND_NAME_UNB"},
    {"ZVTrendInb", 13014, L"[%]", 1, "ZV_TREND_NAME_INB"},
    {"ZVTrendUzb", 13015, L"[%]", 1, "ZV_TREND_NAME_UZB"},
    {"ZVTrendIzb", 13016, L"[%]", 1, "ZV_TREND_NAME_IZB"},
    {"ZVTrendUTHD", 24, L"[%]", 3, "ZV_TREND_NAME_U_THD"},
    {"ZVTrendITHD", 6000, L"[%]", 3, "ZV_TREND_NAME_I_THD"},
    {"ZVTrendUpos", 13006, L"[V]", 1, "ZV_TREND_NAME_UPOS"},
    {"ZVTrendUneg", 13007, L"[V]", 1, "ZV_TREND_NAME_UNEG"},
    {"ZVTrendUzero", 13008, L"[V]", 1, "ZV_TREND_NAME_UZERO"},
    {"ZVTrendIpos", 13009, L"[A]", 1, "ZV_TREND_NAME_IPOS"},
    {"ZVTrendIneg", 13010, L"[A]", 1, "ZV_TREND_NAME_INEG"},
    {"ZVTrendIzero", 13011, L"[A]", 1, "ZV_TREND_NAME_IZERO"},
    {"ZVTrendWP", 20, L"[KWh]", 84, "ZV_TREND_NAME_WP"},
    {"ZVTrendWQ", 22, L"[KVARh]", 84, "ZV_TREND_NAME_WQ"},
    {"ZVTrendWS", 21, L"[KVAh]", 84, "ZV_TREND_NAME_WS"},
    {"ZVTrendFluct", 13003, L"[%]", 3, "ZV_TREND_NAME_FLUCT"},
    {"ZVTrendPst", 13000, L"[-]", 10, "ZV_TREND_NAME_PST"},
    {"ZVTrendPlt", 13001, L"[-]", 1200, "ZV_TREND_NAME_PLT"},
    {"ZVTrendUpkMinus", 4, L"[V]", 1400, "ZV_TREND_NAME_Upk_MINUS"},
    {"ZVTrendIpkMinus", 11, L"[A]", 1400, "ZV_TREND_NAME_IPK_MINUS"},
};

// One harmonic family: its keys, ratio keys (named "THD") and name keys are those of
// the phases L1 to L3.
struct HarmFamily {
    const char* keyStem;   // the key is the stem followed by "L1", "L2", "L3" (and "THD")
    const char* nameStem;  // the name key is the stem followed by "L1" ... (and "_THD")
    // Shared by the harmonics and the ratios of the same quantity (2000 for both voltage
    // families), so the id alone does not tell them apart; the kind does.
    std::uint32_t itemId;
    // Also decides whether the keys get their "THD" endings.
    std::uint32_t kind;
    const wchar_t* unit;
};

// Two families may share a stem only if their kinds differ, because the ending is then all that
// separates their keys. The eight families give 24 different keys.
constexpr HarmFamily kHarmFamilies[] = {
    {"ZVTrendUHarm", "ZV_HARM_TREND_U_", 2000, CReportItemDef::kHarmonics, L"[V]"},
    {"ZVTrendIHarm", "ZV_HARM_TREND_I_", 7000, CReportItemDef::kHarmonics, L"[A]"},
    {"ZVTrendUHarm", "ZV_HARM_TREND_U_", 2000, CReportItemDef::kRatios, L"[%]"},
    {"ZVTrendIHarm", "ZV_HARM_TREND_I_", 7000, CReportItemDef::kRatios, L"[%]"},
    {"ZVTrendUHarmH", "ZV_HARM_H_TREND_U_", 4000, CReportItemDef::kHarmonics, L"[V]"},
    {"ZVTrendIHarmH", "ZV_HARM_H_TREND_I_", 9000, CReportItemDef::kHarmonics, L"[A]"},
    {"ZVTrendUHarmIN", "ZV_HARM_IN_TREND_U_", 3000, CReportItemDef::kHarmonics, L"[V]"},
    {"ZVTrendIHarmIN", "ZV_HARM_IN_TREND_I_", 8000, CReportItemDef::kHarmonics, L"[A]"},
};

}  // namespace

// The map is built anew, with a text lookup for each row, at every call. A caller with many items
// should fetch it once, as CTrendGrid::Fill does before its loop.
std::map<std::string, CReportItemName> MakeTrendKeyTable()
{
    const CRtfReportText& texts = CRtfReportText::Instance();
    std::map<std::string, CReportItemName> table;
    for (const TrendKey& entry : kTrendKeys) {
        // emplace keeps the first entry of a key, so a second row with the same key would be
        // dropped without a sign.
        table.emplace(entry.key, CReportItemName(entry.itemId, texts.Text(RtfSection::TrendParam, entry.nameKey),
                                                 entry.unit, entry.chartKind));
    }
    return table;
}

std::map<std::string, CReportItemDef> MakeHarmTrendKeyTable()
{
    const CRtfReportText& texts = CRtfReportText::Instance();
    std::map<std::string, CReportItemDef> table;
    for (const HarmFamily& family : kHarmFamilies) {
        const bool thd = family.kind == CReportItemDef::kRatios;  // the keys say "THD"
        for (std::uint32_t phase = 0; phase < 3; ++phase) {
            // Phases count from 0 in the definition but from 1 in the keys. For the voltage
            // ratios, phase 1 gives the key "ZVTrendUHarmL2THD" and the name key
            // "ZV_HARM_TREND_U_L2_THD", with id 2000 and phase 1 stored.
            const std::string line = "L" + std::to_string(phase + 1);
            const std::string key = family.keyStem + line + (thd ? "THD" : "");
            const std::string nameKey = family.nameStem + line + (thd ? "_THD" : "");
            table.emplace(key, CReportItemDef(family.itemId, family.kind, phase, 0,
                                              texts.Text(RtfSection::TrendHarms, nameKey), family.unit));
        }
    }
    return table;
}
