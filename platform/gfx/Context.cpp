/*
 * Turns lines, shapes, clips and pictures into cairo paths and paint calls, and keeps a second
 * record of them when m_vector is set. A shape method lays its path in user coordinates, adjusts
 * it with StrokeOffset and passes it to FillPreserve and StrokePreserve; these leave the path
 * standing, so the caller drops it before the next one begins. Long plain polylines can go through
 * a coverage mask instead of cairo's stroke. The selected tools live in m_state, the clip and
 * matrix in cairo, so Save and Restore move both together, and their calls have to nest with
 * PushClip and PopClip.
 */
#include "platform/gfx/Context.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gfx/LineCoverage.h"
#include "platform/gfx/VectorCapture.h"
#include "platform/gfx/VectorDrawing.h"

namespace gfx {

namespace {

// cairo takes straight alpha in the range 0 to 1 and premultiplies by itself, so the channels are
// only divided: 255 becomes 1.0 and 51 becomes 0.2.
void SetSource(cairo_t* cr, Color color) {
    cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
}

void AddColorStop(cairo_pattern_t* pattern, double offset, Color color) {
    cairo_pattern_add_color_stop_rgba(pattern, offset, color.r / 255.0, color.g / 255.0, color.b / 255.0,
                                      color.a / 255.0);
}

// The pen's on and off lengths; none for a solid pen.
std::vector<double> PenDashes(const Pen& pen) {
    // In units of the pen width.
    static constexpr double kDash[] = {3, 1};
    static constexpr double kDot[] = {1, 1};
    static constexpr double kDashDot[] = {3, 1, 1, 1};
    static constexpr double kDashDotDot[] = {3, 1, 1, 1, 1, 1};
    std::span<const double> pattern;
    switch (pen.style) {
        case PenStyle::Dash: pattern = kDash; break;
        case PenStyle::Dot: pattern = kDot; break;
        case PenStyle::DashDot: pattern = kDashDot; break;
        case PenStyle::DashDotDot: pattern = kDashDotDot; break;
        // An empty list makes SetStroke draw an unbroken line, and it is also what
        // StrokeAsCoverage requires of a pen.
        default: return {};
    }
    // The same lower limit of 1 as for the stroke width, so the dashes stay in proportion to the
    // line drawn and are not all zero, which cairo treats as an error. A Dash pen 2 wide gets 6 on
    // and 2 off.
    const double unit = std::max(1.0, pen.width);
    std::vector<double> scaled;
    for (const double length : pattern) {
        scaled.push_back(length * unit);
    }
    return scaled;
}

// Sets every stroke setting afresh, because cairo keeps those of the last stroke; a dash count of
// 0 switches earlier dashes off. The flat caps matter to Polyline, whose end points are worked out
// for a line that stops exactly where its path does.
void SetStroke(cairo_t* cr, Color color, double width, const std::vector<double>& dashes) {
    SetSource(cr, color);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_dash(cr, dashes.empty() ? nullptr : dashes.data(), static_cast<int>(dashes.size()), 0);
}

// The line style in the device space of the context.
LineStyle DeviceLine(cairo_t* cr, Color color, double width, std::vector<double> dashes) {
    // The list was taken by value, so the caller's dashes stay in user units.
    for (double& length : dashes) {
        length = detail::DeviceLength(cr, length);
    }
    return LineStyle{color, detail::DeviceLength(cr, width), std::move(dashes)};
}

// Whether the clip is made of rectangles on whole pixels: a pixel cut by the clip is
// blended by a stroke and a mask a step apart.
bool ClipOnWholePixels(cairo_t* cr) {
    // The rectangles come back in user coordinates. Whole numbers therefore mean whole pixels only
    // with an unscaled matrix and a whole-number origin, which StrokeAsCoverage tests before it
    // calls this.
    cairo_rectangle_list_t* rectangles = cairo_copy_clip_rectangle_list(cr);
    // A clip that cannot be given as rectangles comes back with an error status and counts as not
    // whole. The list has to be destroyed in that case too.
    bool whole = rectangles->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; whole && i < rectangles->num_rectangles; ++i) {
        const cairo_rectangle_t& r = rectangles->rectangles[i];
        whole = r.x == std::round(r.x) && r.y == std::round(r.y) && r.width == std::round(r.width) &&
                r.height == std::round(r.height);
    }
    cairo_rectangle_list_destroy(rectangles);
    return whole;
}

// An ellipse about its centre, as a closed path of its own.
void AddEllipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A scale of 0 would put the cairo context into its error state. The case does occur: an
    // ellipse 1 wide outlined with a 1-wide pen has a radius of 0.5 - 0.5 = 0, and gets no
    // outline.
    if (rx <= 0 || ry <= 0) {
        return;
    }
    // The path is not part of what cairo saves, so it outlives the restore while the scale does
    // not. The later stroke then has the same width all round instead of being stretched with the
    // ellipse.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // Without a new sub-path cairo_arc would first draw a line from the current point to the start
    // of the arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void AddRoundRectangle(cairo_t* cr, double left, double top, double right, double bottom, double rx, double ry) {
    // Radii stop at half a side, where neighbouring corners meet: in a rectangle 10 wide, an rx of
    // 8 becomes 5.
    rx = std::min(rx, (right - left) / 2);
    ry = std::min(ry, (bottom - top) / 2);
    // With no radius left the corners are square; this also keeps a scale of 0 away from the
    // corners below.
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cr, left, top, right - left, bottom - top);
        return;
    }
    constexpr double kHalfPi = std::numbers::pi / 2;
    // Adds a quarter of a unit circle scaled to the radii. Angles run clockwise on screen because
    // y points down, so -kHalfPi is the topmost point.
    auto corner = [&](double cx, double cy, double from) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, from, from + kHalfPi);
        cairo_restore(cr);
    };
    cairo_new_sub_path(cr);
    // The order matters: cairo_arc joins its start to the end of the previous corner with a
    // straight line, and those lines are the sides. Closing the path adds the last one, on the
    // left.
    corner(right - rx, top + ry, -kHalfPi);
    corner(right - rx, bottom - ry, 0);
    corner(left + rx, bottom - ry, kHalfPi);
    corner(left + rx, top + ry, std::numbers::pi);
    cairo_close_path(cr);
}

}  // namespace

