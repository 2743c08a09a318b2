/*
 * Lets the user choose a harmonic quantity, phase, value kind, statistics and a set of orders, and
 * sends the choice to the target window as one record. ShowRecord fills the controls from a
 * record; ReadRecord and Apply go the other way and read the controls afresh each time, so the
 * controls themselves hold the current choice. Changing the quantity runs OnItemChanged, which
 * resets and refills the dependent controls before it applies. Slot colours belong to the target:
 * the swatches ask for them when painting, and the colour popup's answer is sent back there.
 */
#include "waverecord/ui/WaveHarmWaveTendencyAttribDlg.h"

#include <algorithm>

#include <wx/choice.h>
#include <wx/event.h>
#include <wx/window.h>

#include "core/ZVResourceManager.h"
#include "platform/gfx/Brush.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Pen.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/MessageQueue.h"
#include "waverecord/WaveAnalysisManager.h"
#include "waverecord/WaveText.h"

namespace {

// Runs parallel to kPhaseBits: the same index gives a phase's radio button and its bit in the
// mask.
constexpr unsigned kPhaseRadios[] = {CWaveHarmWaveTendencyAttribDlg::kPhaseL1, CWaveHarmWaveTendencyAttribDlg::kPhaseL2,
                                     CWaveHarmWaveTendencyAttribDlg::kPhaseL3, CWaveHarmWaveTendencyAttribDlg::kPhaseN};
constexpr int kPhaseBits[] = {1, 2, 4, 8};

// Slots count from 1, so slot 1 is the first combo id. The ids of the order combos have to be
// consecutive.
unsigned OrderCombo(int slot) { return CWaveHarmWaveTendencyAttribDlg::kFirstOrderCombo + static_cast<unsigned>(slot - 1); }

std::uint32_t WiringPhases()
{
    CWaveAnalysisManager* manager = CWaveAnalysisManager::GetInstance();
    return manager ? manager->GetPhaseMask() : 0;
}

}  // namespace

// The colour of an order slot beside its list; a click opens the colour popup.
class CWaveHarmWaveTendencyAttribDlg::Swatch : public ui::CustomControl {
public:
    Swatch(CWaveHarmWaveTendencyAttribDlg& panel, int slot) : m_panel(panel), m_slot(slot)
    {
        OnMessage(ui::kMsgLButtonUp, [this](ui::WParam, ui::LParam) {
            m_panel.OnSwatchClicked(m_slot);
            return 0;
        });
    }

protected:
    void OnDraw(cairo_t* context, int width, int height) override
    {
        gfx::Context dc(context);
        const gfx::Rect box = gfx::Rect::FromSize(0, 0, width, height);
        // The colour is fetched from the panel at each paint, so invalidating the swatch is enough
        // to show a new one.
        dc.FillRect(box, gfx::Brush(gfx::Color::FromColorRef(m_panel.GetSlotColor(m_slot))));
        dc.SetPen(gfx::Pen{gfx::Color{96, 96, 96}, 1.0, gfx::PenStyle::Solid});
        // Without the null brush the rectangle below would cover the colour. It is one pixel
        // smaller each way to keep its right and bottom edges inside the control.
        dc.SetBrush(gfx::Brush::Null());
        dc.Rectangle(gfx::Rect::FromSize(0, 0, width - 1, height - 1));
    }

private:
    CWaveHarmWaveTendencyAttribDlg& m_panel;
    int m_slot;
};

