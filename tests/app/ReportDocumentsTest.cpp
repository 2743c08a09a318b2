// Reports as a customer receives them, made as a user makes them: the program
// started through its own start-up (which loads the report texts), a generated
// folder opened from the ribbon, each report made through its wizard. LibreOffice
// then reads them as a customer's reader does: the RTF report, converted to PDF,
// holds its words as text (the title, every label of the parameter table, the
// verdicts, the chart titles), has the pages its page numbers announce and shows no
// picture of a whole page; the spreadsheet report, converted to CSV, holds its
// verdicts. The busy indicator's texts are whole. Without its texts the program
// makes no report at all and says why.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/statusbr.h>

#include "AppTestSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/NewDataSelectDlg.h"
#include "app/OndravaApp.h"
#include "app/SelectBoardDlg.h"
#include "core/Ini.h"
#include "core/TextJoin.h"
#include "core/ZVLanguageList.h"
#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "platform/base/PrivateProfile.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/ui/BusyIndicator.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DockingPane.h"
#include "platform/ui/DockingPaneManager.h"
#include "platform/ui/FilePicker.h"
#include "platform/ui/RibbonBar.h"
#include "report/CoverageText.h"
#include "report/ITICImpl.h"
#include "report/RtfReportText.h"
#include "report/TransientRecordsNote.h"
#include "report/ui/ReportFirstPage.h"
#include "report/ui/ReportSheet.h"
#include "terminal/K7700ComtradeAnalysis.h"
#include "terminal/SOEDamage.h"
#include "terminal/SOEModel.h"
#include "terminal/UnreadableFile.h"
#include "tests/support/TempDir.h"
#include "tools/gen/ComtradeRecord.h"
#include "tools/gen/ReportFolder.h"
#include "tools/gen/StatisticFolder.h"
#include "tools/gen/WaveRecord.h"
#include "views/ComtradeListView.h"
#include "views/data/ComtradeListManager.h"
#include "views/data/ViewTexts.h"
#include "waverecord/WaveRecordFault.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kTextGenerateReport = 6093;
constexpr unsigned kTextExportReport = 6096;
constexpr unsigned kTextTextsMissing = 6298;
constexpr unsigned kTextRecordsNotRead = 10720;


std::string Quoted(const fs::path& path) { return "'" + platform::PathToUtf8(path) + "'"; }

int Shell(const std::string& command) { return std::system(command.c_str()); }

// The text without blanks and line breaks: labels wrap over lines in their cells.
std::wstring Squeezed(const std::wstring& text) {
    std::wstring result;
    for (const wchar_t c : text) {
        if (!std::iswspace(c)) {
            result += c;
        }
    }
    return result;
}

std::wstring Without(std::wstring text, const std::wstring& part) {
    for (std::size_t at = 0; (at = text.find(part, at)) != std::wstring::npos;) {
        text.erase(at, part.size());
    }
    return text;
}

// Whether the squeezed text holds the label, as poppler reads a page: a label that
// spans a row group of the three phases has their names between its lines, and a
// word wrapped after its hyphen is joined without it.
bool HoldsLabel(const std::wstring& text, const std::wstring& label) {
    const std::wstring withoutPhases = Without(Without(Without(text, L"L1"), L"L2"), L"L3");
    for (const std::wstring& wanted : {Squeezed(label), Without(Squeezed(label), L"-")}) {
        if (text.find(wanted) != std::wstring::npos || withoutPhases.find(wanted) != std::wstring::npos) {
            return true;
        }
    }
    return false;
}

// A word as pdftotext -bbox reads it: its page (from 0), text and box in points.
struct PageWord {
    int page = 0;
    std::wstring text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

std::vector<PageWord> PageWords(const std::string& html) {
    std::vector<PageWord> words;
    int page = -1;
    const auto field = [&html](std::size_t from, const char* name) {
        const std::size_t at = html.find(std::string(name) + "=\"", from);
        return at == std::string::npos ? 0.0 : std::strtod(html.c_str() + at + std::strlen(name) + 2, nullptr);
    };
    for (std::size_t at = 0; (at = html.find('<', at)) != std::string::npos; ++at) {
        if (html.compare(at, 6, "<page ") == 0) {
            ++page;
        } else if (html.compare(at, 6, "<word ") == 0) {
            const std::size_t open = html.find('>', at);
            const std::size_t close = html.find("</word>", open);
            words.push_back({page, platform::Utf8ToWide(html.substr(open + 1, close - open - 1)), field(at, "xMin"),
                             field(at, "yMin"), field(at, "xMax"), field(at, "yMax")});
        }
    }
    return words;
}

// The parts of a label that no line of a cell may break: it may break at its
// blanks, after a hyphen and before its unit in parentheses only.
std::vector<std::wstring> UnbreakableParts(const std::wstring& label) {
    std::vector<std::wstring> parts(1);
    for (const wchar_t c : label) {
        if (c == L' ') {
            parts.emplace_back();
            continue;
        }
        if (c == L'(' && !parts.back().empty()) {
            parts.emplace_back();
        }
        parts.back() += c;
        if (c == L'-') {
            parts.emplace_back();
        }
    }
    parts.erase(std::remove(parts.begin(), parts.end(), std::wstring()), parts.end());
    return parts;
}

// The number written after "caption:" in the text, if any.
std::optional<double> NumberAfter(const std::wstring& text, const std::wstring& caption) {
    const std::size_t at = text.find(caption + L":");
    if (at == std::wstring::npos) {
        return std::nullopt;
    }
    return std::wcstod(text.c_str() + at + caption.size() + 1, nullptr);
}

std::vector<fs::path> FilesIn(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> files;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        if (entry.path().extension() == extension) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The fields of one CSV line (quoted fields may hold separators and doubled quotes).
std::vector<std::string> CsvFields(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else if (c != '\r') {
            fields.back() += c;
        }
    }
    return fields;
}

// The last page that holds the text (blanks and line breaks aside); empty when none does.
std::wstring PageHolding(const std::vector<std::wstring>& pages, const std::wstring& text) {
    const auto found = std::find_if(pages.rbegin(), pages.rend(), [&](const std::wstring& page) {
        return Squeezed(page).find(Squeezed(text)) != std::wstring::npos;
    });
    return found != pages.rend() ? *found : std::wstring();
}

// How often each word stands on the page.
std::map<std::wstring, int> WordCounts(const std::wstring& page) {
    std::wistringstream words(page);
    std::map<std::wstring, int> counts;
    for (std::wstring word; words >> word;) {
        ++counts[word];
    }
    return counts;
}

// A cell of a sheet's lines by its row (from 1) and column (from 0, A).
std::wstring SheetCell(const std::vector<std::vector<std::string>>& lines, std::size_t row, std::size_t column) {
    return row >= 1 && row <= lines.size() && lines[row - 1].size() > column ? platform::Utf8ToWide(lines[row - 1][column])
                                                                             : std::wstring();
}

// The caption of the pane's tab.
std::wstring TabCaptionOf(std::uint32_t pane) {
    return Frame().GetPaneManager().GetManager().FindPane(pane)->GetTabCaption();
}

// The spreadsheet report's ITIC picture holds its chart and, in a band below it, the
// note: drawn alone, the note gives the band's pixels.
void ExpectIticBandReads(const gfx::Bitmap& itic, const std::wstring& note, const std::string& language) {
    ASSERT_EQ(itic.Width(), 700);
    const int band = CITICImpl::NoteHeight(note, 700);
    ASSERT_EQ(itic.Height(), 500 + band) << language;
    EXPECT_GT(band, 0) << language;
    gfx::Bitmap words(700, 500 + band);
    {
        gfx::Context dc(words);
        CITICImpl::DrawNote(dc, note, 700, 500, band);
    }
    int differing = 0;
    for (int y = 500; y < itic.Height(); ++y) {
        for (int x = 0; x < 700; ++x) {
            const gfx::Color a = itic.PixelAt(x, y);
            const gfx::Color b = words.PixelAt(x, y);
            differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 6 ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0) << language << ": the picture's band reads otherwise";
    EXPECT_EQ(gfx::MissingGlyphCount(note, gfx::Font{L"宋体", 14}), 0) << language;
}

class ReportDocumentsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        platform::SetHourglaze(&m_indicator);
        ui::SetPickerResponder([this](const ui::PickerRequest&) { return platform::FromPath(m_pick); });
        ui::SetDialogResponder([this](ui::Dialog& dialog) { return Answer(dialog); });
        // Both sections of the RTF report; the workbook alone of the spreadsheet report.
        WriteProgramFile("Ondrava.ini", std::string("[RtfReport]\nIsEvent=1\nIsTrend=1\n"
                                                    "[Report]\nIsExcel=1\nIsTrend=0\nIsHistograms=0\nIsITIC=0\n"));
    }
    void TearDown() override {
        ui::SetDialogResponder(nullptr);
        ui::SetPickerResponder(nullptr);
        platform::SetHourglaze(App().GetBusyIndicator());
        AppTest::TearDown();
        // The program lets go of the data opened, in the language it was in.
        Restart();
    }

