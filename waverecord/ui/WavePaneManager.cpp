/*
 * Ties three things together under one number: a docking pane, the view window inside it and an
 * optional caption button. Install must succeed before CreatePane can build anything beyond a bare
 * record. The id list gives the order of the panes and the record map owns their views, so both
 * change together. A close by the user is only posted to the owner, which is expected to come back
 * through RemovePane for the actual teardown.
 */
#include "waverecord/ui/WavePaneManager.h"

#include <algorithm>

#include <wx/window.h>

#include "platform/ui/DockingPane.h"
#include "platform/ui/MessageQueue.h"
#include "waverecord/WaveText.h"
#include "waverecord/ui/WaveCustomDockPaneTheme.h"
#include "waverecord/ui/WavePaneButton.h"

namespace {

// The map is built on first use, so a registration that runs during static initialisation of
// another source file still finds it constructed.
std::map<int, WaveViewFactory>& Factories()
{
    static std::map<int, WaveViewFactory> factories;
    return factories;
}

ui::DockDirection Direction(int direction)
{
    switch (direction) {
    case 1: return ui::DockDirection::Right;
    case 2: return ui::DockDirection::Top;
    case 3: return ui::DockDirection::Bottom;
    default: return ui::DockDirection::Left;
    }
}

}  // namespace

void RegisterWaveView(int kind, WaveViewFactory factory) { Factories()[kind] = std::move(factory); }

// An unknown kind gives an empty function, which CreatePane tests before calling it.
WaveViewFactory FindWaveView(int kind)
{
    const auto found = Factories().find(kind);
    return found == Factories().end() ? WaveViewFactory() : found->second;
}

CWavePaneManager::CWavePaneManager() = default;

// The panes go while the docking manager and the client window still exist, since members are
// destroyed only after this body.
CWavePaneManager::~CWavePaneManager() { RemoveAllPanes(); }

bool CWavePaneManager::Install(ui::Window& owner, bool captionButtons)
{
    return Install(owner, owner, captionButtons);
}

bool CWavePaneManager::Install(ui::Window& owner, ui::Window& body, bool captionButtons)
{
    if (m_owner) {
        return false;
    }
    // The owner receives the notifications and the body is the parent of views and buttons. The
    // shorter overload uses one window for both.
    m_owner = &owner;
    m_body = &body;
    m_client = std::make_unique<ui::Window>();
    if (!m_client->CreateChild(&body, 0, ui::kStyleChild, wxRect(0, 0, 0, 0)) ||
        !m_docking.InstallDockingPanes(owner, body, *m_client)) {
        // A failed installation clears both pointers, so Install can be tried again and CreatePane
        // makes no pane in the meantime.
        m_owner = m_body = nullptr;
        return false;
    }
    m_docking.HideClient(true);
    m_docking.HideLonePaneTabs();
    m_docking.SetTheme(std::make_shared<CWaveCustomDockPaneTheme>(captionButtons));
    if (captionButtons) {
        m_docking.SetCaptionHook(
            [this](ui::DockingPane& pane, const wxRect& caption) { PlaceCaptionButton(pane, caption); });
    }
    return true;
}

// Runs each time a caption is drawn. The button is made on the first draw that finds a view, and
// later calls only correct its colour and place.
void CWavePaneManager::PlaceCaptionButton(ui::DockingPane& pane, const wxRect& caption)
{
    const int id = static_cast<int>(pane.GetId());
    const auto found = m_records.find(id);
    if (found == m_records.end() || id == GetFirstPaneId() || !found->second.view || !m_owner) {
        return;
    }
    Record& record = found->second;
    // The weak reference is also null after wxWidgets has destroyed the button with its parent,
    // and then a new one is made.
    const bool made = !record.button;
    if (made) {
        record.button = new CWavePaneButton(m_body->GetWx(), record.view.get());
    }
    // The caption is drawn again whenever the button is: only a change is made, or
    // the two would draw each other for ever.
    record.button->SetBackground(CWaveCustomDockPaneTheme(true).Caption(false).end);
    // A caption at x 0, y 0 and 200 wide has its right edge at 199, so the 16-pixel button starts
    // at 183, 2 and leaves one pixel free.
    const wxPoint place(caption.GetRight() - 16, caption.y + 2);
    if (made || record.button->GetPosition() != place || !record.button->IsShown()) {
        record.button->Move(place);
        record.button->Show();
        record.button->Raise();
    }
}