CWaveHarmWaveTendencyAttribDlg::CWaveHarmWaveTendencyAttribDlg()
    : ui::Dialog(CZVResourceManager::GetResourceManager()->LoadDialogTemplate(kTemplateId))
{
    for (unsigned id : kPhaseRadios) {
        OnCommand(id, [this] { Apply(); });
    }
    for (unsigned id : {kKindRms, kKindContent, kKindAngle, kStatMax, kStatMin, kStatAvg, kHiddenMax, kHiddenMin,
                        kHiddenAvg, kKFactor}) {
        OnCommand(id, [this] { Apply(); });
    }
    for (int slot = 1; slot <= harmtrend::kPanelSlots; ++slot) {
        OnControlNotify(OrderCombo(slot), ui::kNotifySelChange, [this] { Apply(); });
    }
    // The quantity has its own handler because the phases, kinds and order lists on offer depend
    // on it. The other controls only need Apply.
    OnControlNotify(kItemCombo, ui::kNotifySelChange, [this] { OnItemChanged(); });
    OnMessage(kMsgColorPopupChosen, [this](ui::WParam colour, ui::LParam) {
        OnColourChosen(static_cast<std::uint32_t>(colour));
        return 0;
    });
    OnMessage(kMsgResizeClick, [this](ui::WParam, ui::LParam point) {
        return m_target != nullptr ? ui::SendMessage(m_target, kMsgToggle, 1, point) : 0;
    });
    OnMessage(ui::kMsgSize, [this](ui::WParam, ui::LParam size) {
        if (m_strip.IsWindow()) {
            const int height = static_cast<int>(ui::HighWord(static_cast<std::uintptr_t>(size)));
            // The strip keeps its width and follows the panel's full height.
            m_strip.MoveWindow(wxRect(0, 0, m_strip.GetWindowRect().GetWidth(), height));
        }
        StretchItemCombo(static_cast<int>(ui::LowWord(static_cast<std::uintptr_t>(size))));
        return 0;
    });
}

CWaveHarmWaveTendencyAttribDlg::~CWaveHarmWaveTendencyAttribDlg()
{
    // The popup reports its choice to this panel, so it must not stay open after the panel is
    // gone.
    m_popup.Close();
}

bool CWaveHarmWaveTendencyAttribDlg::CreatePanel(ui::Window* parent) { return ui::Dialog::Create(parent); }

int CWaveHarmWaveTendencyAttribDlg::WidthForLongestQuantity() const
{
    const auto* list = GetItem<wxChoice>(kItemCombo);
    // The list's left margin is counted on both sides: at x = 10 with a best width of 180 the
    // panel needs 200 pixels. The result is 0 when there is no list.
    return list != nullptr ? 2 * list->GetPosition().x + list->GetBestSize().x : 0;
}

void CWaveHarmWaveTendencyAttribDlg::StretchItemCombo(int panelWidth)
{
    auto* list = GetItem<wxChoice>(kItemCombo);
    if (list == nullptr) {
        return;
    }
    // The first width is remembered as the lower limit, so the list can shrink back after growing.
    // With 150 remembered and a margin of 10, a 220 pixel panel gives 200 and a 160 pixel panel
    // gives 150.
    if (m_itemComboWidth == 0) {
        m_itemComboWidth = list->GetSize().x;
    }
    // A panel wider than its template gives the list that room, within its margins,
    // so a long quantity ("Voltage harmonic DC component RMS") is read whole.
    const wxPoint at = list->GetPosition();
    list->SetSize(at.x, at.y, std::max(m_itemComboWidth, panelWidth - 2 * at.x), list->GetSize().y);
}

bool CWaveHarmWaveTendencyAttribDlg::OnInitDialog()
{
    m_strip.SubclassDlgItem(kStripId, this);
    for (int slot = 1; slot <= harmtrend::kPanelSlots; ++slot) {
        auto swatch = std::make_unique<Swatch>(*this, slot);
        // A swatch is kept only if its control could be attached. Otherwise its place in
        // m_swatches stays empty, which is why OnColourChosen tests the entry.
        if (swatch->SubclassDlgItem(kFirstSwatch + static_cast<unsigned>(slot - 1), this)) {
            swatch->SetCursor(ui::ControlCursor::Hand);
            ui::RouteInputMessages(*swatch);
            m_swatches[static_cast<std::size_t>(slot - 1)] = std::move(swatch);
        }
    }
    ui::Dialog::OnInitDialog();
    // The event handlers below capture this binding instead of the panel pointer and test what it
    // holds before touching the panel.
    const auto binding = Binding();
    // A click on the panel itself gives the keyboard back to the view.
    GetWx()->Bind(wxEVT_LEFT_DOWN, [binding](wxMouseEvent& event) {
        // Skipping lets the click's normal handling go on as well.
        event.Skip();
        auto* self = static_cast<CWaveHarmWaveTendencyAttribDlg*>(*binding);
        if (self && self->m_target && self->m_target->GetWx()) {
            self->m_target->GetWx()->SetFocus();
        }
    });
    // Alt+F4 inside the panel closes the window it sits in, not just the panel.
    GetWx()->Bind(wxEVT_CHAR_HOOK, [binding](wxKeyEvent& event) {
        auto* self = static_cast<CWaveHarmWaveTendencyAttribDlg*>(*binding);
        if (!self || event.GetKeyCode() != WXK_F4 || !event.AltDown()) {
            // Other keys must be skipped, or the controls in the panel would not receive them.
            // Alt+F4 is not skipped and so ends here.
            event.Skip();
            return;
        }
        if (wxWindow* parent = self->GetWx()->GetParent()) {
            parent->Close();
        }
    });

    // The list has to be filled first: the call to GetSelectedGroup below reads its selection,
    // which filling sets to the first entry.
    FillItemCombo();
    SetWindowText(L"");
    ResetPhaseButtons(harmtrend::GroupHasOrders(GetSelectedGroup()));
    // Without a target, the record's default values are shown.
    HarmTrendAttrib record;
    if (m_target) {
        ui::SendMessage(m_target, kMsgCurrentRecord, reinterpret_cast<ui::WParam>(&record), 0);
    }
    ShowRecord(record);
    Enable(kKFactor, false);
    return true;
}

