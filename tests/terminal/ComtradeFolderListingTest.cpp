// The listing of a folder's transient records that the open makes and the reports
// take: each record's files found beside its configuration without regard to case,
// a folder listed again only after the system told of a change in it (every folder at
// every look where it tells of none), the records gone from it named.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TerminalTestSupport.h"
#include "platform/base/FileWatch.h"
#include "terminal/ComtradeFolderListing.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Builds a small COMTRADE tree in a temporary folder and compares a folder listing with it. One
// test checks a first listing; the other makes the listing before it changes the tree, looks
// again, and holds the result against a listing made from scratch. Each run gets its own tree,
// since the changes remove or rename files. Touch makes missing parent folders and appends, so one
// helper can create a file, bring a whole sub-folder, or make an existing file one byte longer.
void Touch(const fs::path& file, const std::string& bytes = "x")
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
}

// Two folders of two records each; the second record of 001 has its data and side
// file named in lower case.
void WriteFolders(const fs::path& root)
{
    // Folder 001 gets seven files, readme.txt among them; in 002 the first record lacks a side
    // file and the second has its configuration alone. The tests below count on these numbers.
    for (const char* name : {"001/TR_20260301_000000_000.CFG", "001/TR_20260301_000000_000.DAT",
                             "001/TR_20260301_000000_000.INF", "001/TR_20260301_000001_000.CFG",
                             "001/TR_20260301_000001_000.dat", "001/tr_20260301_000001_000.inf",
                             "001/readme.txt", "002/TR_20260301_000002_000.CFG", "002/TR_20260301_000002_000.DAT",
                             "002/TR_20260301_000003_000.CFG"}) {
        Touch(root / "COMTRADE" / name);
    }
}

// The folders listed by the last look, by name.
std::vector<std::string> Relisted(const CComtradeFolderListing& listing)
{
    std::vector<std::string> names;
    for (const CComtradeFolderListing::Folder& folder : listing.Folders()) {
        // A folder carries the number of the look that last listed it, so one left alone by the
        // newest look holds a smaller number and is skipped.
        if (folder.listedAt == listing.Looks()) {
            names.push_back(folder.path.filename().string());
        }
    }
    return names;
}

TEST(ComtradeFolderListing, FindsEachRecordsFilesBesideItsConfiguration)
{
    testsupport::TempDir dir;
    WriteFolders(dir.Path());
    const CComtradeFolderListing listing(dir.Path());
    const auto& folders = listing.Folders();
    // COMTRADE itself is the first folder, ahead of 001 and 002.
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0].path, dir.Path() / "COMTRADE");
    ASSERT_EQ(folders[1].records.size(), 2u);
    ASSERT_EQ(folders[2].records.size(), 2u);
    // Two records of three files each plus readme.txt: the count takes in files that belong to no
    // record.
    EXPECT_EQ(folders[1].files, 7u);
    const fs::path sub = dir.Path() / "COMTRADE" / "001";
    const ComtradeRecordFiles usual = CComtradeFolderListing::FilesOf(folders[1], folders[1].records[0]);
    EXPECT_EQ(usual.data, sub / "TR_20260301_000000_000.DAT");
    EXPECT_EQ(usual.side, sub / "TR_20260301_000000_000.INF");
    const ComtradeRecordFiles lower = CComtradeFolderListing::FilesOf(folders[1], folders[1].records[1]);
    EXPECT_EQ(lower.data, sub / "TR_20260301_000001_000.dat");
    EXPECT_EQ(lower.side, sub / "tr_20260301_000001_000.inf");
    const ComtradeRecordFiles bare = CComtradeFolderListing::FilesOf(folders[2], folders[2].records[1]);
    EXPECT_FALSE(bare.data);
    EXPECT_FALSE(bare.side);
    EXPECT_TRUE(listing.Unlisted().empty());
}

