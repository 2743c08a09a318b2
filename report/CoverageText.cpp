/*
 * Words what a report leaves out, taking its phrases from the report's text table and filling in
 * counts, times and folder names. CausesOf turns the coverage into the causes with a count above
 * zero; LeftOutText joins them into one sentence, while LeftOutCauseTexts gives each its own.
 * NoValueLeftOutText builds note rows from the parameter counts, drops those without a loss and
 * has NoteRowsText string the rest together.
 */
#include "report/CoverageText.h"

#include <algorithm>
#include <utility>
#include <vector>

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
    return FillCountedText(Text("RecordedRecords"), coverage.recordedCount,
                           {TimeOf(coverage.recordedStart), TimeOf(coverage.recordedEnd),
                            std::to_wstring(coverage.recordedCount)});
}

namespace {

// One cause of records left out: how many, and its words alone and beside others.
struct LeftOutCause {
    std::uint64_t count = 0;
    std::wstring alone;    // "the data files end before the recording did"
    std::wstring counted;  // "620 never written: the data files end before the recording did"
};

std::vector<LeftOutCause> CausesOf(const RecordCoverage& coverage)
{
    // Puts the count in as the first field and the further fields after it, so a counted text
    // finds its number first and the folder, where there is one, second.
    const auto counted = [](const char* key, std::uint64_t count, std::initializer_list<std::wstring> more) {
        std::vector<std::wstring> fields = {std::to_wstring(count)};
        fields.insert(fields.end(), more);
        return FillTextFields(Text(key), fields);
    };
    const std::wstring& folder = coverage.missingFolder;
    std::vector<LeftOutCause> causes = {
        {coverage.inMissingFolder, FillTextFields(Text("FolderMissing"), {folder}),
         counted("InMissingFolder", coverage.inMissingFolder, {folder})},
        {coverage.afterMissingFolder, FillTextFields(Text("MissingFolder"), {folder}),
         counted("AfterMissingFolder", coverage.afterMissingFolder, {folder})},
        {coverage.neverWritten, Text("EndsEarly"), counted("NeverWritten", coverage.neverWritten, {})},
        {coverage.notSelected, Text("PartSelected"), counted("NotSelected", coverage.notSelected, {})},
    };
    // Causes without records go and the rest keep their order; LeftOutText relies on this, since
    // it takes the size of the list as the number of causes to name.
    std::erase_if(causes, [](const LeftOutCause& cause) { return cause.count == 0; });
    return causes;
}

std::wstring CountedRecords(std::uint64_t count, const std::wstring& reasons)
{
    return FillCountedText(Text("LeftOutRecords"), count, {std::to_wstring(count), reasons});
}

}  // namespace

std::wstring LeftOutText(const RecordCoverage& coverage)
{
    if (!coverage.Differs()) {
        return {};
    }
    const std::vector<LeftOutCause> causes = CausesOf(coverage);
    std::wstring reasons;
    for (const LeftOutCause& cause : causes) {
        // A single cause is given without its own number, because the total already says it. With
        // 600 in a missing folder and 20 never written, the total is 620 and the reasons name 600
        // and 20.
        reasons += (reasons.empty() ? std::wstring() : Text("ReasonSeparator")) +
                   (causes.size() == 1 ? cause.alone : cause.counted);
    }
    // The total is the difference of the two record counts, not the sum of the causes, so the
    // covered count must not exceed the recorded one.
    return CountedRecords(coverage.recordedCount - coverage.coveredCount, reasons);
}

std::vector<std::wstring> LeftOutCauseTexts(const RecordCoverage& coverage)
{
    std::vector<std::wstring> texts;
    for (const LeftOutCause& cause : CausesOf(coverage)) {
        texts.push_back(CountedRecords(cause.count, cause.alone));
    }
    return texts;
}

