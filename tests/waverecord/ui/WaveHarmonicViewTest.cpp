// The harmonic trend view and its attribute panel under a virtual display, on a
// generated record with a DC offset: the panel driven through the window layer, the
// values read back through the view's attached series and its exported table
// against the generator's, the order slots with their colours, the colour popup,
// channel and range changes (a short range leaves the view as it was and still
// reaches the other views), the colour scheme and the pane registration.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include <wx/choice.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>

#include "lib/viewer/data/LineStyleInfo.h"
#include "lib/viewer/data/RowItem.h"
#include "lib/viewer/data/Tracelume.h"
#include "platform/base/Encoding.h"
#include "platform/ui/ColorChooser.h"
#include "platform/ui/Frame.h"
#include "platform/ui/InputMessages.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "tests/support/TempDir.h"
#include "tests/ui/Clicks.h"
#include "tests/ui/EventPump.h"
#include "tests/waverecord/WaveRecordFixture.h"
#include "waverecord/WaveSelection.h"
#include "waverecord/WaveText.h"
#include "waverecord/ui/WaveHarmonicWaveStatisticView.h"
#include "waverecord/ui/WaveMainView.h"
#include "waverecord/ui/WaveOrginalViewFrame.h"
#include "waverecord/ui/WaveStatisticMainFrame.h"
#include "waverecord/ui/WaveViewHost.h"

namespace {

using Panel = CWaveHarmWaveTendencyAttribDlg;

// A second statistic view that keeps the events it hears.
class ListeningView : public CWavePaneView {
public:
    // Both listening kinds, 5972 and 5979, write to this one list, so one event sent to every view
    // adds two entries. It is static and outlives a test, which is why SetUp empties it.
    static inline std::vector<WavePaneCommand> s_events;
    ui::LResult WindowProc(unsigned message, ui::WParam wParam, ui::LParam lParam) override
    {
        if (message == CWaveStatisticMainFrame::kMsgViewEvent) {
            // The command is copied, because wParam points at an object that belongs to the sender
            // and may be gone once the message returns.
            s_events.push_back(*reinterpret_cast<const WavePaneCommand*>(wParam));
            return 1;
        }
        return CWavePaneView::WindowProc(message, wParam, lParam);
    }
};

struct Curve {
    std::wstring name;
    std::uint32_t colour;
};

class WaveHarmonicViewTest : public testing::Test {
protected:
    // One record serves all tests of the suite. The two offsets go into the options before the
    // record is generated from them, so that the DC tests have values other than zero to compare
    // with.
    static void SetUpTestSuite()
    {
        gen::WaveRecordOptions options = wavetest::ShortRecord();
        options.signals[0].dc = 4.0;
        options.signals[6].dc = 0.5;
        s_record = std::make_unique<wavetest::GeneratedRecord>(options);
    }
    static void TearDownTestSuite() { s_record.reset(); }

    void SetUp() override
    {
        wavetest::SetWaveSystemIni("");
        // Any message box is answered with OK at once, so no test can hang waiting for a user.
        ui::SetMessageBoxResponder([](const ui::MessageBoxRequest&) { return ui::kIdOk; });
        RegisterHarmonicTrendView();
        // The view kinds are registered before the record is opened, since opening it is what
        // creates the panes that SetUp then waits for.
        RegisterWaveView(5972, [] { return std::make_unique<ListeningView>(); });
        RegisterWaveView(5979, [] { return std::make_unique<ListeningView>(); });
        ListeningView::s_events.clear();
        ASSERT_TRUE(m_frame.Create(L"Ondrava"));
        m_frame.GetFrame()->SetSize(1300, 900);
        m_frame.ShowWindow(ui::kShow);
        m_main = std::make_unique<CWaveMainView>();
        ASSERT_TRUE(m_main->CreateChild(&m_frame.GetClientArea(), CWaveMainView::kControlId,
                                        ui::kStyleChild | ui::kStyleVisible, wxRect(0, 0, 1280, 860)));
        ASSERT_TRUE(m_main->Initialise());
        // The statistic frame appears only while events are being handled, so the test pumps until
        // it exists before a record is opened into it.
        ASSERT_TRUE(uitest::PumpUntil([this] { return m_main->GetStatisticFrame() != nullptr; }));
        const std::wstring path = s_record->Folder();
        // The message carries the address of the local path, which is valid here because
        // SendMessage returns only after the message was handled.
        ASSERT_EQ(ui::SendMessage(m_main.get(), CWaveMainView::kMsgOpenRecord, reinterpret_cast<ui::WParam>(&path), 0),
                  1);
        CWaveStatisticMainFrame* area = m_main->GetStatisticFrame();
        // The record's own two panes must be there before the harmonic view is added, so the order
        // of the panes does not depend on timing.
        ASSERT_TRUE(uitest::PumpUntil([area] { return area->Panes().GetPaneCount() >= 2; }));
        ASSERT_EQ(ui::SendMessage(area, CWaveStatisticMainFrame::kMsgAddView, CWaveHarmonicWaveStatisticView::kKind, 3),
                  1);
        // Walks all panes until the id turns negative. The cast passes over the listening views,
        // which leaves the harmonic view just added.
        for (int id = area->Panes().GetFirstPaneId(); id >= 0; id = area->Panes().GetNextPaneId(id)) {
            if (auto* view = dynamic_cast<CWaveHarmonicWaveStatisticView*>(area->Panes().GetView(id))) {
                m_view = view;
            }
        }
        ASSERT_NE(m_view, nullptr);
        Settle();
    }

