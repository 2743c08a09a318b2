// The user manual and the web page open through the desktop's opener with the file
// or address as its one argument; anything unsafe, missing or failing is told. The
// opener runs detached, so the viewer outlives the program, unless it is an office
// without windows: that one is ended, its lock file removed and the user told.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "AppTestSupport.h"
#include "app/CommandIds.h"
#include "app/DocumentLauncher.h"
#include "app/MainFrame.h"
#include "app/WindowlessOffice.h"
#include "platform/base/Encoding.h"
#include "platform/base/Process.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

// An "xdg-open" first on PATH that writes its arguments, one per line, into a
// record file and ends with the given code; or, with no code, none on PATH at all.
class FakeOpener {
public:
    explicit FakeOpener(std::optional<int> exitCode) {
        const std::string record = platform::PathToUtf8(m_dir / "record");
        if (exitCode) {
            // Only builtins and full paths: PATH holds nothing but this folder.
            const std::string script = "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record + ".tmp'\n" +
                                       "/bin/mv '" + record + ".tmp' '" + record + "'\nexit " +
                                       std::to_string(*exitCode) + "\n";
            fs::permissions(m_dir.Write("bin/xdg-open", script), fs::perms::owner_all);
        } else {
            fs::create_directories(m_dir / "bin");
        }
        m_path.emplace("PATH", platform::PathToUtf8(m_dir / "bin"));
    }

    bool Called() const { return fs::exists(m_dir / "record"); }
    // The argument count, then each argument, one per line.
    std::string Record() const { return testsupport::ReadAll(m_dir / "record"); }

private:
    testsupport::TempDir m_dir;
    std::optional<testsupport::ScopedEnvironment> m_path;
};

std::wstring Manual() { return platform::FromPath(ProgramFile("Language/Chinese/UserManual.chm")); }

using DocumentLauncherTest = AppTest;

TEST_F(DocumentLauncherTest, TheHelpCommandOpensTheLanguagesManualOrSaysWhatWentWrong) {
    struct Case {
        const char* name;
        bool manual;
        std::optional<int> opener;  // its exit code; none: no opener on PATH
        bool called;
        std::wstring message;  // the box shown, empty for none
    };
    const Case cases[] = {
        {"opened", true, 0, true, L""},
        {"no manual", false, 0, false,
         L"本软件不附带用户手册，README.md 说明了如何启动软件以及它不具备的功能。将手册保存为下面这个文件后，即可从这里打开：\n" +
             Manual()},
        {"the opener fails", true, 4, true, L"无法打开该文件，请检查系统中是否安装了相应的查看程序：\n" + Manual()},
        {"no opener", true, std::nullopt, false, L"无法打开该文件，请检查系统中是否安装了相应的查看程序：\n" + Manual()},
    };
    for (const Case& row : cases) {
        WriteProgramFile("Language/Chinese/UserManual.chm",
                         row.manual ? std::optional<std::string>("manual") : std::nullopt);
        Boxes().Clear();
        const FakeOpener opener(row.opener);
        ASSERT_TRUE(Frame().OnCmdMsg(kCmdHelpDocument, nullptr)) << row.name;
        if (row.called) {
            ASSERT_TRUE(PumpUntil([&] { return opener.Called(); })) << row.name;
            EXPECT_EQ(opener.Record(), "1\n" + platform::WideToUtf8(Manual()) + "\n") << row.name;
        }
        if (!row.message.empty()) {
            ASSERT_TRUE(PumpUntil([] { return !Boxes().shown.empty(); })) << row.name;
            EXPECT_EQ(Boxes().shown[0].text, row.message) << row.name;
        } else {
            // Past the opener's end: nothing more is said.
            ASSERT_TRUE(PumpUntil([] { return !Frame().GetLauncher().IsWatching(); })) << row.name;
            EXPECT_TRUE(Boxes().shown.empty()) << row.name;
        }
        EXPECT_EQ(opener.Called(), row.called) << row.name;
    }
    WriteProgramFile("Language/Chinese/UserManual.chm", std::nullopt);
}

