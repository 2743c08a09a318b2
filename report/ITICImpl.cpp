/*
 * Places voltage events by duration and magnitude on a tolerance chart and draws it with axes,
 * curve, key and legend. AddEvents fills three parallel lists that share one index, and the
 * legend, the choice of marks and the drawing read them. The time axis does not follow the events
 * by itself: GetDecade has to be given the longest duration before Draw, or longer events are held
 * at the right edge. The curve and the marks get their positions from the same two scale methods,
 * so they stay in step.
 */
#include "report/ITICImpl.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/gfx/Bitmap.h"

namespace {

constexpr gfx::Color kGround{229, 229, 229};
constexpr gfx::Color kInk{8, 8, 8};
constexpr gfx::Color kCurve{0, 0, 255};
constexpr gfx::Color kAboveColor{255, 0, 0};
constexpr gfx::Color kBelowColor{255, 255, 0};
constexpr gfx::Color kInsideColor{0, 0, 255};
// The key shows the shapes alone: its marks are not of a region.
constexpr gfx::Color kKeyMarkColor{255, 255, 255};
// DrawAxes writes its labels out for this top, 50 % per fifth, so the two have to change together.
constexpr double kTopMagnitude = 250.0;
constexpr int kNoteMargin = 8;

gfx::Font ChartFont()
{
    gfx::Font font;
    font.face = L"宋体";
    font.height = 14;  // cell height, as the chart's GDI font
    font.weight = 400;
    return font;
}

}  // namespace

CITICImpl::CITICImpl(std::wstring xText, std::wstring yText, std::wstring eventNumText, std::wstring overText)
    : m_XText(std::move(xText)),
      m_YText(std::move(yText)),
      m_EventNumText(std::move(eventNumText)),
      m_OverText(std::move(overText))
{
}

CITICImpl::Region CITICImpl::Classify(std::int32_t duration, float magnitude)
{
    const double d = duration;
    const double m = magnitude;
    // The comparisons are strict, so an event right on a limit is Inside: 500 ms at 110 % is not
    // Above. Below 3 ms the limit falls with the duration; 2 ms gives (10 - 2) x 20 = 160 %.
    const bool above = (d >= 500 && m > 110) || (d >= 3 && d < 500 && m > 120) || (d < 3 && m > (10 - d) * 20);
    if (above) {
        return Region::Above;
    }
    // Under 20 ms there is no lower limit: a drop to 0 % for 19 ms is still Inside.
    const bool below = (d >= 20 && d < 500 && m < 70) || (d >= 500 && d < 10000 && m < 80) || (d >= 10000 && m < 90);
    return below ? Region::Below : Region::Inside;
}

int CITICImpl::CountEvents(int mode, const std::vector<std::int32_t>& durations,
                           const std::vector<float>& magnitudes) const
{
    if (durations.empty() || durations.size() != magnitudes.size()) {
        return 0;
    }
    if (mode == 1) {
        return static_cast<int>(durations.size());
    }
    if (mode != 2) {
        return 0;
    }
    int over = 0;
    for (std::size_t i = 0; i < durations.size(); ++i) {
        over += Classify(durations[i], magnitudes[i]) == Region::Above ? 1 : 0;
    }
    return over;
}

bool CITICImpl::CanPlace(const CIticEvent& event)
{
    // A duration of 0 or less has no place on a logarithmic axis, and an infinite magnitude is
    // refused as well as one that is not a number.
    return event.duration > 0 && std::isfinite(event.magnitude);
}

bool CITICImpl::AddEvents(const std::vector<CIticEvent>& events)
{
    for (const CIticEvent& event : events) {
        if (!CanPlace(event)) {
            ++m_LeftOut;
            continue;
        }
        m_Durations.push_back(event.duration);
        m_Magnitudes.push_back(event.magnitude);
        m_Kinds.push_back(event.kind);
    }
    return !m_Durations.empty();
}

