// The language of the system's and the toolkit's own texts: the user's locale read
// as the message catalogues read it, the program's choice put in its place, and
// the programs it starts given the user's own setting back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "platform/base/MessageLanguage.h"
#include "platform/base/Process.h"

namespace {

constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};

// The locale variables as a row gives them, put back as they were afterwards.
class LocaleEnvironment {
public:
    LocaleEnvironment() {
        for (const char* name : kVariables) {
            if (const char* value = std::getenv(name)) {
                m_saved[name] = value;
            }
        }
    }
    ~LocaleEnvironment() { Set(m_saved); }
    // The variables of kVariables that the row names; the others unset.
    void Set(const std::map<std::string, std::string>& values) {
        for (const char* name : kVariables) {
            unsetenv(name);
        }
        for (const auto& [name, value] : values) {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }

private:
    std::map<std::string, std::string> m_saved;
};

bool ChildSucceeds(const std::string& script) {
    const auto child = platform::StartProcess("sh", {"-c", script});
    if (!child) {
        return false;
    }
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    platform::ProcessState state = platform::ProcessState::Running;
    while ((state = platform::PollProcess(*child)) == platform::ProcessState::Running &&
           std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return state == platform::ProcessState::Succeeded;
}

TEST(MessageLanguage, TheUsersLocaleIsReadAsTheCataloguesReadIt) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
        std::string locale;
    };
    const Case cases[] = {
        {"nothing set", {}, ""},
        {"LANG", {{"LANG", "zh_CN.UTF-8"}}, "zh_CN.UTF-8"},
        {"LC_MESSAGES before LANG", {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "zh_TW.UTF-8"}}, "zh_TW.UTF-8"},
        {"LC_ALL before the rest", {{"LANG", "zh_CN.UTF-8"}, {"LC_ALL", "en_US.UTF-8"}}, "en_US.UTF-8"},
        {"the first of LANGUAGE before the locale", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "zh_CN:en"}}, "zh_CN"},
        {"LANGUAGE passed over in the C locale", {{"LANG", "C"}, {"LANGUAGE", "zh_CN"}}, ""},
        {"the C locale in UTF-8", {{"LANG", "C.UTF-8"}}, "C.UTF-8"},
        {"POSIX", {{"LC_ALL", "POSIX"}, {"LANG", "zh_CN.UTF-8"}}, ""},
    };
    LocaleEnvironment environment;
    for (const Case& row : cases) {
        environment.Set(row.environment);
        EXPECT_EQ(platform::UserMessageLocale(), row.locale) << row.name;
    }
}

// The program chose Chinese; the user's own environment asks for French first.
TEST(MessageLanguage, TheChosenLanguageIsTheCataloguesAndChildrenKeepTheUsers) {
    LocaleEnvironment environment;
    environment.Set({{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr:de"}});
    platform::UseMessageLanguage(0x0804);
    ASSERT_NE(std::getenv("LANGUAGE"), nullptr);
    EXPECT_STREQ(std::getenv("LANGUAGE"), "zh_CN");
    EXPECT_EQ(platform::UserMessageLocale(), "fr") << "the user's, not the program's";
    EXPECT_TRUE(ChildSucceeds("[ \"$LANGUAGE\" = 'fr:de' ] && [ \"$LANG\" = en_US.UTF-8 ]"));

    platform::UseMessageLanguage(0x0409);
    EXPECT_STREQ(std::getenv("LANGUAGE"), "en");
    EXPECT_TRUE(ChildSucceeds("[ \"$LANGUAGE\" = 'fr:de' ]"));
}

}  // namespace
