// The main frame's road from an open command to statistic data loaded into the
// models, on the user-interface thread: the remembered folder, the folder checks,
// the board, the terminal model and version, the conversion when the folder asks
// for it, the data selection, the load behind the busy indicator and what the
// frame does once the data is there.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

#include <wx/frame.h>

#include "app/CommandIds.h"
#include "app/ConversionText.h"
#include "app/DataFolder.h"
#include "app/MainFrame.h"
#include "app/ModuleDirectory.h"
#include "app/NewDataSelectDlg.h"
#include "app/SelectBoardDlg.h"
#include "controls/BusyJob.h"
#include "waverecord/WaveAnalysisManager.h"
#include "waverecord/WaveRecordFault.h"
#include "waverecord/ui/WaveMainView.h"
#include "core/Ini.h"
#include "core/OndravaLog.h"
#include "app/AppText.h"
#include "core/ZVResourceManager.h"
#include "device/ui/DeviceDownload.h"
#include "lib/convert/ConvertDescription.h"
#include "lib/convert/DataTransform.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"
#include "platform/ui/FilePicker.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/RibbonBar.h"
#include "terminal/ConvertedFolder.h"
#include "terminal/CtrlItem.h"
#include "terminal/DataLoss.h"
#include "terminal/DescriptionCheck.h"
#include "terminal/ComtradeRecordStatus.h"
#include "terminal/DescriptionFaultText.h"
#include "terminal/FolderDescription.h"
#include "terminal/GlobalDataConfig.h"
#include "terminal/GlobalModel.h"
#include "terminal/HarmDataCollector.h"
#include "terminal/NonZeroProbe.h"
#include "terminal/ProfileInt.h"
#include "terminal/SOEDamage.h"
#include "terminal/UnreadableFile.h"

namespace {

constexpr unsigned kStringChooseFolder = 10000;
constexpr unsigned kStringDiscardStatistic = 6091;
constexpr unsigned kStringWaveReading = 6092;
constexpr unsigned kStringWaveOpenFailed = 6102;
constexpr unsigned kStringWaveRecordFailed = 10870;  // "打开录波记录失败", the title of the box that says why
constexpr unsigned kStringWrongFolder = 6086;
constexpr unsigned kStringDiscardWave = 6100;
constexpr unsigned kStringStatisticReading = 6101;
constexpr unsigned kStringOldData = 6109;
constexpr unsigned kStringUnknownDevice = 6394;
constexpr unsigned kStringDataDamaged = 10068;
constexpr unsigned kStringPreprocessing = 6115;
constexpr unsigned kStringOpenData = 32772;  // "打开数据", the ribbon's group of the open buttons
using apptext::kStringAppTitle;
constexpr unsigned kStringOversizedDescription = 10409;
constexpr unsigned kStringUnusableFolderName = 10408;

constexpr const wchar_t* kMinimumVersion = L"V1.2.4";
// Items whose series may hold nothing but zeros; no view is offered for them then.
constexpr std::uint32_t kMaybeEmptyItems[] = {13000, 13001};

using apptext::String;

CIni Settings() { return CIni(GetModuleDirectory() + L"Ondrava.ini"); }

// A folder name the program can carry through its settings and paths: no line break
// or other control character, and nothing that stands for bytes that were not text.
bool IsUsableFolderName(const std::wstring& folder) {
    return std::none_of(folder.begin(), folder.end(), [](wchar_t c) {
        return c < 0x20 || c == 0x7F || c == 0xFFFD || (c >= 0xD800 && c <= 0xDFFF);
    });
}

using apptext::WithSeparator;

}  // namespace

