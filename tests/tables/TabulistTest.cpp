/*
 * Saves tables through the table library and checks what lands on disk: bytes, file names,
 * leftovers and error codes. A global environment first sets up the program folder, the time zone
 * and the library's texts, which the expected headers and times rely on. The usual path is to
 * create a table, fill it, hand it to a writer, release the caller's table, save, and read back
 * the file the writer reports; SaveTables does this in one call. A saved table starts with a title
 * line and a header line, so row i of the first table stands at line i + 2 of the split text.
 * Kills and full disks are simulated by a WriteFault that lives as long as its scope.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "lib/tables/Tabulist.h"
#include "platform/base/Encoding.h"
#include "platform/base/LocalTime.h"
#include "tests/support/ProgramFolderFixture.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/StageNames.h"
#include "tests/support/TempDir.h"
#include "tests/support/WriteFault.h"
#include "tests/tables/TablesTestSupport.h"

namespace {

using tablestest::ChinaTime;
using tablestest::Row;
using tablestest::SaveTables;
using tablestest::TableSpec;

// The shipped language files in the test's program folder, China Standard Time, and
// the library's text table made before any test can move the program folder.
class TablesEnvironment : public ::testing::Environment {
public:
    // The order counts: the first table is created last, when the language files and the zone are
    // in place, because the library's texts are then fixed for the whole run. The table itself is
    // not needed and goes at once.
    void SetUp() override {
        testsupport::PrepareProgramFolder();
        tablestest::UseChinaTime();
        if (ITable* table = Tabulist_CreateTable(L"start", {L"x"})) {
            table->Release();
        }
    }
};
// Registration happens while globals are initialised, before main runs the tests. googletest takes
// ownership of the object and deletes it, so nothing here may; the pointer exists just to give the
// call a place to run.
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new TablesEnvironment);

// stem + "_HH-MM-SS" + rest, as a save names its file.
bool IsSavedName(const std::string& name, const std::string& stem, const std::string& rest) {
    // A pattern for the clock part: '0' stands for any digit, while '_' and '-' stand for
    // themselves.
    const std::string clock = "_00-00-00";
    // The length is compared first, so the later offsets stay inside the name and compare cannot
    // throw. For stem "out" and rest ".csv" the name must have 3 + 9 + 4 = 16 bytes, as
    // "out_14-07-09.csv" has.
    if (name.size() != stem.size() + clock.size() + rest.size() || name.compare(0, stem.size(), stem) != 0 ||
        name.compare(stem.size() + clock.size(), rest.size(), rest) != 0) {
        return false;
    }
    for (std::size_t i = 0; i < clock.size(); ++i) {
        const char c = name[stem.size() + i];
        // Digits are checked, not the range of the time: "_99-99-99" would pass as well.
        if (clock[i] == '0' ? (c < '0' || c > '9') : c != clock[i]) {
            return false;
        }
    }
    return true;
}

// Turns code page 936 bytes into UTF-8, so that a failed comparison prints legible Chinese text.
std::string Readable(const std::string& gbk) { return platform::WideToUtf8(platform::GbkToWide(gbk)); }

// Splits at CR LF and drops whatever follows the last one, so the number of lines equals the
// number of line ends. A lone line feed stays inside its line, and empty input gives no lines.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(bytes.substr(start, end - start));
    }
    return lines;
}

// Three tables covering the time rounding, empty cells, wide values, a Chinese
// column name and a table without rows.
std::vector<TableSpec> GoldenTables() {
    // The library's marker for a cell without a value; a row still needs one entry per column, so
    // an empty cell is passed as this float.
    const float empty = kTabulistEmptyCell;
    return {
        {L"Load",
         {L"Ua", L"Ub"},
         false,
         {
             {ChinaTime(2024, 3, 5, 14, 7, 9, 120'000'000), {230.125f, empty}},
             {ChinaTime(2024, 3, 5, 12, 0, 0, 999'500'000), {-1.5f, 0.0f}},  // rounds into the next second
             {ChinaTime(2024, 3, 5, 23, 59, 59, 999'600'000), {1e6f, 12.3456f}},  // ... and the next day
             {ChinaTime(2024, 3, 5, 8, 0, 0, 499'999), {0.001f, -0.0001f}},  // 499 microseconds stay down
         }},
        {L"Fast",
         {L"L1", L"电压"},
         true,
         {
             {ChinaTime(2024, 3, 5, 12, 0, 0, 999'500'000), {1.5f, 1e15f}},
             {ChinaTime(2024, 3, 5, 12, 0, 1, 1'999), {123456789012.0f, empty}},
         }},
        {L"Empty", {L"X"}, false, {}},
    };
}

// One output format with the golden file it must reproduce; `name` also becomes the suffix of the
// test's name, so it must be unique and alphanumeric.
struct GoldenCase {
    const char* name;
    int format;
    const char* golden;
    const char* extension;
};

class TabulistGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

// Compares twice: line by line for a legible report of where the texts part, then as whole byte
// strings, which is the comparison that decides.
TEST_P(TabulistGoldenTest, FileMatchesHandWrittenGolden) {
    const GoldenCase& c = GetParam();
    testsupport::TempDir folder;
    const std::filesystem::path saved = SaveTables(GoldenTables(), folder.Path(), c.format);
    ASSERT_FALSE(saved.empty());
    // The saved file must be the sole one in the folder, so a temporary left by a successful save
    // fails here.
    EXPECT_EQ(tablestest::FilesIn(folder.Path()), std::vector<std::filesystem::path>{saved});
    EXPECT_TRUE(IsSavedName(saved.filename().string(), "out", c.extension)) << saved;

    const std::string expected =
        testsupport::ReadAll(std::filesystem::path(ONDRAVA_SOURCE_DIR) / "tests/tables/golden" / c.golden);
    // Without a golden text the loop below would compare no lines, so the test stops here and
    // names the file.
    ASSERT_FALSE(expected.empty()) << c.golden;
    const std::string actual = testsupport::ReadAll(saved);
    const std::vector<std::string> expectedLines = Lines(expected);
    const std::vector<std::string> actualLines = Lines(actual);
    // Runs to the shorter of the two, so a missing or extra line causes no read past the end; the
    // count check after the loop reports it.
    for (std::size_t i = 0; i < std::min(expectedLines.size(), actualLines.size()); ++i) {
        EXPECT_EQ(Readable(actualLines[i]), Readable(expectedLines[i])) << c.name << " line " << i + 1;
    }
    EXPECT_EQ(actualLines.size(), expectedLines.size()) << c.name;
    // Catches what the lines cannot show, such as text after the last CR LF. EXPECT_TRUE instead
    // of EXPECT_EQ keeps the raw bytes of both files out of the failure message.
    EXPECT_TRUE(actual == expected) << c.name << ": bytes differ";
}

// The last argument names the instances, giving test names that end in "/csv" and "/txt" instead
// of an index.
INSTANTIATE_TEST_SUITE_P(Formats, TabulistGoldenTest,
                         ::testing::Values(GoldenCase{"csv", kTabulistCsv, "tables.csv", ".csv"},
                                           GoldenCase{"txt", kTabulistText, "tables.txt", ".txt"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The reserved column name and duplicates are matched exactly: a trailing space makes the reserved
// name acceptable, and "ua", "UA" and "Ua" count as three columns. An empty column name is
// allowed, an empty table name is not.
TEST(TabulistCreateTableTest, RefusesBadHeaders) {
    struct Case {
        const char* name;
        std::wstring table;
        std::vector<std::wstring> columns;
        bool accepted;
    };
    const Case cases[] = {
        {"plain", L"T", {L"Ua", L"Ub"}, true},
        {"empty name", L"", {L"Ua"}, false},
        {"no columns", L"T", {}, false},
        {"reserved name alone", L"T", {L"日期"}, false},
        {"reserved name among others", L"T", {L"Ua", L"日期", L"Ub"}, false},
        {"same column twice", L"T", {L"Ua", L"Ub", L"Ua"}, false},
        {"names differing in case", L"T", {L"ua", L"UA", L"Ua"}, true},
        {"reserved name with more text", L"T", {L"日期 "}, true},
        {"empty column name", L"T", {L""}, true},
    };
    for (const Case& c : cases) {
        ITable* table = Tabulist_CreateTable(c.table, c.columns);
        EXPECT_EQ(table != nullptr, c.accepted) << c.name;
        if (table != nullptr) {
            std::wstring name;
            // Starts with a stale entry, so the comparison below fails if GetHeader appends to the
            // vector instead of replacing its content.
            std::vector<std::wstring> columns{L"old"};
            EXPECT_EQ(table->GetHeader(name, columns), true) << c.name;
            EXPECT_EQ(name, c.table) << c.name;
            EXPECT_EQ(columns, c.columns) << c.name;
            EXPECT_FALSE(table->GetFlag()) << c.name;
            table->Release();
        }
    }
}

// A row needs exactly one value per column and a time above zero. The four refused rows must leave
// no trace, which the index check further down confirms.
TEST(TabulistTableTest, AddRowRefusesWrongWidthAndTimesNotAfter1970) {
    ITable* table = Tabulist_CreateTable(L"T", {L"a", L"b"});
    ASSERT_NE(table, nullptr);
    const std::int64_t time = ChinaTime(2024, 1, 1, 0, 0, 0);
    EXPECT_FALSE(table->AddRow(time, {1.0f}));
    EXPECT_FALSE(table->AddRow(time, {1.0f, 2.0f, 3.0f}));
    EXPECT_FALSE(table->AddRow(0, {1.0f, 2.0f}));
    EXPECT_FALSE(table->AddRow(-1, {1.0f, 2.0f}));
    EXPECT_TRUE(table->AddRow(time, {1.0f, 2.0f}));
    EXPECT_TRUE(table->AddRow(time - 5, {3.0f, 4.0f}));  // rows are kept as added, not sorted

    // Recognisable values that must survive a failed GetRow: the outputs may change on success
    // alone.
    std::int64_t readTime = 7;
    std::vector<float> values{9.0f};
    // Two rows were accepted, so the valid indices are 0 and 1; -1 and 2 lie just outside. Index 2
    // would succeed if one of the refused rows had been stored.
    for (int index : {-1, 2}) {
        EXPECT_FALSE(table->GetRow(index, readTime, values)) << index;
        EXPECT_EQ(readTime, 7) << index;
        EXPECT_EQ(values, std::vector<float>{9.0f}) << index;
    }
    ASSERT_TRUE(table->GetRow(1, readTime, values));
    EXPECT_EQ(readTime, time - 5);
    EXPECT_EQ(values, (std::vector<float>{3.0f, 4.0f}));
    table->Release();
}

TEST(TabulistSaveTest, WriterKeepsTheRowsPresentWhenTheTableWasAdded) {
    testsupport::TempDir folder;
    ITabulist* writer = Tabulist_CreateTabulist();
    ITable* table = Tabulist_CreateTable(L"T", {L"a"});
    ASSERT_NE(writer, nullptr);
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->AddRow(ChinaTime(2024, 1, 1, 10, 0, 0), {1.0f}));
    ASSERT_TRUE(writer->AddTable(table));
    // Added after AddTable, so this row belongs to the caller's table and must not reach the file.
    ASSERT_TRUE(table->AddRow(ChinaTime(2024, 1, 1, 10, 0, 1), {2.0f}));
    EXPECT_FALSE(writer->AddTable(nullptr));
    table->Release();  // the writer's copy outlives the caller's table

    ASSERT_TRUE(writer->Save(platform::FromPath(folder / "t"), kTabulistCsv));
    const std::string text = testsupport::ReadAll(platform::ToPath(std::wstring_view(writer->GetSavedPath())));
    // Title, header and the one row present at AddTable; a fourth line would mean that the writer
    // still looks at the caller's table.
    EXPECT_EQ(Lines(text).size(), 3u) << text;
    EXPECT_NE(text.find("  2024-01-01 10:00:00.000,1.000,\r\n"), std::string::npos) << text;

    // Saving a writer without tables is no error: it succeeds and makes a file of zero bytes.
    EXPECT_TRUE(writer->ClearTables(true));
    ASSERT_TRUE(writer->Save(platform::FromPath(folder / "empty"), kTabulistCsv));
    EXPECT_EQ(testsupport::ReadAll(platform::ToPath(std::wstring_view(writer->GetSavedPath()))), "");
    writer->Release();
}

TEST(TabulistSaveTest, RefusesUnknownFormatsAndUnwritableFolders) {
    testsupport::TempDir folder;
    ITabulist* writer = Tabulist_CreateTabulist();
    ITable* table = Tabulist_CreateTable(L"T", {L"a"});
    ASSERT_TRUE(writer->AddTable(table));
    table->Release();
    // Both values must be refused before anything is written, as the folder is expected to be
    // empty at the end.
    for (int format : {-1, 2}) {
        EXPECT_FALSE(writer->Save(platform::FromPath(folder / "t"), format)) << format;
    }
    // The parent folder does not exist, and Save has to fail instead of creating it.
    EXPECT_FALSE(writer->Save(platform::FromPath(folder / "missing" / "t"), kTabulistCsv));
    // A NUL would cut the name the file is made under.
    EXPECT_FALSE(writer->Save(platform::FromPath(folder / "t") + std::wstring(1, L'\0') + L"x", kTabulistCsv));
    EXPECT_TRUE(tablestest::FilesIn(folder.Path()).empty());
    // No save succeeded on this writer, so there is no path to report.
    EXPECT_EQ(writer->GetSavedPath(), L"");
    writer->Release();
}

// File names of 1024 bytes or more are refused, even where the system would take
// them: the name "_HH-MM-SS.csv" makes of the path is 13 bytes longer than the path.
TEST(TabulistSaveTest, RefusesFileNamesOf1024BytesOrMore) {
    struct Case {
        const char* name;
        std::size_t fileNameBytes;
        bool saved;
    };
    const Case cases[] = {
        {"1023 bytes", 1023, true},
        {"1024 bytes", 1024, false},
        {"1500 bytes", 1500, false},
    };
    for (const Case& c : cases) {
        testsupport::TempDir folder;
        // One name of 200 bytes, so that a trip down and up, "/ddd.../..", adds 204 bytes. The
        // folder has to exist because the system looks it up before it follows "..".
        const std::string sub(200, 'd');
        std::filesystem::create_directory(folder / sub);
        // Up and down a real folder, so that the long name stays a valid path.
        std::string stem = platform::PathToUtf8(folder.Path());
        // Adds a trip while there is room for its 204 bytes, a slash and one letter (2) and the 13
        // bytes the save appends. From a folder path of 20 bytes and a target of 1023 the stem
        // grows to 836, as 836 + 219 is no longer below 1023.
        while (stem.size() + 1 + sub.size() + 3 + 2 + 13 < c.fileNameBytes) {
            stem += "/" + sub + "/..";
        }
        stem += "/";
        // Fills up to the exact length: in that example 1023 - 13 - 837 = 173 letters. The fill is
        // at most 205 letters, so the last path component stays under the usual limit of 255 bytes
        // and just the total length is tested.
        stem += std::string(c.fileNameBytes - 13 - stem.size(), 't');
        ITabulist* writer = Tabulist_CreateTabulist();
        ITable* table = Tabulist_CreateTable(L"T", {L"a"});
        ASSERT_TRUE(writer->AddTable(table)) << c.name;
        table->Release();
        EXPECT_EQ(writer->Save(platform::Utf8ToWide(stem), kTabulistCsv), c.saved) << c.name;
        if (c.saved) {
            // Confirms the arithmetic above: the accepted path has exactly the length of the case.
            EXPECT_EQ(platform::WideToUtf8(writer->GetSavedPath()).size(), c.fileNameBytes) << c.name;
        }
        writer->Release();
        // Counts regular files directly in the folder; the long-named subfolder is there in every
        // case and must not count.
        std::size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            files += entry.is_regular_file() ? 1 : 0;
        }
        EXPECT_EQ(files, c.saved ? 1u : 0u) << c.name;
    }
}

TEST(TabulistSaveTest, NeverReplacesAnExistingFile) {
    testsupport::TempDir folder;
    // Occupy the names of this second and the next, so that the save must pick another.
    const std::time_t now = std::time(nullptr);
    std::vector<std::filesystem::path> taken;
    // Two seconds are taken because the clock may tick between reading it here and the save below,
    // which would otherwise find its name free.
    for (std::time_t second : {now, now + 1}) {
        const std::wstring clock = platform::FormatLocalTime(second, L"_%H-%M-%S");
        taken.push_back(folder.Write("t" + platform::WideToUtf8(clock) + ".csv", "keep"));
    }
    ITabulist* writer = Tabulist_CreateTabulist();
    ITable* table = Tabulist_CreateTable(L"T", {L"a"});
    ASSERT_TRUE(writer->AddTable(table));
    table->Release();
    ASSERT_TRUE(writer->Save(platform::FromPath(folder / "t"), kTabulistCsv));
    const std::filesystem::path first = platform::ToPath(std::wstring_view(writer->GetSavedPath()));
    // The same stem again, possibly within the same second. The name it gets depends on the clock,
    // so the test asks just that it differs from the first.
    ASSERT_TRUE(writer->Save(platform::FromPath(folder / "t"), kTabulistCsv));
    const std::filesystem::path second = platform::ToPath(std::wstring_view(writer->GetSavedPath()));
    writer->Release();

    EXPECT_TRUE(IsSavedName(first.filename().string(), "t", "(2).csv")) << first;
    EXPECT_NE(first, second);
    for (const auto& file : taken) {
        EXPECT_EQ(testsupport::ReadAll(file), "keep") << file;
    }
    EXPECT_EQ(testsupport::ReadAll(first), testsupport::ReadAll(second));
    // Two occupied files and two saves; a smaller count would mean that one replaced another.
    EXPECT_EQ(tablestest::FilesIn(folder.Path()).size(), 4u);
}

// A table of about 1.4 MB, more than one buffer of the writer.
ITabulist* WriterWithLargeTable() {
    ITabulist* writer = Tabulist_CreateTabulist();
    ITable* table = Tabulist_CreateTable(L"T", {L"a"});
    const std::int64_t start = ChinaTime(2024, 1, 1, 0, 0, 0);
    for (std::int64_t row = 0; row < 40000; ++row) {
        // A row one second after the last, written in CSV as 34 bytes: 2 spaces, 23 for the time,
        // a comma, "1.000", a comma and CR LF. 40000 rows make 1.36 million bytes, which is the
        // size the fault limits in the tests below are chosen against.
        table->AddRow(start + row * 1'000'000'000, {1.0f});
    }
    writer->AddTable(table);
    table->Release();
    return writer;
}

// A user's kill while the table is written leaves no short or empty table under
// the name the user sees; the temporary it left goes with the next save.
TEST(TabulistSaveTest, AKilledSaveLeavesNoTableBehind) {
    // The child must write into this test's folder: forked, not started afresh.
    GTEST_FLAG_SET(death_test_style, "fast");
    testsupport::TempDir folder;
    // Both limits lie below the 1.36 million bytes of the table, so the kill comes before the save
    // can finish.
    for (const std::uint64_t killedAfter : {0, 100000}) {
        // The block runs in a child process, so the kill does not end the test program. Reaching
        // _Exit(0) means that the fault did not strike; the child then ends normally and the
        // KilledBySignal check fails.
        EXPECT_EXIT(
            {
                testsupport::WriteFault kill(folder.Path(), testsupport::WriteFault::Kind::Kill, killedAfter);
                ITabulist* writer = WriterWithLargeTable();
                writer->Save(platform::FromPath(folder / "t"), kTabulistCsv);
                std::_Exit(0);
            },
            testing::KilledBySignal(SIGKILL), "")
            << "killed after " << killedAfter << " bytes";
        for (const auto& file : tablestest::FilesIn(folder.Path())) {
            // rfind with position 0 tests for a prefix: the result is 0 exactly when the name
            // starts with ".~".
            EXPECT_EQ(file.filename().string().rfind(".~", 0), 0u)
                << file << ": only a hidden temporary may stay (killed after " << killedAfter << " bytes)";
        }
    }
    // No fault is active in this process, as those above lived in the children. This save both
    // succeeds and clears what they left.
    ITabulist* writer = WriterWithLargeTable();
    ASSERT_TRUE(writer->Save(platform::FromPath(folder / "t"), kTabulistCsv));
    const std::filesystem::path saved = platform::ToPath(std::wstring_view(writer->GetSavedPath()));
    writer->Release();
    EXPECT_EQ(tablestest::FilesIn(folder.Path()), std::vector<std::filesystem::path>{saved})
        << "the killed saves' temporaries are gone";
    // 40000 rows plus title and header, so the table is complete.
    EXPECT_EQ(Lines(testsupport::ReadAll(saved)).size(), 40002u);
}

// A user's files that only look like stages stay in the folder a table is exported
// to; the stages of an ended run beside them go.
TEST(TabulistSaveTest, AnExportKeepsTheUsersFilesThatLookLikeStages) {
    testsupport::TempDir folder;
    const std::vector<testsupport::StageEntry> entries = testsupport::LookAlikesBesideEndedStages();
    // Must come before the save, since it is the save that sorts the ended stages from the
    // look-alikes.
    testsupport::LayDown(folder.Path(), entries);
    ITabulist* writer = WriterWithLargeTable();
    EXPECT_TRUE(writer->Save(platform::FromPath(folder / "t"), kTabulistCsv));
    writer->Release();
    for (const testsupport::StageEntry& entry : entries) {
        // Checks both directions: an entry marked as kept must still exist and the others must be
        // gone.
        EXPECT_EQ(std::filesystem::exists(folder / entry.name), entry.kept) << entry.name;
    }
}

// A full disk fails the save with its reason and leaves nothing; temporaries of
// saves still running (this process) and files that only look like ours stay.
TEST(TabulistSaveTest, AFullDiskFailsTheSaveWithItsReasonAndLeavesNothing) {
    testsupport::TempDir folder;
    // Carries this process's id, so it reads as the temporary of a save still running. The high
    // number keeps it apart from the temporaries of the saves below.
    const std::string running = ".~Tabulist" + testsupport::StageWriterText(::getpid()) + "-999999.tmp";
    const std::vector<std::filesystem::path> others = {folder.Write(running, "live"),
                                                       folder.Write(".~Tabulistx-1.tmp", "not ours")};
    // Full at the first byte, early in the table and near its end; all three lie below its 1.36
    // million bytes, so the save cannot finish before the disk is full.
    for (const std::uint64_t fullAfter : {0, 4096, 1200000}) {
        // The fault ends with the loop body, so it acts on this iteration's save and not on the
        // two after the loop.
        testsupport::WriteFault full(folder.Path(), testsupport::WriteFault::Kind::DiskFull, fullAfter);
        ITabulist* writer = WriterWithLargeTable();
        EXPECT_FALSE(writer->Save(platform::FromPath(folder / "t"), kTabulistCsv)) << fullAfter;
        EXPECT_EQ(writer->GetSaveError(), ENOSPC) << fullAfter;
        EXPECT_EQ(writer->GetSavedPath(), L"") << fullAfter;
        // Shows that the simulated full disk was really hit, and that the save did not fail for
        // some other reason.
        EXPECT_GT(full.Failures(), 0u) << fullAfter;
        writer->Release();
        // The two files laid down at the start and nothing else; the vectors are compared as they
        // stand, so their order matters too.
        EXPECT_EQ(tablestest::FilesIn(folder.Path()), others) << "full after " << fullAfter << " bytes";
    }
    ITabulist* writer = WriterWithLargeTable();
    // A refused format reports EINVAL, and the successful save after it must set the error back to
    // 0 on the same writer.
    EXPECT_FALSE(writer->Save(platform::FromPath(folder / "t"), 7));
    EXPECT_EQ(writer->GetSaveError(), EINVAL);
    EXPECT_TRUE(writer->Save(platform::FromPath(folder / "t"), kTabulistCsv));
    EXPECT_EQ(writer->GetSaveError(), 0);
    writer->Release();
}

// One character outside GBK, here in the title, switches the whole file to UTF-8, the Chinese
// headers included, although they have a GBK form.
TEST(TabulistSaveTest, TextWithoutAGbkFormIsWrittenAsUtf8WithByteOrderMark) {
    testsupport::TempDir folder;
    const std::filesystem::path saved =
        SaveTables({{L"T😀", {L"电压"}, false, {{ChinaTime(2024, 1, 1, 0, 0, 0), {1.0f}}}}}, folder.Path(),
                   kTabulistCsv);
    ASSERT_FALSE(saved.empty());
    // The escape \xBF ends because T is no hexadecimal digit. A title starting with a digit or
    // with A to F would be swallowed by it and would need a split literal.
    EXPECT_EQ(testsupport::ReadAll(saved),
              "\xEF\xBB\xBFT😀,\r\n日期(年-月-日 时:分:秒.毫秒),电压,\r\n  2024-01-01 00:00:00.000,1.000,\r\n");
}

// A Chinese table keeps code page 936, the degree sign of its unit too.
TEST(TabulistSaveTest, AChineseTableKeepsCodePage936) {
    // The expected bytes start directly with the title: a file in this code page has no byte order
    // mark.
    testsupport::TempDir folder;
    const std::filesystem::path saved =
        SaveTables({{L"相位角(单位:°)", {L"L1"}, false, {{ChinaTime(2024, 1, 1, 0, 0, 0), {1.0f}}}}}, folder.Path(),
                   kTabulistCsv);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(testsupport::ReadAll(saved), *platform::WideToGbk(L"相位角(单位:°),\r\n日期(年-月-日 时:分:秒.毫秒),L1,\r\n"
                                                                 L"  2024-01-01 00:00:00.000,1.000,\r\n"));
}

// Every value cell must read exactly as printf's "%.3f" of the float widened to
// double: ties, signed zeros, subnormals, huge values and a sweep of random bit
// patterns (values that are no finite number are none: "-", below).
TEST(TabulistSaveTest, ValuesAreWrittenAsPrintfWritesThem) {
    // 0.0625 and 0.1875 are exact in binary and lie halfway between two results; printf rounds
    // them to the even digit, giving 0.062 and 0.188. Negative values that round to zero keep
    // their sign: "-0.000".
    std::vector<float> values = {0.0f, -0.0f, 0.0625f, 0.1875f, -0.0625f, 0.0005f, 0.0015f, 1.0005f, 2.5e-4f,
                                 -2.5e-4f, 1e-40f, -1e-45f, 0.9995f, 999.9995f, 16777216.0f, 9.0e15f, 1.0e16f,
                                 -3.0e20f, FLT_MAX, -FLT_MAX, FLT_MIN};
    // A fixed seed gives the same values in each run, so a mismatch can be reproduced.
    std::mt19937 random(20240305);
    while (values.size() < 20000) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // Left out are infinities and NaNs, and the marker of an empty cell, since none of them is
        // written as a number.
        if (std::isfinite(value) && value != kTabulistEmptyCell) {
            values.push_back(value);
        }
    }
    std::vector<Row> rows;
    const std::int64_t start = ChinaTime(2024, 1, 1, 0, 0, 0);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Rows are one millisecond apart, the finest step the time column shows without
        // microseconds.
        rows.push_back({start + static_cast<std::int64_t>(i) * 1'000'000, {values[i]}});
    }
    testsupport::TempDir folder;
    for (const int format : {kTabulistCsv, kTabulistText}) {
        const std::filesystem::path saved = SaveTables({{L"T", {L"v"}, false, rows}}, folder.Path(), format);
        ASSERT_FALSE(saved.empty()) << format;
        const std::vector<std::string> lines = Lines(testsupport::ReadAll(saved));
        ASSERT_EQ(lines.size(), values.size() + 2) << format;
        // Stops after ten mismatches per format, so that a general error does not print 20000
        // failures.
        int mismatches = 0;
        for (std::size_t i = 0; i < values.size() && mismatches < 10; ++i) {
            // Large enough for the longest result: -FLT_MAX has a sign, 39 digits, a point and 3
            // decimals, 44 characters in all.
            char printed[128];
            std::snprintf(printed, sizeof printed, "%.3f", static_cast<double>(values[i]));
            std::string expected = printed;
            // The time takes 25 bytes, 2 spaces and 23 characters. What remains is ",0.062," in
            // CSV, and 11 spaces and "0.062" in the text format.
            std::string cell = lines[i + 2].substr(25);  // after the time
            if (format == kTabulistCsv) {
                expected = "," + expected + ",";
            } else {
                // Right-aligned in 16 bytes, with one space before a value that fills them.
                expected.insert(0, expected.size() < 16 ? 16 - expected.size() : 1, ' ');
            }
            if (cell != expected) {
                ++mismatches;
                ADD_FAILURE() << "format " << format << ", value " << std::hexfloat << values[i] << ": [" << cell
                              << "] instead of [" << expected << "]";
            }
        }
    }
}

// Time cells must read as the C library's local time of each row, also around
// changes of the zone's offset (daylight saving, half-hour and odd historic offsets).
TEST(TabulistSaveTest, TimesFollowTheLocalZoneAcrossOffsetChanges) {
    struct Case {
        const char* zone;
        std::int64_t around;  // UTC seconds near an offset change
    };
    const Case cases[] = {
        {"Europe/Berlin", 1711846800},         // 2024-03-31 01:00 UTC, clocks forward
        {"Europe/Berlin", 1729990800},         // 2024-10-27 01:00 UTC, clocks back
        {"America/St_Johns", 1710048600},      // 2024-03-10 05:30 UTC, offset -3:30 to -2:30
        {"Australia/Lord_Howe", 1712415600},   // 2024-04-06 15:00 UTC, half-hour change
        {"Africa/Monrovia", 63072000 + 6 * 86400},  // 1972-01-07, offset -0:44:30 to 0
        {"America/New_York", 3600},            // near 1970: local dates before 1970
    };
    for (const Case& c : cases) {
        // Sets the zone for this iteration and puts the variable back at its end.
        const testsupport::ScopedEnvironment zone("TZ", c.zone);
        std::vector<Row> rows;
        // 121 rows reach 60 * 433 = 25980 seconds, a little over 7 hours, to either side of the
        // change. The step is no whole number of minutes, so the seconds vary from row to row.
        for (std::int64_t step = -60; step <= 60; ++step) {
            const std::int64_t seconds = c.around + step * 433;  // 7 min 13 s
            // AddRow refuses times that are not after 1970. Around 3600 the first usable step is
            // -8, 3600 - 3464 = 136 seconds, which in New York is still the evening of 1969-12-31.
            if (seconds > 0) {
                // The fraction .999612345 separates the two tables: in milliseconds it rounds up
                // to .000 of the next second, in microseconds it stays in its second as .999.612.
                rows.push_back({seconds * 1'000'000'000 + 999'612'345, {1.0f}});
            }
        }
        testsupport::TempDir folder;
        const std::filesystem::path saved = SaveTables(
            {{L"ms", {L"v"}, false, rows}, {L"us", {L"v"}, true, rows}}, folder.Path(), kTabulistCsv);
        ASSERT_FALSE(saved.empty()) << c.zone;
        const std::vector<std::string> lines = Lines(testsupport::ReadAll(saved));
        ASSERT_EQ(lines.size(), 2 * (rows.size() + 2)) << c.zone;
        // Runs over both tables: the first half of the indices are the rows in milliseconds, the
        // second half the same rows in microseconds.
        for (std::size_t i = 0; i < 2 * rows.size(); ++i) {
            const bool microseconds = i >= rows.size();
            const std::int64_t time = rows[i % rows.size()].time;
            const std::int64_t shown = microseconds ? time : time + 500'000;  // .612345 rounds up
            const std::time_t seconds = static_cast<std::time_t>(shown / 1'000'000'000);
            std::tm local{};
            ASSERT_NE(::localtime_r(&seconds, &local), nullptr);
            char expected[64];
            std::snprintf(expected, sizeof expected, "  %04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                          local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                          static_cast<int>(shown % 1'000'000'000 / 1'000'000));
            std::string cell = expected;
            if (microseconds) {
                cell += ".612";
            }
            // A row of the second table has two title and two header lines before it, hence 4
            // instead of 2.
            const std::string& line = lines[i + (microseconds ? 4 : 2)];
            EXPECT_EQ(line.substr(0, line.find(',')), cell) << c.zone << " row " << i;
        }
    }
    // Goes back to the zone in which the other tests expect their local times.
    tablestest::UseChinaTime();
}

}  // namespace
