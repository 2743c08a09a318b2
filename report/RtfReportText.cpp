/*
 * Reads the report wording from an XML file into one map per section and answers lookups from
 * those maps. Load picks the language's file; LoadFile parses it, walks a fixed list of places and
 * has LoadSection copy the text of each known key. A missing text becomes a visible marker and
 * does not fail the load, whereas an unreadable file, bad XML or a missing section element does.
 * The maps are shared through Instance without a lock, so a load must not overlap with calls to
 * Text.
 */
#include "report/RtfReportText.h"

#include <tinyxml2.h>

#include "core/ZVLanguageList.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"

namespace {

using namespace std::string_view_literals;

// The key tables decide what is read: an element whose name is not listed is not stored, and Text
// answers empty for it. A new text therefore needs its key here as well as its element in the XML
// file.
constexpr std::string_view kGlobalKeys[] = {"MakingHarmTrend"sv, "MakingTrend"sv, "HarmARms"sv,
                                            "HarmARms_I"sv,      "HarmVRms"sv,    "HarmVRms_I"sv};

constexpr std::string_view kFrontPageKeys[] = {
    "Title"sv,          "DataTerminal"sv,    "DataDeviceType"sv,  "DataStartTime"sv,     "DataEndTime"sv,
    "DataIntervalTime"sv, "DataLastTime"sv,  "DataRecordNums"sv,  "DataVolLevel"sv,      "DataVolSys"sv,
    "DataStandVolume"sv, "DataMinVolume"sv,  "DataPT"sv,          "DataCT"sv,            "WireConnect"sv,
    "DataLocation"sv,   "DataLTD"sv,         "DataOperator"sv,    "DataReportCreator"sv, "DataReportTime"sv,
    "ReportOprt"sv,     "ReportDept"sv,      "DataRecorded"sv,    "DataLeftOut"sv,       "RecordedRecords"sv,
    "LeftOutRecords"sv, "MissingFolder"sv,   "EndsEarly"sv,       "PartSelected"sv,      "ReasonSeparator"sv,
    "FolderMissing"sv,  "InMissingFolder"sv, "AfterMissingFolder"sv, "NeverWritten"sv,  "NotSelected"sv};

constexpr std::string_view kZvParamKeys[] = {
    "Title"sv,    "ParamItem"sv, "Fq"sv,       "NegUnbal"sv,  "Pst"sv,       "Plt"sv,       "VoltOffet"sv,
    "BaseVolt"sv, "BaseCurr"sv,  "VoltTHD"sv,  "PF"sv,        "MaxValue"sv,  "MinValue"sv,  "AvgValue"sv,
    "C95Value"sv, "GbValue"sv,   "TestTimes"sv, "OverLimitTimes"sv, "IsPass"sv, "PassPercent"sv, "Pass"sv,
    "Fail"sv,     "JudgedOn"sv,  "NoValueLeftOut"sv};

// Serves both the voltage and the current harmonic section: the keys are the same, but each
// section holds its own texts.
constexpr std::string_view kRtfHarmTableKeys[] = {
    "TableTitle"sv, "TableTitleContinue"sv, "GraphTitle"sv, "TestTimes"sv,      "ParamItem"sv, "HarmTimes"sv,
    "MaxValue"sv,   "MinValue"sv,           "AvgValue"sv,   "C95Value"sv,       "GbValue"sv,   "OverLimitTimes"sv,
    "IsPass"sv,     "PassPercent"sv,        "Pass"sv,       "Fail"sv,           "JudgedOn"sv,  "FromHarmonics"sv,
    "FewerTests"sv};

constexpr std::string_view kTrendParamKeys[] = {
    "ZV_TREND_NAME_FREQ"sv,      "ZV_TREND_NAME_URMS"sv,    "ZV_TREND_NAME_UAVG"sv,      "ZV_TREND_NAME_HALF_URMS"sv,
    "ZV_TREND_NAME_Upk_PLUS"sv,  "ZV_TREND_NAME_IRMS"sv,    "ZV_TREND_NAME_HALF_IRMS"sv, "ZV_TREND_NAME_IPK_PLUS"sv,
    "ZV_TREND_NAME_IAVG"sv,      "ZV_TREND_NAME_P"sv,       "ZV_TREND_NAME_S"sv,         "ZV_TREND_NAME_Q"sv,
    "ZV_TREND_NAME_PF"sv,        "ZV_TREND_NAME_DPF"sv,     "ZV_TREND_NAME_KF"sv,        "ZV_TREND_NAME_UNB"sv,
    "ZV_TREND_NAME_INB"sv,       "ZV_TREND_NAME_UZB"sv,     "ZV_TREND_NAME_IZB"sv,       "ZV_TREND_NAME_U_THD"sv,
    "ZV_TREND_NAME_I_THD"sv,     "ZV_TREND_NAME_UPOS"sv,    "ZV_TREND_NAME_UNEG"sv,      "ZV_TREND_NAME_UZERO"sv,
    "ZV_TREND_NAME_IPOS"sv,      "ZV_TREND_NAME_INEG"sv,    "ZV_TREND_NAME_IZERO"sv,     "ZV_TREND_NAME_WP"sv,
    "ZV_TREND_NAME_WQ"sv,        "ZV_TREND_NAME_WS"sv,      "ZV_TREND_NAME_FLUCT"sv,     "ZV_TREND_NAME_PST"sv,
    "ZV_TREND_NAME_PLT"sv,       "ZV_TREND_NAME_Upk_MINUS"sv, "ZV_TREND_NAME_IPK_MINUS"sv};

constexpr std::string_view kTrendHarmsKeys[] = {
    "ZV_HARM_TREND_U_L1"sv,    "ZV_HARM_TREND_U_L1_THD"sv, "ZV_HARM_TREND_U_L2"sv,    "ZV_HARM_TREND_U_L2_THD"sv,
    "ZV_HARM_TREND_U_L3"sv,    "ZV_HARM_TREND_U_L3_THD"sv, "ZV_HARM_TREND_I_L1"sv,    "ZV_HARM_TREND_I_L1_THD"sv,
    "ZV_HARM_TREND_I_L2"sv,    "ZV_HARM_TREND_I_L2_THD"sv, "ZV_HARM_TREND_I_L3"sv,    "ZV_HARM_TREND_I_L3_THD"sv,
    "ZV_HARM_H_TREND_U_L1"sv,  "ZV_HARM_H_TREND_U_L2"sv,   "ZV_HARM_H_TREND_U_L3"sv,  "ZV_HARM_H_TREND_I_L1"sv,
    "ZV_HARM_H_TREND_I_L2"sv,  "ZV_HARM_H_TREND_I_L3"sv,   "ZV_HARM_IN_TREND_U_L1"sv, "ZV_HARM_IN_TREND_U_L2"sv,
    "ZV_HARM_IN_TREND_U_L3"sv, "ZV_HARM_IN_TREND_I_L1"sv,  "ZV_HARM_IN_TREND_I_L2"sv, "ZV_HARM_IN_TREND_I_L3"sv};

constexpr std::string_view kTrendGraphKeys[] = {"MaxValue"sv, "MaxValueTime"sv, "MinValue"sv, "AvgValue"sv,
                                                "C95Value"sv, "Value"sv,        "Sum"sv,      "GraphName"sv};

constexpr std::string_view kEventSummaryKeys[] = {"Title"sv, "EventKind"sv, "Times"sv, "Comtrade"sv, "Soe"sv};

constexpr std::string_view kComtradeEventKeys[] = {"Title"sv,    "EventKind"sv, "Times"sv,  "VoltFlush"sv,
                                                   "VoldDip"sv,  "CurInt"sv,    "CurFlush"sv, "ITIC_Y"sv,
                                                   "ITIC_X"sv,   "ITIC_EventNum"sv, "ITIC_Over"sv,
                                                   "Unreadable"sv, "ITIC_Other"sv, "RecordsRead"sv,
                                                   "KindUnknown"sv, "NotPlaced"sv, "MoreRecords"sv,
                                                   "ITIC_NotPlaced"sv, "CurrentNotPlaced"sv, "ReadInPart"sv};

constexpr std::string_view kSoeEventKeys[] = {"Title"sv,          "EventKind"sv,    "Times"sv,
                                              "THD_OFFLIMIT"sv,   "NG_UNBALENCE"sv, "UP_DOWN_OFFSET"sv,
                                              "PT_OFFSET"sv,      "HARM_RATIO"sv,   "ZR_UNBALENCE"sv,
                                              "LONG_TERM_DISRUPTION_OFFLIMIT"sv, "HZ_OFFLIMIT"sv,
                                              "Unreadable"sv,     "Damaged"sv,      "OtherKinds"sv,
                                              "UnknownKind"sv,    "UnknownCodes"sv};

constexpr std::string_view kEventChartKeys[] = {
    "Title"sv,     "THD_OFFLIMIT"sv, "NG_UNBALENCE"sv, "UP_DOWN_OFFSET"sv, "PT_OFFSET"sv, "HARM_RATIO"sv,
    "ZR_UNBALENCE"sv, "LONG_TERM_DISRUPTION_OFFLIMIT"sv, "HZ_OFFLIMIT"sv, "Unit"sv, "UpOverLimit"sv,
    "DownOverLimit"sv, "Volt"sv, "Curr"sv, "PLT"sv, "PST"sv, "Int"sv};

// Where each section stands in the file, in the order the sections are read.
struct SectionPlace {
    // Its numeric value is also the index into m_Texts.
    RtfSection section;
    const char* element;     // under "Main"
    const char* subElement;  // under that element, or null
};

// A load stops at the first place that is missing, so this order decides which sections are
// replaced by then. If "Trends" has no "Harms", for example, Global to TrendParam already hold the
// new texts, while TrendHarms and those after it keep the old ones.
constexpr SectionPlace kPlaces[] = {
    {RtfSection::Global, "Global", nullptr},
    {RtfSection::FrontPage, "FrontPage", nullptr},
    {RtfSection::ZvParam, "ZvParam", nullptr},
    {RtfSection::VHarm, "VHarm", nullptr},
    {RtfSection::AHarm, "AHarm", nullptr},
    {RtfSection::TrendParam, "Trends", "Param"},
    {RtfSection::TrendHarms, "Trends", "Harms"},
    {RtfSection::TrendGraph, "Trends", "Graph"},
    {RtfSection::EventSummary, "Event", "Summary"},
    {RtfSection::ComtradeEvent, "Event", "ComtradeEvent"},
    {RtfSection::SoeEvent, "Event", "SoeEvent"},
    {RtfSection::EventChart, "Event", "Chart"},
};

}  // namespace

