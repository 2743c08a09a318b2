// The export and report commands of the main frame: without data they say so; the
// spreadsheet report runs end to end on a generated folder through the report
// wizard; the RTF report is made through its writer; the table export writes the
// view in front; and every failure reaches the user with its own message.
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include <wx/button.h>
#include <wx/dialog.h>

#include "AppTestSupport.h"
#include "app/CommandIds.h"
#include "app/ConversionText.h"
#include "controls/BusyJob.h"
#include "app/DockPaneMgr.h"
#include "app/MainFrame.h"
#include "app/NewDataSelectDlg.h"
#include "app/OndravaApp.h"
#include "waverecord/ui/WaveMainView.h"
#include "core/SystemErrorText.h"
#include "core/TextJoin.h"
#include "core/ZVResourceManager.h"
#include "device/DownloadOutcome.h"
#include "device/EthernetCommunication.h"
#include "lib/convert/DataTransform.h"
#include "platform/base/Encoding.h"
#include "platform/base/MemoryStatus.h"
#include "platform/ui/BusyIndicator.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FilePicker.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/PaneViewRegistry.h"
#include "platform/ui/RibbonBar.h"
#include "platform/ui/Window.h"
#include "report/ReportConfig.h"
#include "terminal/ConvertedFolder.h"
#include "views/ObserverView.h"
#include "terminal/ZVDataManager.h"
#include "tests/device/DeviceTestSupport.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"
#include "tests/support/WriteFault.h"
#include "tools/gen/StatisticFolder.h"
#include "tools/gen/TerminalMedium.h"

namespace {

using apptest::Boxes;
using apptest::FinishWizardWhenItOpens;
using apptest::FolderChoice;
using apptest::Frame;
namespace fs = std::filesystem;

std::wstring Text(unsigned id) { return CZVResourceManager::GetResourceManager()->LoadString(id); }

void Command(unsigned id) {
    ui::SendMessage(&Frame(), ui::kMsgCommand, ui::MakeWParam(id, ui::kNotifyClicked), 0);
    apptest::Drain();
}

std::wstring LastBox() { return Boxes().shown.empty() ? std::wstring() : Boxes().shown.back().text; }

// The box after the spreadsheet report of the generated folder, which holds no
// harmonic subgroups: the bar charts the wizard asks for by default and that could not
// be made are named before the success.
std::wstring SpreadsheetReportDone() {
    return FillTextFields(Text(10884), {L"电压谐波子组柱状图_L1, 电压谐波子组柱状图_L2, 电压谐波子组柱状图_L3, "
                                        L"电流谐波子组柱状图_L1, 电流谐波子组柱状图_L2, 电流谐波子组柱状图_L3"}) +
           L"\n\n" + Text(6097);
}

// An RTF writer of the test's own: it writes the file it is given, or fails.
class DocumentReporter : public CBaseReporter {
public:
    int Prepare(std::wstring, std::wstring) override { return prepare; }
    int ReportOutput(const std::wstring& path, int) override {
        if (duringOutput) {
            duringOutput();
        }
        if (!write) {
            SetReportName(L"磁盘已满");
            return 0;
        }
        std::ofstream(platform::ToPath(path)) << "{\\rtf1}";
        return 1;
    }
    int prepare = 1;
    bool write = true;
    std::function<void()> duringOutput;  // on the report's worker
};

class Writers : public IReportWriterFactory {
public:
    class Document : public IReportWriter {
    public:
        CBaseReporter& GetReporter() override { return reporter; }
        DocumentReporter reporter;
    };
    bool CanCreate(ReportWriterKind) const override { return true; }
    std::unique_ptr<IReportWriter> CreateWorkbookWriter() override { return nullptr; }
    std::unique_ptr<IReportWriter> CreatePictureWriter(int, int, int) override { return nullptr; }
    std::unique_ptr<IReportWriter> CreateDocumentWriter(int trend, int event) override {
        sections = {trend, event};
        auto document = std::make_unique<Document>();
        document->reporter.prepare = prepare;
        document->reporter.write = write;
        document->reporter.duringOutput = duringOutput;
        return document;
    }
    std::array<int, 2> sections{-1, -1};
    int prepare = 1;
    bool write = true;
    std::function<void()> duringOutput;
};

class ExportCommandTest : public apptest::AppTest {
protected:
    void OpenGeneratedFolder() { apptest::OpenGeneratedStatisticFolder(data.Path()); }

