/*
 * Cuts a comma-separated item list into pieces without surrounding white space; numbers are not
 * checked here.
 */
#include "lib/convert/ItemText.h"

#include <cwctype>

namespace convertix {
namespace {

std::wstring Trim(const std::wstring& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && std::iswspace(static_cast<wint_t>(text[first]))) {
        ++first;
    }
    while (last > first && std::iswspace(static_cast<wint_t>(text[last - 1]))) {
        --last;
    }
    return text.substr(first, last - first);
}

}  // namespace

std::vector<std::wstring> SplitItemText(const std::wstring& text)
{
    std::vector<std::wstring> pieces;
    std::size_t start = 0;
    for (std::size_t comma = text.find(L','); comma != std::wstring::npos; comma = text.find(L',', start)) {
        pieces.push_back(Trim(text.substr(start, comma - start)));
        start = comma + 1;
    }
    // After a trailing comma start equals the text's size, which substr accepts. So "1, 7," gives
    // "1" and "7", ",5" gives an empty piece and "5", and an empty text gives no pieces.
    if (std::wstring rest = Trim(text.substr(start)); !rest.empty()) {
        pieces.push_back(std::move(rest));
    }
    return pieces;
}

}  // namespace convertix
