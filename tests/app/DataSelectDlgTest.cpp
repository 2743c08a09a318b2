// The data selection tells, beside the memory figures, when the chosen stretch will
// be shown from the index files (every tenth record) because the memory available
// cannot hold its block data; it warns by the same rule, and the frame's status bar
// says so while such data are shown.
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/statusbr.h>

#include "AppTestSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/NewDataSelectDlg.h"
#include "platform/base/Encoding.h"
#include "platform/base/MemoryStatus.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/RibbonBar.h"
#include "tests/support/TempDir.h"
#include "tools/gen/StatisticFolder.h"

namespace apptest {
namespace {

using DataSelectDlgTest = AppTest;

class MemoryFiguresDlg : public CNewDataSelectDlg {
public:
    explicit MemoryFiguresDlg(platform::MemoryStatus figures) : m_figures(figures) {}

protected:
    platform::MemoryStatus QueryMemory() const override { return m_figures; }

private:
    platform::MemoryStatus m_figures;
};

// A day of K7900 block data (with its index files) in the folder; the bytes of its
// block data.
std::uint64_t WriteDayOfBlocks(const std::filesystem::path& folder) {
    gen::StatisticFolderOptions options;
    options.deviceType = L"K7900";
    options.records = 1440;
    options.blockCountPerFile = 720;
    EXPECT_TRUE(gen::WriteStatisticFolder(folder, options));
    return static_cast<std::uint64_t>(gen::BlockSizeOf(options.items)) * options.blockTypeCount * options.records;
}

TEST_F(DataSelectDlgTest, SaysWhenTheStretchIsShownAtTheIndexResolution) {
    testsupport::TempDir dir;
    const std::uint64_t dataBytes = WriteDayOfBlocks(dir.Path());
    const std::wstring notice = L"所选数据超出可用内存，将以索引数据显示（十分之一分辨率）";
    constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
    // The stretch proposed fits the memory; the user may then widen it to the whole
    // record (`whole`).
    struct Case {
        const char* name;
        platform::MemoryStatus memory;
        bool whole;
        bool told;
    };
    const Case cases[] = {
        {"plenty of memory", {16 * kGiB, 24 * kGiB}, true, false},
        {"less than the data: the stretch proposed", {dataBytes / 2, 2 * dataBytes}, false, false},
        {"less than the data: the whole record chosen", {dataBytes / 2, 2 * dataBytes}, true, true},
        {"little of the machine's memory free", {kGiB, 24 * kGiB}, false, true},
    };
    for (const Case& row : cases) {
        MemoryFiguresDlg dialog(row.memory);
        ASSERT_TRUE(dialog.SetDataPath(platform::FromPath(dir.Path()))) << row.name;
        std::wstring shown;
        WhenModalOpens([&](wxDialog&) {
            if (row.whole) {
                dialog.GetSlider().SetPosition(0.0, 1.0);
                ui::SendMessage(&dialog, kMsgRangeChanged);
            }
            shown = dialog.GetMemoryLabel().GetText();
            dialog.EndDialog(ui::kIdCancel);
        });
        dialog.DoModal();
        EXPECT_EQ(shown.find(notice) != std::wstring::npos, row.told) << row.name << ": " << platform::WideToUtf8(shown);
        // The memory warning goes with the index resolution, never without it.
        EXPECT_EQ(shown.find(String(10295)) != std::wstring::npos, row.told)
            << row.name << ": " << platform::WideToUtf8(shown);
    }
}

// A stretch that the process's limits (an address-space limit, a control group's)
// leave no room for even at the index resolution is refused in words: OK tells the
// user so and the dialog stays, where the machine's free memory alone only asks
// whether to open it anyway; the memory shown is the room the limits leave.
TEST_F(DataSelectDlgTest, AStretchTheProcessLimitsCannotHoldIsRefusedInWords) {
    testsupport::TempDir dir;
    const std::uint64_t dataBytes = WriteDayOfBlocks(dir.Path());
    constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
    struct Case {
        const char* name;
        platform::MemoryStatus memory;
        bool refused;
        bool opens;  // OK ends the dialog (else it stays)
    };
    const Case cases[] = {
        {"the limits leave no room", {16 * kGiB, 24 * kGiB, dataBytes / 100}, true, false},
        {"the limits hold a tenth: the index files", {16 * kGiB, 24 * kGiB, dataBytes / 2}, false, true},
        {"no limits, little free memory", {dataBytes / 100, 24 * kGiB}, false, true},
    };
    Boxes().answer = ui::kIdYes;  // open anyway when only warned
    for (const Case& row : cases) {
        MemoryFiguresDlg dialog(row.memory);
        ASSERT_TRUE(dialog.SetDataPath(platform::FromPath(dir.Path()))) << row.name;
        std::wstring shown;
        // OK pressed on the whole record; a dialog that stays ends with Cancel.
        ui::SetDialogResponder([&](ui::Dialog&) {
            dialog.GetSlider().SetPosition(0.0, 1.0);
            ui::SendMessage(&dialog, kMsgRangeChanged);
            shown = dialog.GetMemoryLabel().GetText();
            Boxes().Clear();
            dialog.OnOK();
            return true;
        });
        const int ended = dialog.DoModal();
        ui::SetDialogResponder(nullptr);
        EXPECT_EQ(shown.find(String(10295)) != std::wstring::npos, true) << row.name << ": " << platform::WideToUtf8(shown);
        ASSERT_EQ(Boxes().shown.size(), 1u) << row.name;
        EXPECT_EQ(Boxes().shown[0].text == String(10295), row.refused) << row.name << ": the refusal, without a question";
        EXPECT_EQ(ended == ui::kIdOk, row.opens) << row.name;
        if (row.refused) {
            EXPECT_NE(shown.find(FormatDataSize(0.9 * static_cast<double>(dataBytes / 100))), std::wstring::npos)
                << row.name << ": the memory shown is the limits' room: " << platform::WideToUtf8(shown);
        }
    }
}

// After the load the views say that they show the data at the index resolution (in
// the status bar beside the wiring), for as long as they do; a load held whole says
// nothing of it.
TEST_F(DataSelectDlgTest, TheStatusBarSaysWhenTheDataAreShownAtTheIndexResolution) {
    testsupport::TempDir dir;
    const std::uint64_t dataBytes = WriteDayOfBlocks(dir.Path());
    FolderChoice choice(dir.Path());
    ui::SetDialogResponder([](ui::Dialog& dialog) {
        if (auto* selection = dynamic_cast<CNewDataSelectDlg*>(&dialog)) {
            // The whole record, whatever was proposed.
            selection->GetSlider().SetPosition(0.0, 1.0);
            ui::SendMessage(selection, kMsgRangeChanged);
            selection->OnOK();
            return true;
        }
        return false;
    });
    Boxes().answer = ui::kIdYes;  // open anyway when warned
    const std::wstring notice = String(10431);
    constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
    struct Case {
        const char* name;
        platform::MemoryStatus memory;
        bool index;
    };
    const Case cases[] = {
        {"memory short: the index files", {dataBytes / 2, 2 * dataBytes}, true},
        {"plenty of memory: the block files whole", {16 * kGiB, 24 * kGiB}, false},
    };
    for (const Case& row : cases) {
        platform::SetMemoryStatusSource([memory = row.memory] { return memory; });
        Boxes().Clear();
        ASSERT_TRUE(Frame().GetRibbonBar()->ClickButton(kCmdOpenLocal)) << row.name;
        Drain();
        platform::SetMemoryStatusSource({});
        ASSERT_EQ(Frame().IsStatisticLoaded(), 1) << row.name;
        EXPECT_EQ(Frame().GetStatisticModel().GetFullResolution(), row.index ? 0u : 1u) << row.name;
        const std::wstring status =
            Frame().GetFrame()->GetStatusBar()->GetStatusText(CMainFrame::kStatusDataPane).ToStdWstring();
        EXPECT_EQ(status.find(notice) != std::wstring::npos, row.index) << row.name << ": " << platform::WideToUtf8(status);
        EXPECT_EQ(Boxes().shown.size(), row.index ? 1u : 0u) << row.name << ": the memory warning";
    }
    ui::SetDialogResponder(nullptr);
    // The record goes with the frame before its folder does.
    ui::SendMessage(&Frame(), ui::kMsgClose, kCloseReasonLanguageRestart, 0);
    Restart();
}

}  // namespace
}  // namespace apptest