    testsupport::TempDir data;
    testsupport::TempDir output;
};

// Each refusal is a warning titled after the report pressed, in statistic and in
// waveform mode alike.
struct ReportRefusalCase {
    unsigned command;
    std::wstring caption;
};
const ReportRefusalCase kReportRefusals[] = {
    {kCmdExcelReport, L"导出报告内容"},
    {kCmdWordReport, L"生成报表文件"},
    {kCmdWaveExcelReport, L"导出报告内容"},
    {kCmdWaveWordReport, L"生成报表文件"},
};

TEST_F(ExportCommandTest, ReportsWithoutDataSayTheDataAreNotRight) {
    for (const ReportRefusalCase& c : kReportRefusals) {
        Boxes().Clear();
        Command(c.command);
        ASSERT_EQ(Boxes().shown.size(), 1u) << c.command;
        EXPECT_EQ(LastBox(), Text(6094)) << c.command;
        EXPECT_EQ(Boxes().shown.back().caption, c.caption) << c.command;
        EXPECT_EQ(Boxes().shown.back().flags, ui::kMbOk | ui::kMbIconExclamation) << c.command;
    }
}

TEST_F(ExportCommandTest, ReportsAskedForWithOnlyAWaveformRecordSayTheyNeedStatisticData) {
    Frame().SetWavePath(L"/数据/录波/rec1");
    for (const ReportRefusalCase& c : kReportRefusals) {
        Boxes().Clear();
        Command(c.command);
        ASSERT_EQ(Boxes().shown.size(), 1u) << c.command;
        EXPECT_EQ(LastBox(), Text(6296)) << c.command;
        EXPECT_EQ(Boxes().shown.back().caption, c.caption) << c.command;
        EXPECT_EQ(Boxes().shown.back().flags, ui::kMbOk | ui::kMbIconExclamation) << c.command;
    }
    Frame().SetWavePath(L"");
}

TEST_F(ExportCommandTest, SpreadsheetReportIsWrittenThroughTheWizard) {
    OpenGeneratedFolder();
    {
        FolderChoice choice(output.Path());
        Boxes().answer = ui::kIdNo;  // do not open the folder
        FinishWizardWhenItOpens(6096);
        Boxes().Clear();
        Command(kCmdExcelReport);
    }
    ASSERT_EQ(LastBox(), SpreadsheetReportDone()) << "the reporter said: " << platform::WideToUtf8(LastBox());
    EXPECT_EQ(Frame().GetReportResult(), 1);
    const fs::path folder = platform::ToPath(Frame().GetReportPath());
    EXPECT_EQ(folder.parent_path(), output.Path());
    EXPECT_EQ(folder.filename().string().rfind("Board1_", 0), 0u) << folder;
    int workbooks = 0;
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        workbooks += entry.path().extension() == ".xlsx" ? 1 : 0;
        pictures += entry.path().extension() == ".png" ? 1 : 0;
    }
    EXPECT_EQ(workbooks, 1);
    EXPECT_GT(pictures, 0);
    EXPECT_EQ(Boxes().shown.back().caption, Text(6096));
}

TEST_F(ExportCommandTest, RtfReportIsWrittenThroughTheWizard) {
    OpenGeneratedFolder();
    {
        FolderChoice choice(output.Path());
        Boxes().answer = ui::kIdNo;  // do not open the report
        FinishWizardWhenItOpens(6093);
        Boxes().Clear();
        Command(kCmdWordReport);
    }
    ASSERT_EQ(LastBox(), Text(10046)) << "the reporter said: " << platform::WideToUtf8(LastBox());
    EXPECT_EQ(Frame().GetReportResult(), 1);
    const fs::path document = platform::ToPath(Frame().GetReportPath());
    EXPECT_EQ(document.parent_path(), output.Path());
    EXPECT_EQ(document.extension(), ".rtf");
    std::ifstream file(document, std::ios::binary);
    std::string head(5, '\0');
    file.read(head.data(), 5);
    EXPECT_EQ(head, "{\\rtf");
}

// A file where the report's folder would be: the wizard says why on Finish, in words,
// and stays open (the user cancels it then); nothing is written.
TEST_F(ExportCommandTest, SpreadsheetReportIntoAnUnwritableFolderTellsWhy) {
    OpenGeneratedFolder();
    std::ofstream(output.Path() / "file") << "not a folder";
    {
        FolderChoice choice(output.Path() / "file");
        ui::Dialog* wizard = nullptr;
        ui::SetDialogResponder([&wizard](ui::Dialog& dialog) {
            wizard = &dialog;
            return false;
        });
        bool keptOpen = false;
        // The first Finish meets the file; then the user cancels (the second Finish
        // the helper presses finds no folder chosen).
        FinishWizardWhenItOpens(6096, [&](wxDialog& shown) {
            EXPECT_TRUE(apptest::ClickButton(shown, Text(6096)));
            keptOpen = shown.IsShown();
            ui::SetPickerResponder([](const ui::PickerRequest&) { return std::wstring(); });
            ASSERT_NE(wizard, nullptr);
            wizard->EndDialog(static_cast<int>(ui::kIdCancel));
        });
        Boxes().Clear();
        Command(kCmdExcelReport);
        ui::SetDialogResponder(nullptr);
        EXPECT_TRUE(keptOpen);
    }
    EXPECT_EQ(Frame().GetReportResult(), 0);
    ASSERT_EQ(Boxes().shown.size(), 1u);
    EXPECT_EQ(LastBox(), L"保存报表失败,失败原因：\n\n该位置是同名的文件，不能建成文件夹：" +
                             platform::FromPath(output.Path() / "file"));
    EXPECT_EQ(testsupport::ReadAll(output.Path() / "file"), "not a folder");
}