void CMainFrame::OnOpenLocal() {
    if (m_pRibbonBar) {
        m_pRibbonBar->SelectTab(0);
    }
    const std::wstring remembered = Settings().GetString(L"Position", L"OpenLocal", GetModuleDirectory().c_str());
    const std::wstring folder = ui::BrowseForFolder(String(kStringChooseFolder), this, remembered, L"");
    if (folder.empty()) {
        return;
    }
    if (!IsUsableFolderName(folder)) {
        PlainBox(kStringUnusableFolderName);
        return;
    }
    Settings().WriteString(L"Position", L"OpenLocal", folder.c_str());
    CheckAndOpen(folder);
}

void CMainFrame::OnReselectData() {
    // The folder may have been removed or replaced while its data was shown.
    if (m_hFolderLock.IsHeld() && platform::ToPath(m_StatisticPath) == m_hFolderLock.Folder() &&
        !IsLockedFolderPresent()) {
        PlainBox(kStringWrongFolder);
        return;
    }
    // The road of an open: item files that went astray since are converted again.
    CheckAndOpen(m_StatisticPath);
}

void CMainFrame::OnOpenDevice() {
    if (m_pRibbonBar) {
        m_pRibbonBar->SelectTab(0);
    }
    OpenDeviceDialog(0, this, [this](const std::wstring& folder, int mode) { OpenDownloadedFolder(folder, mode); });
}

bool CMainFrame::AskDiscardStatistic() {
    return m_IsStatisticLoaded == 0 ||
           ui::MessageBox(this, String(kStringDiscardStatistic), String(kStringWaveReading),
                          ui::kMbYesNo | ui::kMbIconQuestion | ui::kMbDefButton2) == ui::kIdYes;
}

void CMainFrame::OnOpenWaveLocal() {
    if (m_pRibbonBar) {
        m_pRibbonBar->SelectTab(1);
    }
    const std::wstring remembered =
        Settings().GetString(L"Position", L"WaveOpenLocal", GetModuleDirectory().c_str());
    const std::wstring folder = ui::BrowseForFolder(String(kStringChooseFolder), this, remembered, L"");
    if (folder.empty()) {
        return;
    }
    if (!IsUsableFolderName(folder)) {
        PlainBox(kStringUnusableFolderName);
        return;
    }
    if (!AskDiscardStatistic()) {
        return;
    }
    Settings().WriteString(L"Position", L"WaveOpenLocal", folder.c_str());
    OpenWaveRecord(folder);
}

void CMainFrame::OnOpenWaveDevice() {
    if (!AskDiscardStatistic()) {
        return;
    }
    if (m_pRibbonBar) {
        m_pRibbonBar->SelectTab(1);
    }
    OpenDeviceDialog(1, this, [this](const std::wstring& folder, int mode) { OpenDownloadedFolder(folder, mode); });
}

void CMainFrame::OpenDownloadedFolder(const std::wstring& folder, int mode) {
    if (mode == 0) {
        CheckAndOpen(folder);
    } else {
        OpenWaveRecord(folder);
    }
}

void CMainFrame::OpenWaveRecord(const std::wstring& path) {
    std::wstring folder = path;
    if (!HasStatisticFiles(folder)) {
        if (!FindBoardFolder(folder, 1)) {
            PlainBox(kStringWaveOpenFailed);
            return;
        }
        if (!SelectBoard(folder, 1)) {
            return;
        }
    }
    // A record that cannot be opened is named with why, and what is shown stays.
    if (const std::optional<WaveRecordFault> fault = CWaveAnalysisManager::FindRecordFault(folder)) {
        ui::MessageBox(this, WaveRecordFaultText(*fault), String(kStringWaveRecordFailed),
                       ui::kMbOk | ui::kMbIconExclamation);
        return;
    }
    m_WavePath = folder;
    m_StatisticPath.clear();
    m_SelectionFaults.clear();
    CDataLoss::Instance().Forget();
    if (m_IsWaveShown == 0) {
        StopHarmonicCollector();
        CCtrlItem request{ctrl::kCloseAll, 0, 0, folder};
        m_Controller.Notify(&request);
        m_hFolderLock.Release();
        m_PaneMgr.CloseAll();
        m_IsStatisticLoaded = 0;
        ShowWaveClient(true);
    }
    UpdateTitle();
    UpdateStatusText();
    if (ui::SendMessage(m_WaveView.get(), CWaveMainView::kMsgOpenRecord, reinterpret_cast<ui::WParam>(&m_WavePath),
                        0) == 0) {
        // The window said why; nothing names the record that did not open.
        m_WavePath.clear();
        UpdateTitle();
        return;
    }
    m_StatisticModel.QueryBasicInfo(&m_RecordInfo);
    Invalidate();
}

