/*
 * Draws harmonic trends with one row per phase, from a selection made of item codes, three bit
 * masks (phase, statistic kind, value type) and order slots. The setters release the drawn series
 * before they change the selection and do not draw anew themselves; Rebuild does that. For each
 * phase, Rebuild and RebuildRange walk down from CollectItemKeys through kinds and orders to
 * AddKey, handing phase, item, value type and kind along in members. So those members hold the
 * state of the latest walk, not a part of the selection.
 */
#include "views/HarmTrendFrame.h"

#include <algorithm>

#include "lib/viewer/data/RowItem.h"
#include "lib/viewer/data/Tracelume.h"
#include "terminal/BasicInfo.h"

namespace {

constexpr unsigned kTitle = 10082;  // "谐波趋势图"
constexpr std::uint32_t kPhaseBits[] = {0x1, 0x2, 0x4, 0x8};

// The index of a mask of exactly one of the bits 1, 2, 4, 8 (up to `count` of them);
// -1 for any other mask.
int SingleBitIndex(std::uint32_t mask, int count)
{
    // With a count of 3, mask 0x4 gives 2, while 0, 0x6 and 0x8 give -1.
    for (int i = 0; i < count; ++i) {
        if (mask == (1u << i)) {
            return i;
        }
    }
    return -1;
}

}  // namespace

const RecordFrameProfile& HarmTrendProfile()
{
    // Built once, on the first call, so the returned reference stays good for every frame.
    static const RecordFrameProfile profile = [] {
        RecordFrameProfile p;
        p.viewId = harmtrend::kViewId;
        p.kind = 3;
        p.page = CColorPicker::kHarmonic;
        p.templateId = CHarmTrendPanel::kTemplateId;
        p.titleId = kTitle;
        return p;
    }();
    return profile;
}

// The base is constructed first and has taken `texts` by move, so the panel gets its texts from
// the base.
CHarmTrendFrame::CHarmTrendFrame(IObserverViewBase& observer, TextSource texts)
    : CRecordFrameBase(HarmTrendProfile(), observer, std::move(texts), 4, 4, harmtrend::kSlots), m_Panel(Texts())
{
    m_Panel.SetOwner(this);
}

CHarmTrendFrame::~CHarmTrendFrame()
{
    // The panel member outlives this body, so it is cut off from the frame before the frame's
    // parts go.
    m_Panel.SetOwner(nullptr);
}

std::wstring CHarmTrendFrame::PhaseName(std::uint32_t phase)
{
    static const wchar_t* const names[] = {L"L1", L"L2", L"L3", L"N"};
    return phase < 4 ? names[phase] : L"";
}

// ---- the frame's message ----

void CHarmTrendFrame::ReleaseRows()
{
    RemoveSeries();
    RemoveRows();
    ManagerGrid().Clear();
    Shown().clear();
}

// Unlike ReleaseRows this keeps the rows and drops only the series and what they draw from.
void CHarmTrendFrame::ReleaseGrids()
{
    // The series that draw from the managers' caches go first.
    RemoveSeries();
    ManagerGrid().Clear();
    Shown().clear();
}

void CHarmTrendFrame::FrameCommand(unsigned subCode, std::intptr_t)
{
    if (subCode == kRemoveRows) {
        ReleaseRows();
    }
}

// ---- selection ----

void CHarmTrendFrame::ClearSelection()
{
    // Empties the selection only; what is drawn stays until a release or a rebuild.
    m_Items.clear();
    m_PhaseMask = 0;
    m_KindMask = 0;
    m_ValueTypeMask = 0;
    m_Orders.fill(0);
}

void CHarmTrendFrame::SetItem(std::uint32_t code)
{
    ReleaseGrids();
    m_Items.assign(1, code);
}

void CHarmTrendFrame::AddItem(std::uint32_t code)
{
    ReleaseGrids();
    // A code listed twice would have its series collected twice.
    if (std::find(m_Items.begin(), m_Items.end(), code) == m_Items.end()) {
        m_Items.push_back(code);
    }
}

