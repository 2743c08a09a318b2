// The start page: its buttons where they belong with their captions and looks, the
// version from the settings, clicks that reach the main window, the home page, and
// the drawing of each button style.
#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include <wx/window.h>

#include "AppTestSupport.h"
#include "app/ChildView.h"
#include "app/CommandIds.h"
#include "app/FirstButton.h"
#include "app/FirstDlg.h"
#include "app/MainFrame.h"
#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "tests/gfx/PixelAssert.h"

namespace apptest {
namespace {

// Drives the running program's start page through its real frame and checks what a user would see
// and trigger. Page() walks from the frame to the statistic client to the dialog on every call, so
// nothing holds on to a page across a Restart(). Tests that depend on a settings or language file
// write it first and then restart. Clicks and mouse moves are synthetic events handed straight to
// a button's handlers, while the drawing checks skip the window and paint into a bitmap.
CFirstDlg& Page() { return *Frame().GetStatisticClient()->GetFirstDlg(); }

// ProcessWindowEvent runs the handlers before it returns, so a caller can check the effect on the
// next line. A missing button fails the assertion and leaves only this helper; the calling test
// carries on.
void ClickOn(unsigned id) {
    wxWindow* button = Page().GetDlgItem(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

using StartPageTest = AppTest;

TEST_F(StartPageTest, ButtonsSitWhereTheyBelongInTheMiddleOfTheClient) {
    struct Case {
        unsigned id;
        int x, y, width, height;
    };
    // Positions are relative to the page. The push buttons pair up with a 10 pixel gap: 9506
    // covers 28 to 125 (28 + 98 - 1) and 9507 starts at 136.
    const Case cases[] = {
        {9512, 30, 127, 100, 18}, {9506, 28, 147, 98, 40},  {9507, 136, 147, 98, 40},  {9518, 30, 224, 105, 18},
        {9515, 28, 244, 98, 40},  {9517, 136, 244, 98, 40}, {9511, 265, 127, 100, 18}, {9510, 265, 153, 380, 99},
        {9508, 303, 266, 92, 18}, {9514, 434, 266, 90, 18}, {9513, 229, 305, 411, 20},
    };
    for (const Case& row : cases) {
        ASSERT_NE(Page().GetDlgItem(row.id), nullptr) << row.id;
        EXPECT_EQ(Page().GetDlgItem(row.id)->GetRect(), wxRect(row.x, row.y, row.width, row.height)) << row.id;
    }
    Drain();
    const wxSize client = Frame().GetStatisticClient()->GetClientSize();
    const wxRect page = Page().GetWindowRect();
    EXPECT_EQ(page.GetSize(), wxSize(657, 362));
    // Integer halves, so an odd pixel is dropped: a client 1000 wide gives (1000 - 657) / 2 = 171.
    // The position is compared without any screen offset, so both sides must be in the client's
    // coordinates.
    EXPECT_EQ(page.x, (client.x - page.width) / 2);
    EXPECT_EQ(page.y, (client.y - page.height) / 2);
}

TEST_F(StartPageTest, CaptionsAndStylesFollowTheTableAndTheVersionTheSettings) {
    struct Caption {
        unsigned id;
        std::wstring caption;
        int style;
    };
    const Caption captions[] = {
        {9506, L"从本地打开", 0}, {9507, L"从设备获取", 0}, {9515, L"从本地打开", 0},
        {9517, L"从设备获取", 0}, {9508, L"帮助文档", 1},   {9514, L"主页", 1},
        {9512, L"统计分析", 2},   {9518, L"录波分析", 2},   {9511, L"软件说明", 2},
    };
    for (const Caption& row : captions) {
        ASSERT_NE(Page().GetButton(row.id), nullptr) << row.id;
        EXPECT_EQ(Page().GetButton(row.id)->GetCaption(), row.caption) << row.id;
        EXPECT_EQ(Page().GetButton(row.id)->GetStyle(), row.style) << row.id;
    }
    EXPECT_EQ(Page().GetButton(9510)->GetStyle(), 3);
    // The paragraph is compared with the loaded string table rather than a literal, so rewording
    // string 10064 does not break this test.
    EXPECT_EQ(Page().GetButton(9510)->GetCaption(), CZVResourceManager::GetResourceManager()->LoadString(10064));

    struct Case {
        std::optional<std::string> settings;
        std::wstring version;
    };
    // A settings file without a Version key and no settings file at all must both fall back to the
    // version built in.
    const Case cases[] = {
        {"[Ondrava]\r\nVersion=2.1.0\r\n", L"版本: V2.1.0"},
        {"[Ondrava]\r\nName=x\r\n", L"版本: V" + platform::Utf8ToWide(ONDRAVA_BUILD_VERSION)},
        {std::nullopt, L"版本: V" + platform::Utf8ToWide(ONDRAVA_BUILD_VERSION)},
    };
    for (const Case& row : cases) {
        WriteProgramFile("Ondrava.ini", row.settings);
        // The new settings are looked at only after a restart, and the Page() calls below then
        // reach the page of the new frame.
        Restart();
        EXPECT_EQ(Page().GetButton(CFirstDlg::kVersion)->GetCaption(), row.version);
        EXPECT_EQ(Page().GetButton(CFirstDlg::kVersion)->GetStyle(), 4);
    }
}

TEST_F(StartPageTest, CommandButtonsSendTheirCommandsToTheMainWindow) {
    struct Case {
        unsigned button;
        unsigned command;
    };
    const Case cases[] = {
        {9506, kCmdOpenLocal}, {9507, kCmdOpenDevice}, {9515, kCmdOpenWaveLocal}, {9517, kCmdOpenWaveDevice}};
    for (const Case& row : cases) {
        // Starts at 0 for each row, so a click that reaches no handler cannot pass on the value
        // left by the row before.
        unsigned received = 0;
        Frame().OnCommand(row.command, [&received, &row] { received = row.command; });
        ClickOn(row.button);
        EXPECT_EQ(received, row.command) << row.button;
    }
    // The help link runs the help command (here the manual is missing, which is said).
    WriteProgramFile("Language/Chinese/UserManual.chm", std::nullopt);
    Boxes().Clear();
    ClickOn(CFirstDlg::kHelp);
    ASSERT_EQ(Boxes().shown.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks the opening
    // words and leaves the rest of the message free.
    EXPECT_EQ(Boxes().shown[0].text.rfind(L"本软件不附带用户手册", 0), 0u);
    // Headings and the paragraph do nothing.
    Boxes().Clear();
    for (const unsigned id : {9512u, 9518u, 9511u, 9510u, 9513u}) {
        ClickOn(id);
    }
    EXPECT_TRUE(Boxes().shown.empty());
}

TEST_F(StartPageTest, TheHomePageIsOpenedOnlyWhenItIsAWebAddress) {
    WriteProgramFile("Ondrava.ini", std::string("[Ondrava]\r\nHomepage=file:///etc/passwd\r\n"));
    Boxes().Clear();
    ClickOn(CFirstDlg::kHomePage);
    ASSERT_EQ(Boxes().shown.size(), 1u);
    EXPECT_EQ(Boxes().shown[0].text, L"主页地址无效，只能打开以 http 或 https 开头的网址：\nfile:///etc/passwd");
    // The default address is only put to the check and not clicked, so the test opens no browser.
    EXPECT_TRUE(CDocumentLauncher::IsWebAddress(CFirstDlg::kDefaultHomePage));
}

// A button drawn on its own.
gfx::Bitmap Drawn(int style, const std::wstring& caption, bool hover, bool down, int width = 98, int height = 40) {
    gfx::Bitmap bitmap(width, height);
    gfx::Context context(bitmap);
    CFirstButton::DrawItem(context, gfx::Rect::FromSize(0, 0, width, height), style, caption, CFirstButton::kCentre,
                           CFirstButton::kCentre, hover, down);
    return bitmap;
}

// Pixels of the whole bitmap in the colour.
int CountColour(const gfx::Bitmap& bitmap, gfx::Color colour) {
    // Counts exact matches by subtraction: on a 98 by 40 bitmap, 3920 pixels less those of another
    // colour.
    return bitmap.Width() * bitmap.Height() -
           gfxtest::CountOtherThan(bitmap, 0, 0, bitmap.Width(), bitmap.Height(), colour);
}

TEST_F(StartPageTest, EachStyleDrawsItsFaceAndTextColours) {
    struct Case {
        const char* name;
        int style;
        bool hover;
        bool down;
        gfx::Color top;     // the face near the top, in the middle
        gfx::Color bottom;  // the face near the bottom
        gfx::Color text;
    };
    const gfx::Color page{232, 242, 247};
    // A push button's face runs from light to dark, and pressing turns that round: red goes 218 to
    // 108 at rest but 75 to 195 when pressed. The version row passes hover and down as true yet
    // expects the plain colours, as that style ignores both.
    const Case cases[] = {
        {"push button", 0, false, false, {218, 241, 252}, {108, 199, 242}, {44, 94, 118}},
        {"hovered push button", 0, true, false, {237, 249, 254}, {143, 221, 243}, {62, 117, 172}},
        {"pressed push button", 0, false, true, {75, 186, 239}, {195, 232, 250}, {40, 75, 111}},
        {"link", 1, false, false, page, page, {44, 94, 118}},
        {"hovered link", 1, true, false, page, page, {53, 151, 204}},
        {"heading", 2, false, false, page, page, {44, 94, 118}},
        {"paragraph", 3, false, false, page, page, {44, 94, 118}},
        {"version", 4, true, true, page, page, {44, 94, 118}},
    };
    for (const Case& row : cases) {
        const gfx::Bitmap bitmap = Drawn(row.style, L"从本地打开", row.hover, row.down);
        // Column 3 lies left of the centred caption, and rows 2 and 37 lie inside the border rows
        // 0 and 39. The tolerance of 8 allows for the shading between rows.
        EXPECT_TRUE(gfxtest::PixelNear(bitmap, 3, 2, row.top, 8)) << row.name;
        EXPECT_TRUE(gfxtest::PixelNear(bitmap, 3, 37, row.bottom, 8)) << row.name;
        // Needs one pixel of exactly the text colour; blended edge pixels do not count.
        EXPECT_GT(CountColour(bitmap, row.text), 0) << row.name << ": no pixel in the text colour";
    }
    // Pressed wins over hovered; other styles draw nothing.
    const gfx::Bitmap pressed = Drawn(0, L"从设备获取", false, true);
    const gfx::Bitmap hoveredAndPressed = Drawn(0, L"从设备获取", true, true);
    for (int y = 0; y < pressed.Height(); ++y) {
        for (int x = 0; x < pressed.Width(); ++x) {
            ASSERT_TRUE(gfxtest::PixelNear(hoveredAndPressed, x, y, pressed.PixelAt(x, y), 0));
        }
    }
    // Style 5 is past the last known style, 4, so all 3920 pixels must still be the zero of a
    // fresh bitmap.
    EXPECT_EQ(CountColour(Drawn(5, L"x", false, false), gfx::Color{0, 0, 0, 0}), 98 * 40);
    // The push button's border takes the top and bottom rows.
    const gfx::Bitmap plain = Drawn(0, L"", false, false);
    EXPECT_EQ(plain.PixelAt(49, 0), (gfx::Color{53, 137, 181}));
    EXPECT_EQ(plain.PixelAt(49, 39), (gfx::Color{53, 137, 181}));
}

TEST_F(StartPageTest, ThePressShowsOnlyOnPushButtonsAndLinks) {
    const unsigned ids[] = {9506u, 9514u, 9512u, 9510u, 9513u};
    // A press takes the mouse, which a button can only once its window is on the
    // screen: under a window manager the frame may come on the screen after the test
    // began.
    ASSERT_TRUE(PumpUntil([&ids] {
        return std::all_of(std::begin(ids), std::end(ids),
                           [](unsigned id) { return Page().GetDlgItem(id)->GTKGetDrawingWindow() != nullptr; });
    }));
    for (const unsigned id : ids) {
        wxWindow* button = Page().GetDlgItem(id);
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetEventObject(button);
        button->ProcessWindowEvent(down);
        // 9506 is a push button and 9514 a link; the other three are a heading, the paragraph and
        // the version.
        const bool pressable = id == 9506 || id == 9514;
        EXPECT_EQ(Page().GetButton(id)->IsDown(), pressable ? 1 : 0) << id;
        // The release goes to each button, pressable or not, before the next one is pressed, so no
        // press is left pending.
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetEventObject(button);
        button->ProcessWindowEvent(up);
        EXPECT_EQ(Page().GetButton(id)->IsDown(), 0) << id;
        wxMouseEvent enter(wxEVT_ENTER_WINDOW);
        enter.SetEventObject(button);
        button->ProcessWindowEvent(enter);
        // Hover is recorded for every style here, even those whose drawing does not change with
        // it.
        EXPECT_EQ(Page().GetButton(id)->IsHover(), 1) << id;
        wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
        leave.SetEventObject(button);
        button->ProcessWindowEvent(leave);
        EXPECT_EQ(Page().GetButton(id)->IsHover(), 0) << id;
    }
}

TEST_F(StartPageTest, OneLineCaptionsLongerThanTheirBoxesWidenThem) {
    // English is the only language listed and the selected one; its captions are longer than the
    // Chinese ones the boxes were measured for.
    WriteProgramFile("Language/Language.xml",
                     std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Languages selectedId=\"1\">\n"
                                 "  <Language Id=\"1\" name=\"English\" dirName=\"English\" usPrimaryLanguage=\"9\" "
                                 "usSubLanguage=\"1\"/>\n</Languages>\n"));
    Restart();
    for (const unsigned id : {9512u, 9518u, 9511u, 9508u, 9514u}) {
        const CFirstButton* button = Page().GetButton(id);
        ASSERT_NE(button, nullptr) << id;
        const wxRect box = button->GetWx()->GetRect();
        EXPECT_LE(CFirstButton::CaptionWidth(button->GetCaption(), button->GetStyle()), box.width)
            << id << ": " << platform::WideToUtf8(button->GetCaption());
        // 657 is the page's width, so a widened box must not run off its right side.
        EXPECT_LE(box.GetRight(), 657) << id;
    }
    EXPECT_EQ(Page().GetButton(9512)->GetCaption(), L"Statistic Analysis");
    // Links side by side stay apart.
    EXPECT_LT(Page().GetButton(9508)->GetWx()->GetRect().GetRight(), Page().GetButton(9514)->GetWx()->GetRect().x);
}

TEST_F(StartPageTest, EveryTextOfThePageHasItsGlyphs) {
    gfx::Font font;
    // The face name is itself a string of the loaded language, so the glyphs are checked in the
    // font that language names.
    font.face = CZVResourceManager::GetResourceManager()->LoadString(10223);
    font.height = -13;
    for (const unsigned id : {32782u, 32820u, 22802u, 6183u, 32761u, 32763u, 6184u, 10064u, 6185u}) {
        const std::wstring text = CZVResourceManager::GetResourceManager()->LoadString(id);
        // An empty text has no glyphs to miss and would pass the next check, so it is ruled out
        // first.
        EXPECT_FALSE(text.empty()) << id;
        EXPECT_EQ(gfx::MissingGlyphCount(text, font), 0) << id << ": " << platform::WideToUtf8(text);
    }
}

}  // namespace
}  // namespace apptest
