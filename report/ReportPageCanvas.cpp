/*
 * A page is recorded through one context, m_Context, into one recording, m_Page. StartPage
 * replaces both and EndPage takes both away, so at most one page is open at a time. DrawFrontPage
 * and BeginPage also set m_Layout, from which the picture and chart operations work out their
 * rectangles, so one of the two has to come first. The painting itself is left to the report
 * helpers, CReportCanvas and CReportChartPainter. A failure while drawing shows in the context's
 * health, which EndPage reads before it makes any bytes.
 */
#include "report/ReportPageCanvas.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/base/Encoding.h"
#include "platform/gfx/EmfWriter.h"
#include "platform/gfx/ImageCodec.h"
#include "report/ReportCanvas.h"
#include "report/ReportChartPainter.h"
#include "report/ReportDrawing.h"
#include "report/ReportFormat.h"

namespace {

using report::Align;
using report::TextStyle;

// The typeface of all text this class sets itself, except the page number, which is in Arial.
const wchar_t* const kHei = L"黑体";
constexpr int kPngCompression = 1;

TextStyle Text(const gfx::Font& font, Align align, bool ellipsis = false)
{
    TextStyle style{font};
    style.align = align;
    style.ellipsis = ellipsis;
    return style;
}

// An empty path gives an empty bitmap without asking the loader. Both page starts test IsEmpty
// before drawing, so a logo that is not set just leaves its place blank.
gfx::Bitmap LoadLogo(const std::wstring& path)
{
    return path.empty() ? gfx::Bitmap() : gfx::LoadImageFile(platform::ToPath(path));
}

}  // namespace

CReportPageCanvas::CReportPageCanvas(std::wstring headerLogoPath, std::wstring frontLogoPath, std::wstring maxCaption,
                                     std::wstring minCaption, std::wstring avgCaption, std::wstring c95Caption,
                                     std::wstring maxTimeCaption)
    : m_HeaderLogo(LoadLogo(headerLogoPath)),
      m_FrontLogo(LoadLogo(frontLogoPath)),
      m_MaxCaption(std::move(maxCaption)),
      m_MinCaption(std::move(minCaption)),
      m_AvgCaption(std::move(avgCaption)),
      m_C95Caption(std::move(c95Caption)),
      m_MaxTimeCaption(std::move(maxTimeCaption))
{
}

CReportPageCanvas::~CReportPageCanvas() = default;

// A NaN would pass through std::clamp, since its comparisons with both limits are false, and would
// then reach the pixel sizes. So a value that is not finite selects the default, and infinity
// gives 200, not 600.
void CReportPageCanvas::SetResolution(double dpi)
{
    m_Dpi = std::isfinite(dpi) ? std::clamp(dpi, 50.0, 600.0) : kDefaultDpi;
}

// At 200 dpi the width is 1240 * 200 / 150 = 1653.3, so 1653 pixels, and the height 1754 * 200 /
// 150 = 2338.7, so 2339. Each side is rounded on its own.
int CReportPageCanvas::PixelWidth() const
{
    return static_cast<int>(std::lround(kPageWidth * m_Dpi / kUnitsPerInch));
}

int CReportPageCanvas::PixelHeight() const
{
    return static_cast<int>(std::lround(kPageHeight * m_Dpi / kUnitsPerInch));
}

// The old context goes before the recording it was made from is replaced. On failure no context is
// kept, so IsPageOpen says false and the drawing operations return 0 until a page is started
// successfully.
bool CReportPageCanvas::StartPage()
{
    m_Context.reset();
    m_Page = gfx::Recording(kPageWidth, kPageHeight);
    m_Context = m_Page.NewContext();
    if (m_Context == nullptr) {
        return false;
    }
    if (!m_Context->IsHealthy()) {
        m_Context.reset();
        return false;
    }
    return true;
}

// Stricter than IsPageOpen: a page whose context has failed is still open, and must still be ended
// or replaced, but takes no more drawing.
bool CReportPageCanvas::CanDraw() const
{
    return m_Context != nullptr && m_Context->IsHealthy();
}

