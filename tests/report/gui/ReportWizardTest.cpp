// The report wizard walked as a user walks it, in both modes, over a generated
// statistic folder: the first pages' record, level, filter and outputs, the trend
// table's cells and headers, the harmonic-order rows, the scheme's import and
// export, and what reaches the configuration and the settings file.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "core/Ini.h"
#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"
#include "platform/base/LocalTime.h"
#include "platform/ui/FilePicker.h"
#include "platform/ui/InputMessages.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "report/ReportConfig.h"
#include "report/ReportWizardSettings.h"
#include "report/TrendGridPainter.h"
#include "report/ui/BasicPage.h"
#include "report/ui/BasicPage2.h"
#include "report/ui/HarmSelectWnd.h"
#include "report/ui/ReportSheet.h"
#include "report/ui/TrendGridCtrl.h"
#include "report/ui/TrendPage.h"
#include "report/ui/VoltageHarmPage.h"
#include "terminal/CtrlItem.h"
#include "terminal/GlobalModel.h"
#include "tests/support/TempDir.h"
#include "tests/ui/Clicks.h"
#include "tests/ui/EventPump.h"
#include "tools/gen/StatisticFolder.h"

// After the test and toolkit headers, whose names its macros would take.
#include <X11/keysym.h>

namespace {

// Looked up at run time, so the expected texts follow the loaded language resource instead of
// being spelled out in the tests.
std::wstring Text(unsigned id) { return CZVResourceManager::GetResourceManager()->LoadString(id); }

// The record of a generated statistic folder, read through the statistic model as
// the main frame reads it.
BasicInfo GeneratedRecord(const testsupport::TempDir& dir)
{
    gen::StatisticFolderOptions options;
    options.items = {1, 7, 25, 461};
    options.records = 20;
    // An ASSERT returns without a value and cannot stand in a function that returns a record, so
    // failures here are noted by EXPECT and the function goes on to its end.
    EXPECT_TRUE(gen::WriteStatisticFolder(dir.Path(), options));
    CGlobalModel model;
    const std::int64_t end = *platform::FromLocalTime(2026, 3, 1, 0, 20, 0);
    // The 64-bit end time travels as two 32-bit words, the low one in element 10 and the high one
    // in element 11. Shifting the unsigned value keeps the sign bit out of the high word.
    std::array<std::uint32_t, 14> query = {0, 0, 20, 0, 20, 0, 0, 0, 0, 0, static_cast<std::uint32_t>(end),
                                           static_cast<std::uint32_t>(static_cast<std::uint64_t>(end) >> 32), 0, 0};
    // The request carries the address of the query as an integer and keeps nothing alive by it, so
    // the array must outlive the OpenData call below.
    CCtrlItem request{ctrl::kOpenStatistic, reinterpret_cast<std::uintptr_t>(query.data()), 100,
                      platform::FromPath(dir.Path())};
    model.OpenData(&request);
    BasicInfo record;
    EXPECT_EQ(model.QueryBasicInfo(&record), 1);
    return record;
}

// Answers the pickers and the message boxes in place of the user, noting the boxes.
struct User {
    std::wstring folder;
    std::wstring openFile;
    std::wstring saveFile;
    int answer = ui::kIdYes;
    std::vector<std::wstring> boxes;