void CMainFrame::OnReopenWave() {
    // A copy: the analysis worker reads it while the busy indicator lets other
    // commands change the frame's path.
    std::wstring path = m_WavePath;
    if (path.empty() ||
        ui::SendMessage(m_WaveView.get(), CWaveMainView::kMsgOpenRecord, reinterpret_cast<ui::WParam>(&path), 0) == 0) {
        return;
    }
    m_StatisticModel.QueryBasicInfo(&m_RecordInfo);
    Invalidate();
}

void CMainFrame::CheckAndOpen(const std::wstring& folder) {
    m_DataPath = folder;
    CheckAndOpen();
}

void CMainFrame::CheckAndOpen() {
    if (!FindDataFolder(m_DataPath)) {
        if (!FindBoardFolder(m_DataPath, 0)) {
            PlainBox(kStringWrongFolder);
            return;
        }
        if (!SelectBoard(m_DataPath, 0)) {
            return;
        }
    }
    // A description file larger than any terminal writes is damaged: it is not read.
    if (const std::wstring oversized = OversizedDescriptionFile(platform::ToPath(m_DataPath)); !oversized.empty()) {
        ui::MessageBox(this, String(kStringOversizedDescription) + oversized, String(kStringAppTitle),
                       ui::kMbOk | ui::kMbIconExclamation);
        return;
    }
    // Data of a model the program does not know would be converted and read wrongly.
    CGlobalDataConfig& config = GlobalDataConfig::get_mutable_instance();
    if (!config.ReadDeviceType(m_DataPath)) {
        PlainBox(kStringUnknownDevice);
        return;
    }
    const std::wstring folder = WithSeparator(m_DataPath);
    // What killed conversions and reports left in the folder goes as it is opened.
    converted::RemoveStaleWork(platform::ToPath(folder));
    if (config.GetKind() == CGlobalDataConfig::K7700) {
        const CIni info(platform::FromPath(platform::ResolveNoCase(platform::ToPath(folder), L"recordinfo.cfg")));
        if (IsVersionAtLeast(info.GetString(L"cfg", L"SoftWareVersion", kMinimumVersion), kMinimumVersion) == 0) {
            PlainBox(kStringOldData);
            return;
        }
    }
    m_IsPrepared = 0;
    config.SetItemFolder(std::wstring(), std::wstring());
    if (config.GetKind() != CGlobalDataConfig::K7900) {
        const CIni statistic(
            platform::FromPath(platform::ResolveNoCase(platform::ToPath(folder), L"Statistic/statistic.cfg")));
        // A folder that could not be written was converted into the user's cache.
        if (const auto cached = converted::CachedItemFolder(platform::ToPath(folder))) {
            config.SetItemFolder(m_DataPath, platform::FromPath(*cached));
        } else if (ReadProfileInt(statistic, L"data_convert", L"pre_convert", 0) != 1) {
            m_IsPrepared = 1;
        }
        // Item files that no longer hold the records of the block files they were
        // converted from (one cut, emptied or removed since) are converted again:
        // opened as they are, they would offer a record of nothing. Each item file and
        // block file is sized for it, behind the busy indicator.
        bool fallShort = false;
        if (m_IsPrepared == 0) {
            const auto count = [&fallShort, dataPath = m_DataPath] {
                fallShort = CGlobalModel::ItemFilesFallShort(dataPath);
            };
            const BusyJobResult job = RunBusyJob(GetWx(), L"CMainFrame::CheckAndOpen", String(kStringOpenData), count);
            if (!job.Done()) {
                ui::MessageBox(this, job.Text(), String(kStringAppTitle), ui::kMbOk | ui::kMbIconExclamation);
                return;
            }
        }
        if (fallShort) {
            COndravaLog::GetInstance()->Write(L"CMainFrame::CheckAndOpen: the item files of " + m_DataPath +
                                              L" hold fewer records than its block files; they are converted again");
            config.SetItemFolder(std::wstring(), std::wstring());
            m_IsPrepared = 1;
        }
    }
    if (m_IsPrepared == 0) {
        OpenStatistic(m_DataPath);
        return;
    }
    if (!CanConvert(folder)) {
        return;
    }
    if (m_IsWaveShown != 0 && !AskDiscardWaveRecord()) {
        return;
    }
    DropWaveRecord();
    // Stays "pre-processing failed" when the conversion could not run or did not end.
    int code = -1;
    const std::wstring dataPath = m_DataPath;
    std::filesystem::path itemFolder;
    const BusyJobResult job =
        RunBusyJob(GetWx(), L"CMainFrame::ConvertStatistic", String(kStringPreprocessing),
                   [this, &code, &itemFolder, dataPath] { code = ConvertStatistic(dataPath, itemFolder); });
    if (!job.Done()) {
        ui::MessageBox(this, job.Text(), String(kStringPreprocessing), ui::kMbOk | ui::kMbIconExclamation);
        return;
    }
    if (code == 0) {
        const std::filesystem::path own = platform::ResolveNoCase(
            platform::ToPath(WithSeparator(dataPath)), config.GetStatisticPath(false));
        if (itemFolder != own) {
            config.SetItemFolder(dataPath, platform::FromPath(itemFolder));
        }
        ui::PostMessage(this, kMsgConvertDone, 0, 0);
        return;
    }
    ui::MessageBox(this, ConversionFailureText(code), String(kStringPreprocessing),
                   ui::kMbOk | ui::kMbIconExclamation);
}

