// Dialogs from template records: every mapped class becomes its control at the
// position the dialog font gives, grown rather than clipped, found by id, with the
// texts of the template; values move through the data exchange; OK and Cancel end
// a modal dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>

#include "Clicks.h"
#include "DialogFixtures.h"
#include "EventPump.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/OwnerDrawButton.h"
#include "platform/ui/SpinArrows.h"

namespace {

using ui::ControlKind;

using uitest::Control;
using uitest::EveryClass;
using uitest::kGroup;
using uitest::kTabStop;

// The dialog units worked out here from the font: the average width of the 52
// Latin letters ((width / 26 + 1) / 2) and the line height.
ui::DialogUnits UnitsByHand(wxWindow* window, const wxFont& font) {
    // Measures with the font passed in, so the window's own font has no influence on the result.
    wxCoord width = 0;
    wxCoord height = 0;
    window->GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", &width, &height, nullptr, nullptr,
                          &font);
    // Dividing by 26, adding one and halving gives width / 52 rounded to the nearest pixel in
    // integers: a width of 350 gives 13, then 14 / 2 = 7, where the plain quotient is about 6.7.
    return ui::DialogUnits{(width / 26 + 1) / 2, height};
}

// The control's box: each edge converted and rounded to the nearest pixel.
wxRect Expected(const ui::DialogUnits& units, int x, int y, int cx, int cy) {
    // Adding half the divisor before the integer division rounds to nearest for the non-negative
    // values used here: 7 units at a base of 7 give (49 + 2) / 4 = 12.
    auto scale = [](int v, int base, int div) { return (v * base + div / 2) / div; };
    const int left = scale(x, units.baseX, 4);
    const int top = scale(y, units.baseY, 8);
    // The size is the difference of two rounded edges, not a rounded size, so controls that touch
    // in the template still touch in pixels. With a base of 6, x = 5 and cx = 5 give edges 8 and
    // 15, a width of 7, where scaling 5 on its own would give 8.
    return wxRect(left, top, scale(x + cx, units.baseX, 4) - left, scale(y + cy, units.baseY, 8) - top);
}

// Creates a throwaway control of the wanted kind, asks for its best height and destroys it again.
// Kinds other than Edit and DropList are measured as a combo box, so call it for those three kinds
// only.
int NaturalHeight(ControlKind kind, wxWindow* parent) {
    wxWindow* probe = kind == ControlKind::Edit       ? static_cast<wxWindow*>(new wxTextCtrl(parent, wxID_ANY))
                      : kind == ControlKind::DropList ? static_cast<wxWindow*>(new wxChoice(parent, wxID_ANY))
                                                      : static_cast<wxWindow*>(new wxComboBox(parent, wxID_ANY));
    const int height = probe->GetBestSize().y;
    probe->Destroy();
    return height;
}

// These kinds are drawn around other controls, so the overlap check has to leave them out.
bool IsContainer(ControlKind kind) { return kind == ControlKind::GroupBox || kind == ControlKind::Tab; }

// Keeps one dialog alive for the test body. A second call of Make destroys the dialog of the
// first, so references and control pointers taken from the earlier one must not be used
// afterwards.
class ModelessDialog : public ::testing::Test {
protected:
    void TearDown() override { m_dialog.reset(); }
    ui::Dialog& Make(DialogTemplateInfo info) {
        // The new dialog is constructed before the assignment destroys the old one, so for a
        // moment both objects exist.
        m_dialog = std::make_unique<ui::Dialog>(std::move(info));
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed Create is
        // reported here and the test goes on.
        EXPECT_TRUE(m_dialog->Create(nullptr));
        return *m_dialog;
    }
    std::unique_ptr<ui::Dialog> m_dialog;
};

