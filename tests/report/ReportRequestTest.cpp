#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ReportTestSupport.h"
#include "platform/base/Encoding.h"
#include "platform/base/Hourglaze.h"
#include "platform/base/MemoryStatus.h"
#include "core/SystemErrorText.h"
#include "core/ZVResourceManager.h"
#include "report/ReportJob.h"
#include "report/ReportRequest.h"
#include "report/ReportStage.h"
#include "terminal/DataLoss.h"
#include "tests/support/ProgramFolderFixture.h"
#include "tests/support/TempDir.h"

namespace {

// A writer whose reporter answers as told and notes each call, in order.
class FakeWriter : public IReportWriter {
public:
    class Reporter : public reporttest::Reporter {
    public:
        explicit Reporter(FakeWriter& writer) : m_Writer(writer) {}
        int CheckReady() override
        {
            m_Writer.Note("check");
            if (!m_Writer.ready) {
                SetReportName(m_Writer.reason);
            }
            return m_Writer.ready;
        }
        int ReportOutput(const std::wstring& path, int share) override
        {
            m_Writer.Note("output " + std::to_string(share));
            m_Writer.outputPath = path;
            if (m_Writer.writesFile) {
                std::ofstream(platform::ToPath(path) / "site.xlsx") << "workbook";
            }
            if (m_Writer.throwInOutput) {
                throw std::runtime_error("disk gone");
            }
            if (m_Writer.losesData) {
                CDataLoss::Instance().Note("/data/Statistic/001/statistic1.data");
                return FailsOnLostData() ? 0 : 1;
            }
            if (!m_Writer.output) {
                SetReportName(m_Writer.namesItsFile ? m_Writer.reason + path + L"/voltage.png" : m_Writer.reason);
            }
            return m_Writer.output;
        }

    private:
        FakeWriter& m_Writer;
    };

    FakeWriter(std::string name, std::vector<std::string>& log) : m_Name(std::move(name)), m_Log(log) {}
    CBaseReporter& GetReporter() override { return m_Reporter; }
    void ApplyOptions() override { Note("options"); }
    std::wstring GetOutputPath(const std::wstring& requested) const override
    {
        return written.empty() ? requested : written;
    }
    void Note(const std::string& call) { m_Log.push_back(m_Name + " " + call); }

