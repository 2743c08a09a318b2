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