    // Both responders capture this and read the fields when a box or picker opens, so a test can
    // change an answer while the wizard runs. The object must therefore stay where it was built
    // for as long as they are set. An empty path plays the part of a cancelled picker.
    User()
    {
        ui::SetPickerResponder([this](const ui::PickerRequest& request) {
            switch (request.kind) {
            case ui::PickerRequest::Kind::Folder:
                return folder;
            case ui::PickerRequest::Kind::OpenFile:
                return openFile;
            default:
                return saveFile;
            }
        });
        ui::SetMessageBoxResponder([this](const ui::MessageBoxRequest& box) {
            boxes.push_back(box.text);
            return answer;
        });
    }
    // The responders are set for the whole program and point into this object, so they have to go
    // with it, or the next box would call into a destroyed one.
    ~User()
    {
        ui::SetPickerResponder({});
        ui::SetMessageBoxResponder({});
    }
};

// Opens the settings by their path at each call, so a check does not rest on values held by the
// wizard's own objects.
std::wstring Setting(const wchar_t* section, const wchar_t* key)
{
    return CIni(CReportWizardSettings::Path()).GetString(section, key);
}

// SetValue changes a wxCheckBox without sending an event, so the click is built by hand and sent
// after it; the page's handlers would otherwise not hear of the change. The ASSERT leaves this
// helper alone, not the test that called it.
void Tick(ui::Dialog& page, unsigned id, bool on)
{
    auto* box = page.GetItem<wxCheckBox>(id);
    ASSERT_NE(box, nullptr) << id;
    box->SetValue(on);
    wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
    click.SetEventObject(box);
    // The event's integer is what IsChecked reads, so it has to agree with the value just set.
    click.SetInt(on ? 1 : 0);
    box->ProcessWindowEvent(click);
}

void Press(ui::WizardSheet& sheet, unsigned id) { uitest::PressButton(sheet.GetButton(id)); }

bool Enabled(ui::WizardSheet& sheet, unsigned id) { return sheet.GetButton(id)->IsEnabled(); }

// A click in the middle of a cell of the trend table.
void ClickCell(CTrendGridCtrl& grid, int row, int column)
{
    const CTrendGridPainter painter = grid.Painter();
    // Column 0 is the name column, which has a width of its own; the others follow it at equal
    // widths. With a name width of 100 and cells of 40, column 1 is clicked at 120 and column 3 at
    // 100 + 80 + 20 = 200.
    const int x = column == 0 ? painter.GetNameWidth() / 2
                              : painter.GetNameWidth() + (column - 1) * painter.GetCellWidth() +
                                    painter.GetCellWidth() / 2;
    const int line = row == 0 ? 0 : row - grid.GetTopRow() + 1;
    // Handed straight to the window procedure, so the click has been handled when this returns and
    // the caller can read the cells at once.
    grid.WindowProc(ui::kMsgLButtonDown, ui::kMouseLeftButton,
                    ui::MakePointLParam(x, line * CTrendGridPainter::kRowHeight + CTrendGridPainter::kRowHeight / 2));
}

// Counts from row 1, since row 0 is the header.
int CountState(const CTrendGrid& grid, int column, int state)
{
    int count = 0;
    for (int row = 1; row < grid.GetRowCount(); ++row) {
        count += grid.GetCell(row, column) == state ? 1 : 0;
    }
    return count;
}

// The lookup's result is not looked at, so a caller that needs the key to be there has to check
// the groups it gets back.
std::vector<OrderGroup> Groups(const CReportConfig& config, const char* key)
{
    CHarmTrendItem item;
    config.GetHarmPart().FindTrendItem(key, item);
    return item.GetGroups();
}

class ReportWizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::error_code ignored;
        // Choices stored by an earlier test would come back as this one's defaults, so the
        // settings file goes first. The error code keeps a file that is not there from throwing.
        std::filesystem::remove(platform::ToPath(CReportWizardSettings::Path()), ignored);
        record = GeneratedRecord(data);
        user.folder = platform::FromPath(output.Path());
    }

    testsupport::TempDir data;
    testsupport::TempDir output;
    BasicInfo record;
    User user;
};

