// The view item list: it asks its owner for the current quantity while it starts,
// offers the kind's quantities, switches the statistic kinds off for quantities
// that have none, posts every choice to its owner and passes its strip's clicks on.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/event.h>

#include "tests/ui/EventPump.h"
#include "Host.h"
#include "controls/CurrentViewList.h"
#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"
#include "platform/ui/MessageQueue.h"

namespace {

using controlstest::Host;

// The host's window plays both parent and owner of the list. Open() installs the owner's answers
// and starts the panel, Choose() acts for the user, and Choices() collects what was posted back.
class CurrentViewListTest : public ::testing::Test {
protected:
    // A panel of the kind, whose owner shows the quantity given.
    void Open(int kind, std::uint32_t current) {
        // The handler must be in place before Create(), because the list asks for the current
        // quantity while it starts. The answer travels through a pointer carried in the first
        // parameter, and the quantity is captured by value since the handler outlives this call.
        m_host.Window().OnMessage(kMsgViewListCurrentItem, [current](ui::WParam item, ui::LParam) {
            *reinterpret_cast<std::uint32_t*>(item) = current;
            return ui::LResult{0};
        });
        m_host.Record(kMsgViewListChoice);
        m_host.Window().OnMessage(kMsgViewListToggle, [this](ui::WParam wParam, ui::LParam point) {
            // The second parameter is a pointer to the point, so the coordinates are copied out
            // while the message is being handled.
            const auto* at = reinterpret_cast<const wxPoint*>(point);
            m_toggles.push_back({wParam, at->x, at->y});
            return ui::LResult{0};
        });
        m_list.SetOwner(&m_host.Window());
        // Owner and kind are set before Create(), which uses both to fill the list and pick the
        // starting quantity.
        m_list.SetKind(kind);
        ASSERT_TRUE(m_list.Create());
    }

    // Picks the quantity as the user does in the drop-down list.
    void Choose(std::uint32_t item) {
        auto* choice = m_list.GetItem<wxChoice>(CCurrentViewList::kQuantityListId);
        // The quantities stand in the same order as the entries of the drop-down list, so the
        // index found here is also the selection index. A quantity the kind lacks leaves the
        // selection as it was, yet the notification below is still sent.
        const auto& items = m_items = controls::ViewKindItems(m_list.GetKind());
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].id == item) {
                choice->SetSelection(static_cast<int>(i));
            }
        }
        // Setting a wxChoice selection from code raises no event, so the notification a user's
        // pick would cause is delivered by hand.
        m_list.WindowProc(ui::kMsgCommand, ui::MakeWParam(CCurrentViewList::kQuantityListId, ui::kNotifySelChange), 0);
    }

    // The choices posted to the owner so far, once they have arrived.
    std::vector<std::pair<ui::WParam, ui::LParam>> Choices(std::size_t count) {
        // Posted messages arrive only when events are pumped. Waiting for at least the count means
        // a surplus message that has arrived is returned too, and fails the caller's comparison.
        EXPECT_TRUE(uitest::PumpUntil([&] { return m_host.Messages().size() >= count; }));
        std::vector<std::pair<ui::WParam, ui::LParam>> choices;
        for (const controlstest::Received& message : m_host.Messages()) {
            choices.emplace_back(message.wParam, message.lParam);
        }
        return choices;
    }

    bool Enabled(unsigned id) { return m_list.GetDlgItem(id)->IsEnabled(); }

    struct Toggle {
        ui::WParam wParam;
        int x, y;
    };
    // The host is declared before the list because the list's constructor takes its window.
    // Members are destroyed in reverse, so the list goes first.
    Host m_host;
    CCurrentViewList m_list{&m_host.Window()};
    std::vector<controls::ViewItem> m_items;
    std::vector<Toggle> m_toggles;
};

