#include "core/TextJoin.h"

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
    return manager != nullptr ? manager->LoadString(id) : std::wstring();
}

unsigned PatternOf(UnitCaptionForm form, bool withUnit)
{
    switch (form) {
    case UnitCaptionForm::StatisticTable: return withUnit ? kStatisticUnit : kStatisticNoUnit;
    case UnitCaptionForm::ComtradeTable: return kComtradeUnit;
    case UnitCaptionForm::WaveTable: return withUnit ? kWaveUnit : kWaveNoUnit;
    }
    return kStatisticUnit;
}

}  // namespace

std::wstring FillTextFields(const std::wstring& pattern, std::initializer_list<std::wstring> arguments)
{
    std::wstring result;
    auto next = arguments.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == L'%' && i + 1 < pattern.size() && (pattern[i + 1] == L's' || pattern[i + 1] == L'%')) {
            if (pattern[i + 1] == L'%') {
                result += L'%';
            } else if (next != arguments.end()) {
                result += *next++;
            }
            ++i;
            continue;
        }
        result += pattern[i];
    }
    return result;
}

std::wstring JoinWords(const std::wstring& first, const std::wstring& second)
{
    if (first.empty() || second.empty() ||
        !(IsAsciiAlnum(second.front()) || second.front() == L'(' || second.front() == L'[')) {
        return first + second;
    }
    // A bracket that closes the first text stands apart as its Latin words did
    // ("Voltage harmonics [V]"), or at one with its Chinese ones ("电压谐波[V]").
    bool latin = IsAsciiAlnum(first.back());
    if (first.back() == L')' || first.back() == L']') {
        const std::size_t opening = first.find_last_of(first.back() == L')' ? L'(' : L'[');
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