// The user's steps are posted before DoModal and run inside its loop, so the wizard is really open
// while they press its buttons. What they capture by reference lives in this function, which waits
// in DoModal meanwhile. The checks on the configuration and the settings come after it returns,
// when finishing has stored them.
TEST_F(ReportWizardTest, RtfWizardWalksEveryPageAndStoresTheChoices)
{
    CReportConfig config;
    // Mode 0 goes with the RTF page and the settings section RtfReport; the tests that pass 1 use
    // the spreadsheet page and the section Report.
    CReportSheet sheet(Text(6093), 0, &config);
    sheet.SetRowInfo(record);
    const std::wstring scheme = platform::FromPath(output.Path() / "exported.rcg");
    user.saveFile = scheme;
    CBasicPage& first = *sheet.GetRtfPage();
    CTrendPage& trend = sheet.GetTrendPage();
    int selectedBefore = 0;

    ui::PostToUiThread([&] {
        // While no chosen output needs a further page, the first page itself offers Finish.
        ASSERT_TRUE(uitest::PumpUntil([&] { return sheet.GetWizardButtons() == ui::kWizardFinish; }));
        EXPECT_EQ(sheet.GetButton(ui::kIdWizardFinish)->GetLabel(), Text(6093));
        EXPECT_EQ(first.GetDlgItemText(CReportFirstPage::kIdDataRange),
                  record.startText + Text(6221) + record.endText);
        EXPECT_EQ(first.GetDlgItemText(CReportFirstPage::kIdNominal), record.voltageText);
        auto* level = first.GetItem<wxChoice>(CReportFirstPage::kIdLevel);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->GetCount(), 7u);
        // The list counts from 0 and the level from 1, so entry 1, chosen below, is level 2.
        EXPECT_EQ(level->GetSelection() + 1, first.GetVoltageLevel()) << "the level used is the one shown";
        EXPECT_FALSE(first.GetLogo(1).empty()) << "the program's own logo stands in";

        // Another level: its base capacity with two decimals.
        level->SetSelection(1);
        wxCommandEvent choose(wxEVT_CHOICE, level->GetId());
        choose.SetEventObject(level);
        choose.SetInt(1);
        level->ProcessWindowEvent(choose);
        EXPECT_EQ(first.GetVoltageLevel(), 2);
        EXPECT_EQ(first.GetDlgItemText(CReportFirstPage::kIdBaseCapacity), L"100.00");

        // The custom scheme goes on through the trend and harmonic pages.
        Tick(first, CReportFirstPage::kIdTrend, true);
        Tick(first, CReportFirstPage::kIdCustomTrend, true);
        ASSERT_TRUE(uitest::PumpUntil([&] { return sheet.GetWizardButtons() == ui::kWizardNext; }));
        // The custom trend alone already brings Next in place of Finish here. This box decides
        // what the trend page offers: Next with it, Finish without it.
        Tick(first, CReportFirstPage::kIdHarmTrend, true);
        first.SetDlgItemText(CBasicPage::kIdPlace, L"一号变电站");
        Press(sheet, ui::kIdWizardNext);
        // Page 0 is the first page, 1 the trend page, and 2 to 4 are the harmonic pages 0 to 2.
        ASSERT_EQ(sheet.GetActiveIndex(), 1);
        ASSERT_TRUE(uitest::PumpUntil(
            [&] { return sheet.GetWizardButtons() == (ui::kWizardBack | ui::kWizardNext); }))
            << "the harmonic trend charts need the next pages";

        // The table: one row per trend chart; the generated data lack most quantities.
        const CTrendGrid& grid = trend.GetGrid();
        // The extra row is the header. The size is asserted because the clicks and the search
        // below index into these rows.
        ASSERT_EQ(grid.GetRowCount(), static_cast<int>(config.GetTrendPart().size()) + 1);
        EXPECT_GT(CountState(grid, 1, CTrendGrid::kUnavailable), 0);
        CTrendGridCtrl& control = *trend.GetGridCtrl();
        selectedBefore = CountState(grid, 1, CTrendGrid::kSelected);
        ASSERT_GT(selectedBefore, 0) << "the data offer some charts";
        ClickCell(control, 0, 1);  // a column with a tick: cleared
        EXPECT_EQ(CountState(grid, 1, CTrendGrid::kSelected), 0);
        ClickCell(control, 0, 1);  // and again: every available cell
        EXPECT_EQ(CountState(grid, 1, CTrendGrid::kNotSelected), 0);
        int row = 1;
        // The search needs no bound: some cells were ticked at the start, so the column has
        // available ones, and the header's second click has ticked them all.
        while (grid.GetCell(row, 1) != CTrendGrid::kSelected) {
            ++row;
        }
        ClickCell(control, row, 1);
        EXPECT_EQ(grid.GetCell(row, 1), CTrendGrid::kNotSelected);
        const int unavailable = CountState(grid, 1, CTrendGrid::kUnavailable);
        ClickCell(control, 0, 0);  // everything
        ClickCell(control, 0, 0);
        EXPECT_EQ(CountState(grid, 1, CTrendGrid::kUnavailable), unavailable) << "clicks never reach those";
        // The two clicks on the corner must have left this cell ticked, or this click would tick
        // it instead of clearing it. It also leaves exactly this chart out of column 1 for the
        // count made after the wizard closes.
        ClickCell(control, row, 1);
        EXPECT_EQ(grid.GetCell(row, 1), CTrendGrid::kNotSelected);

        // In a box too small for every row the wheel, turned over the grid's window,
        // moves the rows one at a time, and not past the first.
        control.MoveWindow(wxRect(0, 0, 400, 5 * CTrendGridPainter::kRowHeight));
        auto wheel = [&](int turn) {
            wxMouseEvent event(wxEVT_MOUSEWHEEL);
            event.SetEventObject(control.GetWx());
            event.SetPosition({20, 20});
            event.m_wheelRotation = turn;
            // The rotation is measured in units of the delta, so 120 over 120 is one notch. An
            // event made by hand has to be given both.
            event.m_wheelDelta = 120;
            control.GetWx()->ProcessWindowEvent(event);
        };
        wheel(-120);
        EXPECT_EQ(control.GetTopRow(), 2);
        // The top row goes from 2 to 1 and then stays there; row 0 is the header and does not
        // scroll.
        wheel(120);
        wheel(120);
        EXPECT_EQ(control.GetTopRow(), 1);

        // Harmonics: the first tab's selector shows the default charts.
        Press(sheet, ui::kIdWizardNext);
        ASSERT_EQ(sheet.GetActiveIndex(), 2);
        CVoltageHarmPage& harm = sheet.GetHarmPage(0);
        ASSERT_EQ(harm.GetTabCount(), 3);
        EXPECT_EQ(harm.GetTabCtrl()->GetPageText(0), L"L1-" + Text(6252));
        EXPECT_FALSE(harm.GetDlgItem(CVoltageHarmPage::kIdExportScheme)->IsShown());
        CHarmSelectWnd& selector = *harm.GetSelector(0);
        // The rows are awaited, as the selector may still be empty when the page has just become
        // active.
        ASSERT_TRUE(uitest::PumpUntil([&] { return selector.GetRowCount() > 0; }));
        const int rows = selector.GetRowCount();
        uitest::PressButton(selector.GetAddButton());
        ASSERT_EQ(selector.GetRowCount(), rows + 1);
        EXPECT_EQ(selector.GetRowLabel(rows), L"趋势图" + std::to_wstring(rows + 1));
        // Taken before the second row is removed: the third row then becomes row 1, one pitch
        // higher than it stood, and is numbered anew to match its place.
        const int thirdTop = selector.GetRowTop(2);
        {
            // The remove sign is drawn as wide as the add sign, not as a dot-sized hyphen.
            wxButton* add = selector.GetAddButton();
            wxButton* remove = selector.GetRemoveButton(1);
            wxClientDC dc(remove);
            dc.SetFont(remove->GetFont());
            // At least nine tenths of the add sign's width, compared in whole numbers. If the add
            // sign is 10 wide, a remove sign of 9 passes (90 against 90) and a hyphen of 5 fails
            // (50 against 90). Both are measured in the same font, so only the characters make the
            // difference.
            EXPECT_GE(dc.GetTextExtent(remove->GetLabel()).x * 10, dc.GetTextExtent(add->GetLabel()).x * 9)
                << remove->GetLabel().utf8_str().data();
        }
        uitest::PressButton(selector.GetRemoveButton(1));
        ASSERT_EQ(selector.GetRowCount(), rows);
        EXPECT_EQ(selector.GetRowTop(1), thirdTop - CHarmSelectWnd::kRowPitch);
        EXPECT_EQ(selector.GetRowLabel(1), L"趋势图2");
        // Entries 4 and 6 stand for orders 5 and 7, since entry 0 is "OFF". The lists left at
        // "OFF" add nothing to the group, which is why {5, 7} is expected once the wizard has
        // finished.
        for (int list = 0; list < kHarmListsPerRow; ++list) {
            selector.SelectEntry(0, list, list < 2 ? 4 + list * 2 : 0);  // 5, 7, then "OFF"
        }
        // Twelve presses are more than the limit allows, so the count has to stop at 50 / 6
        // rounded up, which is 9.
        for (int more = 0; more < 12; ++more) {
            uitest::PressButton(selector.GetAddButton());
        }
        EXPECT_EQ(selector.GetRowCount(), 9) << "one chart per six orders of 50";

        Press(sheet, ui::kIdWizardNext);
        Press(sheet, ui::kIdWizardNext);
        ASSERT_EQ(sheet.GetActiveIndex(), 4);
        ASSERT_TRUE(uitest::PumpUntil(
            [&] { return sheet.GetWizardButtons() == (ui::kWizardBack | ui::kWizardFinish); }));
        EXPECT_TRUE(sheet.GetHarmPage(2).GetDlgItem(CVoltageHarmPage::kIdExportScheme)->IsShown());
        uitest::PressButton(sheet.GetHarmPage(2).GetDlgItem(CVoltageHarmPage::kIdExportScheme));
        // The whole list is compared, so a box shown at any earlier step would fail here too.
        EXPECT_EQ(user.boxes, std::vector<std::wstring>{Text(6256)});
        EXPECT_FALSE(first.IsOutputChosen()) << "exporting a scheme asks no folder";
        // The output folder is asked for now, and the responder answers with the fixture's output
        // folder.
        Press(sheet, ui::kIdWizardFinish);
    });
    ASSERT_EQ(sheet.DoModal(), static_cast<int>(ui::kIdWizardFinish));

    EXPECT_EQ(first.GetOutputDir(), user.folder);
    EXPECT_EQ(first.GetVoltageLevel(), 2);
    EXPECT_EQ(Setting(L"Position", L"ReportLocal"), user.folder);
    EXPECT_EQ(Setting(L"RtfReport", L"IsTrend"), L"1");
    EXPECT_EQ(Setting(L"RtfReport", L"IsEvent"), L"0");
    EXPECT_EQ(Setting(L"Position", L"Logo1Loacl"), first.GetLogo(1));
    EXPECT_EQ(Setting(L"Position", L"Logo2Loacl"), first.GetLogo(2));
    EXPECT_EQ(config.GetBasicInfo().place, "一号变电站");
    EXPECT_FALSE(config.GetBasicInfo().mainLogoPath.empty());

    // The trend part: every chart of column 1 but the one cleared.
    const std::vector<CReportTrendItem> items = config.GetTrendPart();
    int enabled = 0;
    for (const CReportTrendItem& item : items) {
        CReportTrendPhase phase;
        // Each chart counts once, through phase 4 where its flag4 is 1 and through phase A
        // otherwise; the second call fills the same variable anew. One count per chart is what
        // makes the sum comparable with the ticked cells of column 1.
        if (item.GetPhase(4, phase) != 0 && phase.flag4 == 1) {
            enabled += phase.enabled;
        } else if (item.GetPhase(CReportTrendPhase::kPhaseA, phase) != 0) {
            enabled += phase.enabled;
        }
    }
    EXPECT_EQ(enabled, CountState(trend.GetGrid(), 1, CTrendGrid::kSelected));

    // The first tab's charts went to all four keys of phase L1.
    const std::vector<OrderGroup> l1 = Groups(config, "ZVTrendUHarmL1");
    // Asserted because front() on an empty vector is undefined.
    ASSERT_FALSE(l1.empty());
    EXPECT_EQ(l1.front(), (OrderGroup{5, 7}));
    for (const char* key : {"ZVTrendIHarmL1", "ZVTrendUHarmL1THD", "ZVTrendIHarmL1THD"}) {
        EXPECT_EQ(Groups(config, key), l1) << key;
    }

    // The exported scheme holds the same charts.
    CReportConfig exported;
    ASSERT_NE(exported.Load(scheme), 0);
    EXPECT_EQ(Groups(exported, "ZVTrendUHarmL1").front(), (OrderGroup{5, 7}));
}

