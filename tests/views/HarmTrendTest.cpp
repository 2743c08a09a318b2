// The harmonic trend frame and its panel apart from their windows: the slot, colour,
// unit and name rules, the panel's grouping of the record's quantities and its
// order lists, and the frame's rows over a generated folder, their samples checked
// against the generator's item files.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <span>
#include <sstream>

#include "ViewsTestSupport.h"
#include "core/ZVResourceManager.h"
#include "export/RecordTabulist.h"
#include "platform/base/Encoding.h"
#include "lib/viewer/data/LineStyleInfo.h"
#include "tests/support/FakeViewer.h"
#include "tests/support/ProgramFolderFixture.h"
#include "views/HarmTrendFrame.h"

namespace {

using viewstest::FakeModel;
using testsupport::FakeViewer;
using viewstest::Observer;

// The tests climb from the slot, colour, unit and name functions in harmtrend, through the panel
// alone, to the frame with a fake viewer and data. A click on the panel changes the frame's
// selection. From that the frame derives series keys, keeps one data manager per phase and slot in
// its grid, and gives the viewer a row per phase. Tests over the generated folder send the loaded
// event before they select, since that event brings the panel its entries. Expected texts mostly
// come from the resource manager through this helper, so they follow the loaded language.
std::wstring TrendText(unsigned id)
{
    return CZVResourceManager::GetResourceManager()->LoadString(id);
}

class HarmTrendTest : public ::testing::Test {
protected:
    // Google Test calls this once before the first test of the suite, not before each test, so the
    // folder and the colour scheme are shared by the tests below.
    static void SetUpTestSuite()
    {
        testsupport::PrepareProgramFolder();
        viewstest::WriteColorScheme();
    }
};

// The fields run phase, statistic, order, value type, item. Statistic 2 is the average and value
// type 1 is RMS. The order counts from 0, and a negative one marks a series without order: -1 is
// stored as 0xFFFFFFFF and has to be read back as signed.
CRecordSeriesKey Key(std::uint32_t phase, std::int32_t order, std::uint32_t item)
{
    return {phase, 2, static_cast<std::uint32_t>(order), 1, item};
}

TEST_F(HarmTrendTest, SlotsColourIndicesUnitsAndNamesFollowTheItemCode)
{
    struct Case {
        const char* row;
        CRecordSeriesKey key;
        std::uint32_t slot;
        int colorIndex;  // of a key without order; 0: its order slot's
    };
    // An order's slot is the order plus one, so order 49 lands in slot 50 while order 60 would
    // need 61 and gets none. THD starts at slot 52 and DC at 56, with the phase added: current THD
    // on L3 is 52 + 2 = 54. The K factor has slot 60 on L2 without such a shift. A family that
    // needs an order gets no slot without one, and THD gets none for phase 4.
    const Case cases[] = {
        {"harmonic order 1", Key(0, 0, 2000), 1, 0},
        {"harmonic order 50 on N", Key(3, 49, 7000), 50, 0},
        {"order past the slots", Key(0, 60, 2000), harmtrend::kNoSlot, 0},
        {"negative order", Key(0, -2, 2000), harmtrend::kNoSlot, 0},
        {"voltage THD L1", Key(0, -1, 24), 52, 1},
        {"voltage THD L2", Key(1, -1, 24), 53, 2},
        {"current THD L3", Key(2, -1, 6000), 54, 4},
        {"power THD N", Key(3, -1, 11000), 55, 5},
        {"voltage DC L1", Key(0, -1, 25), 56, 1},
        {"current DC N", Key(3, -1, 6001), 59, 5},
        {"K factor L2", Key(1, -1, 23), 60, 54},
        {"order family without order", Key(0, -1, 2000), harmtrend::kNoSlot, 0},
        {"unknown code", Key(0, -1, 13017), harmtrend::kNoSlot, 0},
        {"THD without phase", Key(4, -1, 24), harmtrend::kNoSlot, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(harmtrend::SlotOf(c.key), c.slot) << c.row;
        EXPECT_EQ(harmtrend::SingleColorIndex(c.key), c.colorIndex) << c.row;
    }

    struct SlotColorCase {
        std::uint32_t slot;
        int color;
        std::uint32_t rewritten;
    };
    // Each row holds the slot passed in, the colour expected and the slot value afterwards. Just
    // slot 60 is rewritten, to 54, which is also its colour; the others keep their number even
    // where the colour differs, as 56 does with colour 53.
    const SlotColorCase slotColors[] = {{1, 1, 1},   {50, 50, 50}, {52, 52, 52}, {53, 1, 53}, {57, 1, 57},
                                        {54, 2, 54}, {58, 2, 58},  {55, 3, 55},  {59, 3, 59}, {56, 53, 56},
                                        {60, 54, 54}, {61, 61, 61}};
    for (const SlotColorCase& c : slotColors) {
        // SlotColor can change its argument, so it gets a local copy and the table stays constant.
        std::uint32_t slot = c.slot;
        EXPECT_EQ(harmtrend::SlotColor(slot), c.color) << "slot " << c.slot;
        EXPECT_EQ(slot, c.rewritten) << "slot " << c.slot;
    }

    struct UnitCase {
        std::uint32_t item;
        std::uint32_t valueType;
        int unit;
    };
    // Value types 1 and 2 fix the unit in their rows, 5 and 8. With value type 0 the item decides:
    // 3 for voltage items, 4 for current items, 9 for the THD and power items and 0 for the K
    // factor.
    const UnitCase units[] = {
        {2000, 1, 5}, {7000, 2, 8}, {23, 0, 0},    {2000, 0, 3},    {3000, 0, 3},   {4000, 0, 3}, {5000, 0, 3},
        {25, 0, 3},   {6001, 0, 4}, {7000, 0, 4},  {8000, 0, 4},    {9000, 0, 4},   {10000, 0, 4}, {24, 0, 9},
        {6000, 0, 9}, {11000, 0, 9}, {11001, 0, 9}, {12000, 0, 9},
    };
    for (const UnitCase& c : units) {
        EXPECT_EQ(harmtrend::UnitCode(c.item, c.valueType), c.unit) << c.item << " value type " << c.valueType;
    }

    struct NameCase {
        std::uint32_t item;
        std::uint32_t slot;
        std::wstring name;
    };
    // The number in a name is the slot in two digits, except for interharmonic groups, which count
    // from 0: slot 11 of item 8000 reads 10 and slot 1 of item 3000 reads 00. K factor, THD and DC
    // names carry no number, and an unknown item gives an empty name.
    const NameCase names[] = {
        {23, 60, L"KF值"},         {24, 52, L"THD值"},          {6001, 57, L"DC值"},
        {2000, 3, L"03次谐波"},    {12000, 12, L"12次谐波"},    {3000, 1, L"00组间谐波"},
        {8000, 11, L"10组间谐波"}, {4000, 35, L"35次高次谐波"}, {10000, 7, L"07组谐波子组"},
        {13017, 1, L""},
    };
    for (const NameCase& c : names) {
        EXPECT_EQ(harmtrend::SeriesName(c.item, c.slot, TrendText), c.name) << c.item << " slot " << c.slot;
    }
    // A language text without the number pattern gets the number appended, never
    // used as a format of its own.
    EXPECT_EQ(harmtrend::SeriesName(2000, 5, [](unsigned) { return std::wstring(L"%s%n order "); }),
              L"%s%n order 05");
}

// A family holds one identifier per order, one after the other: first 2000 and count 50 give 2000
// to 2049, where 2000 is order 1 and 2049 order 50.
std::vector<std::uint32_t> ItemRange(std::uint32_t first, std::uint32_t count)
{
    std::vector<std::uint32_t> ids(count);
    std::iota(ids.begin(), ids.end(), first);
    return ids;
}

// Joins the lists in the order given and keeps duplicates. The order matters because the panel
// lists families as the record first names them.
std::vector<std::uint32_t> JoinIds(std::initializer_list<std::vector<std::uint32_t>> lists)
{
    std::vector<std::uint32_t> all;
    for (const auto& list : lists) {
        all.insert(all.end(), list.begin(), list.end());
    }
    return all;
}

// A frame without a viewer: the panel drives its selection.
struct PanelRig {
    Observer observer;
    // The frame is built with a reference to the observer, so the observer has to be declared
    // first. Members are built in this order and destroyed in reverse.
    CHarmTrendFrame frame{observer};

    // Bit n of phaseMask says that the record holds phase n, so 0x3 leaves L1 and L2. Filling the
    // panel selects its first entry and sets the order presets, and a test that wants another item
    // calls Select afterwards.
    explicit PanelRig(std::vector<std::uint32_t> ids, std::uint32_t phaseMask = 0xFF)
    {
        frame.SetPanelWindowed(true);
        frame.Panel().OnInitDialog();
        frame.Panel().SetItems(std::move(ids), phaseMask);
        frame.Panel().FillPanel();
    }
    CHarmTrendPanel& Panel() { return frame.Panel(); }
    // OnSelectItem takes a position in the list, not an item code, so the code is looked up first.
    // An absent code marks the test as failed but does not stop it, and the selection stays as it
    // was.
    void Select(std::uint32_t code)
    {
        const auto& entries = Panel().Entries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].code == code) {
                Panel().OnSelectItem(static_cast<int>(i));
                return;
            }
        }
        ADD_FAILURE() << "no entry for " << code;
    }
};

