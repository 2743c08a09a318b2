// The transient records of both reports: a report counts the records it read, says
// how many of how many those are, and names each of the others with why, on the RTF
// report's event summary and transient-event page and under the ITIC picture. A
// record damaged, one whose data file went after it was listed (never shown), and one
// gone whole are all named so. The ITIC chart places each voltage event by its worst
// phase, and its legend counts the events it places and those it names as not placed.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "ReportFolderFixture.h"
#include "core/TextJoin.h"
#include "platform/base/Encoding.h"
#include "report/ComtradeEvents.h"
#include "report/ITICImpl.h"
#include "report/ImageReporter.h"
#include "report/RtfReportText.h"
#include "report/TransientRecordsNote.h"
#include "report/WordReporter.h"
#include "terminal/ComtradeEventStore.h"
#include "terminal/K7700ComtradeAnalysis.h"
#include "tests/support/ComtradeRecordStatusPrint.h"
#include "tests/support/TempDir.h"
#include "tools/gen/ComtradeRecord.h"
#include "tools/gen/SampleSite.h"

namespace {

namespace fs = std::filesystem;
using reporttest::OpenedReportFolder;

std::wstring EventText(const char* key)
{
    return CRtfReportText::Instance().Text(RtfSection::ComtradeEvent, key);
}

// The text as a page's metafile text records hold it.
std::string Utf16Of(const std::wstring& text)
{
    std::string bytes;
    for (const wchar_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
    }
    return bytes;
}

bool OnSomePage(const std::vector<std::string>& pages, const std::wstring& text)
{
    return std::any_of(pages.begin(), pages.end(),
                       [&](const std::string& page) { return page.find(Utf16Of(text)) != std::string::npos; });
}

// The folder's transient records in time order: their configuration files.
std::vector<fs::path> RecordsOf(const fs::path& folder)
{
    std::vector<fs::path> records;
    for (const auto& entry : fs::directory_iterator(folder / "COMTRADE" / "001")) {
        if (entry.path().extension() == ".CFG") {
            records.push_back(entry.path());
        }
    }
    std::sort(records.begin(), records.end());
    return records;
}

void WriteBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Written {
    bool ok = false;
    std::vector<std::string> pages;
};

Written WriteWordReport(OpenedReportFolder& folder, CComtradeEventStore& store, CWordReporter& reporter)
{
    Written written;
    if (!folder.Init(reporter)) {
        return written;
    }
    reporter.SetComtradeEventStore(&store);
    reporter.SetSections(0, 1);
    reporter.KeepPages(true);
    testsupport::TempDir out;
    written.ok = reporter.ReportOutput(platform::FromPath(out / "report.rtf"), 0) == 1;
    written.pages = reporter.GetKeptPages();
    return written;
}

// The spreadsheet report's pictures (the ITIC picture alone) of the folder; true when made.
bool MakePictures(OpenedReportFolder& folder, CComtradeEventStore& store, ImageReporter& pictures)
{
    if (!folder.Init(pictures)) {
        return false;
    }
    pictures.SetComtradeEventStore(&store);
    pictures.SetOptions(0, 0, 1);
    testsupport::TempDir out;
    return pictures.ReportOutput(platform::FromPath(out.Path()), 0) == 1;
}

TEST(TransientRecordsReport, BothReportsCountTheRecordsTheyReadAndNameTheRest)
{
    // What befalls the second record (a dip) after the folder was listed; the reports
    // name it in the words the list gives it.
    struct Case {
        const char* name;
        void (*befall)(const fs::path& configuration);
    };
    const Case cases[] = {
        {"its configuration overwritten with random bytes",
         [](const fs::path& cfg) {
             std::string noise(300, '\0');
             for (std::size_t i = 0; i < noise.size(); ++i) {
                 noise[i] = static_cast<char>((i * 7919 + 13) % 251);
             }
             WriteBytes(cfg, noise);
         }},
        {"its configuration cut to 120 bytes", [](const fs::path& cfg) { fs::resize_file(cfg, 120); }},
        {"its data file removed", [](const fs::path& cfg) { fs::remove(fs::path(cfg).replace_extension(".DAT")); }},
        {"its configuration a link to itself",
         [](const fs::path& cfg) {
             fs::remove(cfg);
             fs::create_symlink(cfg.filename(), cfg);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenedReportFolder folder;
        const std::vector<fs::path> records = RecordsOf(folder.folder);
        ASSERT_EQ(records.size(), 5u);
        // The folder listed as the open lists it; the record never shown.
        CComtradeEventStore store;
        store.Keep(CComtradeFolderListing(folder.folder));
        c.befall(records[1]);
        // What the list says of it when it looks again (a record gone whole: its
        // configuration not there).
        const ComtradeRecordStatus status = CK7700ComtradeAnalysis::CheckRecord(records[1]);
        ASSERT_FALSE(status.IsRead());
        const std::wstring line = RecordStatusLine(status, folder.folder);
        EXPECT_NE(line.find(platform::FromPath(status.file.lexically_relative(folder.folder))), std::wstring::npos)
            << platform::WideToUtf8(line);
        const std::wstring read = FillCountedText(EventText("RecordsRead"), 5, {L"4", L"5"});

        CWordReporter word;
        const Written written = WriteWordReport(folder, store, word);
        ASSERT_TRUE(written.ok) << platform::WideToUtf8(word.GetReportName());
        EXPECT_EQ(word.GetComtradeUnreadable(), std::vector<ComtradeRecordStatus>{status});
        ASSERT_TRUE(word.GetTransientRecordsRead());
        EXPECT_EQ(word.GetTransientRecordsRead()->read, 4u);
        EXPECT_EQ(word.GetTransientRecordsRead()->listed, 5u);
        EXPECT_EQ(word.GetComtradeCounts(), (std::array<std::uint32_t, 4>{1, 1, 1, 1})) << "the dip not read";
        EXPECT_EQ(word.ComtradeEventNote(), read + L"\n" + EventText("Unreadable") + L"\n" + line);
        for (const std::wstring& text : {read, line}) {
            EXPECT_TRUE(OnSomePage(written.pages, text)) << platform::WideToUtf8(text);
        }
        // Three voltage events placed and the inrush current read but not placed; the
        // record not read is no event of the chart's.
        EXPECT_TRUE(OnSomePage(written.pages, EventText("ITIC_EventNum") + L":3 " + EventText("ITIC_Over") + L":1 " +
                                                  EventText("ITIC_NotPlaced") + L":1 "))
            << "the ITIC legend";

        ImageReporter pictures;
        ASSERT_TRUE(MakePictures(folder, store, pictures));
        // Under the chart besides, the inrush current read but not placed, in words.
        const std::wstring inrush = FillCountedText(EventText("CurrentNotPlaced"), 1, {L"1"});
        EXPECT_EQ(word.IticNote(), word.ComtradeEventNote() + L"\n" + inrush);
        EXPECT_EQ(pictures.GetIticNote(), word.IticNote());
        ASSERT_TRUE(pictures.GetTransientRecordsRead());
        EXPECT_EQ(pictures.GetTransientRecordsRead()->read, 4u);
    }

    // All its files removed: a record gone is no longer listed, as the list that follows
    // the folder no longer shows it; neither report counts it nor names it.
    OpenedReportFolder folder;
    const std::vector<fs::path> records = RecordsOf(folder.folder);
    CComtradeEventStore store;
    store.Keep(CComtradeFolderListing(folder.folder));
    for (const char* extension : {".CFG", ".DAT", ".INF"}) {
        fs::remove(fs::path(records[1]).replace_extension(extension));
    }
    CWordReporter word;
    ASSERT_TRUE(WriteWordReport(folder, store, word).ok);
    EXPECT_TRUE(word.GetComtradeUnreadable().empty());
    ASSERT_TRUE(word.GetTransientRecordsRead());
    EXPECT_EQ(word.GetTransientRecordsRead()->read, 4u);
    EXPECT_EQ(word.GetTransientRecordsRead()->listed, 4u);
    EXPECT_EQ(word.GetComtradeCounts(), (std::array<std::uint32_t, 4>{1, 1, 1, 1})) << "the dip gone";
    ImageReporter pictures;
    ASSERT_TRUE(MakePictures(folder, store, pictures));
    ASSERT_TRUE(pictures.GetTransientRecordsRead());
    EXPECT_EQ(pictures.GetTransientRecordsRead()->listed, 4u);
}

// The generator's damaged records beside the folder's five: both reports count those
// read (those read without their side file's event kind, and those read in part, a
// data file short or samples not measured, among them: the list draws those) of all
// listed, and name each of the others, each read without its kind and each read in
// part, in the very words the list and the box after the load give it (its status as
// the open finds it): the same file and the same why.
TEST(TransientRecordsReport, TheReportsNameEachDamagedRecordInTheWordsOfTheList)
{
    OpenedReportFolder folder;
    const std::vector<fs::path> damaged =
        gen::WriteDamagedComtrade(folder.folder, gen::DateTime{2026, 3, 1, 0, 2, 30, 0}, 3 * 60 * 1000);
    ASSERT_EQ(damaged.size(), gen::SampleDamagedRecords().size());
    std::vector<ComtradeRecordStatus> notRead;
    std::vector<std::wstring> notReadLines;
    std::vector<std::wstring> notedLines;
    std::vector<std::wstring> partLines;
    for (const fs::path& cfg : damaged) {
        const ComtradeRecordStatus status = CK7700ComtradeAnalysis::CheckRecord(cfg);
        ASSERT_TRUE(status.HasWords()) << platform::PathToUtf8(cfg);
        (status.IsRead() ? notedLines : status.IsReadInPart() ? partLines : notReadLines)
            .push_back(RecordStatusLine(status, folder.folder));
        if (!status.ShowsData()) {
            notRead.push_back(status);
        }
    }
    ASSERT_EQ(partLines.size(), 5u) << "0x8000 in U1 and I1, 99999 in U1, the binary and the two ASCII data short";
    const std::size_t listed = 5 + damaged.size();
    const std::size_t read = listed - notRead.size();
    const std::wstring readLine =
        FillCountedText(EventText("RecordsRead"), listed, {std::to_wstring(read), std::to_wstring(listed)});
    std::wstring note = readLine + L"\n" + EventText("Unreadable");
    for (const std::wstring& line : notReadLines) {
        note += L"\n" + line;
    }
    note += L"\n" + EventText("KindUnknown");
    for (const std::wstring& line : notedLines) {
        note += L"\n" + line;
    }
    note += L"\n" + EventText("ReadInPart");
    for (const std::wstring& line : partLines) {
        note += L"\n" + line;
    }

    CComtradeEventStore store;
    CWordReporter word;
    const Written written = WriteWordReport(folder, store, word);
    ASSERT_TRUE(written.ok) << platform::WideToUtf8(word.GetReportName());
    EXPECT_EQ(word.GetComtradeUnreadable(), notRead);
    ASSERT_TRUE(word.GetTransientRecordsRead());
    EXPECT_EQ(word.GetTransientRecordsRead()->read, read);
    EXPECT_EQ(word.GetTransientRecordsRead()->listed, listed);
    EXPECT_EQ(word.GetComtradeCounts(), (std::array<std::uint32_t, 4>{1, 7, 1, 1}))
        << "the folder's own five and the five dips read in part";
    EXPECT_EQ(word.ComtradeEventNote(), note);
    for (const std::wstring& line : notReadLines) {
        EXPECT_TRUE(OnSomePage(written.pages, line)) << platform::WideToUtf8(line);
    }
    for (const std::wstring& line : partLines) {
        EXPECT_TRUE(OnSomePage(written.pages, line)) << platform::WideToUtf8(line);
    }

    ImageReporter pictures;
    ASSERT_TRUE(MakePictures(folder, store, pictures));
    ASSERT_TRUE(pictures.GetTransientRecordsRead());
    EXPECT_EQ(pictures.GetTransientRecordsRead()->read, read);
    for (const std::wstring& line : notReadLines) {
        EXPECT_NE(pictures.GetIticNote().find(line), std::wstring::npos) << platform::WideToUtf8(line);
    }
    for (const std::wstring& line : notedLines) {
        EXPECT_NE(pictures.GetIticNote().find(line), std::wstring::npos) << platform::WideToUtf8(line);
    }
    for (const std::wstring& line : partLines) {
        EXPECT_NE(pictures.GetIticNote().find(line), std::wstring::npos) << platform::WideToUtf8(line);
    }
}

// Two events whose worst phase is not L1: a dip on L2 to 60 % and a swell on L3 to
// 113 %, L1 at the nominal voltage throughout. Each is placed by its worst phase,
// where the ITIC picture shows its mark; the RTF report's chart counts it.
TEST(TransientRecordsReport, TheIticChartPlacesAnEventByItsWorstPhase)
{
    OpenedReportFolder folder;
    const double nominal = gen::kReportNominalVoltage;
    const fs::path sub = folder.folder / "COMTRADE" / "001";
    const gen::DateTime dipTime{2026, 3, 1, 0, 20, 0, 0};
    const gen::DateTime swellTime{2026, 3, 1, 1, 30, 0, 0};
    ASSERT_TRUE(gen::WriteComtradePhaseEvent(sub / gen::ComtradeRecordName("TR", dipTime), 2, 2, 200, nominal, 0.6,
                                             dipTime));
    ASSERT_TRUE(gen::WriteComtradePhaseEvent(sub / gen::ComtradeRecordName("TR", swellTime), 1, 3, 60, nominal, 1.13,
                                             swellTime));

    ImageReporter pictures;
    ASSERT_TRUE(folder.Init(pictures));
    ASSERT_FLOAT_EQ(pictures.GetFloatField(), nominal);
    CComtradeEvents events;
    CollectComtradeEvents(pictures, events);
    struct Case {
        const char* name;
        gen::DateTime time;
        CIticEvent::Kind kind;
        std::int32_t duration;
        double percent;
        gfx::Color color;  // its region's
    };
    const Case cases[] = {
        {"the dip on L2", dipTime, CIticEvent::Kind::Dip, 200, 60.0, gfx::Color{255, 255, 0}},
        {"the swell on L3", swellTime, CIticEvent::Kind::Swell, 60, 113.0, gfx::Color{0, 0, 255}},
    };
    testsupport::TempDir out;
    const fs::path file = out / "itic.png";
    ASSERT_EQ(pictures.BuildIticPicture(platform::FromPath(file)), 1);
    const gfx::Bitmap picture = gfx::Bitmap::LoadPng(file);
    CITICImpl chart(L"", L"", L"", L"");
    chart.GetDecade(3000);
    const gfx::Rect plot = CITICImpl::PlotArea(700, 500);
    for (const Case& c : cases) {
        // Its record's point, the one of its kind and duration.
        const auto ofRecord = [&c](const CIticEvent& event) {
            return event.kind == c.kind && event.duration == c.duration;
        };
        ASSERT_EQ(std::count_if(events.points.begin(), events.points.end(), ofRecord), 1) << c.name;
        const CIticEvent& event = *std::find_if(events.points.begin(), events.points.end(), ofRecord);
        EXPECT_NEAR(event.magnitude, c.percent, 0.5) << c.name;
        // Its mark where its worst phase puts it, none where L1 would have.
        const gfx::Point point = chart.EventPosition(plot, c.duration, static_cast<float>(c.percent));
        const gfx::Color drawn = picture.PixelAt(static_cast<int>(point.x), static_cast<int>(point.y));
        EXPECT_TRUE(drawn == c.color) << c.name;
        const gfx::Point l1 = chart.EventPosition(plot, c.duration, 100.0f);
        EXPECT_FALSE(picture.PixelAt(static_cast<int>(l1.x), static_cast<int>(l1.y)) == c.color) << c.name << " at L1's 100 %";
    }

    // The RTF report's chart: the six voltage events of the folder, all placed.
    CComtradeEventStore store;
    CWordReporter word;
    const Written written = WriteWordReport(folder, store, word);
    ASSERT_TRUE(written.ok);
    EXPECT_TRUE(OnSomePage(written.pages, EventText("ITIC_EventNum") + L":6 "));
    EXPECT_EQ(word.IticNote(), FillCountedText(EventText("CurrentNotPlaced"), 1, {L"1"})) << "the inrush current alone";
}

}  // namespace

// A folder of hundreds of records, read by the report's readers on several threads:
// once the first is read, another's data file is cut to half and a third's files are
// removed. The report hands each record over once all are read and counts every one
// listed: the one cut is read as far as it goes and named as read in part, its figures
// those of the samples its file still held when it was read; the one removed is named
// with why and counted as not read; the others are all counted. The next report takes
// the folder as it is then: the record removed is no longer listed.
TEST(TransientRecordsReport, ARecordCutAndAnotherRemovedWhileTheReportReadsThemAreNamedAndTheRestCounted)
{
    OpenedReportFolder folder;
    const fs::path sub = folder.folder / "COMTRADE" / "002";
    constexpr int kDips = 300;
    std::vector<fs::path> dips;
    for (int i = 0; i < kDips; ++i) {
        const gen::DateTime time{2026, 3, 1, 1, 40 + i / 60, i % 60, 0};
        const fs::path base = sub / gen::ComtradeRecordName("TR", time);
        ASSERT_TRUE(gen::WriteComtradePhaseEvent(base, 2, 1, 200, gen::kReportNominalVoltage, 0.5, time));
        dips.push_back(fs::path(base).replace_extension(".CFG"));
    }
    // The last two are read last: every reader has finished a record before them.
    const fs::path cut = fs::path(dips[kDips - 2]).replace_extension(".DAT");
    const fs::path gone = dips[kDips - 1];
    const std::uintmax_t cutTo = fs::file_size(cut) / 2;
    std::once_flag changed;
    std::atomic<int> readers{0};
    CComtradeEventStore store(platform::FileWatch::SystemNotices(), [&](const fs::path&) {
        ++readers;
        std::call_once(changed, [&] {
            fs::resize_file(cut, cutTo);
            for (const char* extension : {".CFG", ".DAT", ".INF"}) {
                fs::remove(fs::path(gone).replace_extension(extension));
            }
        });
    });

    CWordReporter word;
    const Written written = WriteWordReport(folder, store, word);
    ASSERT_TRUE(written.ok) << platform::WideToUtf8(word.GetReportName());
    EXPECT_EQ(fs::file_size(cut), cutTo) << "the data file as it was read";
    const CComtradeEvents& events = word.GetComtradeEvents();
    EXPECT_EQ(readers.load(), 5 + kDips);
    EXPECT_EQ(events.listed, std::size_t{5 + kDips});
    ASSERT_EQ(events.notRead.size(), 1u);
    EXPECT_EQ(events.notRead[0].file, gone);
    EXPECT_EQ(events.notRead[0].error, ENOENT);
    ASSERT_EQ(events.partial.size(), 1u);
    EXPECT_EQ(events.partial[0].file, cut);
    EXPECT_EQ(events.partial[0].damage, ComtradeDamage::DataShort);
    EXPECT_EQ(word.GetComtradeCounts(), (std::array<std::uint32_t, 4>{1, 2 + kDips - 1, 1, 1}))
        << "every dip read, the one cut among them";
    // Each dip read placed at its depth, the one cut too (its event lies in the half kept).
    const auto halfDepth = [](const CIticEvent& event) {
        return event.kind == CIticEvent::Kind::Dip && event.duration == 200 && std::abs(event.magnitude - 50.0f) < 1.0f;
    };
    EXPECT_EQ(std::count_if(events.points.begin(), events.points.end(), halfDepth), kDips - 1);
    EXPECT_TRUE(events.unplacedRecords.empty());

    CWordReporter next;
    ASSERT_TRUE(WriteWordReport(folder, store, next).ok);
    EXPECT_EQ(next.GetComtradeEvents().listed, std::size_t{5 + kDips - 1}) << "the record removed is no longer listed";
    EXPECT_TRUE(next.GetComtradeUnreadable().empty());
    ASSERT_EQ(next.GetComtradeEvents().partial.size(), 1u);
    EXPECT_EQ(next.GetComtradeEvents().partial[0].file, cut);
}
