/*
 * Runs the picture reporter from configuration to finished files and checks the names, titles and
 * figures it produces. A report run fills a CReportConfig, hands it to Init with a record and the
 * data models, picks trend, bar and ITIC pictures with SetOptions, then calls ReportOutput and
 * inspects the output folder. PictureRun feeds the reporter from generated statistic files;
 * SeriesRun feeds it fixed series and uses NotingReporter to keep what each picture stated. The
 * wording and the busy indicator are shared by the whole process, so tests that use them reload or
 * reset them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cwctype>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/ZVResourceManager.h"
#include "core/TextJoin.h"
#include "ReportTestSupport.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "platform/base/Hourglaze.h"
#include "platform/base/LocalTime.h"
#include "platform/base/PrivateProfile.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageCodec.h"
#include "report/ImageReporter.h"
#include "report/PictureNames.h"
#include "report/ReportCanvas.h"
#include "report/ReportConfig.h"
#include "report/ReportDrawing.h"
#include "report/ReportFormat.h"
#include "report/RtfReportText.h"
#include "report/SaveImageByExtension.h"
#include "report/SeriesStatistics.h"
#include "report/TrendKeyTables.h"
#include "report/TrendScale.h"
#include "report/ZVHarmPic.h"
#include "report/WordReporter.h"
#include "terminal/CtrlItem.h"
#include "terminal/GlobalModel.h"
#include "terminal/ZVDataManager.h"
#include "tests/gfx/PixelAssert.h"
#include "tests/support/ProgramFolderFixture.h"
#include "tests/support/TempDir.h"
#include "tools/gen/ReportFolder.h"
#include "tools/gen/StatisticFolder.h"

namespace {

using reporttest::FixedModel;
namespace fs = std::filesystem;

// One record a minute, so 30 records end at 00:30; the end time in PictureRun's query has to move
// with this number.
constexpr std::uint32_t kRecords = 30;

// Both ends are included. A range whose last id lies below its first adds nothing, which is what a
// group count of 0 in PictureItems relies on (160 to 159).
void AddRange(std::vector<std::uint32_t>& items, std::uint32_t first, std::uint32_t last)
{
    for (std::uint32_t id = first; id <= last; ++id) {
        items.push_back(id);
    }
}

// Voltage RMS, negative voltage peak, frequency, active energy, flicker, the voltage
// harmonics and the voltage and current harmonic groups the bar charts read.
std::vector<std::uint32_t> PictureItems(std::uint32_t voltageGroups = 50, std::uint32_t currentGroups = 50)
{
    // The two group counts decide how many harmonic orders the bar charts find. With 23 voltage
    // groups the ids run from 160 to 182, with 24 current groups from 347 to 370; the other items
    // do not depend on the arguments.
    std::vector<std::uint32_t> items = {1, 4, 7, 19};
    AddRange(items, 25, 74);
    AddRange(items, 160, 159 + voltageGroups);
    AddRange(items, 347, 346 + currentGroups);
    items.push_back(449);
    items.push_back(450);
    return items;
}

// A generated statistic folder of one-minute records from 2026-03-01 00:00, opened
// through the statistic model, and a picture reporter on it.
struct PictureRun {
    // The temporary folder is declared first and so destroyed last, after the model and the
    // reporter that work on files inside it.
    testsupport::TempDir dir;
    CGlobalModel model;
    BasicInfo record;
    CReportConfig config;
    FixedModel soe;
    ImageReporter reporter;

    explicit PictureRun(const std::vector<std::uint32_t>& items = PictureItems())
    {
        gen::StatisticFolderOptions options;
        options.items = items;
        options.records = kRecords;
        options.realisticValues = true;
        EXPECT_TRUE(gen::WriteStatisticFolder(dir.Path() / "data", options));
        const std::int64_t end = *platform::FromLocalTime(2026, 3, 1, 0, 30, 0);
        // The query is a block of 14 words in which the end time takes two: the low 32 bits in
        // word 10 and the high 32 bits in word 11. The record count stands in words 2 and 4.
        std::array<std::uint32_t, 14> query = {0, 0, kRecords, 0, kRecords, 0, 0, 0, 0, 0,
                                               static_cast<std::uint32_t>(end),
                                               static_cast<std::uint32_t>(static_cast<std::uint64_t>(end) >> 32), 0, 0};
        // The request carries only the address of the query array as an integer, so the array must
        // stay alive until OpenData returns; both are locals of this constructor.
        CCtrlItem request{ctrl::kOpenStatistic, reinterpret_cast<std::uintptr_t>(query.data()), 100,
                          platform::FromPath(dir.Path() / "data")};
        model.OpenData(&request);
        EXPECT_EQ(model.QueryBasicInfo(&record), 1);
    }
    // Kept apart from the constructor so that a test can first fill config, which Init receives by
    // pointer. It is also a void function because ASSERT_EQ returns from the function it stands in
    // and cannot be used in a constructor.
    void Init()
    {
        ASSERT_EQ(reporter.Init(platform::FromPath(dir.Path() / "data"), 3, &record, &config, &model, &model, &soe, 0),
                  1);
    }
    // Neither this folder nor its parent exists at the start, so a report has to make both, and
    // the parent's Chinese name takes the path through the wide and UTF-8 conversions.
    fs::path Output() const { return dir.Path() / "输出" / "pictures"; }
    // The three flags switch the trend, bar and ITIC pictures on or off. The share is the part of
    // the busy indicator that this report may fill, as the test of the indicator's steps shows.
    int Run(int trend, int histograms, int itic, int share = 100)
    {
        reporter.SetOptions(trend, histograms, itic);
        return reporter.ReportOutput(platform::FromPath(Output()), share);
    }
};

std::set<std::string> FilesIn(const fs::path& folder)
{
    std::set<std::string> names;
    std::error_code error;
    // With an error code the iterator of a missing folder is simply at its end, so a missing
    // folder and an empty one both give an empty set. Tests that need to tell them apart ask the
    // file system directly.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        names.insert(platform::PathToUtf8(entry.path().filename()));
    }
    return names;
}

CReportTrendItem Item(const std::string& key, std::vector<std::int32_t> phases, std::int32_t enabled = 1)
{
    CReportTrendItem item(key);
    // All five phase codes are set, the unwanted ones to 0, so nothing of the item's default
    // phases remains. Codes 0 to 2 are L1 to L3, 3 gives the sum picture of the energy and 4 is
    // used for the frequency, which has no phase label.
    for (std::int32_t code = 0; code <= 4; ++code) {
        const bool on = std::find(phases.begin(), phases.end(), code) != phases.end();
        item.SetPhase(CReportTrendPhase{on ? 1 : 0, code, on ? 1 : 0, on ? 1 : 0, on ? 1 : 0, 0, 0});
    }
    item.Enabled = enabled;
    return item;
}

// The harmonic part with one trend item of the key and its order selections.
CReportHarmPart HarmPart(const std::string& key, const std::vector<OrderGroup>& groups)
{
    CHarmTrendItem item(key);
    // A new item comes with default groups, which would add pictures of their own if they were not
    // cleared before the test's groups go in.
    item.ClearGroups();
    for (const OrderGroup& group : groups) {
        item.AddGroup(group);
    }
    CReportHarmPart part;
    part.SetTrendItem(item);
    return part;
}

TEST(ImageReporter, WritesTheConfiguredPicturesOfAGeneratedFolder)
{
    PictureRun run;
    run.config.SetTrendPart({
        Item("ZVTrendUrms", {0, 1, 2}),          // chart kind 3: one picture per phase
        Item("ZVTrendFreq", {4}),                // kind 1: one picture, no phase label
        Item("ZVTrendUpkMinus", {0, 1, 2}),      // kind 1400: per phase
        Item("ZVTrendWP", {0, 3}),               // kind 84: L1 and the sum
        Item("ZVTrendPst", {0, 1, 2}),           // kind 10: one picture of the phases
        Item("ZVTrendIrms", {0, 1, 2}, 0),       // disabled
    });
    run.config.SetHarmPart(HarmPart("ZVTrendUHarmL1", {{7, 3, 5}, {2, 4}, {9}, {11, 13}}));
    run.Init();
    // The counter is read after Init and before the run, so the check below measures only what
    // this run adds.
    const int counter = run.reporter.GetCounter();
    ASSERT_EQ(run.Run(1, 1, 1), 1) << platform::WideToUtf8(run.reporter.GetReportName());

    // The 21 names are 10 trend pictures (3 + 1 + 3 + 2 + 1), 4 harmonic trends for the four order
    // groups, 6 bar charts and the ITIC chart. The disabled current item must give none, and a
    // temporary file left over would show up as an extra name.
    const std::set<std::string> expected = {
        "电压有效值_L1.png", "电压有效值_L2.png", "电压有效值_L3.png", "频率.png",
        "电压负峰值_L1.png", "电压负峰值_L2.png", "电压负峰值_L3.png", "有功电能_L1.png",
        "有功电能_总有功电能.png", "短时闪变Pst.png",
        "L1电压谐波_1.png", "L1电压谐波_2.png", "L1电压谐波_3.png", "L1电压谐波_4.png",
        "电压谐波子组柱状图_L1.png", "电压谐波子组柱状图_L2.png", "电压谐波子组柱状图_L3.png",
        "电流谐波子组柱状图_L1.png", "电流谐波子组柱状图_L2.png", "电流谐波子组柱状图_L3.png", "itic.png",
    };
    EXPECT_EQ(FilesIn(run.Output()), expected) << "exactly these, and no file left half-written";
    EXPECT_EQ(run.reporter.GetWrittenFiles().size(), expected.size());
    // Five trend builders answered 1 and two calls built the four harmonic trend charts.
    EXPECT_EQ(run.reporter.GetCounter(), counter + 5 + 2);

    for (const std::string& name : expected) {
        const gfx::Bitmap picture = gfx::Bitmap::LoadPng(run.Output() / platform::ToPath(std::string_view(name)));
        EXPECT_EQ(picture.Width(), name == "itic.png" ? 700 : 1000) << name;
        EXPECT_EQ(picture.Height(), name == "itic.png" ? 500 : 432) << name;
    }
    // The L1 voltage: red, green and blue curves inside the plot, black text in the title band.
    const gfx::Bitmap voltage = gfx::Bitmap::LoadPng(run.Output() / platform::ToPath(std::string_view("电压有效值_L1.png")));
    // Counts the matching pixels in columns 100 to 979 of the rows from top up to, but not
    // including, bottom. The thresholds are lower limits for ink of a colour, so small changes in
    // line drawing do not break the test.
    auto count = [&](const gfx::Bitmap& b, int top, int bottom, auto test) {
        int n = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 100; x < 980; ++x) {
                n += test(b.PixelAt(x, y)) ? 1 : 0;
            }
        }
        return n;
    };
    EXPECT_GT(count(voltage, 60, 370, [](gfx::Color c) { return c.r > 200 && c.g < 60 && c.b < 60; }), 200);
    EXPECT_GT(count(voltage, 60, 370, [](gfx::Color c) { return c.g > 150 && c.r < 60 && c.b < 60; }), 200);
    EXPECT_GT(count(voltage, 60, 370, [](gfx::Color c) { return c.b > 200 && c.r < 60 && c.g < 60; }), 200);
    EXPECT_GT(count(voltage, 10, 40, [](gfx::Color c) { return c.r < 60 && c.g < 60 && c.b < 60; }), 50);
    // Rendering alone would not show that a character was replaced by an empty box, so the font is
    // asked whether it has a glyph for each character of a typical title and footer.
    EXPECT_EQ(gfx::MissingGlyphCount(L"-电压有效值-L1 最大值:231.000 03/01 00:30:00", report::PointFont(L"黑体", 15)), 0);
    // Harmonic bars: the four legend colours of the scheme stand in the legend.
    const gfx::Bitmap bars =
        gfx::Bitmap::LoadPng(run.Output() / platform::ToPath(std::string_view("电流谐波子组柱状图_L1.png")));
    EXPECT_GT(count(bars, 30, 60, [](gfx::Color c) { return c.r == 185 && c.g == 122 && c.b == 87; }), 100)
        << "the 95 % swatch";
}

TEST(ImageReporter, BarPicturesNeedTwentyFourOrders)
{
    // The two counts stand on either side of the limit in a single run: 23 orders give no voltage
    // bars while 24 still give the current ones. Too few orders leave the charts out, but the
    // report itself still answers 1.
    PictureRun run(PictureItems(23, 24));  // voltage groups end after order 23, current ones reach 24
    run.Init();
    ASSERT_EQ(run.Run(0, 1, 0), 1);
    EXPECT_EQ(FilesIn(run.Output()), (std::set<std::string>{"电流谐波子组柱状图_L1.png", "电流谐波子组柱状图_L2.png",
                                                              "电流谐波子组柱状图_L3.png"}));
    // The voltage's bar charts asked for and not made are named, and why, for the box
    // after the report.
    const std::wstring leftOut = run.reporter.GetLeftOut();
    // The expected message is built from the same text resource the program shows, so only the
    // list of names and its ", " separator are fixed here.
    EXPECT_EQ(leftOut, FillTextFields(CZVResourceManager::GetResourceManager()->LoadString(10884),
                                      {L"电压谐波子组柱状图_L1, 电压谐波子组柱状图_L2, 电压谐波子组柱状图_L3"}));

    PictureRun whole;
    whole.Init();
    ASSERT_EQ(whole.Run(0, 1, 0), 1);
    EXPECT_EQ(FilesIn(whole.Output()).size(), 6u);
    EXPECT_TRUE(whole.reporter.GetLeftOut().empty()) << "every chart asked for was made";
}

TEST(ImageReporter, BusyIndicatorStepsAndNoOptions)
{
    // Five enabled trend items, of which three step the bar. The harmonic part is emptied below so
    // that no harmonic trend picture takes part in the count.
    PictureRun run({1, 4, 7, 19, 449});
    run.config.SetTrendPart({Item("ZVTrendUrms", {0}), Item("ZVTrendWP", {0}), Item("ZVTrendUpkMinus", {0}),
                             Item("ZVTrendFreq", {4}), Item("ZVTrendPst", {0})});
    run.config.SetHarmPart(CReportHarmPart());
    run.Init();
    // The headless indicator is one object for the process, so positions recorded by earlier tests
    // have to be cleared. The Update(10) that follows stands for work done before the report and
    // is itself the first recorded position.
    platform::RecordingHourglaze& bar = platform::HeadlessHourglaze();
    bar.Reset();
    bar.Update(10);
    ASSERT_EQ(run.Run(1, 0, 0, 30), 1);
    // Kinds 3, 1 and 10 step the bar by share / 100 x the counter before the step;
    // the energy and negative-peak charts do not.
    std::vector<double> positions = bar.Get().positions;
    // A share of 30 makes each step 0.3. The counters 0, 1 and 2 before the steps give 10 + 0, 10
    // + 0.3 and 10 + 0.6, and the end is 10 + 30. The float literals matter: 10.3f widened to
    // double differs from 10.3, and the comparison is exact.
    EXPECT_EQ(positions, (std::vector<double>{10, 10, 10.3f, 10.6f, 40})) << "then start + share at the end";
    EXPECT_EQ(run.reporter.GetProgressCounter(), 60.0f);

    PictureRun none({1});
    none.Init();
    bar.Reset();
    ASSERT_EQ(none.Run(0, 0, 0, 100), 1);
    EXPECT_TRUE(fs::is_directory(none.Output())) << "the folder is made with its parents";
    EXPECT_TRUE(FilesIn(none.Output()).empty());
    // With nothing to draw there are no steps between, only the final position of start 0 plus
    // share 100.
    EXPECT_EQ(bar.Get().positions, (std::vector<double>{100}));
}

// Wording whose name of the voltage RMS is missing and whose frequency name cannot be a file name.
class OddWording {
public:
    explicit OddWording(const testsupport::TempDir& dir)
    {
        // Starts from the program's own wording and changes two entries, so every other name stays
        // as in a normal run. The edited copy goes into the test's temporary folder and leaves the
        // program folder untouched.
        std::string text = testsupport::ReadAll(testsupport::BuildProgramFolder() / "Language" / "Chinese" /
                                                "RtfReport.xml");
        Replace(text, "<ZV_TREND_NAME_URMS>电压有效值</ZV_TREND_NAME_URMS>", "");
        Replace(text, "<ZV_TREND_NAME_FREQ>频率</ZV_TREND_NAME_FREQ>",
                "<ZV_TREND_NAME_FREQ>频率/Hz:测量?</ZV_TREND_NAME_FREQ>");
        EXPECT_EQ(CRtfReportText::Instance().LoadFile(dir.Write("odd.xml", text)), 1);
    }
    // The wording is a singleton, so the normal texts have to be loaded again or the tests that
    // follow would see the odd names.
    ~OddWording() { CRtfReportText::Instance().Load(); }

private:
    static void Replace(std::string& text, const std::string& from, const std::string& to)
    {
        const std::size_t at = text.find(from);
        // If the wording file no longer holds the text, the test must fail here; otherwise it
        // would go on with unchanged names and no longer test the fallback.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
};

TEST(ImageReporter, NamesFallBackToTheKeyAndAreMadeSafe)
{
    PictureRun run({1, 7});
    // Declared after the run, whose folder it writes to, and therefore destroyed before it. It
    // needs a name of its own: a temporary would load the normal wording again at the end of this
    // statement, before the report runs.
    const OddWording wording(run.dir);
    run.config.SetTrendPart({Item("ZVTrendUrms", {0}), Item("ZVTrendFreq", {4})});
    run.config.SetHarmPart(CReportHarmPart());
    run.Init();
    ASSERT_EQ(run.Run(1, 0, 0), 1);
    // The missing name is replaced by the item's key with the phase still appended. In the other
    // name "/", ":" and "?" each become "_", so the file stays in the output folder instead of
    // being taken for a path.
    EXPECT_EQ(FilesIn(run.Output()), (std::set<std::string>{"ZVTrendUrms_L1.png", "频率_Hz_测量_.png"}));
}

TEST(ImageReporter, PictureNamesNeverReplaceEachOther)
{
    // One object serves all the cases below, and it remembers each name it has given out. The rows
    // therefore depend on their order: moving or removing one changes the numbers expected of
    // later ones.
    CPictureNames names;
    struct Case {
        const wchar_t* text;
        const wchar_t* fallback;
        const wchar_t* name;
    };
    const Case cases[] = {
        {L"电压有效值_L1", L"ZVTrendUrms_L1", L"电压有效值_L1"},
        {L"电压有效值_L1", L"ZVTrendUrms_L1", L"电压有效值_L1_2"},
        {L"电压有效值_l1", L"x", L"电压有效值_l1_3"},  // names differing only in case collide on shared disks
        {L"a/b\\c:d*e?f\"g<h>i|j", L"x", L"a_b_c_d_e_f_g_h_i_j"},
        {L"_??_", L"ZVTrendFreq", L"ZVTrendFreq"},
        {L"", L"ZVTrendFreq", L"ZVTrendFreq_2"},
        {L"  trailing dots.. ", L"x", L"trailing dots"},
        {L"...", L"key", L"key"},
        {L"CON", L"x", L"CON_"},
        {L"line\nbreak", L"x", L"line_break"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(names.Reserve(c.text, c.fallback), c.name) << platform::WideToUtf8(c.text);
    }
    // A name of 300 characters is cut to 120, which keeps it under the length limits of common
    // file systems even with an ending added.
    EXPECT_EQ(names.Reserve(std::wstring(300, L'长'), L"x").size(), 120u);
}

TEST(ImageReporter, APictureThatCannotBeWrittenFailsTheReport)
{
    PictureRun run({1});
    run.config.SetTrendPart({Item("ZVTrendUrms", {0, 1})});
    run.config.SetHarmPart(CReportHarmPart());
    run.Init();
    fs::create_directories(run.Output().parent_path());
    // An ordinary file takes the place of the output folder, so the folder cannot be made and
    // every save in it must fail. This works for any user, unlike a folder with its write
    // permission removed, which an administrator could still write to.
    ASSERT_TRUE(platform::AtomicWriteFile(run.Output(), "a file where the folder should be"));
    EXPECT_EQ(run.Run(1, 0, 1), 0);
    const std::wstring message = run.reporter.GetReportName();
    // The report name doubles as the error text after a failed run: it has to name the picture and
    // give the reason.
    EXPECT_NE(message.find(L"电压有效值_L1.png"), std::wstring::npos) << platform::WideToUtf8(message);
    EXPECT_NE(message.find(L"图片文件无法写入"), std::wstring::npos);
    EXPECT_TRUE(run.reporter.GetWrittenFiles().empty());
    // The one entry left is the blocking file itself; no temporary file of the failed write may
    // remain beside it.
    EXPECT_EQ(FilesIn(run.Output().parent_path()), (std::set<std::string>{"pictures"})) << "nothing left behind";
}

// A report's folder that goes while its pictures are drawn (the stage of a run whose
// process ends by a signal, removed by the process's end) is not made again by the
// pictures after it: nothing of the run comes back after its stage went.
TEST(ImageReporter, APictureAfterTheReportsFolderWentDoesNotMakeItAgain)
{
    PictureRun run({1});
    run.config.SetTrendPart({Item("ZVTrendUrms", {0, 1})});
    run.config.SetHarmPart(CReportHarmPart());
    run.Init();
    // The first run makes the folder in the normal way, so its absence after the late save cannot
    // come from a run that never worked.
    ASSERT_EQ(run.Run(1, 0, 0), 1);
    fs::remove_all(run.Output());
    ASSERT_EQ(run.reporter.NewChartSurface(), 1);
    // The result is of no interest here; what counts is that saving does not create missing
    // folders. Creating the folder belongs to ReportOutput, which does it together with the
    // parents.
    run.reporter.SavePng(platform::FromPath(run.Output() / "late"));
    EXPECT_FALSE(fs::exists(run.Output())) << "the picture made the report's folder again";
}

// Follows the surface through its life: NewChartSurface makes it, SavePng writes it and ends it,
// and a save without a surface answers 0 and writes no file. SavePng appends ".png" to the path it
// is given, so callers pass names without an ending.
TEST(ImageReporter, TheSurfaceServesOnePicture)
{
    testsupport::TempDir dir;
    ImageReporter reporter;
    EXPECT_EQ(reporter.SavePng(platform::FromPath(dir.Path() / "none")), 0) << "no surface";
    ASSERT_EQ(reporter.NewChartSurface(), 1);
    ASSERT_NE(reporter.GetSurfaceGraphics(), nullptr);
    EXPECT_EQ(reporter.SavePng(platform::FromPath(dir.Path() / "one")), 1);
    EXPECT_EQ(reporter.SavePng(platform::FromPath(dir.Path() / "two")), 0) << "the surface ended with the first save";
    const gfx::Bitmap saved = gfx::Bitmap::LoadPng(dir.Path() / "one.png");
    EXPECT_EQ(saved.PixelAt(500, 200), (gfx::Color{255, 255, 255})) << "a fresh surface is white";
    EXPECT_EQ(FilesIn(dir.Path()), (std::set<std::string>{"one.png"}));
}

TEST(ImageReporter, SaverChoosesItsEncoderByExtension)
{
    struct Case {
        const wchar_t* extension;
        const wchar_t* mime;
    };
    // Blanks around the extension and its case do not matter. An empty or unknown extension falls
    // back to BMP, as "" and "emf" show, so a caller does not get an error for one.
    for (const Case c : {Case{L" JPG ", L"image/jpeg"}, Case{L"jpe", L"image/jpeg"}, Case{L"JFIF", L"image/jpeg"},
                         Case{L"tif", L"image/tiff"}, Case{L"TIFF", L"image/tiff"}, Case{L"gif", L"image/gif"},
                         Case{L"png", L"image/png"}, Case{L"", L"image/bmp"}, Case{L"emf", L"image/bmp"}}) {
        EXPECT_EQ(ImageMimeType(c.extension), c.mime) << platform::WideToUtf8(c.extension);
    }
    gfx::Bitmap bitmap(40, 30);
    bitmap.SetPixel(1, 1, gfx::Color{255, 0, 0});
    testsupport::TempDir dir;
    std::string stream;
    // The saver has two targets: here a stream with an empty file name, further down a null stream
    // with a file name. The bitmap is 40 pixels wide and the picture 50, so the width read back
    // shows that it was scaled to the size asked for.
    ASSERT_TRUE(SaveImageByExtension(bitmap, 50, 30, L"jpg", &stream, L""));
    const gfx::Bitmap decoded = gfx::DecodeImage(stream);
    EXPECT_EQ(decoded.Width(), 50) << "the asked size";
    const std::wstring file = platform::FromPath(dir.Path() / "p.bmp");
    ASSERT_TRUE(SaveImageByExtension(bitmap, 40, 30, L"bmp", nullptr, file));
    EXPECT_EQ(gfx::LoadImageFile(dir.Path() / "p.bmp").Width(), 40);
    // GIF is the case where the two steps differ: the extension has a MIME type of its own, yet no
    // encoder exists for it, so saving must fail without leaving an empty file.
    EXPECT_FALSE(SaveImageByExtension(bitmap, 40, 30, L"gif", nullptr, platform::FromPath(dir.Path() / "p.gif")))
        << "no GIF encoder";
    EXPECT_FALSE(fs::exists(dir.Path() / "p.gif"));
    // The folder "no" does not exist, and the saver reports the failure.
    EXPECT_FALSE(SaveImageByExtension(bitmap, 40, 30, L"png", nullptr, platform::FromPath(dir.Path() / "no" / "p.png")));
}

// A model that answers every bar query of the first `orders` orders with one value
// in a summarising manager, and keeps the queries.
class BarModel : public FixedModel {
public:
    explicit BarModel(std::uint32_t orders) : m_Orders(orders) {}
    int GetData(QueryWord channel, QueryWord statistic, QueryWord order, QueryWord valueKind, QueryWord item,
                QueryWord manager) override
    {
        // The query is noted before it can be refused, so the list also holds the refused one that
        // ends each collection. The positions are channel, statistic, order, value kind and item,
        // which the test below reads by index.
        queries.push_back({static_cast<std::uint32_t>(channel), static_cast<std::uint32_t>(statistic),
                           static_cast<std::uint32_t>(order), static_cast<std::uint32_t>(valueKind),
                           static_cast<std::uint32_t>(item)});
        if (order >= m_Orders) {
            return 0;
        }
        // The manager arrives as an integer word that holds the address of the caller's
        // IZVDataManager. The cast is valid only while callers pass that very interface type.
        auto* sink = reinterpret_cast<IZVDataManager*>(manager);
        sink->Release();
        sink->AddValue(1.0 + static_cast<double>(statistic));
        return 1;
    }
    std::vector<std::array<std::uint32_t, 5>> queries;

private:
    std::uint32_t m_Orders;
};

TEST(ImageReporter, BarQueriesAskEachPhasesOwnChannel)
{
    testsupport::TempDir dir;
    BasicInfo record;
    record.startText = L"2026-03-01 00:00:00.000";
    record.endText = L"2026-03-01 01:00:00.000";
    CReportConfig config;
    // 30 orders are enough for the 24 a bar chart needs, so all six pictures are made, and few
    // enough for the model's refusal to be seen.
    BarModel model(30);
    ImageReporter reporter;
    ASSERT_EQ(reporter.Init(platform::FromPath(dir.Path()), 3, &record, &config, &model, &model, &model, 0), 1);
    reporter.SetOptions(0, 1, 0);
    ASSERT_EQ(reporter.ReportOutput(platform::FromPath(dir.Path() / "out"), 100), 1);
    // A refusal at order 31 ends the collection but not the picture: the orders read until then
    // are drawn.
    EXPECT_EQ(FilesIn(dir.Path() / "out").size(), 6u);
    // Voltage bars L1 to L3, then current bars; each phase asks its orders until the first refusal.
    ASSERT_EQ(model.queries.size(), 6u * (30 * 4 + 1));
    for (std::size_t picture = 0; picture < 6; ++picture) {
        const std::array<std::uint32_t, 5>& first = model.queries[picture * 121];
        const bool current = picture >= 3;
        // Pictures 0 to 2 and 3 to 5 each run through the channels 0, 1 and 2, hence the remainder
        // by 3. A reporter that read L1 for each phase would still write six files, so only the
        // noted queries can show the difference.
        EXPECT_EQ(first[0], picture % 3) << "the L" << picture % 3 + 1 << " picture reads channel " << picture % 3;
        EXPECT_EQ(first[3], current ? 1u : 2u) << picture;
        EXPECT_EQ(first[4], current ? 10000u : 5000u) << picture;
        const std::array<std::uint32_t, 5>& last = model.queries[picture * 121 + 120];
        // Orders are counted from 0 in the queries, so the word 30 means the 31st order, the first
        // that the model refuses.
        EXPECT_EQ(last[2], 30u) << "order 31 ends the collection";
    }
}

// A statistic model that answers each channel and statistic with a series of its own.
class ChannelSeriesModel : public FixedModel {
public:
    // Value kind, item and order are ignored: two trend items that ask the same channel and
    // statistic get the same series. A pair without a series answers 0, as a model without that
    // data would.
    int GetData(QueryWord channel, QueryWord statistic, QueryWord, QueryWord, QueryWord, QueryWord manager) override
    {
        const auto found = series.find({channel, statistic});
        if (found == series.end()) {
            return 0;
        }
        auto* sink = reinterpret_cast<IZVDataManager*>(manager);
        for (const float value : found->second) {
            sink->AddValue(value);
        }
        return 1;
    }
    std::map<std::pair<QueryWord, QueryWord>, std::vector<float>> series;
};

// What a trend picture stated when it was drawn.
struct DrawnPicture {
    std::wstring title;
    // The summaries are optional because a value that is absent differs from a value of 0; tests
    // check for presence before they read one.
    std::optional<float> minimum;
    std::optional<float> average;
    std::optional<float> maximum;
    std::int64_t maxTime = 0;
    std::int64_t startTime = 0;
    double step = 0.0;
    // The values are copied out of the curves, since the picture holds only pointers to them and
    // the notes are read after the run is over.
    std::vector<std::vector<float>> curves;
    std::vector<std::uint32_t> kinds;
    std::wstring footerText;
    std::wstring fallback;  // the item's key and the picture's part, for a name the wording lacks
};

// A picture reporter that notes every trend picture it draws.
class NotingReporter : public ImageReporter {
public:
    std::vector<DrawnPicture> drawn;

protected:
    bool DrawTrendAndSave(const CZVTrendPic& picture, int style, const std::wstring& text,
                          const std::wstring& fallback) override
    {
        // The reference points into the vector and holds only until the next picture is added, so
        // everything is noted before the base class is called.
        DrawnPicture& noted = drawn.emplace_back();
        noted.title = picture.title;
        noted.minimum = picture.summaryMin;
        noted.average = picture.summaryAvg;
        noted.maximum = picture.summaryMax;
        noted.maxTime = picture.maxTime;
        noted.startTime = picture.startTime;
        noted.step = picture.step;
        for (const CZVTrendCurve* curve : picture.curves) {
            noted.curves.push_back(curve->values);
            noted.kinds.push_back(curve->kind);
        }
        // The canvas needs a context to exist, but only its text is wanted, so a bitmap of one
        // pixel is enough. The fixed labels "Max", "Min" and "Avg" make the footer the same in
        // every language, and the footer test searches for them.
        gfx::Bitmap scratch(1, 1);
        gfx::Context context(scratch);
        const CReportCanvas canvas(context, 0, 0, 1000, 432, L"Max", L"Min", L"Avg", L"95", L"Time");
        noted.footerText = canvas.SummaryText(picture);
        noted.fallback = fallback;
        // Passing the call on to the base class keeps the run real: the picture is still drawn and
        // saved, and its result still decides whether the report succeeds.
        return ImageReporter::DrawTrendAndSave(picture, style, text, fallback);
    }
    bool DrawHarmBarsAndSave(const CZVHarmPic& picture, int percent, const std::wstring& text,
                             const std::wstring& fallback) override
    {
        // Bar charts leave only their title and fallback name; the curves, summaries and footer
        // stay at their defaults, so tests of figures must not ask for bars.
        DrawnPicture& noted = drawn.emplace_back();
        noted.title = picture.GetTitle();
        noted.fallback = fallback;
        return ImageReporter::DrawHarmBarsAndSave(picture, percent, text, fallback);
    }
};

// Ten one-minute records from 2026-03-01 00:00 of a model with fixed series, at a
// monitoring place, for the picture reporter and the RTF report's charts.
struct SeriesRun {
    explicit SeriesRun(const std::wstring& place = L"")
    {
        record.startText = L"2026-03-01 00:00:00.000";
        record.endText = L"2026-03-01 00:10:00.000";
        record.recordCount = 10;
        record.interval = 60.0;
        CReportBasicInfo info;
        info.placeText = place;
        config.SetBasicInfo(info);
        // An empty harmonic part means that only the trend items passed to Run give pictures. A
        // test that wants harmonic trends sets the part again before it calls Run.
        config.SetHarmPart(CReportHarmPart());
    }
    void Run(const std::vector<CReportTrendItem>& items, int histograms = 0)
    {
        // The items have to be in the configuration before Init is called. One model serves as all
        // three data sources, and the notes of the run pile up in reporter.drawn.
        config.SetTrendPart(items);
        ASSERT_EQ(reporter.Init(platform::FromPath(dir.Path()), 3, &record, &config, &model, &model, &model, 0), 1);
        reporter.SetOptions(1, histograms, 0);
        ASSERT_EQ(reporter.ReportOutput(platform::FromPath(dir.Path() / "out"), 100), 1);
    }
    // Takes the name from the wording the reporter itself uses, so expected titles follow the
    // loaded language and need no change when a text does. It is meant for use after Run, when the
    // reporter has its configuration.
    std::wstring Name(const std::string& key)
    {
        CReportItemName name;
        EXPECT_EQ(reporter.FindTrendItem(key, name), 1) << key;
        return name.name;
    }

    testsupport::TempDir dir;
    BasicInfo record;
    CReportConfig config;
    ChannelSeriesModel model;
    NotingReporter reporter;
};

TEST(ImageReporter, APhasePictureSummarisesAllPhasesAndLeavesOutWhatHasNoValue)
{
    SeriesRun run;
    // Pst of the three phases; a Pst of 0 is the flicker meter settling: no value.
    run.model.series = {{{0, 4}, {0.0f, 0.31f, 0.44f, 0.30f}},
                        {{1, 4}, {0.0f, 0.27f, 0.35f, 0.29f}},
                        {{2, 4}, {0.33f, 0.40f, 0.0f, 0.28f}}};
    run.Run({Item("ZVTrendPst", {0, 1, 2})});
    ASSERT_EQ(run.reporter.drawn.size(), 1u);
    const DrawnPicture& pst = run.reporter.drawn.front();
    // The three zeros are left out of the sum and of the count: 2.97 / 9 = 0.33. Counting them
    // would give 2.97 / 12, about 0.25, and a minimum of 0.
    const double mean = (0.31 + 0.44 + 0.30 + 0.27 + 0.35 + 0.29 + 0.33 + 0.40 + 0.28) / 9.0;
    EXPECT_EQ(pst.minimum, 0.27f) << "the smallest Pst of any phase, not a 0 of none";
    ASSERT_TRUE(pst.average);
    EXPECT_NEAR(*pst.average, mean, 1e-6) << "over the values of all phases";
    EXPECT_EQ(pst.maximum, 0.44f) << "the highest of all phases, not the last phase's";
    EXPECT_GT(pst.step, 0.0);
    // The highest value, 0.44, is the third of L1, at index 2, so its time is two steps after the
    // start. The step is taken from the picture because four values are spread over the record's
    // ten minutes.
    EXPECT_EQ(pst.maxTime, pst.startTime + static_cast<std::int64_t>(2 * pst.step)) << "the time of the highest";
    ASSERT_EQ(pst.curves.size(), 3u);
    EXPECT_TRUE(IsNoValue(pst.curves[0][0])) << "the settling minute is no value on the chart either";
    EXPECT_TRUE(IsNoValue(pst.curves[2][2]));
    EXPECT_EQ(pst.curves[1][1], 0.27f);
}

TEST(ImageReporter, SignedPeaksAgreeWithTheRtfReportByMagnitude)
{
    SeriesRun run;
    // Negative voltage peaks of L1: the maxima are the peaks of largest magnitude.
    const std::vector<float> maxima = {-316.521f, -320.481f, -318.0f, -320.481f};
    const std::vector<float> minima = {-316.481f, -312.521f, -314.0f, -313.0f};
    const std::vector<float> averages = {-316.5f, -316.52f, -316.4f, -316.58f};
    run.model.series = {{{0, 0}, maxima}, {{0, 1}, minima}, {{0, 2}, averages}};
    run.Run({Item("ZVTrendUpkMinus", {0})});
    ASSERT_EQ(run.reporter.drawn.size(), 1u);
    const DrawnPicture& picture = run.reporter.drawn.front();

    // The RTF reporter gets the same record, configuration and model, so a difference between the
    // two summaries can only come from the way each computes it. ComputeItemStats comes before the
    // charts are built from its figures.
    CWordReporter word;
    ASSERT_EQ(word.Init(L"/data", 3, &run.record, &run.config, &run.model, &run.model, &run.model, 0), 1);
    word.ComputeItemStats(2);
    CTrendCharts charts;
    word.BuildStatTrendCharts(Item("ZVTrendUpkMinus", {0}), 4, L"电压负峰值", L"[V]", 3, true, charts);
    ASSERT_EQ(charts.pictures.size(), 1u);
    const CZVTrendPic& row = charts.pictures.front();

    // The series' extremes by magnitude, each with its sign, and the time of the first largest.
    const float mean = (-316.5f - 316.52f - 316.4f - 316.58f) / 4.0f;
    // Index 1 is the first -320.481 of the maxima. By plain signed order -320.481 would be the
    // minimum instead; here the extremes go by size, so the maximum is -320.481 and the minimum
    // -312.521, both with their sign.
    const std::int64_t time = picture.startTime + static_cast<std::int64_t>(1 * picture.step);
    EXPECT_EQ(picture.maximum, -320.481f);
    EXPECT_EQ(picture.minimum, -312.521f);
    ASSERT_TRUE(picture.average);
    EXPECT_NEAR(*picture.average, mean, 1e-3);
    EXPECT_EQ(picture.maxTime, time);
    // These figures are compared exactly, without a tolerance: both reports have to arrive at the
    // same float, or their printed digits could differ.
    EXPECT_EQ(row.summaryMax, picture.maximum) << "both reports state the same";
    EXPECT_EQ(row.summaryMin, picture.minimum);
    EXPECT_EQ(row.summaryAvg, picture.average);
    EXPECT_EQ(row.maxTime, picture.maxTime);
}

TEST(ImageReporter, TitlesJoinOnlyWhatIsThere)
{
    struct Case {
        const wchar_t* place;
        const wchar_t* prefix;
    };
    for (const Case c : {Case{L"", L""}, Case{L"站点A", L"站点A-"}}) {
        SeriesRun run(c.place);
        // The frequency has its series on channel 4 and the Pst on statistic 4 of channel 0, which
        // is where the reporter asks for them.
        run.model.series = {{{0, 0}, {1.0f, 2.0f}}, {{4, 0}, {50.0f, 50.1f}}, {{0, 4}, {0.3f, 0.4f}}};
        run.Run({Item("ZVTrendUrms", {0}), Item("ZVTrendFreq", {4}), Item("ZVTrendPst", {0})});
        std::vector<std::wstring> titles;
        for (const DrawnPicture& picture : run.reporter.drawn) {
            titles.push_back(picture.title);
        }
        // Without a place no leading "-" may appear. Only the voltage RMS has a phase label, since
        // the frequency has no phases and the Pst picture shows its phases together.
        const std::vector<std::wstring> expected = {c.prefix + run.Name("ZVTrendUrms") + L"-L1",
                                                    c.prefix + run.Name("ZVTrendFreq"),
                                                    c.prefix + run.Name("ZVTrendPst")};
        EXPECT_EQ(titles, expected) << platform::WideToUtf8(c.place);
    }
}

// The words of a title: its parts between "-", and in those the words between blanks.
std::vector<std::wstring> TitleParts(const std::wstring& title, const std::wstring& separators)
{
    // Starts with one empty part and opens a new one at each separator, so two separators in a row
    // leave an empty part, which is erased at the end. Letters are put in lower case so that
    // "Voltage" and "voltage" count as the same word.
    std::vector<std::wstring> parts(1);
    for (const wchar_t c : title) {
        if (separators.find(c) != std::wstring::npos) {
            parts.emplace_back();
        } else {
            parts.back() += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
        }
    }
    std::erase(parts, std::wstring());
    return parts;
}

// Every picture the picture reporter makes, in both languages, at a monitoring place:
// each title says what it shows once (no part of it within another, no word twice),
// and the charts of single harmonic ratios (their keys end in "THD") are named as
// harmonic ratios, never as the total distortion.
TEST(ImageReporter, EveryPictureTitleNamesWhatItShowsOnce)
{
    struct Language {
        const char* folder;
        const wchar_t* ratios;
        const wchar_t* total;
    };
    CRtfReportText& texts = CRtfReportText::Instance();
    for (const Language& language : {Language{"Chinese", L"谐波含有率", L"畸变"}, Language{"English", L"harmonic ratios", L"THD"}}) {
        SCOPED_TRACE(language.folder);
        ASSERT_EQ(texts.LoadFile(testsupport::BuildProgramFolder() / "Language" / language.folder / "RtfReport.xml"), 1);
        SeriesRun run(L"城南配电房");
        // Every channel and statistic gets a series, so no picture is left out for want of data
        // and each title is seen. Statistic 3 holds a single value, the others three.
        for (QueryWord channel = 0; channel <= 4; ++channel) {
            for (QueryWord statistic = 0; statistic <= 4; ++statistic) {
                run.model.series[{channel, statistic}] =
                    statistic == 3 ? std::vector<float>{2.0f} : std::vector<float>{1.0f, 2.0f, 3.0f};
            }
        }
        std::vector<CReportTrendItem> items;
        // The items come from the reporter's own key tables, so a key added there is checked here
        // without a change to this test.
        for (const auto& [key, name] : MakeTrendKeyTable()) {
            items.push_back(Item(key, {0, 1, 2, 3, 4}));
        }
        CReportHarmPart harmonics;
        for (const auto& [key, def] : MakeHarmTrendKeyTable()) {
            CHarmTrendItem item(key);
            item.ClearGroups();
            item.AddGroup({3, 5});
            harmonics.SetTrendItem(item);
        }
        run.config.SetHarmPart(harmonics);
        run.Run(items, 1);

        std::size_t ratioPictures = 0;
        for (const DrawnPicture& picture : run.reporter.drawn) {
            const std::string title = platform::WideToUtf8(picture.title);
            const std::vector<std::wstring> parts = TitleParts(picture.title, L"-");
            for (std::size_t i = 0; i < parts.size(); ++i) {
                // Each ordered pair is tried, because a shorter part inside a longer one is found
                // only when the longer one is searched. Equal parts are found as well, since each
                // contains the other.
                for (std::size_t j = 0; j < parts.size(); ++j) {
                    // A chart's number ("-1") is no word of its own.
                    EXPECT_TRUE(i == j || parts[j].size() < 2 || parts[i].find(parts[j]) == std::wstring::npos)
                        << title << ": \"" << platform::WideToUtf8(parts[j]) << "\" said twice";
                }
            }
            // Splitting at blanks too catches a word repeated within one part or across two, which
            // the search above misses: a set smaller than the list means a repeated word.
            const std::vector<std::wstring> words = TitleParts(picture.title, L"- ");
            EXPECT_EQ(std::set<std::wstring>(words.begin(), words.end()).size(), words.size()) << title << ": a word twice";
            // The fallback is the key, "_" and the picture's part, so the text before the first
            // "_" is the key; without a "_" the whole text is taken. The "Harm" condition below
            // keeps a key that ends in "THD" but is no harmonic chart out of the count.
            const std::wstring key = picture.fallback.substr(0, picture.fallback.find(L'_'));
            if (key.starts_with(L"ZVTrend") && key.ends_with(L"THD") && key.find(L"Harm") != std::wstring::npos) {
                ++ratioPictures;
                EXPECT_NE(picture.title.find(language.ratios), std::wstring::npos) << title;
                EXPECT_EQ(picture.title.find(language.total), std::wstring::npos) << title;
            }
        }
        // Three phases with voltage and current each make 6. Without this count the two checks
        // above could pass simply because no key matched.
        EXPECT_EQ(ratioPictures, 6u) << "one chart of each phase's voltage and current harmonic ratios";
        EXPECT_GT(run.reporter.drawn.size(), 100u) << "every kind of picture";
    }
    // The loop leaves the English wording in the singleton, so the normal one is loaded for the
    // tests that follow.
    texts.Load();
}

// A day of one-minute records of a generated report folder: a K7800's block files,
// or a K7900's item files beside them. Each trend picture's footer, read as the
// picture prints it, states the figures of the curves above it as the painter plots
// them: its maximum is where the highest curve tops, its minimum where the lowest
// dips, its average between; and each curve passes through its own extreme values,
// neither below nor above what was stored.
TEST(ImageReporter, FootersStateTheFiguresOfTheCurvesTheyStandUnder)
{
    for (const bool k7900 : {false, true}) {
        SCOPED_TRACE(k7900 ? "K7900 item files" : "K7800 block files");
        testsupport::TempDir dir;
        const fs::path folder = dir.Path() / "K7700_20260301_000000";
        gen::ReportFolderOptions options;
        // 1440 is the number of minutes in a day, so the records end at midnight of 2 March, the
        // end time given in the query below.
        options.records = 1440;
        options.itemFilesBesideBlocks = k7900;
        ASSERT_TRUE(gen::WriteReportFolder(folder, options));
        if (k7900) {
            // The device type is written after the folder is generated and before the model opens
            // it, so the model meets the finished K7900 folder.
            ASSERT_TRUE(platform::ProfileWriteString(folder / "recordinfo.cfg", L"cfg", L"DeviceType", L"K7900"));
        }
        CGlobalModel model;
        const std::int64_t end = *platform::FromLocalTime(2026, 3, 2, 0, 0, 0);
        std::array<std::uint32_t, 14> query = {0, 0, 1440, 0, 1440, 0, 0, 0, 0, 0,
                                               static_cast<std::uint32_t>(end),
                                               static_cast<std::uint32_t>(static_cast<std::uint64_t>(end) >> 32), 0, 0};
        CCtrlItem request{ctrl::kOpenStatistic, reinterpret_cast<std::uintptr_t>(query.data()), 100,
                          platform::FromPath(folder)};
        model.OpenData(&request);
        BasicInfo record;
        ASSERT_EQ(model.QueryBasicInfo(&record), 1);
        CReportConfig config;
        config.SetTrendPart({Item("ZVTrendPst", {0, 1, 2}), Item("ZVTrendPF", {0, 1, 2, 3})});
        config.SetHarmPart(CReportHarmPart());
        FixedModel soe;
        NotingReporter reporter;
        ASSERT_EQ(reporter.Init(platform::FromPath(folder), 3, &record, &config, &model, &model, &soe, 0), 1);
        reporter.SetOptions(1, 0, 0);
        ASSERT_EQ(reporter.ReportOutput(platform::FromPath(dir.Path() / "out"), 100), 1);
        ASSERT_EQ(reporter.drawn.size(), 5u) << "the Pst picture and four of the power factor";
        for (const DrawnPicture& picture : reporter.drawn) {
            const std::string title = platform::WideToUtf8(picture.title);
            ASSERT_TRUE(picture.minimum && picture.average && picture.maximum) << title;
            // Figures are compared as the report prints them, so a difference smaller than the
            // last printed digit does not count, while one the reader could see does.
            const auto text = [](double value) { return platform::WideToUtf8(report::ValueText(value)); };
            double lowest = 1e30;
            double highest = -1e30;
            // Compares three stages for each curve: the stored values, the points left by
            // ReduceCurve, and the footer. The plotted extremes of all curves are gathered in
            // lowest and highest, because one footer speaks for the whole picture.
            for (std::size_t c = 0; c < picture.curves.size(); ++c) {
                const std::vector<float>& values = picture.curves[c];
                const std::uint32_t kind = picture.kinds[c];
                float storedMin = std::numeric_limits<float>::max();
                float storedMax = -std::numeric_limits<float>::max();
                for (const float v : values) {
                    // Records without a value are skipped, as they would otherwise be taken for an
                    // extreme of the series.
                    if (HasValue(v)) {
                        storedMin = std::min(storedMin, v);
                        storedMax = std::max(storedMax, v);
                    }
                }
                double plottedMin = 1e30;
                double plottedMax = -1e30;
                // Runs the same reduction as the painter, so the test sees the points that reach
                // the paper. Points that are not valid have no value to compare.
                for (const report::PlotPoint& p : report::ReduceCurve(values, kind)) {
                    if (p.valid) {
                        plottedMin = std::min(plottedMin, p.value);
                        plottedMax = std::max(plottedMax, p.value);
                    }
                }
                const std::string curve = title + " curve " + std::to_string(c);
                EXPECT_GE(text(plottedMin), text(storedMin)) << curve << ": never below a stored value";
                EXPECT_LE(text(plottedMax), text(storedMax)) << curve << ": never above one";
                // A curve of maxima must keep its top and one of minima its bottom, and a curve of
                // plain values both. Other kinds, such as averages, only have to stay within their
                // stored range.
                if (kind == CZVTrendCurve::kMaximum || kind == CZVTrendCurve::kValues) {
                    EXPECT_EQ(text(plottedMax), text(storedMax)) << curve << ": tops where its highest value is";
                }
                if (kind == CZVTrendCurve::kMinimum || kind == CZVTrendCurve::kValues) {
                    EXPECT_EQ(text(plottedMin), text(storedMin)) << curve << ": dips where its lowest value is";
                }
                lowest = std::min(lowest, plottedMin);
                highest = std::max(highest, plottedMax);
            }
            // The footer as printed: "Min:… Avg:… Max:… Time:…".
            const std::string footer = platform::WideToUtf8(picture.footerText);
            // The blank after the number is part of the search, so a footer with further digits
            // does not match a shorter number: "Min:0.27 " is not found in "Min:0.271 ".
            EXPECT_NE(footer.find("Min:" + text(lowest) + " "), std::string::npos) << title << ": " << footer;
            EXPECT_NE(footer.find("Max:" + text(highest) + " "), std::string::npos) << title << ": " << footer;
            EXPECT_GE(*picture.average, lowest) << title;
            EXPECT_LE(*picture.average, highest) << title;
        }
    }
}

}  // namespace
