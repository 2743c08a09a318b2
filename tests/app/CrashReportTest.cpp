// Crash dumps left by earlier runs are named to the user once, after start-up, in
// the language the program runs in.
#include <chrono>

#include "AppTestSupport.h"
#include "app/OndravaApp.h"
#include "platform/base/Encoding.h"

namespace apptest {
namespace {

using CrashReportTest = AppTest;

// Shown once the frame is on screen: the box may come a moment after start-up.
bool WaitForBoxes(std::size_t count) {
    return PumpUntil([count] { return Boxes().shown.size() >= count; });
}

TEST_F(CrashReportTest, NamesEachNewDumpOnceInOneMessageBox) {
    // Dumps of earlier runs, and files that are no dumps of this program.
    WriteProgramFile("Ondrava_2026_01_02_03_04_05.dmp", std::string("dump"));
    WriteProgramFile("Ondrava_2026_03_04_05_06_07.dmp", std::string("dump"));
    WriteProgramFile("Other_2026_01_02_03_04_05.dmp", std::string("dump"));
    WriteProgramFile("Ondrava_notes.txt", std::string("text"));
    const std::wstring first = platform::FromPath(ProgramFile("Ondrava_2026_01_02_03_04_05.dmp"));
    const std::wstring second = platform::FromPath(ProgramFile("Ondrava_2026_03_04_05_06_07.dmp"));

    Boxes().Clear();
    Restart();
    ASSERT_TRUE(WaitForBoxes(1));
    ASSERT_EQ(Boxes().shown.size(), 1u);
    EXPECT_EQ(Boxes().shown[0].text, L"软件发生异常，异常信息被保存到" + first + L"中\n软件发生异常，异常信息被保存到" +
                                         second + L"中");
    EXPECT_EQ(Boxes().shown[0].caption, L"Ondrava");
    EXPECT_EQ(Boxes().shown[0].flags, ui::kMbOk | ui::kMbIconExclamation);

    // The next start has nothing new to say; a newer dump alone is named then.
    Boxes().Clear();
    Restart();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    PumpUntil([&] { return std::chrono::steady_clock::now() > until; });
    EXPECT_TRUE(Boxes().shown.empty());

    WriteProgramFile("Ondrava_2026_05_06_07_08_09.dmp", std::string("dump"));
    Restart();
    ASSERT_TRUE(WaitForBoxes(1));
    ASSERT_EQ(Boxes().shown.size(), 1u);
    EXPECT_EQ(Boxes().shown[0].text,
              COndravaApp::CrashDumpNotice(platform::FromPath(ProgramFile("Ondrava_2026_05_06_07_08_09.dmp"))));
}

TEST_F(CrashReportTest, TheNoticeIsInTheLanguageTheProgramRunsIn) {
    WriteProgramFile("Language/Language.xml",
                     std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Languages selectedId=\"1\">\n"
                                 "  <Language Id=\"0\" name=\"简体中文\" dirName=\"Chinese\" usPrimaryLanguage=\"4\" "
                                 "usSubLanguage=\"2\" switchTip=\"a\\nb\"/>\n"
                                 "  <Language Id=\"1\" name=\"English\" dirName=\"English\" usPrimaryLanguage=\"9\" "
                                 "usSubLanguage=\"1\" switchTip=\"a\\nb\"/>\n</Languages>\n"));
    WriteProgramFile("Ondrava_2026_07_08_09_10_11.dmp", std::string("dump"));
    const std::wstring dump = platform::FromPath(ProgramFile("Ondrava_2026_07_08_09_10_11.dmp"));
    Boxes().Clear();
    Restart();
    ASSERT_TRUE(WaitForBoxes(1));
    EXPECT_EQ(Boxes().shown[0].text,
              L"The program stopped because of an error; the error information was saved in " + dump + L".");
}

}  // namespace
}  // namespace apptest