TEST_F(ModelessDialog, EveryClassBecomesItsControlFoundById) {
    ui::Dialog& dialog = Make(EveryClass());
    // Pairs the kind the dialog reports with a lookup by the concrete control class, so a control
    // of the right kind but built from the wrong class is caught too.
    struct Case {
        unsigned id;
        ControlKind kind;
        bool matches;
    };
    // The lookups run while the table is built, so the dialog must already be created at this
    // point.
    const Case cases[] = {
        {1001, ControlKind::Static, dialog.GetItem<wxStaticText>(1001) != nullptr},
        {1002, ControlKind::Edit, dialog.GetItem<wxTextCtrl>(1002) != nullptr},
        {1003, ControlKind::CheckBox, dialog.GetItem<wxCheckBox>(1003) != nullptr},
        {1004, ControlKind::RadioButton, dialog.GetItem<wxRadioButton>(1004) != nullptr},
        {1006, ControlKind::GroupBox, dialog.GetItem<wxStaticBox>(1006) != nullptr},
        {1007, ControlKind::DropList, dialog.GetItem<wxChoice>(1007) != nullptr},
        {1008, ControlKind::ComboBox, dialog.GetItem<wxComboBox>(1008) != nullptr},
        {1009, ControlKind::ListView, dialog.GetItem<ui::ListView>(1009) != nullptr},
        {1010, ControlKind::TreeView, dialog.GetItem<wxTreeCtrl>(1010) != nullptr},
        {1011, ControlKind::Progress, dialog.GetItem<wxGauge>(1011) != nullptr},
        {1012, ControlKind::Trackbar, dialog.GetItem<wxSlider>(1012) != nullptr},
        {1014, ControlKind::Spin, dialog.GetItem<ui::SpinArrows>(1014) != nullptr},
        {1015, ControlKind::Tab, dialog.GetItem<wxNotebook>(1015) != nullptr},
        {1016, ControlKind::OwnerDraw, dialog.GetItem<ui::OwnerDrawButton>(1016) != nullptr},
        {1, ControlKind::PushButton, dialog.GetItem<wxButton>(1) != nullptr},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(dialog.GetItemKind(row.id), row.kind) << "control " << row.id;
        EXPECT_TRUE(row.matches) << "control " << row.id;
    }
    // An id that the template does not hold gives null, not some other control.
    EXPECT_EQ(dialog.GetDlgItem(4242), nullptr);
    EXPECT_TRUE(dialog.GetItem<ui::ListView>(1009)->IsVirtual());
    EXPECT_EQ(static_cast<wxTopLevelWindow*>(dialog.GetWx())->GetDefaultItem(), dialog.GetDlgItem(1));
    // In wxWidgets the flag marks the first button of a radio group. With it on 1004 and not on
    // 1005 the two exclude each other, which the radio exchange in the later tests relies on.
    EXPECT_TRUE(dialog.GetItem<wxRadioButton>(1004)->HasFlag(wxRB_GROUP));
    EXPECT_FALSE(dialog.GetItem<wxRadioButton>(1005)->HasFlag(wxRB_GROUP));
    EXPECT_EQ(dialog.GetWindowText(), L"全部控件");
    EXPECT_EQ(dialog.GetDlgItemText(1003), L"显示网格");
    EXPECT_EQ(dialog.GetDlgItemText(1002), L"初值");
}

TEST_F(ModelessDialog, ControlsSitWhereTheFontPutsThemWhenTheyFit) {
    // Only classes whose box may be any size: nothing grows.
    DialogTemplateInfo info;
    info.cx = 200;
    info.cy = 120;
    // The boxes leave gaps: the list ends at 7 + 90 = 97 and the tree starts at 103, while the
    // text ends at 75 + 30 = 105 of 120. Nothing forces a layout larger than the template.
    info.items = {Control(L"SysListView32", 1, 0x1, 7, 7, 90, 60), Control(L"SysTreeView32", 2, 0, 103, 7, 90, 60),
                  Control(L"STATIC", 3, 0, 7, 75, 186, 30, L"A")};
    // The template is passed as a copy, because its items are read again below to work out the
    // expected boxes.
    ui::Dialog& dialog = Make(info);
    // The template above sets no font, so this holds only while the defaults of DialogTemplateInfo
    // agree with this face and size.
    const ui::DialogUnits units = UnitsByHand(dialog.GetWx(), ui::MakeDialogFont(L"MS Sans Serif", 8));
    // With a base of zero every expected box would be empty across and the comparisons would prove
    // nothing, so the test stops here.
    ASSERT_GT(units.baseX, 0);
    EXPECT_EQ(dialog.GetFontUnits().baseX, units.baseX);
    EXPECT_EQ(dialog.GetFontUnits().baseY, units.baseY);
    // The font units describe the font and the layout units the scale really used; they are equal
    // when no control asks for more room.
    EXPECT_EQ(dialog.GetLayoutUnits().baseX, units.baseX);
    EXPECT_EQ(dialog.GetLayoutUnits().baseY, units.baseY);
    for (const auto& item : info.items) {
        EXPECT_EQ(dialog.GetDlgItem(item.id)->GetRect(), Expected(units, item.x, item.y, item.cx, item.cy))
            << "control " << item.id;
    }
    // The template's size is that of the client area, so borders and title bar come on top of it.
    EXPECT_EQ(dialog.GetWx()->GetClientSize(), Expected(units, 0, 0, 200, 120).GetSize());
}

