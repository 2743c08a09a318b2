/*
 * Picks a start language from the locale and stores it in the language list, unless a choice is
 * already recorded there. The list file is opened once as markup for the check and the write,
 * while the candidates are read through CZVLanguageList.
 */
#include "core/FirstLanguage.h"

#include "core/LanguageInfo.h"
#include "core/ZVLanguageList.h"
#include "core/ZVMarkup.h"

namespace {

// The primary language ids of the language list's entries.
constexpr std::uint16_t kChinese = 0x04;
constexpr std::uint16_t kEnglish = 0x09;

std::uint16_t PrimaryLanguageOf(const std::string& locale) {
    // rfind from position 0 is a prefix test: "zh_CN.UTF-8" gives Chinese, "en_US" and "" give
    // English.
    return locale.rfind("zh", 0) == 0 ? kChinese : kEnglish;
}

}  // namespace

std::optional<std::int32_t> CFirstLanguage::Record(const std::string& locale) {
    CZVMarkup markup;
    if (!markup.Load(CZVLanguageList::ListFile()) || !markup.FindElem(L"Languages") ||
        !markup.GetAttrib(L"selectedId").empty()) {
        return std::nullopt;
    }
    LanguageChoices choices;
    if (!CZVLanguageList::ReadChoices(choices)) {
        return std::nullopt;
    }
    const std::uint16_t wanted = PrimaryLanguageOf(locale);
    for (const LanguageChoice& choice : choices.items) {
        CLanguageInfo info;
        // The first entry in list order with the wanted primary language wins; the sub-language
        // plays no part.
        if (CZVLanguageList::Load(info, choice.id) && info.usPrimaryLanguage == wanted) {
            markup.SetAttrib(L"selectedId", choice.id);
            // The id is reported only once it is on disk.
            return markup.Save(CZVLanguageList::ListFile()) ? std::optional<std::int32_t>(choice.id) : std::nullopt;
        }
    }
    return std::nullopt;
}
