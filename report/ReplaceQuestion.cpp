#include "report/ReplaceQuestion.h"

#include <system_error>

#include "core/TextJoin.h"
#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"

namespace {

// A text for one name, for a few and for many.
struct NamingTexts {
    unsigned one;    // the folder, the name
    unsigned these;  // the folder, the names
    unsigned many;   // the folder, how many, the first
};
constexpr NamingTexts kReplaceTexts{10543, 10544, 10545};
constexpr NamingTexts kFoldersInTheWayTexts{10548, 10549, 10550};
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

std::wstring Naming(const NamingTexts& texts, const std::filesystem::path& folder,
                    const std::vector<std::wstring>& names)
{
    const std::wstring where = FolderText(folder);
    if (names.size() == 1) {
        return FillTextFields(Text(texts.one), {where, names.front()});
    }
    if (names.size() > kNamedFiles) {
        return FillTextFields(Text(texts.many), {where, std::to_wstring(names.size()), names.front()});
    }
    std::wstring listed;
    for (const std::wstring& name : names) {
        listed += (listed.empty() ? L"" : Text(kTextListSeparator)) + FillTextFields(Text(kTextQuoted), {name});
    }
    return FillTextFields(Text(texts.these), {where, listed});
}

}  // namespace

std::wstring ReplaceQuestion(const std::filesystem::path& folder, const std::vector<std::wstring>& names)
{
    return Naming(kReplaceTexts, folder, names);
}

std::wstring FoldersInTheWayText(const std::filesystem::path& folder, const std::vector<std::wstring>& names)
{
    return Naming(kFoldersInTheWayTexts, folder, names);
}
