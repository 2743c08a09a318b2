// One count of a folder's transient records wherever a reader meets one. The folder
// holds events read of every kind, an inrush current, a record damaged, one read
// without its side file (its kind unknown) and one with samples its recorder did not
// measure. The RTF report, converted by LibreOffice and read by poppler, and the
// spreadsheet report's ITIC picture must agree: the event summary's count, the kind rows
// (which add up to the records read), the ITIC legend (the events placed and, beside
// them, those read but not placed, the inrush current named in words) and "N of M
// read".

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ReportFolderFixture.h"
#include "ReportTestSupport.h"
#include "core/TextJoin.h"
#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "platform/gfx/Bitmap.h"
#include "report/ITICImpl.h"
#include "report/ImageReporter.h"
#include "report/ReportJob.h"
#include "report/ReportRequest.h"
#include "report/ReportWriter.h"
#include "report/RtfReportText.h"
#include "report/WordReporter.h"
#include "terminal/ComtradeEventStore.h"
#include "tests/support/ProgramFolderFixture.h"
#include "tests/support/TempDir.h"
#include "tools/gen/ComtradeRecord.h"

namespace {

namespace fs = std::filesystem;
using reporttest::ShellQuoted;
using reporttest::Squeezed;

// The folder's own five events (swell, two dips, interruption, inrush current) and
// three records more within the report's period.
void AddRecords(const fs::path& folder)
{
    const fs::path sub = folder / "COMTRADE" / "001";
    // Damaged: its configuration is random bytes.
    gen::ComtradeOptions damaged;
    damaged.first = damaged.trigger = gen::DateTime{2026, 3, 1, 0, 25, 0, 0};
    damaged.defect = gen::ComtradeDefect::RandomCfg;
    ASSERT_TRUE(gen::WriteComtradeRecord(sub / gen::ComtradeRecordName("TR", damaged.first), damaged));
    // Read without its side file: a dip to 50 % of no known kind.
    const gen::DateTime unknownTime{2026, 3, 1, 0, 35, 0, 0};
    const fs::path unknown = sub / gen::ComtradeRecordName("TR", unknownTime);
    ASSERT_TRUE(gen::WriteComtradeEvent(unknown, 2, 100, gen::kReportNominalVoltage * 0.5, unknownTime));
    ASSERT_TRUE(fs::remove(fs::path(unknown).concat(".INF")));
    // A dip with 20 samples of U1 not measured.
    gen::ComtradeOptions missing;
    missing.first = missing.trigger = gen::DateTime{2026, 3, 1, 0, 45, 0, 0};
    missing.samples = 24 * 64;
    missing.infFirst = 2;
    missing.missing = [](std::uint32_t sample, int channel) { return channel == 0 && sample >= 100 && sample < 120; };
    ASSERT_TRUE(gen::WriteComtradeRecord(sub / gen::ComtradeRecordName("TR", missing.first), missing));
}

// The spreadsheet report's picture writer as the report command makes it, for the
// ITIC chart alone.
class SpreadsheetIticWriter : public IReportWriter {
public:
    CBaseReporter& GetReporter() override { return reporter; }
    void ApplyOptions() override { reporter.SetOptions(0, 0, 1); }