// Builds the six order slots in list order. A value is the slot number of the chosen order, and 0
// means that the list stands on "OFF".
std::array<std::uint32_t, 6> Slots(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                                   std::uint32_t e, std::uint32_t f)
{
    return {a, b, c, d, e, f};
}

// The panel lists each family once, offers the orders the record holds (interharmonics
// from 0, high-order harmonics up to 35) and presets lists 2 to 5 by their texts.
TEST_F(HarmTrendTest, PanelOrderListsAndPresets)
{
    struct Case {
        const char* row;
        std::vector<std::uint32_t> ids;
        std::vector<std::wstring> entries;
        std::vector<std::wstring> firstOrders;  // the order list's first texts
        // Zero marks a quantity without orders, and the loop below then expects the order lists to
        // be disabled.
        std::size_t orderCount;                 // entries after "OFF"
        std::array<std::uint32_t, 6> slots;
        std::wstring caption;
    };
    // Lists 2 to 5 look for the texts 3, 7, 1 and 5, and a slot follows from where the text stands
    // in the family. Harmonics start at 1, so text 3 is slot 3. Interharmonics start at 0, so text
    // 3 is slot 4 and the presets become 4, 8, 2 and 6. A text the record lacks leaves its list
    // off: without orders 3 and 7 just 1 and 5 remain.
    const Case cases[] = {
        {"voltage harmonics 1 to 50", ItemRange(2000, 50), {TrendText(6056)}, {L"OFF", L"1", L"2", L"3"}, 50,
         Slots(0, 3, 7, 1, 5, 0), TrendText(6131) + TrendText(6143)},
        {"orders 1, 3, 5, 7 only: presets by text", {2000, 2002, 2004, 2006}, {TrendText(6056)},
         {L"OFF", L"1", L"3", L"5", L"7"}, 4, Slots(0, 3, 7, 1, 5, 0), TrendText(6131) + TrendText(6143)},
        {"no order 3 or 7", {2000, 2001, 2004}, {TrendText(6056)}, {L"OFF", L"1", L"2", L"5"}, 3,
         Slots(0, 0, 0, 1, 5, 0), TrendText(6131) + TrendText(6143)},
        {"interharmonics from 0", ItemRange(3000, 50), {TrendText(6057)}, {L"OFF", L"0", L"1", L"2"}, 50,
         Slots(0, 4, 8, 2, 6, 0), TrendText(6134) + TrendText(6143)},
        {"high-order harmonics stop at 35", ItemRange(4000, 50), {TrendText(6058)}, {L"OFF", L"1"}, 35,
         Slots(0, 3, 7, 1, 5, 0), TrendText(6136) + TrendText(6143)},
        {"families in the record's order, each once", JoinIds({{24, 9000}, ItemRange(7000, 50), {6000, 25, 7001}}),
         {TrendText(6075), TrendText(6063), TrendText(6061), TrendText(6076), TrendText(6055)}, {L"OFF"}, 0, Slots(0, 0, 0, 0, 0, 0),
         TrendText(6140)},
        {"unknown identifiers skipped", {1, 13017, 2050, 23, 11001}, {TrendText(6065)}, {L"OFF"}, 0,
         Slots(0, 0, 0, 0, 0, 0), TrendText(6140)},
    };
    for (const Case& c : cases) {
        // Nothing is selected by hand here, so the order lists, slots and caption belong to the
        // first entry of the case.
        PanelRig rig(c.ids);
        std::vector<std::wstring> entries;
        for (const auto& entry : rig.Panel().Entries()) {
            entries.push_back(entry.text);
        }
        EXPECT_EQ(entries, c.entries) << c.row;
        const auto& list = rig.Panel().OrderLists()[0];
        // The comparison below takes its length from the expected texts alone and would read past
        // the end of a shorter list, so the size is asserted first.
        ASSERT_GE(list.texts.size(), c.firstOrders.size()) << c.row;
        EXPECT_TRUE(std::equal(c.firstOrders.begin(), c.firstOrders.end(), list.texts.begin())) << c.row;
        // The extra entry is "OFF", which stands first even when there are no orders.
        EXPECT_EQ(list.texts.size(), c.orderCount + 1) << c.row;
        EXPECT_EQ(rig.frame.OrderSlots(), c.slots) << c.row;
        EXPECT_EQ(rig.Panel().OrderCaption(), c.caption) << c.row;
        for (const auto& orders : rig.Panel().OrderLists()) {
            EXPECT_EQ(orders.enabled, c.orderCount != 0) << c.row;
        }
    }

    // Choosing "0" of the interharmonics is the first order; "OFF" switches it off.
    PanelRig inter(ItemRange(3000, 50));
    // The arguments are the list and the position in it, both from 0. Position 0 is "OFF", so
    // position 1 is the text "0", which is slot 1.
    inter.Panel().OnOrderChange(0, 1);
    EXPECT_EQ(inter.frame.OrderSlots()[0], 1u);
    inter.Panel().OnOrderChange(1, 0);
    // List 2 held its preset, slot 4, until this change.
    EXPECT_EQ(inter.frame.OrderSlots()[1], 0u);
}

