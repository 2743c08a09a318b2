/*
 * Drives the device dialog from finding terminals to copying their record folders to a local
 * folder. A refresh scans removable drives at once and starts a network search whose reports come
 * back through DiscoveryRelay as window messages. Choosing a device points m_current at a
 * transport, connects and lists its folders; a download then verifies the medium, fetches each
 * selected folder on the progress dialog's worker and commits it on the window's thread. Device
 * rows carry indexes into m_devices and folder rows indexes into m_folders, so rows and vectors
 * must be cleared and filled together.
 */
#include "device/ui/OpenNetDlg.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <system_error>

#include <wx/listctrl.h>

#include "controls/ControlTemplate.h"
#include "core/Ini.h"
#include "core/OndravaLog.h"
#include "core/TextJoin.h"
#include "device/DeviceTexts.h"
#include "device/DownloadOutcome.h"
#include "device/DownloadQuestion.h"
#include "device/RecordDownload.h"
#include "platform/base/Encoding.h"
#include "platform/base/ProgramFolder.h"
#include "platform/gfx/PictureStore.h"
#include "platform/net/NetErrors.h"
#include "platform/ui/FilePicker.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"

namespace {

// Ordered by model: model 1 uses the first picture, model 3 the last, through the image index
// model - 1.
constexpr int kModelPictures[] = {5100, 5101, 5102};
const wxColour kPanelColour(182, 194, 205);

// Binary megabytes with three decimals: 1572864 bytes / 1024 / 1024 gives 1.500.
std::wstring SizeInMegabytes(std::uint64_t bytes) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(bytes) / 1024.0 / 1024.0);
    return platform::Utf8ToWide(text);
}

std::wstring IniPath() { return platform::FromPath(platform::ProgramFolder() / "Ondrava.ini"); }

}  // namespace

// Hands discovery's reports to the dialog's thread as copies. Each report
// carries the search it belongs to, and a report that arrives after the dialog
// has gone is dropped.
class COpenNetDlg::DiscoveryRelay : public IDiscoveryOwner {
public:
    explicit DiscoveryRelay(COpenNetDlg* dialog) : m_target(std::make_shared<COpenNetDlg*>(dialog)) {}
    // Each posted call shares this pointer cell and looks into it only when it runs, so clearing
    // it here disarms the calls still queued. The cell has no lock: the relay must be destroyed on
    // the thread that runs the posted calls.
    ~DiscoveryRelay() override { *m_target = nullptr; }

    void OnDeviceFound(const CZVDeviceInfo& device) override {
        Post(kMsgDeviceFound, std::make_shared<CZVDeviceInfo>(device));
    }
    void OnDiscoveryEnd() override { Post(kMsgDiscoveryEnd, nullptr); }
    void OnDiscoveryFailed() override { Post(kMsgDiscoveryFailed, nullptr); }
    void OnTooManyDevices(std::size_t limit) override {
        // The search number is captured when the report is made, not when the posted call runs. A
        // report left over from an older search therefore still carries its old number.
        ui::PostToUiThread([target = m_target, number = search.load(), limit] {
            if (COpenNetDlg* dialog = *target) {
                dialog->WindowProc(kMsgTooManyDevices, number, static_cast<ui::LParam>(limit));
            }
        });
    }

    // Written by the dialog before a search starts and read while reports are being made, hence
    // atomic.
    std::atomic<ui::WParam> search{0};

private:
    void Post(unsigned message, std::shared_ptr<const CZVDeviceInfo> device) {
        // The posted call owns the device copy and passes only its raw address as the message
        // parameter. That address is valid just while WindowProc runs, so a handler that keeps the
        // device must copy it, as AddNetworkDevice does.
        ui::PostToUiThread([target = m_target, message, device, number = search.load()] {
            if (COpenNetDlg* dialog = *target) {
                dialog->WindowProc(message, number, reinterpret_cast<ui::LParam>(device.get()));
            }
        });
    }

    std::shared_ptr<COpenNetDlg*> m_target;
};

