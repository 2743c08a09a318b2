// What killed runs left where the program meets a folder: every kind of its
// temporaries whose process has ended goes, those of a process still running stay,
// and so does every name that is not one of ours, or not of the kind (file or
// folder) ours are.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/StaleTemporaries.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::FolderOwner;

TEST(StaleTemporaries, EveryKindOfAnEndedProcessGoesWhereTheProgramMeetsAFolder)
{
    const std::string running = std::to_string(::getpid());
    struct Case {
        std::string name;
        bool folder;
        bool keptInUsersFolder;
        bool keptInOwnFolder;
    };
    const std::vector<Case> cases = {
        {".~ZVRtf999999999-0badcafe.tmp", false, false, false},  // a report document's
        {".~ZVRtf0badcafe.tmp", false, false, false},            // of an older version
        {".~ZVRtf" + running + "-0badcafe.tmp", false, true, true},
        {".~Tabulist999999999-4.tmp", false, false, false},      // a table's
        {".~Tabulist" + running + "-4.tmp", false, true, true},
        {".K7700_0301_2026-03-01.tmp-999999999-0", true, false, false},  // a spreadsheet report's stage
        {".K7700_0301_2026-03-01.tmp-" + running + "-0", true, true, true},
        {".newfiles.converting-999999999-a1B2c3", true, false, false},   // a conversion's work folder
        {".newfiles.converting-" + running + "-a1B2c3", true, true, true},
        {"statistic.cfg.tmp-999999999-3", false, false, false},  // a replaced file's, beside it
        {"Ondrava.ini.tmp-999999999-3", false, true, false},     // of a file not there
        {"Ondrava.ini.tmp-" + running + "-3", false, true, true},
        // Not ours, or not of our kind.
        {".newfiles.converting-Xy12Zq", true, true, true},  // an older version's: only where its folder is named
        {".newfiles.converting-notes", true, true, true},
        {".~Tabulist999999999-5.tmp", true, true, true},
        {".K7700_0301_2026-03-01.tmp-999999999-0.png", false, true, true},
        {"notes.tmp-draft", false, true, true},
        {"report.tmp-999999999", false, true, true},
        {"statistic.cfg", false, true, true},
        {".site.tmp-999999999-2/inner", true, true, false},  // a folder inside: not a stage of ours
    };
    for (const FolderOwner owner : {FolderOwner::User, FolderOwner::Program}) {
        testsupport::TempDir dir;
        for (const Case& row : cases) {
            if (row.folder) {
                dir.Write(row.name + "/ESIN_VRMS.data", "values");
            } else if (!fs::exists(dir / row.name)) {
                dir.Write(row.name, "partial");
            }
        }
        platform::RemoveStaleTemporariesOfEveryKind(dir.Path(), owner);
        for (const Case& row : cases) {
            const bool kept = owner == FolderOwner::User ? row.keptInUsersFolder : row.keptInOwnFolder;
            EXPECT_EQ(fs::exists(dir / row.name), kept)
                << row.name << (owner == FolderOwner::User ? " in a user's folder" : " in the program's folder");
        }
    }
}

}  // namespace