// The buttons follow the item: THD is a ratio only; harmonic power has no N; phases
// missing from the record are off; a record without harmonic data offers nothing.
TEST_F(HarmTrendTest, PanelButtonsFollowTheItemAndTheRecord)
{
    using Button = CHarmTrendPanel::Button;
    struct Case {
        const char* row;
        std::vector<std::uint32_t> ids;
        std::uint32_t phaseMask;
        std::uint32_t item;
        std::array<Button, 3> valueTypes;
        std::array<bool, 4> phasesEnabled;
        // Bit n stands for value-type button n: 1 is RMS, 2 the ratio.
        std::uint32_t frameValueTypes;
    };
    // A button is written as enabled, then checked.
    const Button on{true, true};
    const Button off{false, false};
    const Button free{true, false};
    // THD has the ratio as its one value type, so its middle button is checked without a click. DC
    // and interharmonics offer RMS and ratio but no phase angle. For harmonic power N stays
    // disabled although the record mask 0xFF includes it, so a phase must be allowed by both the
    // item and the record.
    const Case cases[] = {
        {"voltage harmonics", ItemRange(2000, 50), 0xFF, 2000, {on, free, free}, {true, true, true, true}, 1},
        {"voltage THD", {24}, 0xFF, 24, {off, on, off}, {true, true, true, true}, 2},
        {"current DC", {6001}, 0xFF, 6001, {on, free, off}, {true, true, true, true}, 1},
        {"current interharmonics", ItemRange(8000, 50), 0xFF, 8000, {on, free, off}, {true, true, true, true}, 1},
        {"harmonic power never N", ItemRange(12000, 50), 0xFF, 12000, {on, free, free}, {true, true, true, false}, 1},
        {"power THD", {11000}, 0xFF, 11000, {off, on, off}, {true, true, true, false}, 2},
        {"record without L3 and N", ItemRange(7000, 50), 0x3, 7000, {on, free, free}, {true, true, false, false}, 1},
    };
    for (const Case& c : cases) {
        PanelRig rig(c.ids, c.phaseMask);
        rig.Select(c.item);
        for (std::size_t t = 0; t < 3; ++t) {
            EXPECT_EQ(rig.Panel().ValueTypes()[t].enabled, c.valueTypes[t].enabled) << c.row << " value type " << t;
            EXPECT_EQ(rig.Panel().ValueTypes()[t].checked, c.valueTypes[t].checked) << c.row << " value type " << t;
        }
        for (std::size_t p = 0; p < 4; ++p) {
            EXPECT_EQ(rig.Panel().Phases()[p].enabled, c.phasesEnabled[p]) << c.row << " phase " << p;
        }
        EXPECT_EQ(rig.frame.ValueTypeMask(), c.frameValueTypes) << c.row;
        EXPECT_EQ(rig.frame.Items(), std::vector<std::uint32_t>{c.item}) << c.row;
        // Kind button 2 is the average, which is bit 2 and therefore the mask value 4.
        EXPECT_EQ(rig.frame.KindMask(), 4u) << c.row << ": the average from the start";
    }

    // A checked N goes when harmonic power is chosen, and stays unchecked after.
    PanelRig power(JoinIds({ItemRange(2000, 50), ItemRange(12000, 50)}));
    power.Panel().OnPhaseClick(3, true);
    // L1 is bit 0 and N is bit 3, so together they make 0x9.
    EXPECT_EQ(power.frame.PhaseMask(), 0x9u);
    power.Select(12000);
    // The phase leaves the frame's mask as well as the panel; a mask still at 0x9 would ask for an
    // N series that harmonic power does not have.
    EXPECT_EQ(power.frame.PhaseMask(), 0x1u);
    EXPECT_FALSE(power.Panel().Phases()[3].checked);
    power.Select(2000);
    EXPECT_TRUE(power.Panel().Phases()[3].enabled);
    EXPECT_FALSE(power.Panel().Phases()[3].checked);

    PanelRig empty({1, 7, 13017});
    // A panel with nothing to offer still holds one entry, a text that stands in for the list, so
    // the entry count alone does not tell whether there is data.
    ASSERT_EQ(empty.Panel().Entries().size(), 1u);
    EXPECT_EQ(empty.Panel().Entries()[0].text, TrendText(6130));
    EXPECT_FALSE(empty.Panel().ListEnabled());
    for (const Button& button : empty.Panel().Phases()) {
        EXPECT_FALSE(button.enabled);
    }
    for (const Button& button : empty.Panel().Kinds()) {
        EXPECT_FALSE(button.enabled);
    }
    for (const Button& button : empty.Panel().ValueTypes()) {
        // With real items one value type is checked from the start; here none may be, as there is
        // no item it could belong to.
        EXPECT_FALSE(button.enabled || button.checked);
    }
    for (const auto& orders : empty.Panel().OrderLists()) {
        EXPECT_EQ(orders.texts, std::vector<std::wstring>{L"OFF"});
        EXPECT_FALSE(orders.enabled);
    }
}