COpenNetDlg::COpenNetDlg(int mode, ui::Window* parent)
    : ui::Dialog(controls::LoadControlTemplate(kTemplateId)),
      m_mode(mode),
      m_parent(parent),
      m_progress(this),
      m_relay(std::make_unique<DiscoveryRelay>(this)) {
    OnMessage(kMsgDeviceFound, [this](ui::WParam search, ui::LParam device) -> ui::LResult {
        // A report of an earlier search would put a device from before the refresh into the new
        // list, so its number must match the current one.
        if (search == m_search && device != 0) {
            AddNetworkDevice(*reinterpret_cast<const CZVDeviceInfo*>(device));
        }
        return 0;
    });
    OnMessage(kMsgDiscoveryEnd, [](ui::WParam, ui::LParam) -> ui::LResult { return 0; });
    OnMessage(kMsgDiscoveryFailed, [this](ui::WParam search, ui::LParam) -> ui::LResult {
        if (search == m_search) {
            SetDlgItemText(kNetworkStatusId, device::LoadDeviceString(device::kTextDiscoveryFailed));
        }
        return 0;
    });
    OnMessage(kMsgTooManyDevices, [this](ui::WParam search, ui::LParam limit) -> ui::LResult {
        if (search == m_search) {
            m_tooManyDevices = static_cast<std::size_t>(limit);
            ShowNetworkCount();
        }
        return 0;
    });
    OnControlNotify(kDeviceListId, ui::kNotifyItemChanged, [this] { DeviceSelectionChanged(); });
    OnControlNotify(kFolderListId, ui::kNotifyItemChanged, [this] { UpdateButtons(); });
    OnCommand(kRefreshId, [this] { RunRefresh(); });
    OnCommand(kDownloadId, [this] { ChooseFolderAndDownload(); });
}

COpenNetDlg::~COpenNetDlg() {
    // Discovery holds a raw pointer to the relay, so it is stopped before the relay is destroyed.
    // m_current points at a member of this dialog and is disconnected here, not deleted.
    CDiscoveryTool::Stop(true);
    m_relay.reset();
    if (m_current != nullptr) {
        m_current->Disconnect();
    }
}

int COpenNetDlg::DoModal() {
    const int result = ui::Dialog::DoModal(m_parent);
    // The window is gone: no search may report to it any more.
    CDiscoveryTool::Stop(true);
    if (m_current != nullptr) {
        m_current->Disconnect();
        // Cleared so that the destructor does not disconnect the same transport again.
        m_current = nullptr;
    }
    return result;
}

bool COpenNetDlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    GetWx()->SetBackgroundColour(kPanelColour);
    m_deviceList.SubclassDlgItem(kDeviceListId, this);
    std::vector<gfx::Bitmap> icons;
    for (const int picture : kModelPictures) {
        icons.push_back(gfx::LoadPicture(picture));
    }
    m_deviceList.SetImages(std::move(icons));
    m_deviceList.SetEmptyText(device::LoadDeviceString(device::kTextNoDevice));
    SetDlgItemText(kDeviceLabelId, device::LoadDeviceString(device::kTextDeviceListColumn));

    if (wxListCtrl* folders = GetFolderList()) {
        folders->InsertColumn(0, wxString(device::LoadDeviceString(device::kTextColumnName)), wxLIST_FORMAT_LEFT, 260);
        folders->InsertColumn(1, wxString(device::LoadDeviceString(device::kTextColumnSize)), wxLIST_FORMAT_RIGHT, 110);
        // The handler keeps the window's binding instead of `this` and does nothing when the
        // binding yields null.
        folders->Bind(wxEVT_LIST_COL_CLICK, [binding = Binding()](wxListEvent& event) {
            if (auto* self = static_cast<COpenNetDlg*>(*binding)) {
                self->SortFolders(event.GetColumn());
            }
        });
    }
    m_help.SubclassDlgItem(kHelpLinkId, this);
    m_help.SetHelpParent(this);

    EnableItem(kDownloadId, false);
    EnableItem(ui::kIdOk, false);
    // Comes after the icons, texts and columns are in place, because it already fills the device
    // list and starts the search that adds to it.
    RefreshDevices();
    EnableItem(kRefreshId, true);
    return true;
}

void COpenNetDlg::EnableItem(unsigned id, bool enable) {
    if (wxWindow* item = GetDlgItem(id)) {
        item->Enable(enable);
    }
}

wxListCtrl* COpenNetDlg::GetFolderList() const { return GetItem<wxListCtrl>(kFolderListId); }

void COpenNetDlg::RunRefresh() {
    EnableItem(kRefreshId, false);
    RefreshDevices();
    EnableItem(kRefreshId, true);
}

