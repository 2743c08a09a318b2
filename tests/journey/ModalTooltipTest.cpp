// A ribbon button's tooltip, shown when the user clicks the button, does not stay
// over the dialog the button opens, nor come back while the pointer moves on the
// button behind the dialog.

#include <gtest/gtest.h>

#include "tests/journey/JourneyFixture.h"

namespace journey {
namespace {

TEST_F(Journey, ARibbonTooltipDoesNotStayOverTheDialogItsButtonOpens) {
    RememberScratchFolder();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::optional<Rect> open = FindIcon(4132, 0);
    ASSERT_TRUE(open) << "no open button on the ribbon";
    const auto tooltip = [&] {
        return m_desktop->FindWindow([](const TopWindow& w) { return w.type == "TOOLTIP"; }).has_value();
    };
    m_desktop->MoveTo(open->CentreX(), open->CentreY());
    m_desktop->MoveTo(open->CentreX() + 1, open->CentreY());
    ASSERT_TRUE(m_desktop->WaitUntil(tooltip, 10s)) << "the open button shows no tooltip";

    m_desktop->Click(open->CentreX() + 1, open->CentreY());
    const std::optional<TopWindow> chooser = m_desktop->WaitForWindow(
        [&](const TopWindow& w) { return w.id != m_frame->id && w.managed && w.type != "TOOLTIP" && !w.Busy(); },
        30s);
    ASSERT_TRUE(chooser) << "the open button brought no dialog";
    for (int step = 0; step < 6; ++step) {
        m_desktop->MoveTo(open->CentreX() + step % 3, open->CentreY() + step % 2);
        m_desktop->Settle();
    }
    m_desktop->Settle(1s);
    EXPECT_FALSE(tooltip()) << "a tooltip stands over the dialog";
    m_desktop->Click(chooser->rect.CentreX(), chooser->rect.y - 8);
    m_desktop->Key("Escape");
    EXPECT_TRUE(WaitForNoDialog(20s));
}

}  // namespace
}  // namespace journey
