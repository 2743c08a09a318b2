// A newcomer's first run, on a laptop's screen in English and on a desktop's in
// Chinese: a program folder as the build leaves it (no settings, no language
// chosen) with the sample run.sh makes. The program starts in the language of the
// user's locale; the first Open from Disk starts in the sample, which opens as it
// is; the first table export takes the folder typed into its chooser with Return,
// and its table's header reads in that language; the export's result stands alone,
// without the busy indicator behind it; a folder typed inside the sample opens
// the sample; Escape leaves the device dialog; the first waveform record's Open
// from Disk starts in the sample's raw record, which opens as it is; the program
// ends quietly.

#include <gtest/gtest.h>

#include "tests/journey/JourneyFixture.h"

namespace journey {
namespace {

// The program folder as the build leaves it, with the sample of run.sh, and a
// user of the locale.
class FirstRun : public Journey {
protected:
    FirstRun(ScreenSize screen, const char* locale, Language language) {
        m_screen = screen;
        m_locale = locale;
        m_language = language;
    }
    void Walk();
};

class FirstRunOnALaptop : public FirstRun {
protected:
    FirstRunOnALaptop() : FirstRun(kLaptopScreen, "en_US.UTF-8", Language::English) {}
};

class FirstRunOnADesktop : public FirstRun {
protected:
    FirstRunOnADesktop() : FirstRun(kDesktopScreen, "zh_CN.UTF-8", Language::Chinese) {}
};

// The first line of the table, as the file holds it.
std::string HeaderLine(const fs::path& table) {
    const std::string text = ReadFile(table);
    return text.substr(0, text.find('\n'));
}

bool IsAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void FirstRun::Walk() {
    const fs::path languages = kProgramFolder / "Language" / "Language.xml";
    const std::vector<fs::path> dumpsBefore = CrashDumps();
    const fs::path sample = m_temp / "sample";
    ChildProcess made("/bin/bash", {fs::path(ONDRAVA_SOURCE_DIR) / "scripts" / "sample.sh", kProgramFolder.string(),
                                    sample.string()},
                      {}, m_logs / "sample.log");
    ASSERT_EQ(made.WaitForExit(120s), 0) << "scripts/sample.sh";

    // The frame's title in the locale's language (StartProgram waits for it), which
    // the language list now records.
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    EXPECT_NE(ReadFile(languages).find("selectedId=\"" + std::to_string(static_cast<int>(m_language)) + "\""),
              std::string::npos);

    // Open from Disk starts in the sample: its Open button (Alt+O) takes it as it is.
    ASSERT_NO_FATAL_FAILURE(ClickIcon(4132, 0));
    const std::optional<TopWindow> chooser = WaitForDialog("the first folder chooser");
    ASSERT_TRUE(chooser);
    m_desktop->Settle(1s);  // the chooser reads its folder first
    m_desktop->Key("alt+o");
    ASSERT_TRUE(m_desktop->WaitUntil(
        [&] { return !m_desktop->FindWindow([&](const TopWindow& w) { return w.id == chooser->id; }); }, 20s))
        << "the first chooser did not take the folder it shows";
    ASSERT_NO_FATAL_FAILURE(AcceptTheDataSelection());
    ASSERT_TRUE(WaitForTitleWith(sample)) << "the first chooser did not start in the sample";
    ASSERT_TRUE(WaitForNoDialog());
    AwayFromButtons();

    // The first export: its chooser, with no folder remembered, takes the typed
    // folder and Return; the result stands alone.
    const fs::path tables = m_temp / "tables";
    fs::create_directories(tables);
    ASSERT_NO_FATAL_FAILURE(ClickIcon(4125, 2));
    ASSERT_NO_FATAL_FAILURE(ChooseFolder(tables));
    const std::optional<TopWindow> result = WaitForDialog("the export's result");
    ASSERT_TRUE(result);
    m_desktop->Settle(1s);
    EXPECT_EQ(StrayWindows({result->title}), std::vector<std::string>{}) << "beside the export's result";
    m_desktop->Key("Escape");  // do not open it
    ASSERT_TRUE(WaitForNoDialog());
    const std::map<std::string, long> written = TableLines(tables);
    ASSERT_EQ(written.size(), 1u) << "the trend in front";
    const std::string header = HeaderLine(tables / written.begin()->first);
    EXPECT_GT(written.begin()->second, 100) << "rows of the three days";
    if (m_language == Language::English) {
        EXPECT_TRUE(IsAscii(header) && header.find("Voltage") != std::string::npos) << header;
    } else {
        EXPECT_FALSE(IsAscii(header)) << "no Chinese in " << header;
    }

    // A folder inside the sample, typed into the chooser, opens the sample.
    ASSERT_NO_FATAL_FAILURE(OpenFolder(sample / "Statistic" / "001", sample));
    ASSERT_TRUE(WaitForNoDialog());
    AwayFromButtons();
    m_desktop->Settle(1s);

    // The device dialog: Escape leaves it.
    ASSERT_NO_FATAL_FAILURE(ClickIcon(4132, 1));
    ASSERT_TRUE(WaitForDialog("the device dialog"));
    m_desktop->Key("Escape");
    EXPECT_TRUE(WaitForNoDialog(10s)) << "Escape did not close the device dialog";

    // The first waveform record's Open from Disk starts in the sample's raw record:
    // its Open button takes it as it is, the statistic data giving way to it.
    const std::vector<fs::path> records(fs::directory_iterator(sample / "WAVE"), fs::directory_iterator());
    ASSERT_EQ(records.size(), 1u) << "the sample's raw waveform record";
    Rect statisticTab;
    ASSERT_NO_FATAL_FAILURE(ClickOpenWaveRecord(statisticTab));
    const std::optional<TopWindow> waveChooser = WaitForDialog("the first waveform record's folder chooser");
    ASSERT_TRUE(waveChooser);
    m_desktop->Settle(1s);
    m_desktop->Key("alt+o");
    ASSERT_TRUE(m_desktop->WaitUntil(
        [&] { return !m_desktop->FindWindow([&](const TopWindow& w) { return w.id == waveChooser->id; }); }, 20s))
        << "the first waveform record's chooser did not take the folder it shows";
    ASSERT_TRUE(WaitForDialog("the question to discard the statistic data"));
    // Yes by its key: the question keeps the data on Return.
    m_desktop->Key("alt+y");
    ASSERT_TRUE(WaitForTitleWith(records.front())) << "the first waveform record's chooser did not start in the record";
    ASSERT_TRUE(WaitForTheAnalysis()) << "the analysis did not end";
    AwayFromButtons();
    m_desktop->Settle(1s);
    EXPECT_EQ(StrayWindows(), std::vector<std::string>{}) << "with the sample's waveform record";

    m_desktop->Key("alt+F4");
    ASSERT_TRUE(WaitForDialog("the exit question"));
    m_desktop->Key("Return");
    EXPECT_TRUE(m_program->WaitForExit(10s)) << "the program still runs 10 s after the close";
    ExpectAQuietEnd(dumpsBefore);
}

TEST_F(FirstRunOnALaptop, InAnEnglishLocale) { Walk(); }

TEST_F(FirstRunOnADesktop, InAChineseLocale) { Walk(); }

}  // namespace
}  // namespace journey