// The K factor goes with current items and RMS values only; leaving them removes it.
// Order slots whose lists show "OFF" after an item change hold nothing.
TEST_F(HarmTrendTest, KFactorAndOrderSlotsFollowTheItem)
{
    // Item 23 in the record is what makes the K factor available at all. Items 6000 and 2000 are
    // there to leave the current harmonics in two ways.
    PanelRig rig(JoinIds({ItemRange(2000, 50), ItemRange(7000, 50), {6000, 23}}));
    rig.Select(7000);
    EXPECT_TRUE(rig.Panel().KFactor().enabled);
    rig.Panel().OnKFactorClick(true);
    // The K factor joins the chosen item as a second item, placed after it.
    EXPECT_EQ(rig.frame.Items(), (std::vector<std::uint32_t>{7000, 23}));

    rig.Panel().OnValueTypeClick(1);
    // Button 1 is the ratio, so the K factor is disabled, unchecked and taken out of the items in
    // one go.
    EXPECT_FALSE(rig.Panel().KFactor().enabled);
    EXPECT_FALSE(rig.Panel().KFactor().checked);
    EXPECT_EQ(rig.frame.Items(), std::vector<std::uint32_t>{7000});
    EXPECT_EQ(rig.frame.ValueTypeMask(), 2u);
    rig.Panel().OnValueTypeClick(0);
    EXPECT_TRUE(rig.Panel().KFactor().enabled);
    // Going back to RMS enables the box again but does not restore the tick; the user has to set
    // it anew.
    EXPECT_FALSE(rig.Panel().KFactor().checked);

    rig.Panel().OnKFactorClick(true);
    rig.Select(6000);
    EXPECT_FALSE(rig.Panel().KFactor().enabled) << "current THD is a ratio: no K factor";
    // Choosing an item that rules the K factor out removes it just as a change of value type does.
    EXPECT_EQ(rig.frame.Items(), std::vector<std::uint32_t>{6000});
    rig.Select(2000);
    EXPECT_FALSE(rig.Panel().KFactor().enabled);

    // Order 9 in list 1, then another family: list 1 shows "OFF" and its slot is off.
    rig.Panel().OnOrderChange(0, 9);
    // The list of item 2000 starts with "OFF" and then 1, so position 9 is order 9 and slot 9.
    EXPECT_EQ(rig.frame.OrderSlots()[0], 9u);
    rig.Select(7000);
    EXPECT_EQ(rig.Panel().OrderLists()[0].selected, 0);
    // The presets are set again for the new family, and list 1, which has no preset, goes back to
    // 0.
    EXPECT_EQ(rig.frame.OrderSlots(), Slots(0, 3, 7, 1, 5, 0));

    // A record without the K factor never offers it.
    PanelRig without(ItemRange(7000, 50));
    EXPECT_FALSE(without.Panel().KFactor().enabled);
    // The click handler is called although the box is disabled, which shows that the items are
    // guarded in the handler as well as by the state of the box.
    without.Panel().OnKFactorClick(true);
    EXPECT_EQ(without.frame.Items(), std::vector<std::uint32_t>{7000});
}

// ---- the frame over generated data ----

struct FrameRig {
    FakeViewer viewer;
    Observer observer;
    // The viewer and the observer are declared before the frame, so they are still alive when the
    // frame, which was given both, is destroyed.
    CHarmTrendFrame frame{observer};

    // The models are put into the observer before the frame is attached to the viewer. No items
    // are passed to the panel here: they arrive with the loaded event, so Select finds its entries
    // after that event.
    FrameRig(IDataModel* model, IDataModel* second = nullptr)
    {
        observer.m_pDataModel = model;
        observer.m_pSecondDataModel = second;
        frame.AttachViewer(&viewer);
        frame.SetPanelWindowed(true);
        frame.Panel().OnInitDialog();
    }
    void Select(std::uint32_t code)
    {
        const auto& entries = frame.Panel().Entries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].code == code) {
                frame.Panel().OnSelectItem(static_cast<int>(i));
                return;
            }
        }
        ADD_FAILURE() << "no entry for " << code;
    }
    // Name and style of every series, row by row.
    std::vector<std::pair<std::wstring, std::vector<CLineStyleInfo>>> Rows() const
    {
        // A row without series still gives an entry, with an empty style list, so the row count
        // equals the viewer's.
        std::vector<std::pair<std::wstring, std::vector<CLineStyleInfo>>> rows;
        for (CRowItem* row : viewer.Rows()) {
            std::vector<CLineStyleInfo> styles;
            for (int i = 0; i < row->GetImpCount(); ++i) {
                CLineStyleInfo style;
                row->GetImpStyle(row->GetImp(i), &style);
                styles.push_back(style);
            }
            rows.emplace_back(row->GetName(), styles);
        }
        return rows;
    }
};

// A manager that was not found gives an empty list, so a missing series shows up as a wrong sample
// count instead of a crash. The shared helper takes a non-const reference, hence the cast.
std::vector<double> Samples(const CRecordDataManager* manager)
{
    return manager != nullptr ? viewstest::Samples(const_cast<CRecordDataManager&>(*manager))
                              : std::vector<double>{};
}

