// ondrava-report-gallery: the gallery of report pictures, written into a folder as
// report-<scene>.png:
//   ondrava-report-gallery <folder> [--language FOLDER]
// It generates a day of statistic data with transient events, runs the picture
// reporter on it and composes the RTF report's kinds of page (front page, trend
// charts, harmonic bar charts, a parameter table with the ITIC chart, alarm charts)
// on the page canvas, in the wording of the selected language or of the language
// folder given (then named report-<scene>-<folder>.png, as docs/ names a scene in a
// second language). Exit code 0 when every picture was written.

#include <array>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "platform/base/LocalTime.h"
#include "platform/base/ProgramFolder.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/FontConfig.h"
#include "report/GridReportPainter.h"
#include "report/ITICImpl.h"
#include "report/IticChart.h"
#include "report/ImageReporter.h"
#include "report/PicOutputDataMgr.h"
#include "report/PictureNames.h"
#include "report/ReportConfig.h"
#include "report/ReportPageCanvas.h"
#include "report/RtfReportText.h"
#include "report/WordReporter.h"
#include "report/SeriesStatistics.h"
#include "report/TrendItemSeries.h"
#include "terminal/CtrlItem.h"
#include "terminal/GlobalModel.h"
#include "tools/gen/ComtradeRecord.h"
#include "tools/gen/StatisticFolder.h"

namespace fs = std::filesystem;

