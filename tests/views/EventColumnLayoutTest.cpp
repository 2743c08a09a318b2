// The alarm-event list's columns over a table of list widths, in each language, with
// the texts measured as the list measures them (in the toolkit's usual font): the
// limit values and times keep their texts whole at every width, the name takes what
// is left (its texts whole only where the list has room for all of them), and the
// columns fit the list, which then needs no scroll bar below them, down to the width
// where even the name's heading no longer fits beside the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "views/data/EventColumnLayout.h"

namespace {

using views::kAlarmNameColumn;

// The list's frame and its vertical scroll bar.
constexpr int kListChrome = 20;

TEST(EventColumnLayout, LimitValuesAndTimesStayWholeAndTheNameTakesTheRest) {
    gfx::Bitmap scratch(1, 1);
    gfx::Context context(scratch);
    const gfx::Font font = gfx::Font::FromPoints(L"Sans", 10.0);
    context.SetFont(font);
    const int paneWidths[] = {200, 300, 345, 420, 480, 546, 620, 800};
    for (const char* language : {"Chinese", "English"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(CZVResourceManager::SetResourceFile(platform::FromPath(
            std::filesystem::path(ONDRAVA_BUILD_PROGRAM_DIR) / "Language" / language / "Ondrava.xml")));
        const std::vector<std::vector<std::wstring>> texts = views::AlarmColumnTexts();
        ASSERT_EQ(texts.size(), 4u);
        // Each column as wide as its widest text, with the cell's room beside it.
        std::vector<int> needed{views::kPictureColumn};
        for (std::size_t column = 1; column < texts.size(); ++column) {
            ASSERT_GT(texts[column].size(), 1u) << "column " << column << " has no texts beside its heading";
            double widest = 0.0;
            for (const std::wstring& text : texts[column]) {
                EXPECT_EQ(gfx::MissingGlyphCount(text, font), 0) << platform::WideToUtf8(text);
                widest = std::max(widest, context.TextExtent(text).width);
            }
            needed.push_back(static_cast<int>(std::ceil(widest)) + views::kCellPadding);
        }
        const int least = static_cast<int>(std::ceil(context.TextExtent(texts[kAlarmNameColumn].front()).width)) +
                          views::kCellPadding;
        const int all = std::accumulate(needed.begin(), needed.end(), 0);
        const int others = all - needed[kAlarmNameColumn];

        for (const int pane : paneWidths) {
            SCOPED_TRACE("a pane " + std::to_string(pane) + " wide");
            const int inner = pane - kListChrome;
            const std::vector<int> widths = views::FitColumns(needed, kAlarmNameColumn, least, inner);
            ASSERT_EQ(widths.size(), needed.size());
            for (const std::size_t column : {std::size_t{0}, std::size_t{2}, std::size_t{3}}) {
                EXPECT_EQ(widths[column], needed[column]) << "column " << column << " does not hold its texts";
            }
            const int total = std::accumulate(widths.begin(), widths.end(), 0);
            if (inner >= others + least) {
                EXPECT_EQ(total, inner) << "the columns do not fill the list, or run past it";
            } else {
                EXPECT_EQ(widths[kAlarmNameColumn], least) << "the name gave up its heading";
                EXPECT_GT(total, inner);
            }
            EXPECT_EQ(widths[kAlarmNameColumn] >= needed[kAlarmNameColumn], inner >= all)
                << "the names are cut though the list has room, or whole though it has none";
        }
    }
    CZVResourceManager::SetResourceFile(L"");
}

// A column that yields beyond the table, or a list of no columns, is left as asked.
TEST(EventColumnLayout, NoYieldingColumnLeavesTheWidthsAsNeeded) {
    EXPECT_EQ(views::FitColumns({16, 100, 80}, 3, 40, 500), (std::vector<int>{16, 100, 80}));
    EXPECT_EQ(views::FitColumns({}, 0, 40, 500), std::vector<int>{});
}

// The field data's names wrap where the table is narrower than its texts: the values
// keep their width, the names share the rest by what they need, down to their
// longest words.
TEST(EventColumnLayout, WrappingColumnsGiveWayByWhatTheyNeedDownToTheirLongestWord) {
    const std::vector<bool> wraps{true, false, true, false};
    const std::vector<int> least{60, 0, 30, 0};
    struct Case {
        const char* row;
        int inner;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {"room for all", 600, {200, 100, 100, 100}},
        {"exactly the room", 500, {200, 100, 100, 100}},
        {"a hundred short: the names give it up two to one", 400, {133, 100, 66, 100}},
        {"far too narrow: the longest words stay whole", 220, {60, 100, 30, 100}},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(views::FitWrappingColumns({200, 100, 100, 100}, wraps, least, row.inner), row.widths) << row.row;
    }
}

}  // namespace