TEST_F(DocumentLauncherTest, OnlyWebAddressesAreOpenedAsTheHomePage) {
    struct Case {
        std::wstring address;
        bool opened;
    };
    const Case cases[] = {
        {L"https://ondrava.example.com/", true},
        {L"HTTP://ondrava.example.com/products?id=7&lang=zh", true},
        {L"file:///etc/passwd", false},
        {L"javascript:alert(1)", false},
        {L"-e http://ondrava.example.com", false},
        {L"https://ondrava.example.com/a b", false},
        {L"https://ondrava.example.com/\nsecond", false},
        {L"https://", false},
        {L"http:///etc", false},
        {L"ondrava.example.com", false},
        {L"", false},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(CDocumentLauncher::IsWebAddress(row.address), row.opened) << platform::WideToUtf8(row.address);
    }

    const FakeOpener opener(0);
    Boxes().Clear();
    EXPECT_FALSE(Frame().GetLauncher().OpenWebPage(L"file:///etc/passwd"));
    ASSERT_EQ(Boxes().shown.size(), 1u);
    EXPECT_EQ(Boxes().shown[0].text, L"主页地址无效，只能打开以 http 或 https 开头的网址：\nfile:///etc/passwd");
    EXPECT_FALSE(opener.Called());

    ASSERT_TRUE(Frame().GetLauncher().OpenWebPage(L"https://ondrava.example.com/a?b=1;c"));
    ASSERT_TRUE(PumpUntil([&] { return opener.Called(); }));
    EXPECT_EQ(opener.Record(), "1\nhttps://ondrava.example.com/a?b=1;c\n");
}

// What could not be opened is named, and as what it is: the file, the folder or the
// web address, whether the opener failed or could not be started.
TEST_F(DocumentLauncherTest, AnOpenThatFailsNamesWhatCouldNotBeOpened) {
    testsupport::TempDir dir;
    const std::wstring file = platform::FromPath(dir.Write("报告 1.rtf", "{\\rtf1}"));
    const std::wstring folder = platform::FromPath(dir.Path());
    const std::wstring address = L"https://ondrava.example.com/";
    struct Case {
        const char* name;
        std::function<bool(CDocumentLauncher&)> open;
        std::wstring text;
    };
    const Case cases[] = {
        {"a file", [&](CDocumentLauncher& launcher) { return launcher.OpenFile(file); },
         L"无法打开该文件，请检查系统中是否安装了相应的查看程序：\n" + file},
        {"a folder", [&](CDocumentLauncher& launcher) { return launcher.OpenFolder(folder); },
         L"无法打开该文件夹，请检查系统中是否安装了文件管理器：\n" + folder},
        {"a web address", [&](CDocumentLauncher& launcher) { return launcher.OpenWebPage(address); },
         L"无法打开该网址，请检查系统中是否安装了网页浏览器：\n" + address},
    };
    for (const Case& row : cases) {
        for (const std::optional<int> exitCode : {std::optional<int>(4), std::optional<int>()}) {
            SCOPED_TRACE(std::string(row.name) + (exitCode ? ": the opener fails" : ": no opener"));
            const FakeOpener opener(exitCode);
            Boxes().Clear();
            row.open(Frame().GetLauncher());
            ASSERT_TRUE(PumpUntil([] { return !Boxes().shown.empty(); }));
            EXPECT_EQ(Boxes().shown[0].text, row.text);
            ASSERT_TRUE(PumpUntil([] { return !Frame().GetLauncher().IsWatching(); }));
        }
    }
}

// A process that has not ended (a zombie has).
bool ProcessRuns(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t name = line.rfind(')');
    return name != std::string::npos && name + 2 < line.size() && line[name + 2] != 'Z' && line[name + 2] != 'X';
}