void CHarmTrendFrame::RemoveItem(std::uint32_t code)
{
    ReleaseGrids();
    m_Items.erase(std::remove(m_Items.begin(), m_Items.end(), code), m_Items.end());
}

// `mask` is one of the frame's own masks, changed in place: 0 replaces it, a positive `how` adds
// bits, a negative one removes them. From mask 0x3 and value 0x2 come 0x2, 0x3 and 0x1.
void CHarmTrendFrame::ChangeMask(std::uint32_t& mask, std::uint32_t value, int how)
{
    ReleaseGrids();
    mask = how == 0 ? value : how > 0 ? (mask | value) : (mask & ~value);
}

void CHarmTrendFrame::SetPhases(std::uint32_t bits) { ChangeMask(m_PhaseMask, bits, 0); }
void CHarmTrendFrame::AddPhases(std::uint32_t bits) { ChangeMask(m_PhaseMask, bits, 1); }
void CHarmTrendFrame::RemovePhases(std::uint32_t bits) { ChangeMask(m_PhaseMask, bits, -1); }
void CHarmTrendFrame::SetStatKinds(std::uint32_t bits) { ChangeMask(m_KindMask, bits, 0); }
void CHarmTrendFrame::AddStatKinds(std::uint32_t bits) { ChangeMask(m_KindMask, bits, 1); }
void CHarmTrendFrame::RemoveStatKinds(std::uint32_t bits) { ChangeMask(m_KindMask, bits, -1); }
void CHarmTrendFrame::SetValueTypes(std::uint32_t bits) { ChangeMask(m_ValueTypeMask, bits, 0); }
void CHarmTrendFrame::AddValueTypes(std::uint32_t bits) { ChangeMask(m_ValueTypeMask, bits, 1); }
void CHarmTrendFrame::RemoveValueTypes(std::uint32_t bits) { ChangeMask(m_ValueTypeMask, bits, -1); }

// The slot counts from 0. The value is the order index plus 1, so that 0 can stand for an empty
// slot.
void CHarmTrendFrame::SetOrderSlot(int slot, std::uint32_t value)
{
    if (slot < 0 || slot >= harmtrend::kOrderSlots) {
        return;
    }
    ReleaseGrids();
    m_Orders[static_cast<std::size_t>(slot)] = value;
}

void CHarmTrendFrame::ClearOrderSlot(int slot)
{
    SetOrderSlot(slot, 0);
}

bool CHarmTrendFrame::HasSelection() const
{
    if (m_PhaseMask == 0 || m_KindMask == 0 || m_ValueTypeMask == 0 || m_Items.empty()) {
        return false;
    }
    // With several items the order slots are not examined; an order family without any order then
    // simply collects nothing.
    if (m_Items.size() >= 2) {
        return true;
    }
    return !harmtrend::IsOrderFamily(m_Items.front()) ||
           std::any_of(m_Orders.begin(), m_Orders.end(), [](std::uint32_t value) { return value != 0; });
}

// ---- building ----

void CHarmTrendFrame::Rebuild()
{
    // Tested before anything is removed, so a held rebuild leaves this function without touching
    // the rows.
    if (HoldRebuild()) {
        return;
    }
    RemoveRows();
    ManagerGrid().ReleaseCaches();
    Shown().clear();
    if (!HasSelection() || Viewer() == nullptr) {
        Command(kRefresh, 0);
        return;
    }
    for (std::uint32_t p = 0; p < 4; ++p) {
        if ((m_PhaseMask & kPhaseBits[p]) == 0) {
            continue;
        }
        m_Phase = p;
        CollectItemKeys(false);
        // The row is asked for before the test for collected series, so a phase without data still
        // gets its request.
        IRowItem* row = MakeRow(p, PhaseName(p));
        if (!HasCollected() || row == nullptr) {
            continue;
        }
        // The walk leaves m_Item at the last of m_Items, so that item decides the unit of the row.
        const auto [lower, upper] = SetRowRange(*row, p, harmtrend::UnitCode(m_Item, m_ValueType));
        const std::vector<CRecordSeriesKey> added = AddCollectedSeries(*row, lower, upper);
        Shown().insert(Shown().end(), added.begin(), added.end());
    }
    Command(kRefresh, 0);
    Command(kZoomAll, 0);
}

