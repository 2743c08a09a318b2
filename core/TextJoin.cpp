/*
 * Builds texts from language patterns: picks the part that suits a count, puts arguments into
 * printf-like fields and joins words. Arguments are text already, so a field only marks a place
 * and its width and type are ignored. Fill does the replacing for the public forms and reports how
 * many arguments it used, which lets FillTextFieldsNamingAll append the rest. Only the captions
 * load their patterns here, from the resource manager.
 */
#include "core/TextJoin.h"

#include <cwchar>
#include <cwctype>

#include "core/ZVResourceManager.h"

namespace {

// The language texts of the joins.
constexpr unsigned kUnitWord = 10105;        // " 单位", "Unit"
constexpr unsigned kNoUnit = 10106;          // "无"
constexpr unsigned kStatisticUnit = 10471;   // "%s(%s:%s)": title, unit word, unit
constexpr unsigned kStatisticNoUnit = 10472;
constexpr unsigned kComtradeUnit = 10473;    // "%s(%s: %s)"
constexpr unsigned kWaveUnit = 10474;        // "%s%s%s"
constexpr unsigned kWaveNoUnit = 10475;

bool IsAsciiAlnum(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

std::wstring Load(unsigned id)
{
    CZVResourceManager* manager = CZVResourceManager::GetResourceManager();
    // Without a manager the pattern is empty, and so is the whole caption, title included.
    return manager != nullptr ? manager->LoadString(id) : std::wstring();
}

unsigned PatternOf(UnitCaptionForm form, bool withUnit)
{
    switch (form) {
    case UnitCaptionForm::StatisticTable: return withUnit ? kStatisticUnit : kStatisticNoUnit;
    // One pattern serves both cases: NoUnitCaption puts the "no unit" word into the unit's field.
    case UnitCaptionForm::ComtradeTable: return kComtradeUnit;
    case UnitCaptionForm::WaveTable: return withUnit ? kWaveUnit : kWaveNoUnit;
    }
    return kStatisticUnit;
}

}  // namespace

namespace {

// The length of the field starting at `at` ("%s", "%02d", "%I64d", "%.1f"); 0 when
// none starts there.
std::size_t FieldLength(const std::wstring& text, std::size_t at)
{
    // The caller has found '%' at `at`. For "%I64d" the scan passes I, 6 and 4, stops at d and
    // gives 5; for "% " it gives 0, and the sign stays in the text.
    std::size_t end = at + 1;
    while (end < text.size() && (std::iswdigit(text[end]) != 0 || text[end] == L'.' || text[end] == L'-' ||
                                 text[end] == L'I')) {
        ++end;
    }
    return end < text.size() && std::wcschr(L"sdiugf", text[end]) != nullptr ? end + 1 - at : 0;
}

// The pattern filled; `used` the arguments that found a field.
std::wstring Fill(const std::wstring& pattern, std::span<const std::wstring> arguments, std::size_t& used)
{
    std::wstring result;
    used = 0;
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern[i] != L'%') {
            result += pattern[i++];
        } else if (i + 1 < pattern.size() && pattern[i + 1] == L'%') {
            result += L'%';
            i += 2;
        } else if (const std::size_t length = FieldLength(pattern, i)) {
            if (used < arguments.size()) {
                // An argument is copied without being scanned, so a "%s" inside a file name stays
                // as it is. Fields beyond the last argument vanish.
                result += arguments[used++];
            }
            i += length;
        } else {
            result += pattern[i++];
        }
    }
    return result;
}

}  // namespace

std::wstring FillTextFields(const std::wstring& pattern, std::span<const std::wstring> arguments)
{
    std::size_t used = 0;
    return Fill(pattern, arguments, used);
}

std::wstring FillTextFields(const std::wstring& pattern, std::initializer_list<std::wstring> arguments)
{
    return FillTextFields(pattern, std::span<const std::wstring>(arguments.begin(), arguments.size()));
}

std::wstring FillTextFieldsNamingAll(const std::wstring& pattern, std::initializer_list<std::wstring> arguments,
                                     const std::wstring& separator)
{
    const std::span<const std::wstring> given(arguments.begin(), arguments.size());
    std::size_t used = 0;
    std::wstring text = Fill(pattern, given, used);
    // A pattern with fewer fields than arguments still names them all, each after a separator.
    for (const std::wstring& rest : given.subspan(used)) {
        text += separator + rest;
    }
    return text;
}

std::wstring ForCount(const std::wstring& pattern, std::uint64_t count)
{
    std::wstring text;
    std::size_t at = 0;
    while (at < pattern.size()) {
        // Each search starts from the one before and passes npos on, so close is npos when any of
        // the three marks is missing.
        const std::size_t open = pattern.find(L'{', at);
        const std::size_t bar = open == std::wstring::npos ? open : pattern.find(L'|', open);
        const std::size_t close = bar == std::wstring::npos ? bar : pattern.find(L'}', bar);
        // A second '{' or a '}' before the bar means this brace opens no alternative. In "{a
        // {file|files}" the first brace is copied alone and the search resumes after it; a count
        // of 2 then gives "{a files".
        if (close == std::wstring::npos || pattern.find(L'{', open + 1) < bar || pattern.find(L'}', open) < bar) {
            // No alternative (left) here: the brace is the text's own.
            const std::size_t next = open == std::wstring::npos ? pattern.size() : open + 1;
            text.append(pattern, at, next - at);
            at = next;
            continue;
        }
        text.append(pattern, at, open - at);
        // Only 1 takes the first part; 0 takes the second.
        text += count == 1 ? pattern.substr(open + 1, bar - open - 1) : pattern.substr(bar + 1, close - bar - 1);
        at = close + 1;
    }
    return text;
}

std::wstring FillCountedText(const std::wstring& pattern, std::uint64_t count,
                             std::initializer_list<std::wstring> arguments)
{
    // The count is settled before the arguments go in, so braces and bars within an argument are
    // left alone.
    return FillTextFields(ForCount(pattern, count), arguments);
}

std::wstring JoinWords(const std::wstring& first, const std::wstring& second)
{
    // The empty tests also guard the front() and back() calls that follow.
    if (first.empty() || second.empty() ||
        !(IsAsciiAlnum(second.front()) || second.front() == L'(' || second.front() == L'[')) {
        return first + second;
    }
    // A bracket that closes the first text stands apart as its Latin words did
    // ("Voltage harmonics [V]"), or at one with its Chinese ones ("电压谐波[V]").
    bool latin = IsAsciiAlnum(first.back());
    if (first.back() == L')' || first.back() == L']') {
        const std::size_t opening = first.find_last_of(first.back() == L')' ? L'(' : L'[');
        // The character before the opening bracket decides; a first text that begins with that
        // bracket gets no space.
        latin = opening != std::wstring::npos && opening > 0 && first[opening - 1] == L' ';
    }
    return latin ? first + L" " + second : first + second;
}

std::wstring UnitCaption(UnitCaptionForm form, const std::wstring& title, const std::wstring& unit)
{
    return FillTextFields(Load(PatternOf(form, true)), {title, Load(kUnitWord), unit});
}

std::wstring NoUnitCaption(UnitCaptionForm form, const std::wstring& title)
{
    return FillTextFields(Load(PatternOf(form, false)), {title, Load(kUnitWord), Load(kNoUnit)});
}
