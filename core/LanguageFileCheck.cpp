/*
 * Checks the language list and the current language's packs for damage and words the result for
 * the user. FindDamagedLanguageFiles runs CheckLanguageFile on each file and collects the records
 * it returns; DamagedLanguageFilesText turns those records into one message. The two halves meet
 * in the record's line field, whose sign selects the reason shown.
 */
#include "core/LanguageFileCheck.h"

#include <tinyxml2.h>

#include <algorithm>
#include <optional>
#include <system_error>

#include "core/XmlHelper.h"
#include "core/ZVLanguageList.h"
#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"

namespace {

// root is the element name expected at the top of the file; the comparison is case-sensitive.
struct LanguageFile {
    const wchar_t* name;
    const char* root;
};

// The files of a language's folder, each with the root its reader wants.
constexpr LanguageFile kPackFiles[] = {
    {L"Ondrava.xml", "resource"},     {L"TracelumeRecord.xml", "resource"}, {L"Tabulist.xml", "resource"},
    {L"RtfReport.xml", "Main"},       {L"ExcelTemplate.xml", "ExcelTemplate"},
};

constexpr unsigned kDamagedFilesText = 10713;  // "程序的以下语言文件已损坏……", then the files
constexpr unsigned kNotXmlText = 10714;        // "不是完整的 XML 文件（第 %s 行）"
constexpr unsigned kWrongRootText = 10715;     // "其中没有 <%s> 元素"
constexpr unsigned kUnreadableText = 10716;    // "无法读取"

std::optional<DamagedLanguageFile> CheckLanguageFile(const std::filesystem::path& file, const char* root)
{
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return std::nullopt;
    }
    const std::optional<std::string> bytes = platform::ReadFileBytes(file);
    if (!bytes) {
        return DamagedLanguageFile{file, -1, root};
    }
    // Packs saved by Windows editors may be UTF-16, as their readers take them.
    const std::string text = platform::DetectEncoding(*bytes) == platform::TextEncoding::Utf16LE
                                 ? platform::WideToUtf8(platform::Decode(*bytes, platform::TextEncoding::Utf16LE))
                                 : *bytes;
    tinyxml2::XMLDocument document;
    if (!CXmlHelper::Parse(document, text)) {
        // At least 1, because 0 is taken by the wrong-root case and would give the user the wrong
        // reason.
        return DamagedLanguageFile{file, std::max(document.ErrorLineNum(), 1), root};
    }
    const tinyxml2::XMLElement* element = document.RootElement();
    // The string_view makes this compare the characters; two plain char pointers would compare
    // addresses.
    if (element == nullptr || std::string_view(element->Name()) != root) {
        return DamagedLanguageFile{file, 0, root};
    }
    return std::nullopt;
}

std::wstring LanguageCheckText(unsigned id) { return CZVResourceManager::GetResourceManager()->LoadString(id); }

// The text with its "%s" fields, however many the language's text has, replaced by
// `value`.
std::wstring WithValue(std::wstring text, const std::wstring& value)
{
    // The search resumes behind the inserted value, so a value that itself contains "%s" cannot
    // cause an endless loop.
    for (std::size_t at = text.find(L"%s"); at != std::wstring::npos; at = text.find(L"%s", at + value.size())) {
        text.replace(at, 2, value);
    }
    return text;
}

}  // namespace

std::vector<DamagedLanguageFile> FindDamagedLanguageFiles()
{
    std::vector<DamagedLanguageFile> damaged;
    // The list comes first, then the packs in table order; the message keeps this order.
    if (auto list = CheckLanguageFile(CZVLanguageList::ListFile(), "Languages")) {
        damaged.push_back(*list);
    }
    const std::filesystem::path folder = platform::ToPath(CZVLanguageList::GetLanguageDir());
    for (const LanguageFile& pack : kPackFiles) {
        if (auto file = CheckLanguageFile(folder / platform::ToPath(pack.name), pack.root)) {
            damaged.push_back(*file);
        }
    }
    return damaged;
}

std::wstring DamagedLanguageFilesText(const std::vector<DamagedLanguageFile>& files)
{
    // The heading is there even for an empty list, so the caller has to test for damage first.
    std::wstring text = LanguageCheckText(kDamagedFilesText);
    for (const DamagedLanguageFile& file : files) {
        std::wstring why;
        if (file.line < 0) {
            why = LanguageCheckText(kUnreadableText);
        } else if (file.line == 0) {
            why = WithValue(LanguageCheckText(kWrongRootText), platform::Utf8ToWide(file.root));
        } else {
            why = WithValue(LanguageCheckText(kNotXmlText), std::to_wstring(file.line));
        }
        // Each file adds a line such as "/path/Tabulist.xml: " followed by its reason.
        text += L"\n" + platform::FromPath(file.file) + L": " + why;
    }
    return text;
}