TEST_F(ExportCommandTest, RtfReportIsMadeThroughItsWriterAndItsFailuresAreTold) {
    OpenGeneratedFolder();
    struct Case {
        const char* name;
        int prepare;
        bool write;
        std::wstring box;
    };
    const Case cases[] = {
        {"written", 1, true, Text(10046)},
        {"output fails", 1, false, L"磁盘已满"},
        {"initialisation fails", 0, true, Text(6294)},
    };
    for (const Case& c : cases) {
        auto writers = std::make_unique<Writers>();
        Writers& made = *writers;
        made.prepare = c.prepare;
        made.write = c.write;
        Frame().SetReportWriters(std::move(writers));
        // A folder of its own: the report of an earlier case is not replaced without a question.
        testsupport::TempDir folder;
        FolderChoice choice(folder.Path());
        Boxes().answer = ui::kIdNo;
        const apptest::WizardsBackCancelled back;
        FinishWizardWhenItOpens(6093);
        Boxes().Clear();
        Command(kCmdWordReport);
        EXPECT_EQ(LastBox(), c.box) << c.name;
        EXPECT_EQ(back.Count(), c.write && c.prepare == 1 ? 0 : 1) << c.name << ": the wizard back after a failure";
        EXPECT_EQ(made.sections[0], 0) << c.name << ": the trend charts as the wizard left them";
        if (c.write && c.prepare == 1) {
            EXPECT_TRUE(fs::is_regular_file(platform::ToPath(Frame().GetReportPath()))) << c.name;
            EXPECT_EQ(platform::ToPath(Frame().GetReportPath()).extension(), ".rtf") << c.name;
        }
    }
    apptest::Restart();
}

// A second report of the same data on the same day into the same folder would replace
// the first, which the user may have edited: the user is asked first. No offers the
// choice of folder again, and the report goes where the user then chooses (or, when
// the user chooses none, nowhere), the first untouched; Yes replaces it. The RTF
// report asks of its file, the spreadsheet report of the pictures it would replace
// (its workbook takes a new name).
TEST_F(ExportCommandTest, AnEarlierReportIsReplacedOnlyAfterTheUserSaidYes) {
    OpenGeneratedFolder();
    struct Kind {
        const char* name;
        unsigned command;
        unsigned finishText;
        std::wstring done;
    };
    const Kind kinds[] = {{"RTF report", kCmdWordReport, 6093, Text(10046)},
                          {"spreadsheet report", kCmdExcelReport, 6096, SpreadsheetReportDone()}};
    const std::string edited = "edited by the user";
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        testsupport::TempDir first;
        testsupport::TempDir second;
        // Makes the report; the folder picker answers the folders in turn (then
        // nothing: a cancel), and a box is answered Yes when `yes` says so, else No.
        const auto make = [&](std::vector<fs::path> folders, const std::function<bool(const std::wstring&)>& yes) {
            std::size_t asked = 0;
            ui::SetPickerResponder([&](const ui::PickerRequest&) {
                return asked < folders.size() ? platform::FromPath(folders[asked++]) : std::wstring();
            });
            Boxes().whileShown = [&](const ui::MessageBoxRequest& box) {
                Boxes().answer = yes(box.text) ? ui::kIdYes : ui::kIdNo;
            };
            FinishWizardWhenItOpens(kind.finishText);
            Boxes().Clear();
            Command(kind.command);
            ui::SetPickerResponder({});
            Boxes().whileShown = {};
            return asked;
        };
        const auto never = [](const std::wstring&) { return false; };

        make({first.Path()}, never);
        ASSERT_EQ(LastBox(), kind.done);
        const fs::path report = platform::ToPath(Frame().GetReportPath());
        // What the user edited: the RTF file, or a picture of the spreadsheet report.
        fs::path mine = report;
        if (fs::is_directory(report)) {
            for (const auto& entry : fs::directory_iterator(report)) {
                if (entry.path().extension() == ".png") {
                    mine = entry.path();
                }
            }
        }
        ASSERT_TRUE(fs::is_regular_file(mine));
        std::ofstream(mine, std::ios::binary | std::ios::trunc) << edited;
        const auto question = [&] {
            if (fs::is_directory(report)) {
                std::vector<std::wstring> pictures;
                for (const auto& entry : fs::directory_iterator(report)) {
                    if (entry.path().extension() == ".png") {
                        pictures.push_back(platform::FromPath(entry.path().filename()));
                    }
                }
                std::sort(pictures.begin(), pictures.end());
                EXPECT_GT(pictures.size(), 3u);
                return L"文件夹“" + platform::FromPath(report) + L"”中已有 " + std::to_wstring(pictures.size()) +
                       L" 个报告将替换的文件，第一个是“" + pictures.front() + L"”。是否全部替换？";
            }
            return L"文件夹“" + platform::FromPath(report.parent_path()) + L"”中已有“" +
                   platform::FromPath(report.filename()) + L"”，报告将替换它。是否替换？";
        }();
        const auto isQuestion = [&](const std::wstring& text) { return text == question; };

        // No, then another folder: the report goes there, the first stays as the user left it.
        EXPECT_EQ(make({first.Path(), second.Path()}, never), 2u) << "the choice of folder offered again";
        ASSERT_GE(Boxes().shown.size(), 2u);
        EXPECT_EQ(Boxes().shown.front().text, question);
        EXPECT_EQ(Boxes().shown.front().caption, Text(kind.finishText));
        EXPECT_EQ(LastBox(), kind.done);
        EXPECT_EQ(platform::ToPath(Frame().GetReportPath()).parent_path(), second.Path());
        EXPECT_EQ(testsupport::ReadAll(mine), edited);

        // No, then no folder chosen: no report is made.
        EXPECT_EQ(make({first.Path()}, never), 1u);
        ASSERT_EQ(Boxes().shown.size(), 1u) << "nothing after the question";
        EXPECT_EQ(Boxes().shown.front().text, question);
        EXPECT_EQ(testsupport::ReadAll(mine), edited);

        // Yes: the report replaces the first.
        make({first.Path()}, isQuestion);
        ASSERT_EQ(Boxes().shown.size(), 2u);
        EXPECT_EQ(Boxes().shown.front().text, question);
        EXPECT_EQ(LastBox(), kind.done);
        EXPECT_EQ(platform::ToPath(Frame().GetReportPath()), report);
        EXPECT_NE(testsupport::ReadAll(mine), edited) << "replaced";
    }
}