namespace {

// One record a minute: 24 * 60 = 1440 for the day. Data::Open uses the count both to generate the
// records and to ask for them, so the two agree.
constexpr std::uint32_t kRecords = 24 * 60;
constexpr double kPageDpi = 100.0;

// Owns a temporary folder for the length of the run and removes it with its contents at the end. A
// copy would remove the same folder a second time, so Data holds it as a member and is itself
// handed on by reference.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "ondrava-gallery-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, hence the writable string. On failure
        // m_path stays empty, which Data::Open takes as a reason to stop and the destructor as
        // nothing to remove.
        if (::mkdtemp(pattern.data()) != nullptr) {
            m_path = pattern;
        }
    }
    ~ScratchFolder()
    {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        if (!m_path.empty()) {
            fs::remove_all(m_path, ignored);
        }
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// A model that answers nothing of its own; the picture reporter reads no SOE data.
class NoSoe : public IDataModel {
public:
    int CreateAnalysis(std::uint32_t) override { return 1; }
    int GetSource(std::uint32_t* source) override
    {
        *source = 1;
        return 1;
    }
    int OpenData(void*) override { return 0; }
    int QueryBasicInfo(BasicInfo*) override { return 0; }
};

// Expands the inclusive ranges after the seven single ids: 7 + 4 * 50 + 2 = 209 ids in all. The
// result goes to the generator as the list of items to write.
std::vector<std::uint32_t> Items()
{
    std::vector<std::uint32_t> items = {1, 4, 7, 8, 17, 18, 19};
    for (const auto& [first, last] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{
             {25, 74}, {160, 209}, {212, 261}, {347, 396}, {449, 450}}) {
        for (std::uint32_t id = first; id <= last; ++id) {
            items.push_back(id);
        }
    }
    return items;
}

// Transient events of the day: magnitudes in % of the nominal voltage.
bool WriteEvents(const fs::path& folder, double nominal)
{
    // As the table uses them, kind 1 goes with values above 100 percent, kind 2 with values from
    // 55 to 86, and kind 3 with 4, almost no voltage left.
    struct Event {
        int kind, duration;
        double percent;
    };
    const Event events[] = {{1, 100, 128}, {1, 1500, 114}, {1, 40, 108}, {2, 200, 55}, {2, 60, 85},
                            {2, 800, 75},  {3, 2000, 4},   {2, 15000, 86}, {1, 5, 175}, {2, 300, 72}};
    for (std::size_t i = 0; i < std::size(events); ++i) {
        // The index sets the hour, so the ten events run from 08:12:30 to 17:12:30. That gives
        // each its own record name and keeps all of them within 1 March; beyond sixteen events the
        // hour would pass 23.
        const gen::DateTime first{2026, 3, 1, 8 + static_cast<int>(i), 12, 30, 0};
        if (!gen::WriteComtradeEvent(folder / "COMTRADE" / "001" / gen::ComtradeRecordName("TR", first),
                                     events[i].kind, events[i].duration, events[i].percent * nominal / 100.0, first)) {
            // Stops at the first record that cannot be written; main then gives up as well, so a
            // partly written set is not reported on.
            return false;
        }
    }
    return true;
}

// Holds the generated day and the model opened on it. Members are destroyed in reverse order, so
// the model goes before scratch deletes the files it was opened on; keep scratch declared first.
struct Data {
    ScratchFolder scratch;
    CGlobalModel model;
    BasicInfo record;

    // Generates the folder, opens it in the model, then fills record, in that order. Both
    // reporters in main take model and record by address, so this must succeed before they are
    // initialised, and the object must outlive them.
    bool Open()
    {
        gen::StatisticFolderOptions options;
        options.items = Items();
        options.records = kRecords;
        options.blockCountPerFile = 300;
        options.realisticValues = true;
        // The empty path is tested first because Folder() would otherwise yield a relative name,
        // and the generator would write into the current directory.
        if (scratch.Path().empty() || !gen::WriteStatisticFolder(Folder(), options)) {
            return false;
        }
        // Local midnight at the end of 1 March, the same day that the events and the folder name
        // carry.
        const std::int64_t end = *platform::FromLocalTime(2026, 3, 2, 0, 0, 0);
        // The request is an array of 32-bit words, so the 64-bit end time is split: the low half
        // goes in word 10, the high half in word 11. The record count stands in words 2 and 4.
        std::array<std::uint32_t, 14> query = {0, 0, kRecords, 0, kRecords, 0, 0, 0, 0, 0,
                                               static_cast<std::uint32_t>(end),
                                               static_cast<std::uint32_t>(static_cast<std::uint64_t>(end) >> 32), 0, 0};
        // The array travels as an integer holding its address, so query has to stay alive until
        // OpenData returns.
        CCtrlItem request{ctrl::kOpenStatistic, reinterpret_cast<std::uintptr_t>(query.data()), 100,
                          platform::FromPath(Folder())};
        model.OpenData(&request);
        // Success is judged by this query, which also fills the record passed to both Init calls
        // in main.
        return model.QueryBasicInfo(&record) == 1;
    }
    fs::path Folder() const { return scratch.Path() / "K7700_20260301"; }
    // Fetches one series by handing GetData the address of a local sink and returning what the
    // sink received. The harmonic page relies on statistic 0 being the maximum, 1 the minimum and
    // 2 the average; order counts from 0.
    std::vector<float> Series(std::uint32_t channel, std::uint32_t statistic, std::uint32_t order,
                              std::uint32_t valueKind, std::uint32_t item)
    {
        CPicOutputDataMgr sink;
        model.GetData(channel, statistic, order, valueKind, item, reinterpret_cast<QueryWord>(&sink));
        return sink.GetValues();
    }
};

// Reads the whole file before writing, so a source that cannot be read gives false and leaves the
// target untouched.
bool Copy(const fs::path& from, const fs::path& to)
{
    const auto bytes = platform::ReadFileBytes(from);
    return bytes && platform::AtomicWriteFile(to, *bytes);
}

// Closes the current page and stores it. Call it once, after BeginPage and all drawing for that
// page; an empty result counts as failure and writes no file.
bool WritePage(CReportPageCanvas& canvas, const fs::path& file)
{
    const std::string png = canvas.EndPage();
    return !png.empty() && platform::AtomicWriteFile(file, png);
}

// Looks a wording up in the shared text table. main loads that table first, with the chosen
// language or the default, so no page may be composed before then.
std::wstring Text(RtfSection section, const char* key)
{
    return CRtfReportText::Instance().Text(section, key);
}

// A logo drawn for the gallery: a ring with the program's name.
fs::path WriteLogo(const fs::path& folder)
{
    gfx::Bitmap logo(360, 180);
    {
        // The inner block ends the context's life before SavePng reads the bitmap.
        gfx::Context g(logo);
        g.SetPen(gfx::Pen{gfx::Color{20, 90, 170}, 14});
        g.SetBrush(gfx::Brush::Null());
        g.Ellipse(gfx::Rect{10, 10, 170, 170});
        g.SetFont(gfx::Font{L"Arial", -64, 700});
        g.SetTextColor(gfx::Color{20, 90, 170});
        g.TextOut(60, 50, L"Ondrava");
    }
    const fs::path file = folder / "logo.png";
    logo.SavePng(file);
    return file;
}

// The voltage RMS trend page as the report writes a statistic trend item of three
// phases: the item's name heads the page, each phase's chart is named by its phase,
// and the maximum, minimum and average curves carry the report's words for them.
bool TrendPage(Data& data, CReportPageCanvas& canvas, const CBaseReporter& reporter, const fs::path& file)
{
    // A deque keeps references to earlier curves valid while more are appended; a growing vector
    // would move them. Declared before pictures, the curves also outlive the charts they are added
    // to.
    std::deque<CZVTrendCurve> curves;
    std::vector<CZVTrendPic> pictures;
    const std::int64_t start = reporter.GetStartTime().value_or(0);
    const std::int64_t end = reporter.GetEndTime().value_or(0);
    const std::wstring name = Text(RtfSection::TrendParam, "ZV_TREND_NAME_URMS");
    // All three charts exist before curves are added or addresses taken, since appending to the
    // vector may move its elements.
    for (std::uint32_t phase = 0; phase < 3; ++phase) {
        std::int32_t entryKind = 0;
        std::wstring label;
        // Fills label through its last argument. entryKind is an output as well, which this page
        // has no use for.
        TrendPhaseLabel(phase, 3, name, Text(RtfSection::TrendGraph, "Sum"), entryKind, label);
        pictures.emplace_back(label, L"[V]", start, end, 60.0);
    }
    for (std::uint32_t phase = 0; phase < 3; ++phase) {
        // Each phase gets one curve per entry of kTrendStatistics; the entry supplies the caption
        // key, the colour and the statistic to fetch, so words and data cannot drift apart.
        for (const TrendStatistic& statistic : kTrendStatistics) {
            CZVTrendCurve& curve = curves.emplace_back(Text(RtfSection::TrendGraph, statistic.caption), statistic.color,
                                                       1.0f, statistic.kind);
            curve.SetValues(data.Series(phase, statistic.kind, 0, 0, 1), 0.0f);
            pictures[phase].UpdateSummary(curve);
        }
    }
    std::vector<const CZVTrendPic*> list;
    for (const CZVTrendPic& picture : pictures) {
        list.push_back(&picture);
    }
    canvas.BeginPage(5, CPageHeader{name, reporter.GetPeriodLabel(), L"", reporter.GetDataFileName()});
    // Drawing comes first in the condition, so a chart that fails leaves no file for this page.
    return canvas.DrawTrendPage(list, 1, 2) == 1 && WritePage(canvas, file);
}

// Builds a bar group for each of the orders 1 to 25 from channel 0, the phase its callers title
// L1. Each group has four bars: the highest maximum, the lowest minimum, the mean of the averages
// and their 95 percent value.
CZVHarmPic HarmPicture(Data& data, const std::wstring& title, const std::wstring& unit, std::uint32_t item,
                       std::uint32_t valueKind, RtfSection section)
{
    // The position in this list is the index given to AddValue below: 0 maximum, 1 minimum, 2
    // average, 3 the 95 percent value. Reorder both together or the bars get the wrong colour and
    // caption.
    CZVHarmPic picture(title, unit,
                       {{0x0000FF, Text(section, "MaxValue")}, {0x00B400, Text(section, "MinValue")},
                        {0xFF0000, Text(section, "AvgValue")}, {0x577AB9, Text(section, "C95Value")}});
    for (std::uint32_t order = 1; order <= 25; ++order) {
        // The label is the order itself, while the data index is one lower: the group labelled 5
        // reads index 4.
        CZVHarmSeries series(std::to_wstring(order));
        series.AddValue(SeriesMax(data.Series(0, 0, order - 1, valueKind, item)), 0);
        series.AddValue(SeriesMin(data.Series(0, 1, order - 1, valueKind, item)), 1);
        // The average series is fetched once and serves both the mean and the 95 percent value.
        std::vector<float> average = data.Series(0, 2, order - 1, valueKind, item);
        series.AddValue(SeriesMean(average), 2);
        series.AddValue(GetCP95(average), 3);
        picture.AddValues(series);
    }
    return picture;
}

bool HarmonicPage(Data& data, CReportPageCanvas& canvas, const CBaseReporter& reporter, const fs::path& file)
{
    const CZVHarmPic voltage =
        HarmPicture(data, Text(RtfSection::VHarm, "GraphTitle") + L"-L1", L"[%]", 2000, 2, RtfSection::VHarm);
    const CZVHarmPic current =
        HarmPicture(data, Text(RtfSection::AHarm, "GraphTitle") + L"-L1", L"[A]", 7000, 1, RtfSection::AHarm);
    canvas.BeginPage(3, CPageHeader{Text(RtfSection::VHarm, "GraphTitle"), reporter.GetPeriodLabel(), L"",
                                    reporter.GetDataFileName()});
    // Voltage takes position 1 and current position 2 of the same page. The steps are chained, so
    // the page is stored only when both charts were drawn.
    return canvas.DrawHarmonicPage({&voltage}, 1, 1) == 1 && canvas.DrawHarmonicPage({&current}, 0, 2) == 1 &&
           WritePage(canvas, file);
}

// The frequency's and the fundamental voltage's rows of the report's parameter table,
// judged by the report's own rules, and the ITIC chart under them.
bool TablePage(const CWordReporter& report, ImageReporter& reporter, CReportPageCanvas& canvas, const fs::path& file)
{
    // The table is built from what the report has collected, so main runs Init and
    // CollectReportData before calling here.
    const CReportTable whole = report.BuildParameterTable();
    CReportTable table;
    // Only the first header line is taken over, and front() needs the table to have at least one.
    table.AddHeader(whole.Headers().front());
    for (const CReportRow& row : whole.Rows()) {
        // Rows are picked by their displayed name, looked up in the loaded wording, so the choice
        // holds in another language too. If neither name matches, the table keeps just its header.
        if (row.GetName() == Text(RtfSection::ZvParam, "Fq") || row.GetName() == Text(RtfSection::ZvParam, "BaseVolt")) {
            table.AddRow(row);
        }
    }
    CGridReportPainter grid;
    grid.BeginPicture(1234, 560);
    grid.DrawGridReport(table);
    const gfx::Recording tablePicture = grid.EndPicture();

    CComtradeEvents events;
    // The events come from the COMTRADE records that WriteEvents put into the data folder, so
    // those must be on disk by now.
    CollectComtradeEvents(reporter, events);
    CITICImpl itic = MakeIticChart(events);
    const gfx::Recording iticPicture = itic.DrawPicture(ImageReporter::kIticWidth, ImageReporter::kIticHeight);

    canvas.BeginPage(2, CPageHeader{Text(RtfSection::ZvParam, "Title"), reporter.GetPeriodLabel(), L"",
                                    reporter.GetDataFileName()});
    canvas.DrawCenteredText(Text(RtfSection::ZvParam, "TestTimes") + L":" + std::to_wstring(reporter.GetSetting3()), 0,
                            220, 1240, 30);
    return canvas.DrawImageFitted(tablePicture, 0.95, 60) == 1 && canvas.DrawImageFitted(iticPicture, 1.2, 700) == 1 &&
           WritePage(canvas, file);
}

// Two alarm charts as the RTF report draws them: one alarm of the THD, and the
// flicker alarms of a day.
bool AlarmPage(CReportPageCanvas& canvas, const CBaseReporter& reporter, const fs::path& file)
{
    const std::int64_t start = reporter.GetStartTime().value_or(0);
    const double span = static_cast<double>(reporter.GetEndTime().value_or(0) - start);
    // The title and curve names are keys into the event chart texts, not the words shown. The
    // counts are fixed samples and do not come from the generated events.
    struct Chart {
        const char* title;
        const char* first;
        const char* second;
        std::vector<float> firstCounts;
        std::vector<float> secondCounts;
    };
    const Chart charts[] = {
        {"THD_OFFLIMIT", "Volt", "Curr", {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 0}},
        {"PT_OFFSET", "PST", "PLT", {2, 0, 5, 7, 1, 0, 3, 0}, {0, 0, 1, 2, 0, 0, 1, 0}},
    };
    canvas.BeginPage(9, CPageHeader{Text(RtfSection::EventChart, "Title") + L"1", reporter.GetPeriodLabel(), L"",
                                    reporter.GetDataFileName()});
    bool ok = true;
    int position = 4;
    for (const Chart& chart : charts) {
        CZVTrendPic picture(Text(RtfSection::EventChart, chart.title), Text(RtfSection::EventChart, "Unit"), start,
                            start, span);
        CZVTrendCurve first(Text(RtfSection::EventChart, chart.first), 0x0000FF, 1.0f, CZVTrendCurve::kMaximum);
        first.SetValues(chart.firstCounts, 0.0f);
        CZVTrendCurve second(Text(RtfSection::EventChart, chart.second), 0xFF0000, 1.0f, CZVTrendCurve::kMaximum);
        second.SetValues(chart.secondCounts, 0.0f);
        picture.UpdateSummary(first);
        picture.UpdateSummary(second);
        // The drawing call stands left of the && so that the second chart is still drawn, and
        // position still advances from 4 to 5, when the first one fails.
        ok = canvas.DrawBarChartPage({&picture}, position++) == 1 && ok;
    }
    // Unlike the other pages, this one is stored even if a chart failed; the result is still
    // false, so the run counts as failed.
    return WritePage(canvas, file) && ok;
}

}  // namespace