std::int32_t CITICImpl::GetLongestDuration() const
{
    return m_Durations.empty() ? 0 : *std::max_element(m_Durations.begin(), m_Durations.end());
}

bool CITICImpl::GetDecade(std::int32_t longestDuration)
{
    // 25 000 ms gives about 4.4, rounded up to 5 decades, so the axis ends at 100 000 ms. A
    // duration of 0 or less counts as 0 decades and gets the minimum of 4.
    const float decades = longestDuration > 0 ? std::log10(static_cast<float>(longestDuration)) : 0.0f;
    if (decades < static_cast<float>(kMinDecades)) {
        m_Decades = kMinDecades;
        return false;
    }
    m_Decades = static_cast<int>(std::ceil(decades));
    return true;
}

int CITICImpl::Release()
{
    // Texts, kind names and m_Decades are kept: a chart filled again has the old time axis until
    // GetDecade is called.
    m_Durations.clear();
    m_Magnitudes.clear();
    m_Kinds.clear();
    m_LeftOut = 0;
    m_NotPlaced = 0;
    return 1;
}

gfx::Rect CITICImpl::PlotArea(int width, int height)
{
    // The margins hold what is drawn outside the frame: the legend above, the magnitude labels on
    // the left, the time labels and caption below. The caption's box ends 30 pixels under the
    // frame, right at the lower edge of the drawing.
    return gfx::Rect{40.0, 30.0, width - 40.0, height - 30.0};
}

double CITICImpl::TimeX(const gfx::Rect& plot, double duration) const
{
    // 1 ms lies on the left edge, since its logarithm is 0; with 4 decades 100 ms lies in the
    // middle (2 / 4). The duration must be above 0.
    return plot.left + plot.Width() * std::log10(duration) / m_Decades;
}

double CITICImpl::MagnitudeY(const gfx::Rect& plot, double magnitude)
{
    // Pixel rows count downwards, so the height is taken off the bottom: 125 % lies halfway up.
    return plot.bottom - plot.Height() * magnitude / kTopMagnitude;
}

gfx::Point CITICImpl::EventPosition(const gfx::Rect& plot, std::int32_t duration, float magnitude) const
{
    const double x = TimeX(plot, std::max<double>(1.0, duration));
    const double y = MagnitudeY(plot, magnitude);
    // Events above 250 % or past the last decade are held to the last pixel inside the frame.
    // Whole pixels let MarksSeen compare centres exactly.
    return {std::floor(std::clamp(x, plot.left, plot.right - 1.0)), std::floor(std::clamp(y, plot.top, plot.bottom - 1.0))};
}

std::vector<std::size_t> CITICImpl::MarksSeen(const gfx::Rect& plot) const
{
    // The events are drawn from the last to the first, so the first of equal marks is
    // the one on top: the others are gone over from the first on and left out.
    std::unordered_set<std::uint64_t> drawn;
    std::vector<std::size_t> seen;
    for (std::size_t i = 0; i < m_Durations.size(); ++i) {
        const gfx::Point centre = EventPosition(plot, m_Durations[i], m_Magnitudes[i]);
        const auto region = static_cast<std::uint64_t>(Classify(m_Durations[i], m_Magnitudes[i]));
        const auto kind = static_cast<std::uint64_t>(m_Kinds[i]);
        // One number holds the whole look of a mark: x from bit 32, y from bit 4, the region in
        // bits 2 and 3, the kind in bits 0 and 1. The four kinds fill their two bits, so a fifth
        // would run into the region and make different marks look equal.
        const std::uint64_t mark = static_cast<std::uint64_t>(static_cast<std::uint32_t>(centre.x)) << 32 |
                                   static_cast<std::uint64_t>(static_cast<std::uint32_t>(centre.y)) << 4 |
                                   region << 2 | kind;
        if (drawn.insert(mark).second) {
            seen.push_back(i);
        }
    }
    // The indexes were gathered from first to last; reversed, the earliest event is painted last
    // and lies on top where marks overlap only in part.
    std::reverse(seen.begin(), seen.end());
    return seen;
}