    // In place of the user: the data selection as offered; the report wizard runs
    // and is answered when it opens.
    bool Answer(ui::Dialog& dialog) {
        if (auto* boards = dynamic_cast<CSelectBoardDlg*>(&dialog)) {
            boards->OnOK();
            return true;
        }
        if (auto* selection = dynamic_cast<CNewDataSelectDlg*>(&dialog)) {
            const wxWindow* note = selection->GetDlgItem(CNewDataSelectDlg::kDamagedTailText);
            m_selectionNote = note != nullptr && note->IsShown()
                                  ? selection->GetDlgItemText(CNewDataSelectDlg::kDamagedTailText)
                                  : std::wstring();
            selection->OnOK();
            return true;
        }
        // The report wizard runs; one back after its report failed is cancelled.
        if (auto* sheet = dynamic_cast<CReportSheet*>(&dialog)) {
            if (m_sheet != nullptr) {
                ++m_wizardsBack;
                return true;
            }
            m_sheet = sheet;
        }
        return false;
    }

    // Starts the program again in the language of that folder, as a restart after
    // the language dialog does.
    void UseLanguage(const std::string& folder) {
        ASSERT_TRUE(CZVLanguageList::SaveSelectedId(folder == "English" ? 1 : 0));
        Restart();
    }

    // A report folder of two hours, opened from the ribbon as the user opens it.
    void OpenReportFolder() {
        const fs::path folder = m_data.Path() / "K7700_20260301_000000";
        ASSERT_TRUE(gen::WriteReportFolder(folder, {}));
        OpenFolder(folder);
    }

    void OpenFolder(const fs::path& folder) {
        m_pick = folder;
        Boxes().answer = ui::kIdYes;  // convert the terminal's files
        ASSERT_TRUE(Frame().GetRibbonBar()->ClickButton(kCmdOpenLocal));
        Drain();
        ASSERT_TRUE(PumpUntil([&] {
            return Frame().IsStatisticLoaded() != 0 && Frame().GetStatisticPath() == platform::FromPath(folder);
        }));
        Drain();
    }

    // The spreadsheet report made through its wizard and its power-quality sheet (the
    // third) read back from LibreOffice's conversion to CSV.
    std::string QualitySheetAsText() {
        MakeReport(kCmdExcelReport, kTextExportReport);
        EXPECT_EQ(Frame().GetReportResult(), 1)
            << platform::WideToUtf8(Boxes().shown.empty() ? L"" : Boxes().shown.back().text);
        const std::vector<fs::path> workbooks = FilesIn(platform::ToPath(Frame().GetReportPath()), ".xlsx");
        EXPECT_EQ(workbooks.size(), 1u);
        if (workbooks.empty()) {
            return {};
        }
        fs::remove_all(m_work / "out");
        Convert(workbooks[0], "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,3");
        const std::vector<fs::path> tables = FilesIn(m_work / "out", ".csv");
        EXPECT_EQ(tables.size(), 1u);
        return tables.empty() ? std::string() : testsupport::ReadAll(tables[0]);
    }

    // Makes the report of the command through its wizard, at the highest voltage
    // level (whose tighter limits some of the generated data fail), into the output
    // folder; the user declines to open it.
    void MakeReport(unsigned command, unsigned finishText) {
        m_pick = m_output.Path();
        m_indicator.notes.clear();
        Boxes().Clear();
        Boxes().answer = ui::kIdNo;
        m_wizardsBack = 0;
        FinishWizardWhenItOpens(finishText, [this](wxDialog&) {
            ASSERT_NE(m_sheet, nullptr);
            auto* levels = dynamic_cast<wxChoice*>(m_sheet->GetFirstPage()->GetDlgItem(CReportFirstPage::kIdLevel));
            ASSERT_NE(levels, nullptr);
            levels->SetSelection(static_cast<int>(levels->GetCount()) - 1);
        });
        ASSERT_TRUE(Frame().GetRibbonBar()->ClickButton(command));
        Drain();
        m_sheet = nullptr;
    }

    // The report texts of a language as its file holds them, read apart from the program.
    static CRtfReportText TextsOf(const std::string& folder) {
        CRtfReportText texts;
        EXPECT_EQ(texts.LoadFile(ProgramFile("Language/" + folder + "/RtfReport.xml")), 1);
        return texts;
    }

    // Converts with LibreOffice headless, in a profile of its own, one conversion at a
    // time (of one document or of several, started once).
    void Convert(const std::vector<fs::path>& documents, const std::string& filter) {
        std::string command = "flock /tmp/ondrava-libreoffice.lock soffice -env:UserInstallation=file://" +
                              platform::PathToUtf8(m_work / "profile") + " --headless --convert-to '" + filter +
                              "' --outdir " + Quoted(m_work / "out");
        for (const fs::path& document : documents) {
            command += " " + Quoted(document);
        }
        command += " > " + Quoted(m_work / "convert.log") + " 2>&1";
        ASSERT_EQ(Shell(command), 0) << testsupport::ReadAll(m_work / "convert.log");
    }
    void Convert(const fs::path& document, const std::string& filter) { Convert(std::vector{document}, filter); }

    std::string Run(const std::string& command, const std::string& output) {
        EXPECT_EQ(Shell(command + " > " + Quoted(m_work / output)), 0) << command;
        return testsupport::ReadAll(m_work / output);
    }

    // The RTF report made through its wizard, converted to PDF by LibreOffice, page by
    // page as pdftotext reads it.
    std::vector<std::wstring> WordReportPages() {
        MakeReport(kCmdWordReport, kTextGenerateReport);
        EXPECT_EQ(Frame().GetReportResult(), 1)
            << platform::WideToUtf8(Boxes().shown.empty() ? L"" : Boxes().shown.back().text);
        return ConvertedPages();
    }

    // The RTF report made last, converted to PDF by LibreOffice, page by page as
    // pdftotext reads it.
    std::vector<std::wstring> ConvertedPages() {
        const fs::path rtf = platform::ToPath(Frame().GetReportPath());
        Convert(rtf, "pdf");
        const std::wstring all = platform::Utf8ToWide(
            Run("pdftotext -enc UTF-8 " + Quoted(m_work / "out" / (rtf.stem().string() + ".pdf")) + " -", "text.txt"));
        std::vector<std::wstring> pages;
        for (std::size_t at = 0, end = 0; (end = all.find(L'\f', at)) != std::wstring::npos; at = end + 1) {
            pages.push_back(all.substr(at, end - at));
        }
        return pages;
    }

    // The spreadsheet report's power-quality sheet (QualitySheetAsText), line by line.
    std::vector<std::vector<std::string>> QualitySheetRows() {
        std::istringstream rows(QualitySheetAsText());
        std::vector<std::vector<std::string>> lines;
        for (std::string line; std::getline(rows, line);) {
            lines.push_back(CsvFields(line));
        }
        return lines;
    }

    NotingIndicator m_indicator{*App().GetBusyIndicator()};
    testsupport::TempDir m_data;
    testsupport::TempDir m_output;
    testsupport::TempDir m_work;
    fs::path m_pick;
    CReportSheet* m_sheet = nullptr;
    int m_wizardsBack = 0;
    // What the data selection said the record lacks, as it showed it.
    std::wstring m_selectionNote;
};

// The reports read as their readers read them (LibreOffice converts, poppler reads),
// in the language of the test's parameter.
class ReportDocuments : public ReportDocumentsTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        ReportDocumentsTest::SetUp();
        ASSERT_EQ(Shell("command -v soffice > /dev/null 2>&1 && command -v pdftotext > /dev/null 2>&1"), 0)
            << "LibreOffice and poppler-utils are installed by scripts/install-deps.sh";
    }

    // The program started again in the test's language, with these settings when
    // given; the report wording of that language.
    CRtfReportText InTheLanguage(const std::string& settings = {}) {
        if (!settings.empty()) {
            WriteProgramFile("Ondrava.ini", settings);
        }
        UseLanguage(GetParam());
        return TextsOf(GetParam());
    }
};

