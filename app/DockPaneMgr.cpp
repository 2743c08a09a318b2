#include "app/DockPaneMgr.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>
#include <vector>

#include <wx/aui/auibook.h>

#include "app/CustomDockPaneTheme.h"
#include "app/PanePlaceholder.h"
#include "controls/BusyJob.h"
#include "core/ZVResourceManager.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/OutOfSightRealize.h"
#include "platform/ui/PaneViewRegistry.h"
#include "terminal/ObserverViewBase.h"
#include "views/ObserverView.h"
#include "views/PaneWidth.h"

namespace {

// How long one step of making a waiting view's native parts runs: a click that comes
// meanwhile waits for its end.
constexpr std::chrono::milliseconds kRealizeStepTime{4};

enum class Group { Left, Right, Bottom };

struct Extent {
    int width;
    int height;
};

struct PaneEntry {
    std::uint32_t id;
    Group group;
    unsigned caption;  // language string of the tab caption and title
    Extent minimum;
    Extent maximum;  // 0: free
};

constexpr std::array<PaneEntry, 12> kPanes{{
    {40001, Group::Left, 6193, {100, 100}, {500, 0}},
    {40002, Group::Right, 6194, {400, 150}, {0, 0}},
    {40003, Group::Right, 6195, {400, 150}, {0, 0}},
    {40004, Group::Left, 6196, {100, 100}, {500, 0}},
    {40005, Group::Right, 6197, {400, 150}, {0, 0}},
    {40006, Group::Bottom, 10078, {400, 300}, {0, 0}},
    {40007, Group::Bottom, 10079, {400, 300}, {0, 0}},
    {40008, Group::Bottom, 10080, {400, 300}, {0, 0}},
    {40009, Group::Bottom, 10235, {400, 300}, {0, 0}},
    {40010, Group::Bottom, 10081, {400, 300}, {0, 0}},
    {40011, Group::Bottom, 10082, {400, 300}, {0, 0}},
    {40012, Group::Bottom, 10234, {400, 300}, {0, 0}},
}};

// The order in which a group's first existing pane is looked for.
constexpr std::array<std::uint32_t, 2> kLeftOrder{40001, 40004};
constexpr std::array<std::uint32_t, 3> kRightOrder{40002, 40003, 40005};
constexpr std::array<std::uint32_t, 7> kBottomOrder{40006, 40007, 40008, 40009, 40010, 40011, 40012};
// The panes whose views export tables, in the order they are tested.
constexpr std::array<std::uint32_t, 8> kExportPanes{40002, 40003, 40006, 40007, 40008, 40009, 40010, 40011};
// The trend panes: their views are made, and take a load, when their tab is in front.
constexpr std::uint32_t kFirstTrendPane = 40006;
constexpr std::uint32_t kLastTrendPane = 40012;

bool IsTrendPane(std::uint32_t id) { return id >= kFirstTrendPane && id <= kLastTrendPane; }

constexpr unsigned kPaneIcons = 4101;
// What the frames and splitter of two groups side by side take of the width.
constexpr int kGroupBorders = 16;
// An event list in front widens its pane to at most this share of the frame's
// width, leaving the rest to the waveforms and trends beside it.
constexpr double kEventPaneShare = 0.4;
const gfx::Color kIconKey{0, 255, 0};

const PaneEntry* Entry(std::uint32_t id) {
    for (const PaneEntry& entry : kPanes) {
        if (entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

template <std::size_t N>
ui::DockingPane* FirstExisting(const ui::DockingPaneManager& manager, const std::array<std::uint32_t, N>& order,
                               std::uint32_t except = 0) {
    for (const std::uint32_t id : order) {
        if (ui::DockingPane* pane = manager.FindPane(id); pane != nullptr && id != except) {
            return pane;
        }
    }
    return nullptr;
}

}  // namespace

CDockPaneMgr::CDockPaneMgr() : m_Self(std::make_shared<CDockPaneMgr*>(this)) {}

// Views go before the panes that show them (members are destroyed in reverse). The
// frame may be going too (its models are gone by now): the panes lay nothing out
// and send nothing while the views leave them.
CDockPaneMgr::~CDockPaneMgr() {
    m_Preparation.Stop();
    *m_Self = nullptr;
    m_Manager.ReleaseSite();
    DropViews();
}

void CDockPaneMgr::DropViews() {
    m_Preparation.Stop();
    for (auto& [id, observer] : m_Observers) {
        observer->SetView(nullptr);
    }
    // No view is handed out while the views go.
    std::map<std::uint32_t, std::unique_ptr<ui::Window>> views;
    views.swap(m_Views);
    views.clear();
}

int CDockPaneMgr::Install(ui::Frame* frame) {
    m_pFrame = frame;
    // Made now, before the frame shows: made later, the toolkit would draw the
    // frame again.
    Cradle();
    if (frame != nullptr && m_Manager.InstallDockingPanes(*frame)) {
        m_Manager.SetTheme(std::make_shared<CCustomDockPaneTheme>());
        m_Manager.HideClient(true);
        m_Manager.SetIcons(kPaneIcons, {206, 207}, kIconKey);
    }
    return 1;
}

void CDockPaneMgr::Describe(ui::DockingPane& pane) const {
    const PaneEntry* entry = Entry(pane.GetId());
    if (entry == nullptr) {
        return;
    }
    const std::wstring caption = CZVResourceManager::GetResourceManager()->LoadString(entry->caption);
    pane.SetTabCaption(caption);
    pane.SetTitle(caption);
    pane.SetMinTrackSize(wxSize(entry->minimum.width, entry->minimum.height));
    pane.SetMaxTrackSize(wxSize(entry->maximum.width, entry->maximum.height));
}

ui::Window* CDockPaneMgr::MakeView(ui::DockingPane& pane, bool attach) {
    if (m_pFrame == nullptr) {
        return nullptr;
    }
    // A view made ahead is made inside a window that never shows: made in the frame,
    // it would have the toolkit draw the frame again.
    ui::Window* host = attach ? m_pFrame : Cradle();
    if (host == nullptr) {
        return nullptr;
    }
    std::unique_ptr<ui::Window> view;
    if (const ui::PaneViewFactory factory = ui::FindPaneView(pane.GetId())) {
        view = factory(*host);
    } else {
        auto placeholder = std::make_unique<CPanePlaceholder>();
        if (placeholder->CreateChild(m_pFrame, 0, ui::kStyleChild | ui::kStyleVisible, wxRect())) {
            view = std::move(placeholder);
        }
    }
    if (!view) {
        return nullptr;
    }
    ui::Window* made = view.get();
    m_Views[pane.GetId()] = std::move(view);
    if (!attach) {
        m_Manager.ParkForPane(*made->GetWx(), pane);
        return made;
    }
    pane.Attach(made->GetWx());
    OpenWideEnough(pane, *made);
    return made;
}

ui::Window* CDockPaneMgr::Cradle() {
    if (!m_Cradle) {
        auto cradle = std::make_unique<ui::Window>();
        if (m_pFrame == nullptr || !cradle->CreateChild(m_pFrame, 0, ui::kStyleChild, wxRect())) {
            return nullptr;
        }
        m_Cradle = std::move(cradle);
    }
    return m_Cradle.get();
}

void CDockPaneMgr::OpenWideEnough(ui::DockingPane& pane, const ui::Window& view) {
    const auto* texts = dynamic_cast<const IPaneWidth*>(&view);
    const PaneEntry* entry = Entry(pane.GetId());
    if (texts == nullptr || entry == nullptr || m_pFrame == nullptr) {
        return;
    }
    // As wide as its texts, within the pane's limits, and leaving the trend panes
    // beside it the room of their tab row.
    std::vector<std::wstring> trends;
    for (const PaneEntry& other : kPanes) {
        if (other.group == Group::Bottom && other.group != entry->group) {
            trends.push_back(CZVResourceManager::GetResourceManager()->LoadString(other.caption));
        }
    }
    const int frame = m_pFrame->GetClientSize().GetWidth();
    const int beside = frame - m_Manager.TabRowWidth(trends) - kGroupBorders;
    const int preferred = texts->PreferredPaneWidth();
    AllowListWidth(pane.GetId(), preferred);
    const int widest = std::min(entry->maximum.width > 0 ? std::max(entry->maximum.width, preferred) : frame, beside);
    m_Manager.OpenAtLeast(&pane, std::min(preferred, std::max(widest, entry->minimum.width)));
}

void CDockPaneMgr::AllowListWidth(std::uint32_t paneId, int preferred) {
    // The toolkit's texts are wider than the limit was made for: the user may widen
    // the group as far as any of its lists needs.
    const PaneEntry* entry = Entry(paneId);
    if (entry == nullptr || entry->maximum.width <= 0) {
        return;
    }
    m_WidestList = std::max(m_WidestList, preferred);
    for (const PaneEntry& other : kPanes) {
        ui::DockingPane* member = other.group == entry->group ? Find(other.id) : nullptr;
        if (member != nullptr) {
            member->SetMaxTrackSize(wxSize(std::max(other.maximum.width, m_WidestList), other.maximum.height));
        }
    }
}

void CDockPaneMgr::FitEventPane() {
    ui::DockingPane* front = nullptr;
    for (const std::uint32_t id : kLeftOrder) {
        if (m_Manager.IsPaneSelected(id)) {
            front = Find(id);
        }
    }
    const auto* texts = front != nullptr ? dynamic_cast<const IPaneWidth*>(GetView(front->GetId())) : nullptr;
    if (texts == nullptr || m_pFrame == nullptr) {
        return;
    }
    const int share = static_cast<int>(m_pFrame->GetClientSize().GetWidth() * kEventPaneShare);
    // A list may need more than when its pane opened (the marks of damaged records).
    AllowListWidth(front->GetId(), texts->PreferredPaneWidth());
    m_Manager.WidenTo(front, std::min(texts->PreferredPaneWidth(), share));
    // A group shown again is laid out at the next turn, at the width it had before it
    // closed: the list is fitted once more then.
    const ui::DockGroup* group = front->GetGroup();
    if ((group == nullptr || group->book == nullptr) && !front->IsClosed() && !m_RefitAsked) {
        m_RefitAsked = true;
        ScheduleFrontViews();
    }
}

ui::Window* CDockPaneMgr::GetView(std::uint32_t id) const {
    const auto found = m_Views.find(id);
    return found != m_Views.end() ? found->second.get() : nullptr;
}

IObserverViewBase* CDockPaneMgr::ObserverOf(std::uint32_t id) const {
    return dynamic_cast<IObserverViewBase*>(GetView(id));
}

CPaneObserver* CDockPaneMgr::GetPaneObserver(std::uint32_t id) const {
    const auto found = m_Observers.find(id);
    return found != m_Observers.end() ? found->second.get() : nullptr;
}

CPaneObserver& CDockPaneMgr::PaneObserver(std::uint32_t id) {
    std::unique_ptr<CPaneObserver>& observer = m_Observers[id];
    if (!observer) {
        observer = std::make_unique<CPaneObserver>([this, id] { return m_Manager.IsPaneSelected(id); });
    }
    return *observer;
}

void CDockPaneMgr::ScheduleFrontViews() {
    if (m_FrontViewsQueued) {
        return;
    }
    // Queued before the docking layer lays the change out, so that a view made now
    // is laid out with it.
    const auto self = m_Self;
    m_FrontViewsQueued = ui::PostToUiThread([self] {
        if (*self != nullptr) {
            (*self)->m_FrontViewsQueued = false;
            (*self)->UpdateFrontViews();
        }
    });
}

void CDockPaneMgr::UpdateFrontViews() {
    // A view made here may tell the user why it cannot be made, and a queued call
    // must not make it again meanwhile.
    if (m_UpdatingFrontViews || m_pFrame == nullptr || !m_pFrame->IsWindow()) {
        return;
    }
    m_UpdatingFrontViews = true;
    FitEventPane();
    std::vector<std::uint32_t> front;
    for (const auto& [id, observer] : m_Observers) {
        if (m_Manager.IsPaneSelected(id)) {
            front.push_back(id);
        }
    }
    for (const std::uint32_t id : front) {
        ui::DockingPane* pane = Find(id);
        if (const ui::Window* view = GetView(id)) {
            // A view made ahead waited out of sight.
            if (pane != nullptr && !pane->IsValid()) {
                pane->Attach(view->GetWx());
            }
            continue;
        }
        // A view that could not be made (it has told the user why) leaves no empty pane.
        if (pane == nullptr || MakeView(*pane) == nullptr) {
            if (pane != nullptr) {
                pane->Close();
            }
            continue;
        }
        PaneObserver(id).SetView(ObserverOf(id));
    }
    // The models may be loading behind a busy job: a missed load is taken after it.
    // It is taken here and now, so that whatever reads the view next (an export, a
    // paint) finds the data the models hold.
    if (!IsBusyJobRunning()) {
        for (const std::uint32_t id : front) {
            PaneObserver(id).CatchUp();
        }
    }
    m_UpdatingFrontViews = false;
}

void CDockPaneMgr::PrepareHiddenViews() {
    // Work that goes on on a thread of its own is set off first, while the views in
    // front are drawn.
    for (const std::uint32_t id : kBottomOrder) {
        ui::DockingPane* pane = Find(id);
        CPaneObserver* observer = GetPaneObserver(id);
        if (IsTrendPane(id) && pane != nullptr && !pane->IsClosed() && !pane->IsSelected() && observer != nullptr) {
            observer->StartWorkBehind();
        }
        // A view made ahead waits hidden in its tab from now on, put there by the
        // layout that shows the load: a click on the tab then only shows it, and
        // nothing is laid out or drawn for it while the tabs behind are made ready.
        if (IsTrendPane(id) && pane != nullptr && !pane->IsClosed() && !pane->IsSelected() && !pane->IsValid()) {
            if (const ui::Window* view = GetView(id)) {
                m_Manager.ParkForPane(*view->GetWx(), *pane);
                pane->Attach(view->GetWx());
            }
        }
    }
    for (std::uint32_t id = kFirstTrendPane; id <= kLastTrendPane; ++id) {
        if (const ui::Window* view = GetView(id); view != nullptr && m_Manager.IsPaneSelected(id)) {
            m_Preparation.StartAfterPaint(*view->GetWx(), [this] { return PrepareNextHiddenView(); });
            // A view that took the load while it ran may have been drawn with it
            // already: it is drawn (again) now, so that the paint the steps wait for
            // comes.
            view->GetWx()->Refresh(false);
            return;
        }
    }
}

void CDockPaneMgr::StopPreparing() { m_Preparation.Stop(); }

void CDockPaneMgr::PrepareLoadPanes() {
    if (m_pFrame != nullptr && m_pFrame->GetWx() != nullptr) {
        m_Preparation.StartAfterPaint(*m_pFrame->GetWx(), [this] { return PrepareNextLoadPane(); });
    }
}

bool CDockPaneMgr::PrepareNextLoadPane() {
    if (m_pFrame == nullptr || !m_pFrame->IsWindow()) {
        return false;
    }
    // In the order a load shows them, so that each group forms as it would then.
    for (const PaneEntry& entry : kPanes) {
        ui::DockingPane* pane = Find(entry.id);
        if (pane != nullptr && GetView(entry.id) != nullptr) {
            continue;
        }
        // Made and closed before anything is laid out: nothing shows of it.
        const ui::DockingPaneManager::LayoutHold hold(m_Manager);
        if (pane == nullptr) {
            pane = NewPane(entry.id);
            if (pane == nullptr) {
                return false;
            }
            pane->Close();
            return true;  // its view at the next step
        }
        // A view that cannot be made has told the user why: the rest waits for the load.
        // A trend view waits out of sight until its tab comes to the front.
        if (MakeView(*pane, !IsTrendPane(entry.id)) == nullptr) {
            return false;
        }
        if (IsTrendPane(entry.id)) {
            PaneObserver(entry.id).SetView(ObserverOf(entry.id));
        }
        return true;
    }
    return false;
}

bool CDockPaneMgr::PrepareNextHiddenView() {
    if (m_pFrame == nullptr || !m_pFrame->IsWindow() || m_UpdatingFrontViews) {
        return false;
    }
    // Each view behind first lists what it shows (the first piece of its load), a view
    // a step. Then all of them set their reading off on a thread of its own at once:
    // that work reads from the last view's series back while the pieces here read from
    // the first view's on, so that every view is ready in about half the time. Then
    // the views' native parts are made, and each view takes its pieces in turn.
    std::vector<CPaneObserver*> listed;
    for (const std::uint32_t id : kBottomOrder) {
        ui::DockingPane* pane = Find(id);
        if (!IsTrendPane(id) || pane == nullptr || pane->IsClosed() || pane->IsSelected()) {
            continue;
        }
        if (GetView(id) == nullptr) {
            // A view that cannot be made has told the user why: the rest waits for
            // their tabs.
            if (MakeView(*pane, false) == nullptr) {
                return false;
            }
            PaneObserver(id).SetView(ObserverOf(id));
            return true;  // the load at the next step
        }
        CPaneObserver* observer = GetPaneObserver(id);
        if (observer == nullptr || !observer->IsStale()) {
            continue;
        }
        if (!observer->TakingPieces()) {
            // A view made before its group first showed takes the size of the page it
            // will show in before it takes the load.
            if (!pane->IsValid()) {
                m_Manager.ParkForPane(*GetView(id)->GetWx(), *pane);
            }
            observer->CatchUpStep();
            return true;
        }
        listed.push_back(observer);
    }
    bool setOff = false;
    for (CPaneObserver* observer : listed) {
        setOff = observer->SetWorkBehindOff() || setOff;
    }
    if (setOff) {
        return true;
    }
    // While that thread reads, each view's native parts are made in the book it waits
    // in, a part of a view a step.
    for (const std::uint32_t id : kBottomOrder) {
        const ui::DockingPane* pane = Find(id);
        const ui::Window* view = GetView(id);
        if (IsTrendPane(id) && pane != nullptr && !pane->IsSelected() && pane->GetGroup() != nullptr &&
            view != nullptr && view->GetWx()->GetParent() == pane->GetGroup()->book &&
            ui::RealizeOutOfSight(*view->GetWx(), std::chrono::steady_clock::now() + kRealizeStepTime)) {
            return true;
        }
    }
    for (CPaneObserver* observer : listed) {
        if (observer->IsStale()) {
            observer->CatchUpStep();
            return true;
        }
    }
    return false;
}

IObserverViewBase* CDockPaneMgr::ShowPane(std::uint32_t id) {
    if (ui::DockingPane* pane = Find(id)) {
        if (pane->IsClosed()) {
            m_Manager.ShowPane(pane, true);
            // Back in front, an event list widens its pane to what it needs now.
            m_RefitAsked = false;
            ScheduleFrontViews();
        }
        if (IsTrendPane(id)) {
            ScheduleFrontViews();
            return &PaneObserver(id);
        }
        // A pane put back from the saved layout gets its view when it is first asked for.
        if (GetView(id) == nullptr) {
            MakeView(*pane);
        }
        return ObserverOf(id);
    }
    ui::DockingPane* pane = NewPane(id);
    if (pane == nullptr) {
        return nullptr;
    }
    if (IsTrendPane(id)) {
        ScheduleFrontViews();
        return &PaneObserver(id);
    }
    // A view that could not be made (it has told the user why) leaves no empty pane.
    if (MakeView(*pane) == nullptr) {
        pane->Close();
        return nullptr;
    }
    return ObserverOf(id);
}

ui::DockingPane* CDockPaneMgr::NewPane(std::uint32_t id) {
    const PaneEntry* entry = Entry(id);
    if (entry == nullptr) {
        return nullptr;
    }
    ui::DockingPane* pane = nullptr;
    switch (entry->group) {
    case Group::Left:
        pane = m_Manager.CreatePane(id, wxRect(0, 0, 140, 600), ui::DockDirection::Left, nullptr);
        break;
    case Group::Right:
        pane = m_Manager.CreatePane(id, wxRect(0, 0, 600, 300), ui::DockDirection::Right,
                                    FirstExisting(m_Manager, kLeftOrder));
        break;
    case Group::Bottom:
        pane = m_Manager.CreatePane(id, wxRect(0, 0, 600, 300), ui::DockDirection::Bottom,
                                    FirstExisting(m_Manager, kRightOrder));
        break;
    }
    if (pane == nullptr) {
        return nullptr;
    }
    Describe(*pane);
    // Into the group of the first other existing pane of its kind; the first pane of
    // a group stays alone. (Looking at the new pane itself too would leave a pane
    // made before an earlier-numbered sibling in a group of its own.)
    ui::DockingPane* first = entry->group == Group::Left    ? FirstExisting(m_Manager, kLeftOrder, id)
                             : entry->group == Group::Right ? FirstExisting(m_Manager, kRightOrder, id)
                                                            : FirstExisting(m_Manager, kBottomOrder, id);
    if (first != nullptr) {
        m_Manager.AttachPane(pane, first);
    }
    return pane;
}

int CDockPaneMgr::SelectPane(std::uint32_t id) {
    ui::DockingPane* pane = Find(id);
    if (pane == nullptr) {
        return 0;
    }
    pane->Select();
    return 1;
}

void CDockPaneMgr::ClosePane(std::uint32_t id) {
    if (ui::DockingPane* pane = Find(id)) {
        // Another tab of the group may come to the front.
        ScheduleFrontViews();
        pane->Close();
    }
}

int CDockPaneMgr::IsPaneHidden(std::uint32_t id) const {
    const ui::DockingPane* pane = Find(id);
    return pane == nullptr || pane->IsClosed() ? 1 : 0;
}

int CDockPaneMgr::SetPaneCaption(std::uint32_t id, const std::wstring& text) {
    ui::DockingPane* pane = Find(id);
    if (pane == nullptr) {
        return 0;
    }
    pane->SetTabCaption(text);
    return 1;
}

IObserverView* CDockPaneMgr::GetActiveObserver() const {
    // The pane the user chose last (its tab or a click into it), while it is in
    // front; else the first exportable pane in front, in the order of the list.
    if (const ui::DockingPane* active = m_Manager.GetActivePane();
        active != nullptr && active->IsSelected() &&
        std::find(kExportPanes.begin(), kExportPanes.end(), active->GetId()) != kExportPanes.end()) {
        return dynamic_cast<IObserverView*>(GetView(active->GetId()));
    }
    for (const std::uint32_t id : kExportPanes) {
        if (m_Manager.IsPaneSelected(id)) {
            return dynamic_cast<IObserverView*>(GetView(id));
        }
    }
    return nullptr;
}

std::optional<std::wstring> CDockPaneMgr::FrontViewWithoutTable() const {
    const auto hasTable = [](std::uint32_t id) {
        return std::find(kExportPanes.begin(), kExportPanes.end(), id) != kExportPanes.end();
    };
    const ui::DockingPane* active = m_Manager.GetActivePane();
    const bool chosen = active != nullptr && active->IsSelected();
    if (chosen && IsTrendPane(active->GetId()) && !hasTable(active->GetId())) {
        return active->GetTitle();
    }
    if (std::any_of(kExportPanes.begin(), kExportPanes.end(), [this](std::uint32_t id) { return m_Manager.IsPaneSelected(id); })) {
        return std::nullopt;
    }
    if (chosen) {
        return active->GetTitle();
    }
    for (const PaneEntry& entry : kPanes) {
        if (m_Manager.IsPaneSelected(entry.id)) {
            return CZVResourceManager::GetResourceManager()->LoadString(entry.caption);
        }
    }
    return std::wstring();
}

std::vector<std::wstring> CDockPaneMgr::TableViewNames() {
    std::vector<std::wstring> names;
    for (const std::uint32_t id : kExportPanes) {
        if (const PaneEntry* entry = Entry(id)) {
            names.push_back(CZVResourceManager::GetResourceManager()->LoadString(entry->caption));
        }
    }
    return names;
}

int CDockPaneMgr::SaveLayout() {
    m_Manager.SaveLayout(kLayoutName);
    return 1;
}

void CDockPaneMgr::CloseAll() {
    m_Preparation.Stop();
    m_Manager.CloseAll();
}

ui::LResult CDockPaneMgr::OnPaneNotify(ui::WParam code, ui::LParam data) {
    if (data == 0) {
        return 0;
    }
    if (code == static_cast<ui::WParam>(ui::kDockNotifyShowWindow)) {
        auto* pane = reinterpret_cast<ui::DockingPane*>(data);
        // A trend view made ahead for a tab behind is given its page when a load
        // shows it (PrepareHiddenViews), not at any layout before.
        if (!pane->IsValid() && (!IsTrendPane(pane->GetId()) || pane->IsSelected())) {
            if (ui::Window* view = GetView(pane->GetId())) {
                pane->Attach(view->GetWx());
            }
        }
        return 1;
    }
    if (code == static_cast<ui::WParam>(ui::kDockNotifyPaneClosed)) {
        // Another tab of the group came to the front.
        ScheduleFrontViews();
        return 0;
    }
    if (code == static_cast<ui::WParam>(ui::kDockNotifyAction)) {
        auto* action = reinterpret_cast<ui::DockingPaneAction*>(data);
        if (action->action == ui::kPaneActionActivated && action->pane != nullptr) {
            const std::uint32_t id = action->pane->GetId();
            // A trend tab brought to the front takes what it missed at once, so that
            // its first paint shows it, and is drawn before the tabs behind are made
            // ready any further.
            if (IsTrendPane(id) && action->pane->IsSelected() && id != std::exchange(m_FrontTrend, id)) {
                if (const ui::Window* view = GetView(id)) {
                    CPaneObserver* observer = GetPaneObserver(id);
                    if (observer != nullptr && !IsBusyJobRunning() && !m_UpdatingFrontViews) {
                        observer->CatchUp();
                    }
                    m_Preparation.PauseUntilPainted(*view->GetWx());
                }
            }
            ScheduleFrontViews();
            SwitchPaneGroup(action->pane->GetId());
        } else if (action->action == ui::kPaneActionDragging) {
            action->cancel = 1;
        }
        return 1;
    }
    return 0;
}

void CDockPaneMgr::SwitchPaneGroup(std::uint32_t id) {
    ui::DockingPane* voltage = Find(40002);
    ui::DockingPane* current = Find(40003);
    ui::DockingPane* field = Find(40005);
    if (voltage == nullptr || current == nullptr || field == nullptr) {
        return;
    }
    auto enableFromClientOnly = [](ui::DockingPane* pane) {
        if (pane->GetEnabled() == ui::kPaneEnableClient) {
            pane->SetEnabled(ui::kPaneEnabled);
        }
    };
    auto restrictToClient = [](ui::DockingPane* pane) {
        if ((pane->GetEnabled() & ui::kPaneEnabled) != 0) {
            pane->SetEnabled(ui::kPaneEnableClient);
        }
    };
    if (id == 40001) {
        enableFromClientOnly(voltage);
        enableFromClientOnly(current);
        restrictToClient(field);
        if (!voltage->IsSelected() && !current->IsSelected()) {
            if (IsPaneHidden(40002) == 0) {
                voltage->Select();
            } else if (IsPaneHidden(40003) == 0) {
                current->Select();
            }
        }
    } else if (id == 40004) {
        restrictToClient(voltage);
        restrictToClient(current);
        enableFromClientOnly(field);
        if (!field->IsSelected() && IsPaneHidden(40005) == 0) {
            field->Select();
        }
    }
}

bool CDockPaneMgr::RestoreLayout(std::wstring& problem) {
    const auto layout = ui::DockingPaneManager::LoadLayout(kLayoutName, problem);
    if (!layout) {
        return false;
    }
    // Each saved group must be one of ours, once, in its own place: a layout of
    // other panes or another arrangement is not ours to put back.
    std::array<bool, 3> seen{};
    for (const ui::DockLayout::Group& group : layout->groups) {
        const PaneEntry* first = Entry(group.panes.front().id);
        for (const ui::DockLayout::Pane& item : group.panes) {
            const PaneEntry* entry = Entry(item.id);
            if (entry == nullptr || first == nullptr || entry->group != first->group) {
                problem = L"pane " + std::to_wstring(item.id) + L" does not belong in its saved group";
                return false;
            }
        }
        const bool placed = (first->group == Group::Left && group.place == ui::DockPlace::Left) ||
                            (first->group == Group::Right &&
                             (group.place == ui::DockPlace::Fill || group.place == ui::DockPlace::Right)) ||
                            (first->group == Group::Bottom && group.place == ui::DockPlace::Bottom);
        if (!placed) {
            problem = L"a saved group is not where its panes dock";
            return false;
        }
        if (std::exchange(seen[static_cast<std::size_t>(first->group)], true)) {
            problem = L"the panes of one group are saved in two";
            return false;
        }
    }
    // The arrangement comes back, not the panes: without data the start page shows,
    // and each pane appears in its saved place when data ask for it.
    ui::DockLayout closed = *layout;
    for (ui::DockLayout::Group& group : closed.groups) {
        for (ui::DockLayout::Pane& pane : group.panes) {
            pane.shown = false;
        }
        group.selected = 0;
    }
    DropViews();
    m_Manager.SetLayout(closed);
    for (const PaneEntry& entry : kPanes) {
        if (ui::DockingPane* pane = Find(entry.id)) {
            Describe(*pane);
        }
    }
    return true;
}