bool CWaveHarmWaveTendencyAttribDlg::IsEnabled(unsigned id) const
{
    const wxWindow* control = GetDlgItem(id);
    return control && control->IsEnabled();
}

void CWaveHarmWaveTendencyAttribDlg::Enable(unsigned id, bool enable)
{
    if (wxWindow* control = GetDlgItem(id)) {
        control->Enable(enable);
    }
}

int CWaveHarmWaveTendencyAttribDlg::GetSelectedGroup() const
{
    const auto* list = GetItem<wxChoice>(kItemCombo);
    const int selected = list ? list->GetSelection() : wxNOT_FOUND;
    const std::span<const harmtrend::Group> groups = harmtrend::Groups();
    // The list position is used as an index into Groups(), so the list must keep the order in
    // which FillItemCombo appended it. No valid selection gives 0.
    return selected >= 0 && static_cast<std::size_t>(selected) < groups.size() ? groups[static_cast<std::size_t>(selected)].group
                                                                               : 0;
}

void CWaveHarmWaveTendencyAttribDlg::FillItemCombo()
{
    auto* list = GetItem<wxChoice>(kItemCombo);
    if (!list) {
        return;
    }
    list->Clear();
    for (const harmtrend::Group& group : harmtrend::Groups()) {
        list->Append(wxString(WaveText(static_cast<unsigned>(group.group))));
    }
    list->SetSelection(0);
}

// Brings the statistic boxes, phases and kinds to their starting state for a quantity. With a
// wiring mask of 6 and withPhases set, the second and third phases are enabled, the second is
// checked, and the kind becomes RMS. Without phases, these radios end up disabled and unchecked.
void CWaveHarmWaveTendencyAttribDlg::ResetPhaseButtons(bool withPhases)
{
    for (unsigned id : {kStatMax, kStatMin, kStatAvg}) {
        if (wxWindow* control = GetDlgItem(id)) {
            control->Show(true);
        }
    }
    for (unsigned id : {kHiddenMax, kHiddenMin, kHiddenAvg}) {
        if (wxWindow* control = GetDlgItem(id)) {
            control->Show(false);
        }
    }
    const std::uint32_t wiring = WiringPhases();
    for (int i = 0; i < 4; ++i) {
        Enable(kPhaseRadios[i], withPhases && (wiring & static_cast<std::uint32_t>(kPhaseBits[i])) != 0);
        CheckDlgButton(kPhaseRadios[i], 0);
    }
    Enable(kKindRms, withPhases);
    Enable(kKindContent, withPhases);
    Enable(kKindAngle, false);
    for (unsigned id : {kKindRms, kKindContent, kKindAngle}) {
        CheckDlgButton(id, 0);
    }
    if (withPhases) {
        for (int i = 0; i < 4; ++i) {
            if ((wiring & static_cast<std::uint32_t>(kPhaseBits[i])) != 0) {
                CheckDlgButton(kPhaseRadios[i], 1);
                // Only the first wired phase is checked, since the phases form one radio group.
                break;
            }
        }
        CheckDlgButton(kKindRms, 1);
    }
}

void CWaveHarmWaveTendencyAttribDlg::EnableOrderCombos(bool enable)
{
    for (int slot = 1; slot <= harmtrend::kPanelSlots; ++slot) {
        Enable(OrderCombo(slot), enable);
        if (auto* combo = GetItem<wxChoice>(OrderCombo(slot)); combo && combo->GetCount() > 0) {
            // Entry 0 means the slot is off, because ReadRecord stores 0 for it.
            combo->SetSelection(0);
        }
    }
}