    void TearDown() override
    {
        // The main view is a child of the frame's client area, so it is destroyed and released
        // before the frame. The responder and the system ini are global and are put back for the
        // next test.
        m_main->DestroyWindow();
        m_main.reset();
        m_frame.DestroyWindow();
        ui::SetMessageBoxResponder({});
        ui::SetColorChooserResponder({});
        wavetest::SetWaveSystemIni("");
    }

    static void Settle()
    {
        int spins = 0;
        // No condition is awaited here: the predicate turns true on its 31st call, which gives
        // posted messages and repaints that many rounds to finish.
        uitest::PumpUntil([&spins] { return ++spins > 30; });
    }

    Panel& ThePanel() { return m_view->GetPanel(); }

    void Choose(unsigned id, int index)
    {
        // The index is a place in the list, not an order number. SetSelection raises no event in
        // wxWidgets, so the selection message is sent by hand afterwards, when the dialog can
        // already read the new choice. A failed ASSERT leaves this helper only, not the calling
        // test.
        auto* list = ThePanel().GetItem<wxChoice>(id);
        ASSERT_NE(list, nullptr) << id;
        list->SetSelection(index);
        ui::SendMessage(&ThePanel(), ui::kMsgCommand, ui::MakeWParam(id, ui::kNotifySelChange), 0);
        Settle();
    }
    void ChooseGroup(int group)
    {
        const auto groups = harmtrend::Groups();
        // The list is expected to hold the groups in the order of harmtrend::Groups(), so the
        // position found there is the index to select. The group must be one of them: an unknown
        // one would give an index past the last group.
        const auto found = std::find_if(groups.begin(), groups.end(), [group](const harmtrend::Group& g) { return g.group == group; });
        Choose(Panel::kItemCombo, static_cast<int>(found - groups.begin()));
    }
    // What the toolkit does on a click: the button changes, then tells its dialog.
    void Click(unsigned id, bool value = true)
    {
        wxWindow* control = ThePanel().GetDlgItem(id);
        ASSERT_NE(control, nullptr) << id;
        // A radio button is always set, whatever value says, as a click cannot clear it. Only
        // check boxes use value, and other controls just get the message.
        if (auto* radio = dynamic_cast<wxRadioButton*>(control)) {
            radio->SetValue(true);
        } else if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
            box->SetValue(value);
        }
        ui::SendMessage(&ThePanel(), ui::kMsgCommand, ui::MakeWParam(id, ui::kNotifyClicked), 0);
        Settle();
    }
    // The id must belong to a control of the panel, as the result of the lookup is used directly.
    bool Enabled(unsigned id) { return ThePanel().GetDlgItem(id)->IsEnabled(); }
    bool Checked(unsigned id) { return ThePanel().IsDlgButtonChecked(id) != 0; }
    std::vector<std::wstring> Entries(unsigned id)
    {
        std::vector<std::wstring> entries;
        auto* list = ThePanel().GetItem<wxChoice>(id);
        // Without such a list the result is empty, so callers assert the size before they read an
        // entry.
        for (unsigned i = 0; list && i < list->GetCount(); ++i) {
            entries.push_back(list->GetString(i).ToStdWstring());
        }
        return entries;
    }