CWavePaneButton* CWavePaneManager::GetCaptionButton(int id) const
{
    const auto found = m_records.find(id);
    return found == m_records.end() ? nullptr : found->second.button.get();
}

// The id, its place in the order and its kind are recorded before anything can fail. Every early
// return therefore leaves an entry that GetKind and RemovePane can handle, with a null pane or
// view.
int CWavePaneManager::CreatePane(int kind, int direction)
{
    const int id = m_nextId++;
    m_ids.push_back(id);
    // The reference stays good to the end of the method, because inserting into a std::map does
    // not move its other elements.
    Record& record = m_records[id];
    record.kind = kind;
    m_kinds[id] = kind;
    const WaveViewFactory factory = FindWaveView(kind);
    if (!m_owner || !factory) {
        return id;
    }
    const bool frame = kind == kRawKind || kind == kStatisticKind;
    const wxRect rect = kind == kRawKind ? wxRect(0, 0, 600, 1024)
                        : frame          ? wxRect(0, 0, 400, 600)
                                         : wxRect(0, 0, 600, 300);
    record.pane = m_docking.CreatePane(static_cast<unsigned>(id), rect, Direction(direction), nullptr);
    if (!record.pane) {
        return id;
    }
    if (frame) {
        // The caption shows "&&" of the texts as one "&".
        std::wstring title = WaveText(kind == kRawKind ? 10239 : 10240);
        // Each pass drops one character of a pair and goes on behind the one that is left, so
        // "A&&B" becomes "A&B" and "&&&&" becomes "&&".
        for (std::size_t at = title.find(L"&&"); at != std::wstring::npos; at = title.find(L"&&", at + 1)) {
            title.erase(at, 1);
        }
        record.pane->SetTitle(title);
        record.pane->SetClosable(false);
        // At least 600 pixels wide; the height follows the window (a fixed minimum
        // height would not fit every screen).
        record.pane->SetMinTrackSize(wxSize(600, 0));
        record.pane->SetMaxTrackSize(wxSize(2048, 0));
    }
    record.view = factory();
    // Owner and pane id are set before the window is created, so that messages handled during
    // creation can already use them.
    record.view->SetOwnerWindow(m_owner);
    // The two frame kinds keep pane id 0; only statistic views are told their number.
    if (!frame) {
        record.view->SetPaneId(id);
    }
    // The view is a child of the body but reports to the owner. If its window cannot be created,
    // the record keeps the view, which is why SendToPane checks IsWindow.
    if (record.view->CreateChild(m_body, 0, ui::kStyleChild | ui::kStyleVisible, wxRect(0, 0, 0, 0))) {
        record.view->OnViewCreated();
        record.pane->Attach(record.view->GetWx());
    }
    m_docking.Realize();
    return id;
}

bool CWavePaneManager::RemovePane(int id)
{
    const auto found = m_records.find(id);
    if (found == m_records.end()) {
        return false;
    }
    // The record leaves the map and the list before the teardown starts. A call that comes back in
    // during it finds the id unknown and cannot remove the pane twice.
    Record record = std::move(found->second);
    m_records.erase(found);
    m_ids.remove(id);
    // The button holds a plain pointer to the view, so it has to go before the view does.
    if (record.button) {
        record.button->Destroy();
    }
    if (record.pane) {
        m_docking.DestroyPane(record.pane);
    }
    if (record.view) {
        // The view hears the close message while its window still exists; the object itself is
        // freed when the local record goes out of scope.
        ui::SendMessage(record.view.get(), ui::kMsgClose, 0, 0);
        record.view->DestroyWindow();
    }
    m_docking.Realize();
    return true;
}

