/*
 * Shows one harmonic quantity as trends in the viewer the host owns. The panel's choices,
 * re-analysis and colour changes all arrive as an apply message and end in ApplyRecord, which
 * picks the order display or the plain trend display. Both displays pass through PrepareDisplay,
 * hand the selected range to the result stores and then draw on one shared row. The row refers to
 * the stores by plain pointer, so a store has to be detached before it is released. m_attrib keeps
 * the record last applied, while range and channel commands act on the stores and the host
 * directly.
 */
#include "waverecord/ui/WaveHarmonicWaveStatisticView.h"

#include <algorithm>

#include <wx/window.h>

#include "lib/viewer/data/RowItem.h"
#include "platform/ui/MessageQueue.h"
#include "waverecord/WaveAnalysisManager.h"
#include "waverecord/WaveResultStore.h"
#include "waverecord/WaveSelection.h"
#include "waverecord/WaveSettings.h"
#include "waverecord/WaveTableExport.h"
#include "waverecord/WaveText.h"
#include "waverecord/ui/WaveViewHost.h"

namespace {

CWaveAnalysisManager* Manager() { return CWaveAnalysisManager::GetInstance(); }

}  // namespace

void RegisterHarmonicTrendView()
{
    RegisterWaveView(CWaveHarmonicWaveStatisticView::kKind,
                     [] { return std::make_unique<CWaveHarmonicWaveStatisticView>(); });
}

// The base and the record start with the same item, so m_itemId and m_attrib.item agree before
// anything is applied.
CWaveHarmonicWaveStatisticView::CWaveHarmonicWaveStatisticView() : CWaveStatisticView(-1, kFirstItem)
{
    m_attrib.item = static_cast<std::int32_t>(kFirstItem);
}

CWaveHarmonicWaveStatisticView::~CWaveHarmonicWaveStatisticView()
{
    // Members are destroyed before the base class, so m_kfResult would be gone while the base's
    // row still pointed to it. Detaching here happens while both exist.
    DetachKFactor();
    if (m_attribDlg.IsWindow()) {
        m_attribDlg.DestroyWindow();
    }
}

// Takes the number of windows from the stored settings and the frequency and sample rate from the
// manager. Without a manager no range counts as long enough.
bool CWaveHarmonicWaveStatisticView::HarmonicRangeIsLongEnough(std::int64_t first, std::int64_t end)
{
    CWaveAnalysisManager* manager = Manager();
    if (!manager) {
        return false;
    }
    const auto windows = static_cast<std::uint64_t>(CWaveSettings::Instance().Stored().harm);
    return harmtrend::HarmonicRangeIsLongEnough(first, end, manager->GetNominalFrequency(), manager->GetSampleRate(),
                                                windows);
}

void CWaveHarmonicWaveStatisticView::OnCreateView()
{
    const auto phases = static_cast<std::int32_t>(AskPhases());
    // The record is filled before the panel is made, because the panel asks for it with
    // kMsgCurrentRecord while it starts. For the same reason the target is set before CreatePanel.
    m_attrib = HarmTrendAttrib{};
    m_attrib.item = static_cast<std::int32_t>(m_itemId);
    m_attrib.phases = phases;
    m_attrib.stats = 4;
    m_attribDlg.SetTarget(this);
    if (m_attribDlg.CreatePanel(this)) {
        // GTK controls need more room than the template's units give: the panel keeps
        // the width it grew to, and scrolls in a view lower than its controls.
        m_attribDlg.ShowWindow(ui::kShowHide);
        m_panel.Hold(*GetWx(), m_attribDlg, kPanelWidth);
    }
    ShowTrendItem(static_cast<int>(m_itemId), phases, 4);
    SetFirstSizePending();
}