    int ready = 1;
    int output = 1;
    bool throwInOutput = false;
    bool losesData = false;  // a file of the data is found lost while the output is made
    bool writesFile = false;  // the output leaves a file in its folder
    bool namesItsFile = false;  // a failed output names the file it could not write
    std::wstring reason = L"磁盘已满";
    std::wstring outputPath;
    std::wstring written;

private:
    std::string m_Name;
    std::vector<std::string>& m_Log;
    Reporter m_Reporter{*this};
};

ReportRequest SpreadsheetRequest(const std::filesystem::path& output, bool workbook, bool pictures)
{
    ReportRequest request;
    request.outputPath = platform::FromPath(output / "site_2026-03-01");
    request.workbook = workbook;
    request.histogramPictures = pictures ? 1 : 0;
    return request;
}

struct BusyRecord {
    BusyRecord() { platform::HeadlessHourglaze().Reset(); }
    platform::RecordingHourglaze::Snapshot Get() const { return platform::HeadlessHourglaze().Get(); }
};

TEST(ReportRequest, NameAndPathsComeFromTheDataAndToday)
{
    const CalendarDate date{2026, 3, 7};
    EXPECT_EQ(MakeReportName(L"/data/变电站A/Board1", date), L"Board1_2026-03-07");
    EXPECT_EQ(MakeReportName(L"/data/site/", date), L"site_2026-03-07");
    EXPECT_EQ(MakeReportName(L"D:\\data\\site", date), L"site_2026-03-07");
    EXPECT_EQ(JoinOutputPath(L"/home/u/文档", L"r"), L"/home/u/文档/r");
    EXPECT_EQ(JoinOutputPath(L"/home/u/", L"r"), L"/home/u/r");

    ReportWizardResult wizard;
    wizard.levelCode = 3;
    wizard.outputFolder = L"/out";
    wizard.minCapacity = L"125.500";
    wizard.filter = true;
    wizard.filterUpper = 264.0f;
    wizard.filterLower = 176.0f;
    wizard.excel = {1, 0, 1, 1};
    wizard.rtf = {1, 0};
    BasicInfo record;
    record.mvaText = L"100";
    record.userName = L"K7700";

    const ReportRequest excel = BuildReportRequest(ReportKind::Spreadsheet, wizard, record, L"/data/site", date);
    EXPECT_EQ(excel.name, L"site_2026-03-07");
    EXPECT_EQ(excel.outputPath, L"/out/site_2026-03-07");
    EXPECT_EQ(excel.dataPath, L"/data/site");
    EXPECT_EQ(excel.levelCode, 3);
    EXPECT_EQ(excel.record.userName, L"K7700");
    EXPECT_EQ(excel.record.mvaText, L"125.500");
    EXPECT_EQ(excel.record.tail2, 1);
    EXPECT_EQ(excel.record.tailValue1, 264.0);
    EXPECT_EQ(excel.record.tailValue2, 176.0);
    EXPECT_TRUE(excel.workbook);
    EXPECT_EQ(excel.trendPictures, 0);
    EXPECT_TRUE(excel.WantsPictures());

    wizard.filter = false;
    record.tail2 = 1;
    const ReportRequest rtf = BuildReportRequest(ReportKind::Document, wizard, record, L"/data/site", date);
    EXPECT_EQ(rtf.outputPath, L"/out/site_2026-03-07.rtf");
    EXPECT_EQ(rtf.record.tail2, 0) << "the wizard's filter decides";
    EXPECT_EQ(rtf.trendSection, 0);
    EXPECT_EQ(rtf.eventSection, 1);
    EXPECT_FALSE(rtf.workbook);
}

// Switches the program's texts to a language of the program folder until it goes.
class ReportLanguage {
public:
    explicit ReportLanguage(const std::string& language)
    {
        EXPECT_TRUE(CZVResourceManager::SetResourceFile(
            platform::FromPath(testsupport::BuildProgramFolder() / "Language" / language / "Ondrava.xml")))
            << language;
    }
    ~ReportLanguage() { CZVResourceManager::SetResourceFile(L""); }
    ReportLanguage(const ReportLanguage&) = delete;
    ReportLanguage& operator=(const ReportLanguage&) = delete;
};

// What the RTF run does with what stands where its file goes, in both languages,
// before anything is written: a file of the user's is replaced only after Yes to the
// question that names it and its folder; a folder of that name is named and kept,
// with no question and no writer run; where nothing stands, nothing is asked.
TEST(ReportJob, TheDocumentRunAsksBeforeItReplacesAndNeverTakesAFolder)
{
    namespace fs = std::filesystem;
    enum class Standing { Nothing, File, Folder };
    struct Case {
        const char* row;
        const char* language;
        Standing standing;
        bool yes;
        std::wstring question[2];  // before and after the folder; empty: none asked
        std::wstring refusal[2];   // the same; empty: none
        bool runs;
    };
    const Case cases[] = {
        {"nothing there", "Chinese", Standing::Nothing, false, {}, {}, true},
        {"a report of the name, No", "Chinese", Standing::File, false,
         {L"文件夹“", L"”中已有“site_2026-03-07.rtf”，报告将替换它。是否替换？"}, {}, false},
        {"a report of the name, No", "English", Standing::File, false,
         {L"The folder \"", L"\" holds \"site_2026-03-07.rtf\", which the report would replace. Replace it?"}, {},
         false},
        {"a report of the name, Yes", "Chinese", Standing::File, true,
         {L"文件夹“", L"”中已有“site_2026-03-07.rtf”，报告将替换它。是否替换？"}, {}, true},
        {"a folder of the name", "Chinese", Standing::Folder, true, {},
         {L"文件夹“", L"”中有文件夹“site_2026-03-07.rtf”，报告的文件要写在那里。报告从不替换文件夹，请选择其他文件夹。"},
         false},
        {"a folder of the name", "English", Standing::Folder, true, {},
         {L"The folder \"", L"\" holds a folder \"site_2026-03-07.rtf\" where a file of the report goes. A report "
                            L"never replaces a folder: please choose another folder."},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " (" + c.language + ")");
        const ReportLanguage language(c.language);
        const testsupport::TempDir out;
        const fs::path file = out / "site_2026-03-07.rtf";
        if (c.standing == Standing::File) {
            std::ofstream(file) << "the user's report";
        } else if (c.standing == Standing::Folder) {
            out.Write("site_2026-03-07.rtf/notes.txt", "the user's notes");
        }
        std::vector<std::string> log;
        FakeWriter document("document", log);
        ReportRequest request;
        request.kind = ReportKind::Document;
        request.outputPath = platform::FromPath(file);
        std::vector<std::wstring> asked;
        const ReportOutcome outcome = RunDocumentReport(request, document, [&](const std::wstring& question) {
            asked.push_back(question);
            return c.yes;
        });
        const std::wstring folder = platform::FromPath(out.Path());
        EXPECT_EQ(asked, c.question[0].empty() ? std::vector<std::wstring>()
                                               : std::vector<std::wstring>{c.question[0] + folder + c.question[1]});
        EXPECT_EQ(outcome.success, c.runs);
        EXPECT_EQ(outcome.declined, !c.runs);
        EXPECT_EQ(outcome.message, c.refusal[0].empty() ? std::wstring() : c.refusal[0] + folder + c.refusal[1]);
        EXPECT_EQ(log.empty(), !c.runs) << "no writer runs where the file may not go";
        if (c.standing == Standing::File && !c.yes) {
            EXPECT_EQ(testsupport::ReadAll(file), "the user's report");
        }
        if (c.standing == Standing::Folder) {
            EXPECT_EQ(testsupport::ReadAll(file / "notes.txt"), "the user's notes");
        }
    }
}

// A folder of the user's named like a picture of the spreadsheet report (a picture's
// extension) is named, in both languages, before any writer runs, and stays whole; a
// few are named each, many by how many and the first.
TEST(ReportJob, TheSpreadsheetRunNamesFoldersWherePicturesGoBeforeItRuns)
{
    struct Case {
        const char* row;
        const char* language;
        std::vector<const char*> folders;
        std::wstring refusal[2];  // before and after the report's folder
    };
    const Case cases[] = {
        {"one", "Chinese", {"Frequency.png"},
         {L"文件夹“", L"”中有文件夹“Frequency.png”，报告的文件要写在那里。报告从不替换文件夹，请选择其他文件夹。"}},
        {"one", "English", {"Frequency.png"},
         {L"The folder \"", L"\" holds a folder \"Frequency.png\" where a file of the report goes. A report never "
                            L"replaces a folder: please choose another folder."}},
        {"two", "English", {"L2.png", "L1.png"},
         {L"The folder \"", L"\" holds folders where files of the report go: \"L1.png\", \"L2.png\". A report never "
                            L"replaces a folder: please choose another folder."}},
        {"four", "Chinese", {"d.png", "a.png", "c.png", "b.png"},
         {L"文件夹“", L"”中有 4 个文件夹在报告的文件要写的位置，第一个是“a.png”。报告从不替换文件夹，请选择其他文件夹。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " (" + c.language + ")");
        const ReportLanguage language(c.language);
        const testsupport::TempDir output;
        const ReportRequest request = SpreadsheetRequest(output.Path(), true, true);
        for (const char* folder : c.folders) {
            output.Write(std::string("site_2026-03-01/") + folder + "/inside.txt", "the user's");
        }
        std::vector<std::string> log;
        FakeWriter workbook("workbook", log);
        FakeWriter pictures("pictures", log);
        bool asked = false;
        const ReportOutcome outcome = RunSpreadsheetReport(request, &workbook, &pictures, [&](const std::wstring&) {
            asked = true;
            return true;
        });
        EXPECT_TRUE(outcome.declined);
        EXPECT_FALSE(outcome.success);
        EXPECT_EQ(outcome.message, c.refusal[0] + request.outputPath + c.refusal[1]);
        EXPECT_TRUE(log.empty()) << "no writer ran";
        EXPECT_FALSE(asked);
        for (const char* folder : c.folders) {
            EXPECT_EQ(testsupport::ReadAll(output / (std::string("site_2026-03-01/") + folder + "/inside.txt")),
                      "the user's");
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(output.Path()),
                                std::filesystem::directory_iterator()),
                  1)
            << "no stage beside the folder";
    }
}

// What a spreadsheet run staged would replace in the report's folder: the pictures of
// names the folder holds, whatever else it holds (a workbook the user renamed, notes,
// a workbook of the run's own name, which takes another), also in the folder a link
// of the report folder's name leads to; nothing in a folder not there yet.
TEST(ReportStage, ThePicturesItWouldReplaceWhateverElseTheFolderHolds)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::vector<const char*> held;  // the folder's files; none: no folder
        bool linked;                    // the folder's name a link to the folder holding them
        std::vector<std::wstring> replaced;
    };
    const Case cases[] = {
        {"no report folder yet", {}, false, {}},
        {"the user's files of other names", {"notes.txt", "final report.xlsx", "L3.png"}, false, {}},
        {"a picture beside a renamed workbook", {"final report.xlsx", "L1.png"}, false, {L"L1.png"}},
        {"a workbook of the run's name", {"site_10-00-00.xlsx"}, false, {}},
        {"pictures and notes where a link leads", {"L2.png", "notes.txt", "L1.png"}, true, {L"L1.png", L"L2.png"}},
    };
    for (const Case& c : cases) {
        testsupport::TempDir out;
        const fs::path folder = out / "site_2026-03-07";
        const fs::path holder = c.linked ? out / "elsewhere" : folder;
        if (!c.held.empty()) {
            fs::create_directories(holder);
        }
        for (const char* name : c.held) {
            std::ofstream(holder / name) << "the user's";
        }
        if (c.linked) {
            fs::create_directory_symlink(holder, folder);
        }
        CReportStage stage(folder);
        ASSERT_EQ(stage.Open(), 0) << c.name;
        for (const char* name : {"L1.png", "L2.png", "site_10-00-00.xlsx"}) {
            std::ofstream(stage.Path() / name) << "the run's";
        }
        EXPECT_EQ(stage.Replaced(), c.replaced) << c.name;
    }
}