TEST_P(ReportDocuments, TheReportsOfTheProgramHoldTheirWordsAsTheirReadersSeeThem) {
    const std::string language = GetParam();
    const CRtfReportText texts = InTheLanguage();
    OpenReportFolder();
    auto text = [&](RtfSection section, const char* key) { return texts.Text(section, key); };

    // --- The RTF report
    MakeReport(kCmdWordReport, kTextGenerateReport);
    ASSERT_EQ(Frame().GetReportResult(), 1) << platform::WideToUtf8(Boxes().shown.empty() ? L"" : Boxes().shown.back().text);
    const fs::path rtf = platform::ToPath(Frame().GetReportPath());
    const std::string document = testsupport::ReadAll(rtf);
    // Its title is text in the document itself: UTF-16 in a metafile's text record.
    std::string titleHex;
    for (const char16_t unit : platform::WideToUtf16(text(RtfSection::FrontPage, "Title"))) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02x%02x", unit & 0xFF, unit >> 8);
        titleHex += hex;
    }
    EXPECT_NE(document.find(titleHex), std::string::npos) << "the title as text on the front page";
    std::size_t pictures = 0;
    for (std::size_t at = 0; (at = document.find("{\\pict\\emfblip", at)) != std::string::npos; ++at) {
        ++pictures;
    }
    EXPECT_GT(pictures, 20u) << "every page a metafile";

    Convert(rtf, "pdf");
    const fs::path pdf = m_work / "out" / (rtf.stem().string() + ".pdf");
    const std::string info = Run("pdfinfo " + Quoted(pdf), "info.txt");
    const std::size_t pagesAt = info.find("Pages:");
    ASSERT_NE(pagesAt, std::string::npos) << info;
    const std::size_t pages = std::stoul(info.substr(pagesAt + 6));
    EXPECT_EQ(pages, pictures) << "one page a page of the report";

    // Pages one after another, each ended by a form feed; every page after the front
    // page carries its number "-n-".
    const std::wstring all = platform::Utf8ToWide(Run("pdftotext -enc UTF-8 " + Quoted(pdf) + " -", "text.txt"));
    std::vector<std::wstring> pageTexts;
    for (std::size_t at = 0, end = 0; (end = all.find(L'\f', at)) != std::wstring::npos; at = end + 1) {
        pageTexts.push_back(Squeezed(all.substr(at, end - at)));
    }
    ASSERT_EQ(pageTexts.size(), pages);
    for (std::size_t page = 1; page < pages; ++page) {
        EXPECT_NE(pageTexts[page].find(L"-" + std::to_wstring(page) + L"-"), std::wstring::npos)
            << language << ": page " << page + 1 << " announces its number";
    }
    const std::wstring whole = Squeezed(all);
    std::vector<std::wstring> wanted = {text(RtfSection::FrontPage, "Title")};
    for (const char* key : {"Title", "ParamItem", "Fq", "NegUnbal", "Pst", "Plt", "VoltOffet", "BaseVolt", "BaseCurr",
                            "VoltTHD", "PF", "MaxValue", "MinValue", "AvgValue", "C95Value", "GbValue", "TestTimes",
                            "OverLimitTimes", "IsPass", "PassPercent", "Pass", "Fail"}) {
        wanted.push_back(text(RtfSection::ZvParam, key));
    }
    for (const RtfSection harmonics : {RtfSection::VHarm, RtfSection::AHarm}) {
        for (const char* key : {"TableTitle", "TableTitleContinue", "GraphTitle", "HarmTimes"}) {
            wanted.push_back(texts.Text(harmonics, key));
        }
    }
    for (const char* key : {"ZV_TREND_NAME_URMS", "ZV_TREND_NAME_FREQ", "ZV_TREND_NAME_PST"}) {
        wanted.push_back(text(RtfSection::TrendParam, key));
    }
    for (const RtfSection events : {RtfSection::EventSummary, RtfSection::ComtradeEvent, RtfSection::SoeEvent,
                                    RtfSection::EventChart}) {
        wanted.push_back(texts.Text(events, "Title"));
    }
    for (const std::wstring& label : wanted) {
        ASSERT_FALSE(label.empty());
        EXPECT_TRUE(HoldsLabel(whole, label)) << language << ": " << platform::WideToUtf8(label);
    }

    // Text is text: the only pictures are the logos, at no more than their own pixels.
    int widestLogo = 0;
    for (const char* logo : {"jmrmain.jpg", "jmr.jpg"}) {
        widestLogo = std::max(widestLogo, gfx::LoadImageFile(ProgramFile(logo)).Width());
    }
    std::istringstream images(Run("pdfimages -list " + Quoted(pdf), "images.txt"));
    std::string line;
    std::getline(images, line);
    std::getline(images, line);
    while (std::getline(images, line)) {
        std::istringstream fields(line);
        int page = 0, number = 0, width = 0;
        std::string type;
        fields >> page >> number >> type >> width;
        EXPECT_LE(width, widestLogo) << language << ": " << line;
    }

    // The busy indicator told whole texts, never a colon before an empty name.
    EXPECT_FALSE(m_indicator.notes.empty());
    for (const std::wstring& note : m_indicator.notes) {
        EXPECT_FALSE(note.empty() || note.front() == L':' || note.find(L":.") != std::wstring::npos)
            << language << ": \"" << platform::WideToUtf8(note) << "\"";
    }

    // --- The spreadsheet report: the verdicts of its power-quality sheet.
    std::istringstream rows(QualitySheetAsText());
    const std::wstring pass = text(RtfSection::ZvParam, "Pass");
    const std::wstring fail = text(RtfSection::ZvParam, "Fail");
    int row = 0;
    int verdicts = 0;
    while (std::getline(rows, line)) {
        ++row;
        if (row < 12 || row > 19) {
            continue;  // the frequency, unbalance and flicker rows
        }
        const std::vector<std::string> fields = CsvFields(line);
        const std::wstring verdict = fields.size() > 12 ? platform::Utf8ToWide(fields[12]) : L"";
        EXPECT_TRUE(verdict == pass || verdict == fail) << language << ": row " << row << " \"" << line << "\"";
        ++verdicts;
    }
    EXPECT_EQ(verdicts, 8);
}

// The RTF report in the reader's eyes (LibreOffice's PDF read by poppler): no label
// or heading of the parameter and harmonic tables is broken inside a word; the
// data's name in each page's header stands within its cell, above the line under it
// and left of the frame; the Pst and Plt chart pages carry the footer of every trend
// chart, whose figures are those of the spreadsheet report's flicker rows.
TEST_P(ReportDocuments, TheRtfPagesKeepTheirWordsWholeTheHeaderInItsCellAndTheFlickerFooters) {
    const std::string language = GetParam();
    const CRtfReportText texts = InTheLanguage();
    OpenReportFolder();
    MakeReport(kCmdWordReport, kTextGenerateReport);
    ASSERT_EQ(Frame().GetReportResult(), 1);
    const fs::path rtf = platform::ToPath(Frame().GetReportPath());
    Convert(rtf, "pdf");
    const fs::path pdf = m_work / "out" / (rtf.stem().string() + ".pdf");
    const std::vector<PageWord> words = PageWords(Run("pdftotext -bbox " + Quoted(pdf) + " -", "boxes.html"));
    ASSERT_FALSE(words.empty());
    // The lines of the pages: words one after another at the same height, joined
    // (poppler parts a word where the script or the font changes: "95%" "概率值").
    std::vector<std::wstring> textLines;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const bool sameLine = i > 0 && words[i].page == words[i - 1].page &&
                              std::fabs(words[i].yMin - words[i - 1].yMin) < 2.0 && words[i].xMin > words[i - 1].xMin;
        if (!sameLine) {
            textLines.emplace_back();
        }
        textLines.back() += words[i].text;
    }
    const auto onOneLine = [&](const std::wstring& part) {
        return std::any_of(textLines.begin(), textLines.end(),
                           [&](const std::wstring& line) { return line.find(part) != std::wstring::npos; });
    };
    std::vector<std::wstring> labels;
    for (const char* key : {"ParamItem", "Fq", "NegUnbal", "Pst", "Plt", "VoltOffet", "BaseVolt", "BaseCurr", "VoltTHD",
                            "PF", "MaxValue", "MinValue", "AvgValue", "C95Value", "GbValue", "TestTimes",
                            "OverLimitTimes", "IsPass", "PassPercent"}) {
        labels.push_back(texts.Text(RtfSection::ZvParam, key));
    }
    for (const RtfSection harmonics : {RtfSection::VHarm, RtfSection::AHarm}) {
        for (const char* key : {"ParamItem", "MaxValue", "C95Value", "GbValue", "OverLimitTimes", "PassPercent"}) {
            labels.push_back(texts.Text(harmonics, key));
        }
    }
    for (const std::wstring& label : labels) {
        for (const std::wstring& part : UnbreakableParts(label)) {
            EXPECT_TRUE(onOneLine(part)) << language << ": \"" << platform::WideToUtf8(label) << "\" broken inside \""
                                         << platform::WideToUtf8(part) << "\"";
        }
    }

    // The header: the page picture (1240 by 1754 units) stands at the left margin at
    // the size its goals and scales give it, its number "-n-" (the front page is
    // page 0) from unit 1730 down.
    // The strip of the date and the name ends at the line at unit 35; the frame's
    // right edge is at unit 1235.
    const std::string document = testsupport::ReadAll(rtf);
    const auto number = [&document](const std::string& word) {
        const std::size_t at = document.find("\\" + word);
        return at == std::string::npos ? 0.0 : std::strtod(document.c_str() + at + word.size() + 1, nullptr);
    };
    const double scaleX = number("picwgoal") * number("picscalex") / 100.0 / 20.0 / 1240.0;
    const double scaleY = number("pichgoal") * number("picscaley") / 100.0 / 20.0 / 1754.0;
    const double left = number("margl") / 20.0;
    ASSERT_GT(scaleX, 0.0);
    std::map<int, double> pageTops;
    for (const PageWord& word : words) {
        if (word.page > 0 && word.text == L"-" + std::to_wstring(word.page) + L"-") {
            pageTops[word.page] = word.yMin - 1730.0 * scaleY;
        }
    }
    const std::wstring name = Squeezed(platform::FromPath(platform::ToPath(Frame().GetStatisticPath()).filename()));
    int named = 0;
    for (const PageWord& word : words) {
        const auto page = pageTops.find(word.page);
        if (page == pageTops.end() || word.yMin > page->second + 100.0 * scaleY ||
            name.find(word.text) == std::wstring::npos || word.text.size() < 4) {
            continue;
        }
        ++named;
        const double top = page->second;
        EXPECT_LE(word.yMax, top + 35.0 * scaleY)
            << language << ": page " << word.page + 1 << " the name crosses the line (top " << top << ")";
        EXPECT_LE(word.xMax, left + 1235.0 * scaleX)
            << language << ": page " << word.page + 1 << " the name runs into the frame (left " << left << ")";
    }
    EXPECT_GT(named, 10) << language << ": the data's name in the pages' headers";

    // The flicker pages' footers against the spreadsheet's flicker rows (maximum in
    // column C, minimum in G; Pst lines 14-16, Plt 17-19).
    std::vector<std::wstring> pages;
    for (const PageWord& word : words) {
        pages.resize(static_cast<std::size_t>(word.page) + 1);
        pages[static_cast<std::size_t>(word.page)] += word.text + L" ";
    }
    const std::vector<std::vector<std::string>> lines = QualitySheetRows();
    const auto cell = [&](std::size_t row, std::size_t column) { return SheetCell(lines, row, column); };
    const std::wstring maxCaption = texts.Text(RtfSection::TrendGraph, "MaxValue");
    const std::wstring minCaption = texts.Text(RtfSection::TrendGraph, "MinValue");
    const std::pair<const char*, std::size_t> flicker[] = {{"ZV_TREND_NAME_PST", 14}, {"ZV_TREND_NAME_PLT", 17}};
    for (const auto& [key, firstRow] : flicker) {
        SCOPED_TRACE(key);
        const std::wstring page = Squeezed(PageHolding(pages, texts.Text(RtfSection::TrendParam, key)));
        ASSERT_FALSE(page.empty()) << language;
        double highest = -1e30, lowest = 1e30;
        for (std::size_t row = firstRow; row < firstRow + 3; ++row) {
            highest = std::max(highest, std::wcstod(cell(row, 2).c_str(), nullptr));
            lowest = std::min(lowest, std::wcstod(cell(row, 6).c_str(), nullptr));
        }
        const std::optional<double> maximum = NumberAfter(page, Squeezed(maxCaption));
        const std::optional<double> minimum = NumberAfter(page, Squeezed(minCaption));
        ASSERT_TRUE(maximum && minimum) << language << ": no footer on " << platform::WideToUtf8(page);
        EXPECT_NEAR(*maximum, highest, 0.0015) << language;
        EXPECT_NEAR(*minimum, lowest, 0.0015) << language;
    }
}