// The main window closed while a report is under way (the window manager's close
// reaches the frame then), from the confirmation of the report's folder on: at the
// confirmation itself, and while the report's worker is held until the frame has
// taken the close. The report ends, its result is shown and answered with the frame
// still there, and only then comes the exit question, after which the frame goes.
TEST_F(ExportCommandTest, ACloseDuringAReportWaitsForTheReportAndItsResultThenAsks) {
    for (const bool atConfirmation : {true, false}) {
        SCOPED_TRACE(atConfirmation ? "closed as the folder is confirmed" : "closed while the worker is held");
        apptest::Restart();
        OpenGeneratedFolder();
        bool frameWhileHeld = false;
        std::size_t boxesWhileHeld = 1;
        auto writers = std::make_unique<Writers>();
        writers->duringOutput = [&] {
            if (!atConfirmation) {
                ui::PostMessage(&Frame(), ui::kMsgClose, 0, 0);
            }
            // Held until the user-interface thread has handled what came before.
            std::promise<void> handled;
            ui::PostToUiThread([&] {
                frameWhileHeld = Frame().IsWindow();
                boxesWhileHeld = Boxes().shown.size();
                handled.set_value();
            });
            handled.get_future().wait();
        };
        Frame().SetReportWriters(std::move(writers));
        bool frameWhileShown = true;
        std::size_t boxesWhileShown = 0;
        Boxes().whileShown = [&](const ui::MessageBoxRequest& box) {
            if (box.text != Text(10046)) {
                return;
            }
            // The user reads the result for a while; the program's events go on.
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
            apptest::PumpUntil([&] { return std::chrono::steady_clock::now() > until; });
            frameWhileShown = Frame().IsWindow();
            boxesWhileShown = Boxes().shown.size();
        };
        // A folder of its own: the report of the first run is not replaced without a question.
        testsupport::TempDir folder;
        ui::SetPickerResponder([&](const ui::PickerRequest&) {
            if (atConfirmation) {
                ui::SendMessage(&Frame(), ui::kMsgClose, 0, 0);
            }
            return platform::FromPath(folder.Path());
        });
        Boxes().answer = ui::kIdOk;  // the result's question: not Yes, so nothing opens
        FinishWizardWhenItOpens(6093);
        Boxes().Clear();
        Command(kCmdWordReport);
        ui::SetPickerResponder({});
        EXPECT_TRUE(frameWhileHeld) << "the frame went while the report's worker ran";
        EXPECT_EQ(boxesWhileHeld, 0u) << "a question came while the report's worker ran";
        EXPECT_TRUE(frameWhileShown) << "the frame went while the report's result was shown";
        EXPECT_EQ(boxesWhileShown, 1u) << "a question came over the report's result";
        ASSERT_TRUE(apptest::PumpUntil([] { return !Frame().IsWindow(); })) << "the close was lost";
        ASSERT_EQ(Boxes().shown.size(), 2u);
        EXPECT_EQ(Boxes().shown[0].text, Text(10046));
        EXPECT_EQ(Boxes().shown[1].text, Text(6089)) << "the exit question after the result";
        EXPECT_TRUE(fs::is_regular_file(platform::ToPath(Frame().GetReportPath())));
        Boxes().whileShown = {};
    }
}

// A record view of the test's own that offers one series of three values.
class ExportingView : public ui::Window, public IObserverView {
public:
    class Samples : public IZVDataManager {
    public:
        std::uint64_t GetCount() override { return count; }
        bool GetValue(std::int64_t index, double* value) override {
            *value = 230.0 + static_cast<double>(index);
            return index >= 0 && static_cast<std::uint64_t>(index) < count;
        }
        std::uint64_t count = 3;
    };
    int OnUpdate(std::uint32_t, std::uintptr_t, std::uintptr_t) override { return 0; }
    void Release() override { DestroyWindow(); }
    int FillAttributes(ExportSource& request) override {
        request.startTime = L"2026-3-1 0:0:0.0";
        request.interval = 60.0;
        request.managers = {&samples};
        request.keys = {ExportKey{0, 2, -1, 0, 1}};
        return 1;
    }
    // The kind code 0: statistic records.
    std::intptr_t RequestRange(std::uint32_t code, std::uintptr_t, std::intptr_t) override {
        asked = code;
        return 0;
    }
    Samples samples;
    std::uint32_t asked = 0;
};