    // The curves the view's row draws, in the order they were attached.
    std::vector<Curve> Curves()
    {
        std::vector<Curve> curves;
        IRowItem* row = m_view->GetRow();
        // The styles are read afresh from the row on each call, so a test sees the curves as they
        // are after its last change. A view without a row gives an empty list.
        for (int i = 0; row && i < row->GetImpCount(); ++i) {
            CLineStyleInfo style;
            row->GetImpStyle(row->GetImp(i), &style);
            curves.push_back({style.m_name, style.m_lineColor});
        }
        return curves;
    }

    std::uint32_t SlotColour(int slot)
    {
        std::uint32_t colour = 0;
        // The view writes the colour through the pointer in wParam. Slots count from 1 here,
        // unlike the control ids, which are offsets from 0. If nothing answers, the colour stays
        // 0.
        ui::SendMessage(m_view, CWaveHarmonicWaveStatisticView::kMsgSlotColour, reinterpret_cast<ui::WParam>(&colour),
                        slot);
        return colour;
    }

    // Every value of a series of the view's record.
    static std::vector<float> Values(CWaveResultStore* store, int key, int kind)
    {
        // An empty result stands for a missing store as well as for a series without values.
        // Callers assert that it is not empty, since a loop over no values would pass without
        // checking anything.
        std::vector<float> values;
        if (!store) {
            return values;
        }
        const CWaveSeriesDescriptor series = store->GetDescriptor(key, kind);
        float value = 0.0f;
        // The series is read until ReadAt refuses an index, so the size of the result is the
        // number of values in the current range.
        for (std::int64_t i = 0; series.ReadAt(i, &value); ++i) {
            values.push_back(value);
        }
        return values;
    }

    static std::unique_ptr<wavetest::GeneratedRecord> s_record;
    ui::Frame m_frame;
    std::unique_ptr<CWaveMainView> m_main;
    // Not owned: the view lives in a pane of the main view and is gone once TearDown destroys
    // that.
    CWaveHarmonicWaveStatisticView* m_view = nullptr;
};

std::unique_ptr<wavetest::GeneratedRecord> WaveHarmonicViewTest::s_record;

constexpr int kAvg = CWaveResultStore::kAverage;

TEST_F(WaveHarmonicViewTest, ANewViewShowsTheVoltageDcOfTheCheckedChannels)
{
    EXPECT_TRUE(FindWaveView(CWaveHarmonicWaveStatisticView::kKind));
    const HarmTrendAttrib& record = m_view->GetAttrib();
    EXPECT_EQ(record.item, 6004);
    // 4 is the bit of the average alone, matching the AVG button checked below; MAX is bit 1. With
    // the four channels of 0x0F and one statistic this makes the four curves expected further
    // down.
    EXPECT_EQ(record.stats, 4);
    EXPECT_EQ(record.phases, 0x0F) << "the raw side's checked channels";
    EXPECT_EQ(m_view->GetItemId(), 6004u);
    const std::vector<float> dc = Values(m_view->GetStore(), 0, kAvg);
    ASSERT_FALSE(dc.empty());
    for (float value : dc) {
        EXPECT_NEAR(value, s_record->Expected("phase0.voltageDc"), 0.05);
    }
    EXPECT_EQ(Curves().size(), 4u) << "one average per channel";

    // The panel shows the view's record.
    EXPECT_EQ(ThePanel().GetSelectedGroup(), 6055);
    EXPECT_TRUE(Checked(Panel::kStatAvg));
    EXPECT_TRUE(Checked(Panel::kKindRms));
    EXPECT_FALSE(Enabled(Panel::kKFactor));
    // A DC value has no harmonic orders, so all six order lists are disabled, and so is the K
    // factor.
    for (int slot = 0; slot < 6; ++slot) {
        EXPECT_FALSE(Enabled(Panel::kFirstOrderCombo + slot)) << slot;
    }
    for (unsigned radio : {Panel::kPhaseL1, Panel::kPhaseL2, Panel::kPhaseL3, Panel::kPhaseN}) {
        EXPECT_FALSE(Enabled(radio)) << "several channels: no single phase" << radio;
    }
}