// Only a logo larger than the box keeps its proportions. In a box of 294 x 91, a logo of 100 x 20
// becomes 294 x 91, while one of 600 x 200 is first brought to the width, 294 x 98, and then to
// the height, 273 x 91.
gfx::Size CReportPageCanvas::FitLogo(double w, double h, double boxWidth, double boxHeight)
{
    if (h <= boxHeight && w <= boxWidth) {
        return {boxWidth, boxHeight};  // a small logo is stretched to the box
    }
    if (w > boxWidth || h <= boxHeight) {
        const double factor = w / boxWidth;
        w = std::trunc(w / factor + 0.5);
        h = std::trunc(h / factor + 0.5);
    }
    // Tested again on the reduced height, because fitting the width alone can leave the logo too
    // tall. A logo that is only too tall skips the width step and is scaled here alone.
    if (h > boxHeight) {
        const double factor = h / boxHeight;
        w = std::trunc(w / factor + 0.5);
        h = std::trunc(h / factor + 0.5);
    }
    return {w, h};
}

int CReportPageCanvas::DrawFrontPage(const std::wstring& title, const std::wstring& secondLine,
                                     const std::wstring& thirdLine)
{
    if (!StartPage()) {
        return 0;
    }
    gfx::Context& g = *m_Context;
    report::FillBox(g, gfx::Rect{0, 0, kPageWidth, kPageHeight}, report::kWhite);
    // The logo's box is at most 300 high from 101, so it ends at 401, above the title's box at
    // 410. It is centred on 620, the middle of the 1240 wide sheet, and moved one unit right.
    if (!m_FrontLogo.IsEmpty()) {
        const gfx::Size size = FitLogo(m_FrontLogo.Width(), m_FrontLogo.Height(), 300, 300);
        g.DrawBitmap(m_FrontLogo, gfx::Rect::FromSize(0, 0, m_FrontLogo.Width(), m_FrontLogo.Height()),
                     gfx::Rect::FromSize(620 - size.width / 2 + 1, 101, size.width, size.height));
    }
    report::DrawString(g, title, gfx::Rect::FromSize(0, 410, 1240, 140), Text(report::PointFont(kHei, 40), Align::Center));
    const gfx::Font lines = report::PointFont(kHei, 22);
    report::DrawString(g, secondLine, gfx::Rect::FromSize(0, 1514, 1240, 100), Text(lines, Align::Far));
    report::DrawString(g, thirdLine, gfx::Rect::FromSize(0, 1614, 1240, 100), Text(lines, Align::Far));
    // The members are left, width, top, height. The area ends at 460 + 1054 = 1514, where the box
    // of the second line begins.
    m_Layout = {0, 1240, 460, 1054};
    return 1;
}