TEST_F(ReportWizardTest, SpreadsheetWizardImportsASchemeAndFinishesOnItsFirstPage)
{
    // A scheme with the place, line and condition the user typed last time.
    CReportConfig stored;
    CReportBasicInfo info;
    info.place = "二号站";
    // The wizard shows operatorName in its line box and department in its condition box, as the
    // checks after the import expect.
    info.operatorName = "10kV 线路";
    info.department = "满载";
    stored.SetBasicInfo(info);
    const std::wstring scheme = platform::FromPath(output.Path() / "site.rcg");
    ASSERT_NE(stored.Save(scheme), 0);
    user.openFile = scheme;

    CReportConfig config;
    // With false as the last argument the workbook box is expected disabled, unticked and with
    // Text(10043) in its label.
    CReportSheet sheet(Text(6096), 1, &config, false);
    sheet.SetRowInfo(record);
    CBasicPage2& first = *sheet.GetExcelPage();
    ASSERT_EQ(sheet.GetPageCount(), CReportSheet::kPageCount);
    ui::PostToUiThread([&] {
        ASSERT_TRUE(uitest::PumpUntil([&] { return !first.GetItem<wxWindow>(CBasicPage2::kIdWorkbook)->IsEnabled(); }));
        EXPECT_EQ(sheet.GetButton(ui::kIdWizardFinish)->GetLabel(), Text(6096));
        EXPECT_NE(first.GetDlgItemText(CBasicPage2::kIdWorkbook).find(Text(10043)), std::wstring::npos);
        EXPECT_EQ(first.IsDlgButtonChecked(CBasicPage2::kIdWorkbook), 0);

        // Without any output the wizard cannot finish.
        Tick(first, CReportFirstPage::kIdTrend, false);
        Tick(first, CBasicPage2::kIdSpectrum, false);
        // With these two cleared no output is left, so the other boxes must start out unticked.
        // One output, the ITIC one below, is enough to bring Finish back.
        ASSERT_TRUE(uitest::PumpUntil([&] { return sheet.GetWizardButtons() == ui::kWizardDisabledFinish; }));
        EXPECT_FALSE(Enabled(sheet, ui::kIdWizardFinish));
        Tick(first, CBasicPage2::kIdItic, true);
        ASSERT_TRUE(uitest::PumpUntil([&] { return sheet.GetWizardButtons() == ui::kWizardFinish; }));

        // Importing needs the trend charts.
        Tick(first, CReportFirstPage::kIdTrend, true);
        uitest::PressButton(first.GetDlgItem(CReportFirstPage::kIdImportScheme));
        EXPECT_EQ(user.boxes, std::vector<std::wstring>{Text(6223)});
        EXPECT_EQ(first.GetDlgItemText(CBasicPage2::kIdPlace), L"二号站");
        EXPECT_EQ(first.GetDlgItemText(CBasicPage2::kIdLine), L"10kV 线路") << "the stored line, not the label";
        EXPECT_EQ(first.GetDlgItemText(CBasicPage2::kIdCondition), L"满载");
        // The stored scheme sets no agreed capacity, so the one from the record has to survive the
        // import.
        EXPECT_EQ(first.GetDlgItemText(CBasicPage2::kIdAgreedCapacity), record.mvaText);
        EXPECT_EQ(first.GetScheme(), scheme);

        // A scheme that does not load changes nothing.
        user.openFile = platform::FromPath(output.Path() / "missing.rcg");
        uitest::PressButton(first.GetDlgItem(CReportFirstPage::kIdImportScheme));
        // The message of the first import is still in the list, so only the last entry is
        // compared.
        EXPECT_EQ(user.boxes.back(), Text(6224));
        EXPECT_EQ(first.GetScheme(), scheme);
        Press(sheet, ui::kIdWizardFinish);
    });
    ASSERT_EQ(sheet.DoModal(), static_cast<int>(ui::kIdWizardFinish));

    EXPECT_EQ(Setting(L"Position", L"ReportCfgLoacl"), scheme);
    EXPECT_EQ(Setting(L"Position", L"ReportLocal"), user.folder);
    // The four values mirror the boxes as the user left them: trend and ITIC ticked, workbook and
    // spectrum not.
    EXPECT_EQ(Setting(L"Report", L"IsExcel"), L"0");
    EXPECT_EQ(Setting(L"Report", L"IsTrend"), L"1");
    EXPECT_EQ(Setting(L"Report", L"IsHistograms"), L"0");
    EXPECT_EQ(Setting(L"Report", L"IsITIC"), L"1");
    EXPECT_EQ(config.GetBasicInfo().operatorName, "10kV 线路");
    EXPECT_EQ(config.GetBasicInfo().agreedCapacityText, record.mvaText);
}