CRtfReportText& CRtfReportText::Instance()
{
    // Built on the first call, and once only even if several threads arrive together; that covers
    // the construction, not a later load.
    static CRtfReportText texts;
    return texts;
}

// The spans point at constant arrays that last as long as the program, so a caller may keep them.
// A value outside the enumeration gets the empty span at the end.
std::span<const std::string_view> CRtfReportText::Keys(RtfSection section)
{
    switch (section) {
    case RtfSection::Global:
        return kGlobalKeys;
    case RtfSection::FrontPage:
        return kFrontPageKeys;
    case RtfSection::ZvParam:
        return kZvParamKeys;
    case RtfSection::VHarm:
    case RtfSection::AHarm:
        return kRtfHarmTableKeys;
    case RtfSection::TrendParam:
        return kTrendParamKeys;
    case RtfSection::TrendHarms:
        return kTrendHarmsKeys;
    case RtfSection::TrendGraph:
        return kTrendGraphKeys;
    case RtfSection::EventSummary:
        return kEventSummaryKeys;
    case RtfSection::ComtradeEvent:
        return kComtradeEventKeys;
    case RtfSection::SoeEvent:
        return kSoeEventKeys;
    case RtfSection::EventChart:
        return kEventChartKeys;
    }
    return {};
}

// Goes through the children in document order and decides on the first node whose value equals the
// key, so a later duplicate is ignored. In tinyxml2 the value is the name of an element but the
// content of a text or comment, which is why the kind of node is checked after the match.
std::wstring CRtfReportText::GetXmlElementText(const tinyxml2::XMLElement& parent, std::string_view key)
{
    for (const tinyxml2::XMLNode* node = parent.FirstChild(); node != nullptr; node = node->NextSibling()) {
        // Null is tested first because a string_view cannot be compared with a null pointer.
        if (node->Value() == nullptr || key != node->Value()) {
            continue;
        }
        const tinyxml2::XMLElement* element = node->ToElement();
        // A comment consisting of just the key matches too, and ends the search here even if an
        // element of that name follows.
        if (element == nullptr) {
            return L"__??";
        }
        const tinyxml2::XMLNode* first = element->FirstChild();
        // Only the first child node counts: an element that is empty, or that begins with a
        // comment or a nested element, gives the marker even when text comes after it.
        if (first == nullptr || first->ToText() == nullptr || first->Value() == nullptr) {
            return L"??__";
        }
        return platform::Utf8ToWide(first->Value());
    }
    return L"_??_";
}