int CReportPageCanvas::BeginPage(std::uint32_t pageNumber, CPageHeader header)
{
    if (!StartPage()) {
        return 0;
    }
    gfx::Context& g = *m_Context;
    report::FillBox(g, gfx::Rect{0, 0, kPageWidth, kPageHeight}, report::kWhite);
    const report::Stroke thick{report::kBlack, 4.0};
    const report::Stroke thin{report::kBlack, 2.0};
    report::DrawFrame(g, gfx::Rect::FromSize(3, 3, 1234, 1726), thick);
    const double left = 3;
    const double width = 1234;
    const double height = 1726;
    report::DrawString(g, L"-" + std::to_wstring(pageNumber) + L"-", gfx::Rect::FromSize(left, height + 4, width, 30),
                       Text(report::PointFont(L"Arial", 18), Align::Center));
    // Offsets of the placing operations count from this top. The highest chart slots, at -75,
    // start at 203 - 75 = 128 and so stay below the header's lower line at 100. A smaller top
    // would push them into the header.
    m_Layout = {left, width, 203, height};

    // Header grid: a logo cell, a title cell, and a right cell of a date strip over a free area.
    report::DrawLine(g, left, 100, left + width, 100, thin);
    // The cells run from 3 to 303, 303 to 803 and 803 to 1237. The text and logo boxes below
    // repeat these numbers, so a line moved here needs them moved too.
    report::DrawLine(g, left + 300, 3, left + 300, 100, thin);
    report::DrawLine(g, left + 800, 3, left + 800, 100, thin);
    report::DrawLine(g, left + 800, 35, left + width, 35, thin);
    // A heading too long for one line of the title cell is set smaller in the cell's
    // upper part: wrapped at full size it would run into the period line below it.
    // Its own lines (a title and its note) stay whole where a size allows.
    TextStyle heading = Text(report::PointFont(kHei, 25), Align::Center);
    heading.shrinkToFit = true;
    heading.keepLines = true;
    report::DrawString(g, header.heading, gfx::Rect::FromSize(left + 300, 18, 500, 74 - 18), heading);
    report::DrawString(g, header.subheading, gfx::Rect::FromSize(left + 300, 74, 500, 140),
                       Text(report::PointFont(kHei, 14), Align::Center));
    // The date and the data's name stand on one line in the strip between the frame
    // and the line under it, clear of both: a name too long for its room is set
    // smaller, never wrapped below the line.
    const gfx::Font small = report::PointFont(kHei, 16);
    // The strip runs from 7 to 33, 26 units high: 4 below the frame's line at 3 and 2 above the
    // line at 35.
    const double stripTop = 3 + 4;
    const double stripHeight = 35 - 2 - stripTop;
    TextStyle date = Text(small, Align::Near, true);
    date.wrap = false;
    date.lineAlign = Align::Center;
    // The date comes from the clock when the page is begun, not from the caller. It is set from
    // the left of its box and the data's name from the right of its own, which keeps them apart
    // where the boxes meet.
    report::DrawString(g, report::DateText(static_cast<std::int64_t>(std::time(nullptr))),
                       gfx::Rect::FromSize(left + 800, stripTop, 150, stripHeight), date);
    TextStyle corner = Text(small, Align::Far, true);
    corner.wrap = false;
    corner.lineAlign = Align::Center;
    corner.shrinkToFit = true;
    corner.keepLines = true;
    report::DrawString(g, header.corner,
                       gfx::Rect::FromSize(left + 910, stripTop, 1237 - 4 - (left + 910), stripHeight), corner);
    if (!m_HeaderLogo.IsEmpty()) {
        // A box of 294 x 91 in a cell of about 300 x 97 leaves 3 units on each side. A logo that
        // fills it stands from 7 to 301 across and 7 to 98 down, clear of the lines at 3, 303 and
        // 100.
        const gfx::Size size = FitLogo(m_HeaderLogo.Width(), m_HeaderLogo.Height(), 294, 91);
        g.DrawBitmap(m_HeaderLogo, gfx::Rect::FromSize(0, 0, m_HeaderLogo.Width(), m_HeaderLogo.Height()),
                     gfx::Rect::FromSize(left + 1 + (300 - size.width) / 2, 4 + (97 - size.height) / 2, size.width,
                                         size.height));
    }
    return 1;
}

int CReportPageCanvas::DrawCenteredText(const std::wstring& text, double x, double y, double width, double height)
{
    if (!CanDraw()) {
        return 0;
    }
    report::DrawString(*m_Context, text, gfx::Rect::FromSize(x, y, width, height),
                       Text(report::PointFont(kHei, kBodyPoints), Align::Center));
    return 1;
}

// Measures with the font DrawNote uses, so a caller can reserve this height and pass it on. The
// two must keep the same size and typeface. An empty text measures 0, a height DrawNote refuses.
double CReportPageCanvas::NoteHeight(const std::wstring& text, double width)
{
    if (m_Context == nullptr || text.empty() || !(width > 0.0)) {
        return 0.0;
    }
    m_Context->SetFont(report::PointFont(kHei, kBodyPoints));
    gfx::Rect measured = gfx::Rect::FromSize(0, 0, width, 0);
    // CalcRect only measures: it draws nothing and extends the rectangle, which starts with no
    // height, to the wrapped text.
    m_Context->DrawText(text, measured, gfx::TextFormat::WordBreak | gfx::TextFormat::CalcRect);
    return measured.Height();
}