// Per quantity, phase and value type chosen on the panel: the rows, the series'
// names and colours, and every sample against the generator's item file.
TEST_F(HarmTrendTest, RowsShowTheItemFilesByOrderAndPhase)
{
    struct Case {
        const char* row;
        std::uint32_t item;
        std::vector<int> phaseClicks;  // phase boxes ticked beside L1
        int kind;                      // kind button (0 MAX, 1 MIN, 2 AVG)
        int valueType;                 // value-type button
        bool kFactor;
        std::vector<std::wstring> rowNames;
        // Per row: the series names, last key first (as they are added).
        std::vector<std::wstring> series;
        std::vector<int> colorIndices;
    };
    // An order's colour index is the number of the list it was chosen in, not the order. The
    // presets put 3, 7, 1 and 5 in lists 2 to 5, so order 3 has index 2 and order 5 index 5. Read
    // last key first, the names run 5, 1, 7, 3 and the indices 5, 4, 3, 2. THD and DC rows leave
    // the indices empty, since their colours follow the phase.
    const Case cases[] = {
        {"voltage harmonics L1 and N, average RMS", 2000, {3}, 2, 0, false, {L"L1", L"N"},
         {L"05次谐波", L"01次谐波", L"07次谐波", L"03次谐波"}, {5, 4, 3, 2}},
        {"current harmonics with the K factor, maximum", 7000, {}, 0, 0, true, {L"L1"},
         {L"KF值", L"05次谐波", L"01次谐波", L"07次谐波", L"03次谐波"}, {54, 5, 4, 3, 2}},
        {"harmonic power ratio, minimum", 12000, {1}, 1, 1, false, {L"L1", L"L2"},
         {L"05次谐波", L"01次谐波", L"07次谐波", L"03次谐波"}, {5, 4, 3, 2}},
        {"voltage harmonic phase angle", 2000, {}, 2, 2, false, {L"L1"},
         {L"05次谐波", L"01次谐波", L"07次谐波", L"03次谐波"}, {5, 4, 3, 2}},
        {"voltage THD by phase", 24, {1, 2, 3}, 2, 1, false, {L"L1", L"L2", L"L3", L"N"}, {L"THD值"}, {}},
        {"current DC", 6001, {2}, 0, 0, false, {L"L1", L"L3"}, {L"DC值"}, {}},
        {"voltage interharmonics", 3000, {}, 2, 0, false, {L"L1"},
         {L"05组间谐波", L"01组间谐波", L"07组间谐波", L"03组间谐波"}, {5, 4, 3, 2}},
    };
    // The generated folder is made once for the whole table, while each case gets its own rig, so
    // no tick or order carries over to the next case.
    viewstest::HarmTrendFolder folder;
    for (const Case& c : cases) {
        FrameRig rig(&folder.model, &folder.second);
        rig.frame.OnUpdate(CHarmTrendFrame::kEventLoaded, 0, 0);
        rig.Select(c.item);
        for (const int phase : c.phaseClicks) {
            rig.frame.Panel().OnPhaseClick(phase, true);
        }
        rig.frame.Panel().OnKindClick(c.kind);
        rig.frame.Panel().OnValueTypeClick(c.valueType);
        // This click comes last, because selecting an item or a value type that does not allow the
        // K factor would take it out again.
        if (c.kFactor) {
            rig.frame.Panel().OnKFactorClick(true);
        }
        const auto rows = rig.Rows();
        // The row names are indexed in the loop below, so a wrong count has to end the test here.
        ASSERT_EQ(rows.size(), c.rowNames.size()) << c.row;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(rows[r].first, c.rowNames[r]) << c.row;
            std::vector<std::wstring> names;
            for (const CLineStyleInfo& style : rows[r].second) {
                names.push_back(style.m_name);
                // THD and DC have one series per phase and take the index of that phase: 1, 2, 4
                // and 5 for L1, L2, L3 and N. Other series go by their place in the row. The name
                // was just added, so the size less one is the index of the current series.
                const int index = harmtrend::IsThd(c.item) || harmtrend::IsDc(c.item)
                                      ? std::array<int, 4>{1, 2, 4, 5}[static_cast<std::size_t>(style.m_phase)]
                                      : c.colorIndices[names.size() - 1];
                EXPECT_EQ(style.m_lineColor, viewstest::HarmSchemeColor(index)) << c.row << " " << style.m_name;
            }
            EXPECT_EQ(names, c.series) << c.row << " row " << r;
        }
        // Without this check, the comparison of samples below would pass with nothing compared.
        ASSERT_FALSE(rig.frame.ShownKeys().empty()) << c.row;
        for (const CRecordSeriesKey& key : rig.frame.ShownKeys()) {
            EXPECT_EQ(key.kind, static_cast<std::uint32_t>(c.kind)) << c.row;
            // The key counts value types from 1 while the buttons count from 0, so the ratio,
            // button 1, is 2 in the key. The statistic is the button number unchanged.
            EXPECT_EQ(key.word2, static_cast<std::uint32_t>(c.valueType + 1)) << c.row;
            // The grid knows a manager by phase and slot, so the slot is worked out from the key
            // again.
            const std::vector<double> got = Samples(rig.frame.Grid().FindSummary(key.phase, harmtrend::SlotOf(key)));
            const std::vector<double> expected = folder.ItemFileSeries(key);
            ASSERT_EQ(got.size(), expected.size()) << c.row << " item " << key.item << " order " << key.word1;
            for (std::size_t r = 0; r < got.size(); ++r) {
                // Record 4 has no value in the generated data, so it is tested for the no-value
                // mark instead of being compared with the file's number.
                if (r == 4) {
                    EXPECT_TRUE(IsNoValue(got[r])) << c.row << ": the record without value stays a gap";
                } else {
                    EXPECT_EQ(got[r], expected[r]) << c.row << " item " << key.item << " order "
                                                   << static_cast<std::int32_t>(key.word1) << " phase " << key.phase
                                                   << " record " << r;
                }
            }
        }
        EXPECT_EQ(rig.frame.RequestRange(1001, 0, 0), 3) << c.row;
        EXPECT_EQ(rig.viewer.GetDataLength(), static_cast<std::int64_t>(viewstest::HarmTrendFolder::kRecords)) << c.row;
    }
}

// The reader the frame sees, its answers about the series read behind counted.
class BehindAnswers final : public IDevFileAnalysis {
public:
    // Holds the reader by reference and does not own it, so the wrapped reader has to outlive this
    // object.
    explicit BehindAnswers(IDevFileAnalysis& reader) : m_Reader(reader) {}
    int LoadFile(std::wstring folder, std::uint32_t requireCache) override
    {
        return m_Reader.LoadFile(std::move(folder), requireCache);
    }
    int ReleaseFile() override { return m_Reader.ReleaseFile(); }
    int GetBasicInfo(BasicInfo* info) override { return m_Reader.GetBasicInfo(info); }
    int GetData(QueryWord w0, QueryWord w1, QueryWord w2, QueryWord w3, QueryWord w4, QueryWord w5) override
    {
        return m_Reader.GetData(w0, w1, w2, w3, w4, w5);
    }
    int GetItemData(std::vector<ItemRequest*>& requests) override { return m_Reader.GetItemData(requests); }
    int SetQueryParams(const std::array<std::uint32_t, 10>& words) override { return m_Reader.SetQueryParams(words); }
    int SetOption(std::uint32_t value) override { return m_Reader.SetOption(value); }
    void ReadBehind(std::span<const SeriesWords> series) override { m_Reader.ReadBehind(series); }
    void ReadBehindFirst(std::span<const SeriesWords> series) override { m_Reader.ReadBehindFirst(series); }
    // The sole call that does more than pass on its arguments: the answer is counted by its kind
    // and returned unchanged, so the frame behaves as it would with the wrapped reader.
    Behind AwaitBehind(const SeriesWords& series, std::chrono::steady_clock::time_point until) override
    {
        const Behind answer = m_Reader.AwaitBehind(series, until);
        ++answers[answer];
        return answer;
    }

