/*
 * Checks what the report wizard remembers between runs, all of it held as keys of one settings
 * file whose place CReportWizardSettings::Path gives. Most tests write through
 * CReportWizardSettings and then look at the raw key, so section and key names are pinned as well
 * as values; the page picture test goes the other way, writing the key and asking a prepared
 * reporter what it made of it. The later tests follow saved paths whose file is missing or does
 * not load, where reading falls back to the program's own file. The settings file and the program
 * folder are shared by all tests, so the fixture clears its traces on both sides of each one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ReportTestSupport.h"
#include "core/Ini.h"
#include "core/ProgramPaths.h"
#include "platform/base/Encoding.h"
#include "report/ReportConfig.h"
#include "report/ReportPageCanvas.h"
#include "report/ReportWizardSettings.h"
#include "report/WordReporter.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Each test starts without "Ondrava.ini" and with a home folder of its own.
class ReportWizardSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Removing a file that is not there is no error for fs::remove, so this also works when no
        // test has written settings yet.
        fs::remove(platform::ToPath(CReportWizardSettings::Path()));
        fs::create_directories(m_home / "Documents");
    }
    void TearDown() override
    {
        fs::remove(platform::ToPath(CReportWizardSettings::Path()));
        // Only the logo test creates these two pictures. If they stayed, its step that expects an
        // empty path with neither picture present would find them on the next run.
        for (const char* logo : {"jmrmain.jpg", "jmr.jpg"}) {
            fs::remove(platform::ToPath(GetExeDirectory()) / logo);
        }
    }

    static std::wstring Key(const wchar_t* section, const wchar_t* key)
    {
        return CIni(CReportWizardSettings::Path()).GetString(section, key, L"<none>");
    }

    // The order of these members matters: both variables are built from the folder's path, so the
    // folder comes first, and it is destroyed last. All three exist before SetUp runs, so the
    // settings path is already asked for with the test's own home in place.
    testsupport::TempDir m_home;
    const testsupport::ScopedEnvironment m_homeVariable{"HOME", m_home.Path().string()};
    const testsupport::ScopedEnvironment m_configHome{"XDG_CONFIG_HOME", (m_home.Path() / "config").string()};
};

TEST_F(ReportWizardSettingsTest, ThePartsOfEachReportAreKeptUnderTheirOwnKeys)
{
    const RtfReportParts rtf = CReportWizardSettings::ReadRtfParts();
    EXPECT_EQ(rtf.event, 0);
    EXPECT_EQ(rtf.trend, 0);
    const ExcelReportParts excel = CReportWizardSettings::ReadExcelParts();
    EXPECT_EQ(excel.workbook, 1);
    EXPECT_EQ(excel.trend, 1);
    EXPECT_EQ(excel.histograms, 1);
    EXPECT_EQ(excel.itic, 0);
    EXPECT_EQ(Key(L"Report", L"IsExcel"), L"<none>") << "reading writes nothing";

    // The braces fill the members in declaration order: event, trend, and then workbook, trend,
    // histograms, itic. Both reports have a key IsTrend, and here one gets 0 and the other 1, so a
    // value written to the wrong section shows up.
    CReportWizardSettings::WriteRtfParts({1, 0});
    CReportWizardSettings::WriteExcelParts({0, 1, 0, 1});
    EXPECT_EQ(Key(L"RtfReport", L"IsEvent"), L"1");
    EXPECT_EQ(Key(L"RtfReport", L"IsTrend"), L"0");
    EXPECT_EQ(Key(L"Report", L"IsExcel"), L"0");
    EXPECT_EQ(Key(L"Report", L"IsTrend"), L"1");
    EXPECT_EQ(Key(L"Report", L"IsHistograms"), L"0");
    EXPECT_EQ(Key(L"Report", L"IsITIC"), L"1");
    EXPECT_EQ(CReportWizardSettings::ReadRtfParts().event, 1);
    EXPECT_EQ(CReportWizardSettings::ReadExcelParts().itic, 1);
}

TEST_F(ReportWizardSettingsTest, RtfPagesAreMetafilesUnlessTheSettingsAskForPng)
{
    struct Case {
        const wchar_t* value;  // null: no key
        CReportPageCanvas::PageFormat format;
    };
    const Case cases[] = {
        {nullptr, CReportPageCanvas::PageFormat::Metafile},
        {L"PNG", CReportPageCanvas::PageFormat::Png},
        {L"png", CReportPageCanvas::PageFormat::Png},
        {L"EMF", CReportPageCanvas::PageFormat::Metafile},
        {L"", CReportPageCanvas::PageFormat::Metafile},
    };
    // The file goes before each row, so no row sees the value of the one before, and the null row
    // really runs without the key. The last row differs from it: there the key is written with an
    // empty value.
    for (const Case& c : cases) {
        const std::string name = c.value != nullptr ? platform::WideToUtf8(c.value) : "no key";
        fs::remove(platform::ToPath(CReportWizardSettings::Path()));
        if (c.value != nullptr) {
            CIni(CReportWizardSettings::Path()).WriteString(L"RtfReport", L"PagePictures", c.value);
        }
        CWordReporter reporter;
        // A failed Prepare has to end the test here, because the next line uses the canvas without
        // checking it.
        ASSERT_EQ(reporter.Prepare(L"", L""), 1) << name;
        EXPECT_EQ(reporter.GetCanvas()->GetPageFormat(), c.format) << name;
    }
}

TEST_F(ReportWizardSettingsTest, TheOutputFolderStartsInTheDocumentsFolder)
{
    const std::wstring documents = platform::FromPath(m_home / "Documents") + L"/";
    // Unlike reading the report parts, this read stores what it returns: without a key it yields
    // the Documents folder with a closing slash and writes it under ReportLocal.
    EXPECT_EQ(CReportWizardSettings::ReadOutputFolder(), documents);
    EXPECT_EQ(Key(L"Position", L"ReportLocal"), documents) << "the default is kept";
    CReportWizardSettings::WriteOutputFolder(L"/srv/报表");
    // A folder that was set comes back exactly as written, with no slash added.
    EXPECT_EQ(CReportWizardSettings::ReadOutputFolder(), L"/srv/报表");
}

TEST_F(ReportWizardSettingsTest, ASchemeThatNoLongerLoadsGivesWayToTheProgramsOwn)
{
    const std::wstring shipped = GetExeDirectory() + L"ReportConfig.rcg";
    EXPECT_EQ(CReportWizardSettings::SchemePath(), shipped);

    const std::wstring good = platform::FromPath(m_home / "方案.rcg");
    // A configuration saved with its defaults serves as a scheme that is known to load.
    ASSERT_EQ(CReportConfig().Save(good), 1);
    CReportWizardSettings::WriteSchemePath(good);
    EXPECT_EQ(Key(L"Position", L"ReportCfgLoacl"), good);
    EXPECT_EQ(CReportWizardSettings::SchemePath(), good);

    // The file exists but its XML breaks off inside a tag, so finding the file is not enough for a
    // scheme to be accepted. The path after it covers the file that does not exist at all.
    m_home.Write("broken.rcg", "<Ondrava><Trend");
    CReportWizardSettings::WriteSchemePath(platform::FromPath(m_home / "broken.rcg"));
    EXPECT_EQ(CReportWizardSettings::SchemePath(), shipped);
    CReportWizardSettings::WriteSchemePath(platform::FromPath(m_home / "gone.rcg"));
    EXPECT_EQ(CReportWizardSettings::SchemePath(), shipped);
}

TEST_F(ReportWizardSettingsTest, ALogoThatIsGoneFallsBackToTheProgramsOwn)
{
    // The content is just the three letters "png", and the path is still accepted, so the picture
    // is not decoded when the path is read.
    const std::wstring chosen = platform::FromPath(m_home.Write("logo.png", "png"));
    CReportWizardSettings::WriteLogoPath(1, chosen);
    EXPECT_EQ(Key(L"Position", L"Logo1Loacl"), chosen);
    EXPECT_EQ(CReportWizardSettings::ReadLogoPath(1), chosen);

    // Neither the chosen nor the shipped picture: no logo, and the key stays.
    fs::remove(platform::ToPath(chosen));
    EXPECT_EQ(CReportWizardSettings::ReadLogoPath(1), L"");
    EXPECT_EQ(CReportWizardSettings::ReadLogoPath(2), L"");
    EXPECT_EQ(Key(L"Position", L"Logo2Loacl"), L"<none>");

    for (const char* logo : {"jmrmain.jpg", "jmr.jpg"}) {
        std::ofstream(platform::ToPath(GetExeDirectory()) / logo) << "jpeg";
    }
    // With the program's pictures present, reading does replace the key: logo 1 still held the
    // deleted file and now holds jmrmain.jpg, and logo 2, which had no key, gets jmr.jpg.
    EXPECT_EQ(CReportWizardSettings::ReadLogoPath(1), GetExeDirectory() + L"jmrmain.jpg");
    EXPECT_EQ(Key(L"Position", L"Logo1Loacl"), GetExeDirectory() + L"jmrmain.jpg");
    EXPECT_EQ(CReportWizardSettings::ReadLogoPath(2), GetExeDirectory() + L"jmr.jpg");
    EXPECT_EQ(Key(L"Position", L"Logo2Loacl"), GetExeDirectory() + L"jmr.jpg");
}

}  // namespace
