/*
 * Runs the panel as a mediator between its controls and an owner view. FillList loads the entries
 * for the kind set beforehand, and OnInitDialog then asks the owner for its current quantity and
 * selects it. After that a change in the list goes through OnChoiceChanged, which first brings the
 * three statistic boxes into line, while a click on a box goes straight to ReportChoice; both
 * paths end in one posted message with the quantity and flags. The list control and m_items share
 * one order, so a list index is also an index into m_items.
 */
#include "controls/CurrentViewList.h"

#include <algorithm>

#include <wx/choice.h>
#include <wx/event.h>
#include <wx/window.h>

#include "controls/ControlTemplate.h"
#include "platform/ui/MessageQueue.h"

CCurrentViewList::CCurrentViewList(ui::Window* parent)
    : ui::Dialog(controls::LoadControlTemplate(kTemplateId)), m_parent(parent) {
    OnControlNotify(kQuantityListId, ui::kNotifySelChange, [this] { OnChoiceChanged(); });
    for (const unsigned box : {kMaxId, kMinId, kAvgId}) {
        OnCommand(box, [this] { ReportChoice(); });
    }
    // Sent rather than posted, because the point behind lParam is only good while the click is
    // being handled. Without an owner the click has no effect and yields 0.
    OnMessage(kMsgResizeClick, [this](ui::WParam, ui::LParam point) {
        return m_owner != nullptr ? ui::SendMessage(m_owner, kMsgViewListToggle, 1, point) : 0;
    });
    // The strip keeps its width and takes the panel's new height. The IsWindow test covers a size
    // message that arrives while the strip is not bound to its control.
    OnMessage(ui::kMsgSize, [this](ui::WParam, ui::LParam size) {
        if (m_ResizeCtrl.IsWindow()) {
            const int height = static_cast<int>(ui::HighWord(static_cast<std::uintptr_t>(size)));
            m_ResizeCtrl.MoveWindow(wxRect(0, 0, m_ResizeCtrl.GetWindowRect().GetWidth(), height));
        }
        StretchList(static_cast<int>(ui::LowWord(static_cast<std::uintptr_t>(size))));
        return 0;
    });
}

bool CCurrentViewList::Create() { return ui::Dialog::Create(m_parent); }

std::wstring CCurrentViewList::OnViewCommand(std::uint32_t itemId) {
    return controls::LoadControlString(controls::PowerItemTextId(itemId));
}

bool CCurrentViewList::OnInitDialog() {
    m_ResizeCtrl.SubclassDlgItem(kResizeGripId, this);
    ui::Dialog::OnInitDialog();
    // The wx handlers below hold this binding instead of the object's address, and test the
    // pointer it yields before each use.
    const auto binding = Binding();
    // A click on the panel itself gives the keyboard back to the view.
    GetWx()->Bind(wxEVT_LEFT_DOWN, [binding](wxMouseEvent& event) {
        event.Skip();
        auto* self = static_cast<CCurrentViewList*>(*binding);
        if (self != nullptr && self->m_owner != nullptr && self->m_owner->GetWx() != nullptr) {
            self->m_owner->GetWx()->SetFocus();
        }
    });
    // Alt+F4 inside the panel closes the window it sits in, not just the panel.
    GetWx()->Bind(wxEVT_CHAR_HOOK, [binding](wxKeyEvent& event) {
        auto* self = static_cast<CCurrentViewList*>(*binding);
        if (self == nullptr || event.GetKeyCode() != WXK_F4 || !event.AltDown()) {
            event.Skip();
            return;
        }
        if (self->m_parent != nullptr) {
            ui::SendMessage(self->m_parent, ui::kMsgClose);
        }
    });

    // The list has to be filled before SelectItem, which searches m_items.
    FillList();
    SetWindowText(controls::LoadControlString(controls::ViewKindCaptionId(m_kind)));
    // The owner writes into this local through its address, so the message must be sent, not
    // posted. If the quantity it holds afterwards is not in the list, the first entry chosen by
    // FillList stays selected.
    std::uint32_t current = 0;
    if (m_owner != nullptr) {
        ui::SendMessage(m_owner, kMsgViewListCurrentItem, reinterpret_cast<ui::WParam>(&current), 0);
    }
    SelectItem(current);
    CheckDlgButton(kAvgId, 1);
    return true;
}

