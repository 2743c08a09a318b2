// Reports of a folder whose event files could not be read: the SOE file and two
// transient records (one's configuration, the other's data file) with a folder or a
// pipe in their place. The reports are made all the same, from the statistic data
// and the events that could be read, and say which files could not be read and that
// their events are missing: the RTF report on its event pages (the alarm counts
// "--", never 0), the ITIC picture in a band below its chart. A folder whose files
// were all read says nothing of the kind. An SOE file that could be read but is
// damaged is named so, with what was read.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ReportFolderFixture.h"
#include "core/TextJoin.h"
#include "platform/base/Encoding.h"
#include "platform/gfx/Bitmap.h"
#include "report/ITICImpl.h"
#include "report/ImageReporter.h"
#include "report/ReportColumn.h"
#include "report/RtfReportText.h"
#include "report/WordReporter.h"
#include "terminal/ComtradeEventFigures.h"
#include "terminal/SOEDamage.h"
#include "terminal/SOEModel.h"
#include "terminal/UnreadableFile.h"
#include "terminal/ZVDataManager.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using reporttest::OpenedReportFolder;

// The rows of the alarm page's count table: the eight kinds of their own, the other
// kinds known and the kinds not known.
constexpr std::size_t kSoeRows = 10;

struct InPlace {
    const char* name;
    bool folder;  // else a pipe
    int error;
};
constexpr InPlace kInPlace[] = {{"a folder", true, EISDIR}, {"a pipe", false, EINVAL}};

void PutInPlace(const fs::path& file, const InPlace& in)
{
    fs::remove_all(file);
    if (in.folder) {
        fs::create_directory(file);
    } else {
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    }
}

// The text as a metafile's text records hold it.
std::string Utf16(const std::wstring& text)
{
    std::string bytes;
    for (const wchar_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
    }
    return bytes;
}

std::wstring Text(RtfSection section, const char* key)
{
    return CRtfReportText::Instance().Text(section, key);
}

// The transient records of the folder, in time order: their base paths.
std::vector<fs::path> Records(const fs::path& folder)
{
    std::vector<fs::path> records;
    for (const auto& entry : fs::directory_iterator(folder / "COMTRADE" / "001")) {
        if (entry.path().extension() == ".INF") {
            records.push_back(fs::path(entry.path()).replace_extension());
        }
    }
    std::sort(records.begin(), records.end());
    return records;
}

// The count cells of a count table, as the page shows them.
std::vector<std::wstring> Counts(const CReportTable& table)
{
    std::vector<std::wstring> counts;
    for (const CReportRow& row : table.Rows()) {
        for (const CReportRowValues& values : row.Values()) {
            counts.push_back(values.GetText(CReportColumn::kCount));
        }
    }
    return counts;
}

// The page among those kept that holds the text.
bool OnAPage(const std::vector<std::string>& pages, const std::wstring& text)
{
    return std::any_of(pages.begin(), pages.end(),
                       [&](const std::string& page) { return page.find(Utf16(text)) != std::string::npos; });
}

struct UnreadableCase {
    std::unique_ptr<OpenedReportFolder> folder = std::make_unique<OpenedReportFolder>();
    std::vector<ComtradeRecordStatus> records;  // the transient records' files, in time order
    UnreadableFile soe;
};

// The report folder with the SOE file, the second record's configuration and the
// third record's data file replaced by what `in` names.
UnreadableCase MakeCase(const InPlace& in)
{
    UnreadableCase c;
    const std::vector<fs::path> records = Records(c.folder->folder);
    EXPECT_EQ(records.size(), 5u);
    const fs::path cfg = fs::path(records[1]) += ".CFG";
    const fs::path dat = fs::path(records[2]) += ".DAT";
    const fs::path soe = c.folder->folder / "SOE" / "K7700.soe";
    for (const fs::path& file : {cfg, dat, soe}) {
        PutInPlace(file, in);
    }
    c.records = {ComtradeRecordStatus::Unreadable({cfg, in.error}), ComtradeRecordStatus::Unreadable({dat, in.error})};
    c.soe = {soe, in.error};
    return c;
}

// The lines that name the files below the heading, by their names below the folder.
template <class File>
std::vector<std::wstring> NamedLines(const std::vector<File>& files, const fs::path& folder)
{
    std::vector<std::wstring> lines;
    for (const File& file : files) {
        lines.push_back(UnreadableFileText({file.file.lexically_relative(folder), file.error}));
    }
    return lines;
}