int CReportPageCanvas::DrawNote(const std::wstring& text, double x, double y, double width, double height)
{
    if (!CanDraw() || !(height > 0.0) || !(width > 0.0)) {
        return 0;
    }
    // In the body text's size; smaller only where a caller left it too little room.
    TextStyle style = Text(report::PointFont(kHei, kBodyPoints), Align::Center);
    style.shrinkToFit = true;
    report::DrawString(*m_Context, text, gfx::Rect::FromSize(x, y, width, height), style);
    return 1;
}

// The one placement for both kinds of picture. `vector` is used when given, otherwise `raster`,
// which must then not be null. Sizes that are zero, negative or not finite are refused here, so
// the callers pass on their scaled sizes unchecked.
int CReportPageCanvas::DrawPicturePlaced(double width, double height, double yOffset, const gfx::Recording* vector,
                                         const gfx::Bitmap* raster)
{
    if (!CanDraw() || !std::isfinite(width) || !std::isfinite(height) || !std::isfinite(yOffset) || width <= 0 ||
        height <= 0) {
        return 0;
    }
    const gfx::Rect dest =
        gfx::Rect::FromSize(m_Layout.width / 2 - width / 2, m_Layout.top + yOffset, width, height);
    if (vector != nullptr) {
        vector->Play(*m_Context, dest);
    } else {
        m_Context->DrawBitmap(*raster, gfx::Rect::FromSize(0, 0, raster->Width(), raster->Height()), dest);
    }
    // Playing or drawing the picture can itself fail the context, so its health is read again.
    // After a 0 from here the page may be lost as a whole.
    return CanDraw() ? 1 : 0;
}

int CReportPageCanvas::DrawImageFitted(const gfx::Recording& picture, double scale, double yOffset)
{
    if (picture.IsEmpty()) {
        return 0;
    }
    return DrawPicturePlaced(picture.Width() * scale, picture.Height() * scale, yOffset, &picture, nullptr);
}

// One pixel is one page unit at scale 1, whatever resolution the file states: an image 600 pixels
// wide takes 600 units, which is 4 inches. The page is tested first to spare decoding a picture
// that cannot be placed.
int CReportPageCanvas::DrawImageFromMemory(std::string_view bytes, double scale, double yOffset)
{
    if (bytes.empty() || !CanDraw()) {
        return 0;
    }
    const gfx::Bitmap image = gfx::DecodeImage(bytes);
    if (image.IsEmpty()) {
        return 0;
    }
    return DrawPicturePlaced(image.Width() * scale, image.Height() * scale, yOffset, nullptr, &image);
}

// Slots are inset 20 units from each side of the layout. Only one or two charts heed `layout`;
// their compact slots equal the first ones of ChartSlot, which leaves the lower positions free for
// other charts. With the top at 203, four charts start at 128, 508, 893 and 1278, and the last
// ends at 1508. Other counts give no slots, which DrawTrendPage takes as a refusal.
std::vector<gfx::Rect> CReportPageCanvas::TrendSlots(std::size_t count, int layout, const LayoutRect& page)
{
    const double x = page.left + 20;
    const double w = page.width - 40;
    const double t = page.top;
    auto slots = [&](std::initializer_list<double> offsets, double height) {
        std::vector<gfx::Rect> rects;
        for (const double offset : offsets) {
            rects.push_back(gfx::Rect::FromSize(x, t + offset, w, height));
        }
        return rects;
    };
    const bool compact = layout == 2;
    switch (count) {
        case 1: return compact ? slots({-75}, 350) : slots({300}, 600);
        case 2: return compact ? slots({-75, 456}, 350) : slots({-75, 705}, 600);
        case 3: return slots({-75, 456, 951}, 350);
        case 4: return slots({-75, 305, 690, 1075}, 230);
        default: return {};
    }
}