TEST(ComtradeFolderListing, ListsAgainOnlyTheFoldersAChangeWasToldOf)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path& comtrade)> change;
        // In the order of Folders(), since the vectors are compared whole.
        std::vector<std::string> relisted;  // with the system's notices
        std::vector<std::string> gone;      // configuration files, below COMTRADE
    };
    // A folder that comes or goes changes COMTRADE's own entries, so COMTRADE is expected again. A
    // new 003 is listed beside it, while a removed 002 is no longer a folder to list and shows
    // only through its two records in `gone`.
    const Case cases[] = {
        {"nothing done", [](const fs::path&) {}, {}, {}},
        {"a data file written", [](const fs::path& c) { Touch(c / "001/TR_20260301_000000_000.DAT"); }, {"001"}, {}},
        {"a configuration alone rewritten", [](const fs::path& c) { Touch(c / "002/TR_20260301_000003_000.CFG"); },
         {"002"}, {}},
        {"a data file's permissions changed",
         [](const fs::path& c) { fs::permissions(c / "002/TR_20260301_000002_000.DAT", fs::perms::owner_read); },
         {"002"}, {}},
        {"a record removed", [](const fs::path& c) { fs::remove(c / "002/TR_20260301_000002_000.CFG"); }, {"002"},
         {"002/TR_20260301_000002_000.CFG"}},
        {"a record come", [](const fs::path& c) { Touch(c / "001/TR_20260301_000009_000.CFG"); }, {"001"}, {}},
        {"a side file renamed",
         [](const fs::path& c) {
             // Only the case of the extension changes: no record is gone, but the side path must
             // take the new spelling, which the comparison with a fresh listing checks.
             fs::rename(c / "001/TR_20260301_000000_000.INF", c / "001/TR_20260301_000000_000.inf");
         },
         {"001"}, {}},
        {"a folder come", [](const fs::path& c) { Touch(c / "003/TR_20260301_000010_000.CFG"); }, {"COMTRADE", "003"},
         {}},
        {"a folder gone", [](const fs::path& c) { fs::remove_all(c / "002"); }, {"COMTRADE"},
         {"002/TR_20260301_000002_000.CFG", "002/TR_20260301_000003_000.CFG"}},
    };
    for (const bool notices : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (notices ? "" : ", no notices"));
            testsupport::TempDir dir;
            WriteFolders(dir.Path());
            // Made before the change, so that the change falls between this listing and the next
            // look.
            CComtradeFolderListing listing(dir.Path(),
                                           notices ? platform::FileWatch::SystemNotices() : terminaltest::NoNotices());
            const fs::path comtrade = dir.Path() / "COMTRADE";
            c.change(comtrade);
            std::vector<fs::path> gone;
            for (const std::string& record : c.gone) {
                gone.push_back(comtrade / record);
            }
            // Order counts here too: with 002 removed, record 000002 must come before 000003.
            EXPECT_EQ(listing.LookAgain(), gone);
            if (notices) {
                EXPECT_EQ(Relisted(listing), c.relisted);
            } else {
                // Without notices the count follows the tree after the change: 3 folders when
                // nothing is done, 4 once 003 has come, 2 once 002 is gone.
                EXPECT_EQ(Relisted(listing).size(), listing.Folders().size()) << "every folder, every look";
            }
            // What the look found is what a listing made now finds.
            const CComtradeFolderListing now(dir.Path());
            // Stops the test on a mismatch, because the loop indexes both listings by the same
            // number.
            ASSERT_EQ(listing.Folders().size(), now.Folders().size());
            for (std::size_t f = 0; f < now.Folders().size(); ++f) {
                const auto& a = listing.Folders()[f];
                const auto& b = now.Folders()[f];
                EXPECT_EQ(a.path, b.path);
                ASSERT_EQ(a.records.size(), b.records.size()) << a.path;
                for (std::size_t r = 0; r < a.records.size(); ++r) {
                    EXPECT_EQ(a.records[r].configuration, b.records[r].configuration);
                    EXPECT_EQ(a.records[r].data, b.records[r].data);
                    EXPECT_EQ(a.records[r].side, b.records[r].side);
                }
            }
            // A record gone is named by one look only; the next, with nothing changed between,
            // must not name it again.
            EXPECT_TRUE(listing.LookAgain().empty());
            if (notices) {
                // Checked with notices alone, as without them each look lists every folder.
                EXPECT_TRUE(Relisted(listing).empty()) << "no change since";
            }
        }
    }
}

}  // namespace