    // An answer that was not given yet reads as 0, because looking up an absent key in the map
    // adds it with that value.
    std::map<Behind, int> answers;

private:
    IDevFileAnalysis& m_Reader;
};

// A harmonic trend that takes a load in pieces over the item files, its reading set
// off behind, has every series read by the work on its thread: each piece waits for
// its series (one the work has not come to yet is read next), none is read where the
// pieces ask, and the rows show the item files' values, as after a load at once.
TEST_F(HarmTrendTest, ALoadInPiecesOverItemFilesTakesEverySeriesFromTheWorkBehind)
{
    using Behind = IDevFileAnalysis::Behind;
    viewstest::HarmTrendFolder folder;
    viewstest::CountingModel counting(folder.model);
    // The pointer is dereferenced in the next line, so a null has to end the test here.
    ASSERT_NE(folder.model.GetAnalysis(), nullptr);
    BehindAnswers reader(*folder.model.GetAnalysis());
    // From here on the frame that loads in pieces meets the counting reader, while the other frame
    // works on the folder's model directly.
    counting.analysis = &reader;
    FrameRig once(&folder.model, &folder.second);
    FrameRig pieces(&counting, &folder.second);
    // Both frames get the same selection, so any difference in keys or samples comes from the way
    // of loading.
    for (FrameRig* rig : {&once, &pieces}) {
        rig->frame.OnUpdate(CHarmTrendFrame::kEventLoaded, 0, 0);
        rig->Select(2000);
        rig->frame.Panel().OnPhaseClick(3, true);
    }
    // The loaded event is sent once more with the selection in place, which gives the result the
    // load in pieces has to match.
    once.frame.OnUpdate(CHarmTrendFrame::kEventLoaded, 0, 0);
    ASSERT_EQ(once.frame.ShownKeys().size(), 2u) << "the first order on L1 and N";

    // Setting up the selection has already read series through the counting model, so its counter
    // starts again here. The reader's answer counts are not reset.
    counting.reads = 0;
    // The calls have an order: begin the load, get the reading behind going, then take steps until
    // NextLoadStep returns false. The results are looked at after that last step.
    ASSERT_TRUE(pieces.frame.BeginLoadInSteps());
    ASSERT_TRUE(pieces.frame.SetReadingBehindOff());
    while (pieces.frame.NextLoadStep()) {
    }
    EXPECT_EQ(reader.answers[Behind::NotHere], 0) << "a series was read where the pieces asked for it";
    // One answer for each of the two shown series, which are one order on two phases.
    EXPECT_EQ(reader.answers[Behind::Read], 2);
    EXPECT_EQ(counting.reads, 2) << "the series taken once each";
    EXPECT_EQ(pieces.frame.ShownKeys(), once.frame.ShownKeys());
    for (const CRecordSeriesKey& key : once.frame.ShownKeys()) {
        const std::uint32_t slot = harmtrend::SlotOf(key);
        // The two frames keep separate grids, so the samples are compared, not the manager
        // pointers.
        EXPECT_EQ(Samples(pieces.frame.Grid().FindSummary(key.phase, slot)),
                  Samples(once.frame.Grid().FindSummary(key.phase, slot)))
            << "order " << key.word1 << ", phase " << key.phase;
    }
    EXPECT_EQ(pieces.Rows().size(), once.Rows().size());
}

// What the selection alone decides: duplicate orders, several kinds at once, an
// order family without orders, the padded range.
TEST_F(HarmTrendTest, SelectionRulesOfTheRows)
{
    // The model holds three records, and its series are keyed by phase, statistic and item. Orders
    // 2 and 3 are named in the record but have no data. No loaded event is sent, so there are no
    // order presets, and the frame is driven by its own setters.
    FakeModel model;
    model.info.viewIds = {24, 2000, 2001, 2002};
    model.info.recordCount = 3;
    model.info.interval = 60;
    model.info.startText = L"2026-3-1 0:0:0.0";
    model.series[{0, 2, 24}] = {0.1, 0.2, 0.3};
    model.series[{3, 2, 24}] = {0.4, 0.4, 0.4};
    model.series[{0, 2, 2000}] = {10, 20, 30};
    model.series[{0, 0, 2000}] = {11, 21, 31};

    FrameRig rig(&model);
    CHarmTrendFrame& frame = rig.frame;
    frame.SetItem(24);
    // The mask 0x8 is N, which joins L1 in the selection.
    frame.AddPhases(0x8);
    // The mask 2 picks the ratio, the one value type THD has.
    frame.SetValueTypes(2);
    frame.Rebuild();
    ASSERT_EQ(rig.viewer.Rows().size(), 2u) << "L1 and N, each with its THD";
    EXPECT_EQ(rig.viewer.Rows()[1]->GetName(), L"N");
    EXPECT_NEAR(frame.DisplayMin(0), -0.4, 1e-12) << "a span below 1 padded by 0.5: below 0";
    // On L1 the values run from 0.1 to 0.3, so the range is 0.1 - 0.5 = -0.4 to 0.3 + 0.5 = 0.8.
    EXPECT_NEAR(frame.DisplayMax(0), 0.8, 1e-12);
    // The range is kept per phase. On N the series is flat at 0.4, and the fixed margin still
    // gives it a height of 1, from -0.1 to 0.9.
    EXPECT_NEAR(frame.DisplayMin(3), -0.1, 1e-12);
    EXPECT_NEAR(frame.DisplayMax(3), 0.9, 1e-12);
    const std::vector<CRecordSeriesKey> thd = frame.ShownKeys();
    ASSERT_EQ(thd.size(), 2u);
    EXPECT_EQ(harmtrend::SlotOf(thd[0]), 52u);
    // The THD slot starts at 52 and N adds 3.
    EXPECT_EQ(harmtrend::SlotOf(thd[1]), 55u);

    frame.SetItem(2000);
    frame.RemovePhases(0x8);
    frame.SetValueTypes(1);
    frame.Rebuild();
    EXPECT_TRUE(rig.viewer.Rows().empty()) << "an order family without orders shows nothing";
    frame.SetOrderSlot(1, 1);
    // The first argument is the position of the order slot from 0, the second the slot number it
    // holds, so positions 1 and 4 both ask for order 1.
    frame.SetOrderSlot(4, 1);
    frame.Rebuild();
    ASSERT_EQ(rig.viewer.Rows().size(), 1u);
    ASSERT_EQ(rig.viewer.Rows()[0]->GetImpCount(), 1) << "two slots of one order: one series";
    CLineStyleInfo style;
    rig.viewer.Rows()[0]->GetImpStyle(rig.viewer.Rows()[0]->GetImp(0), &style);
    // Position 1 is the second order list, hence colour index 2; position 4 would have given 5.
    EXPECT_EQ(style.m_lineColor, viewstest::HarmSchemeColor(2)) << "coloured by the first slot";
    EXPECT_NEAR(frame.DisplayMin(0), 8.0, 1e-12) << "a span of 20 padded by a tenth";
    // The average runs from 10 to 30, a tenth of its span is 2, and so the range ends at 32.
    EXPECT_NEAR(frame.DisplayMax(0), 32.0, 1e-12);

    // Adding the maximum, bit 0, to the average, bit 2, leaves two statistics selected.
    frame.AddStatKinds(1);
    frame.Rebuild();
    // The row of L1 stays, but empty. This differs from a family without orders, where there is no
    // row at all.
    ASSERT_EQ(rig.viewer.Rows().size(), 1u);
    EXPECT_EQ(rig.viewer.Rows()[0]->GetImpCount(), 0) << "two kinds at once collect nothing";
    EXPECT_TRUE(frame.ShownKeys().empty());

    // Set replaces the mask where Add extends it, so just the maximum is left and its own values
    // appear: 11, 21, 31 instead of 10, 20, 30.
    frame.SetStatKinds(1);
    frame.Rebuild();
    ASSERT_EQ(frame.ShownKeys().size(), 1u);
    EXPECT_EQ(Samples(frame.Grid().FindSummary(0, 1)), (std::vector<double>{11, 21, 31}));
    frame.ClearSelection();
    frame.Rebuild();
    EXPECT_TRUE(rig.viewer.Rows().empty());
}

