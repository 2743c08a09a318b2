/*
 * Draws one quantity of the record over time, with the differences between the concrete views
 * coming from m_traits. ShowItem is the common path for the first display and for a choice in the
 * list: it loads the viewer, fetches the record, narrows it to the selected samples, binds it to
 * the row and fits the axis. A new selection takes a shorter path that keeps the record and only
 * sets its range again. A new analysis replaces the record and then posts kMsgApply to the view
 * itself, which leads back to ShowItem.
 */
#include "waverecord/ui/WaveTrendStatisticView.h"

#include "lib/viewer/data/RowItem.h"
#include "platform/ui/MessageQueue.h"
#include "waverecord/WaveAnalysisManager.h"
#include "waverecord/WaveResultStore.h"
#include "waverecord/WaveTableExport.h"
#include "waverecord/WaveText.h"
#include "waverecord/ui/WaveViewHost.h"

CWaveTrendStatisticView::CWaveTrendStatisticView(const WaveTrendTraits& traits)
    : CWaveStatisticView(traits.listKind, traits.firstItem), m_traits(traits)
{
}

void CWaveTrendStatisticView::OnCreateView()
{
    // A view with fixed phases ignores the channel switches; the others start with the channels
    // switched on at this moment.
    const std::uint32_t phases = m_traits.fixedPhases != 0 ? m_traits.fixedPhases : AskPhases();
    ShowItem(m_itemId, phases, CWaveViewHost::kKindAvg);
    SetFirstSizePending();
}

// The item number serves as the id of its title text.
unsigned CWaveTrendStatisticView::TitleText(std::uint32_t item) const { return item; }

std::wstring CWaveTrendStatisticView::ExportTitle(std::uint32_t item) const
{
    const WaveStatisticItem facts = FindWaveStatisticItem(m_traits.kind, item);
    // A title text of 0 means the item has none of its own, and the item number is used as the
    // text id.
    return WaveText(facts.titleText != 0 ? facts.titleText : item);
}

std::wstring CWaveTrendStatisticView::ExportTableName(std::uint32_t item) const
{
    return CWaveTableExport::TableName(ExportTitle(item),
                                       std::wstring(FindWaveStatisticItem(m_traits.kind, item).unit));
}

// Uses m_host without a check, so EnsureHost must have succeeded before.
void CWaveTrendStatisticView::ApplyRange(std::uint32_t item)
{
    CWaveAnalysisManager* manager = CWaveAnalysisManager::GetInstance();
    if (!manager) {
        return;
    }
    const WaveStatisticItem facts = FindWaveStatisticItem(m_traits.kind, item);
    std::int64_t first = -1, end = -1;
    AskRange(first, end);
    // A record of the same item is used again. Fetching has to come before SelectRange, which sets
    // the range and hold on the record in m_store.
    if (!m_store || item != m_itemId) {
        FetchStore(item);
    }
    m_host->SetSampleRate(SelectRange(*manager, facts.family, first, end));
    m_host->SetTimeOrigin();
}

// Turns sample positions into positions in the family's series and narrows the record to them.
// Without a record it still returns the rate, so the time axis can be set.
double CWaveTrendStatisticView::SelectRange(CWaveAnalysisManager& manager, WaveSeriesFamily family,
                                            std::int64_t first, std::int64_t end)
{
    WaveSeriesRange range = ConvertWaveRange(manager, family, first, end);
    if (m_store) {
        m_store->SetParameter(&range.first, &range.last);
    }
    // SetParameter was given the address of range.first, so the layout is worked out from the
    // value as it stands after that call.
    const WaveSeriesLayout layout = WaveFamilyLayout(manager, family, first, end, range.first);
    if (m_store) {
        m_store->SetHold(layout.hold);
    }
    return layout.rate;
}

void CWaveTrendStatisticView::ShowItem(std::uint32_t item, std::uint32_t phaseBits, std::uint32_t kindBits)
{
    // Comes before the viewer check, so the pane gets its title even when no viewer can be loaded.
    PostRetitle(TitleText(item));
    if (!EnsureHost()) {
        return;
    }
    // The range is set before the row is bound, so the row receives a record that is already
    // narrowed.
    ApplyRange(item);
    IRowItem* row = EnsureRow();
    if (!row) {
        return;
    }
    m_host->SetItemCode(FindWaveStatisticItem(m_traits.kind, item).hostCode);
    m_host->ShowMeasureLines(0, -1);
    m_host->OpenColourPage(m_traits.colourPage);
    // Every phase the channels may switch on later is named and coloured now.
    m_host->NameSeries(row, 0x1F, kindBits);
    // Takes the narrower mask: with phaseBits 0x05, five phases are named above but only bits 0
    // and 2 are passed for fitting.
    m_host->FitRange(row, phaseBits, kindBits);
    if (!m_store) {
        // Nothing to fit: an empty range rather than the last item's.
        row->SetRange(0.0, 0.0, 0, 3);
    }
}