TEST_F(ModelessDialog, ControlsGrowInsteadOfClippingAndNeverOverlap) {
    DialogTemplateInfo info = EveryClass();
    // A caption far too long for its button, and a label that needs two lines.
    info.items.back().caption = L"取消并关闭这个窗口";
    info.items.front().caption = L"名称与说明文字以及更多的解释";
    ui::Dialog& dialog = Make(info);
    // The label itself carries the line break that the wrapping put in.
    EXPECT_GT(dialog.GetItem<wxStaticText>(1001)->GetLabel().Freq('\n'), 0);
    const ui::DialogUnits& layout = dialog.GetLayoutUnits();
    // Growth may only enlarge the scale; a layout unit below the font unit would shrink controls
    // under their template size.
    EXPECT_GE(layout.baseX, dialog.GetFontUnits().baseX);
    EXPECT_GE(layout.baseY, dialog.GetFontUnits().baseY);
    const wxRect client(dialog.GetWx()->GetClientSize());

    std::vector<std::pair<unsigned, wxRect>> placed;
    for (const auto& item : info.items) {
        wxWindow* control = dialog.GetDlgItem(item.id);
        // The kind is dereferenced without a check, which requires every item of the template to
        // have become a control.
        const ControlKind kind = *dialog.GetItemKind(item.id);
        const wxRect rect = control->GetRect();
        // Combo boxes show their edit line only; the spin sits inside its buddy's
        // right edge, which gives up that room.
        const int height = (kind == ControlKind::ComboBox || kind == ControlKind::DropList) ? 14 : item.cy;
        // The edit covers 7 to 37 and the spin 37 to 47. Both turn 37 into the same pixel edge, so
        // the two meet without sharing a pixel and pass the overlap check below.
        const wxRect box = item.id == 1013   ? wxRect(7, 158, 30, 14)
                           : item.id == 1014 ? wxRect(37, 158, 10, 14)
                                             : wxRect(item.x, item.y, item.cx, height);
        // The boxes are compared under the layout units, so the dialog must grow by one common
        // scale; a control enlarged or moved on its own would fail here.
        EXPECT_EQ(rect, Expected(layout, box.x, box.y, box.width, box.height)) << "control " << item.id;
        EXPECT_TRUE(client.Contains(rect)) << "control " << item.id << " outside the dialog";
        if (kind == ControlKind::PushButton || kind == ControlKind::CheckBox || kind == ControlKind::RadioButton) {
            const wxSize best = control->GetBestSize();
            EXPECT_GE(rect.width, best.x) << "control " << item.id << " clipped";
            EXPECT_GE(rect.height, best.y) << "control " << item.id << " clipped";
        } else if (kind == ControlKind::Static) {
            // A fresh device context does not necessarily use the control's font, so it is set
            // before the wrapped label is measured.
            wxClientDC dc(control);
            dc.SetFont(control->GetFont());
            const wxSize text = dc.GetMultiLineTextExtent(control->GetLabel());
            EXPECT_GE(rect.height, text.y) << "control " << item.id << " clipped";
            EXPECT_GE(rect.width, text.x) << "control " << item.id << " clipped";
        } else if (kind == ControlKind::Edit || kind == ControlKind::DropList || kind == ControlKind::ComboBox) {
            // An edit's best size follows its current width; a fresh one of the
            // same font gives the natural height.
            EXPECT_GE(rect.height, NaturalHeight(kind, dialog.GetWx())) << "control " << item.id << " clipped";
        }
        if (!IsContainer(kind)) {
            placed.emplace_back(item.id, rect);
        }
    }
    // The inner index starts after the outer one, so each pair is compared once and no control
    // with itself.
    for (std::size_t i = 0; i < placed.size(); ++i) {
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            EXPECT_FALSE(placed[i].second.Intersects(placed[j].second))
                << "controls " << placed[i].first << " and " << placed[j].first << " overlap";
        }
    }
}