bool CMainFrame::CanConvert(const std::wstring& folder) {
    // What the conversion would refuse of the description is named before it starts,
    // and before anything shown is given up: the key of the data's description, or
    // of the program's own item descriptions, that is wrong. Data of the older format
    // are told as such.
    convertix::ConvertDescription description;
    convertix::DescriptionFault fault;
    const int read = convertix::ReadConvertDescription(platform::ResolveNoCase(platform::ToPath(folder), L"Statistic"),
                                                       description, &fault);
    if (read == kConvertOldFormat) {
        PlainBox(kStringOldData);
        return false;
    }
    if (read != kConvertOk) {
        DescriptionFaultBox(fault);
        return false;
    }
    // The open after the conversion would refuse the rest of the description: the
    // folder is left as it was.
    if (const std::optional<convertix::DescriptionFault> data = CheckDescriptionFiles(platform::ToPath(folder))) {
        DescriptionFaultBox(*data);
        return false;
    }
    return true;
}

void CMainFrame::DescriptionFaultBox(const convertix::DescriptionFault& fault) {
    const std::wstring text = DescriptionFaultText(fault);
    COndravaLog::GetInstance()->Write(L"CMainFrame: " + text);
    ui::MessageBox(this, text, String(kStringAppTitle), ui::kMbOk | ui::kMbIconExclamation);
}

bool CMainFrame::SelectBoard(std::wstring& path, int mode) {
    const std::map<int, std::wstring> boards = FindBoards(path, mode);
    if (boards.empty()) {
        return false;
    }
    auto chosen = boards.begin();
    if (boards.size() > 1) {
        std::set<int> numbers;
        for (const auto& board : boards) {
            numbers.insert(board.first);
        }
        CSelectBoardDlg dialog;
        dialog.SetBoards(numbers);
        if (dialog.DoModal(this) != ui::kIdOk || (chosen = boards.find(dialog.GetSelBoard())) == boards.end()) {
            return false;
        }
    }
    // The name as it stands on the disk: "board2" is not "Board2" everywhere.
    path = WithSeparator(path) + chosen->second;
    return true;
}