void COpenNetDlg::RefreshDevices() {
    EnableItem(kDownloadId, false);
    EnableItem(ui::kIdOk, false);
    // Dropping a selected row notifies the dialog, which runs DeviceSelectionChanged with no
    // selection. That must happen before the transport and m_devices are let go below.
    m_deviceList.DeleteAllItems();
    ClearFolders();
    if (m_current != nullptr) {
        m_current->Disconnect();
        m_current = nullptr;
    }
    m_devices.clear();
    if (CDiscoveryTool::ScanRemovableDrives(m_devices) != 0) {
        for (std::size_t i = 0; i < m_devices.size(); ++i) {
            const int model = m_devices[i].m_model;
            // The row's data is its index in m_devices, which stays valid because the vector only
            // grows until the next refresh. Models 1 to 3 map to images 0 to 2; another value, say
            // 7, falls back to image 0.
            m_deviceList.InsertItem(FormatDeviceInfoLine(m_devices[i]), model >= 1 && model <= 3 ? model - 1 : 0, i);
        }
        SetDlgItemText(kDriveStatusId, device::DeviceCountText(device::kTextUsbFound, device::kTextOneUsbFound, m_devices.size()));
    } else {
        SetDlgItemText(kDriveStatusId, device::LoadDeviceString(device::kTextUsbFailed));
    }
    SetDlgItemText(kNetworkStatusId, device::LoadDeviceString(device::kTextNetworkNone));
    m_tooManyDevices = 0;
    // The new number reaches the relay before Start, so even the first report carries it. Raising
    // m_search also makes the reports still queued from the previous search fail their comparison.
    m_relay->search.store(++m_search);
    CDiscoveryTool::Start(m_relay.get());
}

void COpenNetDlg::AddNetworkDevice(const CZVDeviceInfo& found) {
    for (const CZVDeviceInfo& listed : m_devices) {
        // The same terminal may be reported more than once; equal address, transport and model
        // together count as one device. The same address with another model gets a row of its own.
        if (listed.m_address == found.m_address && listed.m_transport == found.m_transport &&
            listed.m_model == found.m_model) {
            return;
        }
    }
    m_devices.push_back(found);
    const int model = found.m_model;
    m_deviceList.InsertItem(FormatDeviceInfoLine(found), model >= 1 && model <= 3 ? model - 1 : 0,
                            m_devices.size() - 1);
    ShowNetworkCount();
}

void COpenNetDlg::ShowNetworkCount() {
    // Once the limit was reported, its text replaces the count, also for devices added later,
    // until a refresh sets the number back to 0.
    if (m_tooManyDevices != 0) {
        SetDlgItemText(kNetworkStatusId, device::DeviceStringWithNumber(device::kTextTooManyDevices, m_tooManyDevices));
        return;
    }
    const auto network = std::count_if(m_devices.begin(), m_devices.end(),
                                       [](const CZVDeviceInfo& d) { return d.m_transport == kTransportNetwork; });
    SetDlgItemText(kNetworkStatusId, device::DeviceCountText(device::kTextNetworkFound, device::kTextOneNetworkFound,
                                                             static_cast<std::size_t>(network)));
}

void COpenNetDlg::DeviceSelectionChanged() {
    // Runs for selections made by code as well as by the user, so SetSelection(-1) is enough to
    // empty the folder list and disable both buttons.
    const int row = m_deviceList.GetSelection();
    if (row >= 0) {
        OpenDevice(row);
        return;
    }
    ClearFolders();
    EnableItem(kDownloadId, false);
    EnableItem(ui::kIdOk, false);
}

void COpenNetDlg::ClearFolders() {
    if (wxListCtrl* folders = GetFolderList()) {
        folders->DeleteAllItems();
        folders->RemoveSortIndicator();
    }
    m_folders.clear();
    m_rowFolders.clear();
}