TEST_F(CurrentViewListTest, StartsOnTheOwnersQuantityWithAverageChecked) {
    Open(controls::kViewKindPowerEnergy, 6036);
    auto* choice = m_list.GetItem<wxChoice>(CCurrentViewList::kQuantityListId);
    EXPECT_EQ(8u, choice->GetCount());
    EXPECT_EQ(L"视在电能S(VAh)", choice->GetStringSelection().ToStdWstring());
    EXPECT_EQ(6036u, m_list.GetSelectedItem());
    EXPECT_EQ(L"功率&电能趋势图", m_list.GetWindowText());
    // The rules for quantities without kinds apply only to a change.
    EXPECT_TRUE(Enabled(CCurrentViewList::kMaxId));
    EXPECT_TRUE(Enabled(CCurrentViewList::kAvgId));
    EXPECT_EQ(1, m_list.IsDlgButtonChecked(CCurrentViewList::kAvgId));
    EXPECT_EQ(0, m_list.IsDlgButtonChecked(CCurrentViewList::kMaxId));
    EXPECT_TRUE(m_host.Messages().empty()) << "starting reports nothing";
}

// 1234 is not a quantity of this kind, so the owner's answer matches no entry and the selection
// rests on 6040, the first one.
TEST_F(CurrentViewListTest, AnUnknownCurrentQuantityLeavesTheFirstSelected) {
    Open(controls::kViewKindFluctuationFlicker, 1234);
    EXPECT_EQ(6040u, m_list.GetSelectedItem());
    EXPECT_EQ(L"波动&闪变趋势图", m_list.GetWindowText());
}

// Each choice carries the quantity and its statistic kinds as a number: 4 for average, 5 once
// maximum is checked as well, and 32 for a quantity that has no kinds. The list opens with average
// checked, 6026 clears it, and 6020 brings it back.
TEST_F(CurrentViewListTest, ChoicesArePostedWithTheirStatisticKinds) {
    Open(controls::kViewKindVoltageCurrent, 6014);
    Choose(6026);  // half-cycle RMS: no kinds
    EXPECT_FALSE(Enabled(CCurrentViewList::kMaxId));
    EXPECT_FALSE(Enabled(CCurrentViewList::kAvgId));
    EXPECT_EQ(0, m_list.IsDlgButtonChecked(CCurrentViewList::kAvgId));
    Choose(6020);  // nothing checked any more: average comes back
    EXPECT_TRUE(Enabled(CCurrentViewList::kMinId));
    EXPECT_EQ(1, m_list.IsDlgButtonChecked(CCurrentViewList::kAvgId));
    // Checking the box from code changes only its state. The click notification on the next line
    // is what makes the list post 6020 again, now with 5.
    m_list.CheckDlgButton(CCurrentViewList::kMaxId, 1);
    m_list.WindowProc(ui::kMsgCommand, ui::MakeWParam(CCurrentViewList::kMaxId, ui::kNotifyClicked), 0);
    Choose(6016);  // kinds already checked stay
    // Four messages are due: three from Choose() and one from the click on the maximum box.
    // Opening the list posts none.
    const auto choices = Choices(4);
    const std::vector<std::pair<ui::WParam, ui::LParam>> expected{{6026, 32}, {6020, 4}, {6020, 5}, {6016, 5}};
    EXPECT_EQ(expected, choices);
}

TEST_F(CurrentViewListTest, StripClicksGoToTheOwnerAndTheStripKeepsToTheLeftEdge) {
    Open(controls::kViewKindHarmonic, 6056);
    CResizeCtrl& strip = m_list.GetResizeCtrl();
    ASSERT_TRUE(strip.IsWindow());
    // The click is passed on within this call, so the toggle can be checked without pumping
    // events. The height of the click, 40, must reach the owner unchanged.
    ui::SendMessage(&strip, ui::kMsgLButtonDown, ui::kMouseLeftButton, ui::MakePointLParam(2, 40));
    ASSERT_EQ(1u, m_toggles.size());
    EXPECT_EQ(1u, m_toggles[0].wParam);
    EXPECT_EQ(40, m_toggles[0].y);

    // The strip's width is read before the panel is resized, to show that only its height follows
    // the panel.
    const int width = strip.GetWindowRect().GetWidth();
    m_list.MoveWindow(wxRect(0, 0, 160, 333));
    EXPECT_EQ(wxRect(0, 0, width, 333), strip.GetWindowRect());
}

