#include "report/TransientRecordsNote.h"

#include <vector>

#include "core/TextJoin.h"
#include "platform/base/Encoding.h"
#include "report/RtfReportText.h"
#include "terminal/ComtradeRecordStatus.h"
#include "terminal/UnreadableFile.h"

namespace {

std::wstring NoteText(const char* key)
{
    return CRtfReportText::Instance().Text(RtfSection::ComtradeEvent, key);
}

// The file's name below the data folder, or whole when it lies elsewhere.
std::filesystem::path BelowFolder(const std::filesystem::path& file, const std::filesystem::path& dataFolder)
{
    const std::filesystem::path below = file.lexically_relative(dataFolder);
    return !below.empty() && *below.begin() != ".." ? below : file;
}

// The heading and a line for each of the first kNamedRecords, then how many more.
void AppendList(std::wstring& note, const std::wstring& heading, const std::vector<std::wstring>& lines)
{
    if (lines.empty()) {
        return;
    }
    note += (note.empty() ? L"" : L"\n") + heading;
    for (std::size_t i = 0; i < lines.size() && i < kNamedRecords; ++i) {
        note += L"\n" + lines[i];
    }
    if (lines.size() > kNamedRecords) {
        note += L"\n" + FillTextFields(NoteText("MoreRecords"), {std::to_wstring(lines.size() - kNamedRecords)});
    }
}

}  // namespace

std::wstring NotReadLine(const CComtradeRecordFailure& failure, const std::filesystem::path& dataFolder)
{
    const std::filesystem::path file = BelowFolder(failure.file, dataFolder);
    if (failure.error != 0) {
        return UnreadableFileText({file, failure.error});
    }
    if (!failure.damage.IsRead()) {
        ComtradeRecordStatus damage = failure.damage;
        damage.file = BelowFolder(damage.file, dataFolder);
        return ComtradeRecordStatusText(damage);
    }
    return FillTextFields(NoteText("Damaged"), {platform::FromPath(file)});
}

std::wstring TransientRecordsNote(const CComtradeEvents& events, const std::filesystem::path& dataFolder,
                                  TransientNoteKind kind)
{
    std::wstring note;
    if (!events.notRead.empty()) {
        note = FillTextFields(NoteText("RecordsRead"),
                              {std::to_wstring(events.ReadCount()), std::to_wstring(events.listed)});
        std::vector<std::wstring> lines;
        for (const CComtradeRecordFailure& failure : events.notRead) {
            lines.push_back(NotReadLine(failure, dataFolder));
        }
        AppendList(note, NoteText("Unreadable"), lines);
    }
    std::vector<std::wstring> unmeasured;
    for (ComtradeRecordStatus status : events.unmeasured) {
        status.file = BelowFolder(status.file, dataFolder);
        unmeasured.push_back(ComtradeRecordStatusText(status));
    }
    AppendList(note, NoteText("Unmeasured"), unmeasured);
    if (kind == TransientNoteKind::RecordsReadAndPlaced) {
        // The inrush currents the legend counts as read but not placed, in words.
        if (const std::uint32_t currents = events.counts[kComtradeInrushRow]; currents != 0) {
            note += (note.empty() ? L"" : L"\n") + FillTextFields(NoteText("CurrentNotPlaced"), {std::to_wstring(currents)});
        }
        std::vector<std::wstring> lines;
        for (const std::filesystem::path& record : events.UnplacedRecords()) {
            lines.push_back(platform::FromPath(BelowFolder(record, dataFolder)));
        }
        AppendList(note, NoteText("NotPlaced"), lines);
    }
    return note;
}