TEST_F(WaveHarmonicViewTest, OrdersAreDrawnInTheColoursOfTheSlotsThatChoseThem)
{
    // Going from DC to harmonics takes the panel from several channels to a single phase, here L1,
    // so the phase buttons become usable.
    ChooseGroup(6056);
    EXPECT_EQ(m_view->GetItemId(), 5981u);
    EXPECT_TRUE(Enabled(Panel::kPhaseL1));
    EXPECT_TRUE(Checked(Panel::kPhaseL1));
    EXPECT_TRUE(Checked(Panel::kKindRms));
    const std::vector<std::wstring> entries = Entries(Panel::kFirstOrderCombo);
    // Slot 1 is set to list index 7 below, so the list needs at least eight entries: OFF and the
    // orders 1 to 7.
    ASSERT_GE(entries.size(), 8u);
    EXPECT_EQ(entries[0], L"OFF");
    EXPECT_EQ(entries[1], L"1");
    EXPECT_EQ(m_view->GetAttrib().orders[5], 6) << "orders 1 to 6 in the six slots";

    // Slots 7, off, 3, off, 5, 2: each curve in its slot's colour.
    const int chosen[6] = {7, 0, 3, 0, 5, 2};
    for (int slot = 0; slot < 6; ++slot) {
        Choose(Panel::kFirstOrderCombo + slot, chosen[slot]);
    }
    const HarmTrendAttrib& record = m_view->GetAttrib();
    EXPECT_EQ(std::vector<int>(record.orders.begin(), record.orders.begin() + 6), (std::vector<int>{7, 0, 3, 0, 5, 2}));
    const std::vector<Curve> curves = Curves();
    ASSERT_EQ(curves.size(), 4u);
    // Slots that are off draw nothing, so the curve number and the slot number drift apart: orders
    // 7, 0, 3, 0, 5, 2 leave curves 0 to 3 for slots 1, 3, 5 and 6. Colours taken by curve number
    // would fail from the second curve on.
    const int slots[4] = {1, 3, 5, 6};
    const wchar_t* orders[4] = {L"07", L"03", L"05", L"02"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(curves[i].colour, SlotColour(slots[i])) << "curve " << i;
        EXPECT_NE(curves[i].name.find(orders[i]), std::wstring::npos) << i;
    }
    EXPECT_NE(SlotColour(1), SlotColour(3)) << "the scheme gives the slots different colours";

    // The values of the orders shown, against the signal.
    struct Case {
        int order;
        const char* expected;
    };
    for (const Case& c : {Case{7, "phase0.voltageHarmonic7"}, Case{5, "phase0.voltageHarmonic5"}}) {
        // Harmonic series are found by a key made of phase and order, whereas DC, THD and K factor
        // series are read with the phase number alone.
        const std::vector<float> values = Values(m_view->GetStore(), harmtrend::OrderKey(0, c.order), kAvg);
        ASSERT_FALSE(values.empty()) << c.order;
        for (float value : values) {
            EXPECT_NEAR(value, s_record->Expected(c.expected), 0.05) << c.order;
        }
    }

    // The export names a column per phase and slot, values by the signal.
    testsupport::TempDir folder;
    const std::wstring path = platform::FromPath(folder.Path());
    ASSERT_EQ(ui::SendMessage(m_view, CWaveStatisticMainFrame::kMsgExport, reinterpret_cast<ui::WParam>(&path), 0), 1);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        files.push_back(entry.path());
    }
    ASSERT_EQ(files.size(), 1u);
    const std::vector<std::wstring> lines = wavetest::CsvLines(files[0]);
    // The second line holds the column names and the third the first row of values, so three lines
    // are the least that can be checked.
    ASSERT_GE(lines.size(), 3u);
    const std::wstring pattern = WaveText(10142);
    const std::wstring h7 = L"L1" + WaveFillField(pattern, L"07"), h2 = L"L1" + WaveFillField(pattern, L"02");
    // The column must be found before its position is compared, as npos is no position.
    ASSERT_NE(lines[1].find(h7), std::wstring::npos) << lines[1];
    EXPECT_LT(lines[1].find(h7), lines[1].find(h2)) << "columns in slot order";
    std::wistringstream row(lines[2]);
    std::vector<std::wstring> cells;
    for (std::wstring cell; std::getline(row, cell, L',');) {
        cells.push_back(cell);
    }
    // One leading cell, then one for each slot in use: orders 7, 3, 5 and 2 fill cells 1 to 4, so
    // order 5 is in cell 3. The slots that are off get no column.
    ASSERT_EQ(cells.size(), 5u) << lines[2];
    EXPECT_NEAR(std::stod(cells[1]), s_record->Expected("phase0.voltageHarmonic7"), 0.05);
    EXPECT_NEAR(std::stod(cells[3]), s_record->Expected("phase0.voltageHarmonic5"), 0.05);
}

