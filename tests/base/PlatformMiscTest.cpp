/*
 * Checks platform services that depend on the machine or the process: where the program and the
 * user's documents live, local time, shared libraries, memory figures, the progress indicator and
 * the text logged for a caught exception. Several of these read state that belongs to the whole
 * process, such as TZ, HOME, the headless recorder and the exception log. The tests therefore set
 * that state before the first call that reads it, and none of them may run beside another in the
 * same process. The larger tests walk a table of cases and print the row's name or date on
 * failure, since the line number alone would not tell which row failed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <thread>

#include "platform/base/CaughtException.h"
#include "platform/base/DynamicLibrary.h"
#include "platform/base/Hourglaze.h"
#include "platform/base/LocalTime.h"
#include "platform/base/MemoryStatus.h"
#include "platform/base/ProgramFolder.h"
#include "platform/base/UserFolders.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

namespace {

TEST(ProgramFolder, FollowsTheTestOverride) {
    const char* overridden = std::getenv(platform::kProgramFolderVariable);
    // The assertion has to stop the test here, because building a path from a null pointer in the
    // next check is undefined.
    ASSERT_NE(overridden, nullptr) << "CTest gives each test its own program folder";
    EXPECT_EQ(platform::ProgramFolder(), std::filesystem::path(overridden));
    EXPECT_TRUE(std::filesystem::is_directory(platform::ProgramFolder()));
    EXPECT_TRUE(std::filesystem::exists(platform::ExecutablePath()));
}

TEST(LocalTime, RoundTripsAndFormatsInTheGivenZone) {
    // The zone must be in place before the first conversion. Shanghai is eight hours ahead of UTC,
    // so 10:15 there is 02:15 UTC whatever zone the machine itself is in.
    const testsupport::ScopedEnvironment zone("TZ", "Asia/Shanghai");
    const auto value = platform::FromLocalTime(2026, 12, 9, 10, 15, 0);
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, 1796782500);  // 02:15 UTC
    EXPECT_EQ(platform::FormatLocalTime(*value, L"%Y-%m-%d  %H:%M:%S >> "), L"2026-12-09  10:15:00 >> ");
    // "2026" takes four characters and its terminator a fifth, so a limit of 4 is one short. The
    // result is then empty, not cut to "202".
    EXPECT_EQ(platform::FormatLocalTime(*value, L"%Y", 4), L"");  // does not fit with its terminator
    EXPECT_EQ(platform::FormatLocalTime(*value, L""), L"");

    // Fields read from files may hold anything; they must not overflow on the way in.
    EXPECT_FALSE(platform::FromLocalTime(INT_MIN, 1, 1, 0, 0, 0));
    // A struct tm counts years from 1900 and months from 0, so plain int arithmetic on INT_MIN
    // would overflow, which is undefined for signed numbers.
    EXPECT_FALSE(platform::FromLocalTime(2026, INT_MIN, 1, 0, 0, 0));
}

// Times read from files are taken as they are written or not at all: a day its month
// does not have, hour 24 or a leap second is never carried into the next day, month or
// minute, nor is a local time the clocks skip when they go forward.
TEST(LocalTime, OnlyTimesTheCalendarAndTheClockHoldAreTaken) {
    // Berlin is used because its clocks change: on 26 March 2023 they go from 02:00 straight to
    // 03:00, so 02:30 is refused and 03:30 is taken.
    const testsupport::ScopedEnvironment zone("TZ", "Europe/Berlin");
    struct Case {
        int year, month, day, hour, minute, second;
        bool taken;
    };
    const Case cases[] = {
        {2023, 2, 28, 23, 59, 59, true}, {2023, 2, 29, 10, 0, 0, false}, {2023, 2, 31, 10, 0, 0, false},
        {2024, 2, 29, 10, 0, 0, true},   {2000, 2, 29, 0, 0, 0, true},   {1900, 2, 29, 0, 0, 0, false},
        {2023, 4, 31, 0, 0, 0, false},   {2023, 12, 31, 0, 0, 0, true},  {2023, 13, 1, 0, 0, 0, false},
        {2023, 0, 10, 0, 0, 0, false},   {2023, 1, 0, 0, 0, 0, false},   {2023, 1, 1, 24, 0, 0, false},
        {2023, 1, 1, 23, 60, 0, false},  {2023, 1, 1, 23, 59, 60, false}, {2023, 1, 1, -1, 0, 0, false},
        // 02:30 on the last Sunday of March does not exist in Berlin.
        {2023, 3, 26, 2, 30, 0, false},  {2023, 3, 26, 3, 30, 0, true},
    };
    for (const Case& c : cases) {
        const std::string row = std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day) +
                                " " + std::to_string(c.hour) + ":" + std::to_string(c.minute) + ":" +
                                std::to_string(c.second);
        const std::optional<std::time_t> value =
            platform::FromLocalTimeExactly(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(value.has_value(), c.taken) << row;
        if (value) {
            // For a time that exists the strict and the lenient conversion must give the same
            // instant. They may differ only in what they refuse.
            EXPECT_EQ(value, platform::FromLocalTime(c.year, c.month, c.day, c.hour, c.minute, c.second)) << row;
        }
    }
    // Seconds carry a fraction here and the upper bound is exclusive. A check made after
    // truncating to int would let -0.5 through as 0.
    EXPECT_TRUE(platform::IsClockTime(23, 59, 59.999999));
    EXPECT_FALSE(platform::IsClockTime(23, 59, 60.0));
    EXPECT_FALSE(platform::IsClockTime(0, 0, -0.5));
}

// The calendar asked directly, without a conversion that would refuse a day of its
// own: a century is a leap year only when divisible by 400.
TEST(LocalTime, TheCalendarHoldsTheDaysOfItsMonthsAndTheCenturyRule) {
    struct Case {
        int year, month, day;
        bool calendar;
        // Depends on the year and month alone, so it is filled in even where the day or the year
        // is refused: January of year 10000 still has 31 days. A month outside 1 to 12 gives 0.
        int daysInMonth;
    };
    const Case cases[] = {
        {2100, 2, 29, false, 28}, {2000, 2, 29, true, 29}, {2024, 2, 29, true, 29}, {2023, 2, 29, false, 28},
        {1900, 2, 29, false, 28}, {2400, 2, 29, true, 29}, {2023, 2, 28, true, 28}, {2023, 4, 31, false, 30},
        {2023, 4, 30, true, 30},  {2023, 12, 31, true, 31}, {2023, 1, 32, false, 31}, {2023, 0, 1, false, 0},
        {2023, 13, 1, false, 0},  {2023, 1, 0, false, 31}, {2023, 1, -1, false, 31}, {0, 1, 1, false, 31},
        {1, 1, 1, true, 31},      {9999, 12, 31, true, 31}, {10000, 1, 1, false, 31},
    };
    for (const Case& c : cases) {
        const std::string row = std::to_string(c.day) + "/" + std::to_string(c.month) + "/" + std::to_string(c.year);
        EXPECT_EQ(platform::IsCalendarDate(c.year, c.month, c.day), c.calendar) << row;
        EXPECT_EQ(platform::DaysInMonth(c.year, c.month), c.daysInMonth) << row;
    }
}

TEST(DynamicLibrary, LoadsFindsAndReportsFailures) {
    // A bare file name leaves the search to the system's loader, so this needs no path that
    // differs between machines.
    platform::DynamicLibrary math("libm.so.6");
    ASSERT_TRUE(math.IsLoaded()) << math.Error();
    EXPECT_NE(math.Symbol("cos"), nullptr);
    EXPECT_EQ(math.Symbol("no_such_symbol"), nullptr);

    platform::DynamicLibrary missing("/nonexistent/libTracelume.so");
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_FALSE(missing.Error().empty());
    // Asking a library that never loaded gives null, just as an unknown name does in a loaded one.
    EXPECT_EQ(missing.Symbol("CreateTracelume"), nullptr);
}

// The figures differ from machine to machine and from moment to moment, so only their order is
// checked: Available() is at most the free physical memory, which is at most the total.
TEST(MemoryStatus, ReportsPlausibleFigures) {
    const platform::MemoryStatus status = platform::GetMemoryStatus();
    EXPECT_GT(status.totalPhysical, 0u);
    EXPECT_GT(status.availablePhysical, 0u);
    EXPECT_LE(status.availablePhysical, status.totalPhysical);
    EXPECT_LE(status.Available(), status.availablePhysical);
}

TEST(Hourglaze, HeadlessIndicatorRecordsWhatAWorkerTellsIt) {
    auto& recorder = platform::HeadlessHourglaze();
    // The recorder is shared by the whole process, so calls recorded earlier would otherwise be
    // counted in starts and ends.
    recorder.Reset();
    StartHourglaze(nullptr);
    std::thread worker([] {
        NotifyHourglaze(L"正在加载数据");
        UpdateHourglaze(40.0);
        IncreaseHourglaze(2.5);
        // The position is read back on the worker's own thread: 40 + 2.5 = 42.5, then 42.5 + 200 =
        // 242.5, which is recorded as 100.
        UpdateHourglaze(GetPosHourglaze() + 200.0);
        EndHourglaze();
    });
    // Joining first guarantees that the worker's last call is in the recorder before its state is
    // read.
    worker.join();
    const auto state = recorder.Get();
    EXPECT_EQ(state.starts, 1);
    EXPECT_EQ(state.ends, 1);
    EXPECT_EQ(state.positions, (std::vector<double>{40.0, 42.5, 100.0}));
    EXPECT_EQ(state.notes, std::vector<std::wstring>{L"正在加载数据"});
}

// What a catch block logs names where it was and what the exception said.
TEST(CaughtException, TheLogLineNamesThePlaceAndWhatWasThrown) {
    // Static, so that the callback can reach it without a capture and it still exists if the
    // callback is called after the test body has ended.
    static std::vector<std::wstring> lines;
    lines.clear();
    platform::SetCaughtExceptionLog([](const std::wstring& line) { lines.push_back(line); });
    struct Case {
        const char* name;
        std::function<void()> thrower;
        std::wstring text;
    };
    const Case cases[] = {
        {"standard", [] { throw std::runtime_error("the file went away"); }, L"the file went away"},
        {"UTF-8 text", [] { throw std::runtime_error("文件不见了"); }, L"文件不见了"},
        {"not a standard exception", [] { throw 42; }, L"an exception that is not a standard one"},
    };
    for (const Case& c : cases) {
        lines.clear();
        std::wstring text;
        try {
            c.thrower();
        } catch (...) {
            // Neither call is handed the exception, so both must run inside the handler, while it
            // is still the current one. This also covers the thrown int, which has no what() to
            // ask.
            text = platform::CaughtExceptionText();
            platform::LogCaughtException(L"CReader::Load");
        }
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(lines, std::vector<std::wstring>{L"an exception occurs in CReader::Load: " + c.text}) << c.name;
    }
    // Takes the callback away again, so that later tests do not append to this test's lines.
    platform::SetCaughtExceptionLog(nullptr);
}

TEST(UserFolders, TheDocumentsFolderIsTheDesktopsOrItsUsualPlace) {
    struct Case {
        const char* name;
        const char* userDirs;  // user-dirs.dirs, null for none
        bool documentsExists;
        const char* expected;  // below the home folder; "" is the home folder itself
    };
    const Case cases[] = {
        {"named by the desktop", "XDG_DOCUMENTS_DIR=\"$HOME/文档\"\n", false, "文档"},
        {"an absolute name", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"@HOME@/Papers\"\n", false, "Papers"},
        {"the home folder means none", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", true, "Documents"},
        {"named but missing", "XDG_DOCUMENTS_DIR=\"$HOME/Gone\"\n", true, "Documents"},
        {"no configuration", nullptr, true, "Documents"},
        {"nothing at all", nullptr, false, ""},
    };
    // With this variable unset the configuration is looked for in .config below HOME, which is
    // where the loop writes it.
    const testsupport::ScopedEnvironment noConfigHome("XDG_CONFIG_HOME", std::nullopt);
    for (const Case& c : cases) {
        testsupport::TempDir home;
        const std::string homeText = home.Path().string();
        // Declared after the folder it names, so it is destroyed before it and HOME does not point
        // at a folder that is already gone.
        const testsupport::ScopedEnvironment homeVariable("HOME", homeText);
        // Both folders exist in every row, so a row that expects Documents or the home folder also
        // shows that they are not picked unless the configuration names them.
        std::filesystem::create_directories(home / "文档");
        std::filesystem::create_directories(home / "Papers");
        if (c.documentsExists) {
            std::filesystem::create_directories(home / "Documents");
        }
        if (c.userDirs != nullptr) {
            std::string text = c.userDirs;
            // The temporary folder's name is known only at run time, so the table holds a
            // six-character placeholder that is replaced here by the absolute path.
            if (const auto at = text.find("@HOME@"); at != std::string::npos) {
                text.replace(at, 6, homeText);
            }
            home.Write(".config/user-dirs.dirs", text);
        }
        // Appending an empty name to a path adds a trailing separator, and the result no longer
        // compares equal to the folder itself. The home folder is therefore compared without
        // appending.
        EXPECT_EQ(platform::DocumentsFolder(), std::string(c.expected).empty() ? home.Path() : home / c.expected) << c.name;
    }
}

}  // namespace