// An office in a folder of its own: "soffice.bin" (a copy of sleep, so that it runs
// under that name), with a window plugin beside it or without one; and an
// "xdg-open" that starts it on the document as the desktop's mail-cap entry does,
// after the office's lock file has appeared beside the document, and notes the
// opener's process, the office's and its own session.
class FakeOffice {
public:
    explicit FakeOffice(bool windows) {
        const std::filesystem::path program = m_dir / "office/program";
        fs::create_directories(program);
        fs::copy_file("/bin/sleep", program / "soffice.bin");
        if (windows) {
            m_dir.Write("office/program/libvclplug_genlo.so", "");
        }
        const std::string record = platform::PathToUtf8(m_dir / "record");
        const std::string script =
            "#!/bin/sh\n"
            "lock=\"${1%/*}/.~lock.${1##*/}#\"\n"
            "[ -e \"$lock\" ] || : > \"$lock\"\n'" +
            platform::PathToUtf8(program / "soffice.bin") + "' 600 &\n"
            "read -r stat < /proc/$$/stat\n"
            "printf '%s %s %s\\n' $$ $! \"$stat\" > '" + record + ".tmp'\n"
            "/bin/mv '" + record + ".tmp' '" + record + "'\n"
            "wait\n";
        fs::permissions(m_dir.Write("bin/xdg-open", script), fs::perms::owner_all);
        m_path.emplace("PATH", platform::PathToUtf8(m_dir / "bin"));
    }
    ~FakeOffice() {
        if (m_office > 0 && ProcessRuns(m_office)) {
            ::kill(m_office, SIGKILL);
        }
    }

    // Waits until the office runs under its name, with the program's events run
    // meanwhile or, without `pump`, none: false when it never came.
    bool Started(bool pump = true) {
        const auto started = [&] {
            if (m_office == 0 && fs::exists(m_dir / "record")) {
                std::istringstream record(testsupport::ReadAll(m_dir / "record"));
                std::string pid, name, state, parent, group;
                record >> m_opener >> m_office >> pid >> name >> state >> parent >> group >> m_session;
            }
            std::error_code error;
            return m_office > 0 &&
                   fs::read_symlink("/proc/" + std::to_string(m_office) + "/exe", error).filename() == "soffice.bin";
        };
        if (pump) {
            return PumpUntil(started);
        }
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!started() && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return started();
    }
    pid_t Opener() const { return m_opener; }
    pid_t Office() const { return m_office; }
    pid_t Session() const { return m_session; }

private:
    testsupport::TempDir m_dir;
    std::optional<testsupport::ScopedEnvironment> m_path;
    pid_t m_opener = 0;
    pid_t m_office = 0;
    pid_t m_session = 0;
};

// A report written where the test can see its lock file.
struct OpenedReport {
    testsupport::TempDir dir;
    std::filesystem::path file = dir.Write("报告 1.rtf", "{\\rtf1 report}");
    std::filesystem::path lock = OfficeLockFile(file);
};

TEST_F(DocumentLauncherTest, AViewerWithWindowsRunsDetachedAndOutlivesTheProgram) {
    const OpenedReport report;
    FakeOffice office(true);
    Boxes().Clear();
    auto launcher = std::make_unique<CDocumentLauncher>(&Frame());
    ASSERT_TRUE(launcher->OpenFile(platform::FromPath(report.file)));
    ASSERT_TRUE(office.Started());
    EXPECT_EQ(office.Session(), office.Opener()) << "the opener leads a session of its own";
    EXPECT_NE(::getsid(0), office.Session());
    std::error_code error;
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(office.Opener()) + "/fd/0", error), "/dev/null");
    // Looked at several times, and once more as the program goes.
    const auto watched = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    PumpUntil([&] { return std::chrono::steady_clock::now() > watched; });
    launcher.reset();
    EXPECT_TRUE(ProcessRuns(office.Office())) << "the viewer went with the program";
    EXPECT_TRUE(fs::exists(report.lock)) << "the viewer's lock is its own";
    EXPECT_TRUE(Boxes().shown.empty());
}

