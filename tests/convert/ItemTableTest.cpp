/*
 * Checks how item ids become names and how statistic.cfg and itemInfo.ini become the description a
 * conversion works from. The first tests cover the id table and the parsing of id lists; the later
 * ones generate a statistic folder, change one of the two files and compare the result code, the
 * items read and the reported fault. Changes to statistic.cfg go through Terminal::EditCfg, which
 * starts again from the generated state, so the rows of a table do not affect each other. Changes
 * to itemInfo.ini go into a temporary program folder that an environment variable selects while
 * the test reads.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "ConvertTestSupport.h"
#include "lib/convert/ConvertDescription.h"
#include "lib/convert/ItemNameTable.h"
#include "platform/base/Encoding.h"
#include "platform/base/ProgramFolder.h"
#include "tests/support/ProgramFolderFixture.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

namespace {

using convertix::NameOfItem;

// A family such as ESIN_V_HARM takes consecutive ids: 25 is member 1, so 26 is member 2 and 74 is
// member 50. The name carries the member's number, while the section stays that of member 1. The
// rows sit mostly at the edges of families, where a range that is off by one would show, and at
// ids just outside 1 to 461.
TEST(ConvertItemTable, NamesItemsAndFamilyMembers)
{
    struct Case {
        int id;
        const wchar_t* name;     // null: no statistic item
        const wchar_t* section;
    };
    const Case cases[] = {
        {1, L"ESIN_VRMS", L"ESIN_VRMS"},
        {7, L"ESIN_FREQ", L"ESIN_FREQ"},
        {25, L"ESIN_V_HARM_1", L"ESIN_V_HARM_1"},
        {26, L"ESIN_V_HARM_2", L"ESIN_V_HARM_1"},
        {74, L"ESIN_V_HARM_50", L"ESIN_V_HARM_1"},
        {159, L"ESIN_V_HIHARM_35", L"ESIN_V_HIHARM_1"},
        {160, L"ESIN_V_SUBHARM_1", L"ESIN_V_SUBHARM_1"},
        {210, L"ESIN_A_THD", L"ESIN_A_THD"},
        {211, L"ESIN_A_DC", L"ESIN_A_DC"},
        {396, L"ESIN_A_SUBHARM_50", L"ESIN_A_SUBHARM_1"},
        {448, L"ESIN_W_HARM_50", L"ESIN_W_HARM_1"},
        {461, L"ESIN_UNBAL", L"ESIN_UNBAL"},
        {0, nullptr, nullptr},
        {462, nullptr, nullptr},
        {1000, nullptr, nullptr},
        {-25, nullptr, nullptr},
    };
    // The table has far fewer entries than the 461 ids it serves, so a family cannot have an entry
    // for each member.
    EXPECT_EQ(convertix::ItemNames().size(), 50u);
    for (const Case& c : cases) {
        const auto name = NameOfItem(c.id);
        if (c.name == nullptr) {
            EXPECT_FALSE(name) << "id " << c.id;
            // A null name means the lookup has to come back empty, so there is nothing to
            // dereference below.
            continue;
        }
        ASSERT_TRUE(name) << "id " << c.id;
        EXPECT_EQ(name->name, c.name) << "id " << c.id;
        EXPECT_EQ(name->section, c.section) << "id " << c.id;
    }
    // The rows above sample the ids; this loop finds a gap between two families that no row
    // touches.
    for (int id = 1; id <= 461; ++id) {
        EXPECT_TRUE(NameOfItem(id)) << "every statistic item has a name: " << id;
    }
}

// Blanks and tabs around a number are ignored, and a comma at the end adds nothing. An empty piece
// between commas or a piece that is no number becomes 0, an id without a name, so the bad piece
// stays visible to whoever checks the list. The id 1000 stands for the whole range 1 to 461 and
// replaces the list it appears in: "5, 1000, 3" gives the 461 ids in order, without 5 and 3 in
// front or behind.
TEST(ConvertItemTable, ParsesItemTexts)
{
    struct Case {
        const wchar_t* text;
        std::vector<int> ids;
    };
    std::vector<int> all;
    for (int id = 1; id <= 461; ++id) {
        all.push_back(id);
    }
    const Case cases[] = {
        {L" 1, 25 ,26,\t7", {1, 25, 26, 7}},
        {L"1,2,", {1, 2}},
        {L"1,,2", {1, 0, 2}},
        {L"x", {0}},
        {L"", {}},
        {L"1000", all},
        {L"5, 1000, 3", all},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(convertix::ParseItemIds(c.text), c.ids) << "text \"" << platform::WideToUtf8(c.text) << "\"";
    }
}

// What the reading of statistic.cfg and itemInfo.ini gives, key by key.
TEST(ConvertDescription, ReadsGeometryItemsAndRefusesWhatDoesNotDescribeTheBlocks)
{
    gen::StatisticFolderOptions options;
    // Ids 25 and 26 belong to one family, and 7 comes after them, so the checks below also show
    // that items keep the order of the Item key and are not sorted by id.
    options.items = {1, 25, 26, 7, 461};
    options.records = 4;
    converttest::Terminal terminal(options);
    const std::wstring blockSize = std::to_wstring(gen::BlockSizeOf(options.items));
    struct Case {
        const char* row;
        std::function<void(gen::IniDocument&)> edit;
        int result;
    };
    // Result 0 accepts the file, and the other codes tell refusals apart: 5 for a missing
    // BlockTypeCount, 11 for a BlockSize that is present but out of range, and 2 for the remaining
    // faults here. A missing BlockSize is therefore 2 while -4 is 11. BlockCountPerFile may be
    // absent.
    const Case cases[] = {
        {"as generated", [](gen::IniDocument&) {}, 0},
        {"no BlockCountPerFile", [](gen::IniDocument& d) { d.Remove(L"cfg", L"BlockCountPerFile"); }, 0},
        {"blanks in Item", [](gen::IniDocument& d) { d.Set(L"cfg", L"Item", L" 1, 25 ,26 , 7,461,"); }, 0},
        {"no BlockTypeCount", [](gen::IniDocument& d) { d.Remove(L"cfg", L"BlockTypeCount"); }, 5},
        {"records of four blocks", [](gen::IniDocument& d) { d.Set(L"cfg", L"BlockTypeCount", L"4"); }, 0},
        {"records of two blocks", [](gen::IniDocument& d) { d.Set(L"cfg", L"BlockTypeCount", L"2"); }, 2},
        {"records of no block", [](gen::IniDocument& d) { d.Set(L"cfg", L"BlockTypeCount", L"0"); }, 2},
        {"no BlockSize", [](gen::IniDocument& d) { d.Remove(L"cfg", L"BlockSize"); }, 2},
        // A size no terminal writes is a damaged description, not a missing item.
        {"negative BlockSize", [](gen::IniDocument& d) { d.Set(L"cfg", L"BlockSize", L"-4"); }, 11},
        {"BlockSize past what the key holds", [](gen::IniDocument& d) { d.Set(L"cfg", L"BlockSize", L"4294967295"); },
         11},
        {"no BlockCount", [](gen::IniDocument& d) { d.Remove(L"cfg", L"BlockCount"); }, 2},
        {"no Item", [](gen::IniDocument& d) { d.Remove(L"cfg", L"Item"); }, 2},
        {"Item ***", [](gen::IniDocument& d) { d.Set(L"cfg", L"Item", L"***"); }, 2},
        {"Item of commas", [](gen::IniDocument& d) { d.Set(L"cfg", L"Item", L","); }, 2},
        {"unknown id", [](gen::IniDocument& d) { d.Set(L"cfg", L"Item", L"1,25,26,7,461,999"); }, 2},
        {"empty piece (id 0)", [](gen::IniDocument& d) { d.Set(L"cfg", L"Item", L"1,25,,26,7,461"); }, 2},
        {"repeated id", [](gen::IniDocument& d) { d.Set(L"cfg", L"Item", L"1,25,26,7,461,1"); }, 2},
        {"BlockSize off by one value", [&](gen::IniDocument& d) { d.Set(L"cfg", L"BlockSize", blockSize + L"4"); }, 2},
    };
    for (const Case& c : cases) {
        terminal.EditCfg(c.edit);
        convertix::ConvertDescription description;
        // A wrong code ends the whole test, not just this row, because the checks further down
        // rely on a description that was read as expected.
        ASSERT_EQ(convertix::ReadConvertDescription(terminal.Statistic(), description), c.result) << c.row;
        if (c.result != 0) {
            continue;
        }
        EXPECT_EQ(description.blockCount, 4) << c.row;
        // The total is records times block size times three blocks. The row with BlockTypeCount=4
        // expects the same figure, so a fourth block in each record is not counted.
        EXPECT_EQ(description.total, 4LL * static_cast<long long>(gen::BlockSizeOf(options.items)) * 3) << c.row;
        // The size is asserted before the loop and the checks below index into the items.
        ASSERT_EQ(description.items.size(), 5u) << c.row;
        const std::vector<std::wstring> names = {L"ESIN_VRMS", L"ESIN_V_HARM_1", L"ESIN_V_HARM_2", L"ESIN_FREQ",
                                                 L"ESIN_UNBAL"};
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(description.items[i].name, names[i]) << c.row;
        }
        // Id 26 is described by the section of its family's first member.
        EXPECT_EQ(description.items[2].channel, 4) << c.row;
        EXPECT_EQ(description.items[2].staticsType, 3) << c.row;
        // Index 3 is id 7, the frequency, whose section gives other values than the harmonics; a
        // reader that carried the previous item's values over would fail here.
        EXPECT_EQ(description.items[3].channel, 1) << c.row;
        EXPECT_EQ(description.items[3].staticsType, 0) << c.row;
    }
}

// ReadItemDescription returns 0 both for a section that lacks a key, here StaticsType, and for a
// section that is not there at all. Keys read before the missing one stay in the record, so a
// caller has to look at the result before it uses the fields.
TEST(ConvertDescription, AnItemWithoutDescriptionIsRefused)
{
    testsupport::PrepareProgramFolder();
    testsupport::TempDir program;
    program.Write("itemInfo.ini", "[ESIN_VRMS]\nChannel=4\nDataType=0\nSequence=1\n");
    // Set after PrepareProgramFolder, so that the variable names the one-section folder when the
    // reads below run.
    const testsupport::ScopedEnvironment programFolder(platform::kProgramFolderVariable,
                                                      platform::PathToUtf8(program.Path()));
    convertix::ItemRecord record;
    EXPECT_EQ(convertix::ReadItemDescription(L"ESIN_VRMS", record), 0);
    EXPECT_EQ(record.channel, 4) << "the values before the missing key are kept";
    EXPECT_EQ(record.staticsType, -1);
    EXPECT_EQ(convertix::ReadItemDescription(L"ESIN_FREQ", record), 0);
}

// An item that itemInfo.ini does not describe (here the frequency) is listed without
// values: the folder converts when the described items fill the block, and is
// refused when the block holds values that no description accounts for.
TEST(ConvertDescription, AnUndescribedItemIsListedWithoutValues)
{
    // The frequency stands between two described items, so the test also shows that an item
    // without values keeps its place in the list.
    gen::StatisticFolderOptions options;
    options.items = {1, 7, 25};
    options.records = 4;
    converttest::Terminal terminal(options);

    // The shipped itemInfo.ini without its frequency section.
    std::string info = testsupport::ReadAll(platform::ProgramFolder() / "itemInfo.ini");
    const std::size_t section = info.find("[ESIN_FREQ]");
    ASSERT_NE(section, std::string::npos);
    const std::size_t next = info.find('[', section + 1);
    // A section runs from its header to the next '[' or, if it is the last one, to the end of the
    // text.
    info.erase(section, next == std::string::npos ? std::string::npos : next - section);
    testsupport::TempDir program;
    program.Write("itemInfo.ini", info);
    const testsupport::ScopedEnvironment programFolder(platform::kProgramFolderVariable,
                                                      platform::PathToUtf8(program.Path()));

    struct Case {
        const char* row;
        std::uint32_t blockSize;
        int result;
    };
    const Case cases[] = {
        {"the described items fill the block", gen::BlockSizeOf({1, 25}), 0},
        {"the block also holds the frequency", gen::BlockSizeOf(options.items), 2},
    };
    for (const Case& c : cases) {
        // Only BlockSize changes; the Item key still lists 1, 7 and 25 in both rows.
        terminal.EditCfg([&](gen::IniDocument& d) { d.Set(L"cfg", L"BlockSize", std::to_wstring(c.blockSize)); });
        convertix::ConvertDescription description;
        EXPECT_EQ(convertix::ReadConvertDescription(terminal.Statistic(), description), c.result) << c.row;
        if (c.result != 0) {
            continue;
        }
        ASSERT_EQ(description.items.size(), 3u) << c.row;
        EXPECT_EQ(description.items[1].id, 7) << c.row;
        EXPECT_EQ(description.items[1].name, L"ESIN_FREQ") << c.row;
        EXPECT_LT(description.items[1].staticsType, 0) << c.row << ": no values";
        // A value takes 4 bytes. The frequency adds none to the sum, so the items' values come to
        // exactly the block size of ids 1 and 25.
        EXPECT_EQ(convertix::ValuesPerBlock(description.items) * 4, c.blockSize) << c.row;
    }
}

// What the conversion refuses of "statistic.cfg" is named: the key, its value and
// why, for each key the reading checks.
TEST(ConvertDescription, NamesTheKeyOfStatisticCfgItRefuses)
{
    using convertix::FaultReason;
    gen::StatisticFolderOptions options;
    options.items = {1, 7, 25};
    options.records = 4;
    converttest::Terminal terminal(options);
    const std::int64_t itemBytes = gen::BlockSizeOf(options.items);
    // One 4-byte value more than the items account for, the smallest whole-value mismatch.
    const std::wstring pastTheItems = std::to_wstring(itemBytes + 4);
    // The returned function copies the two pointers, not the text behind them. The text has to
    // outlive the loop below, which holds for the literals and for pastTheItems.
    const auto set = [](const wchar_t* key, const wchar_t* value) {
        return [=](gen::IniDocument& d) { d.Set(L"cfg", key, value); };
    };
    const auto remove = [](const wchar_t* key) { return [=](gen::IniDocument& d) { d.Remove(L"cfg", key); }; };
    // The value is the key's text as it stands in the file, such as "many", and is empty for a
    // missing key. For OutOfRange, low and high are the accepted limits, such as 1 and 16777216
    // for BlockSize. For ItemsDoNotFillBlock, low is the number of bytes the items need and high
    // stays 0. The detail holds the offending id, such as "999", where one piece of a list is to
    // blame.
    struct Case {
        const char* row;
        std::function<void(gen::IniDocument&)> edit;
        int result;
        const wchar_t* key;
        const wchar_t* value;
        FaultReason reason;
        std::int64_t low, high;
        const wchar_t* detail;
    };
    const Case cases[] = {
        {"no BlockSize", remove(L"BlockSize"), 2, L"BlockSize", L"", FaultReason::Missing, 0, 0, L""},
        {"BlockSize of 2 GB", set(L"BlockSize", L"2147483647"), 11, L"BlockSize", L"2147483647",
         FaultReason::OutOfRange, 1, 16 * 1024 * 1024, L""},
        {"BlockSize of text", set(L"BlockSize", L"many"), 11, L"BlockSize", L"many", FaultReason::OutOfRange, 1,
         16 * 1024 * 1024, L""},
        {"no BlockCount", remove(L"BlockCount"), 2, L"BlockCount", L"", FaultReason::Missing, 0, 0, L""},
        {"negative BlockCount", set(L"BlockCount", L"-3"), 2, L"BlockCount", L"-3", FaultReason::OutOfRange, 0,
         2147483647, L""},
        {"records of two blocks", set(L"BlockTypeCount", L"2"), 2, L"BlockTypeCount", L"2", FaultReason::OutOfRange, 3,
         2147483647, L""},
        {"no Item", remove(L"Item"), 2, L"Item", L"", FaultReason::Missing, 0, 0, L""},
        {"Item ***", set(L"Item", L"***"), 2, L"Item", L"***", FaultReason::NoItems, 0, 0, L""},
        {"an id of no item", set(L"Item", L"1,7,25,999"), 2, L"Item", L"1,7,25,999", FaultReason::UnknownItem, 0, 0,
         L"999"},
        {"an id twice", set(L"Item", L"1,7,25,7"), 2, L"Item", L"1,7,25,7", FaultReason::RepeatedItem, 0, 0, L"7"},
        {"BlockSize past the items", set(L"BlockSize", pastTheItems.c_str()), 2, L"BlockSize",
         pastTheItems.c_str(), FaultReason::ItemsDoNotFillBlock, itemBytes, 0, L""},
    };
    for (const Case& c : cases) {
        terminal.EditCfg(c.edit);
        convertix::ConvertDescription description;
        // A new fault for each row, so a field left from the row before cannot satisfy a check.
        // The argument is optional: the tests above read without it.
        convertix::DescriptionFault fault;
        ASSERT_EQ(convertix::ReadConvertDescription(terminal.Statistic(), description, &fault), c.result) << c.row;
        EXPECT_EQ(fault.file.filename(), "statistic.cfg") << c.row;
        EXPECT_EQ(fault.section, L"cfg") << c.row;
        EXPECT_EQ(fault.key, c.key) << c.row;
        EXPECT_EQ(fault.value, c.value) << c.row;
        EXPECT_EQ(fault.reason, c.reason) << c.row;
        EXPECT_EQ(fault.low, c.low) << c.row;
        EXPECT_EQ(fault.high, c.high) << c.row;
        EXPECT_EQ(fault.detail, c.detail) << c.row;
        // The fault lies in the data folder's file, not in one that belongs to the program.
        EXPECT_FALSE(fault.programFile) << c.row;
    }
}

// A damaged "itemInfo.ini" of the program is named as the program's own file, with
// the item's section and key, where the data hold an item it no longer describes;
// where the items it still describes fill the block the conversion goes on, as it
// always did for an item without a description.
TEST(ConvertDescription, NamesTheProgramsItemInfoWhereItLacksAnItemOfTheData)
{
    using convertix::FaultReason;
    gen::StatisticFolderOptions options;
    options.items = {1, 7, 25};
    options.records = 4;
    converttest::Terminal terminal(options);
    terminal.EditCfg([](gen::IniDocument&) {});
    const std::string shipped = testsupport::ReadAll(platform::ProgramFolder() / "itemInfo.ini");
    // Returns the shipped text without one section. The section has to exist: with no match, erase
    // gets npos as its start and throws.
    const auto without = [&shipped](const std::string& section) {
        std::string info = shipped;
        const std::size_t at = info.find("[" + section + "]");
        const std::size_t next = info.find('[', at + 1);
        info.erase(at, next == std::string::npos ? std::string::npos : next - at);
        return info;
    };
    std::string fourKinds = shipped;
    const std::size_t harmonic = fourKinds.find("[ESIN_V_HARM_1]");
    // The search starts at the harmonics' header, so an equal line in an earlier section stays as
    // it is. The text replaced is 13 characters long, as is the new one.
    fourKinds.replace(fourKinds.find("StaticsType=3", harmonic), 13, "StaticsType=4");
    // Bytes from a fixed formula (13, 151, 38 and so on), so a failure repeats with the same
    // content on each run.
    std::string random(4096, '\0');
    for (std::size_t i = 0; i < random.size(); ++i) {
        random[i] = static_cast<char>((i * 7919 + 13) % 251);
    }
    struct Case {
        const char* row;
        std::optional<std::string> itemInfo;  // nothing: no file
        std::uint32_t blockSize;
        int result;
        const wchar_t* section;
        const wchar_t* key;  // empty: the file itself is missing
        FaultReason reason;
    };
    // The fault names the first item in the order of the data that cannot be described. With
    // random bytes that is ESIN_VRMS, id 1; with the text cut before the harmonics, ids 1 and 7
    // are still read and id 25 is named. A missing key is Missing, while a value that is present
    // but unusable, such as Channel=-1 or StaticsType=4, is OutOfRange. The last row is accepted
    // because its block size leaves no room for the frequency, so its section, key and reason are
    // not compared.
    const Case cases[] = {
        {"random bytes", random, gen::BlockSizeOf(options.items), 2, L"ESIN_VRMS", L"Channel", FaultReason::Missing},
        {"cut before the harmonics", shipped.substr(0, shipped.find("[ESIN_V_HARM_1]")),
         gen::BlockSizeOf(options.items), 2, L"ESIN_V_HARM_1", L"Channel", FaultReason::Missing},
        {"no file", std::nullopt, gen::BlockSizeOf(options.items), 2, L"ESIN_VRMS", L"", FaultReason::Missing},
        {"a negative channel count", without("ESIN_FREQ") + "[ESIN_FREQ]\nChannel=-1\n",
         gen::BlockSizeOf(options.items), 2, L"ESIN_FREQ", L"Channel", FaultReason::OutOfRange},
        {"four kinds of harmonics", fourKinds, gen::BlockSizeOf(options.items), 2, L"ESIN_V_HARM_1", L"StaticsType",
         FaultReason::OutOfRange},
        {"the data hold no frequency", without("ESIN_FREQ"), gen::BlockSizeOf({1, 25}), 0, L"", L"",
         FaultReason::Missing},
    };
    for (const Case& c : cases) {
        testsupport::TempDir program;
        // Without a text nothing is written, and the empty folder is the case of the missing file.
        if (c.itemInfo) {
            program.Write("itemInfo.ini", *c.itemInfo);
        }
        // Declared after the temporary folder and so destroyed before it: the override ends while
        // the folder it names still exists.
        const testsupport::ScopedEnvironment programFolder(platform::kProgramFolderVariable,
                                                          platform::PathToUtf8(program.Path()));
        terminal.EditCfg([&](gen::IniDocument& d) { d.Set(L"cfg", L"BlockSize", std::to_wstring(c.blockSize)); });
        convertix::ConvertDescription description;
        convertix::DescriptionFault fault;
        ASSERT_EQ(convertix::ReadConvertDescription(terminal.Statistic(), description, &fault), c.result) << c.row;
        if (c.result == 0) {
            continue;
        }
        EXPECT_TRUE(fault.programFile) << c.row;
        EXPECT_EQ(fault.file.filename(), "itemInfo.ini") << c.row;
        // Compares the folders themselves and not their spelling, so a symbolic link in the
        // temporary path does not matter.
        EXPECT_TRUE(std::filesystem::equivalent(fault.file.parent_path(), program.Path())) << c.row;
        EXPECT_EQ(fault.section, c.section) << c.row;
        EXPECT_EQ(fault.key, c.key) << c.row;
        EXPECT_EQ(fault.reason, c.reason) << c.row;
    }
}

}  // namespace