TEST_F(ReportWizardTest, FirstPageRefusesBadLimitsAndAsksAboutALowNominalVoltage)
{
    // One row of input with what it should lead to: the answer given to a question, whether the
    // page lets the wizard go on, and the resource ids of the boxes shown, in order.
    struct Case {
        const wchar_t* upper;
        const wchar_t* lower;
        const wchar_t* nominal;
        int answer;
        bool moves;
        std::vector<unsigned> boxes;
    };
    // Each refused row breaks one thing only, so its box can be told apart: 6225 is shown for
    // limits that are no valid range, 6228 for a low or empty nominal voltage. The second is a
    // question, and Yes lets the wizard go on.
    const std::vector<Case> cases = {
        {L"12000.0", L"8000.0", L"10000", ui::kIdYes, true, {}},
        {L".", L"8000", L"10000", ui::kIdYes, false, {6225}},
        {L"1.2.3", L"8000", L"10000", ui::kIdYes, false, {6225}},
        {L"-5", L"8000", L"10000", ui::kIdYes, false, {6225}},
        {L"", L"8000", L"10000", ui::kIdYes, false, {6225}},
        {L"8000", L"12000", L"10000", ui::kIdYes, false, {6225}},  // lower above upper
        {L"12000", L"8000", L"0.5", ui::kIdNo, false, {6228}},
        {L"12000", L"8000", L"", ui::kIdYes, true, {6228}},
    };
    CReportConfig config;
    CReportSheet sheet(Text(6096), 1, &config);
    sheet.SetRowInfo(record);
    CBasicPage2& first = *sheet.GetExcelPage();
    ui::PostToUiThread([&] {
        ASSERT_TRUE(uitest::PumpUntil([&] { return sheet.GetActiveIndex() == 0 && first.IsWindowVisible(); }));
        Tick(first, CReportFirstPage::kIdFilter, true);
        for (const Case& c : cases) {
            // The boxes are compared as a whole list, so those of the previous case must not
            // remain.
            user.boxes.clear();
            user.answer = c.answer;
            first.SetDlgItemText(CReportFirstPage::kIdFilterUpper, c.upper);
            first.SetDlgItemText(CReportFirstPage::kIdFilterLower, c.lower);
            first.SetDlgItemText(CReportFirstPage::kIdNominal, c.nominal);
            std::vector<std::wstring> expected;
            for (const unsigned id : c.boxes) {
                expected.push_back(Text(id));
            }
            // Called directly rather than through the Next button, so the wizard stays on this
            // page for the next case. A result of 0 means that it may go on.
            EXPECT_EQ(first.OnWizardNext() == 0, c.moves) << c.upper << " " << c.lower << " " << c.nominal;
            EXPECT_EQ(user.boxes, expected) << c.upper << " " << c.lower << " " << c.nominal;
        }
        // These read what the last case left behind, 12000 and 8000. A case added with other
        // limits belongs before it.
        EXPECT_EQ(first.GetFilter(), 1);
        EXPECT_FLOAT_EQ(first.GetFilterUpper(), 12000.0f);
        EXPECT_FLOAT_EQ(first.GetFilterLower(), 8000.0f);
        Press(sheet, ui::kIdCancel);
    });
    EXPECT_EQ(sheet.DoModal(), ui::kIdCancel);
    // Passing the page's checks does not choose an output folder; that waits for Finish, which a
    // cancelled wizard does not reach.
    EXPECT_FALSE(first.IsOutputChosen());
}

