/*
 * Exercises the list of interface languages kept as XML in the program's Language folder: loading
 * one entry, offering the choices, saving the selected id and recording a language at the first
 * start. The file on disk is the state that links the static calls: SaveSelectedId and
 * CFirstLanguage::Record change it, and the next Load, ReadChoices or GetLanguageDir reads the
 * change back. Load falls back to built-in Chinese values when the list or the wanted entry is
 * unusable, while ReadChoices then leaves its result empty. The folder belongs to the program and
 * not to one test, so each test first empties it, and tests sharing that program folder must not
 * run at the same time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/FirstLanguage.h"
#include "core/LanguageInfo.h"
#include "core/ZVLanguageList.h"
#include "platform/base/Encoding.h"
#include "platform/base/ProgramFolder.h"
#include "tests/support/TempDir.h"

namespace {

// The raw string keeps \n in the tips as a backslash and an n, not as a line break. The list mixes
// in what a reader must cope with: two entries with id 1, a foreign element, a language number
// that is no number, and an entry without name and tip.
const char* const kList = R"(<?xml version="1.0" encoding="utf-8"?>
<Languages selectedId="1" keep="yes">
  <Language Id="0" name="简体中文" dirName="Chinese" usPrimaryLanguage="4" usSubLanguage="2" switchTip="a\nb"/>
  <Language Id="1" name="English" dirName="English" usPrimaryLanguage="9" usSubLanguage="1" switchTip="Done\nRestart?"/>
  <Language Id="1" name="Second English" dirName="English2" usPrimaryLanguage="9" usSubLanguage="2"/>
  <Other Id="2"/>
  <Language Id="7" name="Broken" dirName="B" usPrimaryLanguage="x" usSubLanguage="1"/>
  <Language Id="8" dirName="Bare" usPrimaryLanguage="+7" usSubLanguage="0"/>
</Languages>
)";

class LanguageListTest : public ::testing::Test {
protected:
    // Removes what an earlier test saved, then makes the folder again, since fopen creates no
    // folders.
    void SetUp() override {
        std::filesystem::remove_all(platform::ProgramFolder() / "Language");
        std::filesystem::create_directories(platform::ProgramFolder() / "Language");
    }
    void WriteList(std::string_view xml) {
        std::FILE* file = std::fopen(CZVLanguageList::ListFile().c_str(), "wb");
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_NE(file, nullptr);
        std::fwrite(xml.data(), 1, xml.size(), file);
        std::fclose(file);
    }
    static void ExpectDefaults(const CLanguageInfo& info, const std::string& label) {
        EXPECT_EQ(info.id, 0) << label;
        EXPECT_EQ(info.name, L"简体中文") << label;
        EXPECT_EQ(info.dirName, L"Chinese") << label;
        EXPECT_EQ(info.usPrimaryLanguage, 4) << label;
        EXPECT_EQ(info.usSubLanguage, 2) << label;
        // The sublanguage sits above the low ten bits: 2 * 1024 + 4 = 2052, which is 0x0804.
        EXPECT_EQ(info.LangId(), 0x0804) << label;
        // The built-in tip holds a real line break, unlike the tips in the list files, where it is
        // a backslash and an n.
        EXPECT_EQ(info.switchTip, L"切换软件语言成功，重启软件生效!\n立即重启请点击“是”") << label;
    }
};

TEST_F(LanguageListTest, UnusableListGivesTheDefaults) {
    struct Case {
        const char* label;
        const char* xml;  // null: no file
        // The id passed to Load, where -1 means the one recorded in selectedId. The value -2 is
        // known to this test alone: it changes the list to selectedId "01" and then loads with -1.
        int wanted;
    };
    const Case cases[] = {
        {"missing file", nullptr, -1},
        {"empty file", "", -1},
        {"broken file", "<Languages selectedId=\"1\"><Language Id=\"1\" dirName=\"English\">", -1},
        {"other root", "<Langs selectedId=\"1\"><Language Id=\"1\" dirName=\"English\"/></Langs>", -1},
        {"selected id names no entry", kList, 5},
        {"leading zero", kList, -2},
        {"non-numeric language id", kList, 7},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(CZVLanguageList::ListFile());
        if (c.xml != nullptr) {
            std::string xml = c.xml;
            if (c.wanted == -2) {
                // The replaced text selectedId="1" is 14 characters long.
                xml.replace(xml.find("selectedId=\"1\""), 14, "selectedId=\"01\"");
            }
            WriteList(xml);
        }
        CLanguageInfo info;
        // A failed Load must overwrite the whole result, so an old folder name may not survive.
        info.dirName = L"stale";
        EXPECT_FALSE(CZVLanguageList::Load(info, c.wanted < -1 ? -1 : c.wanted)) << c.label;
        ExpectDefaults(info, c.label);
        // GetLanguageDir takes no id and follows the selection in the file. For the cases that ask
        // for 5 or 7 the file still selects 1, a usable entry, so the Chinese folder is expected
        // only where the file itself gives no language.
        if (c.wanted < 0) {
            EXPECT_EQ(CZVLanguageList::GetLanguageDir(),
                      platform::FromPath(platform::ProgramFolder()) + L"/Language/Chinese/")
                << c.label;
        }
    }
}

TEST_F(LanguageListTest, LoadsTheWantedEntry) {
    WriteList(kList);
    struct Case {
        int wanted;
        int id;
        const wchar_t* name;
        const wchar_t* dirName;
        std::uint16_t primary;
        std::uint16_t sub;
        const wchar_t* switchTip;
    };
    // With -1 the selectedId of 1 is looked up and gives sublanguage 1, not the 2 of the second
    // entry with that id. The "+7" of entry 8 reads as 7, and tips come back with their backslash
    // and n untouched.
    const Case cases[] = {
        {-1, 1, L"English", L"English", 9, 1, L"Done\\nRestart?"},  // the first entry with the id wins
        {0, 0, L"简体中文", L"Chinese", 4, 2, L"a\\nb"},
        {8, 8, L"", L"Bare", 7, 0, L""},  // missing attributes give empty strings
    };
    for (const Case& c : cases) {
        CLanguageInfo info;
        EXPECT_TRUE(CZVLanguageList::Load(info, c.wanted)) << c.wanted;
        EXPECT_EQ(info.id, c.id) << c.wanted;
        EXPECT_EQ(info.name, c.name) << c.wanted;
        EXPECT_EQ(info.dirName, c.dirName) << c.wanted;
        EXPECT_EQ(info.usPrimaryLanguage, c.primary) << c.wanted;
        EXPECT_EQ(info.usSubLanguage, c.sub) << c.wanted;
        EXPECT_EQ(info.switchTip, c.switchTip) << c.wanted;
    }
    // The path ends in a slash, so a file name can be appended directly.
    EXPECT_EQ(CZVLanguageList::GetLanguageDir(), platform::FromPath(platform::ProgramFolder()) + L"/Language/English/");
}

TEST_F(LanguageListTest, SplitText) {
    struct Case {
        const wchar_t* text;
        const wchar_t* left;
        const wchar_t* right;
    };
    // True asks for the part before the separator, false for the part after it. The separator is a
    // line break or a backslash followed by n, and a lone backslash at the end is cut off as well.
    // A separator at the very start counts as none, so both parts are empty.
    const Case cases[] = {
        {L"abc\ndef", L"abc", L"def"},
        {L"abc\\ndef", L"abc", L"def"},
        {L"\nabc", L"", L""},
        {L"\\nabc", L"", L""},
        {L"no separator", L"", L""},
        {L"a\\nb\nc", L"a\\nb", L"c"},  // a newline is looked for first
        {L"abc\n", L"abc", L""},
        {L"abc\\", L"abc", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CZVLanguageList::SplitText(c.text, true), c.left) << c.text;
        EXPECT_EQ(CZVLanguageList::SplitText(c.text, false), c.right) << c.text;
    }
}

TEST_F(LanguageListTest, ChoicesForTheDialog) {
    WriteList(kList);
    LanguageChoices choices;
    ASSERT_TRUE(CZVLanguageList::ReadChoices(choices));
    // The entry with id 7 is counted too: its unreadable language number makes Load fail, but the
    // choices do not depend on it.
    ASSERT_EQ(choices.items.size(), 5u);  // "Other" is not a language
    EXPECT_EQ(choices.items[0].name, L"简体中文");
    EXPECT_EQ(choices.items[4].id, 8);
    // This is an index into items and not an id; here both happen to be 1.
    EXPECT_EQ(choices.selected, 1);  // the first of the two entries with id 1

    // A list that records no choice yet offers its languages with none selected.
    WriteList(R"(<Languages><Language Id="1" name="a"/><Language Id="2" name="b"/></Languages>)");
    // The same object is used again, so the read must replace the five earlier items and not add
    // to them.
    ASSERT_TRUE(CZVLanguageList::ReadChoices(choices));
    EXPECT_EQ(choices.items.size(), 2u);
    EXPECT_EQ(choices.selected, -1);

    // A number that does not read makes the list unusable: the dialog stays empty.
    const char* const unusable[] = {
        R"(<Languages selectedId="x"><Language Id="1" name="a"/></Languages>)",
        R"(<Languages selectedId="1"><Language Id="one" name="a"/></Languages>)",
        R"(<Languages selectedId="1"><Language Id="99999999999" name="a"/></Languages>)",
    };
    for (const char* xml : unusable) {
        WriteList(xml);
        EXPECT_FALSE(CZVLanguageList::ReadChoices(choices)) << xml;
        // On the first pass the object still holds two items from the read above, so a failed read
        // has to clear it.
        EXPECT_TRUE(choices.items.empty()) << xml;
    }
}

TEST_F(LanguageListTest, SavingASelectionChangesOnlySelectedId) {
    // The single quotes, the extra attribute, the foreign element and the indentation are there to
    // be kept: saving through a reformatted document would change these bytes and fail the
    // comparison.
    const std::string list = R"(<Languages selectedId="0" keep="yes">
  <Language Id="0" name="简体中文" dirName="Chinese"/>
  <Extra a='1'/>
  <Language Id="3" name="English" dirName="English" usPrimaryLanguage="9" usSubLanguage="1"/>
  <Language Id="3" name="Again" dirName="Again"/>
</Languages>)";
    WriteList(list);
    LanguageChoices choices;
    ASSERT_TRUE(CZVLanguageList::ReadChoices(choices));
    ASSERT_EQ(choices.items.size(), 3u);
    EXPECT_EQ(choices.items[1].name, L"English");
    EXPECT_EQ(choices.selected, 0);

    // The expected text is the original with just the 14 characters of the attribute exchanged.
    ASSERT_TRUE(CZVLanguageList::SaveSelectedId(3));
    std::string expected = list;
    expected.replace(expected.find("selectedId=\"0\""), 14, "selectedId=\"3\"");
    EXPECT_EQ(testsupport::ReadAll(CZVLanguageList::ListFile()), expected);

    // The next read sees the saved selection; the first of two equal ids is selected.
    ASSERT_TRUE(CZVLanguageList::ReadChoices(choices));
    // The ids are 0, 3 and 3, so the saved id 3 gives index 1.
    EXPECT_EQ(choices.selected, 1);
    CLanguageInfo info;
    EXPECT_TRUE(CZVLanguageList::Load(info, -1));
    EXPECT_EQ(info.dirName, L"English");

    // A selection naming no entry: nothing is selected.
    ASSERT_TRUE(CZVLanguageList::SaveSelectedId(9));
    // Saving 9 succeeded although no entry has that id; the mismatch shows only when the list is
    // read.
    ASSERT_TRUE(CZVLanguageList::ReadChoices(choices));
    EXPECT_EQ(choices.selected, -1);

    // Without a list there is nothing to save into: the call fails and must not leave a new file
    // behind.
    std::filesystem::remove(CZVLanguageList::ListFile());
    EXPECT_FALSE(CZVLanguageList::SaveSelectedId(3));
    EXPECT_FALSE(std::filesystem::exists(CZVLanguageList::ListFile()));
    EXPECT_FALSE(CZVLanguageList::ReadChoices(choices));
    EXPECT_TRUE(choices.items.empty());
}

// As shipped the list holds no choice: it reads as the built-in Chinese, offers
// Chinese and English with none selected, and its first start records the language
// of the user's locale.
TEST_F(LanguageListTest, ShippedListHoldsNoChoiceAndOffersChineseAndEnglish) {
    // copy_file reports an error if the target exists, so this needs the folder that SetUp has
    // emptied.
    std::filesystem::copy_file(platform::ToPath(std::string(ONDRAVA_SOURCE_DIR) + "/resources/Language/Language.xml"),
                               CZVLanguageList::ListFile());
    CLanguageInfo info;
    EXPECT_FALSE(CZVLanguageList::Load(info, -1));
    ExpectDefaults(info, "shipped");

    LanguageChoices choices;
    ASSERT_TRUE(CZVLanguageList::ReadChoices(choices));
    ASSERT_EQ(choices.items.size(), 2u);
    EXPECT_EQ(choices.selected, -1);
    // The id comes from the choices just read, as for a user's pick, and Load finds it although
    // the list selects nothing.
    ASSERT_TRUE(CZVLanguageList::Load(info, choices.items[0].id));
    EXPECT_EQ(info.dirName, L"Chinese");
    EXPECT_EQ(info.LangId(), 0x0804);
    EXPECT_EQ(CZVLanguageList::SplitText(info.switchTip, true), L"切换软件语言成功，重启软件生效!");
    EXPECT_EQ(CZVLanguageList::SplitText(info.switchTip, false), L"立即重启请点击“是”");
    ASSERT_TRUE(CZVLanguageList::Load(info, choices.items[1].id));
    EXPECT_EQ(info.dirName, L"English");
    // 1 * 1024 + 9 = 1033, which is 0x0409.
    EXPECT_EQ(info.LangId(), 0x0409);
}

// The first start: a list without a choice records the language of the user's
// locale, Chinese for a Chinese one and English for any other; a choice already
// made stays, whatever the locale.
TEST_F(LanguageListTest, TheFirstStartRecordsTheLanguageOfTheLocale) {
    const std::string shipped = testsupport::ReadAll(
        platform::ToPath(std::string(ONDRAVA_SOURCE_DIR) + "/resources/Language/Language.xml"));
    // Needs a root tag without attributes, exactly the 11 characters <Languages>. If the shipped
    // list had any there, find would fail and replace would throw.
    const auto withChoice = [&](const std::string& attribute) {
        std::string list = shipped;
        list.replace(list.find("<Languages>"), 11, "<Languages " + attribute + ">");
        return list;
    };
    struct Case {
        const char* label;
        std::optional<std::string> list;
        std::string locale;
        // The id that Record is expected to write and return, or nothing where it must leave the
        // list alone.
        std::optional<std::int32_t> recorded;
        std::wstring folder;  // the language the list then gives
    };
    // An empty selectedId counts as no choice yet, but a 7 that names no entry counts as one and
    // stays, so the built-in Chinese is used. A list lacking the entry for the wanted language
    // records nothing.
    const Case cases[] = {
        {"a Chinese locale", shipped, "zh_CN.UTF-8", 0, L"Chinese"},
        {"Chinese of Taiwan", shipped, "zh_TW", 0, L"Chinese"},
        {"an English locale", shipped, "en_US.UTF-8", 1, L"English"},
        {"another language", shipped, "de_DE.UTF-8", 1, L"English"},
        {"the C locale", shipped, "", 1, L"English"},
        {"an empty choice", withChoice(R"(selectedId="")"), "en_GB.UTF-8", 1, L"English"},
        {"Chinese chosen, an English locale", withChoice(R"(selectedId="0")"), "en_US.UTF-8", std::nullopt,
         L"Chinese"},
        {"English chosen, a Chinese locale", withChoice(R"(selectedId="1")"), "zh_CN.UTF-8", std::nullopt,
         L"English"},
        {"a choice naming no entry stays", withChoice(R"(selectedId="7")"), "en_US.UTF-8", std::nullopt,
         L"Chinese"},
        {"no list", std::nullopt, "en_US.UTF-8", std::nullopt, L"Chinese"},
        {"a list without English", std::string(R"(<Languages><Language Id="0" dirName="Chinese" )"
                                               R"(usPrimaryLanguage="4" usSubLanguage="2"/></Languages>)"),
         "en_US.UTF-8", std::nullopt, L"Chinese"},
    };
    for (const Case& c : cases) {
        // Also clears the way for the case without a list; removing a file that is not there is no
        // error.
        std::filesystem::remove(CZVLanguageList::ListFile());
        if (c.list) {
            WriteList(*c.list);
        }
        EXPECT_EQ(CFirstLanguage::Record(c.locale), c.recorded) << c.label;
        CLanguageInfo info;
        // The result is not checked because some cases fail on purpose; the folder name is then
        // the built-in one.
        CZVLanguageList::Load(info, -1);
        EXPECT_EQ(info.dirName, c.folder) << c.label;
        // Record must not create a list where there was none.
        EXPECT_EQ(std::filesystem::exists(CZVLanguageList::ListFile()), c.list.has_value()) << c.label;
        if (c.recorded) {
            // Asks again with another locale, in most cases one for the other language, to show
            // that the first record is not overwritten.
            EXPECT_EQ(CFirstLanguage::Record(c.locale == "zh_CN.UTF-8" ? "en_US" : "zh_CN"), std::nullopt)
                << c.label << ": the recorded choice holds at the next start";
        }
    }
}

}  // namespace