TEST_F(WaveHarmonicViewTest, TheColourPopupRecoloursTheSlotsCurve)
{
    ChooseGroup(6056);
    const std::uint32_t before = SlotColour(2);
    // Click slot 2's swatch, then a colour of the popup.
    wxWindow* swatch = ThePanel().GetDlgItem(Panel::kFirstSwatch + 1);
    ASSERT_NE(swatch, nullptr);
    CColorPopup& popup = ThePanel().GetColorPopup();
    std::uint32_t picked = controls::ColorPopupLayout::Swatches()[0];
    // The picked colour must differ from the present one, or the checks below could not tell a
    // change from none. The second swatch is taken when the first is already the slot's colour.
    if (picked == before) {
        picked = controls::ColorPopupLayout::Swatches()[1];
    }
    const int index = picked == controls::ColorPopupLayout::Swatches()[0] ? 0 : 1;
    uitest::ClickWithMouse(swatch);
    Settle();
    EXPECT_EQ(ThePanel().GetColorSlot(), 2);
    ASSERT_TRUE(popup.IsOpen());
    EXPECT_EQ(popup.GetCurrentColor(), before);
    // The point comes from the popup's own layout, so the click still hits the swatch if the
    // layout changes. The popup takes the choice when the button is released, so that message
    // alone is enough.
    const gfx::Point centre = controls::ColorPopupLayout::Centre({controls::ColorPopupPart::Swatch, index});
    ui::SendMessage(&popup, ui::kMsgLButtonUp, ui::kMouseLeftButton,
                    ui::MakePointLParam(int(centre.x), int(centre.y)));
    Settle();
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_EQ(SlotColour(2), picked) << "kept in the colour scheme";
    const std::vector<Curve> curves = Curves();
    ASSERT_GE(curves.size(), 2u);
    // The group starts with all six slots in use, so here curve 1 does belong to slot 2.
    EXPECT_EQ(curves[1].colour, picked) << "slot 2's curve";
    EXPECT_NE(curves[0].colour, picked);
    // Put the scheme back for the other tests.
    ui::SendMessage(m_view, CWaveHarmonicWaveStatisticView::kMsgSetSlotColour, before, 2);
}

