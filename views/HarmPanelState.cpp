/*
 * Keeps the harmonic panel as plain data: an enabled and a checked flag per control id, and one
 * selection per family found in the recording. A click enters through OnClick, which drops it for
 * a disabled control, and goes on to Handle, which writes it into the chosen family's selection.
 * Where the change bears on other controls, Refresh derives their flags again from that selection.
 * Finish then publishes a copy to the window's listener and the owner. Ticked orders, mode, value
 * type and phase belong to each family, while the shown phases and the statistic boxes are shared
 * by them.
 */
#include "views/HarmPanelState.h"

#include <algorithm>

#include "core/TextJoin.h"
#include "terminal/BasicInfo.h"
#include "terminal/DataModel.h"
#include "terminal/Wiring.h"

namespace {

struct FamilyEntry {
    std::uint32_t family;
    std::uint32_t lastId;  // the family's item ids run from `family` to this
    unsigned nameId;
    std::uint32_t thdId, dcId;
    const wchar_t* otherOrders;  // the range the other-orders box adds
};

// The ranges do not overlap, so FamilyOf can take the first match; ids in the gaps, such as 2050
// or 6000, belong to no family.
constexpr FamilyEntry kFamilyEntries[] = {
    {2000, 2049, 6056, 24, 25, L"(26~50)"},       {3000, 3049, 6057, 24, 25, L"(0~49)"},
    {4000, 4034, 6058, 24, 25, L"(26~35)"},       {5000, 5049, 6059, 24, 25, L"(26~50)"},
    {7000, 7049, 6061, 6000, 6001, L"(26~50)"},   {8000, 8049, 6062, 6000, 6001, L"(0~49)"},
    {9000, 9034, 6063, 6000, 6001, L"(26~35)"},   {10000, 10049, 6064, 6000, 6001, L"(26~50)"},
    {12000, 12049, 6066, 11000, 11001, L"(26~50)"},
};
constexpr std::uint32_t kKfItem = 23;

// Matches only a family's first id: 2000 finds an entry, 2001 and 0 give null. Callers that
// dereference the result must therefore pass a nonzero result of FamilyOf.
const FamilyEntry* EntryOf(std::uint32_t family)
{
    for (const FamilyEntry& entry : kFamilyEntries) {
        if (entry.family == family) {
            return &entry;
        }
    }
    return nullptr;
}

bool IsInterharmonicFamily(std::uint32_t family)
{
    return family == 3000 || family == 8000;
}

// The bar of a box of the bar table (0 THD, 1 DC, 2 KF, 3 to 27 orders 1 to 25).
std::uint32_t BarOf(unsigned id)
{
    switch (id) {
        case CHarmPanelState::kThd: return 0;
        case CHarmPanelState::kDc: return 1;
        case CHarmPanelState::kKf: return 2;
        // Order 1 has id 8007 and gives bar 3, order 25 has 8031 and gives 27. The subtraction is
        // unsigned, so Handle tests the id range before it calls this.
        default: return id - CHarmPanelState::kFirstOrder + 3;
    }
}

// The inverse of BarOf for bars 0 to 27.
unsigned BoxOf(std::uint32_t bar)
{
    static constexpr unsigned kExtras[] = {CHarmPanelState::kThd, CHarmPanelState::kDc, CHarmPanelState::kKf};
    return bar < 3 ? kExtras[bar] : CHarmPanelState::kFirstOrder + bar - 3;
}

// The position in this array is the value type (0, 1, 2): Refresh indexes it with valueType and
// Handle turns the found position back into one, so the order must not change.
constexpr unsigned kRadios[] = {CHarmPanelState::kEffective, CHarmPanelState::kRatio, CHarmPanelState::kPhaseAngle};

}  // namespace

