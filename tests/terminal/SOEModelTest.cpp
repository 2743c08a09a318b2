/*
 * Drives CSOEModel through control items, as its callers would, and checks what observers and
 * queries see. Opening picks the event file in the folder's SOE subfolder and notifies observers,
 * but the file is read only when GetData is called with a CSOEEventDataManager to fill. Read
 * failures and damage therefore show up after GetData, not after OpenData, and the model keeps
 * them until a folder is opened again or closed. The last test runs its check in a child process
 * that has given up its rights.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <vector>

#include "TerminalTestSupport.h"
#include "core/ZVTimeStamp.h"
#include "platform/base/Encoding.h"
#include "terminal/ObserverViewBase.h"
#include "terminal/SOEDamage.h"
#include "terminal/SOEEventDataManager.h"
#include "terminal/SOEModel.h"
#include "terminal/UnreadableFile.h"
#include "tests/support/ReadDenied.h"
#include "tests/support/TempDir.h"
#include "tools/gen/SoeFile.h"

namespace {

namespace fs = std::filesystem;
using terminaltest::Wide;

// Keeps the event codes alone, in order of arrival, so a test can check both which notifications
// reached an observer and that no others did.
class Events : public IObserverViewBase {
public:
    int OnUpdate(std::uint32_t event, std::uintptr_t, std::uintptr_t) override
    {
        seen.push_back(event);
        return 1;
    }
    std::vector<std::uint32_t> seen;
};

// Splits each 64-bit bound into two words, low half first: from goes to words 8 and 9, to goes to
// words 10 and 11. A bound of 0x100000002 becomes 2 and then 1. The cast to unsigned before the
// shift keeps sign bits out of the high word.
std::array<std::uint32_t, 14> Selection(std::int64_t from, std::int64_t to)
{
    std::array<std::uint32_t, 14> words{};
    words[8] = static_cast<std::uint32_t>(from);
    words[9] = static_cast<std::uint32_t>(static_cast<std::uint64_t>(from) >> 32);
    words[10] = static_cast<std::uint32_t>(to);
    words[11] = static_cast<std::uint32_t>(static_cast<std::uint64_t>(to) >> 32);
    return words;
}

// Matches the generated blocks, which start at 08:30 and follow one minute apart: block 1 is
// 08:31. BlockSeconds(10) is 08:40, later than any block these tests generate.
std::int64_t BlockSeconds(int block)
{
    return CZVTimeStamp(2024, 3, 5, 8, 30 + block, 0, 0).m_seconds;
}

TEST(SOEModel, OpensTheSoeFileAndServesItsBlocksInTheSelection)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(gen::WriteSoeFolder(dir.Path(), gen::MakeSoeBlocks({2, 3, 4})));
    // Both decoys sit in the right folder, and a.bin shows that being a file there is not enough
    // to be chosen.
    dir.Write("SOE/a.bin", "not events");
    dir.Write("SOE/notes.txt", "not events");
    CSOEModel model;
    Events list, scene;
    // The masks have only bit 0x200 in common. The open event 0x004 thus reaches list alone, the
    // chosen event 0x020 reaches scene alone, and the close event 0x200 reaches both.
    model.Attach(&list, 0x204);
    model.Attach(&scene, 0x220);
    // Both bounds are inclusive. Blocks 1 and 2 lie exactly on them and give 3 + 4 = 7 events,
    // while block 0 with its 2 events falls before the range.
    auto selection = Selection(BlockSeconds(1), BlockSeconds(2));
    CCtrlItem open{ctrl::kOpenSoe, reinterpret_cast<std::uintptr_t>(selection.data()), 0xFFFFFFFFu, Wide(dir.Path())};
    model.OpenData(&open);
    EXPECT_EQ(model.GetFilePath(), Wide(dir / "SOE/K7700.soe")) << "only *.soe files are event files";
    EXPECT_EQ(list.seen, std::vector<std::uint32_t>{0x004});
    EXPECT_TRUE(scene.seen.empty());

    CSOEEventDataManager events;
    EXPECT_EQ(model.GetData(0, 0, 0, 0, 0, reinterpret_cast<QueryWord>(&events)), 1);
    EXPECT_EQ(events.GetCount(), 7u) << "the second and third blocks are in the selection";
    BasicInfo info;
    // Cleared first, so that the 15 checked below can only have been set by the query.
    info.phaseMask = 0;
    EXPECT_EQ(model.QueryBasicInfo(&info), 1);
    EXPECT_EQ(info.phaseMask, 15u);

    CCtrlItem chosen{ctrl::kSoeEvent, 1234, 5, L""};
    model.OpenData(&chosen);
    EXPECT_EQ(scene.seen, std::vector<std::uint32_t>{0x020});
    EXPECT_EQ(list.seen.size(), 1u);

    CCtrlItem close{ctrl::kCloseAll, 0, 0, L""};
    model.OpenData(&close);
    EXPECT_TRUE(model.GetFilePath().empty());
    EXPECT_EQ(list.seen.back(), 0x200u);
    EXPECT_EQ(scene.seen.back(), 0x200u);
    events.Release();
    EXPECT_EQ(model.GetData(0, 0, 0, 0, 0, reinterpret_cast<QueryWord>(&events)), 0);
}

TEST(SOEModel, FolderWithoutEventFile)
{
    testsupport::TempDir dir;
    dir.Write("SOE/K7700.txt", "no events");
    CSOEModel model;
    auto selection = Selection(0, BlockSeconds(10));
    CCtrlItem open{ctrl::kOpenSoe, reinterpret_cast<std::uintptr_t>(selection.data()), 0, Wide(dir.Path())};
    model.OpenData(&open);
    EXPECT_TRUE(model.GetFilePath().empty());
    CSOEEventDataManager events;
    terminaltest::LogWatch log;
    // Having no event file is an ordinary state: the query returns 0 but logs nothing, unlike a
    // file that fails to load.
    EXPECT_EQ(model.GetData(0, 0, 0, 0, 0, reinterpret_cast<QueryWord>(&events)), 0);
    EXPECT_EQ(log.NewLines(), 0);
}

// An SOE file that cannot be read (a folder, a pipe or a link to nothing in its place)
// is the folder's event file all the same: its load fails with why, and the model
// keeps that, never passing for a folder without alarms. A file beside such a thing
// is read as before.
TEST(SOEModel, AnSoeFileThatCannotBeReadIsNamedWithWhy)
{
    for (const terminaltest::InPlace& in : terminaltest::kUnreadableInPlace) {
        SCOPED_TRACE(in.name);
        testsupport::TempDir dir;
        ASSERT_TRUE(gen::WriteSoeFolder(dir.Path(), gen::MakeSoeBlocks({2, 3})));
        const fs::path soe = dir / "SOE/K7700.soe";
        // The valid file written just above is replaced, so the name stays right and only reading
        // it can fail.
        terminaltest::PutInPlace(soe, in);
        CSOEModel model;
        auto selection = Selection(0, BlockSeconds(10));
        CCtrlItem open{ctrl::kOpenSoe, reinterpret_cast<std::uintptr_t>(selection.data()), 0, Wide(dir.Path())};
        model.OpenData(&open);
        EXPECT_EQ(model.GetFilePath(), Wide(soe));
        EXPECT_FALSE(model.GetUnreadableFile()) << "not loaded yet";
        CSOEEventDataManager events;
        // The first attempt to read happens here, and only now does the model learn the path and
        // error code it reports below.
        EXPECT_EQ(model.GetData(0, 0, 0, 0, 0, reinterpret_cast<QueryWord>(&events)), 0);
        EXPECT_EQ(events.GetCount(), 0u);
        EXPECT_EQ(model.GetUnreadableFile(), (UnreadableFile{soe, in.error}));
        BasicInfo info;
        EXPECT_EQ(model.QueryBasicInfo(&info), 1) << "the folder's wiring stands";
        // Asked again after QueryBasicInfo, because a successful query for something else must not
        // wipe the recorded failure.
        EXPECT_EQ(model.GetUnreadableFile(), (UnreadableFile{soe, in.error}));

        // The folder's file comes back: read, and nothing unreadable any more.
        fs::remove_all(soe);
        ASSERT_TRUE(gen::WriteSoeFile(soe, gen::MakeSoeBlocks({2, 3})));
        // Opening the same folder again makes the model look at the file afresh; events needs no
        // Release, as the failed load left it empty.
        model.OpenData(&open);
        EXPECT_EQ(model.GetData(0, 0, 0, 0, 0, reinterpret_cast<QueryWord>(&events)), 1);
        EXPECT_EQ(events.GetCount(), 5u);
        EXPECT_FALSE(model.GetUnreadableFile());

        // Beside an event file, what cannot be read under such a name is not taken.
        terminaltest::PutInPlace(dir / "SOE/A.soe", in);
        model.OpenData(&open);
        EXPECT_EQ(model.GetFilePath(), Wide(soe));
        // Empties the five events of the previous load, so that the next count comes from this
        // load alone.
        events.Release();
        EXPECT_EQ(model.GetData(0, 0, 0, 0, 0, reinterpret_cast<QueryWord>(&events)), 1);
        EXPECT_EQ(events.GetCount(), 5u);
        EXPECT_FALSE(model.GetUnreadableFile());
    }
}

// An SOE file cut short: the model says why its reading stopped and that the
// folder's alarms are not known whole, and the words name the file, the fault and
// the blocks read; the folder opened again with a whole file knows its alarms.
TEST(SOEModel, AnSoeFileFoundDamagedIsNamedWithWhy)
{
    testsupport::TempDir dir;
    const auto blocks = gen::MakeSoeBlocks({2, 3, 4});
    // The cut falls 10 bytes into the third block, so two blocks with 2 + 3 records remain whole.
    ASSERT_TRUE(gen::WriteSoeFolder(dir.Path(), blocks, {gen::SoeDefect::CutAt, 0, gen::SoeBlockOffset(blocks, 2) + 10}));
    const fs::path soe = dir / "SOE/K7700.soe";
    CSOEModel model;
    auto selection = Selection(0, BlockSeconds(10));
    CCtrlItem open{ctrl::kOpenSoe, reinterpret_cast<std::uintptr_t>(selection.data()), 0, Wide(dir.Path())};
    model.OpenData(&open);
    EXPECT_TRUE(model.AlarmsKnown()) << "nothing read yet";
    CSOEEventDataManager events;
    // A damaged file returns 0 and still hands over the blocks read before the fault, so a caller
    // cannot take 0 to mean that events is empty.
    EXPECT_EQ(model.GetData(0, 0, 0, 0, 0, reinterpret_cast<QueryWord>(&events)), 0);
    EXPECT_EQ(events.GetCount(), 5u);
    // The damage holds the number of whole blocks read, 2, and the offset where the broken block
    // starts, not the byte where the file ends.
    const SOEDamage cut{SOEDamage::Kind::Cut, 2, gen::SoeBlockOffset(blocks, 2)};
    EXPECT_EQ(model.GetDamage(), cut);
    EXPECT_FALSE(model.AlarmsKnown());
    EXPECT_FALSE(model.GetUnreadableFile()) << "it could be read";
    const std::wstring text = SOEDamageText(soe, cut);
    EXPECT_NE(text.find(Wide(soe)), std::wstring::npos) << platform::WideToUtf8(text);
    EXPECT_NE(text.find(L" 2 "), std::wstring::npos) << platform::WideToUtf8(text);

    ASSERT_TRUE(gen::WriteSoeFile(soe, blocks));
    model.OpenData(&open);
    events.Release();
    EXPECT_EQ(model.GetData(0, 0, 0, 0, 0, reinterpret_cast<QueryWord>(&events)), 1);
    EXPECT_EQ(events.GetCount(), 9u);
    EXPECT_EQ(model.GetDamage(), std::nullopt);
    EXPECT_TRUE(model.AlarmsKnown());
    CCtrlItem close{ctrl::kCloseAll, 0, 0, L""};
    ASSERT_TRUE(gen::WriteSoeFile(soe, blocks, {gen::SoeDefect::CutAt, 0, 100}));
    model.OpenData(&open);
    // The result is not checked: this call is here to make the model read the file and find the
    // damage that closing must then forget.
    model.GetData(0, 0, 0, 0, 0, reinterpret_cast<QueryWord>(&events));
    EXPECT_FALSE(model.AlarmsKnown());
    model.OpenData(&close);
    EXPECT_TRUE(model.AlarmsKnown()) << "closed: no file, nothing damaged";
}

// An SOE file the user may not read: named with why. As a user whom the permission
// bits stop, in a process of its own.
TEST(SOEModelDeathTest, AnSoeFileThatMayNotBeReadIsNamedWithWhy)
{
    // In this style the child runs the test again from its start instead of continuing a forked
    // copy, so it builds its own folder before it reaches the statement below.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testsupport::TempDir dir;
    ASSERT_TRUE(gen::WriteSoeFolder(dir.Path(), gen::MakeSoeBlocks({2, 3})));
    const fs::path soe = dir / "SOE/K7700.soe";
    testsupport::DenyReading(dir.Path(), soe);
    const UnreadableFile denied{soe, EACCES};
    auto selection = Selection(0, BlockSeconds(10));
    CCtrlItem open{ctrl::kOpenSoe, reinterpret_cast<std::uintptr_t>(selection.data()), 0, Wide(dir.Path())};
    // Failed expectations inside the child would not reach the parent, so the exit code carries
    // the result: 0 when the load was refused with the expected path and error, 1 when it was not,
    // and 2 when the process could not change its user.
    EXPECT_EXIT(
        {
            if (!testsupport::BecomeUserWithoutRights()) {
                ::_exit(2);
            }
            CSOEModel model;
            model.OpenData(&open);
            CSOEEventDataManager events;
            const bool refused = model.GetData(0, 0, 0, 0, 0, reinterpret_cast<QueryWord>(&events)) == 0;
            ::_exit(refused && model.GetUnreadableFile() == denied ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