TEST_F(WaveHarmonicViewTest, GroupsSetThePanelAndTheItem)
{
    // Current interharmonics start at order 0 and offer the K factor.
    ChooseGroup(6062);
    EXPECT_EQ(m_view->GetItemId(), 5992u);
    const std::vector<std::wstring> entries = Entries(Panel::kFirstOrderCombo);
    ASSERT_GE(entries.size(), 3u);
    // With order 0 in the list, an entry's index is its order plus one, unlike the harmonic
    // groups, where the two are equal.
    EXPECT_EQ(entries[1], L"0");
    EXPECT_EQ(entries[2], L"1");
    EXPECT_TRUE(Enabled(Panel::kKFactor));

    // Current harmonics with the K factor: its curve comes beside the orders.
    ChooseGroup(6061);
    // The curves are counted before the box is ticked. With one phase and one statistic the K
    // factor adds exactly one curve.
    const std::size_t orders = Curves().size();
    Click(Panel::kKFactor, true);
    EXPECT_EQ(m_view->GetAttrib().withKFactor, 1);
    EXPECT_EQ(Curves().size(), orders + 1);
    // The K factor has a store of its own beside that of the orders; key 0 is phase L1.
    const std::vector<float> kFactor = Values(m_view->GetKFactorStore(), 0, kAvg);
    ASSERT_FALSE(kFactor.empty());
    for (float value : kFactor) {
        EXPECT_NEAR(value, s_record->Expected("phase0.currentKFactor"), 0.05);
    }

    // Harmonic power with N checked moves to L1; N is off.
    Click(Panel::kPhaseN);
    ChooseGroup(6066);
    EXPECT_TRUE(Checked(Panel::kPhaseL1));
    EXPECT_FALSE(Enabled(Panel::kPhaseN));
    EXPECT_EQ(m_view->GetItemId(), 6000u);

    // The voltage DC group with "content" sends its content item.
    ChooseGroup(6055);
    // The group stays the same and only the kind changes: its RMS item is 6004, its content item
    // 6005.
    Click(Panel::kKindContent);
    EXPECT_EQ(m_view->GetItemId(), 6005u);

    // THD: one curve per channel, the values of the signal.
    ChooseGroup(6076);
    EXPECT_EQ(m_view->GetItemId(), 6076u);
    // THD has no orders, so the series key is just the phase, 0 to 2.
    for (int p = 0; p < 3; ++p) {
        const std::vector<float> values = Values(m_view->GetStore(), p, kAvg);
        ASSERT_FALSE(values.empty()) << p;
        EXPECT_NEAR(values.front(), s_record->Expected("phase" + std::to_string(p) + ".currentThd"), 0.05) << p;
    }
    // The result is a temporary that lives to the end of this statement. That is long enough,
    // because Values returns copies of the numbers.
    const std::vector<float> dc = Values(CWaveAnalysisManager::GetInstance()->GetResult(6006).get(), 2, kAvg);
    ASSERT_FALSE(dc.empty());
    EXPECT_NEAR(dc.front(), s_record->Expected("phase2.currentDc"), 0.01);

    // The THD table: the host's phases and statistics.
    Click(Panel::kStatMax);
    testsupport::TempDir folder;
    const std::wstring path = platform::FromPath(folder.Path());
    ASSERT_EQ(ui::SendMessage(m_view, CWaveStatisticMainFrame::kMsgExport, reinterpret_cast<ui::WParam>(&path), 0), 1);
    const std::vector<std::wstring> lines =
        wavetest::CsvLines(std::filesystem::directory_iterator(folder.Path())->path());
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines[1].find(L"L1_MAX"), std::wstring::npos) << lines[1];
    EXPECT_EQ(lines[1].find(L"L1_AVG"), std::wstring::npos) << "one statistic at a time" << lines[1];
}

TEST_F(WaveHarmonicViewTest, ChannelsAndRangesAreFollowedAndAShortRangeIsPassedOn)
{
    ChooseGroup(6075);
    std::uint32_t phases = 0, kinds = 0;
    // The masks are read from the host that draws, not from the panel, so the checks below show
    // what the channel events changed in the display.
    m_view->GetHost()->GetMasks(phases, kinds);
    EXPECT_EQ(phases & 0x07u, 0x07u);

    // A channel switched off and on again.
    WavePaneCommand off{1, 0, 0, 1};
    ui::SendMessage(m_view, CWaveStatisticMainFrame::kMsgViewEvent, reinterpret_cast<ui::WParam>(&off), 0);
    m_view->GetHost()->GetMasks(phases, kinds);
    EXPECT_EQ(phases & 0x02u, 0u);
    WavePaneCommand on{0, 0, 0, 1};
    ui::SendMessage(m_view, CWaveStatisticMainFrame::kMsgViewEvent, reinterpret_cast<ui::WParam>(&on), 0);
    m_view->GetHost()->GetMasks(phases, kinds);
    EXPECT_EQ(phases & 0x02u, 0x02u);

    // A range of four 200 ms blocks: the series hold four values.
    const std::size_t whole = Values(m_view->GetStore(), 0, kAvg).size();
    // The whole record gives ten values, one for each block of 2,560 samples. This count must
    // differ from four, or the range check below would prove nothing.
    EXPECT_EQ(whole, 10u);
    // The region includes its last sample: 2,560 to 12,799 are 10,240 samples, which is four
    // blocks of 2,560.
    m_main->GetRawFrame()->GetHost()->ViewerCommand(tracelume::kCommandSelectRegion, 2560, 2560 * 5 - 1);
    // The range reaches the views through the message queue. The listening views show that it was
    // sent round, and Settle then lets the harmonic view finish its own update.
    ASSERT_TRUE(uitest::PumpUntil([] { return !ListeningView::s_events.empty(); }));
    Settle();
    EXPECT_EQ(Values(m_view->GetStore(), 0, kAvg).size(), 4u);

    // A range shorter than one harmonic window: the view keeps its display, answers,
    // and the other views still hear of the range.
    ListeningView::s_events.clear();
    // In a range command, marked by the leading 2, the end is one past the last sample. 0 to 2559
    // is therefore 2,559 samples, one fewer than a block needs.
    WavePaneCommand shortRange{2, 0, 2559, 4};
    EXPECT_NE(ui::SendMessage(m_view, CWaveStatisticMainFrame::kMsgViewEvent, reinterpret_cast<ui::WParam>(&shortRange), 0),
              0);
    // The first message went to the harmonic view alone. This one goes through the statistic
    // frame, which hands it to its views, so the two events counted below can only come from here.
    ui::SendMessage(m_main->GetStatisticFrame(), CWaveStatisticMainFrame::kMsgEvent,
                    reinterpret_cast<ui::WParam>(&shortRange), 0);
    // Four values, not none: the view still holds the series of the last range it could use.
    EXPECT_EQ(Values(m_view->GetStore(), 0, kAvg).size(), 4u);
    ASSERT_EQ(ListeningView::s_events.size(), 2u) << "both other views heard of the range";
    EXPECT_EQ(ListeningView::s_events[0].second, 2559);
}

