/*
 * Turns the selected statistic series of a record into lines on a viewer's rows. A rebuild
 * collects series into grid cells, reading each new cell from the data model and noting its
 * extremes; it then derives the row's value range from these and hangs a cache and a styled line
 * on each cell's manager. Detail requests keep those lines and only swap the managers behind the
 * caches. A load can also be taken in timed pieces, which fill the same managers beforehand so
 * that the closing rebuild finds them ready. Rows, grid and pending pieces share one lifetime: the
 * viewer has to be attached before rows are built, and Detach has to run while it still exists.
 */
#include "views/RecordFrameBase.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <utility>

#include "core/OndravaLog.h"
#include "core/ZVResourceManager.h"
#include "lib/viewer/data/BufferredDataManager.h"
#include "lib/viewer/data/LineStyleInfo.h"
#include "lib/viewer/data/RowItem.h"
#include "lib/viewer/data/Tracelume.h"
#include "platform/base/Hourglaze.h"
#include "terminal/BasicInfo.h"
#include "terminal/DataModel.h"
#include "terminal/ObserverViewBase.h"
#include "views/ObserverView.h"
#include "views/SeriesStretch.h"

namespace {

// A piece of a load in pieces reads stretches of this many records of a series until
// it has taken kPieceTime. A click that comes while a piece runs waits for its end,
// and a click soon after an open must be drawn within a tenth of a second: a piece
// stays at a few milliseconds, its last stretch included, also for a month of
// records read through the system's cache before the files are warm (a few
// microseconds a record on a busy machine).
constexpr std::int64_t kStretchRecords = 1024;
constexpr std::chrono::milliseconds kPieceTime{5};
// With kLargest, the range of a row that has not been built yet: its minimum lies so high that the
// std::min in RepointRow keeps the collected lower bound.
constexpr double kSmallestPositive = 2.2250738585072014e-308;
constexpr double kLargest = 1.7976931348623157e308;

std::wstring ResourceText(unsigned id)
{
    return CZVResourceManager::GetResourceManager()->LoadString(id);
}

// A series' key as the model's reader asks for it.
IDevFileAnalysis::SeriesWords SeriesWords(const CRecordSeriesKey& key)
{
    return {key.phase, key.kind, static_cast<std::int32_t>(key.word1), key.word2, key.item};
}

void Log(const std::wstring& line)
{
    if (COndravaLog* log = COndravaLog::GetInstance()) {
        log->Write(line);
    }
}

}  // namespace

// At least one row place is made even for `rows` 0, because m_Rows.front() and the modulo in
// DisplayMin and DisplayMax need one. m_RowRanges takes its size from m_Rows, so m_Rows has to
// stay declared before it. An empty text source falls back to the resource strings.
CRecordFrameBase::CRecordFrameBase(const RecordFrameProfile& profile, IObserverViewBase& observer, TextSource texts,
                                   std::uint32_t rows, std::uint32_t phases, std::uint32_t columns)
    : m_Profile(profile),
      m_Observer(observer),
      m_Texts(texts ? std::move(texts) : TextSource(ResourceText)),
      m_Rows(std::max<std::uint32_t>(rows, 1), nullptr),
      m_RowRanges(m_Rows.size(), {kLargest, kSmallestPositive}),
      m_Grid(phases, columns)
{
}

CRecordFrameBase::~CRecordFrameBase()
{
    // Only the base part of the object is left here, which is enough: nothing on Detach's path
    // calls a virtual method. After an earlier Detach the rows and the viewer are null, so this
    // one has nothing left to remove.
    Detach();
}

void CRecordFrameBase::AttachViewer(ITracelume* viewer, IRowItem* root)
{
    m_pViewer = viewer;
    // Without a root the first place stays free, and MakeRow can fill it like the others.
    m_RootGiven = root != nullptr;
    if (m_RootGiven) {
        m_Rows.front() = root;
    }
    m_Colors.Open(m_Profile.page);
}