CHarmPanelState::CHarmPanelState(TextSource texts) : m_Texts(std::move(texts))
{
    for (unsigned i = 0; i < 25; ++i) {
        m_OrderLabels[i] = std::to_wstring(i + 1);
    }
    // Uses the member, because the parameter has been moved from by now.
    m_OtherLabel = JoinWords(m_Texts(kOtherOrdersText), L"(26~50)");
    // The first three statistics start ticked, the fourth clear.
    for (unsigned id = kFirstStatistic; id < kFirstStatistic + 4; ++id) {
        Set(id, true, id != kFirstStatistic + 3);
    }
    Set(kRestoreDefaults, true, false);
    Set(kSelectAll, true, false);
    // DisableAll inside Clear does not touch the statistic boxes and the two buttons, so they stay
    // enabled as set above.
    Clear();
}

std::uint32_t CHarmPanelState::FamilyOf(std::uint32_t itemId)
{
    for (const FamilyEntry& entry : kFamilyEntries) {
        if (itemId >= entry.family && itemId <= entry.lastId) {
            return entry.family;
        }
    }
    return 0;
}

// The pointer goes into m_Families and is only good until that vector is changed.
CHarmSelection* CHarmPanelState::Selection()
{
    if (m_Selected < 0 || static_cast<std::size_t>(m_Selected) >= m_Families.size()) {
        return nullptr;
    }
    return &m_Families[static_cast<std::size_t>(m_Selected)].selection;
}

CHarmPanelState::Control CHarmPanelState::Get(unsigned id) const
{
    // A lookup through find adds no entry for an unknown id, which At would do.
    const auto found = m_Controls.find(id);
    return found != m_Controls.end() ? found->second : Control{};
}

void CHarmPanelState::Set(unsigned id, bool enabled, bool checked)
{
    At(id) = {enabled, checked};
}

std::vector<std::wstring> CHarmPanelState::ListTexts() const
{
    std::vector<std::wstring> texts;
    for (const Family& family : m_Families) {
        texts.push_back(family.name);
    }
    // The placeholder exists only in the texts: m_Families stays empty, so OnSelectFamily refuses
    // index 0 for it.
    if (texts.empty()) {
        texts.push_back(m_Texts(kNoDataItem));
    }
    return texts;
}

// Takes away the enabled flags only; the checked flags stay as they are.
void CHarmPanelState::DisableAll()
{
    Enable(kFamilyList, false);
    for (unsigned id = kFirstPhase; id < kFirstPhase + 4; ++id) {
        Enable(id, false);
    }
    for (std::uint32_t bar = 0; bar < 28; ++bar) {
        Enable(BoxOf(bar), false);
    }
    Enable(kOtherOrders, false);
    for (const unsigned id : kRadios) {
        Enable(id, false);
    }
}

void CHarmPanelState::Clear()
{
    m_Families.clear();
    m_Selected = -1;
    DisableAll();
    Changed();
}

void CHarmPanelState::FillHarmTable(IDataModel* model)
{
    Clear();
    BasicInfo info;
    if (model == nullptr || model->QueryBasicInfo(&info) == 0 || info.viewIds.empty()) {
        return;
    }
    m_PhaseMask = info.phaseMask;
    // Many item ids fold into one family: 2001 and 2002 both give 2000, which is added once. The
    // list follows the order in which the families first appear in viewIds.
    for (const std::uint32_t itemId : info.viewIds) {
        const std::uint32_t family = FamilyOf(itemId);
        const bool added = std::any_of(m_Families.begin(), m_Families.end(),
                                       [family](const Family& f) { return f.selection.itemId == family; });
        if (family == 0 || added) {
            continue;
        }
        AddFamily(m_Texts(EntryOf(family)->nameId), Build(*model, family));
    }
    // The first family's L1 chart, as though the user had ticked L1 and order 1.
    Handle(kFirstPhase, Get(kFirstPhase).checked);
    // Both calls pass the box states as they stand and go to Handle, not OnClick, so a disabled
    // box does not stop them. With no family found, Handle only calls the change listener.
    Handle(kFirstOrder, Get(kFirstOrder).checked);
}