// The run's files come into the report's folder wherever its name leads: onto
// another disk (a tmpfs) through a link, the link kept; a folder of the user's that
// stands where one of them goes is never replaced nor removed, and the run does not
// come; nor does it when a folder of the user's is named like none of its files.
TEST(ReportStage, ItsFilesComeOntoAnotherDiskAndNeverOverAFolder)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* row;
        bool secondDisk;                // the folder's name a link to a folder on another disk
        std::vector<const char*> held;  // files of the user's in the folder ("x/": a folder)
        int commit;
        std::vector<std::wstring> foldersInTheWay;
    };
    const Case cases[] = {
        {"a picture and notes on another disk", true, {"L1.png", "notes.txt"}, 0, {}},
        {"no picture there, on another disk", true, {"notes.txt"}, 0, {}},
        {"a folder of a picture's name", false, {"L1.png/", "notes.txt"}, EISDIR, {L"L1.png"}},
        {"a folder of a picture's name on another disk", true, {"L2.png/"}, EISDIR, {L"L2.png"}},
        {"a folder named like another picture", false, {"old.png/", "L1.png"}, 0, {L"old.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const testsupport::TempDir out;
        const testsupport::TempDir second("/dev/shm");
        const fs::path folder = out / "site_2026-03-07";
        const fs::path holder = c.secondDisk ? second / "reports" : folder;
        fs::create_directories(holder);
        for (const std::string name : c.held) {
            if (name.back() == '/') {
                fs::create_directories(holder / name);
                std::ofstream(holder / name / "inside.txt") << "the user's";
            } else {
                std::ofstream(holder / name) << "the user's";
            }
        }
        if (c.secondDisk) {
            fs::create_directory_symlink(holder, folder);
        }
        CReportStage stage(folder);
        EXPECT_EQ(stage.FoldersInTheWay(), c.foldersInTheWay);
        ASSERT_EQ(stage.Open(), 0);
        for (const char* name : {"L1.png", "L2.png", "site_10-00-00.xlsx"}) {
            std::ofstream(stage.Path() / name) << "the run's";
        }
        EXPECT_EQ(stage.Commit(), c.commit);
        for (const std::string name : c.held) {
            if (name.back() == '/') {
                EXPECT_EQ(testsupport::ReadAll(holder / name / "inside.txt"), "the user's") << name;
            } else if (name != "L1.png" || c.commit != 0) {
                EXPECT_EQ(testsupport::ReadAll(holder / name), "the user's") << name;
            }
        }
        if (c.commit == 0) {
            EXPECT_EQ(testsupport::ReadAll(holder / "L1.png"), "the run's");
            EXPECT_EQ(testsupport::ReadAll(holder / "site_10-00-00.xlsx"), "the run's");
        } else {
            EXPECT_FALSE(fs::exists(holder / "site_10-00-00.xlsx")) << "nothing of the run came";
        }
        EXPECT_EQ(fs::is_symlink(folder), c.secondDisk);
    }
}

TEST(ReportJob, TheSpreadsheetRunSharesTheBusyIndicatorAndStopsAtTheFirstFailure)
{
    struct Case {
        const char* name;
        bool workbook;
        bool pictures;
        int workbookReady, workbookOutput, picturesOutput;
        std::vector<std::string> calls;
        bool success;
    };
    const Case cases[] = {
        {"both", true, true, 1, 1, 1,
         {"workbook check", "workbook options", "workbook output 30", "pictures check", "pictures options",
          "pictures output 30"}, true},
        {"workbook only", true, false, 1, 1, 1, {"workbook check", "workbook options", "workbook output 60"}, true},
        {"pictures only", false, true, 1, 1, 1, {"pictures check", "pictures options", "pictures output 100"}, true},
        {"workbook not ready", true, true, 0, 1, 1, {"workbook check"}, false},
        {"workbook fails", true, true, 1, 0, 1, {"workbook check", "workbook options", "workbook output 30"}, false},
        {"pictures fail", true, true, 1, 1, 0,
         {"workbook check", "workbook options", "workbook output 30", "pictures check", "pictures options",
          "pictures output 30"}, false},
        {"nothing asked", false, false, 1, 1, 1, {}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        FakeWriter workbook("workbook", log);
        FakeWriter pictures("pictures", log);
        workbook.ready = c.workbookReady;
        workbook.output = c.workbookOutput;
        workbook.reason = L"模板不存在";
        pictures.output = c.picturesOutput;
        pictures.reason = L"图片无法写入";
        const BusyRecord busy;
        const testsupport::TempDir output;
        const ReportOutcome outcome =
            RunSpreadsheetReport(SpreadsheetRequest(output.Path(), c.workbook, c.pictures), &workbook, &pictures);
        EXPECT_EQ(log, c.calls) << c.name;
        EXPECT_EQ(outcome.success, c.success) << c.name;
        EXPECT_EQ(busy.Get().ends, 1) << c.name << ": the busy indicator always ends";
        ASSERT_FALSE(busy.Get().positions.empty()) << c.name;
        EXPECT_EQ(busy.Get().positions.front(), 0.0) << c.name;
        EXPECT_EQ(std::filesystem::exists(output / "site_2026-03-01"), c.success) << c.name << ": the folder comes with the run";
        if (c.success) {
            EXPECT_EQ(outcome.output, platform::FromPath(output / "site_2026-03-01")) << c.name;
            EXPECT_TRUE(outcome.message.empty()) << c.name;
        } else {
            // The reason of the writer that failed, never an empty or a success text.
            const std::wstring expected = std::string(c.name) == "pictures fail" ? L"图片无法写入"
                                          : std::string(c.name) == "nothing asked" ? L"常规错误，请重新进行操作"
                                                                                   : L"模板不存在";
            EXPECT_EQ(outcome.message, expected) << c.name;
        }
    }
    EXPECT_EQ(SplitSpreadsheetShares(false, false).workbook + SplitSpreadsheetShares(false, false).pictures, 0);
}

// The workbook was written before the pictures found that the data lost a file: the
// report fails as a whole, naming the file, and the workbook goes with it.
TEST(ReportJob, AWorkbookWrittenBeforeTheDataLostAFileGoesWithTheRun)
{
    CDataLoss::Instance().Forget();
    std::vector<std::string> log;
    FakeWriter workbook("workbook", log);
    FakeWriter pictures("pictures", log);
    pictures.losesData = true;
    workbook.writesFile = true;
    const testsupport::TempDir output;
    const ReportOutcome outcome =
        RunSpreadsheetReport(SpreadsheetRequest(output.Path(), true, true), &workbook, &pictures);
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.message, DataLossText({"/data/Statistic/001/statistic1.data"}));
    EXPECT_EQ(log, (std::vector<std::string>{"workbook check", "workbook options", "workbook output 30",
                                             "pictures check", "pictures options", "pictures output 30"}));
    EXPECT_TRUE(std::filesystem::is_empty(output.Path())) << "the workbook went with the run";
    EXPECT_TRUE(CDataLoss::Instance().TakeUntold().empty()) << "the run tells of the file itself";
    CDataLoss::Instance().Forget();
}

TEST(ReportJob, TheDocumentRunReportsTheFileWrittenOrTheReason)
{
    std::vector<std::string> log;
    FakeWriter document("document", log);
    document.written = L"/out/site_2026-03-01(2).rtf";
    ReportRequest request;
    request.outputPath = L"/out/site_2026-03-01.rtf";
    {
        const BusyRecord busy;
        const ReportOutcome outcome = RunDocumentReport(request, document);
        EXPECT_TRUE(outcome.success);
        EXPECT_EQ(outcome.output, L"/out/site_2026-03-01(2).rtf");
        EXPECT_EQ(log, (std::vector<std::string>{"document check", "document options", "document output 0"}));
        EXPECT_EQ(document.outputPath, request.outputPath);
        EXPECT_EQ(busy.Get().ends, 1);
    }
    {
        document.output = 0;
        document.reason = L"";
        const BusyRecord busy;
        const ReportOutcome outcome = RunDocumentReport(request, document);
        EXPECT_FALSE(outcome.success);
        EXPECT_EQ(outcome.message, L"常规错误，请重新进行操作") << "a writer that gives no reason";
        EXPECT_EQ(busy.Get().ends, 1);
    }
    {
        document.throwInOutput = true;
        const BusyRecord busy;
        const ReportOutcome outcome = RunDocumentReport(request, document);
        EXPECT_FALSE(outcome.success);
        EXPECT_FALSE(outcome.message.empty());
        EXPECT_EQ(busy.Get().ends, 1) << "a writer that throws still ends the busy indicator";
    }
}

// A report that the process's limits (its control group's, its address space's)
// leave no room for is refused before anything starts, in the words of memory that
// ran out; the machine's free memory alone refuses nothing, and the room a report
// takes lets it run.
TEST(ReportJob, AReportTheLimitsLeaveNoRoomForIsRefusedBeforeItStarts)
{
    struct Case {
        const char* row;
        std::uint64_t available, withinLimits;
        bool runs;
    };
    constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
    const Case cases[] = {
        {"no limits, little free memory", 8 * kMiB, platform::kNoMemoryLimit, true},
        {"limits with room", 4096 * kMiB, 1024 * kMiB, true},
        {"limits without room", 4096 * kMiB, 8 * kMiB, false},
    };
    const std::wstring refusal = JoinFailureText(10456, ENOMEM);
    for (const Case& row : cases) {
        platform::SetMemoryStatusSource([&row] { return platform::MemoryStatus{row.available, 8192 * kMiB, row.withinLimits}; });
        std::vector<std::string> log;
        FakeWriter document("document", log);
        FakeWriter workbook("workbook", log);
        FakeWriter pictures("pictures", log);
        ReportRequest request;
        const testsupport::TempDir output;
        request.outputPath = platform::FromPath(output / "site_2026-03-01.rtf");
        const ReportOutcome written = RunDocumentReport(request, document);
        const ReportOutcome made =
            RunSpreadsheetReport(SpreadsheetRequest(output.Path(), true, true), &workbook, &pictures);
        platform::SetMemoryStatusSource({});
        EXPECT_EQ(written.success, row.runs) << row.row;
        EXPECT_EQ(made.success, row.runs) << row.row;
        if (!row.runs) {
            EXPECT_EQ(written.message, refusal) << row.row;
            EXPECT_EQ(made.message, refusal) << row.row;
            EXPECT_TRUE(log.empty()) << row.row << ": no writer started";
            EXPECT_TRUE(std::filesystem::is_empty(output.Path())) << row.row;
        }
    }
}

// A writer names a file it could not write where it wrote it, in the run's hidden
// stage: the user hears of it in the report's folder, where he looks for it.
TEST(ReportJob, AFileThatCouldNotBeWrittenIsNamedInTheReportsFolder)
{
    std::vector<std::string> log;
    FakeWriter workbook("workbook", log);
    FakeWriter pictures("pictures", log);
    pictures.output = 0;
    pictures.namesItsFile = true;
    pictures.reason = L"图片文件无法写入：";
    const testsupport::TempDir output;
    const ReportRequest request = SpreadsheetRequest(output.Path(), true, true);
    const ReportOutcome outcome = RunSpreadsheetReport(request, &workbook, &pictures);
    ASSERT_FALSE(outcome.success);
    EXPECT_NE(pictures.outputPath, request.outputPath) << "the pictures were drawn into the stage";
    EXPECT_EQ(outcome.message, L"图片文件无法写入：" + request.outputPath + L"/voltage.png");
}

}  // namespace