// A check box the template hides (one the program never uses) has a caption far
// too long for its box: the dialog does not grow for it, as it grows for the same
// box shown.
TEST_F(ModelessDialog, AControlTheTemplateHidesAsksForNoRoom) {
    for (const bool shown : {false, true}) {
        DialogTemplateInfo info;
        info.cx = 200;
        info.cy = 60;
        DialogItemTemplateInfo box = Control(L"BUTTON", 1, 0x3, 7, 7, 30, 10, L"Export the interharmonic trend charts");
        if (!shown) {
            // Clearing this bit is the only difference between the two passes, so a difference in
            // growth can come from nothing else.
            box.style &= ~ui::kStyleVisible;
        }
        info.items = {box};
        ui::Dialog& dialog = Make(info);
        // Comparing the growth with the flag covers both directions at once: the shown box must
        // widen the layout and the hidden one must leave it alone.
        EXPECT_EQ(dialog.GetLayoutUnits().baseX > dialog.GetFontUnits().baseX, shown) << (shown ? "shown" : "hidden");
    }
}

// A value the dialog gives a read-only edit while it opens (a recording's wiring) is
// read whole: the dialog grows for it; an edit the user types into keeps its box.
TEST(ValueDialog, AReadOnlyValueWiderThanItsBoxIsReadWhole) {
    class Shows : public ui::Dialog {
    public:
        Shows(DialogTemplateInfo info, std::wstring value) : Dialog(std::move(info)), m_value(std::move(value)) {}
        // The value goes in while the dialog initialises, when the edit exists but before the base
        // handler runs. The template gives the edit no caption, so any growth comes from this
        // value.
        bool OnInitDialog() override {
            SetDlgItemText(1, m_value);
            return Dialog::OnInitDialog();
        }

    private:
        std::wstring m_value;
    };
    for (const bool readOnly : {true, false}) {
        DialogTemplateInfo info;
        info.cx = 200;
        info.cy = 40;
        info.fontFace = L"MS Sans Serif";
        info.fontSize = 8;
        // The edit is 40 units wide, too narrow for the value below; the bit 0x800 is what makes
        // it read-only.
        info.items = {Control(L"EDIT", 1, 0x80 | (readOnly ? 0x800u : 0u), 7, 7, 40, 12)};
        const std::wstring value = L"Three-phase four-wire - WYE";
        Shows dialog(info, value);
        ASSERT_TRUE(dialog.Create(nullptr));
        wxWindow* edit = dialog.GetDlgItem(1);
        EXPECT_EQ(dialog.GetLayoutUnits().baseX > dialog.GetFontUnits().baseX, readOnly)
            << (readOnly ? "read-only" : "editable");
        if (readOnly) {
            // The control's full width is compared with the bare text width, so this is a lower
            // bound that leaves out borders and margins.
            EXPECT_GE(edit->GetSize().x, edit->GetTextExtent(value).x) << "the value is cut";
        }
        dialog.DestroyWindow();
    }
}

TEST_F(ModelessDialog, StaticTextsWrapInsideTheirBoxAndKeepTheirText) {
    DialogTemplateInfo info;
    info.cx = 100;
    info.cy = 60;
    info.items = {Control(L"STATIC", 1, 0, 5, 5, 60, 40, L"短"),
                  Control(L"STATIC", 2, 0x80, 5, 48, 60, 8, L"A&B")};
    ui::Dialog& dialog = Make(info);
    // The pointer is fetched once, since setting a text changes the label of the same control and
    // does not create a new one.
    auto* text = dialog.GetItem<wxStaticText>(1);
    struct Case {
        const char* name;
        std::wstring text;
        bool wraps;
    };
    for (const Case& row : {Case{"chinese", L"这是一段很长的中文说明文字需要换行显示", true},
                            Case{"latin", L"a long sentence of several words that must wrap", true},
                            Case{"short", L"短句", false}}) {
        dialog.SetDlgItemText(1, row.text);
        // The dialog hands back the text as it was set, although the label shown may hold added
        // line breaks. Code that needs the value must therefore read it through the dialog, not
        // from the label.
        EXPECT_EQ(dialog.GetDlgItemText(1), row.text) << row.name;
        const wxString label = text->GetLabel();
        EXPECT_EQ(label.Freq('\n') > 0, row.wraps) << row.name;
        for (const wxString& line : wxSplit(label, '\n')) {
            // Each line is measured separately, because the width of the whole label would not
            // show which line runs over.
            EXPECT_LE(text->GetTextExtent(line).x, text->GetSize().x) << row.name;
        }
        // A break can replace a blank in Latin text but falls between characters in Chinese, so
        // breaks and blanks are removed on both sides: "a long\nsentence" and "a long sentence"
        // both become "alongsentence".
        wxString joined = label;
        joined.Replace("\n", "");
        joined.Replace(" ", "");
        wxString expected(row.text);
        expected.Replace(" ", "");
        EXPECT_EQ(joined, expected) << row.name << ": nothing lost but the blanks at line breaks";
    }
    // Without the prefix style an ampersand is shown as it is.
    EXPECT_EQ(dialog.GetItem<wxStaticText>(2)->GetLabelText().ToStdWstring(), L"A&B");
    EXPECT_EQ(dialog.GetDlgItemText(2), L"A&B");
}