// Needs a family that is in the table, since the entry is dereferenced unchecked.
CHarmSelection CHarmPanelState::Build(IDataModel& model, std::uint32_t family) const
{
    const FamilyEntry& entry = *EntryOf(family);
    CHarmSelection selection;
    selection.itemId = family;
    selection.nAllowed = 1;
    // Whether the item is in the data: L1, maximum, effective value, no manager.
    const auto has = [&model](std::uint32_t order, std::uint32_t itemId) {
        return model.GetData(0, 0, order, 1, itemId, 0) == 1;
    };
    // The data counts orders from 0, the bars from 3: order index 4 becomes bar 7, the box
    // labelled 5 in a family that counts from 1.
    for (std::uint32_t order = 0; order < 25; ++order) {
        if (has(order, family)) {
            selection.bars.push_back(order + 3);
        }
    }
    if (has(0, entry.thdId)) {
        selection.bars.push_back(0);
        selection.thdItemId = entry.thdId;
    }
    if (has(0, entry.dcId)) {
        selection.bars.push_back(1);
        selection.dcItemId = entry.dcId;
    }
    // Zero here makes Refresh keep the N box disabled for this family.
    if (family == 12000) {
        selection.nAllowed = 0;
    }
    selection.phaseAngleAllowed = family == 2000 || family == 7000 || family == 12000 ? 1 : 0;
    if (has(0, kKfItem)) {
        selection.bars.push_back(2);
        selection.kfItemId = kKfItem;
    }
    return selection;
}

void CHarmPanelState::AddFamily(std::wstring name, CHarmSelection selection)
{
    // Set whether or not the data has the order; `bars` separately decides which boxes take
    // clicks.
    for (std::uint32_t bar = 3; bar <= 17; ++bar) {  // orders 1 to 15
        selection.ticked[bar] = 1;
    }
    m_Families.push_back({std::move(name), std::move(selection)});
    // Index 0 on each call, so the first family stays selected while others are appended, and
    // Refresh works on that one rather than on the new entry.
    m_Selected = 0;
    Refresh();
}

// Derives the control flags from the chosen family's selection, and also corrects the selection by
// clearing extra bars its value type rules out. It ticks and shows s.phase, so callers run
// KeepPhaseValid first where that phase may have been hidden.
void CHarmPanelState::Refresh()
{
    CHarmSelection* selection = Selection();
    if (selection == nullptr) {
        return;
    }
    CHarmSelection& s = *selection;
    if (s.bars.empty()) {
        DisableAll();
        return;
    }
    Enable(kPhaseAngle, false);
    for (const unsigned id : kRadios) {
        Check(id, false);
    }
    Enable(kFamilyList, true);
    for (std::uint32_t phase = 0; phase < 4; ++phase) {
        const unsigned id = kFirstPhase + phase;
        if (IsPhaseInMask(m_PhaseMask, phase)) {
            Enable(id, true);
        } else {
            Set(id, false, false);
            m_PhaseShown[phase] = 0;
        }
    }
    // N stays off until nAllowed is tested further down.
    Enable(kFirstPhase + 3, false);
    if (s.phase < 4 && IsPhaseInMask(m_PhaseMask, s.phase)) {
        Check(kFirstPhase + s.phase, true);
        m_PhaseShown[s.phase] = 1;
    }
    if (s.valueType < 3) {
        Check(kRadios[s.valueType], true);
    }
    for (const unsigned id : {kThd, kDc, kKf}) {
        Enable(id, false);
    }
    // Order boxes take clicks only for orders the data has, and only while the
    // other orders are not added: those then show whatever is ticked.
    Check(kOtherOrders, s.mode == 1);
    Enable(kOtherOrders, true);
    for (std::uint32_t bar = 3; bar < 28; ++bar) {
        const bool present = std::find(s.bars.begin(), s.bars.end(), bar) != s.bars.end();
        Enable(BoxOf(bar), s.mode == 0 && present);
    }
    if (s.nAllowed != 0) {
        Enable(kFirstPhase + 3, IsPhaseInMask(m_PhaseMask, 3));
    } else if (Get(kFirstPhase + 3).checked) {
        Check(kFirstPhase + 3, false);
        m_PhaseShown[3] = 0;
    }
    Enable(kEffective, true);
    Enable(kRatio, true);
    Enable(kPhaseAngle, s.phaseAngleAllowed != 0);
    // OtherOrdersRule reads the tick of the other-orders box, so this must come after that box has
    // been set from s.mode.
    if (OtherOrdersRule(s) || s.valueType == 2) {
        s.ticked[0] = s.ticked[1] = s.ticked[2] = 0;
    }
    // Together with the next test this leaves DC and KF possible for the effective value, THD and
    // DC for the ratio, the same pairs that EnableExtras can offer.
    if (s.valueType == 0) {
        s.ticked[0] = 0;
    }
    if (s.valueType == 1) {
        s.ticked[2] = 0;
    }
    const bool interharmonic = IsInterharmonicFamily(s.itemId);
    const FamilyEntry* entry = EntryOf(s.itemId);
    m_OtherLabel = JoinWords(m_Texts(kOtherOrdersText), entry != nullptr ? entry->otherOrders : L"");
    for (unsigned i = 0; i < 25; ++i) {
        m_OrderLabels[i] = std::to_wstring(interharmonic ? i : i + 1);
    }
    // Comes last so that the boxes show the ticks after the clearing above.
    for (std::uint32_t bar = 0; bar < 28; ++bar) {
        Check(BoxOf(bar), s.ticked[bar] != 0);
    }
}