// A recording whose block folder 002 is missing. A K7700's data are converted up to
// the gap: the data selection says the data after it are not read, and the reports,
// read as their readers see them, state the recorded period and its records, the
// period they cover and why the records after the folder are not in them. A K7900
// whose item files hold every record loads them all: its selection names no missing
// folder and its reports leave nothing out.
TEST_P(ReportDocuments, TheReportsSayWhatTheyLeaveOutOfTheRecording) {
    const std::string language = GetParam();
    const CRtfReportText texts = InTheLanguage();
    const auto text = [&](const char* key) { return texts.Text(RtfSection::FrontPage, key); };
    // 120 records of a minute, 20 a block file and two files a block folder: 001
    // holds the first 40, 002 is missing, 003 and 004 hold the other 80.
    gen::ReportFolderOptions options;
    options.blockCountPerFile = 20;
    options.filesPerFolder = 2;
    options.gapAfterFolder = 1;
    const std::wstring recorded = L"2026-03-0100:00:00-2026-03-0102:00:00";
    const std::wstring covered = L"2026/03/0100:00:00-2026/03/0100:40:00";
    const std::wstring why = Squeezed(FillTextFields(text("MissingFolder"), {L"002"}));
    const std::wstring howMany = Squeezed(FillCountedText(text("LeftOutRecords"), 80, {L"80", L""}));
    // The selection's note names it in the reports' words.
    const std::wstring notRead = howMany + why;

    for (const bool k7900 : {false, true}) {
        SCOPED_TRACE(k7900 ? "a K7900's item files" : "a K7700's block files");
        const fs::path folder = m_data.Path() / "K7700_20260301_000000";
        fs::remove_all(folder);
        for (const auto& entry : fs::directory_iterator(m_output.Path())) {
            fs::remove_all(entry.path());
        }
        options.itemFilesBesideBlocks = k7900;
        ASSERT_TRUE(gen::WriteReportFolder(folder, options));
        if (k7900) {
            ASSERT_TRUE(platform::ProfileWriteString(folder / "recordinfo.cfg", L"cfg", L"DeviceType", L"K7900"));
        }
        const bool leftOut = !k7900;
        ASSERT_NO_FATAL_FAILURE(OpenFolder(folder));
        EXPECT_EQ(Squeezed(m_selectionNote).find(notRead) != std::wstring::npos, leftOut)
            << language << ": the selection's note \"" << platform::WideToUtf8(m_selectionNote) << "\"";

        MakeReport(kCmdWordReport, kTextGenerateReport);
        ASSERT_EQ(Frame().GetReportResult(), 1);
        const fs::path rtf = platform::ToPath(Frame().GetReportPath());
        fs::remove_all(m_work / "out");
        Convert(rtf, "pdf");
        const std::wstring document = Squeezed(platform::Utf8ToWide(
            Run("pdftotext -enc UTF-8 " + Quoted(m_work / "out" / (rtf.stem().string() + ".pdf")) + " -", "text.txt")));
        const auto holds = [&document](const std::wstring& part) { return document.find(part) != std::wstring::npos; };
        EXPECT_EQ(holds(Squeezed(text("DataRecorded"))), leftOut) << language;
        EXPECT_EQ(holds(recorded), leftOut) << language << ": the recorded period";
        EXPECT_EQ(holds(Squeezed(text("DataLeftOut"))), leftOut) << language;
        EXPECT_EQ(holds(howMany), leftOut) << language << ": how many records";
        EXPECT_EQ(holds(why), leftOut) << language << ": why";
        EXPECT_EQ(holds(covered), leftOut) << language << ": the period covered";

        const std::string sheet = QualitySheetAsText();
        std::istringstream rows(sheet);
        std::vector<std::vector<std::string>> lines;
        for (std::string line; std::getline(rows, line);) {
            lines.push_back(CsvFields(line));
        }
        ASSERT_GE(lines.size(), 4u);
        const auto cell = [&](std::size_t row, std::size_t column) {
            return lines[row].size() > column ? Squeezed(platform::Utf8ToWide(lines[row][column])) : std::wstring();
        };
        EXPECT_EQ(cell(1, 1), leftOut ? Squeezed(text("DataRecorded")) : L"") << language;
        EXPECT_EQ(cell(1, 2).find(recorded) != std::wstring::npos, leftOut) << language;
        EXPECT_EQ(cell(2, 1), leftOut ? Squeezed(text("DataLeftOut")) : L"") << language;
        EXPECT_EQ(cell(2, 2).find(howMany + why) != std::wstring::npos, leftOut) << language;
        EXPECT_EQ(Squeezed(platform::Utf8ToWide(sheet)).find(covered) != std::wstring::npos, leftOut)
            << language << ": the period covered";
    }
}