// A slot outside 0 to 2 is held to the nearest one, which keeps the table index in range.
gfx::Rect CReportPageCanvas::ChartSlot(int slot, const LayoutRect& page)
{
    static constexpr double kOffsets[] = {-75, 456, 951};
    return gfx::Rect::FromSize(page.left + 20, page.top + kOffsets[std::clamp(slot, 0, 2)], page.width - 40, 350);
}

// Everything is checked before the first chart is drawn, so one null picture means that none
// appears. The slots are as many as the pictures, which makes the shared index valid.
int CReportPageCanvas::DrawTrendPage(const std::vector<const CZVTrendPic*>& pictures, int style, int layout)
{
    const std::vector<gfx::Rect> slots = TrendSlots(pictures.size(), layout, m_Layout);
    if (!CanDraw() || slots.empty() ||
        std::any_of(pictures.begin(), pictures.end(), [](const CZVTrendPic* p) { return p == nullptr; })) {
        return 0;
    }
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const gfx::Rect& r = slots[i];
        CReportCanvas chart(*m_Context, r.left, r.top, r.Width(), r.Height(), m_MaxCaption, m_MinCaption, m_AvgCaption,
                            m_C95Caption, m_MaxTimeCaption);
        chart.DrawTrendChart(*pictures[i], style);
    }
    return 1;
}

// Positions 4 to 6 become slots 0 to 2, the same rectangles as positions 1 to 3 of
// DrawHarmonicPage. Position 4 here and 1 there on one page would draw over each other. The result
// is the painter's own.
int CReportPageCanvas::DrawBarChartPage(const std::vector<const CZVTrendPic*>& charts, int position)
{
    if (!CanDraw() || charts.empty() || charts.front() == nullptr || position < 4 || position > 6) {
        return 0;
    }
    const gfx::Rect r = ChartSlot(position - 4, m_Layout);
    CReportChartPainter painter;
    // The painter takes left, width, top, height, not the order left, top, width, height used for
    // rectangles and CReportCanvas.
    painter.Set(m_Context.get(), r.left, r.Width(), r.top, r.Height());
    return painter.DrawBarChart(*charts.front());
}

int CReportPageCanvas::DrawHarmonicPage(const std::vector<const CZVHarmPic*>& charts, int percent, int position)
{
    if (!CanDraw() || charts.empty() || charts.front() == nullptr || position < 1 || position > 3) {
        return 0;
    }
    const gfx::Rect r = ChartSlot(position - 1, m_Layout);
    CReportChartPainter painter;
    painter.Set(m_Context.get(), r.left, r.Width(), r.top, r.Height());
    painter.DrawHarmBarChart(*charts.front(), percent);
    return 1;
}

// The page is closed whatever the outcome, so a second call returns nothing. The health is read
// while the context still exists, and the context is released before its recording is moved out.
std::string CReportPageCanvas::EndPage()
{
    if (m_Context == nullptr) {
        return {};
    }
    // A page whose drawing failed part way is no page: it would lack what failed.
    const bool drawn = m_Context->IsHealthy();
    m_Context.reset();
    const gfx::Recording page = std::move(m_Page);
    if (!drawn) {
        return {};
    }
    // The metafile is written in page units, 150 to the inch, so the resolution set for PNG pages
    // has no effect on it.
    if (m_Format == PageFormat::Metafile) {
        return gfx::EmfWriter(kUnitsPerInch).Write(page);
    }
    if (!page.RenderInto(m_Pixels, PixelWidth(), PixelHeight(), report::kWhite)) {
        return {};
    }
    // A page is opaque; the fastest compression keeps a mostly white page small.
    return gfx::EncodePng(m_Pixels, gfx::PngOptions{true, kPngCompression});
}