Context::Context(Bitmap& target) {
    cairo_surface_t* surface = target.Surface();
    if (surface != nullptr) {
        m_cr = cairo_create(surface);
    } else {
        // Nothing to draw on: a context on an empty image swallows everything.
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0);
        m_cr = cairo_create(surface);
        // The cairo context holds its own reference, so the surface lives until m_cr is destroyed.
        cairo_surface_destroy(surface);
    }
    // Undone by the last cairo_restore in the destructor, as in the other constructors.
    cairo_save(m_cr);
}

Context::Context(cairo_t* target) : m_cr(cairo_reference(target)) { cairo_save(m_cr); }

// m_vector is set after the delegated constructor has made its outer save, so that save is not
// recorded; the destructor likewise records nothing for the matching restore.
Context::Context(cairo_t* target, VectorDrawing* vector) : Context(target) { m_vector = vector; }

Context::~Context() {
    if (m_layout != nullptr) {
        g_object_unref(m_layout);
    }
    if (m_fontDescription != nullptr) {
        pango_font_description_free(m_fontDescription);
    }
    // Unwinds the Saves still open, recording a RestoreOp for each so that the recorded saves and
    // restores balance. Clips from PushClip are not counted in m_saved and must have been popped
    // by now.
    for (std::size_t i = 0; i < m_saved.size(); ++i) {
        cairo_restore(m_cr);
        if (m_vector != nullptr) {
            m_vector->Add(RestoreOp{});
        }
    }
    cairo_restore(m_cr);
    cairo_destroy(m_cr);
}

bool Context::IsHealthy() const { return cairo_status(m_cr) == CAIRO_STATUS_SUCCESS; }

// m_saved and cairo's own stack grow together, one entry each; Restore and the destructor rely on
// that.
void Context::Save() {
    m_saved.push_back(m_state);
    cairo_save(m_cr);
    if (m_vector != nullptr) {
        m_vector->Add(SaveOp{});
    }
}