// A recording whose Pst and Plt are 0 in the first 3,000 of its 4,320 intervals (no
// value: the flicker meter settling). Both reports, read as their readers see them,
// leave those intervals out of the flicker figures and say how many they left out:
// the RTF report's Pst and Plt lines count 1,320 tests, with a line under the table;
// the spreadsheet report's flicker rows hold no figure of 0, with a line above its
// grid.
TEST_P(ReportDocuments, TheReportsLeaveOutTheFlickerIntervalsWithoutAValueAndSaySo) {
    const std::string language = GetParam();
    const CRtfReportText texts = InTheLanguage();
    gen::ReportFolderOptions options;
    options.records = 4320;
    options.flickerSettlingRecords = 3000;
    options.itemFilesBesideBlocks = true;
    const fs::path folder = m_data.Path() / "K7700_20260301_000000";
    ASSERT_TRUE(gen::WriteReportFolder(folder, options));
    ASSERT_TRUE(platform::ProfileWriteString(folder / "recordinfo.cfg", L"cfg", L"DeviceType", L"K7900"));
    ASSERT_NO_FATAL_FAILURE(OpenFolder(folder));
    const std::wstring note =
        FillTextFields(texts.Text(RtfSection::ZvParam, "NoValueLeftOut"),
                       {L"Pst L1 3000, L2 3000, L3 3000" + texts.Text(RtfSection::FrontPage, "ReasonSeparator") +
                        L"Plt L1 3000, L2 3000, L3 3000"});

    // The parameter table's page: the one with the table's caption.
    const std::vector<std::wstring> pages = WordReportPages();
    const std::wstring page = PageHolding(pages, texts.Text(RtfSection::ZvParam, "JudgedOn"));
    const int pageNumber =
        static_cast<int>(std::find(pages.rbegin(), pages.rend(), page).base() - pages.begin());
    const fs::path rtf = platform::ToPath(Frame().GetReportPath());
    ASSERT_FALSE(page.empty()) << language << ": the parameter table's page";
    // The note is read in the body text's size: its words ("3000", the intervals left
    // out) as high as the table's ("1320", the tests of the flicker lines).
    const std::string boxes = Run("pdftotext -bbox -f " + std::to_string(pageNumber) + " -l " +
                                      std::to_string(pageNumber) + " " +
                                      Quoted(m_work / "out" / (rtf.stem().string() + ".pdf")) + " -",
                                  "boxes.html");
    const auto heightOf = [&boxes](const std::string& word) {
        double highest = 0.0;
        const std::string end = ">" + word + "</word>";
        for (std::size_t at = 0; (at = boxes.find(end, at)) != std::string::npos; at += end.size()) {
            const std::size_t start = boxes.rfind("<word", at);
            const auto field = [&](const char* name) {
                const std::size_t from = boxes.find(std::string(name) + "=\"", start) + std::strlen(name) + 2;
                return std::strtod(boxes.c_str() + from, nullptr);
            };
            highest = std::max(highest, field("yMax") - field("yMin"));
        }
        return highest;
    };
    EXPECT_GT(heightOf("1320"), 0.0) << language;
    EXPECT_GE(heightOf("3000"), 0.85 * heightOf("1320")) << language << ": the note's words as high as the table's";
    // The power factor's total line has its label ("Total", in Chinese "总" beside the
    // one of the voltage THD's label).
    const std::wstring total = texts.Text(RtfSection::TrendGraph, "Sum");
    std::size_t totals = 0;
    for (std::size_t at = 0; (at = Squeezed(page).find(Squeezed(total), at)) != std::wstring::npos; ++at) {
        ++totals;
    }
    EXPECT_EQ(totals, language == "Chinese" ? 2u : 1u) << language << ": " << platform::WideToUtf8(page);
    EXPECT_NE(Squeezed(page).find(Squeezed(note)), std::wstring::npos) << language << ": " << platform::WideToUtf8(page);
    EXPECT_EQ(WordCounts(page)[L"1320"], 6) << language << ": the tests of the Pst and Plt lines";

    const std::vector<std::vector<std::string>> lines = QualitySheetRows();
    ASSERT_GE(lines.size(), 19u);
    const auto cell = [&](std::size_t row, std::size_t column) { return SheetCell(lines, row, column); };
    EXPECT_EQ(Squeezed(cell(10, 1)), Squeezed(note)) << language;
    for (std::size_t row = 14; row <= 19; ++row) {
        for (const std::size_t column : {2u, 4u, 6u, 8u}) {  // C, E, G, I: maximum, average, minimum, 95 %
            EXPECT_GT(std::wcstod(cell(row, column).c_str(), nullptr), 0.0)
                << language << ": row " << row << " column " << column << " \"" << platform::WideToUtf8(cell(row, column))
                << "\"";
        }
    }
}

// A recording of three days whose item files hold 100 records of NaN and 100 of
// infinity in every value: both reports, read as their readers see them, leave those
// intervals out of every figure (no "nan", "inf" or a deviation of 1e38 %), count the
// rest as their tests, and say how many intervals of each row they left out: the RTF
// report under its parameter table, the spreadsheet report above its grid.
TEST_P(ReportDocuments, TheReportsLeaveOutValuesThatAreNotNumbersAndSaySo) {
    const std::string language = GetParam();
    InTheLanguage();
    gen::ReportFolderOptions options;
    options.records = 4320;
    options.itemFilesBesideBlocks = true;
    for (std::uint64_t record = 1000; record < 1200; ++record) {
        options.recordValues.push_back({record, record < 1100 ? std::numeric_limits<float>::quiet_NaN()
                                                              : std::numeric_limits<float>::infinity()});
    }
    const fs::path folder = m_data.Path() / "K7700_20260301_000000";
    ASSERT_TRUE(gen::WriteReportFolder(folder, options));
    ASSERT_TRUE(platform::ProfileWriteString(folder / "recordinfo.cfg", L"cfg", L"DeviceType", L"K7900"));
    ASSERT_NO_FATAL_FAILURE(OpenFolder(folder));
    ParameterLeftOut leftOut;
    leftOut.frequency = leftOut.unbalance = 200;
    for (auto* row : {&leftOut.pst, &leftOut.plt, &leftOut.deviation, &leftOut.fundamentalVoltage,
                      &leftOut.fundamentalCurrent, &leftOut.thd}) {
        row->fill(200);
    }
    leftOut.powerFactor.fill(200);
    const std::wstring note = NoValueLeftOutText(leftOut);
    const auto noNumberWords = [](const std::wstring& text) {
        std::wstring lower = text;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](wchar_t c) { return std::towlower(c); });
        return lower.find(L"nan") == std::wstring::npos && lower.find(L"inf") == std::wstring::npos &&
               lower.find(L"e+") == std::wstring::npos;
    };

    const std::wstring page =
        PageHolding(WordReportPages(), TextsOf(language).Text(RtfSection::ZvParam, "JudgedOn"));
    ASSERT_FALSE(page.empty()) << language << ": the parameter table's page";
    EXPECT_NE(Squeezed(page).find(Squeezed(note)), std::wstring::npos) << language << ": " << platform::WideToUtf8(page);
    EXPECT_TRUE(noNumberWords(Without(Squeezed(page), Squeezed(note)))) << language << ": " << platform::WideToUtf8(page);
    std::map<std::wstring, int> counts = WordCounts(page);
    EXPECT_GE(counts[L"4120"], 20) << language << ": the tests of the rows, 200 intervals short of 4320";
    EXPECT_EQ(counts[L"4320"], 0) << language << ": no row counts the intervals without value";

    const std::vector<std::vector<std::string>> lines = QualitySheetRows();
    ASSERT_GE(lines.size(), 22u);
    const auto cell = [&](std::size_t row, std::size_t column) { return SheetCell(lines, row, column); };
    EXPECT_EQ(Squeezed(cell(10, 1)), Squeezed(note)) << language;
    for (std::size_t row = 12; row <= 22; ++row) {
        for (const std::size_t column : {2u, 4u, 6u}) {  // C, E, G: maximum, average, minimum
            const std::wstring text = cell(row, column);
            EXPECT_TRUE(noNumberWords(text)) << language << ": row " << row << " \"" << platform::WideToUtf8(text) << "\"";
            EXPECT_LT(std::fabs(std::wcstod(text.c_str(), nullptr)), 1.0e4)
                << language << ": row " << row << " column " << column << " \"" << platform::WideToUtf8(text) << "\"";
        }
    }
}

// A folder whose SOE file is cut short: the RTF report, as its reader sees it, counts
// no alarms as if the file were whole ("--" on the summary and on each alarm kind,
// never a short count) and names the file and the fault on both pages. One whose SOE
// file holds two alarms dated where the recording cannot be (1970, 2100): the report
// counts the recording's alarms and says on both pages how many are misdated, as the
// box after the open does.
TEST_P(ReportDocuments, TheRtfReportNamesADamagedSoeFileOrItsMisdatedAlarms) {
    const std::string language = GetParam();
    const CRtfReportText texts = InTheLanguage("[RtfReport]\nIsEvent=1\nIsTrend=0\n"
                                               "[Report]\nIsExcel=0\nIsTrend=0\nIsHistograms=0\nIsITIC=0\n");
    struct Case {
        const char* name;
        gen::SoeFileOptions file;
        std::vector<std::uint16_t> misdatedYears;
        std::vector<std::wstring> said;  // on the summary and the alarm page
        std::size_t summaryDashes;       // counts of "--"
        std::size_t alarmDashes;
    };
    const Case cases[] = {
        // The alarms are blocks of one record, 524 bytes each from offset 4: cut in the sixth.
        {"cut in the sixth block", {gen::SoeDefect::CutAt, 0, 4 + 5 * 524 + 100}, {},
         {texts.Text(RtfSection::SoeEvent, "Damaged"),
          SOEDamageText(fs::path("SOE") / "K7700.soe", {SOEDamage::Kind::Cut, 5, 4 + 5 * 524})},
         1, 10},
        {"two alarms dated 1970 and 2100", {}, {1970, 2100}, {MisdatedAlarmsText(2)}, 0, 0},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gen::ReportFolderOptions options;
        options.soeFile = c.file;
        options.misdatedAlarmYears = c.misdatedYears;
        const fs::path folder = m_data.Path() / std::to_string(row++) / "K7700_20260301_000000";
        ASSERT_TRUE(gen::WriteReportFolder(folder, options));
        ASSERT_NO_FATAL_FAILURE(OpenFolder(folder));
        EXPECT_EQ(Frame().GetSOEModel().GetMisdatedAlarms(), c.misdatedYears.size());

        const std::vector<std::wstring> pages = WordReportPages();
        // The first page of each title: the summary, then the alarm page.
        const auto page = [&pages](const std::wstring& title) {
            const auto found = std::find_if(pages.begin(), pages.end(), [&](const std::wstring& text) {
                return Squeezed(text).find(Squeezed(title)) != std::wstring::npos;
            });
            return found != pages.end() ? Squeezed(*found) : std::wstring();
        };
        const std::wstring summary = page(texts.Text(RtfSection::EventSummary, "Title"));
        const std::wstring alarms = page(texts.Text(RtfSection::SoeEvent, "Title"));
        for (const std::wstring* text : {&summary, &alarms}) {
            for (const std::wstring& said : c.said) {
                EXPECT_NE(text->find(Squeezed(said)), std::wstring::npos) << language << ": " << platform::WideToUtf8(said);
            }
            EXPECT_EQ(text->find(Squeezed(texts.Text(RtfSection::SoeEvent, "THD_OFFLIMIT") + L"0")), std::wstring::npos)
                << language << ": no count of 0";
        }
        const auto dashes = [](const std::wstring& text) {
            std::size_t count = 0;
            for (std::size_t at = 0; (at = text.find(L"--", at)) != std::wstring::npos; at += 2) {
                ++count;
            }
            return count;
        };
        EXPECT_EQ(dashes(summary), c.summaryDashes) << language << ": the alarms' count";
        EXPECT_EQ(dashes(alarms), c.alarmDashes) << language << ": each alarm kind's count";
        fs::remove(platform::ToPath(Frame().GetReportPath()));  // the next row's report takes its name
    }
}