void CWavePaneManager::RemoveAllPanes()
{
    while (!m_ids.empty()) {
        const int id = m_ids.front();
        // RemovePane leaves the list alone for an id without a record, so the id is dropped here
        // or the loop would not end.
        if (!RemovePane(id)) {
            m_ids.pop_front();
        }
    }
    m_records.clear();
    m_kinds.clear();
}

int CWavePaneManager::GetFirstPaneId() const { return m_ids.empty() ? -1 : m_ids.front(); }

// Gives -1 for the last pane and also for an id no longer in the list. A caller that removes panes
// while walking them must fetch the next id first.
int CWavePaneManager::GetNextPaneId(int id) const
{
    auto at = std::find(m_ids.begin(), m_ids.end(), id);
    if (at == m_ids.end() || ++at == m_ids.end()) {
        return -1;
    }
    return *at;
}

CWavePaneView* CWavePaneManager::GetView(int id) const
{
    const auto found = m_records.find(id);
    return found == m_records.end() ? nullptr : found->second.view.get();
}

int CWavePaneManager::GetKind(int id) const
{
    const auto found = m_records.find(id);
    return found == m_records.end() ? 0 : found->second.kind;
}

// An answer of 0 can mean that there was no window to ask as well as that the view returned 0.
ui::LResult CWavePaneManager::SendToPane(int id, unsigned message, ui::WParam wParam, ui::LParam lParam)
{
    CWavePaneView* view = GetView(id);
    return view && view->IsWindow() ? ui::SendMessage(view, message, wParam, lParam) : 0;
}

bool CWavePaneManager::HasNonHistogramPane() const
{
    return std::any_of(m_records.begin(), m_records.end(),
                       [](const auto& entry) { return entry.second.kind != kHistogramKind; });
}

ui::LResult CWavePaneManager::OnPaneNotify(ui::WParam code, ui::LParam lParam)
{
    auto* pane = reinterpret_cast<ui::DockingPane*>(lParam);
    if (!pane) {
        return 0;
    }
    if (code == static_cast<ui::WParam>(ui::kDockNotifyPaneClosed)) {
        const int id = static_cast<int>(pane->GetId());
        const auto kind = m_kinds.find(id);
        // The kind comes from m_kinds, not from the record, because RemovePane erases the record
        // before it destroys the pane. Once the entry is used up, another close of the same id
        // reports kind 0.
        const int value = kind == m_kinds.end() ? 0 : kind->second;
        if (kind != m_kinds.end()) {
            m_kinds.erase(kind);
        }
        // Posted, so that the owner removes the pane only after the docking layer has finished
        // with this notification.
        ui::PostMessage(m_owner, kMsgPaneClosed, static_cast<ui::WParam>(id), value);
        return 1;
    }
    return code == static_cast<ui::WParam>(ui::kDockNotifyShowWindow) ? 1 : 0;
}

// An unknown id counts as not free.
bool CWavePaneManager::IsPaneSizeFree(int id) const
{
    const auto found = m_records.find(id);
    return found != m_records.end() && !found->second.locked;
}

void CWavePaneManager::LockPaneSize(int id)
{
    const auto found = m_records.find(id);
    if (found == m_records.end()) {
        return;
    }
    found->second.locked = true;
    if (found->second.pane) {
        m_docking.ShowPane(found->second.pane, false);
    }
    m_docking.Realize();
}

// Only the pane is closed. The record and its view stay, so LockPaneSize can show the same pane
// again.
void CWavePaneManager::UnlockPaneSize(int id)
{
    const auto found = m_records.find(id);
    if (found == m_records.end()) {
        return;
    }
    found->second.locked = false;
    if (found->second.pane) {
        found->second.pane->Close();
    }
    // The caption goes with the pane; its button shows again when it is drawn.
    if (found->second.button) {
        found->second.button->Hide();
    }
    m_docking.Realize();
}

// Acts on the docking layer alone; records and views stay until RemovePane or RemoveAllPanes.
void CWavePaneManager::CloseAll() { m_docking.CloseAll(); }
