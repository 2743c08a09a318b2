#pragma once
// UnreadableFile: a data file of the open folder that could not be read at all (a
// folder, a pipe or a device in its place, no permission to read it, a failing disk),
// and why. Such a file is never taken for one that holds nothing: the reader that
// meets it says so, and the user is told which file it is and why, in the words of
// the one table of system errors (SystemErrorReadText).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct UnreadableFile {
    std::filesystem::path file;
    // The system error the data files' one opening (platform::DataFile) met; what it
    // refuses as no regular file is told as that.
    int error = 0;

    bool operator==(const UnreadableFile&) const = default;
};

// Opens `file` as every data file is opened; nothing when it can be read, else the
// file and why not.
std::optional<UnreadableFile> CheckReadable(const std::filesystem::path& file);

// "<file> is not a regular file" or "<file> cannot be read: <why>".
std::wstring UnreadableFileText(const UnreadableFile& unreadable);
// The box that names the files: a first line, then one line for each.
std::wstring UnreadableFilesText(const std::vector<UnreadableFile>& files);
// The same box over lines that each name a file that cannot be read or is damaged,
// and why (UnreadableFileText, ComtradeRecordStatusText).
std::wstring FaultyFilesText(const std::vector<std::wstring>& lines);
// One line in the log for the file.
void LogUnreadableFile(const UnreadableFile& unreadable);
// The line it writes.
std::wstring UnreadableFileLogLine(const UnreadableFile& unreadable);