TEST_F(ModelessDialog, PlaceholdersGiveWayToTheProgramsOwnControlsAndPictures) {
    // The provider knows resource 200 only, so the second picture control gets a null bitmap.
    ui::SetPictureProvider([](int resource) { return resource == 200 ? wxBitmap(16, 16) : wxNullBitmap; });
    DialogTemplateInfo info;
    info.cx = 100;
    info.cy = 60;
    info.items = {Control(L"STATIC", 1, 0x3, 5, 5, 20, 20), Control(L"STATIC", 2, 0x3, 30, 5, 20, 20),
                  Control(L"STATIC", 3, 0, 5, 30, 90, 12, L"slider here")};
    info.items[0].resource = 200;
    info.items[1].resource = 201;
    ui::Dialog& dialog = Make(info);
    // The provider is shared by all dialogs, so it is taken away before any check can end the test
    // early. The first picture must have been fetched by then, while the dialog was created.
    ui::SetPictureProvider(nullptr);
    EXPECT_TRUE(dialog.GetItem<wxStaticBitmap>(1)->GetBitmap().IsOk());
    // A missing picture still leaves a control in place, merely without a bitmap.
    EXPECT_FALSE(dialog.GetItem<wxStaticBitmap>(2)->GetBitmap().IsOk());

    // The box is noted before the replacement, as the placeholder cannot be relied on afterwards.
    const wxRect box = dialog.GetDlgItem(3)->GetRect();
    auto* own = new wxPanel(dialog.GetWx());
    // The new window is made as a child of the dialog's own window and takes over both the id and
    // the box of the placeholder.
    ASSERT_TRUE(dialog.ReplaceDlgItem(3, own));
    EXPECT_EQ(dialog.GetDlgItem(3), own);
    EXPECT_EQ(own->GetRect(), box);
    EXPECT_EQ(dialog.GetItemKind(3), ControlKind::Custom);
    EXPECT_FALSE(dialog.ReplaceDlgItem(99, new wxPanel(dialog.GetWx())));
}

TEST(ChildDialog, ChildTemplateBecomesAPageInsideItsParent) {
    ui::Frame frame;
    ASSERT_TRUE(frame.Create(L"parent"));
    DialogTemplateInfo info;
    info.style = ui::kStyleChild | ui::kStyleVisible;
    info.x = 10;
    info.y = 8;
    info.cx = 100;
    info.cy = 40;
    info.items = {Control(L"SysListView32", 5, 0x1, 4, 4, 92, 32)};
    // Counted before the page exists, so the comparison after the block does not depend on how
    // many children the frame makes for itself.
    const std::size_t framesOwn = frame.GetWx()->GetChildren().size();  // its body
    {
        // The page lives in its own block, so its destructor runs while the parent frame still
        // exists.
        ui::Dialog page(info);
        ASSERT_TRUE(page.Create(&frame));
        EXPECT_EQ(page.GetWx()->GetParent(), frame.GetWx());
        EXPECT_FALSE(page.GetWx()->IsTopLevel());
        const ui::DialogUnits& units = page.GetLayoutUnits();
        // The template's position counts for a child dialog: x = 10 and y = 8 are scaled like
        // those of a control.
        EXPECT_EQ(page.GetWx()->GetRect(), Expected(units, 10, 8, 100, 40));
        EXPECT_TRUE(page.IsWindowVisible());
    }
    EXPECT_EQ(frame.GetWx()->GetChildren().size(), framesOwn) << "the page goes with its object";
    frame.DestroyWindow();
}