void CWaveHarmWaveTendencyAttribDlg::SetDefaultOrders()
{
    for (int slot = 1; slot <= harmtrend::kPanelSlots; ++slot) {
        // Slot n takes entry n, as entry 0 means off. A list with 5 entries serves slots 1 to 4,
        // and later slots keep the selection they had.
        if (auto* combo = GetItem<wxChoice>(OrderCombo(slot)); combo && static_cast<int>(combo->GetCount()) > slot) {
            combo->SetSelection(slot);
        }
    }
}

void CWaveHarmWaveTendencyAttribDlg::FillOrderCombo(unsigned comboId, int item, int phaseIndex)
{
    CWaveAnalysisManager* manager = CWaveAnalysisManager::GetInstance();
    const std::unique_ptr<CWaveResultStore> result = manager ? manager->GetResult(item) : nullptr;
    auto* combo = GetItem<wxChoice>(comboId);
    if (!result || !combo) {
        return;  // the list keeps what it had
    }
    const int count = result->CountOrders(phaseIndex);
    // Clearing also drops the selection, so callers choose an entry after the refill. A list left
    // without a selection is read as off.
    combo->Clear();
    for (const std::wstring& text : harmtrend::OrderEntryTexts(item, count)) {
        combo->Append(wxString(text));
    }
}

void CWaveHarmWaveTendencyAttribDlg::ShowRecord(const HarmTrendAttrib& record)
{
    // The statistics are bits: 1 for maximum, 2 for minimum and 4 for average. A value of 5 ticks
    // maximum and average.
    CheckDlgButton(kStatMax, (record.stats & 1) != 0 ? 1 : 0);
    CheckDlgButton(kStatMin, (record.stats & 2) != 0 ? 1 : 0);
    CheckDlgButton(kStatAvg, (record.stats & 4) != 0 ? 1 : 0);
    Enable(kKindAngle, false);

    int valueKind = 0;
    const harmtrend::Group* group = harmtrend::GroupOfItem(record.item, &valueKind);
    if (group) {
        const std::span<const harmtrend::Group> groups = harmtrend::Groups();
        if (auto* list = GetItem<wxChoice>(kItemCombo)) {
            // The group's offset in the table is its list position, which relies on GroupOfItem
            // returning a pointer into the Groups() array.
            list->SetSelection(static_cast<int>(group - groups.data()));
        }
        // These three items are shown without phases or orders, so those controls are reset and
        // disabled.
        if (record.item == 6075 || record.item == 6076 || record.item == 6077) {
            ResetPhaseButtons(false);
            EnableOrderCombos(false);
            Enable(kKindRms, false);
            Enable(kKindContent, false);
            Enable(kKindAngle, false);
        } else {
            // The phase first: a mask that names no single phase resets the kind radios.
            int phase = -1;
            for (int i = 0; i < 4; ++i) {
                // The mask must equal a single bit. A mask of 4 gives index 2, while 3 matches
                // nothing and leaves phase at -1.
                if (record.phases == kPhaseBits[i]) {
                    phase = i;
                }
            }
            if (phase < 0) {
                ResetPhaseButtons(false);
            } else {
                CheckRadioButton(kPhaseL1, kPhaseN, kPhaseRadios[phase]);
            }
            if ((record.item >= 5981 && record.item <= 5986) || record.item == 6002) {
                Enable(kKindAngle, true);
            }
            if (record.item >= 6004 && record.item <= 6009) {
                Enable(kKindRms, true);
                Enable(kKindContent, true);
            }
            // Adding valueKind to the first id needs the three kind ids to be consecutive in the
            // order RMS, content, angle, which ReadRecord maps to 0, 1 and 2.
            CheckRadioButton(kKindRms, kKindAngle, kKindRms + static_cast<unsigned>(valueKind));
        }
    }
    if (harmtrend::IsOrderItem(record.item)) {
        // A record of orders: its phases and slots can be changed.
        const std::uint32_t wiring = WiringPhases();
        for (int i = 0; i < 4; ++i) {
            // Power items have no fourth phase, so its radio stays off even when the wiring
            // includes it.
            const bool fourth = i == 3 && harmtrend::IsPowerItem(record.item);
            Enable(kPhaseRadios[i], !fourth && (wiring & static_cast<std::uint32_t>(kPhaseBits[i])) != 0);
        }
        const int phaseIndex = harmtrend::PhaseIndexOfMask(record.phases);
        for (int slot = 1; slot <= harmtrend::kPanelSlots; ++slot) {
            Enable(OrderCombo(slot), true);
            // The list is refilled before its entry is selected, since refilling loses the
            // selection and the bounds test needs the new count.
            FillOrderCombo(OrderCombo(slot), record.item, phaseIndex);
            auto* combo = GetItem<wxChoice>(OrderCombo(slot));
            const int entry = record.orders[static_cast<std::size_t>(slot - 1)];
            if (combo && entry >= 0 && entry < static_cast<int>(combo->GetCount())) {
                combo->SetSelection(entry);
            }
        }
    }
    Enable(kKindRms, true);
}

