#pragma once
// CTrendGridCtrl: the trend page's table as a control: it draws the page's
// CTrendGrid through the drawing layer, turns clicks into the grid's toggles and
// scrolls its rows with the mouse wheel, one row per notch. After every click it
// calls the change handler (the page updates the wizard's buttons).

#include <array>
#include <functional>
#include <string>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/ui/CustomControl.h"
#include "report/TrendGrid.h"
#include "report/TrendGridPainter.h"

class CTrendGridCtrl : public ui::CustomControl {
public:
    // `allTitle` titles the last column, all phases, in the user's language.
    CTrendGridCtrl(CTrendGrid& grid, std::wstring allTitle);
    ~CTrendGridCtrl() override;

    void SetChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }
    int GetTopRow() const { return m_topRow; }
    // Back to the first rows after the grid was filled again.
    void ResetTop();
    // The table's layout in the control as it is now.
    CTrendGridPainter Painter() const;

    ui::LResult WindowProc(unsigned message, ui::WParam wParam, ui::LParam lParam) override;
    // What the control shows at that size, drawn into the context.
    void Draw(gfx::Context& context, int width, int height) const;

    // The picture a cell of that state shows: ticked, empty and greyed boxes.
    static gfx::Bitmap MakeStatePicture(int state);

protected:
    void OnDraw(cairo_t* context, int width, int height) override;

private:
    CTrendGridPainter Painter(int width, int height) const;
    void OnClick(int x, int y);
    bool OnWheel(int turn);

    CTrendGrid& m_grid;
    std::wstring m_allTitle;
    std::array<gfx::Bitmap, 3> m_pictures;
    std::function<void()> m_onChange;
    int m_topRow = 1;
};
