/*
 * Finds out whether a data file can be opened and words the failure for the user and for the log.
 * CheckReadable produces the record of path and error that the other functions turn into text.
 * User texts come from the language resources, while the log line is fixed English with the bare
 * error number.
 */
#include "terminal/UnreadableFile.h"

#include "core/SystemErrorText.h"
#include "core/TextJoin.h"
#include "platform/base/DataFile.h"
#include "platform/base/Encoding.h"
#include "terminal/TerminalTexts.h"

namespace {

constexpr unsigned kNotRegularText = 10565;  // "%s 不是普通文件"
constexpr unsigned kCannotReadText = 10566;  // "%s 无法读取：%s"
constexpr unsigned kFilesText = 10567;       // "以下数据文件无法读取或已损坏：", then the files

}  // namespace

std::optional<UnreadableFile> CheckReadable(const std::filesystem::path& file)
{
    const platform::DataFile opened(file);
    if (opened.IsOpen()) {
        return std::nullopt;
    }
    return UnreadableFile{file, opened.Error()};
}

std::wstring UnreadableFileText(const UnreadableFile& unreadable)
{
    const std::wstring name = platform::FromPath(unreadable.file);
    // This case is split off first because such a refusal has its own sentence, which takes the
    // name alone and no system error text.
    if (platform::DataFile::IsNotRegularError(unreadable.error)) {
        return FillTextFieldsNamingAll(TerminalText(kNotRegularText), {name}, L" ");
    }
    return FillTextFieldsNamingAll(TerminalText(kCannotReadText), {name, SystemErrorReadText(unreadable.error)}, L" ");
}

std::wstring UnreadableFilesText(const std::vector<UnreadableFile>& files)
{
    std::vector<std::wstring> lines;
    for (const UnreadableFile& file : files) {
        lines.push_back(UnreadableFileText(file));
    }
    return FaultyFilesText(lines);
}

std::wstring FaultyFilesText(const std::vector<std::wstring>& lines)
{
    // This line break and the one before each entry together leave a blank line between the
    // heading and the first file. With no entries the heading is still returned.
    std::wstring text = TerminalText(kFilesText) + L"\n";
    for (const std::wstring& line : lines) {
        text += L"\n" + line;
    }
    return text;
}

std::wstring UnreadableFileLogLine(const UnreadableFile& unreadable)
{
    return L"the data file " + platform::FromPath(unreadable.file) + L" cannot be read (system error " +
           std::to_wstring(unreadable.error) + L")";
}

void LogUnreadableFile(const UnreadableFile& unreadable)
{
    TerminalLog(UnreadableFileLogLine(unreadable));
}