TEST_F(ReportWizardTest, FinishingOnTheTrendPageLeavesTheHarmonicChartsOut)
{
    CReportConfig config;
    CReportSheet sheet(Text(6093), 0, &config);
    sheet.SetRowInfo(record);
    CBasicPage& first = *sheet.GetRtfPage();
    ui::PostToUiThread([&] {
        ASSERT_TRUE(uitest::PumpUntil([&] { return sheet.GetActiveIndex() == 0 && first.IsWindowVisible(); }));
        Tick(first, CReportFirstPage::kIdTrend, true);
        Tick(first, CReportFirstPage::kIdCustomTrend, true);
        Press(sheet, ui::kIdWizardNext);
        // Without the harmonic trend ticked the trend page is the last one, so it offers Finish
        // beside Back.
        ASSERT_TRUE(uitest::PumpUntil(
            [&] { return sheet.GetWizardButtons() == (ui::kWizardBack | ui::kWizardFinish); }));
        // The folder picker cancelled: the wizard stays.
        user.folder.clear();
        Press(sheet, ui::kIdWizardFinish);
        EXPECT_TRUE(sheet.IsWindowVisible());
        // The responder reads the field anew at the second press, so the same button now gets a
        // folder and closes the wizard.
        user.folder = platform::FromPath(output.Path());
        Press(sheet, ui::kIdWizardFinish);
    });
    ASSERT_EQ(sheet.DoModal(), static_cast<int>(ui::kIdWizardFinish));
    const CReportHarmPart harm = config.GetHarmPart();
    // The charts stay in the configuration with no orders in them. Without this check an empty
    // list would let the loop pass with nothing looked at.
    ASSERT_FALSE(harm.GetTrendItems().empty());
    for (const CHarmTrendItem& item : harm.GetTrendItems()) {
        EXPECT_TRUE(item.GetGroups().empty()) << item.key;
    }
}