    ImageReporter reporter;
};

class TransientCountsDocument : public ::testing::TestWithParam<const char*> {};

TEST_P(TransientCountsDocument, TheSummaryKindRowsIticLegendAndRecordsReadAgree)
{
    ASSERT_EQ(std::system("command -v soffice > /dev/null 2>&1 && command -v pdftotext > /dev/null 2>&1"), 0)
        << "LibreOffice and poppler-utils are installed by scripts/install-deps.sh";
    const std::string language = GetParam();
    const fs::path program = testsupport::BuildProgramFolder();
    CRtfReportText& wording = CRtfReportText::Instance();
    ASSERT_EQ(wording.LoadFile(program / "Language" / language / "RtfReport.xml"), 1);
    ASSERT_TRUE(CZVResourceManager::SetResourceFile(platform::FromPath(program / "Language" / language / "Ondrava.xml")));
    const auto text = [&wording](RtfSection section, const char* key) { return wording.Text(section, key); };
    const auto event = [&text](const char* key) { return text(RtfSection::ComtradeEvent, key); };

    reporttest::OpenedReportFolder folder;
    ASSERT_NO_FATAL_FAILURE(AddRecords(folder.folder));
    // Of 8 records 7 read: 1 swell, 3 dips, 1 interruption, 1 inrush current, 1 of
    // unknown kind; 6 placed on the chart, the inrush current read but not placed.
    const std::wstring read = FillCountedText(event("RecordsRead"), 8, {L"7", L"8"});
    const std::pair<const char*, int> rows[] = {
        {"VoltFlush", 1}, {"VoldDip", 3}, {"CurInt", 1}, {"CurFlush", 1}, {"ITIC_Other", 1}};
    const std::wstring placed = event("ITIC_EventNum") + L":6";
    const std::wstring notPlaced = event("ITIC_NotPlaced") + L":1";
    const std::wstring inrushWords = FillCountedText(event("CurrentNotPlaced"), 1, {L"1"});

    CComtradeEventStore store;
    CWordReporter word;
    ASSERT_TRUE(folder.Init(word));
    word.SetComtradeEventStore(&store);
    word.SetSections(0, 1);
    testsupport::TempDir work;
    const fs::path rtf = work / "report.rtf";
    ASSERT_EQ(word.ReportOutput(platform::FromPath(rtf), 0), 1) << platform::WideToUtf8(word.GetReportName());
    const std::string convert = "cd " + ShellQuoted(work.Path()) +
                                " && flock /tmp/ondrava-libreoffice.lock soffice -env:UserInstallation=file://" +
                                platform::PathToUtf8(work / "profile") +
                                " --headless --convert-to pdf --outdir out report.rtf > convert.log 2>&1";
    ASSERT_EQ(std::system(convert.c_str()), 0) << testsupport::ReadAll(work / "convert.log");
    const std::string extract =
        "pdftotext -enc UTF-8 " + ShellQuoted(work / "out" / "report.pdf") + " " + ShellQuoted(work / "report.txt");
    ASSERT_EQ(std::system(extract.c_str()), 0);
    const std::wstring document = Squeezed(platform::Utf8ToWide(testsupport::ReadAll(work / "report.txt")));
    const auto holds = [&document](const std::wstring& part) {
        return document.find(Squeezed(part)) != std::wstring::npos;
    };
    EXPECT_TRUE(holds(text(RtfSection::EventSummary, "Comtrade") + L"7")) << language << ": the summary's count";
    int sum = 0;
    for (const auto& [key, count] : rows) {
        EXPECT_TRUE(holds(event(key) + std::to_wstring(count))) << language << ": the row " << key;
        sum += count;
    }
    EXPECT_EQ(sum, 7) << "the kind rows add up to the records read";
    EXPECT_TRUE(holds(read)) << language << ": " << platform::WideToUtf8(read);
    EXPECT_TRUE(holds(placed)) << language << ": the legend's events placed";
    EXPECT_TRUE(holds(notPlaced)) << language << ": the legend's events read but not placed";
    EXPECT_TRUE(holds(inrushWords)) << language << ": the inrush current in words";
    EXPECT_TRUE(holds(L"U1")) << language << ": the samples not measured named";
    EXPECT_FALSE(holds(event("ITIC_EventNum") + L":7")) << language << ": a record not read counted as an event";

    // The spreadsheet report's ITIC picture, made as the report command makes it into
    // the report's folder: the same legend and the same words below its chart.
    SpreadsheetIticWriter pictures;
    ASSERT_TRUE(folder.Init(pictures.reporter));
    pictures.reporter.SetComtradeEventStore(&store);
    ReportRequest request;
    request.outputPath = platform::FromPath(work / "spreadsheet");
    request.iticPicture = 1;
    const ReportOutcome outcome = RunSpreadsheetReport(request, nullptr, &pictures);
    ASSERT_TRUE(outcome.success) << platform::WideToUtf8(outcome.message);
    const std::wstring legend = Squeezed(pictures.reporter.GetIticLegend());
    EXPECT_NE(legend.find(Squeezed(placed)), std::wstring::npos) << platform::WideToUtf8(legend);
    EXPECT_NE(legend.find(Squeezed(notPlaced)), std::wstring::npos) << platform::WideToUtf8(legend);
    EXPECT_TRUE(holds(pictures.reporter.GetIticLegend())) << language << ": the RTF's legend is the picture's";
    const std::wstring note = pictures.reporter.GetIticNote();
    EXPECT_NE(note.find(read), std::wstring::npos) << platform::WideToUtf8(note);
    EXPECT_NE(note.find(inrushWords), std::wstring::npos) << platform::WideToUtf8(note);
    EXPECT_EQ(note, word.IticNote()) << language;
    ASSERT_TRUE(pictures.reporter.GetTransientRecordsRead());
    EXPECT_EQ(pictures.reporter.GetTransientRecordsRead()->read, 7u);
    EXPECT_EQ(pictures.reporter.GetTransientRecordsRead()->listed, 8u);
    // The picture in the report's folder holds the chart and, below it, the band of those words.
    const gfx::Bitmap itic = gfx::Bitmap::LoadPng(work / "spreadsheet" / "itic.png");
    EXPECT_EQ(itic.Width(), ImageReporter::kIticWidth);
    EXPECT_EQ(itic.Height(), ImageReporter::kIticHeight + CITICImpl::NoteHeight(note, ImageReporter::kIticWidth));

    CZVResourceManager::SetResourceFile(platform::FromPath(program / "Language/Chinese/Ondrava.xml"));
}

INSTANTIATE_TEST_SUITE_P(Languages, TransientCountsDocument, ::testing::Values("Chinese", "English"));

}  // namespace
