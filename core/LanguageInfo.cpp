/*
 * Supplies the built-in language record and packs a record's two language ids into one.
 */
#include "core/LanguageInfo.h"

CLanguageInfo CLanguageInfo::Defaults() {
    CLanguageInfo info;
    info.id = 0;
    info.name = L"简体中文";
    info.dirName = L"Chinese";
    info.usPrimaryLanguage = 4;
    info.usSubLanguage = 2;
    info.switchTip = L"切换软件语言成功，重启软件生效!\n立即重启请点击“是”";
    return info;
}

std::uint16_t CLanguageInfo::LangId() const {
    // The built-in ids 4 and 2 give 2048 + 4 = 2052.
    return static_cast<std::uint16_t>((usSubLanguage << 10) | usPrimaryLanguage);
}