// The first line of the transient records' note: how many of the five were read.
std::wstring ThreeOfFiveRead()
{
    return FillCountedText(Text(RtfSection::ComtradeEvent, "RecordsRead"), 5, {L"3", L"5"});
}

// Writes the RTF report of every section over the folder, keeping its pages.
void WriteKeepingPages(OpenedReportFolder& folder, CWordReporter& reporter)
{
    ASSERT_TRUE(folder.Init(reporter));
    reporter.SetSections(0, 1);
    reporter.KeepPages(true);
    testsupport::TempDir out;
    ASSERT_EQ(reporter.ReportOutput(platform::FromPath(out / "report.rtf"), 0), 1)
        << platform::WideToUtf8(reporter.GetReportName());
}

TEST(UnreadableEventFilesReport, TheRtfReportNamesTheFilesAndTheirEventsAsMissing)
{
    for (const InPlace& in : kInPlace) {
        SCOPED_TRACE(in.name);
        UnreadableCase c = MakeCase(in);
        OpenedReportFolder& folder = *c.folder;
        CWordReporter reporter;
        WriteKeepingPages(folder, reporter);
        ASSERT_FALSE(HasFailure());

        EXPECT_EQ(reporter.GetComtradeUnreadable(), c.records);
        ASSERT_TRUE(reporter.GetSoeUnreadable());
        EXPECT_EQ(*reporter.GetSoeUnreadable(), c.soe);
        // The records read are counted (a swell, an inrush current, a dip), the others not.
        EXPECT_EQ(reporter.GetComtradeCounts(), (std::array<std::uint32_t, 4>{1, 1, 0, 1}));
        EXPECT_EQ(Counts(reporter.BuildSoeEventTable()), std::vector<std::wstring>(kSoeRows, L"--"));
        EXPECT_EQ(Counts(reporter.BuildEventSummaryTable()), (std::vector<std::wstring>{L"3", L"--"}));

        // Each page says it: the summary of both, the transient page of the records,
        // the alarm page of the SOE file, each line naming the file below the folder.
        const std::vector<std::wstring> recordLines = NamedLines(c.records, folder.folder);
        const std::vector<std::wstring> soeLines = NamedLines(std::vector<UnreadableFile>{c.soe}, folder.folder);
        EXPECT_EQ(reporter.ComtradeEventNote(), ThreeOfFiveRead() + L"\n" + Text(RtfSection::ComtradeEvent, "Unreadable") +
                                                    L"\n" + recordLines[0] + L"\n" + recordLines[1]);
        EXPECT_EQ(reporter.SoeEventNote(), Text(RtfSection::SoeEvent, "Unreadable") + L"\n" + soeLines[0]);
        EXPECT_EQ(reporter.EventSummaryNote(), reporter.ComtradeEventNote() + L"\n" + reporter.SoeEventNote());
        const std::vector<std::string>& pages = reporter.GetKeptPages();
        for (const std::wstring& line : {ThreeOfFiveRead(), Text(RtfSection::ComtradeEvent, "Unreadable"),
                                         Text(RtfSection::SoeEvent, "Unreadable"), recordLines[0], recordLines[1],
                                         soeLines[0]}) {
            EXPECT_TRUE(OnAPage(pages, line)) << platform::WideToUtf8(line);
        }
        EXPECT_EQ(recordLines[0].find(L"COMTRADE/001/"), 0u) << platform::WideToUtf8(recordLines[0]);
    }

    // Every file read: counts of every record and alarm, no note.
    OpenedReportFolder whole;
    CWordReporter reporter;
    WriteKeepingPages(whole, reporter);
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(reporter.GetComtradeUnreadable().empty());
    EXPECT_FALSE(reporter.GetSoeUnreadable());
    EXPECT_EQ(reporter.GetComtradeCounts(), (std::array<std::uint32_t, 4>{1, 2, 1, 1}));
    EXPECT_EQ(Counts(reporter.BuildEventSummaryTable()),
              (std::vector<std::wstring>{L"5", std::to_wstring(reporter.TotalEventCount())}));
    EXPECT_GT(reporter.TotalEventCount(), 0u);
    EXPECT_TRUE(reporter.EventSummaryNote().empty());
    EXPECT_FALSE(OnAPage(reporter.GetKeptPages(), Text(RtfSection::ComtradeEvent, "Unreadable")));
    EXPECT_FALSE(OnAPage(reporter.GetKeptPages(), Text(RtfSection::SoeEvent, "Unreadable")));
}

