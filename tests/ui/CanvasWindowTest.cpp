// A canvas painted ahead, out of sight: its handler draws on a picture of the size the
// canvas has, and that is the size it shows at, scroll bars and all, once it is shown.
#include <gtest/gtest.h>

#include <cairo.h>

#include <vector>

#include <wx/frame.h>
#include <wx/window.h>

#include "platform/ui/CanvasWindow.h"
#include "tests/ui/EventPump.h"

namespace {

// A canvas that notes the size of each surface it was handed to paint on.
class SizeNotingCanvas : public ui::CanvasWindow {
public:
    SizeNotingCanvas() {
        OnMessage(kMsgPaint, [this](ui::WParam, ui::LParam surface) -> ui::LResult {
            cairo_surface_t* target = cairo_get_target(reinterpret_cast<cairo_t*>(surface));
            if (cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE) {
                painted.emplace_back(cairo_image_surface_get_width(target), cairo_image_surface_get_height(target));
            } else {
                ++paintedOnScreen;
            }
            return 0;
        });
    }

    std::vector<wxSize> painted;  // ahead, on a picture
    int paintedOnScreen = 0;
};

TEST(CanvasWindow, APaintAheadDrawsAHiddenCanvasAtTheSizeItThenShowsAt) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "canvas", wxPoint(40, 40), wxSize(500, 400));
    frame->Show();
    auto* page = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
    page->Hide();
    struct Case {
        const char* name;
        std::uint32_t style;
    };
    const Case cases[] = {{"plain", 0},
                          {"with scroll bars", ui::CanvasWindow::kHScroll | ui::CanvasWindow::kVScroll}};
    for (const Case& c : cases) {
        SizeNotingCanvas canvas;
        ASSERT_TRUE(canvas.CreateCanvas(page, 1, c.style, wxRect(10, 10, 300, 200))) << c.name;
        const wxSize hidden = canvas.GetWx()->GetClientSize();
        ASSERT_GT(hidden.x, 0) << c.name;

        ui::PaintCanvasesAhead(*page);
        ASSERT_EQ(canvas.painted.size(), 1u) << c.name;
        EXPECT_EQ(canvas.painted.front(), hidden) << c.name;
        EXPECT_EQ(canvas.paintedOnScreen, 0) << c.name;

        page->Show();
        ASSERT_TRUE(uitest::PumpUntil([&] { return canvas.paintedOnScreen > 0; })) << c.name;
        EXPECT_EQ(canvas.GetWx()->GetClientSize(), hidden) << c.name << ": the drawing made ahead no longer fits";
        page->Hide();
        canvas.DestroyWindow();
    }
    frame->Destroy();
    uitest::PumpUntil([] { return true; });
}

}  // namespace