// The viewer's detail request after a build points the rows at full-resolution data of
// the requested range, and leaving the detail view points them back.
TEST_F(HarmTrendTest, DetailRequestsAfterABuild)
{
    viewstest::HarmTrendFolder folder;
    FrameRig rig(&folder.model, &folder.second);
    rig.frame.OnUpdate(CHarmTrendFrame::kEventLoaded, 0, 0);
    rig.Select(7000);
    const std::vector<CRecordSeriesKey> shown = rig.frame.ShownKeys();
    // The four preset orders on L1, the one phase ticked after loading.
    ASSERT_EQ(shown.size(), 4u);
    // The range over the whole record has to be noted before the detail request, as it is the
    // measure for the full-resolution managers below.
    const double low = rig.frame.DisplayMin(0);
    const double high = rig.frame.DisplayMax(0);

    // The viewer sends the first record and the count it shows (plus margins).
    EXPECT_EQ(rig.frame.RequestRange(CHarmTrendFrame::kDetailRange, 10, 12), 0);
    for (const CRecordSeriesKey& key : shown) {
        const std::uint32_t slot = harmtrend::SlotOf(key);
        // The grid comes as a const reference while this call is not const, hence the cast. The
        // last argument asks for the full-resolution manager, which is separate from the summary
        // that FindSummary returns.
        CRecordDataManager* full =
            const_cast<CRecordManagerGrid&>(rig.frame.Grid()).GetOrCreateManager(key.phase, slot, nullptr, true);
        std::int64_t first = 0;
        std::int64_t last = 0;
        full->GetRange(&first, &last);
        EXPECT_EQ(first, 10);
        // The second number is the count that was requested, not an index: from record 10 on, 12
        // records end at record 21.
        EXPECT_EQ(last, 12);
        const std::vector<double> got = Samples(full);
        const std::vector<double> expected = folder.ItemFileSeries(key);
        ASSERT_EQ(got.size(), 12u) << "the requested records only, order " << key.word1;
        for (std::size_t i = 0; i < got.size(); ++i) {
            // The manager's first sample is record 10 of the file, so the file is read 10 places
            // further on.
            EXPECT_EQ(got[i], expected[10 + i]) << "order " << key.word1 << " record " << 10 + i;
        }
        // The scale may grow for the detail but not shrink, so a curve does not jump to a tighter
        // range when the viewer zooms in.
        EXPECT_LE(full->GetDisplayLow(), low) << "never narrower than the whole record";
        EXPECT_GE(full->GetDisplayHigh(), high);
    }
    EXPECT_EQ(rig.frame.ShownKeys(), shown) << "no row added or removed";
    // The same four series stay in the row; what changes is the data they point at.
    EXPECT_EQ(rig.viewer.Rows()[0]->GetImpCount(), 4);
    EXPECT_EQ(rig.frame.RequestRange(CHarmTrendFrame::kDetailLeft, 0, 0), 0);
    EXPECT_EQ(rig.frame.RequestRange(100, 0, 0), 3);
}