// The record views come to the front showing the test's view in every pane that can
// be exported (a trend pane's view is made when its tab first comes to the front).
std::vector<ExportingView*> ShowExportingViews() {
    const std::array<unsigned, 8> exportPanes{40002, 40003, 40006, 40007, 40008, 40009, 40010, 40011};
    std::vector<ui::PaneViewFactory> previous;
    std::vector<ExportingView*> views;
    for (const unsigned id : exportPanes) {
        previous.push_back(ui::FindPaneView(id));
        ui::RegisterPaneView(id, [&](ui::Window& host) -> std::unique_ptr<ui::Window> {
            auto made = std::make_unique<ExportingView>();
            if (!made->CreateChild(&host, 0, ui::kStyleChild | ui::kStyleVisible, wxRect())) {
                return nullptr;
            }
            views.push_back(made.get());
            return made;
        });
    }
    Command(kCmdRecordData);
    Frame().GetPaneManager().SelectPane(40007);
    apptest::Drain();
    for (std::size_t i = 0; i < exportPanes.size(); ++i) {
        ui::RegisterPaneView(exportPanes[i], previous[i]);
    }
    return views;
}

TEST_F(ExportCommandTest, TableExportWritesTheViewInFrontAndTellsEveryOutcome) {
    Frame().SetStatisticPath(L"/数据/Board1");
    Frame().SetStatisticLoaded(1);

    // No view in front yet: said at once, with what to open, and no folder asked for.
    {
        std::size_t folderAsked = 0;
        ui::SetPickerResponder([&](const ui::PickerRequest&) {
            ++folderAsked;
            return platform::FromPath(output.Path());
        });
        Boxes().Clear();
        Command(kCmdTableExport);
        ASSERT_TRUE(apptest::PumpUntil([] { return !Boxes().shown.empty(); }));
        ui::SetPickerResponder(nullptr);
        EXPECT_NE(LastBox(), Text(6121)) << "\"cannot get the current view\" says not what to do";
        for (const unsigned named : {22814u, 10078u, 6194u}) {
            EXPECT_NE(LastBox().find(Text(named)), std::wstring::npos)
                << "names " << named << ": " << platform::WideToUtf8(LastBox());
        }
        EXPECT_EQ(Boxes().shown.back().caption, Text(32766));
        EXPECT_EQ(folderAsked, 0u);
    }
    const std::vector<ExportingView*> views = ShowExportingViews();
    ASSERT_FALSE(views.empty());

    std::ofstream(output.Path() / "file") << "not a folder";
    struct Case {
        const char* name;
        fs::path folder;
        std::uint64_t count;
        std::wstring box;
        bool diskFull = false;
        bool typed = false;  // a new folder typed into the chooser: not there yet
    };
    const Case cases[] = {
        {"written", output.Path() / "tables", 3, Text(6116)},
        {"into a new folder typed into the chooser", output.Path() / "新表格", 3, Text(6116), false, true},
        {"no values", output.Path() / "empty", 0, Text(6120)},
        {"a file in the folder's place", output.Path() / "file", 3,
         L"导出失败，失败原因：\n\n该位置是同名的文件，不能建成文件夹：" + platform::FromPath(output.Path() / "file")},
        {"full disk", output.Path() / "full", 3, JoinFailureText(10458, ENOSPC), true},
    };
    for (const Case& c : cases) {
        if (!c.typed) {
            fs::create_directories(c.folder.filename() == "file" ? output.Path() : c.folder);
        }
        for (ExportingView* view : views) {
            view->samples.count = c.count;
        }
        FolderChoice choice(c.folder);
        Boxes().answer = ui::kIdNo;
        Boxes().Clear();
        std::optional<testsupport::WriteFault> full;
        if (c.diskFull) {
            full.emplace(c.folder, testsupport::WriteFault::Kind::DiskFull);
        }
        // The busy indicator, an untitled window, is gone before the result is told.
        bool busyUnderTheResult = false;
        Boxes().whileShown = [&](const ui::MessageBoxRequest&) {
            busyUnderTheResult = busyUnderTheResult || IsBusyJobRunning() || apptest::App().GetBusyIndicator()->IsShowing();
        };
        Command(kCmdExportData);
        ASSERT_TRUE(apptest::PumpUntil([] { return !Boxes().shown.empty(); })) << c.name;
        Boxes().whileShown = nullptr;
        EXPECT_EQ(LastBox(), c.box) << c.name;
        EXPECT_FALSE(busyUnderTheResult) << c.name;
        EXPECT_EQ(Frame().GetTableFolder(), platform::FromPath(c.folder)) << c.name;
    }
    EXPECT_TRUE(std::any_of(views.begin(), views.end(),
                            [](const ExportingView* view) { return view->asked == IObserverView::kQueryKind; }))
        << "the view in front was asked for its kind";
    EXPECT_EQ(apptest::ReadProgramFile("Ondrava.ini").find("StatisticDataPath") != std::string::npos, true)
        << "the chosen folder is kept";
    // The frame lets go of the test's view as the program closes it.
    apptest::Restart();
}

