/*
 * Starts the built ondrava-gen through the shell and judges it from outside, by its exit status
 * and the files it leaves. Each test works in its own TempDir, passes the target path as a quoted
 * UTF-8 argument, and then looks at the result through the gen path helpers, CIni or the raw
 * bytes. Only status zero counts as success, and the program's output is discarded, so a failure
 * shows just as a status or a wrong file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Ini.h"
#include "platform/base/Encoding.h"
#include "tests/support/TempDir.h"
#include "tools/gen/SampleSite.h"
#include "tools/gen/DescriptionFiles.h"

namespace {

// The result is what std::system gives, a wait status on POSIX and not the plain exit code, so
// compare it with zero only. Paths in the arguments must already be quoted.
int RunGenerator(const std::string& arguments) {
    const std::string command =
        "\"" ONDRAVA_BUILD_PROGRAM_DIR "/ondrava-gen\" " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

std::string Quoted(const std::filesystem::path& path) { return "\"" + platform::PathToUtf8(path) + "\""; }

TEST(GeneratorProgramTest, CommandsWriteFoldersThatCIniReads) {
    testsupport::TempDir dir;
    ASSERT_EQ(RunGenerator("sample " + Quoted(dir / "样例")), 0);
    EXPECT_EQ(CIni(platform::FromPath(gen::RecordInfoPath(dir / "样例"))).GetString(L"cfg", L"DeviceType"), L"K7700");
    EXPECT_TRUE(std::filesystem::exists(gen::StatisticCfgPath(dir / "样例")));

    ASSERT_EQ(RunGenerator("description " + Quoted(dir / "k7900") + " --encoding utf16le --device K7900"), 0);
    // Raw bytes, because the encoding can only be told before a reader has decoded the text.
    const std::string bytes = testsupport::ReadAll(gen::RecordSetPath(dir / "k7900"));
    EXPECT_EQ(platform::DetectEncoding(bytes), platform::TextEncoding::Utf16LE);
    EXPECT_EQ(CIni(platform::FromPath(gen::RecordInfoPath(dir / "k7900"))).GetString(L"cfg", L"DeviceType"), L"K7900");

    // The sample with its damaged transient records beside its own three.
    ASSERT_EQ(RunGenerator("damaged-comtrade " + Quoted(dir / "damaged")), 0);
    // Looks at one folder without its subfolders and compares the extension case-sensitively, so
    // ".cfg" is not counted as ".CFG".
    const auto count = [](const std::filesystem::path& folder, const char* extension) {
        int found = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            found += entry.path().extension() == extension ? 1 : 0;
        }
        return found;
    };
    EXPECT_EQ(count(dir / "damaged/COMTRADE/001", ".CFG"), 3);
    const auto damaged = static_cast<int>(gen::SampleDamagedRecords().size());
    EXPECT_EQ(count(dir / "damaged/COMTRADE/100", ".CFG"), damaged);
    EXPECT_EQ(count(dir / "damaged/COMTRADE/100", ".DAT"), damaged - 1) << "one record's data file is missing";
    EXPECT_TRUE(std::filesystem::exists(gen::StatisticCfgPath(dir / "damaged")));
}

// The SOE file whole, cut to its first bytes, or random bytes in its place.
TEST(GeneratorProgramTest, SoeFilesWholeCutOrRandom) {
    testsupport::TempDir dir;
    struct Case {
        const char* name;
        const char* options;
        std::uintmax_t size;  // 0: the whole file's
    };
    // The whole file must come first: its size and content are the measure for the later cases.
    const Case cases[] = {{"whole", "", 0}, {"cut", " --cut 100", 100}, {"random", " --random 1048576", 1048576}};
    std::uintmax_t whole = 0;
    for (const Case& c : cases) {
        const std::filesystem::path file = dir / c.name / "SOE" / "K7700.soe";
        ASSERT_EQ(RunGenerator(std::string("soe ") + Quoted(dir / c.name) + c.options), 0) << c.name;
        ASSERT_TRUE(std::filesystem::exists(file)) << c.name;
        const std::uintmax_t size = std::filesystem::file_size(file);
        whole = c.size == 0 ? size : whole;
        EXPECT_EQ(size, c.size == 0 ? whole : c.size) << c.name;
        // At 100 the cut file is compared with the whole one's first 100 bytes. The random case
        // stays out only while the whole file is no larger than 1048576 bytes.
        if (c.size != 0 && c.size < whole) {
            EXPECT_EQ(testsupport::ReadAll(file), testsupport::ReadAll(dir / "whole" / "SOE" / "K7700.soe").substr(0, c.size))
                << c.name << ": the whole file's first bytes";
        }
    }
    EXPECT_GT(whole, 100u);
    EXPECT_NE(RunGenerator("soe " + Quoted(dir / "both") + " --cut 100 --random 100"), 0);
    EXPECT_NE(RunGenerator("soe " + Quoted(dir / "words") + " --cut many"), 0);
}

TEST(GeneratorProgramTest, RefusesWhatItDoesNotKnow) {
    testsupport::TempDir dir;
    EXPECT_NE(RunGenerator(""), 0);
    EXPECT_NE(RunGenerator("no-such-command x"), 0);
    EXPECT_NE(RunGenerator("sample"), 0);
    EXPECT_NE(RunGenerator("description " + Quoted(dir / "x") + " --encoding latin1"), 0);
    // The refused command must not leave a folder behind either.
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
}

}  // namespace
