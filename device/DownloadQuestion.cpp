/*
 * Builds the question asked before files are replaced, choosing one of three texts by the number
 * of names. Folder and file names are first turned into wide text, then filled into the text
 * loaded for that case.
 */
#include "device/DownloadQuestion.h"

#include "core/TextJoin.h"
#include "device/DeviceTexts.h"
#include "platform/base/Encoding.h"

namespace device {

namespace {

// Up to so many files are named each; more are told by their count and the first.
constexpr std::size_t kNamedFiles = 3;

std::wstring Quoted(const std::wstring& text) { return FillTextFields(LoadDeviceString(kTextQuotedName), {text}); }

}  // namespace

std::wstring DownloadReplaceQuestion(const std::filesystem::path& folder,
                                     const std::vector<std::filesystem::path>& names) {
    const std::wstring where = Quoted(platform::FromPath(folder));
    std::vector<std::wstring> told;
    for (const std::filesystem::path& name : names) {
        // generic_string gives forward slashes, so names in sub-folders read alike on every
        // platform.
        told.push_back(platform::FromPath(name.generic_string()));
    }
    if (told.size() == 1) {
        return FillTextFields(LoadDeviceString(kTextReplaceOne), {where, told.front()});
    }
    // Four names give the count "4" and the first name; two or three are each quoted and joined
    // below.
    if (told.size() > kNamedFiles) {
        return FillTextFields(LoadDeviceString(kTextReplaceMany),
                              {where, std::to_wstring(told.size()), told.front()});
    }
    std::wstring listed;
    for (const std::wstring& name : told) {
        listed += (listed.empty() ? L"" : LoadDeviceString(kTextNameSeparator)) + Quoted(name);
    }
    return FillTextFields(LoadDeviceString(kTextReplaceThese), {where, listed});
}

}  // namespace device
