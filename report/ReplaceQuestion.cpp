#include "report/ReplaceQuestion.h"

#include <system_error>

#include "core/TextJoin.h"
#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"

namespace {

constexpr unsigned kTextReplaceOne = 10543;       // the folder, the file
constexpr unsigned kTextReplaceThese = 10544;     // the folder, the files
constexpr unsigned kTextReplaceMany = 10545;      // the folder, how many, the first
constexpr unsigned kTextQuoted = 10546;           // a name in quotes
constexpr unsigned kTextLinkedFolder = 10547;     // a link, where it leads
constexpr unsigned kTextListSeparator = 10477;    // "，", ", "
// Up to so many files are named each; more are told by their count and the first.
constexpr std::size_t kNamedFiles = 3;

std::wstring Text(unsigned id)
{
    return CZVResourceManager::GetResourceManager()->LoadString(id);
}

// The folder in quotes; a link as such, with the folder it leads to.
std::wstring FolderText(const std::filesystem::path& folder)
{
    const std::wstring name = platform::FromPath(folder);
    std::error_code error;
    if (std::filesystem::is_symlink(folder, error)) {
        const std::filesystem::path target = std::filesystem::weakly_canonical(folder, error);
        if (!error) {
            return FillTextFields(Text(kTextLinkedFolder), {name, platform::FromPath(target)});
        }
    }
    return FillTextFields(Text(kTextQuoted), {name});
}

}  // namespace

std::wstring ReplaceQuestion(const std::filesystem::path& folder, const std::vector<std::wstring>& names)
{
    const std::wstring where = FolderText(folder);
    if (names.size() == 1) {
        return FillTextFields(Text(kTextReplaceOne), {where, names.front()});
    }
    if (names.size() > kNamedFiles) {
        return FillTextFields(Text(kTextReplaceMany), {where, std::to_wstring(names.size()), names.front()});
    }
    std::wstring listed;
    for (const std::wstring& name : names) {
        listed += (listed.empty() ? L"" : Text(kTextListSeparator)) + FillTextFields(Text(kTextQuoted), {name});
    }
    return FillTextFields(Text(kTextReplaceThese), {where, listed});
}
