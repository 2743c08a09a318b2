// The transient-event list's rows from a generated folder: order, side-file texts,
// the mark on a record without its side file, on one whose data file is shorter than
// its configuration and on one whose configuration cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "terminal/ComtradeModel.h"
#include "tests/support/TempDir.h"
#include "tests/views/EventViewsTestSupport.h"
#include "tools/gen/ComtradeRecord.h"
#include "views/data/ComtradeListManager.h"

namespace {

TEST(ComtradeList, RowsInTimeThenPathOrderWithSideFileTexts)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(eventtest::WriteEventFolder(dir.Path()));
    gen::ComtradeOptions cut;
    cut.first.minute += 2;
    cut.infFirst = 2;
    cut.infSecond = 1;
    cut.defect = gen::ComtradeDefect::TruncatedDat;
    ASSERT_TRUE(gen::WriteComtradeRecord(dir / "COMTRADE" / "004" / gen::ComtradeRecordName("TR", cut.first), cut));
    gen::ComtradeOptions unreadable;
    unreadable.first.minute += 3;
    unreadable.infFirst = 1;
    unreadable.infSecond = 3;
    std::filesystem::path cfg = dir / "COMTRADE" / "005" / gen::ComtradeRecordName("TR", unreadable.first);
    ASSERT_TRUE(gen::WriteComtradeRecord(cfg, unreadable));
    cfg += ".CFG";
    std::filesystem::remove(cfg);
    std::filesystem::create_directory(cfg);
    CComtradeModel model;
    model.CreateAnalysis(0);
    auto selection = eventtest::WholeSelection();
    CCtrlItem open{ctrl::kOpenComtrade, reinterpret_cast<std::uintptr_t>(selection.data()), 0,
                   eventtest::Wide(dir.Path())};
    model.OpenData(&open);

    CComtradeListManager lines;
    model.GetData(0, 0, 0, 0, 0, reinterpret_cast<QueryWord>(static_cast<IZVDataManager*>(&lines)));
    ASSERT_EQ(lines.Count(), 6u);
    // The listing's own order puts the later record of "001" before "002"'s; given in
    // the reverse order, the lines are the same.
    std::vector<CComtradeListItem> reversed;
    for (std::size_t line = lines.Count(); line-- > 0;) {
        reversed.push_back(lines.Record(line));
    }
    CComtradeListManager fromReversed;
    fromReversed.TakeRecords(std::make_shared<const std::vector<CComtradeListItem>>(std::move(reversed)));
    std::vector<CComtradeListRow> rows;
    for (std::size_t line = 0; line < lines.Count(); ++line) {
        rows.push_back(lines.Row(line));
        EXPECT_EQ(fromReversed.Record(line).path, lines.Record(line).path) << "line " << line;
    }

    struct Case {
        std::wstring name;
        std::wstring kind;
        std::wstring phase;
        std::wstring time;
    };
    const Case expected[] = {
        {L"/COMTRADE/001/TR_20230405_101530_123.CFG", L"电压暂降", L"L2", L"2023-04-05 10:15:30.123"},
        {L"/COMTRADE/002/TR_20230405_101530_123.CFG", L"电压中断", L"L1", L"2023-04-05 10:15:30.123"},
        {L"/COMTRADE/001/TR_20230405_101531_123.CFG", L"电压暂升", L"L3", L"2023-04-05 10:15:31.123"},
        {L"/COMTRADE/003/TR_20230405_101630_123.CFG", L"未知类型", L"", L"2023-04-05 10:16:30.123 (缺.INF)"},
        {L"/COMTRADE/004/TR_20230405_101730_123.CFG", L"电压暂降", L"L1", L"2023-04-05 10:17:30.123 (已损坏：数据不完整)"},
        {L"/COMTRADE/005/TR_20230405_101830_123.CFG", L"电压暂升", L"L3", L"2023-04-05 10:18:30.123 (无法读取)"},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].name, expected[i].name) << "line " << i;
        EXPECT_EQ(ComtradeListCellText(rows[i], 0), expected[i].kind) << "line " << i;
        EXPECT_EQ(ComtradeListCellText(rows[i], 1), expected[i].phase) << "line " << i;
        EXPECT_EQ(ComtradeListCellText(rows[i], 2), expected[i].time) << "line " << i;
    }
    // A kind of no known number is named as the reports count it; a phase of none
    // leaves its cell empty.
    for (const std::int32_t kind : {5, 7, 99, 0, -3}) {
        CComtradeListRow odd = rows[0];
        odd.kind = kind;
        odd.phase = 4;
        EXPECT_EQ(ComtradeListCellText(odd, 0), L"未知类型") << "kind " << kind;
        EXPECT_EQ(ComtradeListCellText(odd, 1), L"") << "kind " << kind;
        EXPECT_EQ(ComtradeListCellText(odd, 3), L"") << "kind " << kind;
    }
}

}  // namespace
