/*
 * Collects harmonic bars from a data model, in time slices if the caller wishes, and draws them in
 * one chart that fills the dialog. BeginFill clears the chart and stores the work in m_Pending;
 * FillStep is then called until it returns false, and only that last call puts the bars into the
 * chart. Fill does both in one go. The chart exists from OnInitDialog on, and m_SeriesKinds keeps
 * the kind of each series by index so that ApplyColors can recolour without fetching again.
 */
#include "views/DlgHarmMain.h"

#include "controls/ChartContrl.h"
#include "core/ColorPicker.h"
#include "core/ZVResourceManager.h"
#include "platform/ui/InputMessages.h"
#include "platform/ui/MessageQueue.h"

namespace {

std::wstring Text(unsigned id)
{
    return CZVResourceManager::GetResourceManager()->LoadString(id);
}

}  // namespace

CDlgHarmMain::CDlgHarmMain(const DialogTemplateInfo* info) : ui::Dialog(info)
{
    OnMessage(ui::kMsgSize, [this](ui::WParam, ui::LParam size) -> ui::LResult {
        if (m_Chart) {
            // The width is in the low 16 bits and the height in the next 16: 0x01F40320 gives 800
            // by 500.
            const int width = static_cast<int>(static_cast<std::uintptr_t>(size) & 0xFFFF);
            const int height = static_cast<int>((static_cast<std::uintptr_t>(size) >> 16) & 0xFFFF);
            m_Chart->MoveWindow(wxRect(0, 0, width, height));
        }
        return 0;
    });
    OnMessage(kMsgCommand, [this](ui::WParam code, ui::LParam) -> ui::LResult {
        if (code == kClearChart) {
            // Drops an unfinished fill too, so a later FillStep cannot add its bars to the cleared
            // chart. The kinds go together with the series they are matched to by index.
            m_Pending.reset();
            m_Bars.clear();
            m_SeriesKinds.clear();
            if (m_Chart) {
                m_Chart->Chart().RemoveAllSeries();
                m_Chart->Chart().legendVisible = true;
                m_Chart->Invalidate();
            }
        }
        return 0;
    });
    OnMessage(kMsgQuery, [](ui::WParam, ui::LParam) -> ui::LResult { return 1; });
    // Alt+F4 in a chart would close the scroll view that holds it and leave the
    // frame with a destroyed view: it is swallowed.
    OnMessage(ui::kMsgSysKeyDown, [](ui::WParam, ui::LParam) -> ui::LResult { return 0; });
}

CDlgHarmMain::~CDlgHarmMain() = default;

bool CDlgHarmMain::OnInitDialog()
{
    ui::Dialog::OnInitDialog();
    m_Chart = std::make_unique<CChartContrl>();
    m_Chart->Create(this, kChartId, ui::kStyleChild | ui::kStyleVisible, wxRect(0, 0, 200, 200));
    m_Chart->EnableHoverLabels(1);
    const wxSize client = GetClientSize();
    // The creation size is only a placeholder. Size messages that came before the chart existed
    // were ignored, so it is fitted to the client area here.
    m_Chart->MoveWindow(wxRect(0, 0, client.GetWidth(), client.GetHeight()));
    return true;
}

HarmChartColors CDlgHarmMain::SchemeColors(const HarmChartColors& fallback) const
{
    CColorPicker picker;
    HarmChartColors colors = fallback;
    // All or nothing: if the scheme cannot be opened or read, the untouched fallback is returned,
    // not a copy that may be partly overwritten.
    if (picker.Open(L"Harmonic") == 0 || picker.GetHarmColors(colors.maximum, colors.minimum, colors.average) == 0) {
        return fallback;
    }
    return colors;
}

void CDlgHarmMain::Fill(const CHarmSelection* selection, IDataModel* model)
{
    if (selection == nullptr || model == nullptr) {
        ui::SendMessage(this, kMsgCommand, kClearChart, 0);
        return;
    }
    BeginFill(*selection);
    // With the latest possible time as its limit, the clock check in FillStep never interrupts the
    // loop.
    FillStep(*model, std::chrono::steady_clock::time_point::max());
}

void CDlgHarmMain::BeginFill(const CHarmSelection& selection)
{
    ui::SendMessage(this, kMsgCommand, kClearChart, 0);
    if (m_Chart) {
        std::vector<CHarmBarWanted> wanted = WantedHarmBars(selection);
        // The series are derived from the wanted bars before those are moved into m_Pending, which
        // also keeps its own copy of the selection for the later steps.
        std::vector<CHarmHistDataManager::Series> series = HarmBarSeries(wanted, selection);
        m_Pending = PendingFill{selection, std::move(wanted), std::move(series)};
    }
}

// Returns true while bars remain to be fetched, and false once the chart is drawn or when no fill
// is pending.
bool CDlgHarmMain::FillStep(IDataModel& model, std::chrono::steady_clock::time_point until)
{
    if (!m_Pending || !m_Chart) {
        return false;
    }
    PendingFill& fill = *m_Pending;
    while (fill.next < fill.wanted.size()) {
        CHarmBar bar;
        switch (FetchHarmBar(fill.wanted[fill.next], fill.selection, model, bar, fill.series, until)) {
            case HarmBarFetch::NotReadyYet:
                // The position is not advanced, so the next call asks for the same bar again.
                return true;
            case HarmBarFetch::Fetched:
                m_Bars.push_back(std::move(bar));
                break;
            case HarmBarFetch::Missing:
                break;
        }
        ++fill.next;
        // Checked after a bar is dealt with, so even a limit already past lets a call finish one
        // bar. With three bars ready and no time left, two calls return true and the third draws
        // the chart. After the last bar the clock is not consulted.
        if (fill.next < fill.wanted.size() && std::chrono::steady_clock::now() >= until) {
            return true;
        }
    }
    m_SeriesKinds = FillHarmChart(m_Chart->Chart(), m_Bars, fill.selection, SchemeColors({}), Text);
    // Comes after the drawing because fill refers into m_Pending.
    m_Pending.reset();
    m_Chart->Invalidate();
    return false;
}

void CDlgHarmMain::ApplyColors()
{
    if (!m_Chart) {
        return;
    }
    // The recolouring defaults differ from the fill's: a darker green.
    const HarmChartColors colors = SchemeColors({0x0000FF, 0x00B400, 0xFF0000});
    const std::uint32_t values[] = {colors.maximum, colors.minimum, colors.average};
    std::vector<controls::ChartSeries>& series = m_Chart->Chart().Series();
    for (std::size_t s = 0; s < series.size() && s < m_SeriesKinds.size(); ++s) {
        // Kinds 0, 1 and 2 index the maximum, minimum and average colours above; a series of
        // another kind keeps its colour.
        if (m_SeriesKinds[s] < 3) {
            series[s].color = gfx::Color::FromColorRef(values[m_SeriesKinds[s]]);
        }
    }
    m_Chart->Invalidate();
}