void CHarmTrendFrame::CollectItemKeys(bool fullResolution)
{
    ClearCollected();
    // Exactly one value type must be set; with two bits nothing is collected, as with the kinds.
    const int valueType = SingleBitIndex(m_ValueTypeMask, 3);
    for (const std::uint32_t code : m_Items) {
        m_Item = code;
        if (valueType >= 0) {
            m_ValueType = static_cast<std::uint32_t>(valueType);
            CollectKindKeys(fullResolution);
        }
    }
}

void CHarmTrendFrame::CollectKindKeys(bool fullResolution)
{
    // The kind mask is compared for equality: several kinds at once collect nothing.
    const int kind = SingleBitIndex(m_KindMask, 4);
    if (kind < 0) {
        return;
    }
    m_Kind = static_cast<std::uint32_t>(kind);
    CollectOrderKeys(fullResolution);
}

void CHarmTrendFrame::CollectOrderKeys(bool fullResolution)
{
    if (!harmtrend::IsValidItem(m_Item)) {
        return;
    }
    // The third field is the order, with -1 for an item that has none; the value type counts from
    // 1 in the key.
    CRecordSeriesKey key{m_Phase, m_Kind, static_cast<std::uint32_t>(-1), m_ValueType + 1, m_Item};
    if (harmtrend::IsOrderFamily(m_Item)) {
        std::vector<std::uint32_t> used;
        for (int k = 1; k <= harmtrend::kOrderSlots; ++k) {
            const std::uint32_t value = m_Orders[static_cast<std::size_t>(k - 1)];
            // An order repeated in a later slot is drawn once, with the index of its first slot.
            // Slots 5, 0, 5 add one series, with word1 4 and colour index 1.
            if (value == 0 || std::find(used.begin(), used.end(), value) != used.end()) {
                continue;
            }
            used.push_back(value);
            key.word1 = value - 1;
            AddKey(key, k, fullResolution);
        }
        return;
    }
    AddKey(key, harmtrend::SingleColorIndex(key), fullResolution);
}

bool CHarmTrendFrame::AddKey(const CRecordSeriesKey& key, int colorIndex, bool fullResolution)
{
    // The range test comes first, so a key without a valid slot never reaches CollectSeries and
    // yields false.
    const std::uint32_t slot = harmtrend::SlotOf(key);
    // The colour index travels with the series in its style.
    return slot < harmtrend::kSlots && CollectSeries(key, slot, colorIndex, fullResolution);
}

std::wstring CHarmTrendFrame::SeriesName(const CRecordSeriesKey& key) const
{
    return harmtrend::SeriesName(key.item, harmtrend::SlotOf(key), Texts());
}

std::uint32_t CHarmTrendFrame::SeriesColor(const CRecordSeriesKey&, int hostWord) const
{
    return Colors().GetItemColor(0, 0, hostWord);
}

// Keeps the rows that exist and points them at newly collected data, where Rebuild removes them
// and makes new ones. A phase without a row is passed over.
void CHarmTrendFrame::RebuildRange(bool fullResolution)
{
    if (Viewer() == nullptr) {
        return;
    }
    if (HasSelection()) {
        for (std::uint32_t p = 0; p < 4; ++p) {
            IRowItem* row = Row(p);
            if ((m_PhaseMask & kPhaseBits[p]) == 0 || row == nullptr) {
                continue;
            }
            m_Phase = p;
            CollectItemKeys(fullResolution);
            if (HasCollected()) {
                RepointRow(*row, p, harmtrend::UnitCode(m_Item, m_ValueType), fullResolution);
            }
        }
    }
    if (ViewerWindow()) {
        Viewer()->RefreshAll();
        Viewer()->Refresh();
    }
}