// The panel's width is settled first, since the viewer gets what is left of it. In a view 1000
// pixels wide a list that needs 600 gets 500; one that needs 300 gets 300. The viewer's width is
// held at 0 or more for a very narrow view.
void CWaveHarmonicWaveStatisticView::LayoutView()
{
    if (!IsWindow()) {
        return;
    }
    const wxSize client = GetClientSize();
    // As wide as its longest quantity needs, but leaving the chart half the view.
    m_panel.SetPanelWidth(std::min(m_attribDlg.WidthForLongestQuantity(), client.x / 2));
    if (wxWindow* viewer = m_host ? m_host->GetViewerWindow() : nullptr) {
        viewer->SetSize(0, 0, std::max(client.x - m_panel.Width(client, m_listCollapsed), 0), client.y);
    }
    m_panel.Place(client, m_listCollapsed);
}

ui::LResult CWaveHarmonicWaveStatisticView::WindowProc(unsigned message, ui::WParam wParam, ui::LParam lParam)
{
    switch (message) {
    case kMsgApply:
        // The record comes as a pointer in lParam; a null one is refused before ApplyRecord
        // dereferences it.
        if (lParam == 0) {
            return -1;
        }
        return ApplyRecord(static_cast<int>(wParam), *reinterpret_cast<const HarmTrendAttrib*>(lParam));
    case kMsgCurrentItem:
        if (wParam != 0) {
            *reinterpret_cast<HarmTrendAttrib*>(wParam) = m_attrib;
        }
        return 0;
    case kMsgSlotColour:
    case kMsgSlotDefaultColour:
        // Without a host the caller's colour is left untouched and the answer is still 0, so a
        // caller should give its variable a value beforehand.
        if (wParam != 0 && m_host) {
            CColorPicker& colours = m_host->GetColours();
            colours.Open(kColourPage);
            const int slot = static_cast<int>(lParam);
            *reinterpret_cast<std::uint32_t*>(wParam) = message == kMsgSlotColour
                                                            ? colours.GetItemColor(0, 0, slot)
                                                            : colours.GetItemDefaultColor(0, 0, slot);
        }
        return 0;
    case kMsgSetSlotColour:
        if (m_host) {
            m_host->GetColours().Open(kColourPage);
            return m_host->GetColours().SetItemColor(static_cast<std::uint32_t>(wParam), 0, 0, static_cast<int>(lParam));
        }
        return 0;
    default:
        return CWaveStatisticView::WindowProc(message, wParam, lParam);
    }
}

// Applies the current record again once the message in progress is done. The item number is fixed
// when posting, but the record goes by address, so its fields are read as they stand when the
// message is handled.
void CWaveHarmonicWaveStatisticView::PostSelf()
{
    // The record lives as long as the view; a message to a view that is gone is dropped.
    ui::PostMessage(this, kMsgApply, static_cast<ui::WParam>(m_attrib.item), reinterpret_cast<ui::LParam>(&m_attrib));
}

// The answer 0 means that the item belongs to this view, not that anything was drawn: with a range
// too short the record is still stored and 0 returned. The size message is posted for an unknown
// item too.
ui::LResult CWaveHarmonicWaveStatisticView::ApplyRecord(int item, const HarmTrendAttrib& record)
{
    if (!m_host) {
        return -1;
    }
    const HarmTrendAttrib copy = record;  // the record may be the view's own
    ui::LResult result = -1;
    if (IsOrderItem(item)) {
        m_attrib = copy;
        ShowOrderItem(item, copy);
        SetFirstSizePending();
        m_host->Refresh();
        result = 0;
    } else if (harmtrend::IsTrendItem(item)) {
        // A plain trend has no K factor curve, so the one an order display may have left on the
        // row is taken off. The phases drawn come from AskPhases, not from the record's own mask.
        DetachKFactor();
        m_attrib = copy;
        ShowTrendItem(item, static_cast<int>(AskPhases()), copy.stats);
        SetFirstSizePending();
        m_host->Refresh();
        result = 0;
    }
    const wxSize client = GetClientSize();
    ui::PostMessage(this, ui::kMsgSize, 0, static_cast<ui::LParam>(ui::MakeWParam(static_cast<unsigned>(client.x),
                                                                                   static_cast<unsigned>(client.y))));
    return result;
}