TEST_F(ModelessDialog, ControlNotificationsReachTheDialog) {
    ui::Dialog& dialog = Make(EveryClass());
    std::vector<std::string> seen;
    dialog.OnCommand(1003, [&] { seen.push_back("check clicked"); });
    dialog.OnControlNotify(1002, static_cast<int>(ui::kNotifyEditChange), [&] { seen.push_back("edit changed"); });
    dialog.OnMessage(ui::kMsgVScroll, [&](ui::WParam position, ui::LParam id) {
        seen.push_back("spin " + std::to_string(id) + " at " + std::to_string(position));
        return 0;
    });
    // The event is handed to the control's handler directly, so no real pointer is needed and the
    // dialog has been notified when ProcessEvent returns.
    wxCommandEvent click(wxEVT_CHECKBOX, dialog.GetDlgItem(1003)->GetId());
    click.SetEventObject(dialog.GetDlgItem(1003));
    dialog.GetDlgItem(1003)->GetEventHandler()->ProcessEvent(click);
    dialog.SetDlgItemText(1002, L"新值");
    auto* spin = dialog.GetItem<ui::SpinArrows>(1014);
    // Setting the value sends no scroll message; the expected list below holds only the step from
    // 6 to 7.
    spin->SetValue(6);
    spin->Step(1);
    // Comparing the whole list checks order and number as well, so a notification sent twice would
    // fail.
    EXPECT_EQ(seen, (std::vector<std::string>{"check clicked", "edit changed", "spin 1014 at 7"}));
    EXPECT_EQ(dialog.GetDlgItemText(1013), L"7") << "the buddy edit shows the spin's position";
}

TEST_F(ModelessDialog, SpinKeepsWritingToItsBuddyAfterTheBuddyWasReplaced) {
    ui::Dialog& dialog = Make(EveryClass());
    // The program puts an edit of its own in place of the spin's buddy.
    auto* own = new wxTextCtrl(dialog.GetWx(), wxID_ANY, L"5");
    // The replacement keeps the id 1013, which lets the spin find the new edit.
    ASSERT_TRUE(dialog.ReplaceDlgItem(1013, own));
    auto* spin = dialog.GetItem<ui::SpinArrows>(1014);
    spin->SetValue(6);
    spin->Step(1);
    // The spin counts from its own position, 6 + 1 = 7, and not from the "5" the new edit started
    // with.
    EXPECT_EQ(own->GetValue().ToStdWstring(), L"7") << "the position goes to the control now in the buddy's place";

    // A buddy replaced by something that holds no text is left alone.
    ASSERT_TRUE(dialog.ReplaceDlgItem(1013, new wxPanel(dialog.GetWx())));
    spin->Step(1);
    // The position still advances from 7 to 8 when there is no text to write it to.
    EXPECT_EQ(spin->GetValue(), 8);
}

TEST_F(ModelessDialog, OwnerDrawButtonLetsGoOfAPressWhoseMouseWasTaken) {
    ui::Dialog& dialog = Make(EveryClass());
    dialog.GetWx()->Show();
    auto* button = dialog.GetItem<ui::OwnerDrawButton>(1016);
    int clicks = 0;
    dialog.OnCommand(1016, [&] { ++clicks; });
    // Delivers a mouse event at the middle of the button, which lies inside it whatever size the
    // layout gave it.
    auto mouse = [&](wxEventType type) {
        wxMouseEvent event(type);
        event.SetEventObject(button);
        event.SetPosition(wxPoint(button->GetSize().x / 2, button->GetSize().y / 2));
        button->GetEventHandler()->ProcessEvent(event);
    };

    mouse(wxEVT_LEFT_DOWN);
    mouse(wxEVT_LEFT_UP);
    EXPECT_EQ(clicks, 1) << "a press and a release on the button click it";

    mouse(wxEVT_LEFT_DOWN);
    // The press must have captured the mouse; otherwise there is nothing to lose and the steps
    // below would pass without testing anything.
    ASSERT_EQ(wxWindow::GetCapture(), button);
    // What the toolkit does when another window breaks the grab; a button that
    // ignores the loss fails the test through the toolkit's assertion.
    button->GTKReleaseMouseAndNotify();
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    // The release arrives at the button as before, but the lost capture has already ended the
    // press, so the count must stay at 1.
    mouse(wxEVT_LEFT_UP);
    EXPECT_EQ(clicks, 1) << "a press whose mouse was taken away is no click";
}

// A dialog with members exchanged with its controls.
class SettingsDialog : public ui::Dialog {
public:
    explicit SettingsDialog(DialogTemplateInfo info) : Dialog(std::move(info)) {}
    // One list serves both directions: UpdateData(false) fills the controls from the members and
    // UpdateData(true) reads them back. A member added here needs no second place for the way
    // back.
    void DoDataExchange(ui::DataExchange& dx) override {
        dx.Text(1002, name);
        dx.Check(1003, grid);
        // The value is the button's place in its group, counted from zero at 1004: a phase of 1
        // checks 1005.
        dx.Radio(1004, phase);
        dx.Int(1013, count);
        dx.Position(1012, level);
        dx.Selection(1007, kind);
    }
    std::function<void()> onInit;
    // The hook runs after the base handler, so what it puts into a control is still there when OK
    // reads the controls back.
    bool OnInitDialog() override {
        Dialog::OnInitDialog();
        if (onInit) {
            onInit();
        }
        return true;
    }
    // None of the starting values is empty or zero, so a value that never reached its control
    // shows up in the checks.
    std::wstring name = L"电压";
    int grid = 1;
    int phase = 1;
    int count = 12;
    int level = 30;
    int kind = 2;
};