void COpenNetDlg::OpenDevice(int row) {
    ClearFolders();
    const std::size_t index = m_deviceList.GetItemData(row);
    if (index >= m_devices.size()) {
        return;
    }
    // A copy, not a reference: the window serves messages while the indicator shows, and a network
    // device arriving then can make m_devices reallocate.
    const CZVDeviceInfo record = m_devices[index];
    if (m_current != nullptr) {
        m_current->Disconnect();
    }
    // Both transports are members of the dialog and m_current only borrows one. A transport kind
    // that is neither leaves it null, and the folder list stays empty.
    m_current = record.m_transport == kTransportRemovable ? static_cast<ICommunicationBase*>(&m_drive)
                : record.m_transport == kTransportNetwork ? static_cast<ICommunicationBase*>(&m_network)
                                                          : nullptr;
    if (m_current == nullptr) {
        return;
    }
    m_current->SetDevice(record, m_mode, &m_progress);
    // A cancel left over from an earlier step would make the new listing read as cancelled.
    m_current->ResetCancel();
    const FolderListing listing = ConnectAndListBehindIndicator(GetWx(), *m_current, ConnectingText());
    if (listing.cancelled) {
        // The user gave this terminal up: choosing it again tries anew.
        m_current->Disconnect();
        m_current = nullptr;
        // SetSelection ignores a row that is already selected, so without this a click on the same
        // terminal would not reach OpenDevice. m_current is already null when the notification
        // runs.
        m_deviceList.SetSelection(-1);
        return;
    }
    if (!listing.failure.empty()) {
        ShowMessage(device::ListingFailureText(listing.failure), ui::kMbIconExclamation);
        return;
    }
    if (!listing.connected) {
        ShowMessage(device::ConnectFailureText(listing.connectError, FailureSubject()), ui::kMbIconExclamation);
        return;
    }
    if (listing.verifyFailed) {
        // The medium is no longer a terminal's, so the whole device list is rebuilt rather than an
        // empty folder list shown for it.
        RefreshDevices();
        return;
    }
    // What was listed whole is shown; the user hears that the rest is missing.
    ShowFolders(listing);
    if (listing.error != 0) {
        ShowMessage(device::ListingFailureText(listing.error, FailureSubject()), ui::kMbIconExclamation);
    }
}

std::wstring COpenNetDlg::ConnectingText() const {
    const CZVDeviceInfo* device = CurrentDevice();
    // An empty text makes the busy step skip its connecting message; a removable drive has no
    // address to name.
    if (device == nullptr || device->m_transport != kTransportNetwork) {
        return {};
    }
    return FillTextFields(device::LoadDeviceString(device::kTextConnecting), {device->m_address});
}

const CZVDeviceInfo* COpenNetDlg::CurrentDevice() const {
    const int row = m_deviceList.GetSelection();
    // No selection is mapped to the size of m_devices, which fails the bounds check below and
    // gives null. The returned pointer goes into the vector, so it must not be kept past the next
    // added device or refresh.
    const std::size_t index = row >= 0 ? m_deviceList.GetItemData(row) : m_devices.size();
    return index < m_devices.size() ? &m_devices[index] : nullptr;
}

ErrorSubject COpenNetDlg::FailureSubject() const {
    const CZVDeviceInfo* device = CurrentDevice();
    return device::TransferSubject(device != nullptr ? device->m_address : std::wstring(),
                                   m_current != nullptr ? m_current->GetFailedName() : std::wstring(),
                                   m_current != nullptr ? m_current->GetWaitedSeconds() : 0);
}

void COpenNetDlg::ShowFolders(const FolderListing& listing) {
    m_folders.clear();
    for (std::size_t i = 0; i < listing.folders.size(); ++i) {
        // Folders still being written are left out, so positions in m_folders can differ from
        // those in the listing: with A, B, C and B locked, C moves from 2 to 1. Later code must
        // index m_folders only.
        if (!listing.locked[i]) {
            m_folders.push_back(listing.folders[i]);
        }
    }
    // A new listing starts in name order.
    device::SharedFolderSort().Reset(device::kFolderColumnName);
    FillFolderRows();
    UpdateButtons();
}

void COpenNetDlg::FillFolderRows() {
    wxListCtrl* list = GetFolderList();
    if (list == nullptr) {
        return;
    }
    std::vector<device::FolderRowKey> keys;
    for (const ZVFolderInfo& folder : m_folders) {
        keys.push_back({folder.GetFolderName(0), folder.GetTotalSize()});
    }
    // Set only in statistic mode, and only when the terminal listed the screenshot folder first;
    // the sort then gets told to treat that entry specially.
    const bool screenFirst = m_mode == kModeStatistic && !keys.empty() && keys.front().name == kScreenFolder;
    const device::FolderSortState& state = device::SharedFolderSort();
    m_rowFolders = device::SortedFolderOrder(keys, state, screenFirst);
    list->DeleteAllItems();
    long row = 0;
    // Row and index part ways once sorted: for the order {2, 0, 1}, row 0 shows m_folders[2] and
    // carries 2 as its data. DownloadFolder relies on that data to find the record.
    for (const std::size_t index : m_rowFolders) {
        list->InsertItem(row, wxString(keys[index].name));
        list->SetItem(row, 1, wxString(SizeInMegabytes(keys[index].bytes)));
        list->SetItemData(row, static_cast<long>(index));
        ++row;
    }
    if (state.column >= 0) {
        list->ShowSortIndicator(state.column, state.ascending);
    }
}