TEST_F(CurrentViewListTest, AListInAPanelWiderThanItsTemplateHoldsItsLongestQuantity) {
    Open(controls::kViewKindVoltageCurrent, 6014);
    auto* choice = m_list.GetItem<wxChoice>(CCurrentViewList::kQuantityListId);
    // Taken before any resize, this is the lower limit the list must return to when the panel
    // shrinks to 60.
    const int templateWidth = choice->GetSize().x;
    m_list.MoveWindow(wxRect(0, 0, 220, 333));  // as wide as a statistic view gives it
    EXPECT_GE(choice->GetSize().x, choice->GetBestSize().x) << "the longest name is read whole";
    EXPECT_LE(choice->GetPosition().x + choice->GetSize().x, 220);
    m_list.MoveWindow(wxRect(0, 0, 60, 333));  // never narrower than its template
    EXPECT_EQ(templateWidth, choice->GetSize().x);
}

// Every kind's longest quantity, in each language, is read whole in a panel of the
// width the panel asks for ("Voltage total harmonic …", "Positive-sequence…" were cut).
TEST(CurrentViewListWidth, APanelAsWideAsItAsksHoldsItsLongestQuantityInEachLanguage) {
    for (const char* language : {"English", "Chinese"}) {
        // The language is switched before the panel is made, so that its texts, and the widths
        // measured from them, belong to that language.
        ASSERT_TRUE(CZVResourceManager::SetResourceFile(platform::FromPath(
            std::filesystem::path(ONDRAVA_BUILD_PROGRAM_DIR) / "Language" / language / "Ondrava.xml")));
        for (const int kind : {controls::kViewKindVoltageCurrent, controls::kViewKindPowerEnergy,
                               controls::kViewKindFluctuationFlicker, controls::kViewKindUnbalance,
                               controls::kViewKindHarmonic}) {
            SCOPED_TRACE(std::string(language) + " kind " + std::to_string(kind));
            Host host;
            CCurrentViewList list(&host.Window());
            list.SetOwner(&host.Window());
            list.SetKind(kind);
            ASSERT_TRUE(list.Create());
            // The panel is given exactly the width it asked for. The list must then be wide enough
            // for its longest entry and still end inside the panel.
            const int width = list.WidthForLongestQuantity();
            list.MoveWindow(wxRect(0, 0, width, 333));
            auto* choice = list.GetItem<wxChoice>(CCurrentViewList::kQuantityListId);
            ASSERT_NE(choice, nullptr);
            // The check after this loop relies on the best size covering the longest entry, so
            // that is proved here for each text first.
            for (unsigned item = 0; item < choice->GetCount(); ++item) {
                EXPECT_LE(choice->GetTextExtent(choice->GetString(item)).x, choice->GetBestSize().x)
                    << choice->GetString(item);
            }
            EXPECT_GE(choice->GetSize().x, choice->GetBestSize().x) << "the longest quantity is cut";
            EXPECT_LE(choice->GetPosition().x + choice->GetSize().x, width);
            list.DestroyWindow();
        }
    }
    // The resource file is set for the whole program, not for one list, so the last language tried
    // must not stay behind for later tests.
    CZVResourceManager::SetResourceFile(L"");
}

TEST_F(CurrentViewListTest, AltF4ClosesTheWindowItSitsIn) {
    // Recording the close message answers it with 0 in the host window, so the test can see the
    // request.
    m_host.Record(ui::kMsgClose);
    Open(controls::kViewKindUnbalance, 6046);
    // The key event is built by hand and given straight to the panel's event handler, so the test
    // does not depend on which window has the focus.
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_F4;
    key.SetAltDown(true);
    key.SetEventObject(m_list.GetWx());
    m_list.GetWx()->GetEventHandler()->ProcessEvent(key);
    ASSERT_FALSE(m_host.Messages().empty());
    EXPECT_EQ(ui::kMsgClose, m_host.Messages().back().message);
}

}  // namespace