void CRecordFrameBase::Detach()
{
    // The order matters. EndPieces still looks into the grid, the series have to leave the rows
    // before the grid drops the managers they draw from, and RemoveRows needs the viewer pointer,
    // which is therefore cleared last.
    EndPieces();
    RemoveSeries();
    RemoveRows();
    m_Grid.Clear();
    m_Shown.clear();
    if (m_RootGiven) {
        // The root row is borrowed, so it is only forgotten here, while RemoveRows has taken the
        // frame's own rows out of the viewer.
        m_Rows.front() = nullptr;
        m_RootGiven = false;
    }
    m_pViewer = nullptr;
}

bool CRecordFrameBase::ViewerWindow() const
{
    return m_pViewer != nullptr && m_pViewer->GetHwnd() != nullptr;
}

void CRecordFrameBase::TogglePanelCollapsed()
{
    // Flipped before the listener runs, so that a listener asking PanelCollapsed gets the new
    // state.
    m_Collapsed = !m_Collapsed;
    if (m_Toggle) {
        m_Toggle();
    }
}

// ---- the frame's message ----

void CRecordFrameBase::Command(unsigned subCode, std::intptr_t lParam)
{
    switch (subCode) {
    case kRefresh:
        if (ViewerWindow()) {
            m_pViewer->Refresh();
            m_pViewer->RefreshAll();
        }
        break;
    case kZoomAll:
        if (ViewerWindow()) {
            m_pViewer->ZoomAll();
        }
        break;
    case kSetLength:
        if (ViewerWindow()) {
            // The viewer takes the length as two 32-bit words, low word first: 4294967301 is
            // passed as 5 and 1.
            const auto length = static_cast<std::uint64_t>(static_cast<std::int64_t>(lParam));
            m_pViewer->SetDataLength(static_cast<std::uint32_t>(length), static_cast<std::uint32_t>(length >> 32));
        }
        break;
    case kRemoveSeries:
        // Only the rows are emptied. The grid keeps its managers and caches, so a caller that
        // wants to build the same cells anew has to clear the grid's caches too, or
        // AddCollectedSeries skips them.
        for (IRowItem* row : m_Rows) {
            if (row != nullptr) {
                row->RemoveAllImps();
            }
        }
        break;
    case kTimeAxis:
        SetUpTimeAxis();
        break;
    default:
        FrameCommand(subCode, lParam);
        break;
    }
}

void CRecordFrameBase::FrameCommand(unsigned, std::intptr_t) {}

// ---- rows and managers ----

void CRecordFrameBase::RemoveRows()
{
    // Place 0 is passed over when it holds the window side's root row, which is not the frame's to
    // remove.
    for (std::size_t i = m_RootGiven ? 1 : 0; i < m_Rows.size(); ++i) {
        IRowItem*& row = m_Rows[i];
        if (row != nullptr) {
            row->RemoveAllImps();
            if (m_pViewer != nullptr) {
                m_pViewer->RemoveRow(row);
            }
            row = nullptr;
        }
    }
}

IRowItem* CRecordFrameBase::MakeRow(std::uint32_t index, const std::wstring& name)
{
    // A reference, so that a row made below is stored in its place at once. An index beyond the
    // row places throws std::out_of_range; a viewer must be attached, as it is used unchecked for
    // a new row.
    IRowItem*& row = m_Rows.at(index);
    if (row == nullptr) {
        row = m_pViewer->AddRow(nullptr);
    } else {
        row->RemoveAllImps();
    }
    if (row != nullptr) {
        row->SetName(name);
    }
    return row;
}

void CRecordFrameBase::ClearGrid()
{
    m_Grid.Clear();
    if (m_Profile.setsLimits) {
        m_Grid.SetRange(m_Profile.limitLow, m_Profile.limitHigh, m_Profile.limitMode,
                        CRecordDataManager::kNoSubstitute);
    }
}

// ---- model events ----

