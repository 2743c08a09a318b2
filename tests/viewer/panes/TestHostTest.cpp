// A host drives a viewer as the record views do: analog, bus and bit rows over
// summary caches, zooming, scrolling, marks set by the user, a picture exported.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "lib/viewer/data/BufferredDataManager.h"
#include "lib/viewer/data/MarkCommands.h"
#include "lib/viewer/data/RowItem.h"
#include "lib/viewer/panes/TracelumeCtrl.h"
#include "platform/base/Encoding.h"
#include "tests/support/TempDir.h"
#include "tests/viewer/data/ViewerDataTestSupport.h"
#include "tests/viewer/panes/PanesTestSupport.h"

namespace {

using namespace tracelume;

// At the rate of 1000 set in Host this is 20 seconds, or 50 periods of the 400-sample sine.
constexpr std::int64_t kCount = 20000;

std::vector<std::int64_t> Samples(int kind) {
    std::vector<std::int64_t> samples(kCount);
    for (std::int64_t i = 0; i < kCount; ++i) {
        const double phase = 2 * 3.14159265358979 * static_cast<double>(i) / 400;
        // The sine swings between 0.1 and 0.9 of 2^32, so it fits 32 unsigned bits: sample 0 is
        // 2147483648 and sample 100 is 3865470566. The bus steps up every 1000 samples, from 0 to
        // 19 here, and the bit flips every 700, first becoming 1 at sample 700.
        samples[static_cast<std::size_t>(i)] = kind == kRowKindAnalog ? static_cast<std::int64_t>(
                                                                            (0.5 + 0.4 * std::sin(phase)) * 4294967296.0)
                                               : kind == kRowKindBus ? (i / 1000) % 256
                                                                     : (i / 700) % 2;
    }
    return samples;
}

// Copied with memcpy because a field may sit at an unaligned offset, such as 18. The bytes are
// taken in the machine's own order, which matches a bitmap's little-endian fields on a
// little-endian machine. The caller makes sure four bytes follow the offset.
std::int32_t Int32At(const std::string& bytes, std::size_t offset) {
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

struct Host : panestest::HeadlessViewer {
    Host() : HeadlessViewer(1000, 700) {
        ITracelume& viewer = view();
        // All sources are built before the second loop takes their addresses; adding one later
        // could move the vector's elements and leave the caches with dangling pointers.
        for (int kind : {kRowKindAnalog, kRowKindBus, kRowKindSingleBit}) {
            sources.emplace_back(Samples(kind));
        }
        int n = 0;
        for (int kind : {kRowKindAnalog, kRowKindBus, kRowKindSingleBit}) {
            IBufferredDataManager* cache = viewer.CreateDataManager(&sources[static_cast<std::size_t>(n++)]);
            caches.push_back(cache);
            IRowItem* row = viewer.AddRow(nullptr);
            row->SetName(kind == kRowKindAnalog ? L"U" : kind == kRowKindBus ? L"Bus" : L"Bit");
            row->SetBitWidth(kind == kRowKindAnalog ? 32 : kind == kRowKindBus ? 8 : 1);
            IRowItemImp* imp = viewer.CreateRowImp(kind);
            imp->SetData(cache);
            row->AddImp(imp);
            CLineStyleInfo style;
            style.m_name = row->GetName();
            style.m_lineColor = 0x0000FF;
            style.m_textColor = 0;
            row->SetImpStyle(imp, style);
        }
        viewer.SetDataLength(static_cast<std::uint32_t>(kCount), 0);
        viewer.SetSampleRate(1000);
        // The fit comes after the length and the rate, which decide what it has to spread over the
        // width.
        viewer.ZoomAll();
    }
    // Rows go before the caches their imps were given. The sources outlive both, since members are
    // destroyed only after this body has run.
    ~Host() {
        view().RemoveAllRows();
        for (IBufferredDataManager* cache : caches) {
            cache->Release();
        }
    }
    std::vector<viewertest::VectorSource> sources;
    std::vector<IBufferredDataManager*> caches;
};

TEST(TestHostTest, RowsZoomScrollMarksAndAPicture) {
    Host host;
    ITracelume& viewer = host.view();
    const int fitted = viewer.GetZoom();
    for (int i = 0; i < 4; ++i) {
        viewer.ZoomIn();
    }
    EXPECT_EQ(viewer.GetZoom(), fitted + 4);
    viewer.GoTo(0);
    EXPECT_EQ(host.wave().GetScrollPosition(), 0);
    viewer.GoTo(3);  // next page
    // Integer division cuts the page to the 10-pixel scroll grid: a width of 897 would give 890.
    EXPECT_EQ(host.wave().GetScrollPosition(), host.wave().Width() / 10 * 10);
    viewer.GoTo(4);
    // The last page starts one width before the end of the scroll range, cut to the same grid.
    EXPECT_EQ(host.wave().GetScrollPosition(),
              (host.wave().GetScrollRange().end - host.wave().Width()) / 10 * 10);
    viewer.GoTo(0);

    // Two marks where the user asks for them, from the waveform's menu.
    panestest::FakeSurface& surface = host.waveSurface();
    surface.menuAnswer = [](const std::vector<MenuItem>&) { return kCmdAddMark; };
    host.wave().OnContextMenu(100, 40);
    host.wave().OnContextMenu(300, 40);
    CMarkManager& marks = host.view().Marks();
    ASSERT_EQ(marks.GetCount(), 2);
    std::wstring reference;
    // The second mark, index 1, was given the first one, M1, as its reference.
    EXPECT_EQ(marks.GetMarkAttribute(1, L"ref", &reference), 1);
    EXPECT_EQ(reference, L"M1");
    // The view has not scrolled or zoomed since the clicks, so SampleAt still gives the samples
    // that were under them.
    EXPECT_EQ(MarkPosition(marks, 0), host.wave().SampleAt(100));
    EXPECT_EQ(MarkPosition(marks, 1), host.wave().SampleAt(300));

    // A picture of a 200 x 150 rectangle, saved as a bitmap file.
    testsupport::TempDir folder;
    host.platform->saveAnswer = platform::FromPath(folder / "wave.bmp");
    // Chooses saving only from a two-item menu that starts with it. With any other menu the answer
    // is 0, no picture is asked for, and the size check below fails.
    surface.menuAnswer = [](const std::vector<MenuItem>& menu) {
        return menu.size() == 2 && menu[0].id == kCmdSavePicture ? kCmdSavePicture : 0u;
    };
    viewer.SetMouseMode(1);
    host.Mouse(MouseEvent::LeftDown, 50, 10);
    host.Mouse(MouseEvent::Move, 250, 160, kMouseLeft);
    host.Mouse(MouseEvent::LeftUp, 250, 160);
    const std::string bytes = testsupport::ReadAll(folder / "wave.bmp");
    // A bitmap's file header of 14 bytes and info header of 40 make 54. Stopping here keeps the
    // reads at offsets 18 and 22, width and height, inside the data.
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    // The drag from x 50 to 250 gives 200 columns; the tree and the 3 pixels between it and the
    // waveform are added on the left.
    EXPECT_EQ(Int32At(bytes, 18), host.view().GetTreeWidth() + 3 + 200);
    // The drag from y 10 to 160 gives 150 rows, and with 40 more the picture is 190 high.
    EXPECT_EQ(Int32At(bytes, 22), 40 + 150);
    EXPECT_TRUE(host.platform->errors.empty());
    // The file dialog is titled as the command, without its access key and dots.
    EXPECT_EQ(host.platform->saveTitles, std::vector<std::wstring>{L"保存成图片"});
    // The same rectangle to the clipboard.
    surface.menuAnswer = [](const std::vector<MenuItem>&) { return kCmdCopyPicture; };
    // No move is sent this time, so the release point alone has to set the far corner.
    host.Mouse(MouseEvent::LeftDown, 50, 10);
    host.Mouse(MouseEvent::LeftUp, 250, 160);
    EXPECT_EQ(host.platform->clipboard, std::make_pair(host.view().GetTreeWidth() + 3 + 200, 190));
}

TEST(TestHostTest, PictureMenuNeedsMoreThanThreePixels) {
    Host host;
    host.view().SetMouseMode(1);
    panestest::FakeSurface& surface = host.waveSurface();
    struct Case {
        int dx;
        int dy;
        bool menu;
    };
    // The cases fit a limit on the two distances added without sign: 2 + 1 and 3 + 0 make 3 and
    // open nothing, while 3 + 1 and 4 + 0 make 4 and open the menu.
    for (const Case& c : {Case{2, 1, false}, Case{3, 0, false}, Case{3, 1, true}, Case{-4, 0, true}}) {
        // The surface keeps adding menus, so each case starts from an empty list.
        surface.menus.clear();
        host.Mouse(MouseEvent::LeftDown, 200, 100);
        host.Mouse(MouseEvent::LeftUp, 200 + c.dx, 100 + c.dy);
        EXPECT_EQ(surface.menus.size(), c.menu ? 1u : 0u) << c.dx << "," << c.dy;
    }
}

TEST(TestHostTest, ASaveThatFailsIsToldAndWritesNothing) {
    Host host;
    testsupport::TempDir folder;
    // The folder "missing" is not created here, so the file cannot be opened for writing.
    host.platform->saveAnswer = platform::FromPath(folder / "missing" / "wave.bmp");
    host.view().SetMouseMode(1);
    host.waveSurface().menuAnswer = [](const std::vector<MenuItem>&) { return kCmdSavePicture; };
    host.Mouse(MouseEvent::LeftDown, 50, 10);
    host.Mouse(MouseEvent::LeftUp, 250, 160);
    EXPECT_EQ(host.platform->errors.size(), 1u);
    EXPECT_EQ(host.platform->errorTitles, std::vector<std::wstring>{L"保存成图片"});
    // A cancelled dialog neither writes nor complains.
    host.platform->saveAnswer.clear();
    host.Mouse(MouseEvent::LeftDown, 50, 10);
    host.Mouse(MouseEvent::LeftUp, 250, 160);
    // The list was not cleared, so a count still at 1 means the cancelled save added no error.
    EXPECT_EQ(host.platform->errors.size(), 1u);
}

}  // namespace
