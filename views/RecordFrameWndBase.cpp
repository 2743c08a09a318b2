#include "views/RecordFrameWndBase.h"

#include <algorithm>

#include <wx/window.h>

#include "controls/ViewerLibrary.h"
#include "core/ZVResourceManager.h"
#include "lib/viewer/data/RowItem.h"
#include "lib/viewer/data/Tracelume.h"
#include "platform/ui/MessageBox.h"
#include "views/RecordAttribDlg.h"

namespace {

// The frame whose failed viewer is the user's business.
constexpr std::uint32_t kTellsViewerFailure = 40006;

}  // namespace

CRecordFrameWndBase::CRecordFrameWndBase(const FrameFactory& makeFrame) : m_pFrame(makeFrame(*this)) {}

CRecordFrameWndBase::~CRecordFrameWndBase()
{
    ReleaseViewer();
    m_Dialog.reset();
}

std::unique_ptr<ui::Window> CRecordFrameWndBase::Created(std::unique_ptr<CRecordFrameWndBase> frame,
                                                         ui::Window& host)
{
    if (!frame->Create(host)) {
        return nullptr;
    }
    return frame;
}

bool CRecordFrameWndBase::Create(ui::Window& host)
{
    if (!CreateChild(&host, 0, ui::kStyleChild | ui::kStyleVisible, wxRect())) {
        return false;
    }
    m_Property.m_pOwner = this;
    OnMessage(kMsgFrameCommand, [this](ui::WParam subCode, ui::LParam value) -> ui::LResult {
        m_pFrame->Command(static_cast<unsigned>(subCode), value);
        return 0;
    });
    OnMessage(ui::kMsgSize, [this](ui::WParam, ui::LParam) -> ui::LResult {
        Layout();
        return 0;
    });
    if (!LoadViewer()) {
        if (m_pFrame->Profile().viewId == kTellsViewerFailure) {
            auto* resources = CZVResourceManager::GetResourceManager();
            ui::MessageBox(&host, resources->LoadString(recordtext::kViewerLoadFailed),
                           resources->LoadString(recordtext::kErrorCaption), ui::kMbOk | ui::kMbIconExclamation);
            return false;
        }
        // Without a viewer the frame shows nothing and every viewer step is skipped.
        return true;
    }
    m_pFrame->AttachViewer(m_pViewer, PrepareViewer(*m_pViewer));
    MakePanel();
    m_pFrame->SetToggleListener([this] { Layout(); });
    Layout();
    return true;
}

bool CRecordFrameWndBase::LoadViewer()
{
    m_pViewer = CreateViewer(GetWx());
    if (m_pViewer == nullptr) {
        return false;
    }
    m_pViewer->ShowToolBar(1);
    m_pViewer->SetCallback(&m_Property);
    m_pViewer->Command(tracelume::kCommandSplitterLimits, kTreeMinWidth, kTreeMaxWidth);
    return true;
}

void CRecordFrameWndBase::MakePanel()
{
    const DialogTemplateInfo* info =
        CZVResourceManager::GetResourceManager()->LoadDialogTemplate(m_pFrame->Profile().templateId);
    std::unique_ptr<ui::Dialog> dialog = MakePanelDialog(info);
    if (info == nullptr || !dialog->Create(this)) {
        return;
    }
    dialog->ShowWindow(ui::kShowHide);
    m_Panel.Hold(*GetWx(), *dialog, kPanelWidth);
    // A record's quantities listed anew may ask the panel for more room.
    if (auto* attributes = dynamic_cast<CRecordAttribDlg*>(dialog.get())) {
        attributes->SetSyncListener([this] {
            if (IsWindow() && m_Panel.FitLongestEntries(GetClientSize().x / 2)) {
                Layout();
            }
        });
    }
    m_Dialog = std::move(dialog);
    m_pFrame->SetPanelWindowed(true);
}

void CRecordFrameWndBase::Layout()
{
    if (!IsWindow()) {
        return;
    }
    const bool collapsed = m_pFrame->PanelCollapsed();
    const wxSize client = GetClientSize();
    // The panel reads the chosen quantity's whole name ("Positive-sequence voltage
    // U pos", not "Positive-sequence…"), leaving the viewer half the frame.
    m_Panel.FitLongestEntries(client.x / 2);
    const int panelWidth = m_Panel.Width(client, collapsed);
    if (m_pViewer != nullptr && m_pViewer->GetHwnd() != nullptr) {
        m_pViewer->GetHwnd()->SetSize(0, 0, std::max(client.x - panelWidth, 0), client.y);
        IRowItem* root = m_pFrame->Root();
        wxWindow* wave =
            root != nullptr ? wxWindow::FindWindowByName("CTracelumeCtrl", m_pViewer->GetHwnd()) : nullptr;
        // The curves come from the waveform window's own picture, which a new row
        // height leaves as it was while the value labels follow the row: it is drawn
        // again whenever the row's height changes.
        if (wave != nullptr) {
            const int before = root->GetHeight();
            if (root->SetHeight(wave->GetClientSize().y) != before) {
                m_pViewer->Refresh();
            }
        }
    }
    m_Panel.Place(client, collapsed);
    if (m_ViewWord < 2 && client.x > 0 && client.y > 0 && m_pViewer != nullptr) {
        m_pViewer->ZoomAll();
        m_ViewWord = 2;
    }
}

int CRecordFrameWndBase::OnUpdate(std::uint32_t event, std::uintptr_t wParam, std::uintptr_t lParam)
{
    return m_pFrame->OnUpdate(event, wParam, lParam);
}

void CRecordFrameWndBase::Release()
{
    // The pane that shows the frame owns the object; its window and viewer go now.
    ReleaseViewer();
    DestroyWindow();
}

std::intptr_t CRecordFrameWndBase::RequestRange(std::uint32_t code, std::uintptr_t wParam, std::intptr_t lParam)
{
    return m_pFrame->RequestRange(code, wParam, lParam);
}

int CRecordFrameWndBase::FillAttributes(ExportSource& source)
{
    return m_pFrame->FillAttributes(source);
}

bool CRecordFrameWndBase::BeginLoadInSteps()
{
    return m_pFrame->BeginLoadInSteps();
}

bool CRecordFrameWndBase::NextLoadStep()
{
    return m_pFrame->NextLoadStep();
}

bool CRecordFrameWndBase::SetWorkBehindOff()
{
    return m_pFrame->SetReadingBehindOff();
}

void CRecordFrameWndBase::PutWorkBehindFirst()
{
    m_pFrame->PutReadingBehindFirst();
}

void CRecordFrameWndBase::ReleaseViewer()
{
    // The frame lets go of its record: its panel empties without laying this window out.
    if (auto* attributes = dynamic_cast<CRecordAttribDlg*>(m_Dialog.get())) {
        attributes->SetSyncListener(nullptr);
    }
    m_pFrame->Detach();
    if (m_pViewer != nullptr) {
        m_pViewer->RemoveAllRows();
        m_pViewer->Release();
        m_pViewer = nullptr;
    }
}

void CRecordFrameWndBase::OnDestroyed()
{
    ReleaseViewer();
}
