// The data selection tells, beside the memory figures, how the memory check goes for
// the chosen stretch: held whole, shown from the index files (every tenth record) and
// why, or refused by which limit; the frame's status bar says so while data from the
// index files are shown.
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/statusbr.h>

#include "AppTestSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/NewDataSelectDlg.h"
#include "controls/ControlDrawing.h"
#include "platform/base/Encoding.h"
#include "platform/base/MemoryStatus.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/RibbonBar.h"
#include "core/TextJoin.h"
#include "tests/support/LanguageChoice.h"
#include "tests/support/MemoryScene.h"
#include "tests/support/TempDir.h"
#include "tools/gen/SampleSite.h"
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

// The words the dialog shows for each way the memory check goes, in both languages,
// with the machine's memory, its control group and its address-space limit read as
// the program reads them; the whole record chosen, then OK pressed. One message a
// way, beside figures that agree with it: a stretch that fits shows none; the index
// files and the machine's load say which sends the data there; a limit that refuses
// says which limit, and OK tells it and stays; "not enough memory" only where not
// even the index files fit. The span to open never exceeds the record.
TEST_F(DataSelectDlgTest, EachWayTheMemoryCheckGoesReadsAsOneMessage) {
    testsupport::TempDir dir;
    const std::uint64_t data = WriteDayOfBlocks(dir.Path());
    constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
    constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
    const auto of = [data](double share) { return static_cast<std::uint64_t>(share * static_cast<double>(data)); };
    using testsupport::MemoryScene;
    const std::uint64_t mapped = kGiB;
    const MemoryScene desktop = MemoryScene::Machine(16 * kGiB, 12 * kGiB);
    // A control group whose limit leaves `room` beyond the toolkit's headroom.
    const auto group = [&](std::uint64_t limit, std::uint64_t room) {
        return desktop.WithGroupLimit(limit, limit - platform::kToolkitMemory - room);
    };
    const auto addressSpace = [&](std::uint64_t room) {
        return desktop.WithAddressSpaceLimit(mapped + platform::kToolkitAddressSpace + room, mapped);
    };
    const std::uint64_t groupLimit = std::max<std::uint64_t>(of(40.0), 256 * kMiB);
    enum class Box { None, Question, Refusal };
    struct Case {
        const char* name;
        MemoryScene memory;
        unsigned notice;  // 0: none
        const wchar_t* inUse;  // the share in use the notice names, or null
        Box box;
        bool wholeSpan;  // the span to open is the record's, else shorter (or none)
    };
    const Case cases[] = {
        {"plenty of memory", desktop, 0, nullptr, Box::None, true},
        {"more than the open may use: the index files", MemoryScene::Machine(of(4.0), of(1.0)), 10430, nullptr,
         Box::Question, false},
        {"85 % of the computer's memory in use", MemoryScene::Machine(of(20.0), of(3.01)), 10680, L"85",
         Box::Question, true},
        {"89 % of the control group's memory in use", group(groupLimit, groupLimit - groupLimit * 89 / 100), 10681,
         L"89", Box::Question, true},
        {"the address-space limit holds the index files only", addressSpace(of(0.5)), 10430, nullptr, Box::Question,
         false},
        {"not even the index files fit the free memory", MemoryScene::Machine(of(0.2), of(0.1)), 10295, nullptr,
         Box::Question, false},
        {"little free memory on a loaded machine", MemoryScene::Machine(24 * kGiB, of(0.01)), 10295, nullptr,
         Box::Question, false},
        {"the address-space limit leaves a twentieth", addressSpace(of(0.05)), 10682, nullptr, Box::Refusal, false},
        {"the control group's limit leaves a twentieth", group(std::max<std::uint64_t>(of(4.0), 256 * kMiB), of(0.05)),
         10683, nullptr, Box::Refusal, false},
        {"the address-space limit leaves nothing", addressSpace(0), 10684, nullptr, Box::Refusal, false},
        {"the control group's limit leaves nothing", group(256 * kMiB, 0), 10685, nullptr, Box::Refusal, false},
    };
    for (const int language : {0, 1}) {
        WriteProgramFile("Language/Language.xml",
                         testsupport::WithLanguageChosen(ReadProgramFile("Language/Language.xml"), language));
        Restart();
        for (const Case& row : cases) {
            SCOPED_TRACE(std::string(row.name) + (language == 0 ? " (Chinese)" : " (English)"));
            MemoryFiguresDlg dialog(testsupport::ReadMemoryScene(row.memory));
            ASSERT_TRUE(dialog.SetDataPath(platform::FromPath(dir.Path())));
            std::wstring shown;
            std::wstring span;
            std::wstring recordSpan;
            ui::SetDialogResponder([&](ui::Dialog&) {
                dialog.GetSlider().SetPosition(0.0, 1.0);
                ui::SendMessage(&dialog, kMsgRangeChanged);
                shown = dialog.GetMemoryLabel().GetText();
                span = dialog.GetDlgItemText(CNewDataSelectDlg::kShownSpan);
                recordSpan = dialog.GetDlgItemText(CNewDataSelectDlg::kRecordSpan);
                Boxes().Clear();
                Boxes().answer = ui::kIdYes;
                dialog.OnOK();
                return true;
            });
            const int ended = dialog.DoModal();
            ui::SetDialogResponder(nullptr);

            const std::wstring notice =
                row.notice == 0 ? std::wstring() : FillTextFields(String(row.notice), {row.inUse ? row.inUse : L""});
            const std::size_t lineBreak = shown.find(L'\n');
            EXPECT_EQ(lineBreak == std::wstring::npos ? std::wstring() : shown.substr(lineBreak + 1), notice)
                << "one message beside the figures: " << platform::WideToUtf8(shown);
            // "Not enough memory" only where not even the index files fit.
            EXPECT_EQ(shown.find(String(10295)) != std::wstring::npos, row.notice == 10295)
                << platform::WideToUtf8(shown);
            if (row.inUse != nullptr) {
                EXPECT_NE(shown.find(language == 0 ? std::wstring(L"已使用 ") + row.inUse + L"%"
                                                   : std::wstring(L"is ") + row.inUse + L" % in use"),
                          std::wstring::npos)
                    << platform::WideToUtf8(shown);
            }
            EXPECT_EQ(span == recordSpan, row.wholeSpan) << platform::WideToUtf8(span) << " of "
                                                         << platform::WideToUtf8(recordSpan);
            if (row.notice == 10684 || row.notice == 10685) {
                EXPECT_EQ(span, L"00:00:00");
            }
            switch (row.box) {
            case Box::None:
                EXPECT_TRUE(Boxes().shown.empty());
                EXPECT_EQ(ended, ui::kIdOk);
                break;
            case Box::Question:
                ASSERT_EQ(Boxes().shown.size(), 1u);
                EXPECT_EQ(Boxes().shown[0].text.rfind(notice + L"\n\n", 0), 0u)
                    << platform::WideToUtf8(Boxes().shown[0].text);
                EXPECT_NE(Boxes().shown[0].text.find(String(row.notice == 10295 ? 10288 : 10686)), std::wstring::npos)
                    << "Yes says what it does: " << platform::WideToUtf8(Boxes().shown[0].text);
                EXPECT_EQ(ended, ui::kIdOk) << "Yes opens it";
                break;
            case Box::Refusal:
                ASSERT_EQ(Boxes().shown.size(), 1u);
                EXPECT_EQ(Boxes().shown[0].text, notice) << "the refusal, without a question";
                EXPECT_EQ(ended, ui::kIdCancel) << "the dialog stays";
                break;
            }
        }
    }
}