TEST_F(WaveHarmonicViewTest, TheColourSchemeRedrawsAndThePanelCollapses)
{
    ChooseGroup(6056);
    const std::size_t curves = Curves().size();
    ui::SendMessage(m_main->GetStatisticFrame(), CWaveStatisticMainFrame::kMsgRefresh, 0, 0);
    Settle();
    EXPECT_EQ(Curves().size(), curves);
    EXPECT_EQ(m_view->GetItemId(), 5981u);

    const int wide = ThePanel().GetWindowRect().GetWidth();
    EXPECT_GE(wide, CWaveHarmonicWaveStatisticView::kPanelWidth);
    EXPECT_EQ(wide, m_view->GetPanelWidth()) << "the panel is not clipped";
    // The same message with the same parameter folds the panel and, sent again, unfolds it, so it
    // switches the state and does not set a given one.
    ui::SendMessage(m_view, Panel::kMsgToggle, 1, 0);
    EXPECT_TRUE(m_view->IsPanelCollapsed());
    EXPECT_EQ(ThePanel().GetWindowRect().GetWidth(), 5);
    ui::SendMessage(m_view, Panel::kMsgToggle, 1, 0);
    EXPECT_EQ(ThePanel().GetWindowRect().GetWidth(), wide);
}

// The window on a laptop's screen: the view is lower than its panel's controls, so
// the panel scrolls with its bar beside it, and scrolled down its last control comes
// into sight and answers; its quantity list shows the longest quantity whole where
// the view leaves the panel room for it.
TEST_F(WaveHarmonicViewTest, OnALaptopsScreenThePanelScrollsToItsLastControl)
{
    m_frame.GetFrame()->SetSize(1366, 768);
    // The main view was created with a fixed rectangle and does not follow the frame, so it is
    // moved to the new client area by hand.
    m_main->MoveWindow(wxRect(wxPoint(0, 0), m_frame.GetClientArea().GetWx()->GetClientSize()));
    Settle();
    wxScrolledWindow* holder = m_view->GetPanelHolder();
    ASSERT_NE(holder, nullptr);
    // The lowest control but the collapse strip, which runs the panel's height.
    wxWindow* lowest = nullptr;
    const wxWindow* strip = ThePanel().GetDlgItem(Panel::kStripId);
    for (wxWindow* control : ThePanel().GetWx()->GetChildren()) {
        // The strip is left out because it reaches the panel's foot and would be the lowest
        // control every time.
        if (control != strip && control->IsShown() &&
            (lowest == nullptr || control->GetRect().GetBottom() > lowest->GetRect().GetBottom())) {
            lowest = control;
        }
    }
    ASSERT_NE(lowest, nullptr);
    // If all controls fitted, the scroll checks below would pass without testing anything, so the
    // test stops here in that case.
    ASSERT_GT(lowest->GetRect().GetBottom(), holder->GetClientSize().y)
        << "the view must be lower than the panel's controls here; it is " << m_view->GetWx()->GetSize().y;
    // The client width leaves out the scroll bar. It must be at least the panel's width, so the
    // bar covers nothing, and less than the full width, which shows that there is a bar.
    EXPECT_GE(holder->GetClientSize().x, m_view->GetPanelWidth()) << "the scroll bar covers the panel";
    EXPECT_LT(holder->GetClientSize().x, holder->GetSize().x) << "no scroll bar: nothing shows that it scrolls";

    // The target lies beyond the last scroll position, and wxWidgets stops at the end, so this
    // scrolls right down.
    holder->Scroll(0, holder->GetVirtualSize().y);
    Settle();
    const wxRect sight(wxPoint(0, 0), holder->GetClientSize());
    // The control's position is taken by way of the screen, because its position within the panel
    // does not change when the holder scrolls.
    const wxRect shown(holder->ScreenToClient(lowest->GetScreenPosition()), lowest->GetSize());
    EXPECT_TRUE(sight.Contains(shown)) << "the last control is out of reach at " << shown.y;
    // The statistics, among the last controls, still answer.
    Click(Panel::kStatMax);
    EXPECT_EQ(m_view->GetAttrib().stats & 1, 1) << "MAX did not reach the view";

    auto* quantities = ThePanel().GetItem<wxChoice>(Panel::kItemCombo);
    ASSERT_NE(quantities, nullptr);
    // The list has to show its longest entry whole only if the width for it is no more than half
    // the view. In a narrower view it may be cut, but it must still end within the panel.
    if (ThePanel().WidthForLongestQuantity() <= m_view->GetWx()->GetClientSize().x / 2) {
        EXPECT_GE(quantities->GetSize().x, quantities->GetBestSize().x) << "the longest quantity is cut";
    }
    EXPECT_LE(quantities->GetRect().GetRight(), ThePanel().GetWx()->GetClientSize().x);
}