void CMainFrame::DropWaveRecord() {
    ui::PostMessage(m_WaveView.get(), CWaveMainView::kMsgClearRecord, 0, 0);
    if (m_IsWaveShown == 0) {
        return;  // what is shown is statistic data, and stays until the new data come
    }
    // Whatever comes of the open now, nothing names the record any more.
    m_WavePath.clear();
    ShowWaveClient(false);
    Invalidate();
    UpdateTitle();
    UpdateStatusText();
}

void CMainFrame::PlainBox(unsigned textId) {
    ui::MessageBox(this, String(textId), String(kStringAppTitle), ui::kMbOk | ui::kMbIconExclamation);
}

bool CMainFrame::AskDiscardWaveRecord() {
    return ui::MessageBox(this, String(kStringDiscardWave), String(kStringStatisticReading),
                          ui::kMbYesNo | ui::kMbIconQuestion | ui::kMbDefButton2) == ui::kIdYes;
}

void CMainFrame::OpenStatistic(const std::wstring& path) {
    CNewDataSelectDlg dialog;
    if (!dialog.SetDataPath(path, GetWx())) {
        if (!dialog.IsDataDamaged()) {
            return;
        }
        if (const auto& fault = dialog.GetRecord().GetDescriptionFault()) {
            DescriptionFaultBox(*fault);
        } else {
            PlainBox(kStringDataDamaged);
        }
        return;
    }
    if (dialog.DoModal(this) != ui::kIdOk) {
        return;
    }
    if (m_IsPrepared == 0) {
        if (m_IsWaveShown != 0 && !AskDiscardWaveRecord()) {
            return;
        }
        DropWaveRecord();
        m_IsPrepared = 1;
    }
    StopHarmonicCollector();
    m_PaneMgr.StopPreparing();
    // What the open changes of the commands (the folder, the data loaded, the view in
    // front) comes a step at a time: the ribbon takes it once, when the views are there.
    std::optional<ui::RibbonBar::StateHold> commands;
    if (m_pRibbonBar) {
        commands.emplace(*m_pRibbonBar);
    }
    // The files the data shown until now lost are theirs, not the new data's.
    CDataLoss::Instance().Forget();
    m_Selection = dialog.GetSelection();
    m_Coverage = dialog.GetCoverage();
    m_SelectionFaults = dialog.DamageNotes();
    // The alarms' dates are weighed against what the terminal recorded, not the selection.
    m_SOEModel.SetRecordingPeriod(m_Coverage.recordedStart, m_Coverage.recordedEnd);
    m_StatisticPath = path;
    m_WavePath.clear();
    if (m_IsWaveShown != 0) {
        ShowWaveClient(false);
        Invalidate();
    }
    BusyJobResult job;
    {
        // The load resets, shows and captions many panes: they are laid out once, after it.
        const ui::DockingPaneManager::LayoutHold hold(m_PaneMgr.GetManager());
        job = RunBusyJob(GetWx(), L"CMainFrame::LoadStatistic", String(kStringOpenData),
                         [this, path, selection = m_Selection] { LoadStatistic(path, selection); });
    }
    const std::optional<std::wstring> failure = FinishLoad(job);
    commands.reset();
    if (failure) {
        ui::MessageBox(this, *failure, String(kStringAppTitle), ui::kMbOk | ui::kMbIconExclamation);
    } else {
        TellUnreadableFiles();
    }
}

