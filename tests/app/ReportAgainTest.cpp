// A report whose run fails after its wizard was finished (the disk where it goes is
// full): the cause is told in words, then the wizard comes back with everything the
// user set in it, page by page: the first page's texts, level, capacity, filter and
// its limits and the parts chosen, the trend table's ticks and the harmonic trend
// charts. Finished again once the cause is gone it makes the report; Cancel ends,
// with nothing written. Both wizards.
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>

#include "AppTestSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "core/SystemErrorText.h"
#include "platform/base/Encoding.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FilePicker.h"
#include "platform/ui/InputMessages.h"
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
#include "tests/support/TempDir.h"
#include "tests/support/WriteFault.h"
#include "tests/ui/Clicks.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

// The report wizard of a command and the boxes its first page offers beyond the
// shared ones: those the user ticks and those the user clears.
struct Wizard {
    const char* name;
    unsigned command;
    unsigned finishText;
    std::vector<unsigned> ticked;
    std::vector<unsigned> cleared;
};

// What the user set on the first page.
const std::wstring kPlace = L"东门 10 kV 变电站";
const std::wstring kOperator = L"10 kV 二号线";
const std::wstring kMinCapacity = L"123.5";
const std::wstring kFilterUpper = L"99999";
const std::wstring kFilterLower = L"1.5";

// The trend table's cells, row by row.
using TrendCells = std::vector<int>;
// The rows of the first harmonic page's first tab.
using HarmRows = std::vector<HarmRowIndexes>;

void Tick(ui::Dialog& page, unsigned id, bool on) {
    auto* box = page.GetItem<wxCheckBox>(id);
    ASSERT_NE(box, nullptr) << id;
    box->SetValue(on);
    wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
    click.SetEventObject(box);
    click.SetInt(on ? 1 : 0);
    box->ProcessWindowEvent(click);
}

void Choose(ui::Dialog& page, unsigned id, int index) {
    auto* list = page.GetItem<wxChoice>(id);
    ASSERT_NE(list, nullptr) << id;
    list->SetSelection(index);
    wxCommandEvent choose(wxEVT_CHOICE, list->GetId());
    choose.SetEventObject(list);
    choose.SetInt(index);
    list->ProcessWindowEvent(choose);
}

// A click in the middle of a cell of the trend table as it shows now.
void ClickCell(CTrendGridCtrl& grid, int row, int column) {
    const CTrendGridPainter painter = grid.Painter();
    const int x = column == 0 ? painter.GetNameWidth() / 2
                              : painter.GetNameWidth() + (column - 1) * painter.GetCellWidth() +
                                    painter.GetCellWidth() / 2;
    const int line = row == 0 ? 0 : row - grid.GetTopRow() + 1;
    grid.WindowProc(ui::kMsgLButtonDown, ui::kMouseLeftButton,
                    ui::MakePointLParam(x, line * CTrendGridPainter::kRowHeight + CTrendGridPainter::kRowHeight / 2));
}

TrendCells CellsOf(const CTrendGrid& grid) {
    TrendCells cells;
    for (int row = 1; row < grid.GetRowCount(); ++row) {
        for (int column = 1; column < CTrendGrid::kColumnCount; ++column) {
            cells.push_back(grid.GetCell(row, column));
        }
    }
    return cells;
}

HarmRows RowsOf(const CHarmSelectWnd& selector) {
    HarmRows rows;
    for (int row = 0; row < selector.GetRowCount(); ++row) {
        rows.push_back(selector.GetRowSelection(row));
    }
    return rows;
}

void Press(ui::WizardSheet& sheet, unsigned id) {
    wxWindow* button = sheet.GetButton(id);
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(PumpUntil([&] { return button->IsEnabled(); })) << "the button " << id << " stays disabled";
    uitest::PressButton(button);
}

class ReportAgainTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        OpenGeneratedStatisticFolder(m_data.Path());
        // The scheme the user imported last time: the wizards start from it.
        const std::wstring scheme = platform::FromPath(m_data.Path() / "site.rcg");
        ASSERT_NE(CReportConfig().Save(scheme), 0);
        CReportWizardSettings::WriteSchemePath(scheme);
        ui::SetPickerResponder([this](const ui::PickerRequest&) { return platform::FromPath(m_output.Path()); });
        // Every wizard that opens is answered by the test's next step.
        ui::SetDialogResponder([this](ui::Dialog& dialog) {
            auto* sheet = dynamic_cast<CReportSheet*>(&dialog);
            if (sheet == nullptr) {
                return false;
            }
            if (m_opened >= m_steps.size()) {
                ADD_FAILURE() << "a wizard more than the test expected";
                return true;
            }
            WhenModalOpens([sheet, step = m_steps[m_opened++]](wxDialog& shown) {
                step(*sheet);
                // A step that failed halfway leaves no wizard waiting for a user.
                if (shown.IsModal()) {
                    sheet->EndDialog(static_cast<int>(ui::kIdCancel));
                }
            });
            return false;
        });
    }
    void TearDown() override {
        ui::SetDialogResponder(nullptr);
        AppTest::TearDown();
    }

    // The command, each wizard it opens answered by the steps in turn.
    void Run(const Wizard& wizard, std::vector<std::function<void(CReportSheet&)>> steps) {
        m_steps = std::move(steps);
        m_opened = 0;
        Boxes().Clear();
        Boxes().answer = ui::kIdNo;  // the report made is not opened
        ui::SendMessage(&Frame(), ui::kMsgCommand, ui::MakeWParam(wizard.command, ui::kNotifyClicked), 0);
        Drain();
        EXPECT_EQ(m_opened, m_steps.size()) << "wizards opened";
    }

    // The user's settings on every page, then Finish on the last page.
    void SetEverything(CReportSheet& sheet, const Wizard& wizard) {
        CReportFirstPage& first = *sheet.GetFirstPage();
        ASSERT_TRUE(PumpUntil([&] { return sheet.GetActiveIndex() == 0 && first.IsWindowVisible(); }));
        first.SetDlgItemText(CReportFirstPage::kIdPlace, kPlace);
        first.SetDlgItemText(CReportFirstPage::kIdOperator, kOperator);
        first.SetDlgItemText(CReportFirstPage::kIdMinCapacity, kMinCapacity);
        auto* levels = first.GetItem<wxChoice>(CReportFirstPage::kIdLevel);
        ASSERT_NE(levels, nullptr);
        m_level = (levels->GetSelection() + 2) % static_cast<int>(levels->GetCount());
        Choose(first, CReportFirstPage::kIdLevel, m_level);
        Tick(first, CReportFirstPage::kIdFilter, true);
        first.SetDlgItemText(CReportFirstPage::kIdFilterUpper, kFilterUpper);
        first.SetDlgItemText(CReportFirstPage::kIdFilterLower, kFilterLower);
        for (const unsigned id : wizard.ticked) {
            Tick(first, id, true);
        }
        for (const unsigned id : wizard.cleared) {
            Tick(first, id, false);
        }
        Tick(first, CReportFirstPage::kIdTrend, true);
        Tick(first, CReportFirstPage::kIdCustomTrend, true);
        Tick(first, CReportFirstPage::kIdHarmTrend, true);
        Press(sheet, ui::kIdWizardNext);
        ASSERT_EQ(sheet.GetActiveIndex(), 1);

        // The trend table: the first column toggled, then the first chart it offers.
        CTrendGridCtrl& grid = *sheet.GetTrendPage().GetGridCtrl();
        const CTrendGrid& cells = sheet.GetTrendPage().GetGrid();
        const TrendCells before = CellsOf(cells);
        ClickCell(grid, 0, 1);
        for (int row = 1; row < cells.GetRowCount(); ++row) {
            if (cells.GetCell(row, 1) != CTrendGrid::kUnavailable) {
                ClickCell(grid, row, 1);
                break;
            }
        }
        m_cells = CellsOf(cells);
        ASSERT_NE(m_cells, before) << "the clicks changed no tick";
        Press(sheet, ui::kIdWizardNext);
        ASSERT_EQ(sheet.GetActiveIndex(), 2);

        // The harmonics: the first chart of 5 and 7, and a chart more.
        CHarmSelectWnd& selector = *sheet.GetHarmPage(0).GetSelector(0);
        ASSERT_TRUE(PumpUntil([&] { return selector.GetRowCount() > 0; }));
        for (int list = 0; list < kHarmListsPerRow; ++list) {
            selector.SelectEntry(0, list, list < 2 ? 4 + list * 2 : 0);
        }
        uitest::PressButton(selector.GetAddButton());
        m_harmRows = RowsOf(selector);
        Press(sheet, ui::kIdWizardNext);
        Press(sheet, ui::kIdWizardNext);
        ASSERT_EQ(sheet.GetActiveIndex(), 4);
        Press(sheet, ui::kIdWizardFinish);
    }

    // The wizard back: every page as the user left it, walked to the last page.
    void ExpectEverythingAsSet(CReportSheet& sheet, const Wizard& wizard) {
        CReportFirstPage& first = *sheet.GetFirstPage();
        ASSERT_TRUE(PumpUntil([&] { return sheet.GetActiveIndex() == 0 && first.IsWindowVisible(); }));
        EXPECT_EQ(first.GetDlgItemText(CReportFirstPage::kIdPlace), kPlace);
        EXPECT_EQ(first.GetDlgItemText(CReportFirstPage::kIdOperator), kOperator);
        EXPECT_EQ(first.GetDlgItemText(CReportFirstPage::kIdMinCapacity), kMinCapacity);
        EXPECT_EQ(first.GetItem<wxChoice>(CReportFirstPage::kIdLevel)->GetSelection(), m_level);
        EXPECT_EQ(first.GetOutputDir(), platform::FromPath(m_output.Path()));
        EXPECT_EQ(first.IsDlgButtonChecked(CReportFirstPage::kIdFilter), 1);
        EXPECT_EQ(first.GetDlgItemText(CReportFirstPage::kIdFilterUpper), kFilterUpper);
        EXPECT_EQ(first.GetDlgItemText(CReportFirstPage::kIdFilterLower), kFilterLower);
        EXPECT_TRUE(first.GetDlgItem(CReportFirstPage::kIdFilterUpper)->IsEnabled()) << "the limits may be changed";
        for (const unsigned id : wizard.ticked) {
            EXPECT_EQ(first.IsDlgButtonChecked(id), 1) << id;
        }
        for (const unsigned id : wizard.cleared) {
            EXPECT_EQ(first.IsDlgButtonChecked(id), 0) << id;
        }
        for (const unsigned id : {CReportFirstPage::kIdTrend, CReportFirstPage::kIdCustomTrend,
                                  CReportFirstPage::kIdHarmTrend}) {
            EXPECT_EQ(first.IsDlgButtonChecked(id), 1) << id;
            EXPECT_TRUE(first.GetDlgItem(id)->IsEnabled()) << id;
        }
        Press(sheet, ui::kIdWizardNext);
        ASSERT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_EQ(CellsOf(sheet.GetTrendPage().GetGrid()), m_cells) << "the trend table's ticks";
        Press(sheet, ui::kIdWizardNext);
        ASSERT_EQ(sheet.GetActiveIndex(), 2);
        CHarmSelectWnd& selector = *sheet.GetHarmPage(0).GetSelector(0);
        ASSERT_TRUE(PumpUntil([&] { return selector.GetRowCount() > 0; }));
        EXPECT_EQ(RowsOf(selector), m_harmRows) << "the harmonic trend charts";
        Press(sheet, ui::kIdWizardNext);
        Press(sheet, ui::kIdWizardNext);
        ASSERT_EQ(sheet.GetActiveIndex(), 4);
    }

    testsupport::TempDir m_data;
    testsupport::TempDir m_output;
    std::vector<std::function<void(CReportSheet&)>> m_steps;
    std::size_t m_opened = 0;
    int m_level = 0;
    TrendCells m_cells;
    HarmRows m_harmRows;
};