// True only when the other-orders box and all 25 orders are ticked; one cleared order makes it
// false.
bool CHarmPanelState::OtherOrdersRule(const CHarmSelection& selection) const
{
    if (!Get(kOtherOrders).checked) {
        return false;
    }
    for (std::uint32_t bar = 3; bar < 28; ++bar) {
        if (selection.ticked[bar] == 0) {
            return false;
        }
    }
    return true;
}

// For family 7000 the effective value enables KF and DC, the ratio THD and DC, the phase angle
// none. Finish calls it after any Refresh, which switches all three off.
void CHarmPanelState::EnableExtras(const CHarmSelection& selection)
{
    for (const unsigned id : {kThd, kDc, kKf}) {
        Enable(id, false);
    }
    if (OtherOrdersRule(selection) || Selection() == nullptr) {
        return;
    }
    // By the family, wherever it stands in the list: the voltage and current
    // harmonics and the harmonic power have THD and DC bars, the current
    // harmonics a K factor.
    const std::uint32_t family = selection.itemId;
    if (family != 2000 && family != 7000 && family != 12000) {
        return;
    }
    if (family == 7000 && selection.valueType == 0) {
        Enable(kKf, true);
    }
    if (selection.valueType == 0 || selection.valueType == 1) {
        Enable(kDc, true);
    }
    if (selection.valueType == 1) {
        Enable(kThd, true);
    }
}

// Keeps a phase that is still shown, otherwise takes the lowest shown one: phase 0 with only L2
// and L3 shown becomes 1. With none shown it falls back to 0, which a following Refresh ticks and
// shows if the recording has L1.
void CHarmPanelState::KeepPhaseValid(CHarmSelection& selection) const
{
    if (selection.phase < 4 && m_PhaseShown[selection.phase] != 0) {
        return;
    }
    selection.phase = 0;
    for (std::uint32_t phase = 0; phase < 4; ++phase) {
        if (m_PhaseShown[phase] != 0) {
            selection.phase = phase == 3 && selection.nAllowed == 0 ? 0 : phase;
            return;
        }
    }
}

