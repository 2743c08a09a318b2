// A folder with many damaged transient records opened on the smallest laptop's
// screen: the one box after the load that names them lies within the screen, its
// OK button too, and a click on OK closes it.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/journey/JourneyFixture.h"

namespace journey {
namespace {

constexpr int kDamagedRecords = 60;

class DamagedRecordsOnASmallScreen : public Journey {
public:
    DamagedRecordsOnASmallScreen() { m_screen = kSmallLaptopScreen; }
};

// The bounding box of what differs from the dialog's ground in its bottom band: the
// button row, of one button.
std::optional<Rect> ButtonInBottomBand(const ScreenShot& shot, const Rect& dialog) {
    const Rgb ground = shot.At(dialog.x + 2, dialog.Bottom() - 2);
    const auto differs = [&](const Rgb& c) {
        return std::abs(c.r - ground.r) + std::abs(c.g - ground.g) + std::abs(c.b - ground.b) > 24;
    };
    std::optional<Rect> box;
    for (int y = dialog.Bottom() - 60; y < dialog.Bottom(); ++y) {
        for (int x = dialog.x + 1; x < dialog.Right() - 1; ++x) {
            if (!differs(shot.At(x, y))) {
                continue;
            }
            if (!box) {
                box = Rect{x, y, 1, 1};
            }
            const int right = std::max(box->Right(), x + 1);
            const int bottom = std::max(box->Bottom(), y + 1);
            box->x = std::min(box->x, x);
            box->y = std::min(box->y, y);
            box->width = right - box->x;
            box->height = bottom - box->y;
        }
    }
    return box;
}

TEST_F(DamagedRecordsOnASmallScreen, TheBoxNamingThemLiesWithinTheScreenAndItsOkIsClicked) {
    const fs::path data = m_temp / "sample";
    Generate({"sample", data.string()}, m_logs / "gen.log");
    // Configurations that are no configuration, each beside a data file.
    for (int i = 0; i < kDamagedRecords; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "TR_20261103_12%02d%02d_000", i / 60, i % 60);
        const fs::path stem = data / "COMTRADE" / "001" / name;
        std::ofstream(fs::path(stem).replace_extension(".CFG")) << "not a configuration " << i << "\n";
        std::ofstream(fs::path(stem).replace_extension(".DAT")) << "0,0,0\n";
    }
    RememberScratchFolder();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(OpenFolder(data));

    const std::optional<TopWindow> box = WaitForDialog("the box naming the damaged records", {}, 60s);
    ASSERT_TRUE(box);
    const Rect& r = box->rect;
    // Its title bar above it (openbox's is about 20 pixels high) on the screen too.
    EXPECT_TRUE(r.x >= 0 && r.y >= 20 && r.Right() <= m_screen.width && r.Bottom() <= m_screen.height)
        << "the box lies at " << r.x << "," << r.y << " " << r.width << "x" << r.height << ", off the screen";
    m_desktop->MoveTo(r.x + 2, r.Bottom() - 2);
    m_desktop->Settle();
    const std::optional<Rect> ok = ButtonInBottomBand(m_desktop->Grab(r), r);
    ASSERT_TRUE(ok) << "no button at the box's foot";
    EXPECT_LT(ok->width, r.width / 2) << "one button, not the text, at the box's foot";
    m_desktop->Click(ok->CentreX(), ok->CentreY());
    EXPECT_TRUE(WaitForNoDialog(10s)) << "a click on OK did not close the box";
    EXPECT_TRUE(m_program->Running()) << "the program ended";
}

}  // namespace
}  // namespace journey