// One system error reads the same to the user whichever writer met it: the
// conversion, the RTF report, the spreadsheet report, the table export and the
// download each meet it on a write below their folder, and each tells it in the
// words of the one table (SystemErrorText) after its own first line, but for the
// full disk of the conversion, whose place the user did not choose: that names the
// folders that were full. None names a hidden temporary; the reports, the table and
// the download leave nothing in the folder.
TEST_F(ExportCommandTest, ASystemErrorReadsTheSameWhicheverWriterMetIt) {
    OpenGeneratedFolder();
    const std::vector<ExportingView*> views = ShowExportingViews();
    ASSERT_FALSE(views.empty());
    testsupport::TempDir medium;
    ASSERT_TRUE(gen::WriteTerminalMedium(medium.Path(), gen::TerminalMediumOptions{}));
    devicetest::FtpServerProcess server(medium.Path());
    ASSERT_NE(server.Port(), 0) << "the FTP server did not start";

    const auto report = [](unsigned command, unsigned finishText) {
        return [command, finishText](const fs::path& folder, int error) {
            FolderChoice choice(folder);
            const apptest::WizardsBackCancelled back;
            FinishWizardWhenItOpens(finishText);
            Boxes().Clear();
            const testsupport::WriteFault fault(folder, error);
            Command(command);
            EXPECT_EQ(back.Count(), 1) << "the wizard back after the failure";
            return LastBox();
        };
    };
    struct Writer {
        const char* name;
        std::function<std::wstring(const fs::path& folder, int error)> fail;
        bool leavesNothing = true;  // the folder is as empty as before
        bool placeChosen = true;    // the user chose where it writes
    };
    const Writer writers[] = {
        {"conversion",
         [](const fs::path& folder, int error) {
             gen::StatisticFolderOptions options;
             options.items = {1, 7};
             options.records = 5;
             EXPECT_TRUE(gen::WriteStatisticFolder(folder / "terminal", options));
             // The user's cache, where a folder that cannot be written converts, fails too.
             const testsupport::ScopedEnvironment cache("XDG_CACHE_HOME", platform::PathToUtf8(folder / "cache"));
             const testsupport::WriteFault fault(folder, error);
             fs::path used;
             return ConversionFailureText(converted::ConvertInto(folder / "terminal",
                                                                 folder / "terminal/Statistic/newfiles",
                                                                 [] { return GetTransInstance(); }, nullptr, used));
         },
         false, false},
        {"RTF report", report(kCmdWordReport, 6093)},
        {"spreadsheet report", report(kCmdExcelReport, 6096)},
        {"table export",
         [](const fs::path& folder, int error) {
             FolderChoice choice(folder);
             Boxes().Clear();
             const testsupport::WriteFault fault(folder, error);
             Command(kCmdExportData);
             EXPECT_TRUE(apptest::PumpUntil([] { return !Boxes().shown.empty(); }));
             return LastBox();
         }},
        {"download",
         [&server](const fs::path& folder, int error) {
             devicetest::ScriptedProgress progress;
             CEthernetCommunication transport;
             CZVDeviceInfo device;
             device.m_address = L"127.0.0.1";
             device.m_model = kModelK7800;
             device.m_transport = kTransportNetwork;
             transport.SetPort(server.Port());
             transport.SetDevice(device, kModeStatistic, &progress);
             std::vector<ZVFolderInfo> records;
             if (transport.Connect() != 1 || transport.ListFolders(records) != 1 || records.size() < 2) {
                 ADD_FAILURE() << "the terminal's records were not listed";
                 return std::wstring();
             }
             const testsupport::WriteFault fault(folder, error);
             return device::OutcomeOfDownload(transport.DownloadRecord(records[1], platform::FromPath(folder))).message;
         }},
    };
    const std::pair<const char*, int> errors[] = {
        {"full disk", ENOSPC}, {"access denied", EACCES}, {"read-only disk", EROFS},
        {"missing folder", ENOENT}, {"failing device", EIO},
    };
    Boxes().answer = ui::kIdNo;  // a report or a table made is not opened
    for (const Writer& writer : writers) {
        for (const auto& [what, error] : errors) {
            testsupport::TempDir folder;
            const std::wstring message = writer.fail(folder.Path(), error);
            if (!writer.placeChosen && error == ENOSPC) {
                // Not sent to another place where he chose none: told which were full.
                EXPECT_EQ(message.find(SystemErrorText(error)), std::wstring::npos)
                    << writer.name << ", " << what << ": " << platform::WideToUtf8(message);
                EXPECT_NE(message.find(platform::FromPath(folder / "cache/ondrava")), std::wstring::npos)
                    << writer.name << ", " << what << ": " << platform::WideToUtf8(message);
            } else {
                EXPECT_NE(message.find(SystemErrorText(error)), std::wstring::npos)
                    << writer.name << ", " << what << ": " << platform::WideToUtf8(message);
            }
            EXPECT_EQ(message.find(L".tmp-"), std::wstring::npos)
                << writer.name << ", " << what << ": a hidden temporary named: " << platform::WideToUtf8(message);
            if (writer.leavesNothing) {
                EXPECT_TRUE(fs::is_empty(folder.Path())) << writer.name << ", " << what << ": something was left";
            }
        }
    }
    apptest::Restart();
}