void Context::Restore() {
    // An unmatched Restore would otherwise take back the constructor's save, which belongs to the
    // destructor.
    if (m_saved.empty()) {
        return;
    }
    m_state = m_saved.back();
    m_saved.pop_back();
    cairo_restore(m_cr);
    if (m_vector != nullptr) {
        m_vector->Add(RestoreOp{});
    }
    // The font is assigned to itself here; the purpose is to drop the cached description, which
    // may still be that of the font selected before the Restore.
    SetFont(m_state.font);  // made again when next needed
}

// Saves in cairo without an entry in m_saved, so it needs its own PopClip, and a Save made in
// between must be restored first: the stack would otherwise be undone in the wrong order. Negative
// sizes become 0, which clips everything away, where cairo would take them as an area on the other
// side of the corner.
void Context::PushClip(const Rect& rect) {
    cairo_save(m_cr);
    cairo_rectangle(m_cr, rect.left, rect.top, std::max(0.0, rect.Width()), std::max(0.0, rect.Height()));
    cairo_clip(m_cr);
    if (m_vector != nullptr) {
        m_vector->Add(SaveOp{});
        m_vector->Add(ClipOp{detail::DeviceRect(m_cr, rect)});
    }
}

void Context::PopClip() {
    cairo_restore(m_cr);
    if (m_vector != nullptr) {
        m_vector->Add(RestoreOp{});
    }
}

void Context::Translate(double dx, double dy) { cairo_translate(m_cr, dx, dy); }

