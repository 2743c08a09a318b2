// What a user reads and sees of the data on a laptop's screen and on a desktop's, in
// English and in Chinese, driven with real input only: a recording whose block folder
// 002 is missing opened through the chooser, the first trend tab exported, the RTF
// and the spreadsheet report made and read as their readers see them (LibreOffice
// converts them, poppler reads their words), then a waveform record of 0.2 s opened
// and its statistic views exported. The tables read as the language reads; the
// reports state the recorded period, the period they cover and why the two differ;
// the statistic view's time axis spans the record, its curve reaches across the
// chart; the program says nothing on its terminal.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/base/Encoding.h"
#include "tests/journey/JourneyFixture.h"

namespace journey {
namespace {

// What a user reads in one language: the first line of the tables written and the
// reports' words on what they leave out of the recording.
struct Wording {
    std::string voltageTable;  // the main window's voltage table
    std::string timeColumn;    // its first column
    std::string waveTable;     // the waveform-record window's voltage table
    std::string recordedLabel;
    std::string recorded;
    std::string leftOutLabel;
    std::string leftOut;
};

const Wording kEnglish{
    "Voltage RMS (Unit: V)",
    "Date (yyyy-mm-dd hh:mm:ss.ms)",
    "Voltage RMS U rms (Unit: V)",
    "Recorded period",
    "2026-11-02 00:00:00 - 2026-11-05 00:00:00, 4320 records",
    "Not in this report",
    "1320 records: the record data folder 002 is missing and the data after it are not read",
};
const Wording kChinese{
    "电压有效值( 单位:V)",
    "日期(年-月-日 时:分:秒.毫秒)",
    "电压有效值U rms 单位V",
    "记录时段",
    "2026-11-02 00:00:00 - 2026-11-05 00:00:00，共4320条记录",
    "未纳入本报告",
    "1320条记录：记录数据文件夹 002 缺失，其后的数据未读取",
};
// The period the reports cover: the records before the missing folder, 50 hours.
const std::string kCovered = "2026/11/0200:00:00-2026/11/0402:00:00";

struct Setting {
    ScreenSize screen;
    Language language;
};

std::string Name(const ::testing::TestParamInfo<Setting>& info) {
    return std::to_string(info.param.screen.width) + "x" + std::to_string(info.param.screen.height) +
           (info.param.language == Language::English ? "English" : "Chinese");
}

// The text without blanks and line breaks: cells and lines wrap their texts.
std::string Squeezed(const std::string& text) {
    std::string result;
    for (const char c : text) {
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t' && c != '\f') {
            result += c;
        }
    }
    return result;
}

// A line of a table as its reader reads it, whatever its encoding, without the
// separators that end it.
std::string Line(const fs::path& table, int index) {
    std::istringstream lines(platform::WideToUtf8(platform::DecodeDetected(ReadFile(table)).text));
    std::string line;
    for (int i = 0; i <= index; ++i) {
        if (!std::getline(lines, line)) {
            return {};
        }
    }
    while (!line.empty() && (line.back() == ',' || line.back() == '\r')) {
        line.pop_back();
    }
    return line;
}

std::vector<fs::path> FilesIn(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == extension) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The longest run of a curve's red along one line of the area.
Rect LongestRedRun(const ScreenShot& shot, const Rect& area) {
    Rect longest;
    for (int y = area.y; y < area.Bottom(); ++y) {
        int start = -1;
        for (int x = area.x; x <= area.Right(); ++x) {
            const Rgb pixel = shot.At(x, y);
            const bool red = x < area.Right() && pixel.r > 180 && pixel.g < 70 && pixel.b < 70;
            if (red && start < 0) {
                start = x;
            } else if (!red && start >= 0) {
                if (x - start > longest.width) {
                    longest = Rect{start, y, x - start, 1};
                }
                start = -1;
            }
        }
    }
    return longest;
}

class LaptopTexts : public Journey, public ::testing::WithParamInterface<Setting> {
protected:
    LaptopTexts() {
        m_screen = GetParam().screen;
        m_language = GetParam().language;
    }

    const Wording& Words() const { return m_language == Language::English ? kEnglish : kChinese; }

