#include "report/TransientRecordsNote.h"

#include <vector>

#include "core/TextJoin.h"
#include "platform/base/Encoding.h"
#include "report/RtfReportText.h"
#include "terminal/ComtradeRecordStatus.h"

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

std::wstring RecordStatusLine(ComtradeRecordStatus status, const std::filesystem::path& dataFolder)
{
    status.file = BelowFolder(status.file, dataFolder);
    status.sideFilePath = BelowFolder(status.sideFilePath, dataFolder);
    return ComtradeRecordStatusText(status);
}

std::wstring TransientRecordsNote(const CComtradeEvents& events, const std::filesystem::path& dataFolder,
                                  TransientNoteKind kind)
{
    std::wstring note;
    if (!events.notRead.empty()) {
        note = FillCountedText(NoteText("RecordsRead"), events.listed,
                               {std::to_wstring(events.ReadCount()), std::to_wstring(events.listed)});
        std::vector<std::wstring> lines;
        for (const ComtradeRecordStatus& status : events.notRead) {
            lines.push_back(RecordStatusLine(status, dataFolder));
        }
        AppendList(note, NoteText("Unreadable"), lines);
    }
    std::vector<std::wstring> noted;
    for (const ComtradeRecordStatus& status : events.noted) {
        noted.push_back(RecordStatusLine(status, dataFolder));
    }
    AppendList(note, NoteText("KindUnknown"), noted);
    std::vector<std::wstring> partial;
    for (const ComtradeRecordStatus& status : events.partial) {
        partial.push_back(RecordStatusLine(status, dataFolder));
    }
    AppendList(note, NoteText("ReadInPart"), partial);
    if (kind == TransientNoteKind::RecordsReadAndPlaced) {
        // The inrush currents the legend counts as read but not placed, in words.
        if (const std::uint32_t currents = events.counts[kComtradeInrushRow]; currents != 0) {
            note += (note.empty() ? L"" : L"\n") + FillCountedText(NoteText("CurrentNotPlaced"), currents, {std::to_wstring(currents)});
        }
        std::vector<std::wstring> lines;
        for (const std::filesystem::path& record : events.unplacedRecords) {
            lines.push_back(platform::FromPath(BelowFolder(record, dataFolder)));
        }
        AppendList(note, NoteText("NotPlaced"), lines);
    }
    return note;
}
