/*
 * Fetches language texts by id and applies the formats the record views share, so that their
 * captions and numbers read alike.
 */
#include "views/data/ViewTexts.h"

#include <charconv>
#include <cmath>

#include "core/TextJoin.h"
#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"

namespace viewtext {

std::wstring Load(unsigned id)
{
    // Without a resource manager the text is empty, so callers need no check of their own.
    CZVResourceManager* manager = CZVResourceManager::GetResourceManager();
    return manager != nullptr ? manager->LoadString(id) : std::wstring();
}

std::wstring Fill(const std::wstring& pattern, const std::wstring& first, const std::wstring& second)
{
    return FillTextFields(pattern, {first, second});
}

std::wstring CountCaption(unsigned titleId, std::int64_t count)
{
    return Load(titleId) + Fill(Load(kCountSuffix), std::to_wstring(count));
}

std::wstring Fixed3(double value)
{
    if (std::isnan(value)) {
        return std::signbit(value) ? L"-nan" : L"nan";
    }
    // The largest double has 309 digits before the point; with sign, point and three decimals that
    // makes 314 characters, which fit.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    return platform::Utf8ToWide(std::string(buffer, result.ptr));
}

}  // namespace viewtext
