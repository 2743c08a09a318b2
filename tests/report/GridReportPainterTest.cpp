/*
 * Checks the painter of report tables from its computed layout down to the pixels. A table is
 * built from headers, rows and row values, ComputeLayout places its cells within the picture
 * opened by BeginPicture, and DrawGridReport draws it until EndPicture hands over the recording.
 * Rendering at one pixel per unit lets a layout rectangle address the bitmap directly. Other cases
 * cover the choice of a cell's field by its heading, the fitting of labels to their cells, and the
 * lists that rows and tables copy out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "report/GridReportPainter.h"
#include "report/ReportDrawing.h"
#include "report/RtfReportText.h"
#include "tests/gfx/PixelAssert.h"

namespace {

using Layout = CGridReportPainter::Layout;

// Headings and verdicts come from the same text table the columns are matched against, so the
// cases do not depend on its wording.
std::wstring Zv(const char* key)
{
    return CRtfReportText::Instance().Text(RtfSection::ZvParam, key);
}

// One line of values with a different text for maximum, minimum, mean and 95 % value, so a cell
// showing the wrong one of them is noticed. Only the maximum carries a time.
CReportRowValues Line(const std::wstring& label, const std::wstring& maximum, const std::wstring& verdict)
{
    return CReportRowValues(label, {maximum, L"2026-03-01 00:12:00"}, {L"1.000", L""}, {L"2.000", L""},
                            {L"3.000", L""}, L"+7/-10", L"30", L"0", L"100", verdict);
}

// Rendered at one pixel per unit over white.
gfx::Bitmap Render(gfx::Recording& picture)
{
    return picture.Render(static_cast<int>(picture.Width()), static_cast<int>(picture.Height()),
                          gfx::Color{255, 255, 255});
}

// Leaves out 4 pixels on each side so that the cell's border lines are not counted as text. A
// rectangle 8 units wide or less therefore counts 0.
int CountColor(const gfx::Bitmap& bitmap, const gfx::Rect& r, bool (*test)(gfx::Color))
{
    int count = 0;
    for (int y = static_cast<int>(r.top) + 4; y < static_cast<int>(r.bottom) - 4; ++y) {
        for (int x = static_cast<int>(r.left) + 4; x < static_cast<int>(r.right) - 4; ++x) {
            count += test(bitmap.PixelAt(x, y)) ? 1 : 0;
        }
    }
    return count;
}

// Red and dark exclude each other, as one needs r above 200 and the other r below 80. Blended
// pixels at the edge of a glyph may be neither, so the cases ask for more than 20 rather than an
// exact number.
bool IsRed(gfx::Color c) { return c.r > 200 && c.g < 80 && c.b < 80; }
bool IsDark(gfx::Color c) { return c.r < 80 && c.g < 80 && c.b < 80; }

// Row kinds 1 to 4 weigh 10, 20, 30 and 50, together 110; column types 1 to 4 weigh 10, 15, 30 and
// 50, together 105. What the header and the row labels leave of the picture is shared out by these
// weights.
TEST(GridReportPainter, ColumnsAndRowsFollowTheirWeights)
{
    CReportTable table;
    CReportHeader header(L"参数");
    for (const int type : {1, 2, 3, 4, 5}) {
        header.AddColumn(CReportColumn(L"列" + std::to_wstring(type), type));
    }
    table.AddHeader(header);
    for (const int kind : {1, 2, 3, 4}) {
        CReportRow row(L"行" + std::to_wstring(kind), kind);
        row.AddValues(Line(L"", L"1", L""));
        table.AddRow(row);
    }
    CGridReportPainter painter;
    // The header takes 80 of the height, which leaves 1000 for the rows: a unit is 1000 / 110 =
    // 9.0909, and the first row gets 10 units, 90.909.
    ASSERT_TRUE(painter.BeginPicture(1234, 1080));
    const Layout layout = painter.ComputeLayout(table);
    EXPECT_FALSE(layout.list);
    EXPECT_NEAR(layout.rowUnit, 1000.0 / 110.0, 1e-9);
    const std::vector<double> heights = {90.909, 181.818, 272.727, 454.545};
    double y = 80.0;
    ASSERT_EQ(layout.rows.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(layout.rows[i].top, y, 1e-6) << "row " << i;
        EXPECT_NEAR(layout.rows[i].Height(), heights[i], 1e-3) << "row " << i;
        y += layout.rows[i].Height();
    }
    EXPECT_NEAR(y, 1080.0, 1e-6) << "the rows fill the picture under the header";
    // The row labels take the left 180, so the columns share 1054 and a unit is about 10.04.
    const double unit = (1234.0 - 180.0) / 105.0;
    EXPECT_NEAR(layout.columnUnit, unit, 1e-9);
    // The column of type 5 keeps its entry with width 0, so column indexes still match the header.
    const std::vector<double> widths = {10 * unit, 15 * unit, 30 * unit, 50 * unit, 0.0};
    double x = 180.0;
    ASSERT_EQ(layout.columns.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(layout.columns[i].left, x, 1e-6) << "column " << i;
        EXPECT_NEAR(layout.columns[i].Width(), widths[i], 1e-6) << "column " << i << " (type 5 takes no space)";
        x += widths[i];
    }
    // A table with a header returns 0, a list without one returns 1, and a table with nothing to
    // lay out returns -1.
    EXPECT_EQ(painter.DrawGridReport(table), 0);
    EXPECT_FALSE(painter.EndPicture().IsEmpty());
}

// A column finds its kind from its heading text, and the kind selects the field GetText returns. A
// heading that matches none gives kind 0 and an empty cell.
TEST(GridReportPainter, HeaderTextsChooseTheCellField)
{
    struct Case {
        std::wstring header;
        std::int32_t kind;
        std::wstring cell;
    };
    const Case cases[] = {
        {Zv("MaxValue"), 1, L"9.000"},  {L"最大值时间", 2, L"2026-03-01 00:12:00"},
        {Zv("MinValue"), 3, L"1.000"},  {Zv("AvgValue"), 4, L"2.000"},
        {Zv("C95Value"), 5, L"3.000"},  {Zv("GbValue"), 6, L"+7/-10"},
        {Zv("TestTimes"), 7, L"30"},    {Zv("OverLimitTimes"), 8, L"0"},
        {Zv("IsPass"), 10, Zv("Pass")}, {Zv("PassPercent"), 9, L"100"},
        {CRtfReportText::Instance().Text(RtfSection::ComtradeEvent, "Times"), 11, L"0"},
        {L"别的标题", 0, L""},
    };
    for (const Case& c : cases) {
        // The type is 2 throughout; it sets the width, while the kind follows from the heading
        // alone.
        const CReportColumn column(c.header, 2);
        EXPECT_EQ(column.GetKind(), c.kind) << c.kind;
        EXPECT_EQ(Line(L"", L"9.000", Zv("Pass")).GetText(column.GetKind()), c.cell) << c.kind;
    }
    // Built from a number, the values carry just a count. Zero is a real count and must show as
    // "0", while the maximum, never set, stays empty.
    const CReportRowValues count(std::uint32_t{0});
    EXPECT_EQ(count.GetText(CReportColumn::kCount), L"0") << "a count of 0 shows";
    EXPECT_EQ(count.GetText(CReportColumn::kMaxValue), L"");
    EXPECT_EQ(CReportRowValues(L"备注").GetNote(), L"备注");
}

// The red depends on the column being the verdict as well as on the word, so the failing word is
// placed in both columns of the first row.
TEST(GridReportPainter, AFailedVerdictIsRedAndOthersBlack)
{
    CReportTable table;
    CReportHeader header(Zv("ParamItem"));
    header.AddColumn(CReportColumn(Zv("MaxValue"), 2));
    header.AddColumn(CReportColumn(Zv("IsPass"), 2));
    table.AddHeader(header);
    CReportRow failed(L"频率 Hz", 2);
    failed.AddValues(Line(L"", Zv("Fail"), Zv("Fail")));  // the same word in a value column stays black
    table.AddRow(failed);
    CReportRow passed(L"电压", 2);
    passed.AddValues(Line(L"", L"230.5", Zv("Pass")));
    table.AddRow(passed);

    CGridReportPainter painter;
    // Two rows of kind 2 share 280 - 80 = 200 units, 100 each, and two columns of type 2 share 600
    // - 180 = 420, 210 each. The first verdict cell thus spans 390 to 600 across and 80 to 180
    // down.
    ASSERT_TRUE(painter.BeginPicture(600, 280));
    // The layout depends on the picture's size, so it is taken while the picture is open and
    // before EndPicture gives the recording away.
    const Layout layout = painter.ComputeLayout(table);
    ASSERT_EQ(painter.DrawGridReport(table), 0);
    gfx::Recording picture = painter.EndPicture();
    const gfx::Bitmap bitmap = Render(picture);
    // Cells: label, value, verdict per row.
    ASSERT_EQ(layout.cells.size(), 6u);
    // Cells run row by row: 0 to 2 are the failed row's label, value and verdict, 3 to 5 those of
    // the passed row.
    EXPECT_TRUE(layout.cells[2].failed);
    EXPECT_FALSE(layout.cells[1].failed);
    EXPECT_FALSE(layout.cells[5].failed);
    EXPECT_GT(CountColor(bitmap, layout.cells[2].rect, IsRed), 20) << "the failed verdict";
    EXPECT_EQ(CountColor(bitmap, layout.cells[1].rect, IsRed), 0);
    EXPECT_GT(CountColor(bitmap, layout.cells[1].rect, IsDark), 20);
    EXPECT_EQ(CountColor(bitmap, layout.cells[5].rect, IsRed), 0);
    EXPECT_GT(CountColor(bitmap, layout.cells[5].rect, IsDark), 20);
    EXPECT_GT(CountColor(bitmap, layout.cells[0].rect, IsDark), 20) << "the row label";
    // Coloured pixels alone do not show that the right characters were drawn, so the fonts are
    // also asked whether they have a glyph for each character.
    for (const std::wstring& text : {Zv("Fail"), std::wstring(L"频率 Hz 230.5")}) {
        EXPECT_EQ(gfx::MissingGlyphCount(text, report::UnitFont(L"黑体", 20, 700)), 0);
        EXPECT_EQ(gfx::MissingGlyphCount(text, report::UnitFont(L"Arial", 20)), 0);
    }
    // The point lies on the picture's left edge, at a height within the first row, which runs from
    // 80 to 180.
    EXPECT_TRUE(gfxtest::PixelNear(bitmap, 1, 140, gfx::Color{0, 0, 0})) << "the frame";
}

// FitFont must return a font with which the wrapped label fits the cell's height and no word is
// wider than the cell. Labels that already fit keep their size.
TEST(GridReportPainter, ALongRowLabelShrinksToStayWhole)
{
    // Serves only to supply a context for measuring; the picture itself is never rendered.
    gfx::Recording page(400, 200);
    std::unique_ptr<gfx::Context> g = page.NewContext();
    report::TextStyle style{report::UnitFont(L"黑体", 20, 700)};
    style.shrinkToFit = true;
    struct Case {
        std::wstring label;
        bool shrinks;
        double width;  // of the cell
        double height = 45.0;
    };
    const double name = CGridReportPainter::kNameWidth;
    // Measured in the unshrunk font, so a cell 4 units narrower is sure to be too narrow for this
    // word, while its height of 200 leaves the width as the one reason to shrink.
    const double fundamental = report::MeasureString(*g, L"Fundamental", style.font).width;
    for (const Case& c : {Case{L"Frequency (Hz)", false, name}, Case{L"Voltage negative-sequence unbalance (%)", true, name},
                          Case{L"频率(Hz)", false, name},
                          // Its lines fit the row's height, but its first word is wider than the cell.
                          Case{L"Fundamental voltage (V)", true, fundamental - 4, 200}}) {
        // Narrowed character by character for the failure messages only; characters beyond one
        // byte do not survive it.
        const std::string row(c.label.begin(), c.label.end());
        const gfx::Rect cell{0, 0, c.width, c.height};
        const gfx::Font font = report::FitFont(*g, c.label, cell, style);
        // Heights are compared by magnitude, since a font height may be negative by convention.
        EXPECT_EQ(std::fabs(font.height) < std::fabs(style.font.height), c.shrinks) << row;
        g->SetFont(font);
        // Starts with the cell's width and no height; the measuring call sets the height the
        // wrapped text needs without drawing it.
        gfx::Rect measured{cell.left, cell.top, cell.right, cell.top};
        g->DrawText(c.label, measured, gfx::TextFormat::WordBreak | gfx::TextFormat::CalcRect);
        EXPECT_LE(measured.Height(), cell.Height()) << row << ": the wrapped label fits its row";
        for (const wchar_t* word : {L"Fundamental", L"negative-sequence", L"Frequency"}) {
            if (c.label.find(word) != std::wstring::npos) {
                EXPECT_LE(g->TextExtent(word).width, cell.Width()) << row << ": a word is never broken";
            }
        }
    }
    // No readable size fits this label into 20 by 5, so the fitting has to stop at its lower
    // bound, half the style's size, even though the text then overflows.
    const gfx::Rect tiny{0, 0, 20, 5};
    EXPECT_GE(std::fabs(report::FitFont(*g, L"Voltage negative-sequence unbalance (%)", tiny, style).height),
              std::fabs(style.font.height) / 2.0)
        << "never below half the size";
}

// A heading just as wide as its cell ("Pass rate (%)" in its column) keeps off the
// cell's lines, taking a second line rather than touching them.
TEST(GridReportPainter, AHeadingKeepsOffItsCellsLines)
{
    // Just the label is drawn, without cell lines, so that every dark pixel found belongs to the
    // text.
    gfx::Bitmap bitmap(400, 120);
    gfx::Context g(bitmap);
    g.FillRect(gfx::Rect{0, 0, 400, 120}, gfx::Color{255, 255, 255});
    report::TextStyle style{report::UnitFont(L"黑体", 20, 700)};
    style.align = report::Align::Center;
    style.lineAlign = report::Align::Center;
    for (const std::wstring label : {L"Pass rate (%)", L"合格率(%)"}) {
        const double width = report::MeasureString(g, label, style.font).width;
        // The cell is 1 to 2 units wider than the text. A label 120.3 wide gets a cell of 122, and
        // centred on one line it would keep 0.85 on each side, less than the 2 asked for below.
        // The height of 100 leaves room for a second line.
        const gfx::Rect cell{100, 10, 100 + std::ceil(width) + 1, 110};
        // Clears the previous label, whose pixels would otherwise widen the measured extent.
        g.FillRect(gfx::Rect{0, 0, 400, 120}, gfx::Color{255, 255, 255});
        report::DrawLabel(g, label, cell, style);
        int left = -1;
        int right = -1;
        // Scans column by column from the left: the first column with a dark pixel sets left, and
        // each later one moves right, so one hit per column is enough.
        for (int x = 0; x < bitmap.Width(); ++x) {
            for (int y = 0; y < bitmap.Height(); ++y) {
                const gfx::Color c = bitmap.PixelAt(x, y);
                // The limit of 160 also takes in fairly light edge pixels, which makes the
                // measured extent stricter than solid strokes would.
                if (c.r < 160 && c.g < 160 && c.b < 160) {
                    left = left < 0 ? x : left;
                    right = x;
                    break;
                }
            }
        }
        const std::string name(label.begin(), label.end());
        // If nothing was drawn both bounds stay -1, and the check of the right side would pass
        // without meaning anything.
        ASSERT_GE(left, 0) << name;
        EXPECT_GE(left, cell.left + 2) << name << ": touches the cell's left line";
        EXPECT_LE(right, cell.right - 2) << name << ": touches the cell's right line";
    }
}

TEST(GridReportPainter, RowsOfSeveralLinesAreSplit)
{
    CReportTable table;
    CReportHeader header(L"参数");
    header.AddColumn(CReportColumn(Zv("MaxValue"), 1));
    table.AddHeader(header);
    // The single row gets all of 380 - 80 = 300 units whatever its weight, and its three lines
    // share them evenly.
    CReportRow row(L"电压", 3);
    for (const wchar_t* phase : {L"L1", L"L2", L"L3"}) {
        row.AddValues(Line(phase, L"230", L""));
    }
    table.AddRow(row);
    CGridReportPainter painter;
    ASSERT_TRUE(painter.BeginPicture(500, 380));
    const Layout layout = painter.ComputeLayout(table);
    // The row's label left of 130, then three lines of a third of its 300 units each.
    ASSERT_EQ(layout.cells.size(), 7u);
    EXPECT_EQ(layout.cells[0].text, L"电压");
    EXPECT_EQ(layout.cells[0].rect.right, 130.0);
    for (std::size_t k = 0; k < 3; ++k) {
        // After the row's own label at 0 the cells come in pairs, line label then value: 1 and 2
        // for L1, 3 and 4 for L2, 5 and 6 for L3.
        const CGridReportPainter::Cell& label = layout.cells[1 + 2 * k];
        EXPECT_EQ(label.text, (std::vector<std::wstring>{L"L1", L"L2", L"L3"})[k]);
        EXPECT_EQ(label.rect.left, 130.0);
        EXPECT_NEAR(label.rect.top, 80.0 + 100.0 * static_cast<double>(k), 1e-9);
        EXPECT_NEAR(label.rect.Height(), 100.0, 1e-9);
        EXPECT_EQ(layout.cells[2 + 2 * k].text, L"230");
    }
    EXPECT_EQ(painter.DrawGridReport(table), 0);
}

// Without a header the painter switches to a list: the label takes three sevenths of the width and
// the note of the row's first values the rest. Further values of a row are left out, hence four
// cells for two rows.
TEST(GridReportPainter, TablesWithoutHeaderAreLabelAndNotePairs)
{
    CReportTable table;
    CReportRow place(L"测试地点", 2);
    place.AddValues(CReportRowValues(L"一号变电站"));
    place.AddValues(CReportRowValues(L"not shown"));
    table.AddRow(place);
    CReportRow device(L"仪器", 2);
    device.AddValues(CReportRowValues(L"K7700"));
    table.AddRow(device);
    CGridReportPainter painter;
    ASSERT_TRUE(painter.BeginPicture(700, 200));
    const Layout layout = painter.ComputeLayout(table);
    EXPECT_TRUE(layout.list);
    // No header height is taken off here: two rows of weight 20 share the full 200, which gives 5
    // a unit.
    EXPECT_EQ(layout.rowUnit, 200.0 / 40.0);
    ASSERT_EQ(layout.cells.size(), 4u);
    EXPECT_EQ(layout.cells[0].rect.right, 300.0) << "three sevenths";
    EXPECT_EQ(layout.cells[1].text, L"一号变电站");
    EXPECT_EQ(layout.cells[3].text, L"K7700");
    EXPECT_EQ(painter.DrawGridReport(table), 1);
}

// Three ways to have nothing to share space by: a column type without weight, a header with
// neither columns nor rows, and a row of kind 0. Each must be reported as empty, which also avoids
// dividing by a weight sum of 0.
TEST(GridReportPainter, NoRowOrColumnWeightDrawsNothing)
{
    CReportHeader header(L"参数");
    header.AddColumn(CReportColumn(L"x", 7));  // no weight
    CReportTable noColumns;
    noColumns.AddHeader(header);
    CReportRow row(L"r", 2);
    row.AddValues(Line(L"", L"1", L""));
    noColumns.AddRow(row);
    CReportTable noRows;
    noRows.AddHeader(CReportHeader(L"参数"));
    CReportTable unweightedRows;
    unweightedRows.AddRow(CReportRow(L"r", 0));
    for (const CReportTable* table : {&noColumns, &noRows, &unweightedRows}) {
        CGridReportPainter painter;
        ASSERT_TRUE(painter.BeginPicture(300, 200));
        EXPECT_TRUE(painter.ComputeLayout(*table).empty);
        EXPECT_EQ(painter.DrawGridReport(*table), -1);
        gfx::Recording picture = painter.EndPicture();
        const gfx::Bitmap bitmap = Render(picture);
        // Render starts from white, so the grey of 230 must come from the picture itself, and any
        // other colour would be a line or text drawn in spite of the -1.
        EXPECT_EQ(gfxtest::CountOtherThan(bitmap, 0, 0, 300, 200, gfx::Color{230, 230, 230}), 0)
            << "only the picture's ground";
    }
    // Without BeginPicture there is no picture to draw on: drawing returns -1 and EndPicture
    // yields an empty recording.
    CGridReportPainter unstarted;
    EXPECT_EQ(unstarted.DrawGridReport(noColumns), -1);
    EXPECT_TRUE(unstarted.EndPicture().IsEmpty());
}

// The getters replace what the caller's vector held instead of appending, and return the number of
// entries copied; the adders return the new count.
TEST(GridReportPainter, ListsAreCopiedOutWhole)
{
    CReportRow row(L"r", 2);
    row.AddValues(CReportRowValues(L"a"));
    EXPECT_EQ(row.AddValues(CReportRowValues(L"b")), 2u);
    // The old entry must be gone afterwards: two values come back, the first being "a".
    std::vector<CReportRowValues> values = {CReportRowValues(L"old")};
    EXPECT_EQ(row.GetValues(values), 2u);
    EXPECT_EQ(values[0].GetNote(), L"a");
    CReportTable table;
    EXPECT_EQ(table.AddRow(row), 1u);
    // Starts with more entries than the table has, so a copy that merely overwrote from the front
    // would leave a second row behind.
    std::vector<CReportRow> rows = {row, row};
    EXPECT_EQ(table.GetRows(rows), 1u);
    std::vector<CReportHeader> headers = {CReportHeader(L"x")};
    EXPECT_EQ(table.GetHeaders(headers), 0u);
    EXPECT_TRUE(headers.empty());
}

}  // namespace