// The label over the slider, in both languages, holds its lines whole: as wide and
// as high as they are, none wrapped inside its value, within the slider's ends
// (clear of the dialog's edges) wherever the stretch lies; the longest span and size
// it can say fit the slider. It once wrapped "3天 / 00:00:00" and cut its third line.
TEST_F(DataSelectDlgTest, TheSpanAndSizeLabelHoldsItsLinesWithinTheSlider) {
    testsupport::TempDir dir;
    ASSERT_TRUE(gen::WriteSampleStatisticFolder(dir.Path()));
    for (const int language : {0, 1}) {
        WriteProgramFile("Language/Language.xml",
                         testsupport::WithLanguageChosen(ReadProgramFile("Language/Language.xml"), language));
        Restart();
        SCOPED_TRACE(language == 0 ? "Chinese" : "English");
        MemoryFiguresDlg dialog(platform::MemoryStatus{std::uint64_t{12} << 30, std::uint64_t{16} << 30});
        ASSERT_TRUE(dialog.SetDataPath(platform::FromPath(dir.Path())));
        ui::SetDialogResponder([&](ui::Dialog&) {
            const wxRect slider = dialog.GetSlider().GetWx()->GetRect();
            for (const auto& [from, to] : {std::pair{0.0, 1.0}, std::pair{0.0, 0.0}, std::pair{1.0, 1.0},
                                           std::pair{0.5, 0.75}}) {
                dialog.GetSlider().SetPosition(from, to);
                ui::SendMessage(&dialog, kMsgRangeChanged);
                const std::wstring text = dialog.GetSizeLabel().GetText();
                const gfx::Size lines = controls::TextLabelExtent(text);
                const wxRect label = dialog.GetSizeLabel().GetWx()->GetRect();
                const std::string what = platform::WideToUtf8(text) + " at " + std::to_string(from) + "-" +
                                         std::to_string(to);
                EXPECT_GE(label.width, lines.width) << what << " wraps";
                EXPECT_GE(label.height, lines.height) << what << " is cut";
                EXPECT_GE(label.x, slider.x) << what << " runs past the slider's start";
                EXPECT_LE(label.GetRight(), slider.GetRight()) << what << " runs past the slider's end";
                EXPECT_LT(label.GetBottom(), slider.y) << what << " covers the slider";
            }
            const gfx::Size longest =
                controls::TextLabelExtent(CNewDataSelectDlg::SizeLabelText(9999 * 86400 + 86399, 99999.99 * 1048576));
            EXPECT_LE(longest.width, slider.width) << "the longest span and size";
            dialog.OnCancel();
            return true;
        });
        dialog.DoModal();
        ui::SetDialogResponder(nullptr);
    }
}