void CITICImpl::DrawMark(gfx::Context& dc, gfx::Point centre, CIticEvent::Kind kind, gfx::Color fill)
{
    // Pixel corners: the mark covers the pixels from centre - 4 to centre + 4.
    const double half = kMarkSize / 2;
    // kMarkSize / 2 is an integer division and gives 4: for a centre at 100 the mark runs from 96
    // to 105, with its middle at 100.5.
    const double left = centre.x - half;
    const double top = centre.y - half;
    const double right = left + kMarkSize;
    const double bottom = top + kMarkSize;
    const double middleX = centre.x + 0.5;
    const double middleY = centre.y + 0.5;
    dc.Save();
    // Crisp edges: a mark this small blurs when smoothed.
    dc.SetAntialias(false);
    dc.SetPen(gfx::Pen{kInk, 1.0});
    dc.SetBrush(gfx::Brush(fill));
    switch (kind) {
    case CIticEvent::Kind::Swell: {
        const gfx::Point up[] = {{middleX, top}, {right, bottom}, {left, bottom}};
        dc.Polygon(up);
        break;
    }
    case CIticEvent::Kind::Dip: {
        const gfx::Point down[] = {{left, top}, {right, top}, {middleX, bottom}};
        dc.Polygon(down);
        break;
    }
    case CIticEvent::Kind::Interruption:
        dc.Rectangle(gfx::Rect{left, top, right, bottom});
        break;
    case CIticEvent::Kind::Other: {
        const gfx::Point diamond[] = {{middleX, top}, {right, middleY}, {middleX, bottom}, {left, middleY}};
        dc.Polygon(diamond);
        break;
    }
    }
    dc.Restore();
}

std::wstring CITICImpl::LegendText() const
{
    // Both numbers come from the event lists and not from the marks drawn: five equal swells show
    // one mark and count as 5.
    std::wstring legend = m_EventNumText + L":" + std::to_wstring(m_Durations.size()) + L" " + m_OverText + L":" +
                          std::to_wstring(CountEvents(2, m_Durations, m_Magnitudes)) + L" ";
    if (!m_NotPlacedText.empty()) {
        legend += m_NotPlacedText + L":" + std::to_wstring(GetNotPlacedCount()) + L" ";
    }
    return legend;
}

void CITICImpl::DrawAxes(gfx::Context& dc, const gfx::Rect& plot)
{
    dc.SetPen(gfx::Pen{kInk, 1.0});
    dc.SetBrush(gfx::Brush::Null());
    dc.Rectangle(plot);
    dc.SetFont(ChartFont());
    dc.SetTextColor(kInk);
    dc.SetOpaqueBackground(false);
    const double bottom = plot.bottom - 1;
    auto text = [&](const std::wstring& s, gfx::Rect box, unsigned format) { dc.DrawText(s, box, format); };

    text(L"1", gfx::Rect{plot.left - 12, bottom + 1, plot.left + 12, bottom + 17}, gfx::TextFormat::Center);
    for (int k = 1; k <= m_Decades; ++k) {
        // Width - 1 puts the last tick on the frame's last pixel column instead of one past it.
        const double x = std::round(plot.left + (plot.Width() - 1) * k / m_Decades);
        dc.DrawLine({x, bottom}, {x, bottom - 6});
        std::wstring label = L"1";
        label.append(static_cast<std::size_t>(k), L'0');
        // Each decade adds a zero to the label, so the box grows with it: "10000" gets 5 x 8 + 8 =
        // 48 pixels.
        const double width = 8.0 * static_cast<double>(label.size()) + 8.0;
        text(label, gfx::Rect{x - width / 2, bottom + 1, x + width / 2, bottom + 17}, gfx::TextFormat::Center);
    }
    text(m_XText, gfx::Rect{plot.left, bottom + 15, plot.right, bottom + 31}, gfx::TextFormat::Center);

    static const wchar_t* const kLabels[] = {L"50", L"100", L"150", L"200", L"250"};
    for (int i = 1; i <= 5; ++i) {
        const double y = std::round(bottom - (plot.Height() - 1) * i / 5.0);
        dc.DrawLine({plot.left, y}, {plot.left + 6, y});
        text(kLabels[i - 1], gfx::Rect{plot.left - 26, y - 8, plot.left - 2, y + 8},
             gfx::TextFormat::Right | gfx::TextFormat::VCenter);
    }
    text(m_YText, gfx::Rect{plot.left + 4, plot.top + 2, plot.left + plot.Width() / 2, plot.top + 18},
         gfx::TextFormat::Left);
    text(L"X:(ms)\nY:(%)", gfx::Rect{plot.right - 40, plot.top + 1, plot.right - 1, plot.top + 51},
         gfx::TextFormat::Left);

    // The region limits at 3, 20 and 500 ms.
    dc.SetPen(gfx::Pen{kInk, 1.0, gfx::PenStyle::Dot});
    for (const double ms : {3.0, 20.0, 500.0}) {
        // TimeX places the curve's points too, so its steps at 3, 20 and 500 ms run along these
        // lines, rounding apart.
        const double x = std::round(TimeX(plot, ms));
        dc.DrawLine({x, plot.top}, {x, plot.bottom});
    }
}

