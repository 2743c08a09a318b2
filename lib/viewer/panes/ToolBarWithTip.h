#pragma once
// CToolBarWithTip: the viewer's toolbar: flat 16 x 16 buttons for the waveform's
// commands in a fixed order, with room for the time box and the host's strip after
// it, and a tip for the button under the mouse taken from the viewer's texts (the
// part before the line feed of the command's text). The view enables and checks the
// buttons as the commands stand; a click is passed to the view as the command.
//
// A toolbar narrower than its tools takes another row rather than cutting them: the
// buttons between two separators, the time box and the strip each stay whole, and
// one that has no room left on its row starts the next (a laptop's screen leaves a
// waveform pane a few hundred pixels).

#include <functional>
#include <vector>

#include "lib/viewer/panes/Pane.h"

namespace tracelume {

class CToolBarWithTip final : public CPane {
public:
    static constexpr int kHeight = 28;
    static constexpr int kButtonSize = 24;
    static constexpr int kSeparatorWidth = 8;

    struct Button {
        unsigned id = 0;  // 0 for a separator
        gfx::Rect rect;
        bool enabled = true;
        bool checked = false;
    };

    CToolBarWithTip();

    void SetCommandHandler(std::function<void(unsigned id)> handler) { m_command = std::move(handler); }
    void SetState(unsigned id, bool enabled, bool checked);
    const std::vector<Button>& Buttons() const { return m_buttons; }
    // Lays the tools out for a toolbar of the width, with the time box and the
    // strip (0: no strip) as wide as given; returns the toolbar's height, a whole
    // number of rows.
    double Arrange(double width, double timeBoxWidth, double stripWidth);
    int Rows() const { return m_rows; }
    // The strip's place: on the row it starts, as wide as given where the row has
    // room, cut at the toolbar's edge only where even a row of its own has not.
    // Empty without a strip.
    gfx::Rect StripRect() const { return m_strip; }
    // The button's rectangle; empty for an id without one.
    gfx::Rect ButtonRect(unsigned id) const;
    // The index of the button at a point, -1 for none.
    int HitTest(int x, int y) const;
    // The tip of the button at a point; empty elsewhere.
    std::wstring TipTextAt(int x, int y) const;

    void OnPaint(gfx::Context& dc) override;
    void OnMouse(const MouseEvent& event) override;

private:
    std::vector<Button> m_buttons;
    gfx::Rect m_strip;
    int m_rows = 1;
    std::function<void(unsigned)> m_command;
    int m_hover = -1;
    int m_pressed = -1;
};

}  // namespace tracelume
