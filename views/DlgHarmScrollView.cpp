/*
 * Keeps four phase charts in step with one selection and places them in the window. An update
 * decides which charts are affected and starts their fills, then FillUntil advances one chart per
 * call until none is pending. UpdatePanel repeats that without a deadline, while FillStep does one
 * short piece. Layout runs separately, on size messages and scrolling, and reads m_Shown and
 * m_Scroll.
 */
#include "views/DlgHarmScrollView.h"

#include <algorithm>

#include <wx/scrolbar.h>
#include <wx/window.h>

#include "core/ZVResourceManager.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ScrollBarMoves.h"
#include "views/DlgHarmMain.h"

namespace {

// How long a piece of a fill fetches bars.
constexpr std::chrono::milliseconds kHarmFillStep{10};

}  // namespace

CDlgHarmScrollView::CDlgHarmScrollView() = default;

// Defined here because deleting the charts needs the complete CDlgHarmMain, which the header only
// forward-declares.
CDlgHarmScrollView::~CDlgHarmScrollView()
{
    for (auto& chart : m_Charts) {
        chart.reset();
    }
}

bool CDlgHarmScrollView::Create(ui::Window& parent, const wxRect& rect)
{
    if (!CreateChild(&parent, kViewId, ui::kStyleChild | ui::kStyleVisible, rect)) {
        return false;
    }
    // The wxWidgets parent window owns the scroll bar; m_Bar only refers to it.
    m_Bar = new wxScrollBar(GetWx(), wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
    m_Bar->Hide();
    ui::OnScrollBarMoves(*m_Bar, [this](int position) { ScrollTo(position); });
    const DialogTemplateInfo* info =
        CZVResourceManager::GetResourceManager()->LoadDialogTemplate(CDlgHarmMain::kTemplateId);
    for (auto& chart : m_Charts) {
        auto made = std::make_unique<CDlgHarmMain>(info);
        if (info == nullptr || !made->Create(this)) {
            return false;
        }
        made->ShowWindow(ui::kShowHide);
        chart = std::move(made);
    }
    // Registered once all four charts exist, because DoLayout dereferences each of them.
    OnMessage(ui::kMsgSize, [this](ui::WParam, ui::LParam) -> ui::LResult {
        DoLayout();
        return 0;
    });
    DoLayout();
    return true;
}

CDlgHarmMain* CDlgHarmScrollView::Chart(std::uint32_t phase) const
{
    return phase < 4 ? m_Charts[phase].get() : nullptr;
}

void CDlgHarmScrollView::SetPhases(const std::array<std::uint32_t, 4>& shown)
{
    m_Shown = shown;
}

void CDlgHarmScrollView::UpdatePanel(const CHarmSelection* selection, IDataModel* model)
{
    if (selection == nullptr || model == nullptr) {
        return;
    }
    BeginUpdate(*selection);
    while (FillUntil(*model, std::chrono::steady_clock::time_point::max())) {
    }
}

void CDlgHarmScrollView::BeginUpdate(const CHarmSelection& selection)
{
    CHarmSelection next = selection;
    // The comparison needs the previous selection, so it comes before m_Stored is overwritten.
    // m_Stored keeps the selection's own phase, as next.phase is changed only afterwards.
    const std::array<bool, 4> fill = HarmPhasesToFill(m_Stored, next, m_Shown);
    m_Stored = next;
    for (std::uint32_t phase = 0; phase < 4; ++phase) {
        if (fill[phase] && m_Charts[phase]) {
            next.phase = phase;
            m_Charts[phase]->BeginFill(next);
        }
    }
    // The posted size message brings a later DoLayout, which also applies phases given to
    // SetPhases, since that only stores them.
    ui::PostMessage(this, ui::kMsgSize, 0, 0);
}

bool CDlgHarmScrollView::FillStep(IDataModel& model)
{
    return FillUntil(model, std::chrono::steady_clock::now() + kHarmFillStep);
}

bool CDlgHarmScrollView::FillUntil(IDataModel& model, std::chrono::steady_clock::time_point until)
{
    for (auto& chart : m_Charts) {
        if (chart && chart->IsFilling()) {
            chart->FillStep(model, until);
            // Stopping after one chart keeps a deadline already used up from being handed to the
            // next chart.
            break;
        }
    }
    return IsFilling();
}

bool CDlgHarmScrollView::IsFilling() const
{
    return std::any_of(m_Charts.begin(), m_Charts.end(), [](const auto& chart) { return chart && chart->IsFilling(); });
}

void CDlgHarmScrollView::ApplyColors()
{
    for (std::uint32_t phase = 0; phase < 4; ++phase) {
        if (m_Shown[phase] != 0 && m_Charts[phase]) {
            m_Charts[phase]->ApplyColors();
        }
    }
}

void CDlgHarmScrollView::ClearCharts()
{
    for (auto& chart : m_Charts) {
        if (chart) {
            chart->Fill(nullptr, nullptr);
        }
    }
    Forget();
}

void CDlgHarmScrollView::Forget()
{
    // A pending fill would otherwise go on with the selection being forgotten.
    for (auto& chart : m_Charts) {
        if (chart && chart->IsFilling()) {
            chart->Fill(nullptr, nullptr);
        }
    }
    m_Stored = CHarmSelection();
}

void CDlgHarmScrollView::ScrollTo(int position)
{
    // A layout that does not scroll can make this negative, so the upper bound is raised to 0
    // below; std::clamp needs ordered bounds.
    const int room = m_Layout.scrollHeight - (IsWindow() ? GetClientSize().y : 0);
    m_Scroll = std::clamp(position, 0, std::max(room, 0));
    DoLayout();
}

void CDlgHarmScrollView::DoLayout()
{
    if (!IsWindow() || !m_Charts[0] || !m_Bar) {
        return;
    }
    const wxSize client = GetClientSize();
    std::uint32_t shown = 0;
    for (std::uint32_t phase = 0; phase < 4; ++phase) {
        // Phase n becomes bit n: L1 and L3 together give 1 | 4 = 5.
        shown |= m_Shown[phase] != 0 ? 1u << phase : 0u;
    }
    // The scroll bar takes its width from the charts only while they scroll.
    const bool scrolls = HarmScrollLayout::Compute(shown, client.x, client.y, 0).scrollHeight > 1;
    const int barWidth = scrolls ? m_Bar->GetBestSize().x : 0;
    // The furthest offset is four charts of a third of the height, less the visible height: 600
    // gives 200 * 4 - 600 = 200. Shrinking the window pulls an old offset back into range.
    m_Scroll = scrolls ? std::clamp(m_Scroll, 0, std::max(client.y / 3 * 4 - client.y, 0)) : 0;
    m_Layout = HarmScrollLayout::Compute(shown, std::max(client.x - barWidth, 0), client.y, m_Scroll);
    for (std::uint32_t phase = 0; phase < 4; ++phase) {
        const HarmScrollLayout::Box& box = m_Layout.charts[phase];
        CDlgHarmMain& chart = *m_Charts[phase];
        if (box.shown) {
            chart.MoveWindow(wxRect(box.left, box.top, box.width, box.height));
            chart.ShowWindow(ui::kShow);
        } else {
            chart.ShowWindow(ui::kShowHide);
        }
    }
    m_Bar->Show(scrolls);
    if (scrolls) {
        m_Bar->SetSize(client.x - barWidth, 0, barWidth, client.y);
        // The arguments are position, thumb, range and page; thumb and page are both the visible
        // height, so the bar's end matches the bottom of the last chart.
        m_Bar->SetScrollbar(m_Scroll, client.y, m_Layout.scrollHeight, client.y);
    }
}