// ---- model and viewer events ----

void CHarmTrendFrame::Empty(bool reset)
{
    if (PanelWindowed()) {
        m_Panel.SetItems({}, 0xFF);
        if (reset) {
            // The panel shows that nothing is loaded.
            m_Panel.FillPanel();
        }
    }
    Command(kRefresh, 0);
    ReleaseRows();
    m_Orders.fill(0);
}

void CHarmTrendFrame::ShowLoaded()
{
    if (PanelWindowed()) {
        m_Panel.FillPanel();
    } else {
        // With no panel window to fill, the frame draws from the selection it already holds.
        Rebuild();
    }
}

void CHarmTrendFrame::TakeRecordInfo(const BasicInfo& info)
{
    m_Panel.SetItems(info.viewIds, info.phaseMask);
}

void CHarmTrendFrame::Recolor()
{
    CRecordFrameBase::Recolor();
    // The panel's swatches follow.
    m_Panel.Changed();
}

std::intptr_t CHarmTrendFrame::OtherRequest(std::uint32_t) const
{
    return kFrameKind;
}

// Lists the selected series for an export by item, then order, then phase. Like the drawing path
// it yields nothing unless exactly one kind and one value type are set.
void CHarmTrendFrame::FillKeys(ExportSource& source) const
{
    const int kind = SingleBitIndex(m_KindMask, 4);
    const int valueType = SingleBitIndex(m_ValueTypeMask, 3);
    if (kind < 0 || valueType < 0) {
        return;
    }
    for (const std::uint32_t code : m_Items) {
        if (!harmtrend::IsValidItem(code)) {
            continue;
        }
        // The orders in slot order, each once, as the rows show them.
        std::vector<std::int32_t> orders;
        if (harmtrend::IsOrderFamily(code)) {
            for (const std::uint32_t value : m_Orders) {
                const auto order = static_cast<std::int32_t>(value) - 1;
                // An empty slot would give order -1, the mark of an item without orders, so zero
                // values are skipped.
                if (value != 0 && std::find(orders.begin(), orders.end(), order) == orders.end()) {
                    orders.push_back(order);
                }
            }
        } else {
            orders.push_back(-1);
        }
        for (const std::int32_t order : orders) {
            for (std::uint32_t p = 0; p < 4; ++p) {
                if ((m_PhaseMask & kPhaseBits[p]) == 0) {
                    continue;
                }
                const CRecordSeriesKey key{p, static_cast<std::uint32_t>(kind), static_cast<std::uint32_t>(order),
                                           static_cast<std::uint32_t>(valueType + 1), code};
                const std::uint32_t slot = harmtrend::SlotOf(key);
                // Keys and managers grow in step, so equal positions belong together; a key
                // without a valid slot gets a null manager to keep them aligned.
                source.keys.push_back({static_cast<int>(p), kind, order, valueType + 1, static_cast<int>(code)});
                source.managers.push_back(slot < harmtrend::kSlots ? Grid().FindSummary(p, slot) : nullptr);
            }
        }
    }
}

// ---- panel side ----

std::uint32_t CHarmTrendFrame::OrderSlotColor(int k) const
{
    // SeriesColor makes the same lookup, so slot k and a series drawn with index k have one
    // colour.
    return Colors().GetItemColor(0, 0, k);
}

std::uint32_t CHarmTrendFrame::OrderSlotDefaultColor(int k) const
{
    return Colors().GetItemDefaultColor(0, 0, k);
}

int CHarmTrendFrame::StoreOrderSlotColor(int k, std::uint32_t color)
{
    return Colors().SetItemColor(color, 0, 0, k);
}

void CHarmTrendFrame::ColorsChanged()
{
    OnUpdate(kEventColors, harmtrend::kViewId, 0);
}