void CCurrentViewList::FillList() {
    m_items = controls::ViewKindItems(m_kind);
    auto* list = GetItem<wxChoice>(kQuantityListId);
    if (list == nullptr) {
        return;
    }
    list->Clear();
    for (const controls::ViewItem& item : m_items) {
        list->Append(wxString(controls::LoadControlString(item.textId)));
    }
    if (!m_items.empty()) {
        list->SetSelection(0);
    }
}

void CCurrentViewList::StretchList(int panelWidth) {
    auto* list = GetItem<wxChoice>(kQuantityListId);
    if (list == nullptr) {
        return;
    }
    // The template width is measured once, before the first stretch, and 0 marks it as not yet
    // taken. With a template width of 100 and a margin of 5, a panel of 200 gives max(100, 190) =
    // 190, and one of 80 gives max(100, 70) = 100.
    if (m_listWidth == 0) {
        m_listWidth = list->GetSize().x;
    }
    // The panel is wider than its template: the list takes that room, as far as its
    // margins allow, so a long quantity name such as "电压有效值U rms" is read whole.
    const wxPoint at = list->GetPosition();
    list->SetSize(at.x, at.y, std::max(m_listWidth, panelWidth - 2 * at.x), list->GetSize().y);
}

// Counts the left margin twice, just as StretchList does, so a panel of this width gives the list
// its full best size.
int CCurrentViewList::WidthForLongestQuantity() const {
    const auto* list = GetItem<wxChoice>(kQuantityListId);
    return list != nullptr ? 2 * list->GetPosition().x + list->GetBestSize().x : 0;
}

void CCurrentViewList::SelectItem(std::uint32_t itemId) {
    auto* list = GetItem<wxChoice>(kQuantityListId);
    const auto found = std::find_if(m_items.begin(), m_items.end(),
                                    [itemId](const controls::ViewItem& item) { return item.id == itemId; });
    if (list != nullptr && found != m_items.end()) {
        list->SetSelection(static_cast<int>(found - m_items.begin()));
    }
}

std::uint32_t CCurrentViewList::GetSelectedItem() const {
    const auto* list = GetItem<wxChoice>(kQuantityListId);
    const int selected = list != nullptr ? list->GetSelection() : wxNOT_FOUND;
    // wxNOT_FOUND is negative, so a missing list or an empty selection falls through to 0.
    return selected >= 0 && static_cast<std::size_t>(selected) < m_items.size() ? m_items[selected].id : 0;
}

void CCurrentViewList::EnableKinds(bool enable) {
    for (const unsigned box : {kMaxId, kMinId, kAvgId}) {
        if (wxWindow* control = GetDlgItem(box)) {
            control->Enable(enable);
        }
    }
}

void CCurrentViewList::OnChoiceChanged() {
    if (!controls::HasStatisticKinds(GetSelectedItem())) {
        for (const unsigned box : {kMaxId, kMinId, kAvgId}) {
            CheckDlgButton(box, 0);
        }
        EnableKinds(false);
    } else {
        // A quantity with statistics needs at least one kind drawn. The boxes may all be clear
        // after a quantity without statistics, so average is ticked again.
        if (IsDlgButtonChecked(kMaxId) == 0 && IsDlgButtonChecked(kMinId) == 0 && IsDlgButtonChecked(kAvgId) == 0) {
            CheckDlgButton(kAvgId, 1);
        }
        EnableKinds(true);
    }
    ReportChoice();
}

void CCurrentViewList::ReportChoice() {
    const wxWindow* max = GetDlgItem(kMaxId);
    // The maximum box's enabled state stands for all three, since EnableKinds switches them
    // together.
    const std::uint32_t flags =
        controls::ChoiceFlags(max != nullptr && max->IsEnabled(), IsDlgButtonChecked(kMaxId) != 0,
                              IsDlgButtonChecked(kMinId) != 0, IsDlgButtonChecked(kAvgId) != 0);
    if (m_owner != nullptr) {
        ui::PostMessage(m_owner, kMsgViewListChoice, GetSelectedItem(), static_cast<ui::LParam>(flags));
    }
}
