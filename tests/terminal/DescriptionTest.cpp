/*
 * Tests the readers that turn a recording's description files into the texts and masks of
 * BasicInfo, and the tables behind them. The reader tests write a small file into a temporary
 * folder, call one reader and compare both its result and the fields it filled, since a result of
 * 0 does not always mean that nothing was filled. The item list, view and wiring code tests call
 * their functions directly, without files. The last test reads the itemInfo.ini beside the program
 * and holds it against the sizes compiled into the code.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "TerminalTestSupport.h"
#include "core/Ini.h"
#include "lib/convert/ItemNameTable.h"
#include "platform/base/ProgramFolder.h"
#include "terminal/FolderDescription.h"
#include "terminal/ItemViewTable.h"
#include "terminal/StatisticItems.h"
#include "terminal/Wiring.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"
#include "tools/gen/DescriptionFiles.h"

namespace {

using terminaltest::Wide;

// Keeps TZ at UTC for as long as the fixture lives. The expected texts are fixed, and 1710498600
// reads as 10:30 only in that zone.
class UtcTime : public ::testing::Test {
protected:
    const testsupport::ScopedEnvironment m_zone{"TZ", "UTC"};
};

using RecordInfoTest = UtcTime;

TEST_F(RecordInfoTest, StartAndEndTexts)
{
    testsupport::TempDir dir;
    gen::RecordInfo info;
    info.start = {2024, 3, 15, 8, 30, 5, 250};
    ASSERT_TRUE(gen::RecordInfoDocument(info).Write(dir / "recordinfo.cfg", {}));
    BasicInfo basic;
    const std::int64_t end = 1710498600;  // 2024-03-15 10:30:00 UTC
    // The third argument moves the start by seconds: 08:30:05 plus 600 is 08:40:05. The end is
    // passed in as whole seconds, so it has no milliseconds of its own and takes the start's 250.
    ASSERT_EQ(ReadRecordInfo(Wide(dir / "recordinfo.cfg"), basic, 600, end), 1);
    EXPECT_EQ(basic.startText, L"2024-03-15 08:40:05.250") << "moved on by interval x first record";
    EXPECT_EQ(basic.endText, L"2024-03-15 10:30:00.250") << "the end carries the start's milliseconds";
    EXPECT_EQ(basic.userName, L"张工") << "GBK text decoded";
    EXPECT_EQ(basic.deviceType, L"K7700");

    // A start moved beyond any representable time prints as fields the conversion
    // could not produce, rather than wrapping round.
    ASSERT_EQ(ReadRecordInfo(Wide(dir / "recordinfo.cfg"), basic, std::numeric_limits<std::int64_t>::max(), end), 1);
    // Year -001, month 00 and -1 for day, hour, minute and second. The milliseconds are not part
    // of the conversion and still show the file's 250.
    EXPECT_EQ(basic.startText, L"-001-00--1 -1:-1:-1.250");
}

TEST_F(RecordInfoTest, EdgeCases)
{
    // A result of 0 goes with both texts empty: a missing time field stops the reader before it
    // fills them.
    struct Case {
        const char* name;
        const wchar_t* removeKey;
        int year;
        int result;
        const wchar_t* startText;
        const wchar_t* deviceType;
    };
    // A missing device type is no failure but falls back to K7700. Years above 2100 are read as
    // they stand; the upper limit belongs to the description check, not to this reader.
    const Case cases[] = {
        {"missing millisecond", L"StartTimeMilliSecond", 2024, 0, L"", L""},
        {"missing year", L"StartTimeYear", 2024, 0, L"", L""},
        {"missing device type", L"DeviceType", 2024, 1, L"2024-03-15 08:30:00.000", L"K7700"},
        {"year 2101", nullptr, 2101, 1, L"2101-03-15 08:30:00.000", L"K7800"},
        {"year 2400", nullptr, 2400, 1, L"2400-03-15 08:30:00.000", L"K7800"},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        gen::RecordInfo info;
        info.start = {c.year, 3, 15, 8, 30, 0, 0};
        // Differs from the fallback K7700, so the rows show whether the type came from the file.
        info.deviceType = L"K7800";
        gen::IniDocument document = gen::RecordInfoDocument(info);
        if (c.removeKey != nullptr) {
            // Without this check a misspelt key would remove nothing and the row would test a
            // whole file.
            ASSERT_TRUE(document.Remove(L"cfg", c.removeKey)) << c.name;
        }
        ASSERT_TRUE(document.Write(dir / "recordinfo.cfg", {}));
        BasicInfo basic;
        EXPECT_EQ(ReadRecordInfo(Wide(dir / "recordinfo.cfg"), basic, 0, 0), c.result) << c.name;
        EXPECT_EQ(basic.startText, c.startText) << c.name;
        EXPECT_EQ(basic.deviceType, c.deviceType) << c.name;
    }
}

// A damaged start time far past the year 2^31 - 1: its year does not fit an int once
// 1900 is added, and it is shown as no time. (Found by the description fuzz target.)
TEST(RecordTime, YearBeyondAnIntIsNoTime)
{
    // The conversion to calendar fields can still succeed here, as tm_year counts from 1900: about
    // 2147482100 fits below 2147483647. Adding the 1900 back is the step that would overflow.
    const std::int64_t farFuture = 67767987341572560;  // about the year 2147484000
    EXPECT_EQ(FormatRecordTime(&farFuture, 0), FormatRecordTime(nullptr, 0));
    // Zero seconds is a real time, the epoch; "no time" is told by the null pointer and not by the
    // value 0.
    const std::int64_t valid = 0;
    EXPECT_NE(FormatRecordTime(&valid, 0), FormatRecordTime(nullptr, 0));
}

TEST(SysInfor, RatioTexts)
{
    // pt1 and ct1 are the direct ratios; left and right are divided when the direct one is not
    // usable. The voltage is the PT ratio times u.
    struct Case {
        const char* name;
        const wchar_t *pt1, *ptLeft, *ptRight, *ct1, *ctLeft, *ctRight, *u;
        const wchar_t *ptRatio, *ctRatio, *voltage;
    };
    // In the first row 100.0456 is cut to 100.04, where rounding would give 100.05, yet the
    // voltage uses the uncut ratio: 100.0456 x 57.74 = 5776.63, while 100.04 would give 5776.31.
    // In the second, CT1 of 0.2 is passed over as 0 is, and 600 / 5 gives 120.00. In the third a
    // right side of 0 makes the ratio unknown, and the voltage with it.
    const Case cases[] = {
        {"direct ratios cut after two decimals", L"100.0456", L"1", L"1", L"120.5", L"1", L"1", L"57.74", L"100.04",
         L"120.5", L"5776.63"},
        {"ratios from left and right", L"0", L"10000", L"100", L"0.2", L"600", L"5", L"57.74", L"100.00", L"120.00",
         L"5774.00"},
        {"zero divisors", L"0", L"10000", L"0", L"0", L"0", L"0", L"57.74", L"unknown", L"unknown", L"unknown"},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        gen::RecordSet set;
        set.pt1 = c.pt1;
        set.pt1Left = c.ptLeft;
        set.pt1Right = c.ptRight;
        set.ct1 = c.ct1;
        set.ct1Left = c.ctLeft;
        set.ct1Right = c.ctRight;
        set.u = c.u;
        ASSERT_TRUE(gen::RecordSetDocument(set).Write(dir / "recordset.ini", {}));
        BasicInfo basic;
        // Unknown ratios are no failure: the zero divisor row also expects 1.
        EXPECT_EQ(ReadSysInfor(Wide(dir / "recordset.ini"), basic), 1) << c.name;
        EXPECT_EQ(basic.ptRatioText, c.ptRatio) << c.name;
        EXPECT_EQ(basic.ctRatioText, c.ctRatio) << c.name;
        EXPECT_EQ(basic.voltageText, c.voltage) << c.name;
        EXPECT_EQ(basic.ptText, L"10kV/100V") << c.name;
    }

    testsupport::TempDir dir;
    gen::IniDocument document = gen::RecordSetDocument({});
    // One missing text is enough for a result of 0; the others keep their defaults.
    document.Remove(L"SysInfor", L"MVA");
    document.Write(dir / "recordset.ini", {});
    BasicInfo basic;
    EXPECT_EQ(ReadSysInfor(Wide(dir / "recordset.ini"), basic), 0) << "an empty text fails";
}

// A voltage of sixty-one digits before the point: its text is written whole, never
// past the end of a buffer.
TEST(SysInfor, VoltageOfManyDigits)
{
    testsupport::TempDir dir;
    // Written as raw text because the generator would close the section header. The reader has to
    // accept the header without its bracket and a last line without a line end, or the voltage
    // below could not be computed.
    const auto file = dir.Write("recordset.ini",
                                "[SysInfor\nPT1=1066666666666666666666666666666666666666666666666666666666660\nU=5");
    BasicInfo basic;
    EXPECT_EQ(ReadSysInfor(Wide(file), basic), 0) << "the other texts are missing";
    // PT1 times 5. About sixteen digits are exact, as far as a double carries; the rest are those
    // of its binary value written out in full. The text is filled although the result is 0.
    EXPECT_EQ(basic.voltageText, L"5333333333333333539147285819714727643234763208569899184029696.00");
}

TEST(ItemList, FormsOfTheItemKey)
{
    struct Case {
        const wchar_t* text;
        std::vector<std::uint32_t> expected;
    };
    std::vector<std::uint32_t> all;
    // 461 is the last item of the unbroken range; ItemToView knows 461 but not 462.
    for (std::uint32_t id = 1; id <= 461; ++id) {
        all.push_back(id);
    }
    // 1000 anywhere in the list stands for all items and replaces the others. Blanks round a
    // number are ignored. A comma closes a piece, so "1,7," has no third one, while "1,,7" has an
    // empty middle piece that becomes 0 and "," is a single 0. Text that is no number also gives
    // 0, but "***" gives an empty list.
    const Case cases[] = {
        {L"1,2,1000,5", all},
        {L" 1 , 25,26 ,7", {1, 25, 26, 7}},
        {L"1,7,", {1, 7}},
        {L"1,,7", {1, 0, 7}},
        {L"", {}},
        {L"***", {}},
        {L",", {0}},
        {L"x", {0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseItemList(c.text), c.expected) << "\"" << platform::WideToUtf8(c.text) << "\"";
    }
}

TEST(ItemViewTable, BothDirections)
{
    struct Case {
        std::uint32_t item;
        int found;
        std::uint32_t view;
    };
    // Within a family the view grows with the item: 25 is view 2000, so 30 is 2000 + 5 and 74 is
    // 2000 + 49. Items 7 and 1000 share view 13017.
    const Case cases[] = {{1, 1, 1},         {7, 1, 13017},      {14, 1, 15},        {24, 1, 25},
                          {30, 1, 2005},     {74, 1, 2049},      {159, 1, 4034},     {209, 1, 5049},
                          {211, 1, 6001},    {448, 1, 12049},    {461, 1, 13012},    {1000, 1, 13017},
                          {0, 0, 0},         {462, 0, 0},        {999, 0, 0}};
    for (const Case& c : cases) {
        std::uint32_t view = 0;
        EXPECT_EQ(ItemToView(c.item, &view), c.found) << "item " << c.item;
        if (c.found != 0) {
            EXPECT_EQ(view, c.view) << "item " << c.item;
        }
    }
    std::uint32_t item = 0;
    // The two directions are not inverses: item 30 gives view 2005, but 2005 leads back to no
    // item.
    EXPECT_EQ(ViewToItem(2005, &item), 0) << "only family heads map back";
    ASSERT_EQ(ViewToItem(13017, &item), 1);
    EXPECT_EQ(item, 7u) << "the first match wins";
    ASSERT_EQ(ViewToItem(2000, &item), 1);
    EXPECT_EQ(item, 25u);
}

TEST(Wiring, TableCellsAndCodes)
{
    // The mask has one bit per phase, with bit 3 for N: 15 is all four, 7 the three without N, 9
    // the first and N, 11 the first two and N.
    struct Case {
        int category, subtype;
        std::uint32_t mask;
    };
    for (const Case c : {Case{4, 2, 15}, Case{1, 1, 9}, Case{3, 4, 7}, Case{0, 0, 15}, Case{2, 1, 11}}) {
        testsupport::TempDir dir;
        gen::RecordSet set;
        set.category = c.category;
        set.subConnectType = c.subtype;
        gen::RecordSetDocument(set).Write(dir / "recordset.ini", {});
        BasicInfo basic;
        // A value that no row expects, so a reader that leaves the mask alone is noticed.
        basic.phaseMask = 99;
        EXPECT_EQ(ReadWiring(Wide(dir / "recordset.ini"), basic), 1);
        EXPECT_EQ(basic.phaseMask, c.mask) << c.category << "/" << c.subtype;
    }
    EXPECT_EQ(LookupWiring(3, 4).nameId, LookupWiring(3, 2).nameId);
    EXPECT_EQ(LookupWiring(4, 2).nameId, 10281u);

    testsupport::TempDir dir;
    gen::RecordSet set;
    // A category without a wiring of its own: the mask and name set beforehand must come through
    // unchanged.
    set.category = 5;
    gen::RecordSetDocument(set).Write(dir / "recordset.ini", {});
    BasicInfo basic;
    basic.phaseMask = 99;
    basic.wiringName = L"kept";
    ReadWiring(Wide(dir / "recordset.ini"), basic);
    EXPECT_EQ(basic.phaseMask, 99u) << "category 5 leaves the wiring";
    EXPECT_EQ(basic.wiringName, L"kept");

    struct CodeCase {
        std::uint32_t code, mask;
    };
    // Two functions answer for the same code and must agree on the mask. Several codes share one:
    // 33, 34 and 35 all give 7, and 0, 3 and 51 all give 9.
    for (const CodeCase c : {CodeCase{3, 9}, CodeCase{0, 9}, CodeCase{2, 1}, CodeCase{17, 11}, CodeCase{33, 7},
                             CodeCase{34, 7}, CodeCase{35, 7}, CodeCase{50, 15}, CodeCase{51, 9}}) {
        std::wstring name;
        std::uint32_t mask = 0;
        EXPECT_EQ(GetWiringChannels(c.code, name, mask), 1);
        EXPECT_EQ(mask, c.mask) << "code " << c.code;
        EXPECT_EQ(WiringPhaseMask(c.code), c.mask) << "code " << c.code;
    }
}

// The shipped itemInfo.ini must describe every item as the block layout sizes it:
// Channel values per kind, times the number of kinds.
TEST(ItemInfo, AgreesWithTheBlockLayout)
{
    const std::wstring file = Wide(platform::ProgramFolder() / "itemInfo.ini");
    CIni ini(file);
    // Every single item and family head the conversion names.
    for (const auto& [head, section] : convertix::ItemNames()) {
        const std::uint32_t id = static_cast<std::uint32_t>(head);
        const std::string name = platform::WideToUtf8(section);
        // The default 0xFFFFFFFF turns into -1 as an int, so a missing key fails the lower bounds
        // below instead of passing for a large number.
        const int channel = static_cast<int>(ini.GetUInt(section.c_str(), L"Channel", 0xFFFFFFFFu));
        const int kinds = static_cast<int>(ini.GetUInt(section.c_str(), L"StaticsType", 0xFFFFFFFFu));
        const int view = static_cast<int>(ini.GetUInt(section.c_str(), L"View", 0xFFFFFFFFu));
        // Fatal, as the size computed below means nothing with a missing Channel or StaticsType.
        ASSERT_GE(channel, 1) << name;
        ASSERT_GE(kinds, 0) << name;
        EXPECT_LE(kinds, 3) << name;
        EXPECT_TRUE(view >= 0 && view <= 5) << name;
        EXPECT_GE(static_cast<int>(ini.GetUInt(section.c_str(), L"DataType", 0xFFFFFFFFu)), 0) << name;
        EXPECT_GE(static_cast<int>(ini.GetUInt(section.c_str(), L"Sequence", 0xFFFFFFFFu)), 0) << name;
        // StaticsType 0 counts as one kind: Channel 4 gives 4 values with 0 kinds and 12 with 3.
        EXPECT_EQ(static_cast<std::uint32_t>(channel * (kinds > 0 ? kinds : 1)), StatisticItemSize(id)) << name;
        const ItemValueLayout* layout = StatisticItemLayout(id);
        // Must be fatal, because the layout is dereferenced next.
        ASSERT_NE(layout, nullptr) << name;
        if (kinds > 0) {
            EXPECT_EQ(layout->subValues.size(), static_cast<std::size_t>(kinds)) << name;
        }
    }
}

}  // namespace
