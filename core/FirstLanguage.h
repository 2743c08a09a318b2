#pragma once
// The language a program folder starts in before anyone chose one. The language
// list ships without a choice ("selectedId" missing or empty); the first start
// records the language of the user's locale there, Chinese for a Chinese locale
// and English for any other, so a newcomer reads the program in the language of
// the system. From then on the list holds a choice, which the language dialog
// changes and every start keeps.

#include <cstdint>
#include <optional>
#include <string>

class CFirstLanguage {
public:
    // Records the language of the locale ("zh_CN.UTF-8", "en_US", "" for the C
    // locale) when the list holds no choice yet; the id recorded, or nothing (a
    // choice stands, there is no usable list or no such language in it, or the list
    // could not be written).
    static std::optional<std::int32_t> Record(const std::string& locale);
};