int main(int argc, char** argv)
{
    // The argument count is tested first, so argv[2] is read only when it exists.
    const bool languageGiven = argc == 4 && std::string_view(argv[2]) == "--language";
    if (argc != 2 && !languageGiven) {
        std::fprintf(stderr, "usage: ondrava-report-gallery <folder> [--language FOLDER]\n");
        return 2;
    }
    const fs::path out = platform::ToPath(std::string_view(argv[1]));
    // Loaded before anything is drawn, so the logo, the charts and the pages all use the program's
    // fonts.
    gfx::LoadFontConfig(platform::ProgramFolder());
    std::string suffix;
    if (languageGiven) {
        const std::string folder = argv[3];
        // A language folder without usable texts ends the run with code 2, before any data is
        // generated.
        if (CRtfReportText::Instance().LoadFile(platform::ProgramFolder() / "Language" / folder / "RtfReport.xml") != 1) {
            std::fprintf(stderr, "no report texts in the language folder \"%s\"\n", folder.c_str());
            return 2;
        }
        for (const char c : folder) {
            // The cast matters for non-ASCII bytes: tolower is undefined for negative values other
            // than EOF, and char may be signed.
            suffix += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // "English" gives "-english", while "Chinese" gives no suffix, so its files are named as
        // in a run without the option.
        suffix = suffix == "chinese" ? "" : "-" + suffix;
    } else {
        CRtfReportText::Instance().Load();
    }
    // Captures suffix by reference, so the name must be final by this point. With "English",
    // "report-page-front" becomes report-page-front-english.png in the output folder.
    const auto scene = [&](const char* name) { return out / (std::string(name) + suffix + ".png"); };
    Data data;
    if (!data.Open()) {
        std::fprintf(stderr, "the generated folder could not be opened\n");
        return 1;
    }
    CReportConfig config;
    NoSoe soe;
    ImageReporter reporter;
    // Init has to come first: the nominal voltage that scales the events is read from the
    // initialised reporter. With a nominal of 220, the 55 percent event is written at 121. The
    // events are then in place before ReportOutput runs.
    if (reporter.Init(platform::FromPath(data.Folder()), 3, &data.record, &config, &data.model, &data.model, &soe, 0) !=
            1 ||
        !WriteEvents(data.Folder(), reporter.GetFloatField())) {
        std::fprintf(stderr, "the reporter could not be prepared\n");
        return 1;
    }
    const fs::path pictures = data.scratch.Path() / "pictures";
    reporter.SetOptions(1, 1, 1);
    bool ok = reporter.ReportOutput(platform::FromPath(pictures), 100) == 1;
    // The pictures by the names the wording gives them.
    const std::pair<std::wstring, const char*> copies[] = {
        {Text(RtfSection::TrendParam, "ZV_TREND_NAME_URMS") + L"_L1", "report-picture-trend"},
        {Text(RtfSection::TrendParam, "ZV_TREND_NAME_PF") + L"_" + Text(RtfSection::TrendGraph, "Sum") +
             Text(RtfSection::TrendParam, "ZV_TREND_NAME_PF"),
         "report-picture-power-factor"},
        {Text(RtfSection::TrendParam, "ZV_TREND_NAME_PST"), "report-picture-flicker"},
        {Text(RtfSection::TrendHarms, "ZV_HARM_TREND_U_L1") + L"_1", "report-picture-harmonic-trend"},
        {Text(RtfSection::Global, "HarmARms_I") + L"_L1", "report-picture-harmonic-bars"},
        {L"itic", "report-picture-itic"},
    };
    for (const auto& [from, to] : copies) {
        // The label goes through Sanitize to become a file name, and has to match what
        // ReportOutput wrote. A picture that is not found is named on stderr and fails the run,
        // but the remaining ones are still copied.
        const fs::path picture = pictures / platform::ToPath(std::wstring_view(CPictureNames::Sanitize(from) + L".png"));
        if (!Copy(picture, scene(to))) {
            std::fprintf(stderr, "no picture %s\n", platform::PathToUtf8(picture.filename()).c_str());
            ok = false;
        }
    }

    // Both logo arguments name the same file. WriteLogo has finished before the constructor
    // starts, because all arguments are evaluated first.
    CReportPageCanvas canvas(platform::FromPath(WriteLogo(data.scratch.Path())),
                             platform::FromPath(data.scratch.Path() / "logo.png"),
                             Text(RtfSection::TrendGraph, "MaxValue"), Text(RtfSection::TrendGraph, "MinValue"),
                             Text(RtfSection::TrendGraph, "AvgValue"), Text(RtfSection::TrendGraph, "C95Value"),
                             Text(RtfSection::TrendGraph, "MaxValueTime"));
    // Set once, before the first page, because WritePage stores every page under a .png name.
    canvas.SetPageFormat(CReportPageCanvas::PageFormat::Png);
    canvas.SetResolution(kPageDpi);
    // The front page as the report draws it: its title and the two lines it leaves
    // for the tester and the testing organisation.
    canvas.DrawFrontPage(Text(RtfSection::FrontPage, "Title"), Text(RtfSection::FrontPage, "ReportOprt"),
                         Text(RtfSection::FrontPage, "ReportDept"));
    // The page call stands left of the && here and below, so an earlier failure does not keep the
    // later pages from being tried.
    ok = WritePage(canvas, scene("report-page-front")) && ok;
    CWordReporter report;
    // A second reporter is opened on the same data for the parameter table. If Init or
    // CollectReportData fails, only the table page is skipped; the pages after it use the picture
    // reporter.
    ok = report.Init(platform::FromPath(data.Folder()), 3, &data.record, &config, &data.model, &data.model, &soe, 0) ==
             1 &&
         report.CollectReportData() == 1 && TablePage(report, reporter, canvas, scene("report-page-parameters")) && ok;
    ok = HarmonicPage(data, canvas, reporter, scene("report-page-harmonics")) && ok;
    ok = TrendPage(data, canvas, reporter, scene("report-page-trends")) && ok;
    ok = AlarmPage(canvas, reporter, scene("report-page-alarms")) && ok;
    std::printf(ok ? "gallery written\n" : "some pictures failed\n");
    // Returning from main destroys data and with it the scratch folder; leaving through std::exit
    // would skip that and keep the folder on disk.
    return ok ? 0 : 1;
}