namespace {

template <std::size_t N>
NoteRow PhaseRowLeftOut(std::wstring name, const std::array<std::uint32_t, N>& counts)
{
    NoteRow row{std::move(name), {}};
    // Stops at three even when the array holds more: the power factor has a fourth entry, its sum,
    // which NoValueLeftOutText adds under its own label.
    for (std::size_t phase = 0; phase < counts.size() && phase < 3; ++phase) {
        row.lines.emplace_back(L"L" + std::to_wstring(phase + 1), counts[phase]);
    }
    return row;
}

std::wstring WithoutTrailingBlanks(std::wstring text)
{
    while (!text.empty() && text.back() == L' ') {
        text.pop_back();
    }
    return text;
}

// A row's text in the parameter table without its unit in brackets ("Frequency (Hz)").
std::wstring ParameterRowName(const char* key)
{
    std::wstring name = CRtfReportText::Instance().Text(RtfSection::ZvParam, key);
    // Takes the last opening bracket, ASCII or full-width, so an earlier one within the name
    // stays. The text must also end in a closing bracket, and a bracket at position 0 is left, or
    // the name would become empty. "Frequency (Hz)" is cut at 10 and then loses its blank.
    const std::size_t bracket = name.find_last_of(L"(\uFF08");
    if (bracket != std::wstring::npos && bracket > 0 && (name.back() == L')' || name.back() == L'\uFF09')) {
        name.erase(bracket);
    }
    return WithoutTrailingBlanks(name);
}

}  // namespace

std::wstring NoteRowsText(const std::vector<NoteRow>& rows)
{
    std::wstring items;
    for (const NoteRow& row : rows) {
        items += (items.empty() ? std::wstring() : Text("ReasonSeparator")) + row.name;
        for (std::size_t at = 0; at < row.lines.size(); ++at) {
            const auto& [label, count] = row.lines[at];
            // A blank leads to the first line and a comma to each later one; an empty label adds
            // nothing, so a row of one line reads "Frequency 200".
            items += (at == 0 ? L" " : L", ") + (label.empty() ? std::wstring() : label + L" ") + std::to_wstring(count);
        }
    }
    return items;
}

std::wstring NoValueLeftOutText(const ParameterLeftOut& leftOut)
{
    NoteRow powerFactor = PhaseRowLeftOut(ParameterRowName("PF"), leftOut.powerFactor);
    powerFactor.lines.emplace_back(WithoutTrailingBlanks(CRtfReportText::Instance().Text(RtfSection::TrendGraph, "Sum")),
                                   leftOut.powerFactor[3]);
    const NoteRow rows[] = {
        {ParameterRowName("Fq"), {{L"", leftOut.frequency}}},
        {ParameterRowName("NegUnbal"), {{L"", leftOut.unbalance}}},
        // The flicker rows by their short names, as the lines of their limits know them.
        PhaseRowLeftOut(L"Pst", leftOut.pst),
        PhaseRowLeftOut(L"Plt", leftOut.plt),
        PhaseRowLeftOut(ParameterRowName("VoltOffet"), leftOut.deviation),
        PhaseRowLeftOut(ParameterRowName("BaseVolt"), leftOut.fundamentalVoltage),
        PhaseRowLeftOut(ParameterRowName("BaseCurr"), leftOut.fundamentalCurrent),
        PhaseRowLeftOut(ParameterRowName("VoltTHD"), leftOut.thd),
        powerFactor,
    };
    // A row that left none out is not named.
    std::vector<NoteRow> named;
    for (const NoteRow& row : rows) {
        // One line with a loss is enough to name the row, and its zero lines are then shown too:
        // 3, 0, 0 gives "L1 3, L2 0, L3 0".
        if (std::any_of(row.lines.begin(), row.lines.end(), [](const auto& line) { return line.second != 0; })) {
            named.push_back(row);
        }
    }
    if (named.empty()) {
        return {};
    }
    return FillTextFields(CRtfReportText::Instance().Text(RtfSection::ZvParam, "NoValueLeftOut"), {NoteRowsText(named)});
}
