// The harmonic panels of the waveform-record window name their value kinds with the
// words the main window's harmonic panels use for the same kinds, in each language.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"
#include "tests/waverecord/WaveRecordFixture.h"

namespace {

TEST(WaveValueKindWords, TheRecordsHarmonicPanelsNameTheKindsAsTheMainWindowDoes)
{
    struct Case {
        const char* kind;
        unsigned mainDialog;
        unsigned mainControl;
        unsigned recordDialog;
        unsigned recordControl;
    };
    // The main window's harmonic histogram and trend panels beside the record's.
    const Case cases[] = {
        {"histogram RMS", 144, 6570, 138, 6570},     {"histogram content", 144, 6571, 138, 6571},
        {"histogram angle", 144, 6578, 138, 6578},   {"trend RMS", 149, 6691, 157, 6691},
        {"trend content", 149, 6692, 157, 6692},     {"trend angle", 149, 6693, 157, 6693},
    };
    for (const char* language : {"Chinese", "English"}) {
        ASSERT_TRUE(CZVResourceManager::SetResourceFile(platform::FromPath(
            std::filesystem::path(ONDRAVA_BUILD_PROGRAM_DIR) / "Language" / language / "Ondrava.xml")))
            << language;
        for (const Case& c : cases) {
            const std::wstring main = wavetest::TemplateCaption(c.mainDialog, c.mainControl);
            EXPECT_FALSE(main.empty()) << language << ", " << c.kind;
            EXPECT_EQ(wavetest::TemplateCaption(c.recordDialog, c.recordControl), main) << language << ", " << c.kind;
        }
    }
    CZVResourceManager::SetResourceFile(L"");
}

}  // namespace