void CITICImpl::DrawKey(gfx::Context& dc, const gfx::Rect& plot)
{
    // A single empty name is enough to drop the whole key.
    if (std::any_of(m_KindNames.begin(), m_KindNames.end(), [](const std::wstring& name) { return name.empty(); })) {
        return;
    }
    constexpr double kGap = 4.0;     // between a mark and its name
    constexpr double kSpacing = 14.0;  // between one name and the next mark
    dc.SetFont(ChartFont());
    dc.SetTextColor(kInk);
    dc.SetOpaqueBackground(false);
    double width = 0.0;
    for (const std::wstring& name : m_KindNames) {
        width += kMarkSize + kGap + dc.TextExtent(name).width + kSpacing;
    }
    // The loop adds a spacing after each name; the one after the last is taken off so that the row
    // is centred on what is seen.
    width -= kSpacing;
    // A row below the magnitude axis's caption, where the curve leaves room up to 200 %,
    // on the chart's ground over the region limits' dotted lines.
    const double middle = plot.top + 28.0;
    double x = std::round(plot.left + (plot.Width() - width) / 2.0);
    dc.FillRect(gfx::Rect{x - 4.0, middle - 9.0, x + width + 4.0, middle + 10.0}, kGround);
    for (std::size_t i = 0; i < m_KindNames.size(); ++i) {
        // x is the left edge of the mark, hence the 4 pixels to its centre. DrawMark changes pen
        // and brush between its own Save and Restore, so the font and text colour set above still
        // hold for the name.
        DrawMark(dc, {x + kMarkSize / 2, std::floor(middle)}, static_cast<CIticEvent::Kind>(i), kKeyMarkColor);
        x += kMarkSize + kGap;
        const double textWidth = dc.TextExtent(m_KindNames[i]).width;
        gfx::Rect box{x, middle - 8.0, x + textWidth + 2.0, middle + 8.0};
        dc.DrawText(m_KindNames[i], box, gfx::TextFormat::Left | gfx::TextFormat::VCenter | gfx::TextFormat::SingleLine);
        x += textWidth + kSpacing;
    }
}

