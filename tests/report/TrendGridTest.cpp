/*
 * Checks the grid that ticks phases of a report's trend charts, and the painter that lays the grid
 * out and maps points back to cells. Fill takes the chart items and a record of what the data
 * holds; Click and SetCell then change cell states, and Apply writes the states back into a copy
 * of the items. Row 0 is the header and column 0 the names, so the tests read states from row 1
 * and column 1 on. A state is 0 for selected, 1 for unselected and 2 for unavailable, and the
 * helpers turn a row into a string such as "0022". The painter tests use the same filled grid for
 * name widths and for the drawn pictures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ReportTestSupport.h"
#include "platform/base/Encoding.h"
#include "platform/gfx/Context.h"
#include "report/ReportConfig.h"
#include "report/ReportItemTables.h"
#include "report/TrendGrid.h"
#include "report/TrendGridPainter.h"

namespace {

// Data of the voltage, frequency, active power and apparent energy, wired for L1 and L2.
BasicInfo TwoPhaseRecord()
{
    BasicInfo record;
    record.viewIds = {1, 13017, 15, 21};
    // Bits 0 and 1 stand for L1 and L2. Bit 2 stays clear, which is why the third cell of the
    // voltage and power rows is expected to be 2.
    record.phaseMask = 0x3;
    return record;
}

// Finds the grid row of a chart by its key, going through the index that GetRowItem gives into the
// items. The items must be the same list, in the same order, that was passed to Fill, or the index
// points at another chart.
int RowOf(const CTrendGrid& grid, const std::vector<CReportTrendItem>& items, const std::string& key)
{
    for (int row = 1; row < grid.GetRowCount(); ++row) {
        // A negative index marks a row without a chart, so it is tested before it is used as a
        // subscript.
        const int index = grid.GetRowItem(row);
        if (index >= 0 && items[static_cast<std::size_t>(index)].GetKey() == key) {
            return row;
        }
    }
    // ADD_FAILURE does not end the test, so the caller goes on with row -1 and its later
    // expectations report as well.
    ADD_FAILURE() << key << " has no row";
    return -1;
}

// The row's cells 1 to 4 as digits.
std::string Cells(const CTrendGrid& grid, int row)
{
    std::string cells;
    for (int column = 1; column < CTrendGrid::kColumnCount; ++column) {
        // States 0 to 2 become the characters '0' to '2'. The -1 of a cell outside the grid would
        // become '/', so a wrong row shows up in the compared text.
        cells += static_cast<char>('0' + grid.GetCell(row, column));
    }
    return cells;
}

// The key must be in the list, since the result of the search is dereferenced unchecked. The
// reference points into the caller's vector, which has to outlive it.
const CReportTrendItem& ItemOf(const std::vector<CReportTrendItem>& items, const std::string& key)
{
    return *std::find_if(items.begin(), items.end(), [&key](const CReportTrendItem& i) { return i.GetKey() == key; });
}

// Reads the enabled flag of one phase code. GetPhase has to return 1, so a chart that lacks the
// code fails here instead of passing as disabled.
int EnabledOf(const CReportTrendItem& item, std::int32_t code)
{
    CReportTrendPhase phase;
    EXPECT_EQ(item.GetPhase(code, phase), 1);
    return phase.enabled;
}

TEST(TrendGrid, ANewGridHoldsTenUnselectedRows)
{
    const CTrendGrid grid;
    EXPECT_EQ(grid.GetRowCount(), 10);
    // Row 9 is the last one, because the ten rows include the header.
    EXPECT_EQ(Cells(grid, 9), "1111");
    EXPECT_FALSE(grid.HasSelection());
    // One past the last row, and below it one past the last column, both read as -1, a value that
    // is no state.
    EXPECT_EQ(grid.GetCell(10, 1), -1);
    EXPECT_EQ(grid.GetCell(1, 5), -1);
}

TEST(TrendGrid, WhatTheDataCannotProvideIsNotAvailable)
{
    const std::vector<CReportTrendItem> items = CReportConfig().GetTrendPart();
    CTrendGrid grid;
    grid.Fill(items, TwoPhaseRecord());
    ASSERT_EQ(grid.GetRowCount(), 36);
    EXPECT_EQ(grid.GetRowName(RowOf(grid, items, "ZVTrendUrms")), GetTrendDisplayName("ZVTrendUrms"));
    EXPECT_FALSE(grid.GetRowName(1).empty());

    struct Case {
        const char* key;
        const char* cells;  // L1, L2, L3, All
    };
    // Each digit is one column in the order L1, L2, L3, All. "0020" for the active power thus
    // means L1 and L2 selected, L3 unavailable and the total selected.
    const Case cases[] = {
        {"ZVTrendUrms", "0022"},   // L3 is not wired, the chart has no N curve
        {"ZVTrendFreq", "0222"},   // one value, in the first column
        {"ZVTrendP", "0020"},      // with a total
        {"ZVTrendWS", "0020"},     // item 21
        {"ZVTrendWQ", "2222"},     // item 22 is not in the data
        {"ZVTrendIrms", "2222"},
        {"ZVTrendUnb", "2222"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cells(grid, RowOf(grid, items, c.key)), c.cells) << c.key;
    }

    // The second record leaves phaseMask at its default, and all four cells of the item 22 row are
    // then available. Filling the same grid again must also drop the old states: the item 21 row
    // goes from "0020" to "2222".
    BasicInfo energy;
    energy.viewIds = {22};
    grid.Fill(items, energy);
    EXPECT_EQ(Cells(grid, RowOf(grid, items, "ZVTrendWQ")), "0000");
    EXPECT_EQ(Cells(grid, RowOf(grid, items, "ZVTrendWS")), "2222");
}

TEST(TrendGrid, ClicksToggleCellsRowsColumnsAndAllButNeverTheUnavailable)
{
    const std::vector<CReportTrendItem> items = CReportConfig().GetTrendPart();
    CTrendGrid grid;
    grid.Fill(items, TwoPhaseRecord());
    const int urms = RowOf(grid, items, "ZVTrendUrms");
    const int power = RowOf(grid, items, "ZVTrendP");
    const int frequency = RowOf(grid, items, "ZVTrendFreq");

    // Filling left the available cells selected, so the first click on L2 clears it: "0022"
    // becomes "0122".
    grid.Click(urms, 2);
    EXPECT_EQ(Cells(grid, urms), "0122");
    grid.Click(urms, 3);  // unavailable
    EXPECT_EQ(Cells(grid, urms), "0122");

    grid.Click(urms, 0);  // a cell of the row is selected: the row is cleared
    EXPECT_EQ(Cells(grid, urms), "1122");
    grid.Click(urms, 0);
    EXPECT_EQ(Cells(grid, urms), "0022");

    grid.Click(0, 4);  // the All column holds a selected cell: cleared everywhere
    EXPECT_EQ(Cells(grid, power), "0021");
    grid.Click(0, 4);
    EXPECT_EQ(Cells(grid, power), "0020");

    // The corner cell follows the same rule for the whole grid: with a selected cell anywhere it
    // clears, otherwise it selects what is available. Unavailable cells stay 2 both ways, as the
    // frequency row shows with "1222" and then "0222".
    grid.Click(0, 0);  // everything off
    EXPECT_EQ(Cells(grid, urms), "1122");
    EXPECT_EQ(Cells(grid, frequency), "1222");
    EXPECT_FALSE(grid.HasSelection());
    grid.Click(0, 0);
    EXPECT_EQ(Cells(grid, frequency), "0222");
    EXPECT_TRUE(grid.HasSelection());

    // Both calls must leave the row at "0022": the first because 7 is no state, the second because
    // an unavailable cell cannot be selected even directly.
    grid.SetCell(urms, 1, 7);  // not a state
    grid.SetCell(urms, 3, CTrendGrid::kSelected);
    EXPECT_EQ(Cells(grid, urms), "0022");
    // Positions outside the grid carry no expectation; the calls only have to return.
    grid.Click(40, 1);
    grid.Click(-1, 0);
}

TEST(TrendGrid, TheTicksGoBackIntoTheChartsInRowOrder)
{
    const std::vector<CReportTrendItem> items = CReportConfig().GetTrendPart();
    CTrendGrid grid;
    grid.Fill(items, TwoPhaseRecord());
    // These two clicks clear one cell each, so the flags below differ from the filled grid just at
    // voltage L2 and at the frequency.
    grid.Click(RowOf(grid, items, "ZVTrendUrms"), 2);
    grid.Click(RowOf(grid, items, "ZVTrendFreq"), 1);

    const std::vector<CReportTrendItem> saved = grid.Apply(items);
    ASSERT_EQ(saved.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(saved[i].GetKey(), items[i].GetKey());
    }
    const CReportTrendItem& urms = ItemOf(saved, "ZVTrendUrms");
    // For this chart, codes 0 to 2 are the columns 1 to 3, so the row "0122" is saved as enabled
    // 1, 0, 0.
    EXPECT_EQ(EnabledOf(urms, 0), 1);
    EXPECT_EQ(EnabledOf(urms, 1), 0);
    EXPECT_EQ(EnabledOf(urms, 2), 0);  // L3 is not in the data
    // The single frequency value has phase code 4 although its cell is in column 1, so the column
    // cannot be taken as code + 1 for this chart.
    EXPECT_EQ(EnabledOf(ItemOf(saved, "ZVTrendFreq"), 4), 0);
    const CReportTrendItem& irms = ItemOf(saved, "ZVTrendIrms");  // not in the data at all
    for (std::int32_t code = 0; code <= 3; ++code) {
        EXPECT_EQ(EnabledOf(irms, code), 0) << code;
    }
    // Code 3 is the total, shown in the All column, which no click has touched.
    EXPECT_EQ(EnabledOf(ItemOf(saved, "ZVTrendP"), 3), 1);

    // Charts the rows do not name keep their place after the others.
    std::vector<CReportTrendItem> more = items;
    // This key has no row in the filled grid, so Apply cannot place it by row order and has to
    // carry it over unchanged.
    more.emplace_back("ZVTrendExtra");
    const std::vector<CReportTrendItem> kept = grid.Apply(more);
    ASSERT_EQ(kept.size(), more.size());
    EXPECT_EQ(kept.back(), more.back());
    // A grid never filled changes nothing.
    EXPECT_EQ(CTrendGrid().Apply(items), items);
}

TEST(TrendGridPainter, CellsUnderThePointFollowTheScrolledRows)
{
    // The box holds eleven rows of 18 pixels, one of them the header, and is scrolled so that row
    // 5 stands first under the header. The last top row for 36 rows is therefore 36 - 10 = 26.
    const CTrendGridPainter painter(565, 18 * 11, 5);
    // The 5 pixels kept free on the right give 560. The formula then yields 2100 - 575 = 1525
    // twips, and at 15 twips a pixel that is 101 whole pixels.
    EXPECT_EQ(painter.GetCellWidth(), 101);  // ((560 * 1440) / 384 - 575) twips
    EXPECT_EQ(painter.GetVisibleRows(), 10);
    EXPECT_EQ(painter.GetLastTopRow(36), 26);
    struct Case {
        int x, y;
        bool inside;
        int row, column;
    };
    // The header does not scroll: y 17 is still row 0, while y 18 is row 5. At y 197 the point is
    // in the tenth row under the header, 5 + 10 - 1 = 14. Columns begin at x 153 and end before
    // 153 + 4 * 101 = 557.
    const Case cases[] = {
        {0, 0, true, 0, 0},       {152, 17, true, 0, 0},     {153, 18, true, 5, 1},
        {153 + 101, 40, true, 6, 2}, {153 + 4 * 101 - 1, 197, true, 14, 4},
        {153 + 4 * 101, 20, false, 0, 0}, {10, -1, false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto cell = painter.CellAt(c.x, c.y, 36);
        ASSERT_EQ(cell.has_value(), c.inside) << c.x << "," << c.y;
        if (cell) {
            EXPECT_EQ(cell->row, c.row) << c.x << "," << c.y;
            EXPECT_EQ(cell->column, c.column) << c.x << "," << c.y;
        }
    }
    // The point is inside the 400 pixel box, but 216 / 18 gives row 12 and the grid has only rows
    // 0 to 9.
    EXPECT_FALSE(CTrendGridPainter(565, 400, 1).CellAt(10, 18 * 12, 10));  // below the last row
}

// Row names longer than the least name column, as the English ones are
// ("Displacement power factor"): the column grows to hold the longest whole (up to
// half the box), the phase columns share the rest, and a point finds the cell drawn
// there.
TEST(TrendGridPainter, TheNameColumnHoldsTheLongestName)
{
    CTrendGrid grid;
    grid.Fill(CReportConfig().GetTrendPart(), TwoPhaseRecord());
    struct Case {
        const char* what;
        double points;
        int width;
    };
    const Case cases[] = {
        {"names that fit the least column", 9, 800},
        {"names wider than the least column", 16, 800},
        {"names wider than half the box", 24, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const gfx::Font font = gfx::Font::FromPoints(L"Tahoma", c.points);
        // The bitmap is never drawn on; it only gives the context a surface on which to measure
        // text in the font.
        gfx::Bitmap scratch(1, 1);
        gfx::Context context(scratch);
        context.SetFont(font);
        double longest = 0;
        for (int row = 1; row < grid.GetRowCount(); ++row) {
            longest = std::max(longest, context.TextExtent(grid.GetRowName(row)).width);
        }
        // The width is worked out from the same grid, font and box as the measurement above, and
        // must be handed to the painter, which otherwise uses its default name column.
        const CTrendGridPainter painter(c.width, 400, 1, CTrendGridPainter::NameWidthFor(grid, font, c.width));
        const int names = painter.GetNameWidth();
        // The name's text stands 2 pixels in from either side of its column.
        if (longest + 4 <= CTrendGridPainter::kNameWidth) {
            EXPECT_EQ(names, CTrendGridPainter::kNameWidth) << "the column widened without need";
        } else if (longest + 4 > c.width / 2) {
            EXPECT_EQ(names, c.width / 2) << "the names took more than half the box";
        } else {
            EXPECT_GE(names, longest + 4) << "the longest name is cut";
        }
        const int right = names + 4 * painter.GetCellWidth();
        EXPECT_LE(right, c.width - 5);
        // Whole-pixel columns leave a remainder. With a 153 pixel name column in a box of 565 they
        // end at 557, 3 pixels short of 560; less than 8 is accepted.
        EXPECT_GT(right, c.width - 5 - 8) << "the phase columns leave the box part empty";
        // At y 20 the point is in the first row under the header. The x values sit on both sides
        // of each border, so hit testing must use the widened name column too.
        EXPECT_EQ(painter.CellAt(names - 1, 20, grid.GetRowCount())->column, 0);
        EXPECT_EQ(painter.CellAt(names, 20, grid.GetRowCount())->column, 1);
        EXPECT_EQ(painter.CellAt(right - 1, 20, grid.GetRowCount())->column, 4);
        EXPECT_FALSE(painter.CellAt(right, 20, grid.GetRowCount()));
    }
}

TEST(TrendGridPainter, EachCellShowsThePictureOfItsState)
{
    const std::vector<CReportTrendItem> items = CReportConfig().GetTrendPart();
    CTrendGrid grid;
    grid.Fill(items, TwoPhaseRecord());
    // The order follows the states: selected, unselected, unavailable. Distinct solid colors let a
    // single pixel tell which picture was drawn.
    const gfx::Color colors[] = {{0, 160, 0}, {200, 0, 0}, {90, 90, 90}};
    std::vector<gfx::Bitmap> pictures;
    for (const gfx::Color& color : colors) {
        gfx::Bitmap picture(9, 9);
        gfx::Context(picture).FillRect(gfx::Rect::FromSize(0, 0, 9, 9), color);
        pictures.push_back(std::move(picture));
    }
    // The box has room for the header and all 35 rows below it, so no row is scrolled out of view.
    const CTrendGridPainter painter(565, 18 * 37);
    gfx::Bitmap target(565, 18 * 37);
    {
        gfx::Context context(target);
        painter.Draw(context, grid, {&pictures[0], &pictures[1], &pictures[2]}, gfx::Font::FromPoints(L"宋体", 9),
                     L"全部");
    }
    const int urms = RowOf(grid, items, "ZVTrendUrms");
    const int cell = painter.GetCellWidth();
    // Gives the pixel in the middle of a cell, for instance x = 153 + 50 = 203 in column 1. It
    // reads the bitmap at the time of the call, so it also serves after the second drawing.
    auto centre = [&](int row, int column) {
        return target.PixelAt(CTrendGridPainter::kNameWidth + (column - 1) * cell + cell / 2,
                              row * CTrendGridPainter::kRowHeight + CTrendGridPainter::kRowHeight / 2);
    };
    EXPECT_EQ(centre(urms, 1), colors[0]);
    EXPECT_EQ(centre(urms, 3), colors[2]);
    // Unselects L1, and drawing again over the same bitmap must replace the old picture.
    grid.Click(urms, 1);
    {
        gfx::Context context(target);
        painter.Draw(context, grid, {&pictures[0], &pictures[1], &pictures[2]}, gfx::Font::FromPoints(L"宋体", 9),
                     L"全部");
    }
    EXPECT_EQ(centre(urms, 1), colors[1]);
    // Every name can be shown.
    for (int row = 1; row < grid.GetRowCount(); ++row) {
        // A count of 0 means that the font has a glyph for each character of the name.
        EXPECT_EQ(gfx::MissingGlyphCount(grid.GetRowName(row), gfx::Font::FromPoints(L"宋体", 9)), 0)
            << platform::WideToUtf8(grid.GetRowName(row));
    }
}

}  // namespace