// The four boxes are one set for all families, so a selection picks up their present state
// whenever it is about to be published.
void CHarmPanelState::ReadStatistics(CHarmSelection& selection) const
{
    selection.showMaximum = Get(kFirstStatistic).checked ? 1 : 0;
    selection.showMinimum = Get(kFirstStatistic + 1).checked ? 1 : 0;
    selection.showAverage = Get(kFirstStatistic + 2).checked ? 1 : 0;
    selection.showCp95 = Get(kFirstStatistic + 3).checked ? 1 : 0;
}

void CHarmPanelState::OnSelectFamily(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_Families.size() || !Get(kFamilyList).enabled) {
        return;
    }
    m_Selected = index;
    CHarmSelection& s = *Selection();
    // Must precede Refresh, which would otherwise show again a phase hidden since this family was
    // last chosen.
    KeepPhaseValid(s);
    Refresh();
    ReadStatistics(s);
    Finish(s);
}

void CHarmPanelState::OnClick(unsigned id, bool checked)
{
    // Ids the panel has no entry for count as disabled and are dropped too.
    if (!Get(id).enabled) {
        return;
    }
    Handle(id, checked);
}

void CHarmPanelState::Handle(unsigned id, bool checked)
{
    const auto radio = std::find(std::begin(kRadios), std::end(kRadios), id);
    if (radio != std::end(kRadios)) {
        // A click on a radio button always selects it; `checked` is not consulted.
        for (const unsigned other : kRadios) {
            Check(other, other == id);
        }
    } else if (id != kRestoreDefaults && id != kSelectAll) {
        Check(id, checked);
    }
    CHarmSelection* selection = Selection();
    if (selection == nullptr) {
        Changed();
        return;
    }
    CHarmSelection& s = *selection;
    if (id >= kFirstPhase && id < kFirstPhase + 4) {
        // No Refresh in this branch: it would tick and show s.phase again and so undo the clearing
        // of a box.
        s.phase = id - kFirstPhase;
        m_PhaseShown[s.phase] = checked ? 1 : 0;
        ReadStatistics(s);
    } else if (id >= kFirstStatistic && id < kFirstStatistic + 4) {
        ReadStatistics(s);
        KeepPhaseValid(s);
        Refresh();
    } else if (id >= kFirstOrder && id <= kKf) {
        s.ticked[BarOf(id)] = checked ? 1 : 0;
        ReadStatistics(s);
    } else if (radio != std::end(kRadios)) {
        s.valueType = static_cast<std::uint32_t>(radio - std::begin(kRadios));
        KeepPhaseValid(s);
        Refresh();
    } else if (id == kOtherOrders) {
        s.mode = checked ? 1 : 0;
        KeepPhaseValid(s);
        Refresh();
    } else if (id == kRestoreDefaults) {
        // Back to orders 1 to 15 without the other orders; the value type is kept.
        s.mode = 0;
        KeepPhaseValid(s);
        for (std::uint32_t bar = 3; bar < 28; ++bar) {
            s.ticked[bar] = bar <= 17 ? 1 : 0;
        }
        Refresh();
    } else if (id == kSelectAll) {
        KeepPhaseValid(s);
        // Mode 1 with all 25 orders ticked meets OtherOrdersRule, so the Refresh below clears THD,
        // DC and KF.
        s.mode = 1;
        for (std::uint32_t bar = 3; bar < 28; ++bar) {
            s.ticked[bar] = 1;
        }
        Refresh();
    } else {
        Changed();
        return;
    }
    Finish(s);
}

void CHarmPanelState::Finish(const CHarmSelection& selection)
{
    m_Current = selection;
    // Before Changed, so that the window mirrors the final state of the three boxes.
    EnableExtras(m_Current);
    Changed();
    if (m_Owner != nullptr) {
        m_Owner->SetPhaseFlags(m_PhaseShown);
        m_Owner->SetPanelData(m_Current);
    }
}

void CHarmPanelState::Changed()
{
    if (m_Changed) {
        m_Changed();
    }
}