TEST(DataExchange, MembersFillTheControlsAndComeBack) {
    SettingsDialog dialog(EveryClass());
    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_EQ(dialog.GetDlgItemText(1002), L"电压");
    EXPECT_EQ(dialog.IsDlgButtonChecked(1003), 1);
    EXPECT_EQ(dialog.IsDlgButtonChecked(1005), 1);
    EXPECT_EQ(dialog.GetDlgItemInt(1013), 12);
    auto* kinds = dialog.GetItem<wxChoice>(1007);
    EXPECT_EQ(kinds->GetSelection(), wxNOT_FOUND) << "the list was empty when the values came";
    kinds->Append(std::vector<wxString>{L"最大值", L"最小值", L"平均值"});
    // The selection is an index, so a kind of 2 can take effect only once the list has a third
    // entry; the members are therefore sent to the controls again after the list is filled.
    ASSERT_TRUE(dialog.UpdateData(false));
    EXPECT_EQ(kinds->GetStringSelection().ToStdWstring(), L"平均值");

    dialog.SetDlgItemText(1002, L"电流");
    dialog.CheckDlgButton(1003, 0);
    dialog.CheckRadioButton(1004, 1005, 1004);
    // Blanks around a number are accepted: this reads back as 40.
    dialog.SetDlgItemText(1013, L" 40 ");
    dialog.GetItem<wxSlider>(1012)->SetValue(75);
    kinds->SetSelection(0);
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.kind, 0);
    EXPECT_EQ(dialog.name, L"电流");
    EXPECT_EQ(dialog.grid, 0);
    EXPECT_EQ(dialog.phase, 0);
    EXPECT_EQ(dialog.count, 40);
    EXPECT_EQ(dialog.level, 75);

    dialog.SetDlgItemText(1013, L"4x");
    // Trailing letters make the whole exchange report failure, and the count keeps its 40 instead
    // of becoming 4.
    EXPECT_FALSE(dialog.UpdateData(true)) << "no integer";
    EXPECT_EQ(dialog.count, 40);
}

TEST(ModalDialog, OkAndCancelEndItWithTheirIds) {
    struct Case {
        const char* name;
        unsigned command;
        int result;
        std::wstring name_after;
    };
    for (const Case& row : {Case{"ok", ui::kIdOk, ui::kIdOk, L"改过"}, Case{"cancel", ui::kIdCancel, ui::kIdCancel, L"电压"}}) {
        SettingsDialog dialog(EveryClass());
        // The hook refers to the dialog and the row by reference; both outlive DoModal, which is
        // the only call that runs it.
        dialog.onInit = [&] {
            dialog.SetDlgItemText(1002, L"改过");
            // The click comes later, from the running dialog's loop.
            ui::PostMessage(&dialog, ui::kMsgCommand, ui::MakeWParam(row.command, ui::kNotifyClicked), 0);
        };
        EXPECT_EQ(dialog.DoModal(), row.result) << row.name;
        // The control held the changed text in both rows. OK copies it into the member, while
        // Cancel leaves the member as it was.
        EXPECT_EQ(dialog.name, row.name_after) << row.name;
        // The window is gone but the object is not, so members can still be read after DoModal
        // returns.
        EXPECT_FALSE(dialog.IsWindow()) << row.name;
    }
}