ui::LResult CWaveTrendStatisticView::OnApply(std::uint32_t item, std::uint32_t kindBits)
{
    if (!m_host) {
        return -1;
    }
    // Phases the view does not offer are masked out: if the owner answers 0x1F and phasesNotChosen
    // is 0x18, 0x07 is left.
    const std::uint32_t phases =
        m_traits.fixedPhases != 0 ? m_traits.fixedPhases : AskPhases() & ~m_traits.phasesNotChosen;
    ShowItem(item, phases, kindBits);
    SetFirstSizePending();
    m_host->Refresh();
    ZoomWhenShown();
    return 0;
}

ui::LResult CWaveTrendStatisticView::OnPaneCommand(const WavePaneCommand& command)
{
    // Each bit of the traits' mask admits one command: 0x17 admits 0, 1, 2 and 4. The range check
    // must come first, because shifting a 32-bit value by a negative count or by 32 and more is
    // undefined.
    if (command.command < 0 || command.command > 31 || (m_traits.commands & (1u << command.command)) == 0 || !m_host) {
        return -1;
    }
    switch (command.command) {
    case kChannelOn:
        // There is no row until an item has been shown with a viewer.
        if (m_row) {
            m_host->ShowPhase(m_row, command.third);
            m_host->Refresh();
        }
        return -1;
    case kChannelOff:
        if (m_row) {
            m_host->HidePhase(m_row, command.third, true);
            m_host->Refresh();
        }
        return -1;
    case kRangeSelected: {
        CWaveAnalysisManager* manager = CWaveAnalysisManager::GetInstance();
        if (!manager) {
            return -1;
        }
        const WaveStatisticItem facts = FindWaveStatisticItem(m_traits.kind, m_itemId);
        // The command brings the new range along, so the owner is not asked, and the record in
        // m_store is kept.
        SelectRange(*manager, facts.family, command.first, command.second);
        m_host->SetTimeOrigin();
        if (m_row) {
            m_host->SetRowStore(m_row, m_store.get());
            std::uint32_t phases = 0, kinds = 0;
            // The masks are read back from the host, so the channels and kinds switched on now
            // survive the new range.
            m_host->GetMasks(phases, kinds);
            m_host->FitRange(m_row, phases, kinds);
        }
        m_host->ZoomAll();
        return 1;
    }
    case kReanalysed: {
        std::uint32_t phases = 0, kinds = 0;
        // Read before the record is replaced, so the chosen kinds can travel with the posted
        // message. The phases are not sent, because OnApply works them out again.
        m_host->GetMasks(phases, kinds);
        FetchStore(m_itemId);
        // When the message arrives, the item is unchanged and m_store already holds the new
        // record, so ApplyRange does not fetch it a second time.
        ui::PostMessage(this, kMsgApply, m_itemId, kinds);
        return -1;
    }
    case kSettingsOpened:
        if (m_row) {
            // Only the series are taken off; the row and the record stay, and the next ShowItem
            // binds them again.
            m_host->ClearRow(m_row);
        }
        return -1;
    default:
        return -1;
    }
}

ui::LResult CWaveTrendStatisticView::OnColoursChanged()
{
    if (m_host) {
        // The colour page is opened again before recolouring, so that the series take their
        // colours from the new scheme.
        m_host->OpenColourPage(m_traits.colourPage);
        m_host->Recolour(m_row);
        m_host->Refresh();
    }
    return 1;
}

ui::LResult CWaveTrendStatisticView::OnExport(const std::wstring& folder)
{
    // A row a value, also where the viewer holds each value across several positions.
    CWaveAnalysisManager* manager = CWaveAnalysisManager::GetInstance();
    // A rate of 5 values a second gives rows 0.2 seconds apart. Without a manager or a positive
    // rate, 0.0 is passed and ExportTable uses the spacing of the viewer's positions.
    const double rate = manager ? WaveFamilyRate(*manager, FindWaveStatisticItem(m_traits.kind, m_itemId).family) : 0.0;
    return ExportTable(folder, ExportTitle(m_itemId), ExportTableName(m_itemId), m_traits.fourthPrefix,
                       rate > 0.0 ? 1.0 / rate : 0.0)
               ? 1
               : 0;
}