void COpenNetDlg::SortFolders(int column) {
    device::SharedFolderSort().Click(column);
    // Refilling deletes every row and the selection with it, so the buttons have to be worked out
    // again afterwards.
    FillFolderRows();
    UpdateButtons();
}

void COpenNetDlg::ClickColumn(int column) { SortFolders(column); }

std::vector<long> COpenNetDlg::SelectedFolderRows() const {
    std::vector<long> rows;
    if (wxListCtrl* list = GetFolderList()) {
        for (long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
             row = list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
            rows.push_back(row);
        }
    }
    return rows;
}

void COpenNetDlg::SelectFolderRows(const std::vector<long>& rows) {
    wxListCtrl* list = GetFolderList();
    if (list == nullptr) {
        return;
    }
    for (long row = 0; row < list->GetItemCount(); ++row) {
        const bool wanted = std::find(rows.begin(), rows.end(), row) != rows.end();
        // The mask names only the selected state, so the focus of the row is left alone. Rows not
        // asked for are deselected.
        list->SetItemState(row, wanted ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    }
    UpdateButtons();
}

void COpenNetDlg::UpdateButtons() {
    const std::vector<long> rows = SelectedFolderRows();
    bool screen = false;
    for (const long row : rows) {
        // The list pointer needs no check here: a selected row can only have come from an existing
        // list.
        screen = screen || GetFolderList()->GetItemText(row).ToStdWstring() == kScreenFolder;
    }
    // The screenshots are a folder to fetch, not a record the program opens.
    EnableItem(kDownloadId, !rows.empty());
    // OK opens one record, so it needs exactly one row: two records, or the screenshot folder
    // alone, leave only the download button enabled.
    EnableItem(ui::kIdOk, rows.size() == 1 && !screen);
}

std::wstring COpenNetDlg::IniKey() const {
    // Each mode has its own key, so statistic and waveform downloads remember separate folders.
    return m_mode == kModeWaveform ? L"WaveDownloadLocal" : L"DownloadLocal";
}

void COpenNetDlg::ChooseFolderAndDownload() {
    if (m_current == nullptr) {
        return;
    }
    CIni ini(IniPath());
    const std::wstring start = ini.GetString(L"Position", IniKey().c_str(), L"");
    std::wstring chosen =
        ui::BrowseForFolder(device::LoadDeviceString(device::kTextChooseFolder), this, start, std::wstring());
    if (chosen.empty()) {
        return;
    }
    // The stored path ends in one slash: "/data" becomes "/data/", while "/" stays as it is.
    if (chosen.back() != L'/') {
        chosen += L'/';
    }
    // DownloadSelected reads the target folder back from this key, so it must be written before
    // that call.
    ini.WriteString(L"Position", IniKey().c_str(), chosen.c_str());
    DownloadSelected();
}

void COpenNetDlg::DownloadSelected() {
    // Reset before the first early return, so that an attempt that breaks off does not leave the
    // path of an earlier download behind.
    m_resultPath.clear();
    m_downloaded = false;
    const std::wstring folder = CIni(IniPath()).GetString(L"Position", IniKey().c_str(), L"");
    if (m_deviceList.GetSelection() < 0 || m_current == nullptr) {
        return;
    }
    m_current->ResetCancel();
    const std::optional<bool> reached = VerifyBehindIndicator(GetWx(), *m_current, ConnectingText());
    if (!reached) {
        return;  // the user cancelled
    }
    if (!*reached) {
        ShowMessage(device::LoadDeviceString(device::kTextDisconnected), ui::kMbIconExclamation);
        RunRefresh();
        device::LogDeviceString(device::kTextDisconnectedLog);
        return;
    }
    // The rows are collected once, before the first folder is fetched. A 0 ends the loop, while a
    // declined replacement returns 1 and goes on with the next folder. After several downloads
    // m_resultPath names the last one that succeeded.
    for (const long row : SelectedFolderRows()) {
        if (DownloadFolder(row, folder) == 0) {
            break;
        }
    }
}

int COpenNetDlg::DownloadFolder(long row, const std::wstring& downloadFolder) {
    wxListCtrl* list = GetFolderList();
    // A missing list is mapped to the size of m_folders, so it ends in the same error branch as an
    // index out of range.
    const std::size_t index = list != nullptr ? static_cast<std::size_t>(list->GetItemData(row)) : m_folders.size();
    if (index >= m_folders.size() || m_current == nullptr) {
        ShowMessage(device::LoadDeviceString(device::kTextRecordInfoError), ui::kMbIconExclamation);
        return 0;
    }
    const ZVFolderInfo record = m_folders[index];
    // Every step that waits on the terminal runs on the progress dialog's worker,
    // and its Cancel ends whichever runs. The record comes into a stage first: the
    // user is asked before any file of the record's folder is replaced, and a No
    // leaves the folder as it was.
    ICommunicationBase& transport = *m_current;
    transport.ResetCancel();
    // Built on the worker but kept here, because the stage has to outlive the progress dialog
    // until the user has answered and Commit has run. It stays empty when the steps ended before
    // building it.
    std::optional<CRecordDownload> download;
    std::vector<std::filesystem::path> replaced;
    // Stands as the answer when the steps end before Fetch has returned one.
    int result = kDownloadCancelled;
    const int run = m_progress.RunSteps(
        [&] {
            download.emplace(transport, record, downloadFolder);
            result = download->Fetch();
            if (result == 0) {
                replaced = download->Replaced();
            }
        },
        transport.CancelFlag());
    // This also overwrites a 0 from Fetch: if Replaced throws afterwards, `replaced` is empty, and
    // going on would commit without asking about existing files. When no system error is known, a
    // general one takes its place.
    if (run < 0) {
        result = m_progress.GetError() != 0 ? net::ErrorFromErrno(m_progress.GetError()) : net::kErrorNotReady;
    }
    GetWx()->Raise();
    ErrorSubject subject = FailureSubject();
    if (result == 0 && !replaced.empty()) {
        const int answer = ui::MessageBox(this, device::DownloadReplaceQuestion(download->Folder(), replaced),
                                          device::LoadDeviceString(device::kTextCaption),
                                          ui::kMbYesNo | ui::kMbIconQuestion | ui::kMbDefButton2);
        if (answer != ui::kIdYes) {
            return 1;  // the stage goes, the folder stays as it was
        }
    }
    if (result == 0) {
        result = download->Commit();
        if (result != 0) {
            // Until here the subject names what failed on the transport; a failed commit concerns
            // a local file, so its path is named instead.
            subject.name = platform::FromPath(download->FailedPath());
        }
    }
    // The folder is asked for only when the download object was built.
    const std::wstring target = download ? platform::FromPath(download->Folder()) : std::wstring();
    const device::DownloadOutcome outcome = device::OutcomeOfDownload(result, subject);
    if (outcome.downloaded) {
        m_downloaded = true;
        m_resultPath = target;
    }
    if (outcome.showsMessage) {
        ShowMessage(outcome.message, ui::kMbIconExclamation);
    }
    // The refresh disconnects and clears the lists, so it comes after the message, whose text was
    // already made from the device's data.
    if (outcome.refreshDevices) {
        RunRefresh();
    }
    return outcome.goOn ? 1 : 0;
}

void COpenNetDlg::ShowMessage(const std::wstring& text, unsigned flags) {
    // Logged before the box opens, so the text is in the log while the box still waits for an
    // answer.
    COndravaLog::GetInstance()->Write(text);
    ui::MessageBox(this, text, device::LoadDeviceString(device::kTextCaption), ui::kMbOk | flags);
}

void COpenNetDlg::OnCancel() {
    // Closed while a step waits on the terminal: the step ends at once.
    if (m_current != nullptr) {
        m_current->Cancel();
    }
    ui::Dialog::OnCancel();
}

void COpenNetDlg::OnOK() {
    ChooseFolderAndDownload();
    // The folder choice and the downloads run to their end inside the call above, so the flag can
    // be tested right away. Ending with kIdOk is what lets OpenDeviceDialog hand on the path.
    if (m_downloaded) {
        EndDialog(ui::kIdOk);
    }
}