// A day of K7900 block data opened where the memory cannot hold its block data: the
// views show the index files' one record in ten, and Export Data says so, in its
// confirmation and in the first line of each file it wrote; opened whole, the
// export holds every interval and says nothing of the kind.
TEST_F(ExportCommandTest, AnExportFromTheIndexFilesSaysItHoldsOneValueInTen) {
    constexpr std::uint64_t kRecords = 1440;
    gen::StatisticFolderOptions options;
    options.deviceType = L"K7900";
    options.records = kRecords;
    options.blockCountPerFile = 720;
    ASSERT_TRUE(gen::WriteStatisticFolder(data.Path() / "Day", options));
    const std::uint64_t dataBytes =
        static_cast<std::uint64_t>(gen::BlockSizeOf(options.items)) * options.blockTypeCount * options.records;
    ui::SetDialogResponder([](ui::Dialog& dialog) {
        if (auto* selection = dynamic_cast<CNewDataSelectDlg*>(&dialog)) {
            // The whole record, whatever was proposed.
            selection->GetSlider().SetPosition(0.0, 1.0);
            ui::SendMessage(selection, kMsgRangeChanged);
            selection->OnOK();
            return true;
        }
        return false;
    });
    constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
    struct Case {
        const char* name;
        platform::MemoryStatus memory;
        bool index;
    };
    const Case cases[] = {
        {"memory short: the index files", {dataBytes / 2, 2 * dataBytes}, true},
        {"plenty of memory: the block files whole", {16 * kGiB, 24 * kGiB}, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        {
            FolderChoice choice(data.Path() / "Day");
            platform::SetMemoryStatusSource([memory = row.memory] { return memory; });
            Boxes().answer = ui::kIdYes;  // open anyway when warned
            Command(kCmdOpenLocal);
            platform::SetMemoryStatusSource({});
        }
        ASSERT_EQ(Frame().IsStatisticLoaded(), 1);
        ASSERT_EQ(Frame().GetStatisticModel().GetFullResolution(), row.index ? 0u : 1u);

        testsupport::TempDir folder;
        FolderChoice choice(folder.Path());
        Boxes().answer = ui::kIdNo;  // the files are not opened
        Boxes().Clear();
        Frame().GetPaneManager().SelectPane(40006);
        Command(kCmdExportData);
        ASSERT_TRUE(apptest::PumpUntil([] { return !Boxes().shown.empty(); }));
        std::size_t files = 0;
        for (const auto& entry : fs::directory_iterator(folder.Path())) {
            ++files;
            // The table is written in the code page of the terminals' files.
            const std::wstring text = platform::Decode(testsupport::ReadAll(entry.path()), platform::TextEncoding::Gbk);
            const std::wstring firstLine = text.substr(0, text.find(L'\n'));
            EXPECT_EQ(firstLine.find(Text(10541)) != std::wstring::npos, row.index) << platform::WideToUtf8(firstLine);
            const auto lines = static_cast<std::uint64_t>(std::count(text.begin(), text.end(), L'\n'));
            EXPECT_EQ(lines, 2 + (row.index ? kRecords / 10 : kRecords)) << "title, header and one row an interval shown";
        }
        ASSERT_GT(files, 0u);
        // The confirmation: the words first, then the question whether to open what was written.
        const std::wstring question = FillCountedText(Text(files == 1 ? 6116 : 6117), files, {std::to_wstring(files)});
        EXPECT_EQ(LastBox(), (row.index ? Text(10542) + L"\n" : std::wstring()) + question);
    }
    ui::SetDialogResponder(nullptr);
    // The record goes with the frame before its folder does.
    ui::SendMessage(&Frame(), ui::kMsgClose, kCloseReasonLanguageRestart, 0);
    apptest::Restart();
}

// The ribbon's Export Data with a pane in front that has no table (the harmonic
// histograms): the user hears at once, without choosing a folder, that this view
// has no table and which views have one. In the All Data view, where the waveforms
// in front have tables, the histogram tab the user chose is no less the view meant.
TEST_F(ExportCommandTest, ExportDataWithTheHistogramsInFrontSaysAtOnceWhichViewsHaveTables) {
    Frame().SetStatisticPath(L"/数据/Board1");
    Frame().SetStatisticLoaded(1);
    for (const unsigned viewCommand : {kCmdRecordData, kCmdAllData}) {
        SCOPED_TRACE(viewCommand);
        Command(viewCommand);
        ASSERT_EQ(Frame().GetPaneManager().SelectPane(40012), 1);
        apptest::Drain();
        const std::wstring before = Frame().GetTableFolder();
        std::size_t folderAsked = 0;
        ui::SetPickerResponder([&](const ui::PickerRequest&) {
            ++folderAsked;
            return platform::FromPath(output.Path());
        });
        Boxes().Clear();
        ASSERT_TRUE(Frame().GetRibbonBar()->ClickButton(kCmdExportData)) << "the button answers";
        ASSERT_TRUE(apptest::PumpUntil([] { return !Boxes().shown.empty(); }));
        ui::SetPickerResponder(nullptr);
        EXPECT_EQ(folderAsked, 0u) << "a folder was asked for";
        EXPECT_EQ(Frame().GetTableFolder(), before);
        const std::wstring text = LastBox();
        EXPECT_EQ(text.rfind(Text(10234), 0), 0u) << "the view is named first";
        for (const unsigned caption : {6194u, 6195u, 10078u, 10082u}) {
            EXPECT_NE(text.find(Text(caption)), std::wstring::npos) << "names the view " << caption;
        }
        EXPECT_EQ(Boxes().shown.back().caption, Text(32766));
        EXPECT_TRUE(fs::is_empty(output.Path())) << "nothing is written";
    }
    apptest::Restart();
}

// Field Data in front shows its values as a table, yet has no table file to export:
// the message names it as the view in front and says it is not exported, rather than
// that it "has no table".
TEST_F(ExportCommandTest, ExportDataWithFieldDataInFrontSaysWhichViewIsMeant) {
    Frame().SetStatisticPath(L"/数据/Board1");
    Frame().SetStatisticLoaded(1);
    Command(kCmdEventData);
    Frame().GetPaneManager().ShowPane(40005);
    ASSERT_EQ(Frame().GetPaneManager().SelectPane(40005), 1);
    apptest::Drain();
    Boxes().Clear();
    ASSERT_TRUE(Frame().GetRibbonBar()->ClickButton(kCmdExportData));
    ASSERT_TRUE(apptest::PumpUntil([] { return !Boxes().shown.empty(); }));
    EXPECT_EQ(LastBox().rfind(L"现场数据（当前显示的视图）不能导出为数据表。可导出数据表的视图：", 0), 0u)
        << platform::WideToUtf8(LastBox());
    EXPECT_TRUE(fs::is_empty(output.Path()));
    apptest::Restart();
}

// Export Data with every Record Data tab closed says what to open to export again.
TEST_F(ExportCommandTest, ExportDataWithEveryRecordDataTabClosedSaysWhatToOpen) {
    Frame().SetStatisticPath(L"/数据/Board1");
    Frame().SetStatisticLoaded(1);
    Command(kCmdRecordData);
    for (const std::uint32_t pane : {40006u, 40007u, 40008u, 40009u, 40010u, 40011u, 40012u}) {
        Frame().GetPaneManager().ClosePane(pane);
    }
    apptest::Drain();
    Boxes().Clear();
    ASSERT_TRUE(Frame().GetRibbonBar()->ClickButton(kCmdExportData));
    ASSERT_TRUE(apptest::PumpUntil([] { return !Boxes().shown.empty(); }));
    EXPECT_NE(LastBox().find(Text(22814)), std::wstring::npos) << "names the button that opens them: "
                                                               << platform::WideToUtf8(LastBox());
    EXPECT_NE(LastBox().find(Text(10078)), std::wstring::npos) << "names the views that export";
    EXPECT_TRUE(fs::is_empty(output.Path()));
    apptest::Restart();
}

TEST_F(ExportCommandTest, TableExportOfAWaveformRecordGoesToItsWindow) {
    const fs::path record = data.Path() / "录波" / "rec1";
    fs::create_directories(record);
    Frame().SetWavePath(platform::FromPath(record));
    Frame().ShowWaveClient(true);
    // The first export starts beside the record, a later one in the folder chosen last;
    // a folder typed into the chooser that is not there yet is made.
    const fs::path typed = output.Path() / "新建文件夹";
    std::vector<std::wstring> started;
    const auto exportTo = [&](const fs::path& folder) {
        ui::SetPickerResponder([&, folder](const ui::PickerRequest& request) {
            started.push_back(request.initialFolder);
            return platform::FromPath(folder);
        });
        Boxes().Clear();
        Command(kCmdWaveExportData);
        ui::SetPickerResponder(nullptr);
    };
    apptest::WriteProgramFile("WaveSystem.ini", std::nullopt);
    exportTo(typed);
    ASSERT_TRUE(fs::is_directory(typed));
    exportTo(output.Path());
    EXPECT_EQ(started, (std::vector<std::wstring>{platform::FromPath(record), platform::FromPath(typed)}));
    // The waveform-record window makes its export folder below the chosen one and
    // tells the outcome itself.
    std::size_t made = 0;
    for (const auto& entry : std::filesystem::directory_iterator(output.Path())) {
        made += entry.is_directory() ? 1 : 0;
    }
    EXPECT_EQ(made, 2u) << "the chosen folder reached the waveform-record window (the typed one beside it)";
    EXPECT_NE(apptest::ReadProgramFile("WaveSystem.ini").find(platform::WideToUtf8(platform::FromPath(output.Path()))),
              std::string::npos)
        << "the chosen folder is kept for waveform records";
    apptest::Restart();
}

}  // namespace
