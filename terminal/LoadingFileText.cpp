/*
 * Joins a fixed terminal text with the file's last path component and "..."; a path without a file
 * name yields the text alone.
 */
#include "terminal/LoadingFileText.h"

#include "platform/base/Encoding.h"
#include "terminal/TerminalTexts.h"

namespace {

constexpr unsigned int kLoadingFileText = 6285;

}  // namespace

std::wstring LoadingFileText(const std::filesystem::path& file)
{
    std::wstring text = TerminalText(kLoadingFileText);
    const std::wstring name = platform::FromPath(file.filename());
    if (!name.empty()) {
        text += name + L"...";
    }
    return text;
}