// Loading, the colour-scheme event, reset, and the export request.
TEST_F(HarmTrendTest, EventsAndExport)
{
    viewstest::HarmTrendFolder folder;
    FrameRig rig(&folder.model, &folder.second);
    rig.frame.OnUpdate(CHarmTrendFrame::kEventLoaded, 0, 0);
    rig.Select(7000);
    rig.frame.Panel().OnKFactorClick(true);
    rig.frame.Panel().OnPhaseClick(1, true);

    // The export pairs each series with its own key and leaves the selection alone.
    ExportSource source;
    EXPECT_EQ(rig.frame.FillAttributes(source), 1);
    const auto slots = rig.frame.OrderSlots();
    // Four orders and the K factor make five series, and on two phases that is 10 keys.
    ASSERT_EQ(source.keys.size(), 10u) << "four orders and the K factor on L1 and L2";
    // Keys and managers belong together by index, so the loop below relies on equal lengths.
    ASSERT_EQ(source.managers.size(), source.keys.size());
    for (std::size_t i = 0; i < source.keys.size(); ++i) {
        const ExportKey& key = source.keys[i];
        // The export key names the same five values in signed fields. Converted back into a series
        // key, it gives the slot under which the grid must hold exactly the manager exported at
        // this index.
        const CRecordSeriesKey series{static_cast<std::uint32_t>(key.phase), static_cast<std::uint32_t>(key.statistic),
                                      static_cast<std::uint32_t>(key.order), static_cast<std::uint32_t>(key.valueKind),
                                      static_cast<std::uint32_t>(key.type)};
        EXPECT_EQ(source.managers[i], rig.frame.Grid().FindSummary(series.phase, harmtrend::SlotOf(series)))
            << "key " << i;
        EXPECT_NE(source.managers[i], nullptr) << "key " << i;
    }
    // The first preset is order 3, which counts from 0 as 2.
    EXPECT_EQ(source.keys[0].order, 2);
    EXPECT_EQ(source.keys[0].phase, 0);
    EXPECT_EQ(source.keys[1].phase, 1) << "phases innermost";
    // The four orders on two phases fill the keys 0 to 7, so the K factor starts at 8.
    EXPECT_EQ(source.keys[8].type, 23);
    EXPECT_FALSE(source.startTime.empty());
    EXPECT_EQ(rig.frame.OrderSlots(), slots);

    // A scheme change under another view's id changes nothing; under ours or 0 the
    // series take the scheme's colours.
    CRowItem* row = rig.viewer.Rows()[0];
    CLineStyleInfo style;
    row->GetImpStyle(row->GetImp(0), &style);
    // A colour put in by hand shows whether the event recoloured the series: it must survive the
    // first event and be gone after the second.
    style.m_lineColor = 0x123456;
    row->SetImpStyle(row->GetImp(0), style);
    rig.frame.OnUpdate(CHarmTrendFrame::kEventColors, 40006, 0);
    // The style is a copy, so it has to be fetched again after each event.
    row->GetImpStyle(row->GetImp(0), &style);
    EXPECT_EQ(style.m_lineColor, 0x123456u);
    rig.frame.OnUpdate(CHarmTrendFrame::kEventColors, 40011, 0);
    row->GetImpStyle(row->GetImp(0), &style);
    // The host word of the style carries the colour index the series was built with, which lets a
    // scheme change recolour it without working out its slot again.
    EXPECT_EQ(style.m_lineColor, viewstest::HarmSchemeColor(style.m_hostWord));

    // Reset: no rows, no managers, order slots off, the panel without items.
    rig.frame.OnUpdate(CHarmTrendFrame::kEventReset, 0, 0);
    EXPECT_TRUE(rig.viewer.Rows().empty());
    // The managers go together with the rows, so no pointer taken from the grid or the viewer
    // before the reset may be used after it.
    EXPECT_EQ(rig.frame.Grid().ManagerCount(), 0u);
    EXPECT_EQ(rig.frame.OrderSlots(), Slots(0, 0, 0, 0, 0, 0));
    ASSERT_EQ(rig.frame.Panel().Entries().size(), 1u);
    // The entry left over is the one that stands in for an empty list, with the code 0.
    EXPECT_EQ(rig.frame.Panel().Entries()[0].code, 0u);
    EXPECT_TRUE(rig.frame.ShownKeys().empty());

    // Loading again shows the record's first quantity with the presets.
    rig.frame.OnUpdate(CHarmTrendFrame::kEventLoaded, 0, 0);
    EXPECT_FALSE(rig.viewer.Rows().empty());
    // Neither the quantity chosen before the reset nor its K factor comes back.
    EXPECT_EQ(rig.frame.Items(), std::vector<std::uint32_t>{24}) << "the first quantity: voltage THD, without orders";
}

// The export of what the frame shows reaches the table as shown: one column per order
// and phase with the generator's values, the record without value a "-" cell.
TEST_F(HarmTrendTest, ExportedTableHoldsTheShownSeries)
{
    viewstest::HarmTrendFolder folder;
    FrameRig rig(&folder.model, &folder.second);
    rig.frame.OnUpdate(CHarmTrendFrame::kEventLoaded, 0, 0);
    rig.Select(7000);
    ExportSource source;
    rig.frame.FillAttributes(source);
    // Four preset orders on L1, and so four columns of values.
    ASSERT_EQ(source.Channels(), 4u);
    // The export gets a directory of its own, so that whatever is found in it afterwards came from
    // this export.
    testsupport::TempDir out;
    CRecordTabulist exporter;
    ASSERT_EQ(exporter.Export(source, platform::Utf8ToWide(platform::PathToUtf8(out.Path()))),
              ITabulistEx::kExported);
    std::vector<std::filesystem::path> files;
    // The exporter picks the file name, so the file is found by listing the directory.
    for (const auto& entry : std::filesystem::directory_iterator(out.Path())) {
        files.push_back(entry.path());
    }
    ASSERT_EQ(files.size(), 1u);
    std::ifstream csv(files[0]);
    std::vector<std::vector<std::string>> lines;
    std::string line;
    while (std::getline(csv, line)) {
        std::vector<std::string> cells;
        std::stringstream stream(line);
        std::string cell;
        // A plain split at commas, with no handling of quotes. An empty cell at the end of a line
        // is dropped, which is why the cell count is asserted before a cell is read.
        while (std::getline(stream, cell, ',')) {
            cells.push_back(cell);
        }
        lines.push_back(cells);
    }
    ASSERT_EQ(lines.size(), 2u + viewstest::HarmTrendFolder::kRecords) << "title, header and one row per record";
    for (std::size_t c = 0; c < source.keys.size(); ++c) {
        const ExportKey& key = source.keys[c];
        const std::vector<double> expected = folder.ItemFileSeries(
            {static_cast<std::uint32_t>(key.phase), static_cast<std::uint32_t>(key.statistic),
             static_cast<std::uint32_t>(key.order), static_cast<std::uint32_t>(key.valueKind),
             static_cast<std::uint32_t>(key.type)});
        for (std::size_t r = 0; r < viewstest::HarmTrendFolder::kRecords; ++r) {
            const std::vector<std::string>& cells = lines[2 + r];
            // The first cell of a line is not a series, so series c stands in cell c + 1 and the
            // line needs more than c + 1 cells.
            ASSERT_GT(cells.size(), c + 1) << "record " << r;
            if (r == 4) {
                EXPECT_EQ(cells[c + 1], "-") << "column " << c;
            } else {
                // The value has been through text, so it is compared with the small tolerance of
                // EXPECT_DOUBLE_EQ and not bit for bit.
                EXPECT_DOUBLE_EQ(std::stod(cells[c + 1]), expected[r]) << "column " << c << " record " << r;
            }
        }
    }
}

}  // namespace