// Turns sample numbers into block numbers. The end is first moved back by the start's offset
// within its block, so a start inside a block does not lengthen the range. With blocks of 100
// samples and rounding down, 250 to 1020 gives start block 2 and remainder 50, then 970 and end
// block 9 instead of 10. Without a manager the sample numbers pass through unchanged.
void CWaveHarmonicWaveStatisticView::ConvertRange(std::int64_t first, std::int64_t end, std::int64_t& startBlock,
                                                  std::int64_t& endBlock)
{
    CWaveAnalysisManager* manager = Manager();
    std::int64_t remainder = 0, unused = 0;
    startBlock = manager ? manager->PointToBlockRem(first, remainder) : first;
    endBlock = manager ? manager->PointToBlockRem(end - remainder, unused) : end;
}

bool CWaveHarmonicWaveStatisticView::PrepareDisplay(int item, std::int64_t& startBlock, std::int64_t& endBlock)
{
    // The new title is posted and the host ensured before the range is tested, so both happen even
    // when the answer is false.
    PostRetitle(static_cast<unsigned>(item));
    EnsureHost();
    std::int64_t first = -1, end = -1;
    AskRange(first, end);
    if (!HarmonicRangeIsLongEnough(first, end)) {
        return false;
    }
    ConvertRange(first, end, startBlock, endBlock);
    if (CWaveAnalysisManager* manager = Manager()) {
        // The horizontal axis counts harmonic windows, not raw samples: at 5 windows a second
        // neighbouring points lie 0.2 s apart.
        m_host->SetSampleRate(manager->GetHarmWindowsPerSecond());
    }
    m_host->SetTimeOrigin();
    return true;
}

// Only breaks the link between the row and the store; m_kfResult itself is kept and can be
// attached again by DrawOrderRows.
void CWaveHarmonicWaveStatisticView::DetachKFactor()
{
    if (m_kfResult && m_host && m_row) {
        m_host->DetachStore(m_row, m_kfResult.get());
    }
}

void CWaveHarmonicWaveStatisticView::Refetch(int item, bool withKFactor)
{
    // Detach before reset: the other way round the row would be left with a pointer to a freed
    // store. Without withKFactor, m_kfResult stays null, which later makes ShowOrderItem fetch
    // again.
    DetachKFactor();
    m_kfResult.reset();
    FetchStore(static_cast<std::uint32_t>(item));
    if (withKFactor) {
        if (CWaveAnalysisManager* manager = Manager()) {
            m_kfResult = manager->GetResult(harmtrend::kKFactorItem);
        }
    }
}

void CWaveHarmonicWaveStatisticView::ShowTrendItem(int item, int phases, int stats)
{
    std::int64_t startBlock = 0, endBlock = 0;
    if (!PrepareDisplay(item, startBlock, endBlock)) {
        return;
    }
    // The stores are fetched only for a new item or when none is held; a change of phases,
    // statistic or range works on the store already there.
    if (!m_store || static_cast<int>(m_itemId) != item) {
        Refetch(item, false);
    }
    if (m_store) {
        m_store->SetParameter(&startBlock, &endBlock);
    }
    if (!EnsureRow()) {
        return;
    }
    m_host->SetItemCode(static_cast<std::uint32_t>(GetHostCode(item)));
    m_host->ShowMeasureLines(0, -1);
    ApplyMasks(phases, stats);
}

void CWaveHarmonicWaveStatisticView::ShowOrderItem(int item, const HarmTrendAttrib& record)
{
    std::int64_t startBlock = 0, endBlock = 0;
    if (!PrepareDisplay(item, startBlock, endBlock)) {
        return;
    }
    // A missing K factor store also forces a fetch, even if the record does not show the curve
    // now, so that switching it on later needs no new one.
    if (!m_store || !m_kfResult || static_cast<int>(m_itemId) != item) {
        Refetch(item, true);
    }
    if (m_store) {
        m_store->SetParameter(&startBlock, &endBlock);
    }
    if (m_kfResult) {
        std::int64_t kfStart = startBlock, kfEnd = endBlock;
        m_kfResult->SetParameter(&kfStart, &kfEnd);
    }
    if (!EnsureRow()) {
        return;
    }
    m_host->SetItemCode(static_cast<std::uint32_t>(GetHostCode(item)));
    DrawOrderRows(record);
}