// A folder whose SOE file, one transient record's configuration and another's data
// file cannot be read (a folder or a pipe in their place), a third record's
// configuration is damaged, and a fourth record's data file is removed after the open
// (the record never shown). Both reports are made from what could be read and say, as
// their readers see them, how many of the transient records they read ("1 of 5"),
// which files could not be read and why, and that their events are missing: the RTF
// report on its event summary, its transient-event page and its alarm page, whose
// counts read "--", never 0; the spreadsheet report's ITIC picture in a band below its
// chart. The box that says each report was made says so too.
TEST_P(ReportDocuments, TheReportsNameTheEventFilesTheyCouldNotRead) {
    const std::string language = GetParam();
    // The event pages of the RTF report; the ITIC picture alone of the spreadsheet report.
    const CRtfReportText texts = InTheLanguage("[RtfReport]\nIsEvent=1\nIsTrend=0\n"
                                               "[Report]\nIsExcel=0\nIsTrend=0\nIsHistograms=0\nIsITIC=1\n");
    const fs::path folder = m_data.Path() / "K7700_20260301_000000";
    ASSERT_TRUE(gen::WriteReportFolder(folder, {}));
    std::vector<fs::path> records;
    for (const auto& entry : fs::directory_iterator(folder / "COMTRADE" / "001")) {
        if (entry.path().extension() == ".INF") {
            records.push_back(fs::path(entry.path()).replace_extension());
        }
    }
    std::sort(records.begin(), records.end());
    ASSERT_EQ(records.size(), 5u);
    const fs::path damaged = fs::path(records[0]) += ".CFG";
    const fs::path cfg = fs::path(records[1]) += ".CFG";
    const fs::path dat = fs::path(records[2]) += ".DAT";
    const fs::path removed = fs::path(records[3]) += ".DAT";
    const fs::path soe = folder / "SOE" / "K7700.soe";
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << std::string(200, '\x7f');
    fs::remove(cfg);
    ASSERT_EQ(::mkfifo(cfg.c_str(), 0600), 0);
    for (const fs::path& file : {dat, soe}) {
        fs::remove(file);
        fs::create_directory(file);
    }
    ASSERT_NO_FATAL_FAILURE(OpenFolder(folder));
    // The list and the box after the open name each record as the reports do below.
    std::wstring boxes;
    for (const auto& box : Boxes().shown) {
        boxes += box.text + L"\n";
    }
    const std::vector<ComtradeRecordStatus> listed = Frame().GetComtradeModel().GetRecordFaults();
    for (const fs::path& record : {damaged, cfg, fs::path(dat).replace_extension(".CFG")}) {
        const ComtradeRecordStatus status = CK7700ComtradeAnalysis::CheckRecord(record);
        EXPECT_NE(std::find(listed.begin(), listed.end(), status), listed.end()) << platform::PathToUtf8(record);
        EXPECT_NE(boxes.find(ComtradeRecordStatusText(status)), std::wstring::npos) << platform::PathToUtf8(record);
    }
    fs::remove(removed);
    const auto line = [&folder](const fs::path& file, int error) {
        return UnreadableFileText({file.lexically_relative(folder), error});
    };
    // Each record named with the words the list gives it: the same file and the same why.
    const auto listLine = [&folder](const fs::path& record) {
        return RecordStatusLine(CK7700ComtradeAnalysis::CheckRecord(record), folder);
    };
    ASSERT_EQ(CK7700ComtradeAnalysis::CheckRecord(damaged).state, ComtradeRecordState::Damaged);
    ASSERT_EQ(CK7700ComtradeAnalysis::CheckRecord(fs::path(removed).replace_extension(".CFG")).damage,
              ComtradeDamage::DataMissing);
    const std::vector<std::wstring> recordLines = {listLine(damaged), line(cfg, EINVAL), line(dat, EISDIR),
                                                   listLine(fs::path(removed).replace_extension(".CFG"))};
    EXPECT_EQ(recordLines[1], listLine(cfg));
    EXPECT_EQ(recordLines[2], listLine(fs::path(dat).replace_extension(".CFG")));
    const std::wstring read = FillCountedText(texts.Text(RtfSection::ComtradeEvent, "RecordsRead"), 5, {L"1", L"5"});
    const std::wstring shortfall = FillTextFields(String(kTextRecordsNotRead), {L"1", L"5"});
    const std::wstring soeLine = line(soe, EISDIR);

    MakeReport(kCmdWordReport, kTextGenerateReport);
    ASSERT_EQ(Frame().GetReportResult(), 1) << platform::WideToUtf8(Boxes().shown.empty() ? L"" : Boxes().shown.back().text);
    EXPECT_EQ(Boxes().shown.back().text.find(shortfall), 0u) << "never \"generated\" without a word of the records";
    std::vector<std::wstring> pages = ConvertedPages();
    for (std::wstring& page : pages) {
        page = Squeezed(page);
    }
    // The pages in their order: the first that holds each title.
    const auto page = [&pages](const std::wstring& title) {
        const auto found = std::find_if(pages.begin(), pages.end(), [&](const std::wstring& text) {
            return text.find(Squeezed(title)) != std::wstring::npos;
        });
        return found != pages.end() ? *found : std::wstring();
    };
    const std::wstring summary = page(texts.Text(RtfSection::EventSummary, "Title"));
    const std::wstring transient = page(texts.Text(RtfSection::ComtradeEvent, "Title"));
    const std::wstring alarms = page(texts.Text(RtfSection::SoeEvent, "Title"));
    const auto holds = [](const std::wstring& text, const std::wstring& part) {
        return text.find(Squeezed(part)) != std::wstring::npos;
    };
    const auto dashes = [](const std::wstring& text) {
        std::size_t count = 0;
        for (std::size_t at = 0; (at = text.find(L"--", at)) != std::wstring::npos; at += 2) {
            ++count;
        }
        return count;
    };
    for (const std::wstring* text : {&summary, &transient}) {
        EXPECT_TRUE(holds(*text, read)) << language << ": " << platform::WideToUtf8(read);
        EXPECT_TRUE(holds(*text, texts.Text(RtfSection::ComtradeEvent, "Unreadable"))) << language;
        for (const std::wstring& record : recordLines) {
            EXPECT_TRUE(holds(*text, record)) << language << ": " << platform::WideToUtf8(record);
        }
    }
    for (const std::wstring* text : {&summary, &alarms}) {
        EXPECT_TRUE(holds(*text, texts.Text(RtfSection::SoeEvent, "Unreadable"))) << language;
        EXPECT_TRUE(holds(*text, soeLine)) << language << ": " << platform::WideToUtf8(soeLine);
    }
    EXPECT_EQ(dashes(summary), 1u) << language << ": the alarms' count";
    EXPECT_EQ(dashes(alarms), 10u) << language << ": each alarm kind's count";
    EXPECT_FALSE(holds(alarms, texts.Text(RtfSection::SoeEvent, "THD_OFFLIMIT") + L"0")) << language;

    // --- The spreadsheet report's ITIC picture: the chart, then the band of words.
    MakeReport(kCmdExcelReport, kTextExportReport);
    ASSERT_EQ(Frame().GetReportResult(), 1) << platform::WideToUtf8(Boxes().shown.empty() ? L"" : Boxes().shown.back().text);
    EXPECT_EQ(Boxes().shown.back().text.find(shortfall), 0u) << "never \"exported\" without a word of the records";
    const gfx::Bitmap itic = gfx::LoadImageFile(platform::ToPath(Frame().GetReportPath()) / "itic.png");
    std::wstring note = read + L"\n" + texts.Text(RtfSection::ComtradeEvent, "Unreadable");
    for (const std::wstring& record : recordLines) {
        note += L"\n" + record;
    }
    ExpectIticBandReads(itic, note, language);
}