void CWaveHarmWaveTendencyAttribDlg::ReadRecord(int group, HarmTrendAttrib& record)
{
    // Maximum and average ticked give 1 + 4 = 5, the same bits that ShowRecord reads.
    record.stats = (Checked(kStatMax) ? 1 : 0) + (Checked(kStatMin) ? 2 : 0) + (Checked(kStatAvg) ? 4 : 0);
    record.orderCount = harmtrend::kPanelSlots;
    // Each slot keeps its place (and so its colour); an order off is 0.
    for (int slot = 1; slot <= harmtrend::kPanelSlots; ++slot) {
        const auto* combo = GetItem<wxChoice>(OrderCombo(slot));
        const int selected = combo ? combo->GetSelection() : wxNOT_FOUND;
        // The entry's position in the list is stored, not its text. Both entry 0 and no selection
        // (-1) become 0.
        record.orders[static_cast<std::size_t>(slot - 1)] = selected > 0 ? selected : 0;
    }
    for (int i = 0; i < 4; ++i) {
        if (Checked(kPhaseRadios[i])) {
            // If no phase radio is checked, the mask keeps the value the caller's record came
            // with.
            record.phases = kPhaseBits[i];
            break;
        }
    }
    if (harmtrend::GroupHasOrders(group)) {
        int kind = -1;
        if (Checked(kKindRms)) {
            kind = 0;
        } else if (Checked(kKindContent)) {
            kind = 1;
        } else if (Checked(kKindAngle)) {
            kind = 2;
        }
        // The kind selects the item within the group. It is -1 when no kind radio is checked, and
        // a group without orders leaves the item unchanged here.
        record.item = harmtrend::GroupItem(group, kind);
    }
    record.withKFactor = Checked(kKFactor) ? 1 : 0;
}

int CWaveHarmWaveTendencyAttribDlg::ResolveDCItem(int group)
{
    return harmtrend::ResolveDCItem(group, Checked(kKindRms), Checked(kKindContent));
}

void CWaveHarmWaveTendencyAttribDlg::Apply()
{
    const int group = GetSelectedGroup();
    if (!m_target) {
        return;
    }
    HarmTrendAttrib record;
    // A group without orders sets only the item and the statistics. The record's phases and orders
    // keep their defaults, whatever the disabled controls show.
    if (!harmtrend::GroupHasOrders(group)) {
        const bool dc = group == 6055 || group == 6060 || group == 6065;
        // For these three groups the RMS and content radios decide the item. Other groups without
        // orders are themselves the item.
        record.item = dc ? ResolveDCItem(group) : group;
        record.stats = (Checked(kStatMax) ? 1 : 0) + (Checked(kStatMin) ? 2 : 0) + (Checked(kStatAvg) ? 4 : 0);
    } else {
        ReadRecord(group, record);
    }
    // The record is a local, so it has to be sent and not posted: the pointer is valid only until
    // this call returns.
    ui::SendMessage(m_target, kMsgApply, static_cast<ui::WParam>(record.item), reinterpret_cast<ui::LParam>(&record));
}