int CRecordFrameBase::OnUpdate(std::uint32_t event, std::uintptr_t wParam, std::uintptr_t lParam)
{
    // Pieces still pending belong to the record being replaced. They end before Empty, while the
    // grid can still be matched with their list.
    if (event == kEventLoaded || event == kEventReset) {
        EndPieces();
    }
    switch (event) {
    case kEventLoaded:
        Empty(false);
        // Comes before ShowLoaded, so that the record's information and the detail-view permission
        // are those of the new record when the series are built.
        Command(kTimeAxis, 0);
        ShowLoaded();
        NotifyHourglaze((Text(recordtext::kUpdating) + Title() + L"...").c_str());
        IncreaseHourglaze(static_cast<double>(static_cast<std::uint32_t>(lParam)));
        break;
    case kEventColors:
        // A wParam of 0 addresses all views; another value concerns this frame only when it is its
        // own view id.
        if (wParam == 0 || wParam == m_Profile.viewId) {
            Recolor();
        }
        break;
    case kEventReset:
        Empty(true);
        break;
    default:
        break;
    }
    return 0;
}

// ---- a load in pieces ----

bool CRecordFrameBase::BeginLoadInSteps()
{
    // While this state holds, HoldRebuild makes a Rebuild called from the load event return early
    // and only sets m_RebuildDue. This relies on each derived Rebuild calling HoldRebuild first
    // and leaving when it answers true.
    m_Piece = LoadPiece::Deferring;
    m_RebuildDue = false;
    OnUpdate(kEventLoaded, 0, 0);
    m_Piece = LoadPiece::None;
    // No rebuild was asked for during the load, so there is nothing to read in pieces and
    // NextLoadStep will have no work.
    if (!std::exchange(m_RebuildDue, false)) {
        return false;
    }
    // Now the rebuild runs for real, but CollectSeries only appends to m_ToRead and answers false,
    // so no data are read and no series is collected.
    m_Piece = LoadPiece::Listing;
    Rebuild();
    m_Piece = LoadPiece::None;
    // Read in the order a rebuild reads them.
    std::reverse(m_ToRead.begin(), m_ToRead.end());
    // Taken after the listing rebuild, which may itself change the grid. A later difference tells
    // that the listed cells are no longer the ones meant.
    m_ToReadGeneration = m_Grid.Generation();
    BasicInfo info;
    IDataModel* model = m_Observer.m_pDataModel;
    m_SeriesRecords = model != nullptr && model->QueryBasicInfo(&info) != 0
                          ? static_cast<std::int64_t>(info.recordCount)
                          : 0;
    m_PiecesDue = true;
    m_BehindSetOff = false;
    return true;
}

bool CRecordFrameBase::NextLoadStep()
{
    // The call that reads the last series still answers true; the one after it finds the list
    // empty, rebuilds and answers false. A grid changed meanwhile leads to the same closing
    // rebuild, which then reads whatever its cells lack.
    if (!m_PiecesDue) {
        return false;
    }
    if (!m_ToRead.empty() && m_Grid.Generation() == m_ToReadGeneration) {
        ReadPiece();
        return true;
    }
    EndPieces();
    Rebuild();
    return false;
}

bool CRecordFrameBase::SetReadingBehindOff()
{
    IDevFileAnalysis* reader = m_Observer.m_pDataModel != nullptr ? m_Observer.m_pDataModel->GetAnalysis() : nullptr;
    // Refused once the first series is read in part, since the pieces then go on with it
    // themselves. The m_BehindSetOff flag lets the list be handed over only once a load.
    if (!m_PiecesDue || m_ToRead.empty() || m_ReadUpTo > 0 || m_BehindSetOff || reader == nullptr) {
        return false;
    }
    m_BehindSetOff = true;
    std::vector<IDevFileAnalysis::SeriesWords> series;
    // In the order the pieces read them.
    for (auto listed = m_ToRead.rbegin(); listed != m_ToRead.rend(); ++listed) {
        series.push_back(SeriesWords(listed->key));
    }
    reader->ReadBehind(series);
    return true;
}