TEST_F(DocumentLauncherTest, AnOfficeWithoutWindowsIsEndedAndItsLockRemoved) {
    struct Case {
        const char* name;
        bool programGoes;  // the program ends before the launcher has looked
        bool lockBefore;   // another program's lock was there before
    };
    const Case cases[] = {
        {"while the program runs", false, false},
        {"when the program goes", true, false},
        {"another program's lock", false, true},
    };
    for (const Case& row : cases) {
        const OpenedReport report;
        if (row.lockBefore) {
            std::ofstream(report.lock) << "someone else";
        }
        FakeOffice office(false);
        Boxes().Clear();
        auto launcher = std::make_unique<CDocumentLauncher>(&Frame());
        ASSERT_TRUE(launcher->OpenFile(platform::FromPath(report.file))) << row.name;
        if (row.programGoes) {
            // The office is up before the launcher's first look.
            ASSERT_TRUE(office.Started(false)) << row.name;
            launcher.reset();
            EXPECT_TRUE(Boxes().shown.empty()) << row.name;
        } else {
            ASSERT_TRUE(office.Started()) << row.name;
            ASSERT_TRUE(PumpUntil([&] { return !launcher->IsWatching(); })) << row.name;
            ASSERT_EQ(Boxes().shown.size(), 1u) << row.name;
            EXPECT_EQ(Boxes().shown[0].text,
                      L"本机安装的 LibreOffice 是无窗口的版本，无法显示文档，已将其关闭。安装带窗口的 LibreOffice（软件包 "
                      L"libreoffice-writer 和 libreoffice-calc）后即可从这里打开：\n" +
                          platform::FromPath(report.file))
                << row.name;
        }
        EXPECT_FALSE(ProcessRuns(office.Office())) << row.name;
        EXPECT_FALSE(ProcessRuns(office.Opener())) << row.name;
        EXPECT_TRUE(platform::ListSession(office.Session()).empty()) << row.name;
        EXPECT_EQ(fs::exists(report.lock), row.lockBefore) << row.name;
        if (row.lockBefore) {
            EXPECT_EQ(testsupport::ReadAll(report.lock), "someone else") << row.name;
        }
    }
}

// The headless LibreOffice the document tests use, started as the desktop's mail-cap
// entry starts it: it is found, ended, and leaves no lock.
TEST_F(DocumentLauncherTest, TheHeadlessLibreOfficeIsNotLeftRunning) {
    const fs::path soffice = "/usr/lib/libreoffice/program/soffice.bin";
    if (!fs::exists(soffice) || !IsWindowlessOffice(soffice)) {
        GTEST_SKIP() << "no LibreOffice without windows on this machine";
    }
    const OpenedReport report;
    testsupport::TempDir opener;
    const std::string script = "#!/bin/sh\nPATH=/usr/bin:/bin HOME='" + platform::PathToUtf8(opener.Path()) +
                               "' exec /usr/bin/soffice --nologo --writer \"$1\"\n";
    fs::permissions(opener.Write("bin/xdg-open", script), fs::perms::owner_all);
    const testsupport::ScopedEnvironment path("PATH", platform::PathToUtf8(opener / "bin"));
    Boxes().Clear();
    auto launcher = std::make_unique<CDocumentLauncher>(&Frame());
    ASSERT_TRUE(launcher->OpenFile(platform::FromPath(report.file)));
    ASSERT_TRUE(PumpUntil([] { return !Boxes().shown.empty(); })) << "the office was not found";
    EXPECT_NE(Boxes().shown[0].text.find(L"LibreOffice"), std::wstring::npos)
        << platform::WideToUtf8(Boxes().shown[0].text);
    ASSERT_TRUE(PumpUntil([&] { return !launcher->IsWatching(); }));
    launcher.reset();
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::error_code error;
        const fs::path cmdline = entry.path() / "cmdline";
        if (fs::exists(cmdline, error)) {
            EXPECT_EQ(testsupport::ReadAll(cmdline).find(platform::PathToUtf8(report.file)), std::string::npos)
                << "still running on the report: " << entry.path();
        }
    }
    EXPECT_FALSE(fs::exists(report.lock));
}

}  // namespace
}  // namespace apptest