void CITICImpl::DrawCurve(gfx::Context& dc, const gfx::Rect& plot)
{
    // With 4 decades the axis ends at 10 000 ms, so the last piece of the lower curve has no
    // length; the 90 % limit runs on only from 5 decades up.
    const double end = std::pow(10.0, m_Decades);
    auto at = [&](double ms, double percent) { return gfx::Point{TimeX(plot, ms), MagnitudeY(plot, percent)}; };
    // Two points of equal duration make a vertical step, such as 0 to 70 % at 20 ms. The curve
    // starts at 1 ms because 0 has no logarithm.
    const gfx::Point lower[] = {at(1, 0),     at(20, 0),     at(20, 70),    at(500, 70),
                                at(500, 80),  at(10000, 80), at(10000, 90), at(end, 90)};
    const gfx::Point upper[] = {at(end, 110), at(500, 110), at(500, 120), at(3, 120), at(3, 140), at(1, 200)};
    dc.SetPen(gfx::Pen{kCurve, 3.0});
    dc.Polyline(lower);
    dc.Polyline(upper);
}

int CITICImpl::Draw(gfx::Context& dc, int width, int height)
{
    const gfx::Rect area = gfx::Rect::FromSize(0, 0, width, height);
    const gfx::Rect plot = PlotArea(width, height);
    dc.Save();
    dc.FillRect(area, kGround);
    DrawAxes(dc, plot);
    DrawCurve(dc, plot);
    // The flag governs the events' marks as well as the key and the legend: with a value other
    // than 1 only the axes and the curve are drawn.
    if (m_ShowLabels == 1) {
        DrawKey(dc, plot);
        dc.SetFont(ChartFont());
        dc.SetTextColor(kInk);
        dc.SetBackgroundColor(kGround);
        dc.SetOpaqueBackground(true);
        gfx::Rect legend{plot.left, 5, plot.right, 30};
        dc.DrawText(LegendText(), legend, gfx::TextFormat::Center);
        dc.SetOpaqueBackground(false);
        // Marks of events near the plot's edges stay inside it.
        dc.Save();
        dc.IntersectClip(plot);
        for (const std::size_t i : MarksSeen(plot)) {
            const Region region = Classify(m_Durations[i], m_Magnitudes[i]);
            const gfx::Color color =
                region == Region::Above ? kAboveColor : (region == Region::Below ? kBelowColor : kInsideColor);
            DrawMark(dc, EventPosition(plot, m_Durations[i], m_Magnitudes[i]), m_Kinds[i], color);
        }
        dc.Restore();
    }
    dc.Restore();
    return 1;
}

int CITICImpl::NoteHeight(const std::wstring& note, int width)
{
    if (note.empty()) {
        return 0;
    }
    // Measuring needs a context with the font but no room to draw: with CalcRect the text is only
    // wrapped, and box comes back with its height.
    gfx::Bitmap probe(1, 1);
    gfx::Context dc(probe);
    dc.SetFont(ChartFont());
    gfx::Rect box = gfx::Rect::FromSize(kNoteMargin, 0, width - 2 * kNoteMargin, 0);
    dc.DrawText(note, box, gfx::TextFormat::WordBreak | gfx::TextFormat::CalcRect);
    // A text 41.2 pixels high gives 42 + 16 = 58, the margin being added above and below.
    return static_cast<int>(std::ceil(box.Height())) + 2 * kNoteMargin;
}

void CITICImpl::DrawNote(gfx::Context& dc, const std::wstring& note, int width, int top, int height)
{
    dc.Save();
    dc.FillRect(gfx::Rect::FromSize(0, top, width, height), kGround);
    dc.SetFont(ChartFont());
    dc.SetTextColor(kInk);
    // Width and margins match those in NoteHeight, so the lines break at the same words; the
    // height passed in should come from there.
    gfx::Rect box = gfx::Rect::FromSize(kNoteMargin, top + kNoteMargin, width - 2 * kNoteMargin,
                                        height - 2 * kNoteMargin);
    dc.DrawText(note, box, gfx::TextFormat::WordBreak);
    dc.Restore();
}

gfx::Recording CITICImpl::DrawPicture(int width, int height)
{
    gfx::Recording picture(width, height);
    // The context lives only inside this block and is gone before the recording is returned. If
    // none is made, the recording goes back with nothing drawn.
    if (const std::unique_ptr<gfx::Context> dc = picture.NewContext()) {
        Draw(*dc, width, height);
    }
    return picture;
}
