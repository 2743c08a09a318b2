#include "platform/base/MessageLanguage.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

#include <unistd.h>  // environ

namespace platform {
namespace {

constexpr const char* kLanguageVariable = "LANGUAGE";

std::mutex g_messageTextsLock;
// The user's LANGUAGE (nothing when unset), kept once the program set its own.
std::optional<std::optional<std::string>> g_userLanguage;

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::optional<std::string>(value) : std::nullopt;
}

std::optional<std::string> UserLanguageVariable() {
    std::lock_guard guard(g_messageTextsLock);
    return g_userLanguage ? *g_userLanguage : Environment(kLanguageVariable);
}

// The catalogues' name of the language; empty for a language they are not asked for.
std::string CatalogueLanguage(std::uint16_t languageId) {
    constexpr std::uint16_t kChinese = 0x04;
    constexpr std::uint16_t kEnglish = 0x09;
    constexpr std::uint16_t kTraditional = 0x01;  // Taiwan
    const std::uint16_t primary = languageId & 0x3FF;
    const std::uint16_t sub = languageId >> 10;
    if (primary == kChinese) {
        return sub == kTraditional ? "zh_TW" : "zh_CN";
    }
    return primary == kEnglish ? "en" : std::string();
}

}  // namespace

std::string UserMessageLocale() {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const auto value = Environment(name)) {
            locale = *value;
            break;
        }
    }
    if (locale.empty() || locale == "C" || locale == "POSIX") {
        return {};
    }
    if (const auto preferred = UserLanguageVariable()) {
        return preferred->substr(0, preferred->find(':'));
    }
    return locale;
}

void UseMessageLanguage(std::uint16_t languageId) {
    const std::string language = CatalogueLanguage(languageId);
    if (language.empty()) {
        return;
    }
    {
        std::lock_guard guard(g_messageTextsLock);
        if (!g_userLanguage) {
            g_userLanguage = Environment(kLanguageVariable);
        }
    }
    setenv(kLanguageVariable, language.c_str(), 1);
    // The catalogues pass over LANGUAGE in the C locale, which the program runs in.
    // A change of the category's locale also drops the texts they looked up in the
    // language before (the system keeps them until then).
    std::setlocale(LC_MESSAGES, "C");
    std::setlocale(LC_MESSAGES, "C.UTF-8");
}

ChildEnvironment::ChildEnvironment() {
    std::optional<std::optional<std::string>> user;
    {
        std::lock_guard guard(g_messageTextsLock);
        user = g_userLanguage;
    }
    const std::string prefix = std::string(kLanguageVariable) + "=";
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!user || std::strncmp(*entry, prefix.c_str(), prefix.size()) != 0) {
            m_entries.emplace_back(*entry);
        }
    }
    if (user && *user) {
        m_entries.push_back(prefix + **user);
    }
    for (std::string& entry : m_entries) {
        m_pointers.push_back(entry.data());
    }
    m_pointers.push_back(nullptr);
}

}  // namespace platform