// Rebuilds the row's curves from the record: selection, common value range, one set of order
// curves per phase, then the K factor. ShowOrderItem and the range command both use it, so it
// first takes off what an earlier call attached.
void CWaveHarmonicWaveStatisticView::DrawOrderRows(const HarmTrendAttrib& record)
{
    m_host->ClearSelection();
    HarmTrendAttrib selection = record;
    // The host knows quantities by its own codes, so only this copy gets the translated item; the
    // record keeps the item number that the range and power tests below need.
    selection.item = GetHostCode(record.item);
    m_host->SetHarmonicSelection(selection);
    m_host->SetItemCode(26);
    const bool isOrders = IsOrderItem(static_cast<int>(m_itemId));
    m_host->OpenColourPage(kColourPage);

    float low = 0.0f, high = 0.0f;
    // One range is worked out over the orders and the K factor together, and every curve below
    // gets it, so that they can be read against the same axis.
    harmtrend::OrderRowsRange(m_store.get(), m_kfResult.get(), record, low, high);
    if (m_row) {
        m_row->SetRange(low, high, CWaveViewHost::ValueFormatCode(static_cast<std::uint32_t>(GetHostCode(record.item))),
                        3);
    }
    if (m_store) {
        m_host->DetachStore(m_row, m_store.get());
    }
    static const int kPhaseBits[] = {1, 2, 4, 8, 16};
    for (int phase = 0; phase < 5; ++phase) {
        // The mask has one bit per phase: 10 is 2 + 8 and draws phases 1 and 3. For a power item
        // phase 3 is left out, so the same mask draws phase 1 alone.
        if ((record.phases & kPhaseBits[phase]) == 0 || (phase == 3 && harmtrend::IsPowerItem(record.item))) {
            continue;
        }
        if (isOrders) {
            m_host->AddHarmonicRow(m_row, phase, low, high);
        }
    }
    // Taken off even when the record no longer wants the K factor; otherwise a curve switched off
    // in the panel would stay on the row.
    DetachKFactor();
    if (record.withKFactor != 0 && m_kfResult) {
        m_host->AddPhases(m_row, m_kfResult.get(), static_cast<std::uint32_t>(record.phases),
                          static_cast<std::uint32_t>(record.stats), low, high);
    }
}

int CWaveHarmonicWaveStatisticView::ApplyMasks(int phases, int stats)
{
    if (!m_host || !m_store) {
        return 0;
    }
    // The page has to be open before NameSeries, which takes the colours from it. FitRange follows
    // with the same masks, so hidden series do not count in the range.
    m_host->OpenColourPage(kColourPage);
    // Every shown series takes the page's colour and its name when attached.
    m_host->NameSeries(m_row, static_cast<std::uint32_t>(phases), static_cast<std::uint32_t>(stats));
    m_host->FitRange(m_row, static_cast<std::uint32_t>(phases), static_cast<std::uint32_t>(stats));
    return 1;
}