    // Converts the document with LibreOffice headless, in a profile of the test's own
    // and one conversion at a time; the converted file (a sheet's is named after it).
    fs::path Convert(const fs::path& document, const std::string& filter, const std::string& extension) {
        const fs::path out = m_temp / "converted";
        fs::remove_all(out);
        const std::string command = "flock /tmp/ondrava-libreoffice.lock soffice -env:UserInstallation=file://" +
                                    (m_temp / "profile").string() + " --headless --convert-to '" + filter +
                                    "' --outdir '" + out.string() + "' '" + document.string() + "' > '" +
                                    (m_logs / "convert.log").string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << ReadFile(m_logs / "convert.log");
        const std::vector<fs::path> converted = fs::exists(out) ? FilesIn(out, extension) : std::vector<fs::path>{};
        EXPECT_EQ(converted.size(), 1u) << ReadFile(m_logs / "convert.log");
        return converted.empty() ? fs::path() : converted.front();
    }

    // A report through its wizard into a folder of its own, its result not opened.
    void MakeReport(int button, const fs::path& folder) {
        fs::create_directories(folder);
        const std::optional<TopWindow> wizard = StartReport(button, folder.filename().string(), folder);
        ASSERT_TRUE(wizard);
        ASSERT_TRUE(WaitForDialog("the report's result", {*wizard}, 180s));
        m_desktop->Key("Escape");  // do not open it
        ASSERT_TRUE(WaitForNoDialog());
    }
};

TEST_P(LaptopTexts, TablesReportsAndTheWaveformRecordReadAsTheLanguageReads) {
    ASSERT_EQ(std::system("command -v soffice > /dev/null 2>&1 && command -v pdftotext > /dev/null 2>&1"), 0)
        << "LibreOffice and poppler-utils are installed by scripts/install-deps.sh";
    const std::vector<fs::path> dumpsBefore = CrashDumps();
    const Wording& words = Words();
    // The sample's three days in block folders 001 (the first 3000 records) and 002;
    // the terminal left 002 out, the rest stands in 003.
    const fs::path data = m_temp / "sample";
    Generate({"sample", data.string()}, m_logs / "gen.log");
    fs::rename(data / "Statistic" / "002", data / "Statistic" / "003");
    const fs::path wave = m_temp / "wave";
    Generate({"waverecord", wave.string(), "--seconds", "0.2", "--rate", "6400"}, m_logs / "gen.log");
    RememberScratchFolder();

    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(OpenFolder(data));
    ASSERT_TRUE(WaitForNoDialog());
    AwayFromButtons();
    m_desktop->Settle(1s);

    // The first trend tab, in front after the load: its table reads as the language reads.
    const std::map<std::string, long> tables = ExportThePaneInFront(m_temp / "tables");
    ASSERT_EQ(tables.size(), 1u);
    const fs::path table = m_temp / "tables" / tables.begin()->first;
    EXPECT_EQ(Line(table, 0), words.voltageTable);
    EXPECT_EQ(Line(table, 1).substr(0, Line(table, 1).find(',')), words.timeColumn);

    // The reports state the recorded period, the period they cover and why they differ.
    ASSERT_NO_FATAL_FAILURE(MakeReport(1, m_temp / "rtf"));
    const std::vector<fs::path> documents = FilesIn(m_temp / "rtf", ".rtf");
    ASSERT_EQ(documents.size(), 1u);
    const fs::path pdf = m_logs / (PictureName() + "-report.pdf");
    fs::copy_file(Convert(documents[0], "pdf", ".pdf"), pdf, fs::copy_options::overwrite_existing);
    const std::string text = (m_logs / (PictureName() + "-report.txt")).string();
    ASSERT_EQ(std::system(("pdftotext -enc UTF-8 '" + pdf.string() + "' '" + text + "'").c_str()), 0);
    const std::string document = Squeezed(ReadFile(text));
    for (const std::string& wanted :
         {words.recordedLabel, words.recorded, words.leftOutLabel, words.leftOut, kCovered}) {
        EXPECT_NE(document.find(Squeezed(wanted)), std::string::npos) << "the RTF report lacks \"" << wanted << "\"";
    }

    ASSERT_NO_FATAL_FAILURE(MakeReport(0, m_temp / "xlsx"));
    const std::vector<fs::path> workbooks = FilesIn(m_temp / "xlsx", ".xlsx");
    ASSERT_EQ(workbooks.size(), 1u);
    fs::copy_file(workbooks[0], m_logs / (PictureName() + "-report.xlsx"), fs::copy_options::overwrite_existing);
    // The power-quality sheet, the third.
    const std::string sheet = Squeezed(ReadFile(
        Convert(workbooks[0], "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,3", ".csv")));
    for (const std::string& wanted :
         {words.recordedLabel, words.recorded, words.leftOutLabel, words.leftOut, kCovered}) {
        EXPECT_NE(sheet.find(Squeezed(wanted)), std::string::npos) << "the spreadsheet lacks \"" << wanted << "\"";
    }

    // The waveform record and its analysis.
    Rect statisticTab;
    ASSERT_NO_FATAL_FAILURE(OpenWaveRecord(wave, statisticTab));
    // Statistic data are open: they are discarded for the record.
    ASSERT_TRUE(WaitForDialog("the question to discard the statistic data"));
    // Yes by its key: the question keeps the data on Return.
    m_desktop->Key("alt+y");
    ASSERT_TRUE(WaitForTitleWith(wave)) << "the waveform record did not open";
    ASSERT_TRUE(WaitForTheAnalysis()) << "the analysis did not end";
    AwayFromButtons();
    m_desktop->Settle(2s);

    // The voltage view, the lower of the statistic area's views: its curve reaches
    // from the value axis across the chart to the view's list pane, as the time axis
    // spans the record.
    const Rect& frame = m_frame->rect;
    const ScreenShot shot = m_desktop->Grab(frame);
    shot.Save(m_logs / (PictureName() + "-waverecord.png"));
    const Rect statistics{frame.CentreX(), frame.y + 100, frame.Right() - frame.CentreX(), frame.height - 140};
    std::vector<Rect> lists = FindFramedBoxes(shot, statistics, kDropDownFrame, 100, 16);
    ASSERT_FALSE(lists.empty()) << "no quantity list in the statistic views";
    const Rect list =
        *std::max_element(lists.begin(), lists.end(), [](const Rect& a, const Rect& b) { return a.y < b.y; });
    const Rect chart{statistics.x, list.y - 20, list.x - statistics.x, statistics.Bottom() - (list.y - 20)};
    const Rect curve = LongestRedRun(shot, chart);
    ASSERT_GT(curve.width, 0) << "no voltage curve drawn";
    EXPECT_GT(curve.Right(), list.x - 40)
        << "the curve ends at " << curve.Right() << ", the chart at the list's " << list.x;

    // Its tables read as the language reads.
    fs::create_directories(m_temp / "wave tables");
    std::ofstream(kProgramFolder / "WaveSystem.ini", std::ios::trunc)
        << "[WAVE_CONFIG]\nWaveDataPath=" << m_temp.Path().string() << "\n";
    ClickIcon(4125, 2);
    ChooseFolder(m_temp / "wave tables");
    // The views left out (the histogram), then the result: neither opens anything.
    for (int messages = 0; m_desktop->WaitForWindow(
             [&](const TopWindow& w) { return w.id != m_frame->id && w.managed && !w.Busy(); }, 10s);) {
        m_desktop->Key("Escape");
        m_desktop->Settle(1s);
        ASSERT_LT(++messages, 4) << "the export's messages do not end";
    }
    std::vector<std::string> names;
    for (const fs::path& table : FilesIn(m_temp / "wave tables", ".csv")) {
        names.push_back(Line(table, 0));
    }
    EXPECT_NE(std::find(names.begin(), names.end(), words.waveTable), names.end())
        << "the voltage view's table, among " << ::testing::PrintToString(names);

    m_desktop->Key("alt+F4");
    ASSERT_TRUE(WaitForDialog("the exit question"));
    m_desktop->Key("Return");
    EXPECT_TRUE(m_program->WaitForExit(10s)) << "the program still runs 10 s after the close";
    ExpectAQuietEnd(dumpsBefore);
}

INSTANTIATE_TEST_SUITE_P(Screens, LaptopTexts,
                         ::testing::Values(Setting{kLaptopScreen, Language::English},
                                           Setting{kLaptopScreen, Language::Chinese},
                                           Setting{kDesktopScreen, Language::English},
                                           Setting{kDesktopScreen, Language::Chinese}),
                         Name);

}  // namespace
}  // namespace journey