// A process whose memory figures fall once its dialog is up: the stretch is proposed
// before the dialog shows, every drag weighs it after.
class GrowingProcessDlg : public CNewDataSelectDlg {
public:
    GrowingProcessDlg(testsupport::MemoryScene before, testsupport::MemoryScene after)
        : m_before(std::move(before)), m_after(std::move(after)) {}

protected:
    platform::MemoryStatus QueryMemory() const override {
        return testsupport::ReadMemoryScene(m_queries++ == 0 ? m_before : m_after);
    }

private:
    testsupport::MemoryScene m_before;
    testsupport::MemoryScene m_after;
    mutable int m_queries = 0;
};

// Under an address-space limit and under a control group's limit that hold only a
// part of the record, the stretch proposed still opens, held whole and without a
// question, when the user has dragged to the whole record and back to it, though
// the dialog's own windows and drawing took memory meanwhile: the proposal leaves a
// margin. Without it the span offered needed the very memory available
// ("4.69 MB / 4.69 MB") and was refused after one drag.
TEST_F(DataSelectDlgTest, TheProposedStretchOpensAfterADragAwayAndBack) {
    // The sample's three days, 66.54 MB.
    testsupport::TempDir dir;
    ASSERT_TRUE(gen::WriteSampleStatisticFolder(dir.Path()));
    CDataSelection record;
    ASSERT_EQ(record.Read(platform::FromPath(dir.Path())), CDataSelection::Description::Usable);
    record.SetPresentBlocks(record.GetBlockCount());
    const std::uint64_t data = record.GetTotalSize();
    constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
    constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
    using testsupport::MemoryScene;
    const MemoryScene desktop = MemoryScene::Machine(16 * kGiB, 12 * kGiB);
    const std::uint64_t mapped = kGiB;
    // Room for half the record whole beyond the toolkit's headroom; the control
    // group's limit 140 MB, of which the room is more than the fifth the machine-load
    // rule asks to be free.
    const std::uint64_t room = data / 2;
    const std::uint64_t asLimit = mapped + platform::kToolkitAddressSpace + room;
    const std::uint64_t groupLimit = 140 * kMiB;
    const std::uint64_t held = groupLimit - platform::kToolkitMemory - room;
    // What the dialog took once up, of the room: a tenth of it.
    const std::uint64_t taken = room / 10;
    struct Case {
        const char* name;
        MemoryScene before;
        MemoryScene after;
    };
    const Case cases[] = {
        {"an address-space limit", desktop.WithAddressSpaceLimit(asLimit, mapped),
         desktop.WithAddressSpaceLimit(asLimit, mapped + taken)},
        {"a control group's limit", desktop.WithGroupLimit(groupLimit, held),
         desktop.WithGroupLimit(groupLimit, held + taken)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        GrowingProcessDlg dialog(row.before, row.after);
        ASSERT_TRUE(dialog.SetDataPath(platform::FromPath(dir.Path())));
        const double start = dialog.GetStartFrac();
        const double end = dialog.GetEndFrac();
        EXPECT_EQ(start, 0.0);
        EXPECT_GT(end, 0.3) << "the start of the record that fits";
        EXPECT_LT(end, 0.5) << "the start of the record that fits";
        ui::SetDialogResponder([&](ui::Dialog&) {
            for (const auto& [from, to] : {std::pair{0.0, 1.0}, std::pair{start, end}}) {
                dialog.GetSlider().SetPosition(from, to);
                ui::SendMessage(&dialog, kMsgRangeChanged);
            }
            Boxes().Clear();
            dialog.OnOK();
            return true;
        });
        const int ended = dialog.DoModal();
        ui::SetDialogResponder(nullptr);
        EXPECT_TRUE(Boxes().shown.empty()) << "asked or refused: "
                                           << (Boxes().shown.empty() ? "" : platform::WideToUtf8(Boxes().shown[0].text));
        EXPECT_EQ(ended, ui::kIdOk);
        EXPECT_EQ(dialog.GetEndFrac(), end) << "the stretch opened is the one proposed";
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