// The order of steps matters: the radios are reset first, the order lists are then filled for the
// phase and kind they show, and the default orders are selected last. The group's special cases
// follow, and each path ends in a single Apply, so the target sees only the finished state.
void CWaveHarmWaveTendencyAttribDlg::OnItemChanged()
{
    const int group = GetSelectedGroup();
    const bool orders = harmtrend::GroupHasOrders(group);
    ResetPhaseButtons(orders);
    EnableOrderCombos(orders);
    for (unsigned id : {kStatMax, kStatMin, kStatAvg}) {
        if (wxWindow* control = GetDlgItem(id)) {
            control->Show(true);
        }
    }
    if (orders) {
        HarmTrendAttrib probe;
        // The probe supplies just the item and the phase mask for filling the lists. Its orders
        // are not used, as the lists do not yet hold the new group's entries.
        ReadRecord(group, probe);
        const int phaseIndex = harmtrend::PhaseIndexOfMask(probe.phases);
        for (int slot = 1; slot <= harmtrend::kPanelSlots; ++slot) {
            FillOrderCombo(OrderCombo(slot), probe.item, phaseIndex);
        }
        // This comes after the loop because refilling a list drops its selection.
        SetDefaultOrders();
    }
    if (group == 6056 || group == 6061 || group == 6066) {
        // ResetPhaseButtons has just disabled the angle radio, so groups that offer it must enable
        // it again here.
        Enable(kKindAngle, true);
    }
    if (group == 6055 || group == 6060 || group == 6065) {
        Enable(kKindRms, true);
        Enable(kKindContent, true);
        // RMS is checked so that Apply has a defined kind to pass to ResolveDCItem.
        CheckRadioButton(kKindRms, kKindAngle, kKindRms);
    }
    if (group == 6066) {
        // Harmonic power has no neutral.
        if (Checked(kPhaseN)) {
            // ResetPhaseButtons checks the fourth phase only when the wiring has no other, so this
            // covers that one case before the radio is disabled.
            CheckRadioButton(kPhaseL1, kPhaseN, kPhaseL1);
        }
        Enable(kPhaseN, false);
        Enable(kKFactor, false);
        // The box is cleared as well as disabled, because ReadRecord looks only at whether it is
        // ticked.
        CheckDlgButton(kKFactor, 0);
        Apply();
        return;
    }
    if (orders) {
        Enable(kPhaseN, (WiringPhases() & 8u) != 0);
    }
    if (group == 6075 || group == 6076 || group == 6077) {
        Enable(kKindContent, true);
        CheckRadioButton(kKindRms, kKindAngle, kKindContent);
    }
    if (group >= 6061 && group <= 6064) {
        // Groups 6061 to 6064 return early, which keeps the box's tick. The lines after this block
        // would disable and clear it.
        Enable(kKFactor, true);
        Apply();
        return;
    }
    Enable(kKFactor, false);
    CheckDlgButton(kKFactor, 0);
    Apply();
}

std::uint32_t CWaveHarmWaveTendencyAttribDlg::GetSlotColor(int slot) const
{
    std::uint32_t colour = 0;
    if (m_target) {
        // The target writes the colour through the pointer, so the call has to be synchronous.
        // Without a target the result is 0, which is black.
        ui::SendMessage(m_target, kMsgSlotColour, reinterpret_cast<ui::WParam>(&colour), slot);
    }
    return colour;
}

void CWaveHarmWaveTendencyAttribDlg::OnSwatchClicked(int slot)
{
    // The swatch has no disabled state of its own here, so the slot's order list decides whether a
    // click counts.
    if (IsEnabled(OrderCombo(slot))) {
        PickColor(slot);
    }
}

void CWaveHarmWaveTendencyAttribDlg::PickColor(int slot)
{
    // The popup's answer arrives later as a message carrying only the colour, so the slot has to
    // be remembered.
    m_colorSlot = slot;
    std::uint32_t current = 0, fallback = 0;
    if (m_target) {
        ui::SendMessage(m_target, kMsgSlotColour, reinterpret_cast<ui::WParam>(&current), slot);
        ui::SendMessage(m_target, kMsgSlotDefaultColour, reinterpret_cast<ui::WParam>(&fallback), slot);
    }
    m_popup.Open(this, ui::GetCursorPos(), current, fallback);
}

void CWaveHarmWaveTendencyAttribDlg::OnColourChosen(std::uint32_t colour)
{
    // Slots run from 1 to kPanelSlots. The test also protects the m_swatches index below.
    if (m_colorSlot < 1 || m_colorSlot > harmtrend::kPanelSlots) {
        return;
    }
    if (m_target) {
        // The target must have the new colour before the swatch is redrawn, because painting asks
        // the target for it.
        ui::SendMessage(m_target, kMsgSetSlotColour, colour, m_colorSlot);
    }
    if (const auto& swatch = m_swatches[static_cast<std::size_t>(m_colorSlot - 1)]) {
        swatch->Invalidate();
    }
    Apply();
}
