#include "report/CoverageText.h"

#include "core/TextJoin.h"
#include "core/TimeText.h"
#include "report/RtfReportText.h"

namespace {

std::wstring Text(const char* key)
{
    return CRtfReportText::Instance().Text(RtfSection::FrontPage, key);
}

std::wstring TimeOf(std::int64_t seconds)
{
    return FormatTimeText(static_cast<std::time_t>(seconds), L"%Y-%m-%d %H:%M:%S");
}

}  // namespace

std::wstring RecordedPeriodText(const RecordCoverage& coverage)
{
    if (!coverage.Differs()) {
        return {};
    }
    return FillTextFields(Text("RecordedRecords"), {TimeOf(coverage.recordedStart), TimeOf(coverage.recordedEnd),
                                                    std::to_wstring(coverage.recordedCount)});
}

std::wstring LeftOutText(const RecordCoverage& coverage)
{
    if (!coverage.Differs()) {
        return {};
    }
    std::wstring reasons;
    const auto add = [&reasons](const std::wstring& reason) {
        reasons += (reasons.empty() ? std::wstring() : Text("ReasonSeparator")) + reason;
    };
    if (!coverage.missingFolder.empty()) {
        add(FillTextFields(Text("MissingFolder"), {coverage.missingFolder}));
    } else if (coverage.endsEarly) {
        add(Text("EndsEarly"));
    }
    if (coverage.partSelected) {
        add(Text("PartSelected"));
    }
    return FillTextFields(Text("LeftOutRecords"),
                          {std::to_wstring(coverage.recordedCount - coverage.coveredCount), reasons});
}

std::wstring FlickerLeftOutText(const std::array<std::uint32_t, 3>& pst, const std::array<std::uint32_t, 3>& plt)
{
    std::wstring items;
    const auto add = [&items](const wchar_t* name, const std::array<std::uint32_t, 3>& counts) {
        if (counts[0] == 0 && counts[1] == 0 && counts[2] == 0) {
            return;
        }
        items += (items.empty() ? std::wstring() : Text("ReasonSeparator")) + name;
        for (std::size_t phase = 0; phase < counts.size(); ++phase) {
            items += (phase == 0 ? L" L" : L", L") + std::to_wstring(phase + 1) + L" " + std::to_wstring(counts[phase]);
        }
    };
    add(L"Pst", pst);
    add(L"Plt", plt);
    if (items.empty()) {
        return {};
    }
    return FillTextFields(CRtfReportText::Instance().Text(RtfSection::ZvParam, "NoValueLeftOut"), {items});
}
