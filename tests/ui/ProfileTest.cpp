// The registry profile lives in the user's configuration folder and survives
// between runs; the recent-file list keeps the newest first, once each.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Encoding.h"
#include "platform/ui/Profile.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

namespace {

// Points the configuration folder variables at a temporary folder for one test.
class ProfileTest : public ::testing::Test {
protected:
    // Must stay the first member: the two variables below build their values from its path, and
    // members are initialised in order of declaration.
    testsupport::TempDir m_dir;
    const testsupport::ScopedEnvironment m_config{"XDG_CONFIG_HOME", platform::PathToUtf8(m_dir.Path() / "config")};
    const testsupport::ScopedEnvironment m_home{"HOME", platform::PathToUtf8(m_dir.Path() / "home")};
};

TEST_F(ProfileTest, FileIsInTheConfigurationFolderOrBelowHome) {
    EXPECT_EQ(ui::ProfileFile(), m_dir.Path() / "config" / "ondrava" / "profile.ini");
    // An empty or relative XDG_CONFIG_HOME counts as unset, so the path falls back to .config
    // below the HOME set by the fixture.
    for (const char* ignored : {"", "relative/is/ignored"}) {
        const testsupport::ScopedEnvironment config("XDG_CONFIG_HOME", ignored);
        EXPECT_EQ(ui::ProfileFile(), m_dir.Path() / "home" / ".config" / "ondrava" / "profile.ini") << ignored;
    }
}

TEST_F(ProfileTest, ThemeSettingSurvivesAndBadValuesGiveTheDefault) {
    EXPECT_EQ(ui::GetProfileInt(L"Setting", L"ZVViewThemeStyle", 32798), 32798);
    ASSERT_TRUE(ui::WriteProfileInt(L"Setting", L"ZVViewThemeStyle", 32801));
    // Section and key are found whatever their case, while the file keeps the spelling they were
    // written with.
    EXPECT_EQ(ui::GetProfileInt(L"setting", L"zvviewthemestyle", 32798), 32801);
    EXPECT_EQ(testsupport::ReadAll(ui::ProfileFile()), "[Setting]\nZVViewThemeStyle=32801\n");
    // Text that is empty, not a number, or a number with letters after it is refused whole, so
    // "12abc" does not give 12; 99999999999 is too large for a 32-bit int.
    for (const wchar_t* bad : {L"", L"12abc", L"abc", L"99999999999"}) {
        ASSERT_TRUE(ui::WriteProfileString(L"Setting", L"ZVViewThemeStyle", bad));
        EXPECT_EQ(ui::GetProfileInt(L"Setting", L"ZVViewThemeStyle", 32798), 32798)
            << platform::WideToUtf8(bad);
    }
    EXPECT_EQ(ui::GetProfileString(L"Setting", L"Missing", L"无"), L"无");
}

TEST_F(ProfileTest, RecentFilesKeepNewestFirstOnceEachUpToTheCapacity) {
    ui::RecentFileList recent(4);
    // With room for four, the first four leave /d, /数据/c, /b, /a. Adding /b again moves it to the
    // front without dropping a file, and /e then pushes out /a, the oldest.
    for (const wchar_t* file : {L"/a", L"/b", L"/数据/c", L"/d", L"/b", L"/e"}) {
        recent.Add(file);
    }
    const std::vector<std::wstring> expected{L"/e", L"/b", L"/d", L"/数据/c"};
    EXPECT_EQ(recent.Files(), expected);
    ASSERT_TRUE(recent.Save());

    ui::RecentFileList loaded(4);
    loaded.Load();
    EXPECT_EQ(loaded.Files(), expected);
    loaded.Remove(0);
    // Three files are left by now, so index 9 is past the end and must change nothing.
    loaded.Remove(9);
    ASSERT_TRUE(loaded.Save());
    ui::RecentFileList again(4);
    again.Load();
    EXPECT_EQ(again.Files(), (std::vector<std::wstring>{L"/b", L"/d", L"/数据/c"}));
}

}  // namespace