// The wheel turned over the harmonic trend panel where the panel scrolls, on a
// laptop's screen: the panel scrolls, and the column of views stays where it was
// (it scrolled too, bringing the next view's chart under the pointer). Over the
// view beside the panel the wheel still scrolls the column.
TEST_F(WaveHarmonicViewTest, TheWheelOverAScrollingPanelLeavesTheColumnWhereItWas)
{
    m_frame.GetFrame()->SetSize(1366, 768);
    m_main->MoveWindow(wxRect(wxPoint(0, 0), m_frame.GetClientArea().GetWx()->GetClientSize()));
    Settle();
    CWaveStatisticMainFrame* column = m_main->GetStatisticFrame();
    // Both the column and the panel must have room to scroll, or an unmoved column would say
    // nothing about who took the wheel.
    ASSERT_GT(column->GetColumnHeight(), column->GetClientSize().y) << "the column must scroll here";
    wxScrolledWindow* holder = m_view->GetPanelHolder();
    ASSERT_GT(holder->GetVirtualSize().y, holder->GetClientSize().y) << "the panel must scroll here";
    const auto turnOver = [&](wxWindow* window) {
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.SetEventObject(window);
        wheel.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
        // A rotation of -120 with a delta of 120 is one notch downwards.
        wheel.m_wheelRotation = -120;
        wheel.m_wheelDelta = 120;
        window->GetEventHandler()->ProcessEvent(wheel);
        Settle();
    };
    wxWindow* label = nullptr;
    for (wxWindow* control : ThePanel().GetWx()->GetChildren()) {
        // The first plain label is used, since a list or another active control could take the
        // wheel for itself.
        if (label == nullptr && dynamic_cast<wxStaticText*>(control) != nullptr) {
            label = control;
        }
    }
    ASSERT_NE(label, nullptr);
    const int before = column->GetScrollPosition();
    turnOver(label);
    EXPECT_EQ(column->GetScrollPosition(), before) << "the wheel over the panel scrolled the column";
    // The counterpart of the check above: the same event does move the column when it starts at
    // the view, so the column did not stay still merely because made-up wheel events are ignored.
    turnOver(m_view->GetWx());
    EXPECT_NE(column->GetScrollPosition(), before) << "the wheel over the view left the column";
}

}  // namespace