ui::LResult CWaveHarmonicWaveStatisticView::OnPaneCommand(const WavePaneCommand& command)
{
    switch (command.command) {
    case kRangeSelected: {
        if (!m_host || !HarmonicRangeIsLongEnough(command.first, command.second)) {
            // Nothing changes here; the answer lets the range go on to the other views.
            return 1;
        }
        std::int64_t startBlock = 0, endBlock = 0;
        ConvertRange(command.first, command.second, startBlock, endBlock);
        if (m_store) {
            m_store->SetParameter(&startBlock, &endBlock);
        }
        if (m_kfResult) {
            // The K factor store gets copies because SetParameter takes pointers; startBlock and
            // endBlock are still needed for the cursor below.
            std::int64_t kfStart = startBlock, kfEnd = endBlock;
            m_kfResult->SetParameter(&kfStart, &kfEnd);
        }
        m_host->SetTimeOrigin();
        m_host->SetRowStore(m_row, m_store.get());
        // Start block 10 and end block 40 give position 31.
        m_host->SetCursorPosition(endBlock - startBlock + 1);
        if (IsOrderItem(static_cast<int>(m_itemId))) {
            DrawOrderRows(m_attrib);
        } else {
            std::uint32_t phaseMask = 0, kindMask = 0;
            // The masks are read from the host, not from m_attrib, because the channel commands
            // below change the host's series without touching the record.
            m_host->GetMasks(phaseMask, kindMask);
            ApplyMasks(static_cast<int>(phaseMask), static_cast<int>(kindMask));
        }
        m_host->ZoomAll();
        return 1;
    }
    case kChannelOn:
        if (m_host && harmtrend::IsTrendItem(static_cast<int>(m_itemId)) &&
            !(command.third == 3 && harmtrend::IsPowerItem(static_cast<int>(m_itemId)))) {
            m_host->ShowPhase(m_row, command.third);
            m_host->Refresh();
        }
        return 1;
    case kChannelOff:
        if (m_host && harmtrend::IsTrendItem(static_cast<int>(m_itemId))) {
            m_host->HidePhase(m_row, command.third, true);
            m_host->Refresh();
        }
        return 1;
    case kReanalysed: {
        const bool orders = IsOrderItem(static_cast<int>(m_itemId));
        // Fetching replaces the stores of the previous analysis at once; the drawing waits for the
        // posted message, which then finds the new stores in place.
        Refetch(static_cast<int>(m_itemId), orders);
        PostSelf();
        return -1;
    }
    case kSettingsOpened:
        if (m_host && m_row) {
            // The K factor is detached separately before the row is cleared. The stores stay held
            // until kReanalysed fetches new ones.
            DetachKFactor();
            m_host->ClearRow(m_row);
        }
        return -1;
    default:
        return -1;
    }
}

ui::LResult CWaveHarmonicWaveStatisticView::OnColoursChanged()
{
    if (m_host) {
        m_host->OpenColourPage(kColourPage);
    }
    // Curves take their colours when they are drawn, so the whole record is applied again.
    PostSelf();
    return 1;
}

// Chooses the table by item number: 5981 to 5998 and 6000 to 6002 are written by order, while 5999
// or 6004, for example, go to ExportTrend.
ui::LResult CWaveHarmonicWaveStatisticView::OnExport(const std::wstring& folder)
{
    const int item = static_cast<int>(m_itemId);
    const bool orders = (item >= 5981 && item <= 5998) || (item >= 6000 && item <= 6002);
    return (orders ? ExportOrders(folder) : ExportTrend(folder)) ? 1 : 0;
}

bool CWaveHarmonicWaveStatisticView::ExportTrend(const std::wstring& folder)
{
    const int item = static_cast<int>(m_itemId);
    const std::wstring title = WaveText(static_cast<unsigned>(item));
    return ExportTable(folder, title, CWaveTableExport::TableName(title, GetUnitText(item)), L"LN");
}

bool CWaveHarmonicWaveStatisticView::ExportOrders(const std::wstring& folder)
{
    if (!m_host) {
        return false;
    }
    const int item = static_cast<int>(m_itemId);
    WaveTableRequest request;
    request.folder = folder;
    request.title = WaveText(static_cast<unsigned>(item));
    request.unit = GetUnitText(item);
    std::int64_t endMs = 0;
    CWaveSelection::Instance().GetSelectedTimeRange(request.startMs, endMs);
    // The step is the time of one point on the host's axis; 0.2 s becomes 200000000 ns.
    request.stepNs = CWaveTableExport::StepFromSeconds(m_host->SampleToTime(1.0));
    CWaveAnalysisManager* manager = Manager();
    // The export fetches a store of its own instead of using m_store. It has to live until
    // ExportColumns returns, since the descriptors come from it.
    const std::unique_ptr<CWaveResultStore> store = manager ? manager->GetResult(item) : nullptr;
    if (!store) {
        return false;
    }
    std::vector<std::wstring> names;
    std::vector<CWaveSeriesDescriptor> series;
    // Names and descriptors are filled in step, so the same index means the same column. The
    // columns follow m_attrib: what the panel last applied is what gets written.
    for (const harmtrend::OrderColumn& column : harmtrend::OrderColumns(m_attrib)) {
        names.push_back(column.name);
        series.push_back(store->GetDescriptor(column.key, column.kind));
    }
    return CWaveTableExport::ExportColumns(request, names, series, LastExport());
}