std::optional<std::wstring> CMainFrame::FinishLoad(const BusyJobResult& job) {
    BasicInfo info;
    // A load that could not run or ran out of memory (a system error) is told as
    // that; one that the data stopped or that found nothing, as damaged data.
    if (!job.Done() || m_StatisticModel.QueryBasicInfo(&info) == 0) {
        DropFailedLoad();
        return job.error != 0 ? job.Text() : String(kStringDataDamaged);
    }
    OnViewMode(kViewModeRecords);
    // A trend view in front that missed the load while it ran takes it now.
    m_PaneMgr.UpdateFrontViews();
    UpdateTitle();
    UpdateStatusText();
    m_RecordInfo = std::move(info);
    for (const std::uint32_t item : m_EmptyItems) {
        std::erase(m_RecordInfo.viewIds, item);
    }
    m_IsStatisticLoaded = 1;
    LockDataFolder(m_StatisticPath);
    // The tabs behind the one in front are made ready once it is drawn.
    m_PaneMgr.PrepareHiddenViews();
    return std::nullopt;
}

std::wstring CMainFrame::LoadFaults::Text() const {
    std::wstring text = files.empty() ? std::wstring() : FaultyFilesText(files);
    for (const std::wstring& paragraph : paragraphs) {
        text += (text.empty() ? L"" : L"\n\n") + paragraph;
    }
    return text;
}

CMainFrame::LoadFaults CMainFrame::FindLoadFaults() const {
    LoadFaults faults;
    // A record whose data file changed while it was read is named by the notice of lost data.
    for (const ComtradeRecordStatus& record : m_ComtradeModel.GetRecordFaults()) {
        if (record.damage != ComtradeDamage::DataChanged) {
            faults.files.push_back(ComtradeRecordStatusText(record));
        }
    }
    if (const std::optional<UnreadableFile>& soe = m_SOEModel.GetUnreadableFile()) {
        faults.files.push_back(UnreadableFileText(*soe));
    }
    // A damaged alarm file in the same box: its alarms after the damage are missing.
    if (const std::optional<SOEDamage> damage = m_SOEModel.GetDamage()) {
        faults.paragraphs.push_back(SOEDamageBoxText(platform::ToPath(m_SOEModel.GetFilePath()), *damage));
    }
    if (const std::uint32_t misdated = m_SOEModel.GetMisdatedAlarms(); misdated != 0) {
        faults.paragraphs.push_back(MisdatedAlarmsText(misdated));
    }
    return faults;
}

void CMainFrame::TellUnreadableFiles() {
    if (const std::wstring text = FindLoadFaults().Text(); !text.empty()) {
        ui::MessageBox(this, text, String(kStringAppTitle), ui::kMbOk | ui::kMbIconExclamation);
    }
}

// A load that brought no statistic data leaves nothing behind that looks loaded.
void CMainFrame::DropFailedLoad() {
    StopHarmonicCollector();
    m_hFolderLock.Release();
    m_PaneMgr.CloseAll();
    m_IsStatisticLoaded = 0;
    m_StatisticPath.clear();
    m_RecordInfo = BasicInfo();
    m_Coverage = RecordCoverage();
    m_SelectionFaults.clear();
    UpdateTitle();
    UpdateStatusText();
}

std::vector<std::uint32_t> CMainFrame::FindEmptyItems() {
    std::vector<std::uint32_t> empty;
    for (const std::uint32_t item : kMaybeEmptyItems) {
        // Whether the series holds a value its view would show as other than zero;
        // the reader stops at the first one.
        CNonZeroProbe probe;
        auto* series = static_cast<IZVDataManager*>(&probe);
        m_StatisticModel.GetData(0, 0, 0, 0, item, reinterpret_cast<QueryWord>(series));
        if (!probe.Found()) {
            empty.push_back(item);
        }
    }
    return empty;
}

void CMainFrame::StopHarmonicCollector() {
    if (m_hCollectThread.joinable()) {
        m_CollectStop.request_stop();
        m_hCollectThread.join();
    }
    GetHarmDataCollector()->Clear();
}
