/*
 * Runs the report writer end to end on temporary folders and checks either the finished RTF file
 * or the failure text and the state of the folder. A test sets up a CWordReporter with Init, then
 * the optional sections and page format, then calls ReportOutput, which gives 1 for success or 0
 * with the reason left in GetReportName. Faults come in through replaced file access callbacks, a
 * page observer, a model whose reader fails or a signal sent to a child process. The report folder
 * and the recording hourglass are shared between tests, so a test resets the hourglass before it
 * reads positions from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <unistd.h>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ReportFolderFixture.h"
#include "WordReportFixture.h"
#include "core/SystemErrorText.h"
#include "core/ZVResourceManager.h"
#include "platform/gfx/Context.h"
#include "platform/base/Encoding.h"
#include "platform/base/Hourglaze.h"
#include "platform/base/TerminationCleanup.h"
#include "report/ReportPageCanvas.h"
#include "report/WordReporter.h"
#include "tests/support/TempDir.h"

namespace {

using reporttest::OpenedReportFolder;

// Counts matches that do not overlap, because the search goes on behind each hit: "aa" is found
// once in "aaa". `what` must not be empty, since the search would then stay at one place and never
// end.
std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) {
        ++count;
    }
    return count;
}

// Whether the positions hold the wanted ones in order (the readers move the
// indicator too while they load).
bool InOrder(const std::vector<double>& positions, const std::vector<double>& wanted)
{
    auto at = positions.begin();
    for (const double position : wanted) {
        // The search begins where the last match ended, so extra positions in between are skipped
        // while a wrong order is still noticed. The comparison is exact, so a wanted 88.5 needs
        // that very double.
        at = std::find(at, positions.end(), position);
        if (at == positions.end()) {
            return false;
        }
        // Stepping past the match means a value wanted twice must also have been shown twice.
        ++at;
    }
    return true;
}

// Gives bare file names, without going into subfolders. Being a set, the result does not depend on
// the order in which the file system lists them, and a temporary file left behind shows up as an
// extra name.
std::set<std::string> Entries(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(platform::PathToUtf8(entry.path().filename()));
    }
    return names;
}

// Expected messages are looked up by number in the program's own resources, so the checks do not
// depend on the wording.
std::wstring Message(unsigned id)
{
    return CZVResourceManager::GetResourceManager()->LoadString(id);
}

// Hands out a reference, so what a test changes in the folder, such as its config in
// TrendAndEventSections, is changed in the shared object itself. A test that needs a different
// record works on a copy.
OpenedReportFolder& Folder()
{
    return reporttest::SharedReportFolder();
}

// Writes the same report once in each page format with both optional sections off. Page count,
// section breaks and progress must not depend on the format; just the opening of the picture
// groups differs.
TEST(WordReport, FixedSectionsInOrder)
{
    struct Case {
        const char* name;
        CReportPageCanvas::PageFormat format;
        std::string picture;  // how every page's picture group opens
    };
    // Both formats must come out at the same size on paper. The metafile's goal of 9071 by 12798
    // twips scaled to 120 percent is 10885.2 by 15357.6, which rounds to the PNG's 10885 by 15358.
    const Case cases[] = {
        {"metafile pages", CReportPageCanvas::PageFormat::Metafile,
         "{\\pict\\emfblip\\picw16000\\pich22575\\picwgoal9071\\pichgoal12798\\picscalex120\\picscaley120\n"},
        {"PNG pages", CReportPageCanvas::PageFormat::Png,
         "{\\pict\\pngblip\\picw1240\\pich1754\\picwgoal10885\\pichgoal15358\n"},
    };
    OpenedReportFolder& folder = Folder();
    for (const Case& c : cases) {
        testsupport::TempDir out;
        const std::wstring target = platform::FromPath(out / "report.rtf");
        // The recorder lives longer than one pass, so without this reset the positions of an
        // earlier report could satisfy InOrder below.
        platform::HeadlessHourglaze().Reset();
        CWordReporter reporter;
        ASSERT_TRUE(folder.Init(reporter)) << c.name;
        reporter.GetCanvas()->SetPageFormat(c.format);
        reporter.KeepPages(true);
        reporter.SetSections(0, 0);
        // On failure the report name holds the reason instead of a path, so it is printed with the
        // assertion.
        ASSERT_EQ(reporter.ReportOutput(target, 0), 1) << c.name << ": " << platform::WideToUtf8(reporter.GetReportName());

        // Front page, parameters, two voltage harmonic tables and their chart, the same for currents.
        EXPECT_EQ(reporter.GetKeptPages().size(), 8u) << c.name;
        EXPECT_EQ(reporter.GetPagesWritten(), 8u) << c.name;
        const std::string document = testsupport::ReadAll(out / "report.rtf");
        EXPECT_EQ(Count(document, c.picture), 8u) << c.name;
        EXPECT_EQ(Count(document, "\n\\sect\\sectd\\sbkpage"), 7u) << c.name << ": every page after the first opens a section";
        // rfind with a start of 0 can match at the very beginning alone, which makes it a test for
        // a prefix.
        EXPECT_EQ(document.rfind("{\\rtf1\\ansi\\ansicpg936", 0), 0u) << c.name;
        // The last six characters are the line break, the four of \par and the brace that closes
        // the document's outer group. A document shorter than that makes substr throw, which fails
        // the test too.
        EXPECT_EQ(document.substr(document.size() - 6), "\n\\par}") << c.name;
        // The report is written under a temporary name first, so a single entry also shows that
        // the temporary file is gone.
        EXPECT_EQ(Entries(out.Path()), std::set<std::string>{"report.rtf"}) << c.name;
        // With the optional sections off the indicator goes from 85 straight to 99.9;
        // TrendAndEventSections expects 88.5, 94.9 and 98 in between.
        EXPECT_TRUE(InOrder(platform::HeadlessHourglaze().Get().positions, {44, 54, 60, 62, 66, 70, 74, 78, 85, 99.9}))
            << c.name;
    }
}

TEST(WordReport, TrendAndEventSections)
{
    OpenedReportFolder& folder = Folder();
    testsupport::TempDir out;
    platform::HeadlessHourglaze().Reset();
    // This changes the shared folder's own configuration, and it has to happen before the report
    // is made from it.
    reporttest::ConfigureSections(folder.config);
    CWordReporter reporter;
    ASSERT_TRUE(folder.Init(reporter));
    reporter.KeepPages(true);
    reporter.SetSections(1, 1);
    ASSERT_EQ(reporter.ReportOutput(platform::FromPath(out / "report.rtf"), 0), 1)
        << platform::WideToUtf8(reporter.GetReportName());

    EXPECT_EQ(reporter.GetKeptPages().size(), reporttest::kConfiguredPages);
    EXPECT_EQ(reporter.GetComtradeCounts(), (std::array<std::uint32_t, 4>{1, 2, 1, 1}));
    EXPECT_EQ(reporter.GetIticEvents().size(), 4u) << "the voltage events, the two dips of one duration too";
    EXPECT_EQ(reporter.TotalEventCount(), 17u) << "two of the nineteen alarms are not listed";
    EXPECT_EQ(reporter.GetEventList(8).size(), 1u) << "kind 19 is counted";
    EXPECT_EQ(reporter.SoeChartKinds(), (std::vector<int>{1, 2, 3, 4, 5, 6, 0, 8})) << "but charted nowhere";

    const platform::RecordingHourglaze::Snapshot busy = platform::HeadlessHourglaze().Get();
    EXPECT_TRUE(InOrder(busy.positions, {44, 54, 60, 62, 66, 70, 74, 78, 85, 88.5, 94.9, 98, 99.9}));
    const CRtfReportText& texts = CRtfReportText::Instance();
    const std::wstring trend = texts.Text(RtfSection::Global, "MakingTrend");
    const std::wstring harmonic = texts.Text(RtfSection::Global, "MakingHarmTrend");
    // Counts the notes that start with the given text and a colon. The colon keeps out a longer
    // text that merely begins with the same words.
    auto notices = [&busy](const std::wstring& prefix) {
        return std::count_if(busy.notes.begin(), busy.notes.end(),
                             [&prefix](const std::wstring& note) { return note.rfind(prefix + L":", 0) == 0; });
    };
    // ConfigureSections adds eight trend items, one of them with a key that does not exist, which
    // leaves seven notices.
    EXPECT_EQ(notices(trend), 7) << "every known key, the one switched off too; not the unknown key";
    EXPECT_EQ(notices(harmonic), 1) << "neither the harmonic item switched off nor the unknown key";
    EXPECT_NE(std::find(busy.notes.begin(), busy.notes.end(), Message(6289)), busy.notes.end());
}

// Lets one file operation fail per case, at creating, writing or renaming. In each case
// ReportOutput must give 0, the message must carry the system's reason for the injected errno, and
// the older report must survive unchanged with no temporary file beside it.
TEST(WordReport, FailuresLeaveNoFileAndTellWhy)
{
    OpenedReportFolder& folder = Folder();
    enum class Stage { Create, Write, Rename };
    struct Case {
        const char* name;
        Stage stage;
        int error;
    };
    const Case cases[] = {
        {"folder not writable", Stage::Create, EACCES},    {"read-only file system", Stage::Create, EROFS},
        {"quota reached", Stage::Create, EDQUOT},          {"disk full on a page", Stage::Write, ENOSPC},
        {"target refused", Stage::Rename, EACCES},         {"device fault", Stage::Write, EIO},
    };
    for (const Case& c : cases) {
        testsupport::TempDir out;
        // An older report has to be there first; otherwise the test could not tell a target left
        // alone from one that was damaged or removed.
        out.Write("report.rtf", "an older report");
        CRtfTempFile::FileAccess access = CRtfTempFile::DefaultFileAccess();
        // The original callback is copied before it is replaced, because the replacement passes
        // calls on to it. Calling through access instead would make the new function call itself.
        const auto create = access.createExclusive;
        access.createExclusive = [&](const std::string& path) {
            if (c.stage == Stage::Create) {
                // errno is set right before the -1 is returned, as a system call would do, because
                // the expected message is built from it.
                errno = c.error;
                return -1;
            }
            return create(path);
        };
        const auto write = access.write;
        // Counts write calls in the Write cases alone, since the stage is tested before the
        // increment. The first 20 calls reach the disk and the 21st and later ones fail.
        int writes = 0;
        access.write = [&](int fd, const char* data, std::size_t size) -> long {
            // The header, the document format and a few pages go; then the disk fails.
            if (c.stage == Stage::Write && ++writes > 20) {
                errno = c.error;
                return -1;
            }
            return write(fd, data, size);
        };
        const auto rename = access.rename;
        // A refused rename comes when the temporary file already exists, so these cases also prove
        // that it is cleared away at that late point.
        access.rename = [&](const std::string& from, const std::string& to) {
            if (c.stage == Stage::Rename) {
                errno = c.error;
                return -1;
            }
            return rename(from, to);
        };
        // The replaced callbacks capture local variables by reference. The reporter is declared
        // after those variables and so is destroyed before them.
        CWordReporter reporter(access);
        ASSERT_TRUE(folder.Init(reporter)) << c.name;
        reporter.KeepPages(true);
        EXPECT_EQ(reporter.ReportOutput(platform::FromPath(out / "report.rtf"), 0), 0) << c.name;
        EXPECT_EQ(reporter.GetReportName(), JoinFailureText(10456, c.error)) << c.name << ": the save failed, and why";
        EXPECT_EQ(Entries(out.Path()), std::set<std::string>{"report.rtf"}) << c.name;
        EXPECT_EQ(testsupport::ReadAll(out / "report.rtf"), "an older report") << c.name;
        // The file is created before data are read or pages drawn, so a folder that refuses it is
        // noticed before that work starts.
        if (c.stage == Stage::Create) {
            EXPECT_TRUE(reporter.GetKeptPages().empty()) << c.name << ": nothing is drawn";
            EXPECT_TRUE(reporter.GetList(CWordReporter::kAllRecords).empty()) << c.name << ": nothing is read";
        }
    }
}

// A report that SIGTERM ends (a user's kill, the end of the session) while it writes
// its pages: the process removes its temporary file before it goes, and the report of
// before stays whole. The end is a real child process, ended at a write.
TEST(WordReport, AReportEndedBySigtermLeavesTheReportBeforeAndNoTemporary)
{
    // In the fast style the child is forked and runs the statement at once, so it inherits the
    // folder that is already open and the local variables the callbacks capture.
    GTEST_FLAG_SET(death_test_style, "fast");
    OpenedReportFolder& folder = Folder();
    // The writes of a whole report: it is ended at its first, halfway and at its last.
    int total = 0;
    {
        // A trial run that counts the write calls, because their number depends on the report's
        // content.
        testsupport::TempDir out;
        CRtfTempFile::FileAccess access = CRtfTempFile::DefaultFileAccess();
        const auto write = access.write;
        access.write = [&](int fd, const char* data, std::size_t size) -> long {
            ++total;
            return write(fd, data, size);
        };
        CWordReporter reporter(access);
        ASSERT_TRUE(folder.Init(reporter));
        ASSERT_EQ(reporter.ReportOutput(platform::FromPath(out / "report.rtf"), 0), 1);
    }
    // The number is that of the write at which the signal is sent. With 50 writes in total the
    // child ends at the 1st, the 25th and the 50th. The report must need at least two writes,
    // since half of one is 0 and that count is never reached.
    for (const int writesBefore : {1, total / 2, total}) {
        testsupport::TempDir out;
        out.Write("report.rtf", "an older report");
        // The cleanup handler is installed in the child, so the test process keeps its own signal
        // handling. KilledBySignal asks for an end by SIGTERM itself; a handler that left with an
        // exit code would fail here, as would a child that got as far as _Exit(0). Neither way out
        // runs destructors, so the folder is still there for the checks.
        EXPECT_EXIT(
            {
                platform::InstallTerminationCleanup();
                CRtfTempFile::FileAccess access = CRtfTempFile::DefaultFileAccess();
                const auto write = access.write;
                int writes = 0;
                access.write = [&](int fd, const char* data, std::size_t size) -> long {
                    // The signal goes out before the data of this call are written, so at count 1
                    // the temporary file is still empty. The loop then waits up to 100 times 0.1
                    // seconds, which keeps the writer from moving on while the process is being
                    // ended.
                    if (++writes == writesBefore) {
                        ::kill(::getpid(), SIGTERM);
                        // The writer stands still while the process ends.
                        for (int wait = 0; wait < 100; ++wait) {
                            ::usleep(100000);
                        }
                    }
                    return write(fd, data, size);
                };
                CWordReporter reporter(access);
                if (folder.Init(reporter)) {
                    reporter.ReportOutput(platform::FromPath(out / "report.rtf"), 0);
                }
                std::_Exit(0);
            },
            ::testing::KilledBySignal(SIGTERM), "")
            << writesBefore << " writes";
        EXPECT_EQ(Entries(out.Path()), std::set<std::string>{"report.rtf"}) << writesBefore << " writes";
        EXPECT_EQ(testsupport::ReadAll(out / "report.rtf"), "an older report") << writesBefore << " writes";
    }
}

// A page whose picture cannot be had (ended before the report ends it, or its drawing
// failed part way) fails the report instead of leaving a gap in it, in either page format.
TEST(WordReport, APageThatCannotBeMadeFailsTheReport)
{
    struct Case {
        const char* name;
        std::function<void(CReportPageCanvas&)> spoil;
    };
    const Case cases[] = {
        {"ended early", [](CReportPageCanvas& canvas) { canvas.EndPage(); }},
        {"drawing failed",
         [](CReportPageCanvas& canvas) {
             // More restores than saves put a cairo context into an error state that lasts, and
             // later drawing on it has no effect. The second call covers a save that may still be
             // open on the page.
             cairo_restore(canvas.GetGraphics()->Cairo());
             cairo_restore(canvas.GetGraphics()->Cairo());
         }},
    };
    OpenedReportFolder& folder = Folder();
    for (const Case& c : cases) {
        for (const auto format : {CReportPageCanvas::PageFormat::Metafile, CReportPageCanvas::PageFormat::Png}) {
            const std::string name = std::string(c.name) + (format == CReportPageCanvas::PageFormat::Png ? ", PNG" : "");
            testsupport::TempDir out;
            CWordReporter reporter;
            ASSERT_TRUE(folder.Init(reporter)) << name;
            reporter.GetCanvas()->SetPageFormat(format);
            reporter.KeepPages(true);
            int pages = 0;
            // The observer spoils the third page it is called for, so two good pages come before
            // it and those two are what GetKeptPages must hold.
            reporter.SetPageObserver([&](CReportPageCanvas& canvas) {
                if (++pages == 3) {
                    c.spoil(canvas);
                }
            });
            EXPECT_EQ(reporter.ReportOutput(platform::FromPath(out / "report.rtf"), 0), 0) << name;
            EXPECT_EQ(reporter.GetReportName(), Message(6294)) << name;
            EXPECT_EQ(reporter.GetKeptPages().size(), 2u) << name << ": no page is drawn after the failed one";
            // No older report was placed here, so an empty folder means that neither the target
            // nor a temporary file was left.
            EXPECT_TRUE(Entries(out.Path()).empty()) << name;
        }
    }
}

// Separates two failures that use the same failing model. With a usable folder the data message
// 6288 appears; with a missing folder the save failure appears instead, because creating the file
// comes before the reading.
TEST(WordReport, ReaderFailureAndMissingFolder)
{
    testsupport::TempDir out;
    reporttest::FailingStatisticModel model;
    BasicInfo record;
    // A record count above 0 makes the failure come from the reader, not from an empty selection,
    // which NoDataFailsWithTheDataMessage covers and which gives the same message.
    record.recordCount = 10;
    record.voltageText = L"220";
    CReportConfig config;
    CWordReporter reporter;
    ASSERT_EQ(reporter.Init(L"/data", 1, &record, &config, &model, &model, &model, 0), 1);
    EXPECT_EQ(reporter.ReportOutput(platform::FromPath(out / "report.rtf"), 0), 0);
    EXPECT_EQ(reporter.GetReportName(), Message(6288));
    EXPECT_TRUE(Entries(out.Path()).empty());

    CWordReporter missing;
    ASSERT_EQ(missing.Init(L"/data", 1, &record, &config, &model, &model, &model, 0), 1);
    EXPECT_EQ(missing.ReportOutput(platform::FromPath(out / "no such folder" / "report.rtf"), 0), 0);
    EXPECT_EQ(missing.GetReportName(), JoinFailureText(10456, ENOENT)) << "the save failed: the folder is missing";
    EXPECT_TRUE(Entries(out.Path()).empty());
}

// A selection without a single record gives no report of "--" cells but the data
// step's message, before any page is drawn.
TEST(WordReport, NoDataFailsWithTheDataMessage)
{
    OpenedReportFolder& folder = Folder();
    testsupport::TempDir out;
    // A copy is changed here, so the record of the shared folder keeps its count for other tests.
    BasicInfo empty = folder.record;
    empty.recordCount = 0;
    CWordReporter reporter;
    // Init is called directly so that the changed copy goes in, together with the shared folder's
    // real models.
    ASSERT_EQ(reporter.Init(platform::FromPath(folder.folder), 1, &empty, &folder.config, &folder.statistic,
                            &folder.statistic, &folder.soe, 0),
              1);
    reporter.KeepPages(true);
    EXPECT_EQ(reporter.ReportOutput(platform::FromPath(out / "report.rtf"), 0), 0);
    EXPECT_EQ(reporter.GetReportName(), Message(6288));
    EXPECT_TRUE(reporter.GetKeptPages().empty());
    EXPECT_TRUE(Entries(out.Path()).empty());
}

}  // namespace