// A harmonic trend page's row removed by its own "−" button, which had the focus:
// Escape on the keyboard closes the wizard at once, not only after a Tab.
TEST_F(ReportWizardTest, EscapeClosesTheWizardAfterARowRemovedItself)
{
    CReportConfig config;
    CReportSheet sheet(Text(6096), 1, &config);
    sheet.SetRowInfo(record);
    CBasicPage2& first = *sheet.GetExcelPage();
    // A wizard that never hears the key ends after a while, so that the test fails
    // instead of waiting.
    wxTimer guard;
    // The value -5 tells a wizard ended by the timer from one closed by Escape, which returns
    // kIdCancel. The timer is declared after the sheet, so it is destroyed first and cannot fire
    // into a sheet that is gone.
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { sheet.EndDialog(-5); });
    ui::PostToUiThread([&] {
        ASSERT_TRUE(uitest::PumpUntil([&] { return sheet.GetActiveIndex() == 0 && first.IsWindowVisible(); }));
        Tick(first, CReportFirstPage::kIdTrend, true);
        Tick(first, CReportFirstPage::kIdCustomTrend, true);
        Tick(first, CReportFirstPage::kIdHarmTrend, true);
        Press(sheet, ui::kIdWizardNext);
        ASSERT_TRUE(uitest::PumpUntil([&] { return Enabled(sheet, ui::kIdWizardNext); }));
        Press(sheet, ui::kIdWizardNext);
        ASSERT_EQ(sheet.GetActiveIndex(), 2);
        CHarmSelectWnd& selector = *sheet.GetHarmPage(0).GetSelector(0);
        // More than one row, so that the selector still has one after the removal.
        ASSERT_TRUE(uitest::PumpUntil([&] { return selector.GetRowCount() > 1; }));
        const int rows = selector.GetRowCount();
        wxButton* remove = selector.GetRemoveButton(0);
        // The case depends on the button holding the focus when its row goes, so that the focus
        // has to find another place. The focus is awaited, as it may not arrive at once.
        remove->SetFocus();
        ASSERT_TRUE(uitest::PumpUntil([&] { return wxWindow::FindFocus() == remove; }));
        uitest::PressButton(remove);
        ASSERT_EQ(selector.GetRowCount(), rows - 1);
        // The user's next key comes a moment later.
        const auto later = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        // Used as a pause that goes on handling events, so work left over from the removal is done
        // as it would be for a real user. A plain sleep would hold the event loop still.
        uitest::PumpUntil([&] { return std::chrono::steady_clock::now() > later; });
        // Started just before the key, so the slower steps above take nothing from its ten
        // seconds.
        guard.StartOnce(10000);
        // Sent as a key on the keyboard and not as a call to the dialog, so it reaches the wizard
        // only if the focus is still somewhere within it.
        EXPECT_TRUE(uitest::PressKeyOnTheKeyboard(*sheet.GetWx(), XK_Escape));
    });
    EXPECT_EQ(sheet.DoModal(), ui::kIdCancel) << "Escape did not close the wizard (-5: it never heard it)";
}

}  // namespace