void CRtfReportText::LoadSection(RtfSection section, const tinyxml2::XMLElement& element)
{
    auto& texts = m_Texts[static_cast<std::size_t>(section)];
    for (const std::string_view key : Keys(section)) {
        // Assigns over what was there. As the keys of a section are fixed, a reload replaces each
        // of them and no text of the previous language stays behind in this section.
        texts[std::string(key)] = GetXmlElementText(element, key);
    }
}

std::filesystem::path CRtfReportText::LanguageFile()
{
    // No separator is added between the two, so the directory string has to end with one.
    return platform::ToPath(CZVLanguageList::GetLanguageDir() + L"RtfReport.xml");
}

int CRtfReportText::Load()
{
    return LoadFile(LanguageFile());
}

int CRtfReportText::LoadFile(const std::filesystem::path& file)
{
    // Cleared before anything can fail, so each early return leaves IsLoaded false, even when an
    // earlier load succeeded and its texts are still in the maps.
    m_Loaded = false;
    const auto bytes = platform::ReadFileBytes(file);
    if (!bytes) {
        return 0;
    }
    tinyxml2::XMLDocument document;
    // An empty file ends here as well, since tinyxml2 reports an empty document as an error.
    if (document.Parse(bytes->data(), bytes->size()) != tinyxml2::XML_SUCCESS) {
        return 0;
    }
    // The elements belong to the local document and vanish with it; the maps receive converted
    // copies, so nothing points back into it.
    const tinyxml2::XMLElement* main = document.FirstChildElement("Main");
    if (main == nullptr) {
        return 0;
    }
    for (const SectionPlace& place : kPlaces) {
        const tinyxml2::XMLElement* element = main->FirstChildElement(place.element);
        // A nested place needs both its elements; a null from either lookup ends in the check
        // below.
        if (element != nullptr && place.subElement != nullptr) {
            element = element->FirstChildElement(place.subElement);
        }
        if (element == nullptr) {
            return 0;
        }
        LoadSection(place.section, *element);
    }
    // Reached only after the last place was read, so true means that each section element was
    // found, not that each key had a text.
    m_Loaded = true;
    return 1;
}

std::wstring CRtfReportText::Text(RtfSection section, std::string_view key) const
{
    const auto& texts = m_Texts[static_cast<std::size_t>(section)];
    // The map's transparent comparator lets find take the string_view without building a
    // std::string first.
    const auto found = texts.find(key);
    // Returned by value, so the caller's text does not change when another language is loaded.
    return found != texts.end() ? found->second : std::wstring();
}