// Escape is the Cancel command of every dialog, as the user expects, also of one
// without a Cancel button; a disabled Cancel button holds it back.
TEST(ModalDialog, EscapeCancelsUnlessTheCancelButtonIsDisabled) {
    struct Case {
        const char* name;
        bool withCancel;
        bool cancelEnabled;
        int result;
    };
    const Case cases[] = {
        {"a Cancel button", true, true, ui::kIdCancel},
        {"no Cancel button", false, true, ui::kIdCancel},
        {"a disabled Cancel button", true, false, ui::kIdOk},
    };
    for (const Case& row : cases) {
        DialogTemplateInfo info = EveryClass();
        if (!row.withCancel) {
            // Removes the button from the template before the dialog is built, so this row never
            // has a Cancel control.
            std::erase_if(info.items, [](const DialogItemTemplateInfo& item) { return item.id == ui::kIdCancel; });
        }
        SettingsDialog dialog(std::move(info));
        dialog.onInit = [&] {
            dialog.SetDlgItemText(1002, L"改过");
            // The lookup gives null in the row without a Cancel button, where there is nothing to
            // enable.
            if (wxWindow* cancel = dialog.GetDlgItem(ui::kIdCancel)) {
                cancel->Enable(row.cancelEnabled);
            }
            // The key comes from the running dialog's loop, to the control with the
            // focus; OK after it ends a dialog the key left open.
            ui::PostToUiThread([&] {
                uitest::PressEscape(dialog.GetDlgItem(1002));
                // If Escape ended the dialog it is no longer modal and OK is not posted. Otherwise
                // OK closes it, so an ignored key shows as the result kIdOk and not as a test that
                // hangs.
                if (static_cast<wxDialog*>(dialog.GetWx())->IsModal()) {
                    ui::PostMessage(&dialog, ui::kMsgCommand, ui::MakeWParam(ui::kIdOk, ui::kNotifyClicked), 0);
                }
            });
        };
        EXPECT_EQ(dialog.DoModal(), row.result) << row.name;
        // The text was changed in every row, so the member tells whether the dialog really went
        // through OK or through Cancel.
        EXPECT_EQ(dialog.name, row.result == ui::kIdOk ? L"改过" : L"电压") << row.name;
    }
}

TEST(ModalDialog, ClosingIsCancellingAndAMissingTemplateFails) {
    SettingsDialog dialog(EveryClass());
    dialog.onInit = [&] {
        // Closing is posted, so it happens inside the running modal loop and not while the dialog
        // is still initialising.
        ui::PostToUiThread([&] { dialog.GetWx()->Close(); });
    };
    EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);

    ui::Dialog missing(nullptr);
    // The value -1 is neither of the command ids, so a caller can tell a dialog that could not be
    // made from one the user cancelled.
    EXPECT_EQ(missing.DoModal(), -1);
}

}  // namespace

namespace {

// The responder answers in place of the user once the dialog is initialised: what
// it does is what the dialog returns; a dialog it leaves open is cancelled; one it
// declines runs as usual.
TEST(ModalDialog, TheResponderAnswersInPlaceOfTheUser) {
    struct Case {
        const char* name;
        std::function<bool(ui::Dialog&)> respond;
        int result;
        std::wstring nameAfter;
    };
    // The second and third rows give the same result in different ways: one cancels explicitly,
    // the other claims to have answered without ending the dialog.
    const Case cases[] = {
        {"ok after an edit",
         [](ui::Dialog& dialog) {
             dialog.SetDlgItemText(1002, L"改过");
             dialog.OnOK();
             return true;
         },
         ui::kIdOk, L"改过"},
        {"cancel", [](ui::Dialog& dialog) { dialog.OnCancel(); return true; }, ui::kIdCancel, L"电压"},
        {"left open", [](ui::Dialog&) { return true; }, ui::kIdCancel, L"电压"},
        {"declined: the dialog runs",
         [](ui::Dialog& dialog) {
             // Posted before declining, so the message is waiting when the dialog starts its own
             // loop and ends it without a user.
             ui::PostMessage(&dialog, ui::kMsgCommand, ui::MakeWParam(ui::kIdOk, ui::kNotifyClicked), 0);
             return false;
         },
         ui::kIdOk, L"电压"},
    };
    for (const Case& row : cases) {
        int seen = 0;
        // The responder is shared by all dialogs and refers to locals of this pass, so each pass
        // installs its own before opening a dialog.
        ui::SetDialogResponder([&](ui::Dialog& dialog) {
            ++seen;
            EXPECT_TRUE(ui::IsUiThread()) << row.name;
            // Reading the member's value from the control proves that the exchange ran before the
            // responder was asked.
            EXPECT_EQ(dialog.GetDlgItemText(1002), L"电压") << row.name << ": initialised first";
            return row.respond(dialog);
        });
        SettingsDialog dialog(EveryClass());
        EXPECT_EQ(dialog.DoModal(), row.result) << row.name;
        EXPECT_EQ(dialog.name, row.nameAfter) << row.name;
        // The responder is asked once per dialog, also when it declines.
        EXPECT_EQ(seen, 1) << row.name;
        EXPECT_FALSE(dialog.IsWindow()) << row.name;
    }
    // Without this, dialogs of later tests would call a responder whose captured locals are gone.
    ui::SetDialogResponder(nullptr);
}

}  // namespace