// What the program says of a folder while it is open, and what both reports say of
// it, agree with each other and with the folder as it is now, one row a case. A
// folder of two hours holds alarms of codes the program does not know among known
// ones and one dated 2100, a BlockCount beyond its block files, transient records in
// four sub-folders and a record whose BINARY data file is short; while it is open one
// sub-folder is renamed, one copied and one removed, a list row is clicked, and a raw
// waveform record with a broken header is opened over it. A second folder misses a
// block folder and holds no harmonic subgroups for the spectrum bar charts. For each
// row, the list, the status bar, the boxes and both reports (the RTF read by
// LibreOffice and poppler; the workbook converted to CSV and the ITIC picture's band
// of words) say the same; each document is converted once.
TEST_P(ReportDocuments, TheListTheStatusBarTheBoxesAndBothReportsSayTheSameOfAFolder) {
    const std::string language = GetParam();
    const CRtfReportText texts = InTheLanguage("[RtfReport]\nIsEvent=1\nIsTrend=0\n"
                                               "[Report]\nIsExcel=1\nIsTrend=0\nIsHistograms=1\nIsITIC=1\n");
    const auto text = [&texts](RtfSection section, const char* key) { return texts.Text(section, key); };

    // --- The first folder, and what is done to it while it is open.
    const fs::path folder = m_data.Path() / "K7700_20260301_000000";
    gen::ReportFolderOptions options;
    options.alarmKinds = {9, 999, 13, static_cast<std::uint32_t>(-5), 65536, 4};
    options.misdatedAlarmYears = {2100};
    ASSERT_TRUE(gen::WriteReportFolder(folder, options));
    CIni(platform::FromPath(folder / "Statistic" / "statistic.cfg")).WriteString(L"cfg", L"BlockCount", L"400");
    const fs::path comtrade = folder / "COMTRADE";
    gen::ComtradeOptions cut;
    cut.first = cut.trigger = gen::DateTime{2026, 3, 1, 0, 20, 0, 0};
    cut.defect = gen::ComtradeDefect::TruncatedDat;
    const fs::path shortRecord = comtrade / "001" / gen::ComtradeRecordName("TR", cut.first);
    ASSERT_TRUE(gen::WriteComtradeRecord(shortRecord, cut));
    const auto writeEvents = [&comtrade](const char* sub, int minute, int count) {
        for (int i = 0; i < count; ++i) {
            const gen::DateTime time{2026, 3, 1, 0, minute + i, 0, 0};
            ASSERT_TRUE(gen::WriteComtradeEvent(comtrade / sub / gen::ComtradeRecordName("TR", time), 2, 120,
                                                gen::kReportNominalVoltage * 0.6, time));
        }
    };
    writeEvents("002", 40, 2);
    writeEvents("003", 50, 1);
    writeEvents("004", 55, 2);
    const ComtradeRecordStatus shortStatus = CK7700ComtradeAnalysis::CheckRecord(fs::path(shortRecord) += ".CFG");
    ASSERT_TRUE(shortStatus.IsReadInPart()) << "a record read in part";

    struct Sayings {
        std::wstring list, status, boxes, rtf, workbook;
        fs::path itic;
    };
    Sayings said[2];
    const auto listSays = [] {
        std::wstring list = TabCaptionOf(40001) + L"\n" + TabCaptionOf(40004) + L"\n";
        if (const auto* view = dynamic_cast<CComtradeListView*>(Frame().GetPaneManager().GetView(40001))) {
            for (std::size_t line = 0; line < view->GetRows().Count(); ++line) {
                const CComtradeListRow row = view->GetRows().Row(line);
                list += row.name + L" " + ComtradeListCellText(row, 2) + L"\n";
            }
        }
        return list;
    };
    const auto boxesSay = [] {
        std::wstring boxes;
        for (const auto& box : Boxes().shown) {
            boxes += box.text + L"\n";
        }
        return boxes;
    };
    const auto reportInto = [&](unsigned command, unsigned finishText, const fs::path& kept) {
        MakeReport(command, finishText);
        ASSERT_EQ(Frame().GetReportResult(), 1) << platform::WideToUtf8(boxesSay());
        const fs::path made = platform::ToPath(Frame().GetReportPath());
        if (fs::is_directory(made)) {
            const std::vector<fs::path> workbooks = FilesIn(made, ".xlsx");
            ASSERT_EQ(workbooks.size(), 1u);
            fs::copy_file(workbooks[0], kept);
        } else {
            fs::copy_file(made, kept);
        }
    };

    ASSERT_NO_FATAL_FAILURE(OpenFolder(folder));
    const std::wstring selectionNote = m_selectionNote;
    EXPECT_EQ(TabCaptionOf(40001), viewtext::CountCaption(viewtext::kTransientEvents, 11));
    std::wstring boxes = boxesSay();
    fs::rename(comtrade / "002", comtrade / "012");
    fs::copy(comtrade / "003", comtrade / "013");
    fs::remove_all(comtrade / "004");
    // The list follows the folder while it is open.
    EXPECT_TRUE(PumpUntil([] { return TabCaptionOf(40001) == viewtext::CountCaption(viewtext::kTransientEvents, 10); }))
        << platform::WideToUtf8(TabCaptionOf(40001));
    auto* list = dynamic_cast<CComtradeListView*>(Frame().GetPaneManager().GetView(40001));
    ASSERT_NE(list, nullptr);
    std::size_t moved = 0;
    while (moved < list->GetRows().Count() && list->GetRows().Record(moved).path.find("/012/") == std::string::npos) {
        ++moved;
    }
    ASSERT_LT(moved, list->GetRows().Count());
    Boxes().Clear();
    list->SelectRow(static_cast<long>(moved));
    Drain();
    EXPECT_TRUE(Frame().GetComtradeModel().GetRecordStatus().IsRead())
        << "a record of the folder renamed, chosen where it is now";
    said[0].list = listSays();
    said[0].status = Frame().GetFrame()->GetStatusBar()->GetStatusText(1).ToStdWstring();
    // A raw waveform record that cannot be opened, opened over the folder.
    const std::wstring title = Frame().GetFrame()->GetTitle().ToStdWstring();
    testsupport::TempDir wave;
    ASSERT_TRUE(gen::WriteWaveRecord(wave.Path(), gen::ThreePhaseWaveRecord(6400, 1.0)));
    std::string header = testsupport::ReadAll(wave / "wave.data");
    header.replace(40, 4, std::string(4, '\0'));  // the channel count: none
    std::ofstream(wave / "wave.data", std::ios::binary | std::ios::trunc) << header;
    Frame().OpenWaveRecord(platform::FromPath(wave.Path()));
    Drain();
    boxes += boxesSay();
    EXPECT_EQ(Frame().GetFrame()->GetTitle().ToStdWstring(), title) << "the frame stays as it was";
    EXPECT_EQ(Frame().GetFrame()->GetStatusBar()->GetStatusText(1).ToStdWstring(), said[0].status);
    ASSERT_NO_FATAL_FAILURE(reportInto(kCmdWordReport, kTextGenerateReport, m_work / "first.rtf"));
    boxes += boxesSay();
    ASSERT_NO_FATAL_FAILURE(reportInto(kCmdExcelReport, kTextExportReport, m_work / "first.xlsx"));
    boxes += boxesSay();
    said[0].itic = platform::ToPath(Frame().GetReportPath()) / "itic.png";
    said[0].boxes = selectionNote + L"\n" + boxes;

    // --- The second folder: a day whose block folder 003 is missing, no harmonic subgroups.
    Boxes().Clear();
    const fs::path gapped = m_data.Path() / "K7900_20260301_000000";
    gen::StatisticFolderOptions day;
    day.deviceType = L"K7900";
    day.records = 1440;
    day.blockCountPerFile = 100;
    day.filesPerFolder = 3;
    day.gapAfterFolder = 2;
    day.end = gen::DateTime{2026, 3, 2, 0, 0, 0, 0};
    ASSERT_TRUE(gen::WriteStatisticFolder(gapped, day));
    ASSERT_NO_FATAL_FAILURE(OpenFolder(gapped));
    said[1].list = listSays();
    said[1].status = Frame().GetFrame()->GetStatusBar()->GetStatusText(1).ToStdWstring();
    said[1].boxes = m_selectionNote + L"\n" + boxesSay();
    ASSERT_NO_FATAL_FAILURE(reportInto(kCmdWordReport, kTextGenerateReport, m_work / "second.rtf"));
    said[1].boxes += boxesSay();
    ASSERT_NO_FATAL_FAILURE(reportInto(kCmdExcelReport, kTextExportReport, m_work / "second.xlsx"));
    said[1].boxes += boxesSay();

    // --- Each document converted once.
    fs::remove_all(m_work / "out");
    Convert({m_work / "first.rtf", m_work / "second.rtf"}, "pdf");
    Convert({m_work / "first.xlsx", m_work / "second.xlsx"},
            "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,3");
    for (const int f : {0, 1}) {
        const std::string stem = f == 0 ? "first" : "second";
        said[f].rtf = platform::Utf8ToWide(
            Run("pdftotext -enc UTF-8 " + Quoted(m_work / "out" / (stem + ".pdf")) + " -", stem + ".txt"));
        const std::vector<fs::path> sheets = FilesIn(m_work / "out", ".csv");
        for (const fs::path& sheet : sheets) {
            if (sheet.stem().string().rfind(stem, 0) == 0) {
                said[f].workbook = platform::Utf8ToWide(testsupport::ReadAll(sheet));
            }
        }
    }
    // --- What each says of each row.
    const auto fill = [](const std::wstring& pattern, std::initializer_list<std::wstring> fields) {
        return FillTextFields(pattern, fields);
    };
    // The longest stretch of a text's own words between its fields.
    const auto ownWords = [](const std::wstring& pattern) {
        std::wstring longest;
        for (std::size_t at = 0, end = 0; at <= pattern.size(); at = end + 2) {
            end = std::min(pattern.find(L"%s", at), pattern.size());
            longest = std::max(longest, pattern.substr(at, end - at),
                               [](const std::wstring& a, const std::wstring& b) { return a.size() < b.size(); });
        }
        return longest;
    };
    const auto recordName = [](const fs::path& sub, int minute) {
        return platform::FromPath(fs::path("/COMTRADE") / sub /
                                  (gen::ComtradeRecordName("TR", {2026, 3, 1, 0, minute, 0, 0}) + ".CFG"));
    };
    const auto event = [&text](const char* key) { return text(RtfSection::ComtradeEvent, key); };
    const auto front = [&text](const char* key) { return text(RtfSection::FrontPage, key); };
    const std::wstring transients = viewtext::CountCaption(viewtext::kTransientEvents, 10);
    const std::wstring transientsCounted = text(RtfSection::EventSummary, "Comtrade") + L"10";
    const std::wstring faultsNamed = fill(String(10860), {L"3"});
    const std::wstring shortLine = RecordStatusLine(shortStatus, folder);
    const std::wstring misdated = MisdatedAlarmsText(1);
    // What the open's box and both reports say of the records left out.
    const std::wstring endsEarly = FillCountedText(front("LeftOutRecords"), 280, {L"280", front("EndsEarly")});
    const std::wstring missingFolder =
        FillCountedText(front("LeftOutRecords"), 840, {L"840", fill(front("MissingFolder"), {L"003"})});
    // Never a record called missing or not read, nor a report's "not every record".
    const std::vector<std::wstring> noneMissing = {ownWords(event("RecordsRead")), event("Unreadable"),
                                                   ownWords(String(kTextRecordsNotRead))};
    struct Row {
        const char* name;
        int folder;
        std::vector<std::wstring> list, status, boxes, rtf, workbook;
        std::vector<std::wstring> nowhere;  // of the folder's sayings
    };
    std::vector<Row> rows = {
        {"alarm codes 999, -5 and 65536 among known ones", 0,
         {viewtext::CountCaption(viewtext::kAlarmEvents, 6)}, {}, {},
         {text(RtfSection::EventSummary, "Soe") + L"6", text(RtfSection::SoeEvent, "UnknownKind") + L"3",
          FillCountedText(text(RtfSection::SoeEvent, "UnknownCodes"), 3, {L"3", L"-5, 999, 65536"})},
         {}, {}},
        {"a sub-folder renamed while open", 0, {transients, recordName("012", 40), recordName("012", 41)}, {}, {},
         {transientsCounted}, {}, {L"COMTRADE/002"}},
        {"a sub-folder copied while open", 0, {transients, recordName("003", 50), recordName("013", 50)}, {}, {},
         {transientsCounted}, {}, {}},
        {"a sub-folder removed while open", 0, {transients}, {}, {}, {transientsCounted}, {}, {L"COMTRADE/004"}},
        {"an alarm dated 2100", 0,
         {viewtext::CountCaption(viewtext::kAlarmEvents, 6) +
          viewtext::Fill(viewtext::Load(viewtext::kMisdatedSuffix), L"1")},
         {faultsNamed}, {misdated}, {misdated}, {}, {}},
        {"BlockCount beyond the block files", 0, {}, {faultsNamed}, {endsEarly},
         {front("DataLeftOut"), endsEarly}, {front("DataLeftOut"), endsEarly}, {}},
        {"a raw waveform record with a broken header", 0, {transients}, {faultsNamed},
         {WaveRecordFaultText({kSampolyxFaultChannelCount, platform::FromPath(wave / "wave.data")})},
         {transientsCounted}, {}, {}},
        {"a BINARY data file short", 0, {ComtradeRecordStatusMark(shortStatus)}, {faultsNamed},
         {ComtradeRecordStatusText(shortStatus)}, {event("ReadInPart"), shortLine}, {}, {}},
        {"a missing block folder", 1, {}, {fill(String(10860), {L"1"})}, {missingFolder},
         {front("DataLeftOut"), missingFolder}, {front("DataLeftOut"), missingFolder}, {}},
        {"spectrum bar charts without harmonic subgroups", 1, {}, {}, {ownWords(String(10884)), String(6097)}, {}, {},
         {}},
    };
    for (Row& row : rows) {
        if (row.folder == 0) {
            row.nowhere.insert(row.nowhere.end(), noneMissing.begin(), noneMissing.end());
        }
        row.nowhere.push_back(String(6104));  // "data valid"
    }
    for (const Row& row : rows) {
        const Sayings& of = said[row.folder];
        const std::pair<const char*, const std::wstring*> sayings[] = {
            {"the list", &of.list}, {"the status bar", &of.status}, {"the boxes", &of.boxes},
            {"the RTF report", &of.rtf}, {"the workbook", &of.workbook}};
        const std::vector<std::wstring>* wanted[] = {&row.list, &row.status, &row.boxes, &row.rtf, &row.workbook};
        for (std::size_t i = 0; i < std::size(sayings); ++i) {
            const std::wstring squeezed = Squeezed(*sayings[i].second);
            for (const std::wstring& part : *wanted[i]) {
                EXPECT_NE(squeezed.find(Squeezed(part)), std::wstring::npos)
                    << language << ", " << row.name << ": " << sayings[i].first << " does not say \""
                    << platform::WideToUtf8(part) << "\":\n"
                    << platform::WideToUtf8(*sayings[i].second);
            }
            for (const std::wstring& part : row.nowhere) {
                EXPECT_EQ(squeezed.find(Squeezed(part)), std::wstring::npos)
                    << language << ", " << row.name << ": " << sayings[i].first << " says \"" << platform::WideToUtf8(part)
                    << "\"";
            }
        }
    }
    // The spreadsheet report's ITIC picture says of the transient records what the RTF
    // report says below its chart.
    const std::wstring note = event("ReadInPart") + L"\n" + shortLine + L"\n" +
                              FillCountedText(event("CurrentNotPlaced"), 1, {L"1"}) + L"\n" + event("NotPlaced") + L"\n" +
                              platform::FromPath((fs::path(shortRecord) += ".CFG").lexically_relative(folder));
    EXPECT_NE(Squeezed(said[0].rtf).find(Squeezed(note)), std::wstring::npos) << language;
    ExpectIticBandReads(gfx::LoadImageFile(said[0].itic), note, language);
}