TEST(UnreadableEventFilesReport, TheIticPictureNamesTheRecordsBelowItsChart)
{
    for (const InPlace& in : kInPlace) {
        SCOPED_TRACE(in.name);
        UnreadableCase c = MakeCase(in);
        OpenedReportFolder& folder = *c.folder;
        ImageReporter reporter;
        ASSERT_TRUE(folder.Init(reporter));
        reporter.SetOptions(0, 0, 1);
        testsupport::TempDir out;
        ASSERT_EQ(reporter.ReportOutput(platform::FromPath(out.Path()), 0), 1)
            << platform::WideToUtf8(reporter.GetReportName());
        const std::vector<std::wstring> lines = NamedLines(c.records, folder.folder);
        // Besides, in words, the inrush current read but not placed.
        const std::wstring inrush = FillCountedText(Text(RtfSection::ComtradeEvent, "CurrentNotPlaced"), 1, {L"1"});
        const std::wstring note = ThreeOfFiveRead() + L"\n" + Text(RtfSection::ComtradeEvent, "Unreadable") + L"\n" +
                                  lines[0] + L"\n" + lines[1] + L"\n" + inrush;
        EXPECT_EQ(reporter.GetIticNote(), note);

        // The chart as before, the band below it holds the words in the legend's ink.
        const gfx::Bitmap picture = gfx::Bitmap::LoadPng(out / "itic.png");
        ASSERT_EQ(picture.Width(), ImageReporter::kIticWidth);
        const int band = CITICImpl::NoteHeight(note, ImageReporter::kIticWidth);
        EXPECT_GT(band, 3 * 14) << "three lines at least";
        ASSERT_EQ(picture.Height(), ImageReporter::kIticHeight + band);
        int ink = 0;
        for (int y = ImageReporter::kIticHeight; y < picture.Height(); ++y) {
            for (int x = 0; x < picture.Width(); ++x) {
                const gfx::Color pixel = picture.PixelAt(x, y);
                ink += pixel.r < 100 && pixel.g < 100 && pixel.b < 100 ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 500) << "the words drawn";
    }

    // Every record read and every event placed (no inrush current, read but not
    // placed): no band.
    gen::ReportFolderOptions voltageEvents;
    voltageEvents.comtradeKinds = {1, 2, 3, 2};
    voltageEvents.comtradeDurations = {40, 120, 800, 3000};
    OpenedReportFolder whole(voltageEvents);
    ImageReporter reporter;
    ASSERT_TRUE(whole.Init(reporter));
    reporter.SetOptions(0, 0, 1);
    testsupport::TempDir out;
    ASSERT_EQ(reporter.ReportOutput(platform::FromPath(out.Path()), 0), 1);
    EXPECT_TRUE(reporter.GetIticNote().empty());
    EXPECT_EQ(gfx::Bitmap::LoadPng(out / "itic.png").Height(), ImageReporter::kIticHeight);
}

// An SOE file found damaged (cut short, random bytes in its place), or holding alarms
// dated where the recording cannot be (a terminal's clock lost: 1970, 2100): the RTF
// report is made from what could be read. A damaged file's alarms are counted as none
// as if they were all ("--" on the summary and the alarm page, never a short count);
// misdated alarms are left out of counts that stay those of the recording. The
// summary and alarm pages name the damaged file and the fault below the data folder,
// or say how many alarms are misdated.
TEST(UnreadableEventFilesReport, TheRtfReportNamesADamagedSoeFileOrItsMisdatedAlarms)
{
    CWordReporter whole;
    WriteKeepingPages(reporttest::SharedReportFolder(), whole);
    ASSERT_FALSE(HasFailure());
    const std::vector<std::wstring> wholeCounts = Counts(whole.BuildSoeEventTable());
    // The folder's alarms are blocks of one record each, 524 bytes from offset 4.
    struct Case {
        const char* name;
        gen::SoeFileOptions file;
        std::vector<std::uint16_t> misdatedYears;
        std::optional<SOEDamage> damage;
        std::uint32_t misdated;
    };
    const Case cases[] = {
        {"cut after five blocks", {gen::SoeDefect::CutAt, 0, 4 + 5 * 524 + 100}, {},
         SOEDamage{SOEDamage::Kind::Cut, 5, 4 + 5 * 524}, 0},
        {"1 MB of random bytes", {gen::SoeDefect::RandomBytes, 0, 1 << 20, 5}, {},
         SOEDamage{SOEDamage::Kind::NotABlock, 0, 4}, 0},
        {"two alarms dated 1970 and 2100", {}, {1970, 2100}, std::nullopt, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gen::ReportFolderOptions options;
        options.soeFile = c.file;
        options.misdatedAlarmYears = c.misdatedYears;
        OpenedReportFolder folder(options);
        CWordReporter reporter;
        WriteKeepingPages(folder, reporter);
        ASSERT_FALSE(HasFailure());

        ASSERT_EQ(reporter.GetSoeDamage(), c.damage);
        EXPECT_FALSE(reporter.GetSoeUnreadable()) << "it could be read";
        EXPECT_EQ(reporter.GetSoeMisdated(), c.misdated);
        const std::vector<std::wstring> summary = Counts(reporter.BuildEventSummaryTable());
        ASSERT_EQ(summary.size(), 2u);
        if (c.damage) {
            EXPECT_EQ(Counts(reporter.BuildSoeEventTable()), std::vector<std::wstring>(kSoeRows, L"--"));
            EXPECT_EQ(summary[1], L"--");
            const std::wstring heading = CRtfReportText::Instance().Text(RtfSection::SoeEvent, "Damaged");
            const std::wstring line = SOEDamageText("SOE/K7700.soe", *c.damage);
            EXPECT_EQ(reporter.SoeEventNote(), heading + L"\n" + line);
            EXPECT_TRUE(OnAPage(reporter.GetKeptPages(), heading));
            EXPECT_TRUE(OnAPage(reporter.GetKeptPages(), line)) << platform::WideToUtf8(line);
        } else {
            EXPECT_EQ(Counts(reporter.BuildSoeEventTable()), wholeCounts) << "the recording's alarms alone";
            EXPECT_EQ(summary[1], std::to_wstring(whole.TotalEventCount()));
            EXPECT_EQ(reporter.SoeEventNote(), MisdatedAlarmsText(c.misdated));
            EXPECT_NE(reporter.SoeEventNote().find(std::to_wstring(c.misdated)), std::wstring::npos);
            EXPECT_TRUE(OnAPage(reporter.GetKeptPages(), reporter.SoeEventNote()));
        }
        EXPECT_EQ(summary[0], L"5") << "the transient events";
        EXPECT_EQ(reporter.EventSummaryNote(), reporter.SoeEventNote());
    }
}

// Alarms of kinds the program does not know (999, -5, 65536) and of kinds it knows
// without a row of their own (a current above its limit): the alarm page counts each
// in a row, so its rows add up to the total of the summary, which is the count the
// alarm list shows ("N in all"); its note names the codes not known.
TEST(UnreadableEventFilesReport, AlarmsOfAKindNotKnownAreCountedAndNamed)
{
    gen::ReportFolderOptions options;
    // Every seventh an alarm's end, counted nowhere.
    options.alarmKinds = {9, 999, 13, static_cast<std::uint32_t>(-5), 65536, 4, 999, 11};
    OpenedReportFolder folder(options);
    CWordReporter reporter;
    WriteKeepingPages(folder, reporter);
    ASSERT_FALSE(HasFailure());

    IZVDataManager listed;
    folder.soe.GetData(0, 0, 0, 0, 3, reinterpret_cast<QueryWord>(&listed));
    EXPECT_EQ(listed.GetParam(), 7u) << "the starts of the alarms, as the alarm list counts them";
    const std::vector<std::wstring> rows = Counts(reporter.BuildSoeEventTable());
    ASSERT_EQ(rows.size(), kSoeRows);
    int sum = 0;
    for (const std::wstring& row : rows) {
        sum += std::stoi(row);
    }
    EXPECT_EQ(sum, 7) << "the rows add up";
    EXPECT_EQ(rows[kSoeRows - 2], L"1") << "the current above its limit";
    EXPECT_EQ(rows[kSoeRows - 1], L"3") << "999, -5 and 65536 (the second 999 is an alarm's end)";
    EXPECT_EQ(Counts(reporter.BuildEventSummaryTable())[1], L"7");
    const std::wstring note = reporter.SoeEventNote();
    for (const wchar_t* code : {L"999", L"-5", L"65536"}) {
        EXPECT_NE(note.find(code), std::wstring::npos) << platform::WideToUtf8(note);
    }
    EXPECT_TRUE(OnAPage(reporter.GetKeptPages(), note)) << platform::WideToUtf8(note);
    EXPECT_TRUE(OnAPage(reporter.GetKeptPages(), Text(RtfSection::SoeEvent, "UnknownKind")));
}

}  // namespace