// Switching smoothing off also keeps long lines out of StrokeAsCoverage, which accepts the default
// setting alone.
void Context::SetAntialias(bool on) {
    cairo_set_antialias(m_cr, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

// Changes of font must come through here: a description left over from the old font would
// otherwise stay in use.
void Context::SetFont(const Font& font) {
    m_state.font = font;
    if (m_fontDescription != nullptr) {
        pango_font_description_free(m_fontDescription);
        m_fontDescription = nullptr;
    }
}

double Context::StrokeOffset() const {
    // A line of odd pixel width along a pixel corner would light two rows by half:
    // move it onto the pixel centres, so that it lights exactly the row it names.
    if (!m_state.pen.Draws()) {
        // Polygon moves its filled area by this offset too, so one without an outline lies where
        // it would with a 1-wide pen.
        return 0.5;
    }
    // Widths are judged after rounding: 0 counts as 1 and gives 0.5, 2 gives 0, and 2.6 counts as
    // 3 and gives 0.5.
    const long width = std::lround(std::max(1.0, m_state.pen.width));
    return width % 2 == 1 ? 0.5 : 0.0;
}

void Context::StrokePreserve() {
    const Pen& pen = m_state.pen;
    if (!pen.Draws()) {
        return;
    }
    const double width = std::max(1.0, pen.width);
    const std::vector<double> dashes = PenDashes(pen);
    SetStroke(m_cr, pen.color, width, dashes);
    if (m_vector != nullptr) {
        m_vector->Add(StrokeOp{detail::CapturePath(m_cr), DeviceLine(m_cr, pen.color, width, dashes)});
    }
    cairo_stroke_preserve(m_cr);
}

void Context::FillPreserve(const Brush& brush) {
    switch (brush.kind) {
        // The path is left as it is, so an unfilled shape can still be outlined.
        case Brush::Kind::None: return;
        case Brush::Kind::Solid: SetSource(m_cr, brush.color); break;
        case Brush::Kind::LinearGradient: {
            cairo_pattern_t* pattern =
                cairo_pattern_create_linear(brush.start.x, brush.start.y, brush.end.x, brush.end.y);
            AddColorStop(pattern, 0, brush.color);
            AddColorStop(pattern, 1, brush.endColor);
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
            cairo_set_source(m_cr, pattern);
            cairo_pattern_destroy(pattern);
            break;
        }
    }
    // The rule stays set in cairo after the fill, and clips obey it too; ExcludeClip therefore
    // sets the rule it needs and puts back the one it found.
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    if (m_vector != nullptr) {
        m_vector->Add(FillOp{detail::CapturePath(m_cr), detail::DeviceBrush(m_cr, brush)});
    }
    cairo_fill_preserve(m_cr);
}

// The fill comes first so that it does not cover the inner half of the outline. A path left behind
// would be added to the next shape and would also make StrokeAsCoverage refuse.
void Context::PaintPath(bool fill) {
    if (fill) {
        FillPreserve(m_state.brush);
    }
    StrokePreserve();
    cairo_new_path(m_cr);
}

void Context::MoveTo(double x, double y) { m_state.position = {x, y}; }

void Context::LineTo(double x, double y) {
    const Point points[] = {m_state.position, {x, y}};
    Polyline(points);
    m_state.position = {x, y};
}

void Context::DrawLine(Point from, Point to) {
    MoveTo(from.x, from.y);
    LineTo(to.x, to.y);
}

void Context::Polyline(std::span<const Point> points) {
    if (points.size() < 2) {
        return;
    }
    // An open line lights the pixels from its first point up to, not including, its
    // last one: on pixel centres, it starts half a pixel before the first centre and
    // stops half a pixel before the last.
    const double offset = StrokeOffset();
    auto halfStepBack = [](Point from, Point to) {
        const double length = std::hypot(to.x - from.x, to.y - from.y);
        return length > 0 ? Point{(to.x - from.x) / length / 2, (to.y - from.y) / length / 2} : Point{};
    };
    // From (0, 5) to (10, 5) with a 1-wide pen the offset is 0.5 and both steps are (0.5, 0), so
    // the path runs from (0, 5.5) to (10, 5.5) and covers the pixels 0 to 9 of row 5. A following
    // line from (10, 5) starts at pixel 10, without painting one twice. Two equal points give no
    // step, which avoids dividing by 0.
    const Point first = halfStepBack(points[0], points[1]);
    const Point last = halfStepBack(points[points.size() - 2], points.back());
    std::vector<Point> centreLine;
    centreLine.reserve(points.size());
    centreLine.push_back({points[0].x + offset - first.x, points[0].y + offset - first.y});
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        centreLine.push_back({points[i].x + offset, points[i].y + offset});
    }
    centreLine.push_back({points.back().x + offset - last.x, points.back().y + offset - last.y});
    // True means the line is finished, even if none of it was visible; stroking it as well would
    // paint it twice.
    if (StrokeAsCoverage(centreLine)) {
        return;
    }
    cairo_move_to(m_cr, centreLine[0].x, centreLine[0].y);
    for (std::size_t i = 1; i < centreLine.size(); ++i) {
        cairo_line_to(m_cr, centreLine[i].x, centreLine[i].y);
    }
    PaintPath(false);
}

bool Context::StrokeAsCoverage(std::span<const Point> centreLine) {
    // Only a long solid line drawn over a picture in plain pixel units, with nothing
    // recorded and nothing else in the path: short lines cost cairo little.
    constexpr std::size_t kFewestPoints = 16;
    const Pen& pen = m_state.pen;
    cairo_surface_t* target = cairo_get_group_target(m_cr);
    // The target comparison rules out drawing inside a cairo group, where the pixels go to a
    // temporary surface.
    if (centreLine.size() < kFewestPoints || m_vector != nullptr || !pen.Draws() || !PenDashes(pen).empty() ||
        cairo_has_current_point(m_cr) || cairo_get_antialias(m_cr) != CAIRO_ANTIALIAS_DEFAULT ||
        cairo_get_operator(m_cr) != CAIRO_OPERATOR_OVER || target != cairo_get_target(m_cr) ||
        cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) {
        return false;
    }
    cairo_matrix_t matrix;
    cairo_get_matrix(m_cr, &matrix);
    double deviceX = 0;
    double deviceY = 0;
    cairo_surface_get_device_offset(target, &deviceX, &deviceY);
    // With these conditions user and device pixels differ by a whole-number shift at most, so a
    // mask worked out in user pixels falls exactly on the target's pixels and is not resampled.
    if (matrix.xx != 1 || matrix.yy != 1 || matrix.xy != 0 || matrix.yx != 0 || matrix.x0 != std::round(matrix.x0) ||
        matrix.y0 != std::round(matrix.y0) || deviceX != 0 || deviceY != 0 || !ClipOnWholePixels(m_cr)) {
        return false;
    }
    // What may be drawn on, in the user's pixels.
    double clipLeft = 0;
    double clipTop = 0;
    double clipRight = 0;
    double clipBottom = 0;
    cairo_clip_extents(m_cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
    // A user x lands on pixel x + x0, so the picture's edges lie at -x0 and width - x0: a picture
    // 200 wide with the origin moved to 30 spans -30 to 170.
    const Rect box{std::max(clipLeft, -matrix.x0), std::max(clipTop, -matrix.y0),
                   std::min(clipRight, cairo_image_surface_get_width(target) - matrix.x0),
                   std::min(clipBottom, cairo_image_surface_get_height(target) - matrix.y0)};
    if (box.IsEmpty()) {
        return true;
    }
    // One per thread, its memory kept from line to line (see LineCoverage).
    thread_local LineCoverage coverage;
    const CoverageMask* mask = coverage.Cover(centreLine, std::max(1.0, pen.width), box);
    // Nothing has been painted yet, so the caller can still leave the whole line to cairo.
    if (mask == nullptr) {
        return false;
    }
    if (mask->width == 0) {
        return true;
    }
    // cairo only reads a mask's pixels.
    cairo_surface_t* alpha = cairo_image_surface_create_for_data(const_cast<unsigned char*>(mask->alpha.data()),
                                                                 CAIRO_FORMAT_A8, mask->width, mask->height,
                                                                 mask->stride);
    // The mask supplies the coverage and the source the colour, so a translucent pen's alpha is
    // multiplied by each pixel's coverage.
    SetSource(m_cr, pen.color);
    cairo_mask_surface(m_cr, alpha, mask->left, mask->top);
    // The surface borrows the mask's memory, so it goes before the next line on this thread can
    // reuse that memory.
    cairo_surface_destroy(alpha);
    return true;
}

void Context::StrokeLine(std::span<const Point> points, const LineStyle& style, bool closed) {
    // Written as a negation so that a width that is not a number is turned away too. Unlike the
    // pen's width, a width below 1 is kept as it is.
    if (points.size() < 2 || style.color.a == 0 || !(style.width > 0)) {
        return;
    }
    // Keeps this line's colour, width and dashes from staying behind in cairo.
    cairo_save(m_cr);
    SetStroke(m_cr, style.color, style.width, style.dashes);
    cairo_move_to(m_cr, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) {
        cairo_line_to(m_cr, points[i].x, points[i].y);
    }
    if (closed) {
        cairo_close_path(m_cr);
    }
    if (m_vector != nullptr) {
        m_vector->Add(StrokeOp{detail::CapturePath(m_cr), DeviceLine(m_cr, style.color, style.width, style.dashes)});
    }
    cairo_stroke(m_cr);
    cairo_restore(m_cr);
}

// Two points are enough: they give a line there and back. Fill and outline share one path here,
// whereas the other shapes build a second, inset one.
void Context::Polygon(std::span<const Point> points) {
    if (points.size() < 2) {
        return;
    }
    const double offset = StrokeOffset();
    cairo_move_to(m_cr, points[0].x + offset, points[0].y + offset);
    for (std::size_t i = 1; i < points.size(); ++i) {
        cairo_line_to(m_cr, points[i].x + offset, points[i].y + offset);
    }
    cairo_close_path(m_cr);
    PaintPath(true);
}

void Context::Rectangle(const Rect& rect) {
    if (rect.IsEmpty()) {
        return;
    }
    cairo_rectangle(m_cr, rect.left, rect.top, rect.Width(), rect.Height());
    FillPreserve(m_state.brush);
    cairo_new_path(m_cr);
    if (m_state.pen.Draws()) {
        // The outline runs inside the rectangle, along its outermost pixels.
        const double inset = StrokeOffset();
        cairo_rectangle(m_cr, rect.left + inset, rect.top + inset, rect.Width() - 2 * inset,
                        rect.Height() - 2 * inset);
        StrokePreserve();
        cairo_new_path(m_cr);
    }
}

void Context::RoundRectangle(const Rect& rect, double cornerWidth, double cornerHeight) {
    if (rect.IsEmpty()) {
        return;
    }
    // The corner sizes are those of the whole ellipse, hence the halves: a cornerWidth of 8 is a
    // radius of 4.
    AddRoundRectangle(m_cr, rect.left, rect.top, rect.right, rect.bottom, cornerWidth / 2, cornerHeight / 2);
    FillPreserve(m_state.brush);
    cairo_new_path(m_cr);
    if (m_state.pen.Draws()) {
        const double inset = StrokeOffset();
        AddRoundRectangle(m_cr, rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset,
                          cornerWidth / 2, cornerHeight / 2);
        StrokePreserve();
        cairo_new_path(m_cr);
    }
}

void Context::Ellipse(const Rect& rect) {
    if (rect.IsEmpty()) {
        return;
    }
    const double cx = (rect.left + rect.right) / 2;
    const double cy = (rect.top + rect.bottom) / 2;
    AddEllipse(m_cr, cx, cy, rect.Width() / 2, rect.Height() / 2);
    FillPreserve(m_state.brush);
    cairo_new_path(m_cr);
    if (m_state.pen.Draws()) {
        const double inset = StrokeOffset();
        // For a circle 10 across and a 1-wide pen the radius is 4.5, so the stroke reaches from 4
        // to 5 and ends at the rectangle's edge.
        AddEllipse(m_cr, cx, cy, rect.Width() / 2 - inset, rect.Height() / 2 - inset);
        StrokePreserve();
        cairo_new_path(m_cr);
    }
}

void Context::FillRect(const Rect& rect, const Brush& brush) {
    if (rect.IsEmpty()) {
        return;
    }
    cairo_rectangle(m_cr, rect.left, rect.top, rect.Width(), rect.Height());
    FillPreserve(brush);
    cairo_new_path(m_cr);
}

// Clipping in cairo can only shrink the area; to widen it again, call Save before this and Restore
// after.
void Context::IntersectClip(const Rect& rect) {
    cairo_rectangle(m_cr, rect.left, rect.top, std::max(0.0, rect.Width()), std::max(0.0, rect.Height()));
    cairo_clip(m_cr);
    if (m_vector != nullptr) {
        m_vector->Add(ClipOp{detail::DeviceRect(m_cr, rect)});
    }
}

void Context::ExcludeClip(const Rect& rect) {
    if (rect.IsEmpty()) {
        return;
    }
    if (m_vector != nullptr) {
        m_vector->Add(ExcludeOp{detail::DeviceRect(m_cr, rect)});
    }
    // The current clip box with a hole: the even-odd rule leaves the rectangle out.
    const Rect box = ClipBox();
    // A point in the rectangle lies within both outlines, an even number, and is left out. Where
    // the rectangle reaches beyond the box a point lies within one outline, but the clip already
    // in force excludes it.
    cairo_rectangle(m_cr, box.left, box.top, box.Width(), box.Height());
    cairo_rectangle(m_cr, rect.left, rect.top, rect.Width(), rect.Height());
    const cairo_fill_rule_t previous = cairo_get_fill_rule(m_cr);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(m_cr);
    cairo_set_fill_rule(m_cr, previous);
}

// This is the bounding box in user coordinates, so holes made by ExcludeClip do not show in it.
Rect Context::ClipBox() const {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    cairo_clip_extents(m_cr, &x1, &y1, &x2, &y2);
    return {x1, y1, x2, y2};
}

void Context::DrawBitmap(const Bitmap& bitmap, double x, double y, double opacity) {
    const Rect whole = Rect::FromSize(0, 0, bitmap.Width(), bitmap.Height());
    DrawBitmap(bitmap, whole, Rect::FromSize(x, y, whole.Width(), whole.Height()), opacity);
}

namespace {

// Whether the part left..right x top..bottom of a picture lands on `dest` pixel for
// pixel: the source is that whole-pixel part, as large as `dest`, which lies on whole
// pixels of the target.
bool IsWholePixelCopy(cairo_t* cr, const Rect& source, const Rect& dest, int left, int top, int right, int bottom) {
    // Equality with the rounded and limited edges means that the source had no fractions and did
    // not reach outside the bitmap.
    if (source.left != left || source.top != top || source.right != right || source.bottom != bottom ||
        dest.Width() != right - left || dest.Height() != bottom - top) {
        return false;
    }
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    double x = dest.left;
    double y = dest.top;
    // The test is made on real target pixels: after Translate(0.5, 0) a dest.left of 3 lands at
    // 3.5, and the picture has to be sampled.
    cairo_user_to_device(cr, &x, &y);
    double offsetX = 0;
    double offsetY = 0;
    cairo_surface_get_device_offset(cairo_get_group_target(cr), &offsetX, &offsetY);
    x += offsetX;
    y += offsetY;
    return matrix.xx == 1 && matrix.yy == 1 && matrix.xy == 0 && matrix.yx == 0 && x == std::round(x) &&
           y == std::round(y);
}

}  // namespace

void Context::DrawBitmap(const Bitmap& bitmap, const Rect& source, const Rect& dest, double opacity) {
    // The source part in whole pixels, inside the bitmap.
    const int left = std::max(0, static_cast<int>(std::floor(source.left)));
    const int top = std::max(0, static_cast<int>(std::floor(source.top)));
    // The part is rounded outwards and then limited to the bitmap: 1.2 to 3.5 becomes 1 to 4. The
    // destination is not adjusted, so the part is stretched over all of it.
    const int right = std::min(bitmap.Width(), static_cast<int>(std::ceil(source.right)));
    const int bottom = std::min(bitmap.Height(), static_cast<int>(std::ceil(source.bottom)));
    // Beyond saving work, this keeps the sizes of the part above 0, as the divisions for the scale
    // need.
    if (bitmap.IsEmpty() || right <= left || bottom <= top || dest.IsEmpty() || opacity <= 0) {
        return;
    }
    // A recording always takes the longer way below, since that is where the ImageOp is added.
    if (m_vector == nullptr && IsWholePixelCopy(m_cr, source, dest, left, top, right, bottom)) {
        // Pixel for pixel no pixel beside the part is sampled, so the picture is drawn
        // as it is: a window's target takes it without first copying the part into a
        // picture of its own (a full-size copy at every paint of a window).
        cairo_save(m_cr);
        cairo_rectangle(m_cr, dest.left, dest.top, dest.Width(), dest.Height());
        cairo_clip(m_cr);
        // Places the picture so that its pixel (left, top) falls on the destination's corner: with
        // left 10 and dest.left 50 its origin is at 40. The clip hides the rest.
        cairo_set_source_surface(m_cr, bitmap.Surface(), dest.left - left, dest.top - top);
        cairo_paint_with_alpha(m_cr, std::min(1.0, opacity));
        cairo_restore(m_cr);
        return;
    }
    // A part of its own, so that stretching takes no colour from pixels beside it.
    cairo_surface_t* part = cairo_surface_create_for_rectangle(bitmap.Surface(), left, top, right - left, bottom - top);
    if (m_vector != nullptr) {
        // The part is a view of the bitmap's own pixels, so the recording gets a copy that later
        // drawing into the bitmap cannot change.
        m_vector->Add(ImageOp{std::make_shared<const Bitmap>(Bitmap::CopyOf(part, right - left, bottom - top)),
                              detail::DeviceRect(m_cr, dest), std::min(1.0, opacity)});
    }
    cairo_save(m_cr);
    cairo_rectangle(m_cr, dest.left, dest.top, dest.Width(), dest.Height());
    cairo_clip(m_cr);
    cairo_translate(m_cr, dest.left, dest.top);
    // A part 20 wide on a destination 50 wide is scaled by 2.5. The translation comes first so
    // that the corner itself is not scaled.
    cairo_scale(m_cr, dest.Width() / (right - left), dest.Height() / (bottom - top));
    cairo_set_source_surface(m_cr, part, 0, 0);
    // Stretched pictures take their edge pixels past the edges rather than fading.
    cairo_pattern_set_extend(cairo_get_source(m_cr), CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(m_cr, std::min(1.0, opacity));
    cairo_restore(m_cr);
    cairo_surface_destroy(part);
}

}  // namespace gfx