void CRecordFrameBase::PutReadingBehindFirst()
{
    IDevFileAnalysis* reader = m_Observer.m_pDataModel != nullptr ? m_Observer.m_pDataModel->GetAnalysis() : nullptr;
    // Handing the list over for the first time is enough here; moving it to the front applies to a
    // list the reader already has.
    if (!m_BehindSetOff) {
        SetReadingBehindOff();
        return;
    }
    if (!m_PiecesDue || reader == nullptr) {
        return;
    }
    // The series the pieces read in part stays theirs.
    const auto begun = m_ReadUpTo > 0 ? 1 : 0;
    // With A, B and C to read, the list holds C, B, A. If A is begun, B and C are handed on; if A
    // alone is left, there is nothing to move forward.
    if (static_cast<std::size_t>(begun) >= m_ToRead.size()) {
        return;
    }
    std::vector<IDevFileAnalysis::SeriesWords> series;
    for (auto listed = m_ToRead.rbegin() + begun; listed != m_ToRead.rend(); ++listed) {
        series.push_back(SeriesWords(listed->key));
    }
    reader->ReadBehindFirst(series);
}

void CRecordFrameBase::ReadPiece()
{
    // A reference into m_ToRead, so it is invalid after pop_back: each branch that pops returns
    // straight away.
    const Collected& series = m_ToRead.back();
    IDataModel* model = m_Observer.m_pDataModel;
    int created = 0;
    CRecordDataManager* manager = m_Grid.GetOrCreateManager(series.key.phase, series.column, &created, false);
    // A cell that held a manager before the series' first stretch holds its series
    // already (two keys of one cell share it, as in a rebuild), unless the pieces made
    // it and wait for the series to be read behind.
    if (manager == nullptr || model == nullptr || (m_ReadUpTo == 0 && created == 0 && !m_AwaitingBehind)) {
        // Clearing the flag here matters because it describes the series at the back, and the next
        // one has not been waited for.
        m_AwaitingBehind = false;
        m_ToRead.pop_back();
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    // Asked only before the first stretch: a series the pieces have begun is finished by them. The
    // wait is bounded by the same kPieceTime as reading.
    if (IDevFileAnalysis* reader = model->GetAnalysis(); reader != nullptr && m_ReadUpTo == 0 && m_BehindSetOff) {
        switch (reader->AwaitBehind(SeriesWords(series.key), start + kPieceTime)) {
        case IDevFileAnalysis::Behind::Reading:
            m_AwaitingBehind = true;
            return;  // the next piece looks again
        case IDevFileAnalysis::Behind::Read: {
            // Start 0 and count -1 take the whole series in one go, without a time check, as its
            // reading has already been done behind.
            CSeriesStretch whole(*manager, 0, -1);
            whole.Read(*model, series.key);
            m_AwaitingBehind = false;
            m_ToRead.pop_back();
            return;
        }
        case IDevFileAnalysis::Behind::NotHere:
            break;
        }
    }
    m_AwaitingBehind = false;
    for (;;) {
        // The last stretch is the rest of the series, however long it turns out.
        const std::int64_t count = m_SeriesRecords - m_ReadUpTo > kStretchRecords ? kStretchRecords : -1;
        // With 2500 records the counts are 1024, 1024 and then -1 for the remaining 452. With
        // exactly 1024, or with an unknown record count of 0, the first stretch is already -1.
        CSeriesStretch stretch(*manager, m_ReadUpTo, count);
        // The rest read, the series' end met, or the whole series given at once by a
        // reader that reads no stretch.
        if (stretch.Read(*model, series.key) != count) {
            // The position belongs to the series at the back, so it returns to 0 together with the
            // pop; otherwise the next series would start in its middle.
            m_ReadUpTo = 0;
            m_ToRead.pop_back();
            return;
        }
        m_ReadUpTo += count;
        // Checked after a stretch, so each piece that reaches this loop makes progress even when a
        // single stretch outlasts kPieceTime.
        if (std::chrono::steady_clock::now() - start >= kPieceTime) {
            return;
        }
    }
}

// Decides what a derived Rebuild may do: wait (Deferring), run but only list (Listing), or run in
// full, which first discards pending pieces so that they do not read the same cells later.
bool CRecordFrameBase::HoldRebuild()
{
    switch (m_Piece) {
    case LoadPiece::Deferring:
        m_RebuildDue = true;
        return true;
    case LoadPiece::Listing:
        return false;
    case LoadPiece::None:
        break;
    }
    // This rebuild reads what the pieces have not read yet.
    EndPieces();
    return false;
}

void CRecordFrameBase::EndPieces()
{
    // A series read in part is read whole by whoever reads it next.
    if ((m_ReadUpTo > 0 || m_AwaitingBehind) && !m_ToRead.empty() && m_Grid.Generation() == m_ToReadGeneration) {
        // CollectSeries fills a summary manager only when it is newly created. A part-read or
        // still empty one left in the grid would pass for complete, so it is dropped. This has to
        // happen before the position and the list are cleared below, and only while the grid is
        // the one listed.
        m_Grid.DropSummary(m_ToRead.back().key.phase, m_ToRead.back().column);
    }
    m_ReadUpTo = 0;
    m_AwaitingBehind = false;
    m_ToRead.clear();
    m_PiecesDue = false;
}

void CRecordFrameBase::Recolor()
{
    if (m_pViewer == nullptr) {
        return;
    }
    m_Colors.Open(m_Profile.page);
    for (IRowItem* row : m_Rows) {
        if (row == nullptr) {
            continue;
        }
        // The key is put together again from the words AddSeries stored in the style. Only phase,
        // kind and item are kept there, so SeriesColor gets a key whose word1 and word2 are at
        // their defaults.
        for (int i = 0; i < row->GetImpCount(); ++i) {
            IRowItemImp* imp = row->GetImp(i);
            CLineStyleInfo style;
            row->GetImpStyle(imp, &style);
            CRecordSeriesKey key;
            key.phase = static_cast<std::uint32_t>(style.m_phase);
            key.kind = static_cast<std::uint32_t>(style.m_kindIndex);
            key.item = static_cast<std::uint32_t>(style.m_itemCode);
            // The style was read whole and is written back whole, so name, scale and visibility
            // survive the change of colour.
            style.m_lineColor = SeriesColor(key, style.m_hostWord);
            row->SetImpStyle(imp, style);
        }
    }
    if (ViewerWindow()) {
        m_pViewer->RefreshAll();
        m_pViewer->Refresh();
    }
}

// ---- time axis ----

void CRecordFrameBase::SetUpTimeAxis()
{
    IDataModel* model = m_Observer.m_pDataModel;
    BasicInfo info;
    // Leaving here keeps the previous m_DetailAllowed and does not call TakeRecordInfo.
    if (model == nullptr || model->QueryBasicInfo(&info) == 0 || !ViewerWindow()) {
        return;
    }
    TakeRecordInfo(info);
    std::uint32_t source = 0;
    model->GetSource(&source);
    m_DetailAllowed = ApplyTimeAxis(*m_pViewer, info, source);
}

bool CRecordFrameBase::ApplyTimeAxis(ITracelume& viewer, const BasicInfo& info, std::uint32_t source)
{
    // ExportSource serves only as the parser of the start text here; nothing is exported.
    ExportSource start;
    start.startTime = info.startText;
    const std::optional<std::int64_t> origin = start.StartNanoseconds();
    const bool detailAllowed = source != 1;
    viewer.Command(tracelume::kCommandDetailView, detailAllowed ? 1 : 0, 0);
    if (origin) {
        const auto bits = static_cast<std::uint64_t>(*origin);
        viewer.Command(tracelume::kCommandTimeOrigin, static_cast<std::intptr_t>(bits >> 32),
                       static_cast<std::intptr_t>(bits & 0xFFFFFFFFu));
    } else {
        // An unreadable start time costs only the time origin: length and sample rate are still
        // set below.
        Log(L"record start time not understood: \"" + info.startText + L"\"");
    }
    viewer.Command(tracelume::kCommandLabelStyle, 1, 0);
    viewer.SetDataLength(info.recordCount, 0);
    // The interval is kept whole (sub-second intervals too); no interval, no time scale.
    if (std::isfinite(info.interval) && info.interval > 0.0) {
        // An interval of 0.5 gives a rate of 2. The test before it keeps zero, negative, infinite
        // and NaN intervals out of the division.
        viewer.SetSampleRate(1.0 / info.interval);
    } else {
        Log(L"record interval refused: " + std::to_wstring(info.interval));
    }
    return detailAllowed;
}

// ---- series ----

void CRecordFrameBase::ClearCollected()
{
    // The extremes go with the list, or the next range would still include series no longer
    // collected. The managers in the grid stay filled.
    m_Collected.clear();
    m_Maxima.clear();
    m_Minima.clear();
    m_CollectedLength = 0;
}

bool CRecordFrameBase::CollectSeries(const CRecordSeriesKey& key, std::uint32_t column, int hostWord,
                                     bool fullResolution)
{
    // Answering false without touching the grid leaves the listing rebuild with nothing to add to
    // a row.
    if (m_Piece == LoadPiece::Listing) {
        m_ToRead.push_back({key, column, hostWord});
        return false;
    }
    int created = 0;
    CRecordDataManager* manager = m_Grid.GetOrCreateManager(key.phase, column, &created, fullResolution);
    if (manager == nullptr) {
        return false;
    }
    IDataModel* model = fullResolution ? m_Observer.m_pSecondDataModel : m_Observer.m_pDataModel;
    if (fullResolution) {
        manager->Release();
        // A full-resolution manager may still be set to an earlier request, so it gets the current
        // bounds each time, before GetData fills it.
        manager->SetRange(m_RequestStart, m_RequestEnd);
    }
    // A summary manager already in the grid is used as it stands. This is why the rebuild after
    // the pieces does not read their series a second time.
    if ((created != 0 || fullResolution) && model != nullptr) {
        // The static_cast comes first because a base's address may differ from the object's; the
        // word must carry the address of the IZVDataManager part.
        model->GetData(key.phase, key.kind, key.word1, key.word2, key.item,
                       reinterpret_cast<QueryWord>(static_cast<IZVDataManager*>(manager)));
    }
    // A series without a value (empty, or only gaps) has no extremes to show.
    if (manager->HasValue()) {
        m_Maxima.push_back(manager->GetMaxValue());
        m_Minima.push_back(manager->GetMinValue());
    }
    m_CollectedLength = std::max(m_CollectedLength, manager->GetCount());
    // A series without a value is collected all the same, so it still gets its line and name; it
    // merely has no say in the range.
    m_Collected.push_back({key, column, hostWord});
    return true;
}

void CRecordFrameBase::WidenRange(double& minimum, double& maximum, bool frequencyRule, bool neverNegative)
{
    // Values of 0 alone would otherwise give a frequency axis of 0 to 0.5.
    if (frequencyRule && maximum <= 0.0) {
        minimum = 0.0;
        maximum = 1.0;
        return;
    }
    // A quantity that cannot be negative starts its axis at 0 at the lowest, unless
    // its values go below 0 all the same (damaged data are shown, not cut off).
    const bool floorAtZero = frequencyRule || (neverNegative && minimum >= 0.0);
    const double span = maximum - minimum;
    // 10 to 30 has a span of 20 and becomes 8 to 32. 4.2 to 4.6 gets the fixed 0.5 and becomes 3.7
    // to 5.1. The fixed margin also gives a constant series some height: 5 to 5 becomes 4.5 to
    // 5.5.
    const double margin = span >= 1.0 ? span / 10.0 : 0.5;
    minimum -= margin;
    maximum += margin;
    // A never-negative quantity from 0.2 to 0.6 would start at -0.3 and is put at 0 instead,
    // ending at 1.1. Whether the floor applies was settled before the margin, which can itself
    // push the minimum below 0.
    if (floorAtZero && minimum < 0.0) {
        minimum = 0.0;
    }
}

std::pair<double, double> CRecordFrameBase::CollectedRange() const
{
    // Without extremes the range stays 0 to 0 and is widened to -0.5 to 0.5, to 0 to 0.5 for
    // never-negative items, or to 0 to 1 under the frequency rule.
    double minimum = 0.0;
    double maximum = 0.0;
    if (!m_Maxima.empty()) {
        maximum = *std::max_element(m_Maxima.begin(), m_Maxima.end());
        minimum = *std::min_element(m_Minima.begin(), m_Minima.end());
    }
    // One series that may go negative lifts the floor for the whole row. The test for an empty
    // list is needed because std::all_of answers true for no elements.
    const bool neverNegative =
        !m_Collected.empty() && std::all_of(m_Collected.begin(), m_Collected.end(), [this](const Collected& series) {
            return m_Profile.IsNeverNegative(series.key.item);
        });
    WidenRange(minimum, maximum, m_Profile.frequencyRange, neverNegative);
    return {minimum, maximum};
}

std::pair<double, double> CRecordFrameBase::SetRowRange(IRowItem& row, std::uint32_t index, int unit)
{
    const std::pair<double, double> range = CollectedRange();
    // Remembered as the least range RepointRow may show later, so a detail view keeps the scale of
    // the whole record.
    m_RowRanges.at(index) = range;
    row.SetRange(range.first, range.second, unit, 3);
    return range;
}

std::vector<CRecordSeriesKey> CRecordFrameBase::AddCollectedSeries(
    IRowItem& row, double lower, double upper, const std::function<void(CRecordDataManager&)>& prepare)
{
    std::vector<CRecordSeriesKey> added;
    // Empties the collection from the back: keys collected as A, B, C are answered as C, B, A.
    // Skipped and failed ones are gone from it too, so a second call without collecting again adds
    // nothing.
    while (!m_Collected.empty()) {
        const Collected series = m_Collected.back();
        m_Collected.pop_back();
        // Finds summary managers only, so the series have to be collected without full resolution
        // before they are added.
        CRecordDataManager* manager = m_Grid.FindSummary(series.key.phase, series.column);
        // One series per cell: a second key of the same cell (the same order of two
        // quantities) would share its manager and its cache.
        if (manager == nullptr || m_Grid.GetCacheAt(series.key.phase, series.column) != nullptr) {
            continue;
        }
        manager->SetDisplayRange(&lower, &upper);
        if (prepare) {
            prepare(*manager);
        }
        if (AddSeries(row, *manager, series)) {
            added.push_back(series.key);
        }
    }
    return added;
}

bool CRecordFrameBase::AddSeries(IRowItem& row, CRecordDataManager& manager, const Collected& series)
{
    IBufferredDataManager* cache = m_pViewer->CreateDataManager(nullptr);
    IRowItemImp* imp = m_pViewer->CreateRowImp(tracelume::kRowKindAnalog);
    // A line needs both objects. If only one was made it is released here, before the grid or the
    // row has seen it.
    if (cache == nullptr || imp == nullptr) {
        if (cache != nullptr) {
            cache->Release();
        }
        if (imp != nullptr) {
            imp->Release();
        }
        return false;
    }
    const CRecordSeriesKey& key = series.key;
    cache->SetSource(&manager);
    // From here the cell counts as shown: AddCollectedSeries skips a second key for it, and
    // RepointRow finds the cache through it.
    m_Grid.SetCacheAt(key.phase, series.column, cache);
    imp->SetData(cache);
    row.AddImp(imp);
    CLineStyleInfo style;
    style.m_name = SeriesName(key);
    style.m_lineColor = SeriesColor(key, series.hostWord);
    style.m_visible = 0;
    style.m_showScale = 1;
    style.m_hostWord = series.hostWord;
    style.m_itemCode = static_cast<std::int32_t>(key.item);
    // Phase, kind and item are what Recolor later reads back to find the colour, so they have to
    // match the key.
    style.m_phase = static_cast<std::int32_t>(key.phase);
    style.m_kindIndex = static_cast<std::int32_t>(key.kind);
    row.SetImpStyle(imp, style);
    // Comes last, once the source is set and the line is in its row.
    cache->Build();
    return true;
}

void CRecordFrameBase::RepointRow(IRowItem& row, std::uint32_t index, int unit, bool fullResolution)
{
    auto [lower, upper] = CollectedRange();
    // Never narrower than the row's whole-record range, so the rows do not jump.
    lower = std::min(lower, m_RowRanges.at(index).first);
    // For a row built with 0 to 110, detail values of 40 to 60 (widened to 38 to 62) leave 0 to
    // 110. A detail peak of 130 above a low of 40 widens to 31 to 139 and gives 0 to 139. The
    // stored range is not changed.
    upper = std::max(upper, m_RowRanges.at(index).second);
    row.SetRange(lower, upper, unit, 3);
    while (!m_Collected.empty()) {
        const Collected series = m_Collected.back();
        m_Collected.pop_back();
        CRecordDataManager* manager =
            m_Grid.GetOrCreateManager(series.key.phase, series.column, nullptr, fullResolution);
        if (manager == nullptr) {
            continue;
        }
        manager->SetDisplayRange(&lower, &upper);
        // A cell without a cache has no line on the row, so there is nothing to repoint. Otherwise
        // line and style stay in place and only the cache changes its source.
        if (IBufferredDataManager* cache = m_Grid.GetCacheAt(series.key.phase, series.column)) {
            cache->SetSource(manager);
            cache->Build();
        }
    }
}

// ---- viewer requests and export ----

std::intptr_t CRecordFrameBase::RequestRange(std::uint32_t code, std::uintptr_t wParam, std::intptr_t lParam)
{
    switch (code) {
    case kDetailRange: {
        const auto first = static_cast<std::int64_t>(wParam);
        const auto last = static_cast<std::int64_t>(lParam);
        // Bounds that fail this test are ignored, and the rebuild runs with the defaults 0 and -1.
        if (first >= 0 && last >= -1) {
            m_RequestStart = first;
            m_RequestEnd = last;
        }
        RebuildRange(true);
        // Back to the defaults, so that these bounds do not reach a later request whose own are
        // refused.
        m_RequestStart = 0;
        m_RequestEnd = -1;
        return 0;
    }
    case kDetailLeft:
        RebuildRange(false);
        return 0;
    default:
        return OtherRequest(code);
    }
}

std::intptr_t CRecordFrameBase::OtherRequest(std::uint32_t code) const
{
    return code == IObserverView::kQueryKind ? m_Profile.kind : 0;
}

int CRecordFrameBase::FillAttributes(ExportSource& source) const
{
    // Without a model the start, interval and origin of the data are left as the caller set them;
    // the keys are still filled and the answer is still 1.
    if (IDataModel* model = m_Observer.m_pDataModel) {
        BasicInfo info;
        if (model->QueryBasicInfo(&info) != 0) {
            source.startTime = info.startText;
            source.interval = info.interval;
        }
        // The series exported are those of the view's model, at its resolution.
        std::uint32_t fullResolution = 1;
        // Stays false when GetSource fails, whatever it left in the variable.
        source.fromIndexFiles = model->GetSource(&fullResolution) != 0 && fullResolution == 0;
    }
    FillKeys(source);
    // Set after FillKeys, so it holds whatever a derived frame wrote there.
    source.kind = 0;
    return 1;
}