INSTANTIATE_TEST_SUITE_P(Languages, ReportDocuments, ::testing::Values("Chinese", "English"));

TEST_F(ReportDocumentsTest, WithoutItsTextsNoReportIsMadeAndTheUserIsToldWhy) {
    const std::string textsFile = "Language/Chinese/RtfReport.xml";
    // The texts come back for the tests after this one, however this one ends.
    struct KeptFile {
        std::string name;
        std::optional<std::string> bytes;
        ~KeptFile() { WriteProgramFile(name, bytes); }
    } kept{textsFile, platform::ReadFileBytes(ProgramFile(textsFile))};
    ASSERT_TRUE(kept.bytes.has_value());
    WriteProgramFile(textsFile, std::nullopt);
    Restart();
    OpenReportFolder();
    std::wstring reason = String(kTextTextsMissing);
    reason.replace(reason.find(L"%s"), 2, platform::FromPath(ProgramFile(textsFile)));
    for (const auto& [command, caption] : {std::pair{kCmdWordReport, kTextGenerateReport},
                                           std::pair{kCmdExcelReport, kTextExportReport}}) {
        MakeReport(command, caption);
        EXPECT_EQ(Frame().GetReportResult(), 0) << command;
        EXPECT_EQ(m_wizardsBack, 1) << command << ": the wizard back after the failure";
        ASSERT_FALSE(Boxes().shown.empty()) << command;
        EXPECT_EQ(Boxes().shown.back().text, reason) << command;
        EXPECT_EQ(Boxes().shown.back().caption, String(caption)) << command;
    }
    EXPECT_TRUE(fs::is_empty(m_output.Path())) << "nothing written";
}

}  // namespace
}  // namespace apptest