const Wizard kWizards[] = {
    {"spreadsheet report", kCmdExcelReport, 6096, {CBasicPage2::kIdItic}, {CBasicPage2::kIdSpectrum}},
    {"RTF report", kCmdWordReport, 6093, {CBasicPage::kIdEvent}, {}},
};

// The disk full where the report goes: told in words, and the wizard back as the
// user left it, again after a second Finish meets the same; Cancel ends it, and
// nothing is written.
TEST_F(ReportAgainTest, AFailedReportBringsItsWizardBackAsTheUserLeftItAndCancelEndsIt) {
    for (const Wizard& wizard : kWizards) {
        SCOPED_TRACE(wizard.name);
        const testsupport::WriteFault full(m_output.Path(), ENOSPC);
        Run(wizard, {[&](CReportSheet& sheet) { SetEverything(sheet, wizard); },
                     [&](CReportSheet& sheet) {
                         ExpectEverythingAsSet(sheet, wizard);
                         Press(sheet, ui::kIdWizardFinish);
                     },
                     [&](CReportSheet& sheet) {
                         ExpectEverythingAsSet(sheet, wizard);
                         Press(sheet, ui::kIdCancel);
                     }});
        ASSERT_EQ(Boxes().shown.size(), 2u) << "the two failures, and nothing after the cancel";
        for (const ui::MessageBoxRequest& box : Boxes().shown) {
            EXPECT_NE(box.text.find(SystemErrorText(ENOSPC)), std::wstring::npos) << platform::WideToUtf8(box.text);
        }
        EXPECT_EQ(Frame().GetReportResult(), 0);
        EXPECT_TRUE(fs::is_empty(m_output.Path())) << "something was written";
    }
}

// The cause gone while the wizard is back (room made on the disk): Finish makes the
// report where the user chose.
TEST_F(ReportAgainTest, TheWizardBackMakesTheReportOnceTheCauseIsGone) {
    for (const Wizard& wizard : kWizards) {
        SCOPED_TRACE(wizard.name);
        std::optional<testsupport::WriteFault> full;
        full.emplace(m_output.Path(), ENOSPC);
        Run(wizard, {[&](CReportSheet& sheet) { SetEverything(sheet, wizard); },
                     [&](CReportSheet& sheet) {
                         ExpectEverythingAsSet(sheet, wizard);
                         full.reset();
                         Press(sheet, ui::kIdWizardFinish);
                     }});
        ASSERT_EQ(Boxes().shown.size(), 2u) << "the failure, then the report's result";
        EXPECT_EQ(Frame().GetReportResult(), 1) << platform::WideToUtf8(Boxes().shown.back().text);
        EXPECT_EQ(platform::ToPath(Frame().GetReportPath()).parent_path(), m_output.Path());
        EXPECT_TRUE(fs::exists(platform::ToPath(Frame().GetReportPath())));
        fs::remove_all(platform::ToPath(Frame().GetReportPath()));
    }
}

}  // namespace
}  // namespace apptest
