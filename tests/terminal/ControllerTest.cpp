/*
 * Drives the controller and its subjects through recording fakes and compares the record with
 * tables of expected calls. Frame joins four fake models and a fake pane manager to one
 * controller. A test sends a CCtrlItem through Notify, and the controller answers with pane calls,
 * view bindings or model requests that the fakes write down in order. Models and pane manager have
 * to be set before a pane is shown, because a view gets its model while its pane is being shown.
 * The last test leaves the controller out and checks how a subject delivers events by mask.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "terminal/ObserverViewBase.h"
#include "terminal/PaneManager.h"
#include "terminal/ZVController.h"

namespace {

class FakeView : public IObserverViewBase {
public:
    int OnUpdate(std::uint32_t event, std::uintptr_t, std::uintptr_t) override
    {
        // The event is stored before the hook runs, so it is counted even when the hook detaches
        // this very view.
        events.push_back(event);
        // Calling an empty std::function throws, so views without a hook skip this step.
        if (onUpdate) {
            onUpdate();
        }
        return 1;
    }
    std::vector<std::uint32_t> events;
    std::function<void()> onUpdate;
};

// The docking panes: a view per pane id, and the calls in order ("show 40001").
class FakePaneManager : public IPaneManager {
public:
    IObserverViewBase* ShowPane(std::uint32_t id) override
    {
        // Logged before the id is checked, so a refused pane still leaves its "show" entry, as id
        // 123 does.
        calls.push_back("show " + std::to_string(id));
        if (id < 40001 || id > 40012 || missing.count(id) != 0) {
            return nullptr;
        }
        auto& view = views[id];
        // A view is created at the first show and reused later, so an id keeps one address and
        // stays one observer for its model.
        if (!view) {
            view = std::make_unique<FakeView>();
        }
        return view.get();
    }
    int SelectPane(std::uint32_t id) override
    {
        calls.push_back("select " + std::to_string(id));
        return 1;
    }
    void ClosePane(std::uint32_t id) override { calls.push_back("close " + std::to_string(id)); }

    std::map<std::uint32_t, std::unique_ptr<FakeView>> views;
    // Ids inside 40001..40012 that should answer null, as if the pane had no view.
    std::set<std::uint32_t> missing;
    std::vector<std::string> calls;
};

// A model that records the requests it receives.
class FakeModel : public ISubject, public IDataModel {
public:
    int CreateAnalysis(std::uint32_t) override { return 1; }
    int GetSource(std::uint32_t* source) override
    {
        *source = state;
        return 1;
    }
    int OpenData(void* request) override
    {
        // The cast holds because the requests the tests send are CCtrlItem objects; just the code
        // is kept, so id and text are not compared.
        codes.push_back(static_cast<CCtrlItem*>(request)->code);
        return 0;
    }
    int Release() override
    {
        ++releases;
        return 1;
    }
    int QueryBasicInfo(BasicInfo*) override { return 0; }

    // Answer given by GetSource. On the statistic model it steers request 0x100: 0 lets the second
    // model open, 1 releases the second model instead.
    std::uint32_t state = 0;
    std::vector<std::uint32_t> codes;
    int releases = 0;
};

// The controller keeps raw addresses of the other members. It is declared last and therefore
// destroyed first, while they still exist.
struct Frame {
    FakeModel comtrade, soe, statistic, second;
    FakePaneManager panes;
    CZVController controller;

    Frame()
    {
        controller.SetComtradeModel(&comtrade);
        controller.SetSOEModel(&soe);
        controller.SetStatisticModel(&statistic);
        controller.SetSecondStatisticModel(&second);
        controller.SetPaneManager(&panes);
    }
    std::uint32_t Pane(std::uint32_t id, bool close, const std::wstring& text = L"")
    {
        // The request lives on the stack, so it is valid just for the duration of the call. A
        // third field of 1 closes the pane, 0 shows it.
        CCtrlItem request{ctrl::kPane, id, close ? 1u : 0u, text};
        return controller.Notify(&request);
    }
    // at() throws for a pane that was never shown, where operator[] would add a null entry.
    FakeView& View(std::uint32_t id) { return *panes.views.at(id); }
    // The default set of panes, as the main frame shows it.
    void ShowDefaultPanes()
    {
        // Nine requests give twelve panes: 40001 also brings 40002 and 40003, and 40004 brings
        // 40005.
        Pane(40001, false);
        Pane(40004, false, L"FALSE");
        for (std::uint32_t id : {40006u, 40007u, 40008u, 40010u, 40009u, 40011u, 40012u}) {
            Pane(id, false);
        }
    }
};

// Every pane's view is attached to its model with the mask of its kind and gets
// its model, second model and controller.
TEST(Controller, BindsEveryPaneOfTheDefaultSet)
{
    Frame frame;
    frame.ShowDefaultPanes();
    struct Case {
        std::uint32_t id;
        FakeModel* model;
        std::uint32_t mask;
    };
    // Each mask contains 0x200, the event common to the three models. The other bits separate the
    // panes: 0x242 is 0x200 + 0x040 + 0x002, so 40001 hears 0x040, while 0x212 has 0x010 in its
    // place.
    const Case cases[] = {
        {40001, &frame.comtrade, 0x242 | ctrl::kComtradeListFollowed},
        {40002, &frame.comtrade, 0x212 | ctrl::kComtradeRecordGone},
        {40003, &frame.comtrade, 0x212 | ctrl::kComtradeRecordGone},
        {40004, &frame.soe, 0x204},      {40005, &frame.soe, 0x220},      {40006, &frame.statistic, 0x288},
        {40007, &frame.statistic, 0x288}, {40008, &frame.statistic, 0x288}, {40009, &frame.statistic, 0x288},
        {40010, &frame.statistic, 0x288}, {40011, &frame.statistic, 0x288}, {40012, &frame.statistic, 0x288},
    };
    for (const Case& c : cases) {
        FakeView& view = frame.View(c.id);
        EXPECT_EQ(c.model->MaskOf(&view), c.mask) << c.id;
        EXPECT_EQ(view.m_pDataModel, static_cast<IDataModel*>(c.model)) << c.id;
        EXPECT_EQ(view.m_pController, &frame.controller) << c.id;
        // Panes from 40006 up also get the second statistic model; for the five below, the pointer
        // has to stay null.
        EXPECT_EQ(view.m_pSecondDataModel, c.id >= 40006 ? static_cast<IDataModel*>(&frame.second) : nullptr)
            << c.id;
    }
    // 3 + 2 + 7 makes twelve, one entry per pane, so no view is attached to a second model.
    EXPECT_EQ(frame.comtrade.ObserverCount(), 3u);
    EXPECT_EQ(frame.soe.ObserverCount(), 2u);
    EXPECT_EQ(frame.statistic.ObserverCount(), 7u);
    // "FALSE" leaves the transient-event pane selected.
    const std::vector<std::string> firstCalls(frame.panes.calls.begin(), frame.panes.calls.begin() + 6);
    // The first request makes four calls, its select coming after its three shows, and the second
    // request makes two.
    EXPECT_EQ(firstCalls, (std::vector<std::string>{"show 40001", "show 40002", "show 40003", "select 40001",
                                                    "show 40004", "show 40005"}));

    // Notifications reach the views whose mask shares a bit.
    frame.comtrade.Notify(0x040, 0, 0);
    frame.comtrade.Notify(0x010, 0, 0);
    EXPECT_EQ(frame.View(40001).events, (std::vector<std::uint32_t>{0x040}));
    EXPECT_EQ(frame.View(40002).events, (std::vector<std::uint32_t>{0x010}));
    EXPECT_EQ(frame.View(40003).events, (std::vector<std::uint32_t>{0x010}));
    frame.statistic.Notify(0x200, 0, 0);
    frame.soe.Notify(0x200, 0, 0);
    for (std::uint32_t id = 40004; id <= 40012; ++id) {
        EXPECT_EQ(frame.View(id).events.back(), 0x200u) << id;
    }
}

TEST(Controller, ShowsClosesAndSelectsPanes)
{
    struct Case {
        const char* row;
        std::uint32_t id;
        bool close;
        const wchar_t* text;
        std::vector<std::string> calls;
    };
    // Showing 40002 or 40005 selects the first pane of its group, 40001 or 40004. Closing a first
    // pane closes its whole group, while closing 40002 leaves the others open. Id 123 is passed
    // on, and the null view it yields does not change the result 0.
    const Case cases[] = {
        {"alarm list selected", 40004, false, L"", {"show 40004", "show 40005", "select 40004"}},
        {"alarm list, FALSE", 40004, false, L"FALSE", {"show 40004", "show 40005"}},
        {"voltage waveform", 40002, false, L"", {"show 40002", "select 40001"}},
        {"field data", 40005, false, L"", {"show 40005", "select 40004"}},
        {"trend", 40009, false, L"", {"show 40009"}},
        {"close transient list", 40001, true, L"", {"close 40001", "close 40002", "close 40003"}},
        {"close alarm list", 40004, true, L"", {"close 40004", "close 40005"}},
        {"close voltage waveform", 40002, true, L"", {"close 40002"}},
        {"other id", 123, false, L"", {"show 123"}},
    };
    for (const Case& c : cases) {
        // A new frame per row keeps the calls of one row out of the next.
        Frame frame;
        EXPECT_EQ(frame.Pane(c.id, c.close, c.text), 0u) << c.row;
        EXPECT_EQ(frame.panes.calls, c.calls) << c.row;
    }
}

TEST(Controller, RoutesRequestsToTheirModel)
{
    struct Case {
        std::uint32_t code;
        std::uint32_t firstState;
        std::vector<std::uint32_t> comtrade, soe, statistic, second;
        int secondReleases;
    };
    // 0x200 goes to three models but not to the second statistic model. 0x400 reaches none and
    // still returns 0.
    const Case cases[] = {
        {0x002, 0, {0x002}, {}, {}, {}, 0},
        {0x010, 0, {0x010}, {}, {}, {}, 0},
        {0x040, 0, {0x040}, {}, {}, {}, 0},
        {0x004, 0, {}, {0x004}, {}, {}, 0},
        {0x020, 0, {}, {0x020}, {}, {}, 0},
        {0x008, 0, {}, {}, {0x008}, {}, 0},
        {0x080, 0, {}, {}, {0x080}, {}, 0},
        {0x100, 0, {}, {}, {}, {0x100}, 0},
        {0x100, 1, {}, {}, {}, {}, 1},
        {0x200, 0, {0x200}, {0x200}, {0x200}, {}, 0},
        {0x400, 0, {}, {}, {}, {}, 0},
    };
    for (const Case& c : cases) {
        Frame frame;
        // Set before the request, because the controller's choice for 0x100 depends on it.
        frame.statistic.state = c.firstState;
        CCtrlItem request{c.code, 0, 0, L""};
        EXPECT_EQ(frame.controller.Notify(&request), 0u) << c.code;
        EXPECT_EQ(frame.comtrade.codes, c.comtrade) << c.code;
        EXPECT_EQ(frame.soe.codes, c.soe) << c.code;
        EXPECT_EQ(frame.statistic.codes, c.statistic) << c.code;
        EXPECT_EQ(frame.second.codes, c.second) << c.code;
        EXPECT_EQ(frame.second.releases, c.secondReleases) << c.code;
    }
}

TEST(Controller, MissingViewsAndModelsAreSkipped)
{
    CZVController controller;
    FakePaneManager panes;
    // The gap is in the middle of the group, so the check on 40003 below shows that a null view
    // does not end the binding early.
    panes.missing = {40002};
    controller.SetPaneManager(&panes);
    CCtrlItem request{ctrl::kPane, 40001, 0, L""};
    controller.Notify(&request);  // no models set
    EXPECT_EQ(panes.views.at(40001)->m_pDataModel, nullptr);
    EXPECT_EQ(panes.views.at(40001)->m_pController, &controller);
    EXPECT_EQ(panes.views.at(40003)->m_pController, &controller);
    FakeView other;
    // Id 7 is no pane id, yet the view still receives its controller.
    controller.BindView(&other, 7);
    EXPECT_EQ(other.m_pController, &controller);
    EXPECT_EQ(other.m_pDataModel, nullptr);
    // With no statistic model set, the request is dropped and 0 returned.
    CCtrlItem open{ctrl::kOpenStatistic, 0, 0, L""};
    EXPECT_EQ(controller.Notify(&open), 0u);
}

// Attaching again replaces the mask; observers may attach and detach while being
// notified; a marshal carries every notification.
TEST(Subject, KeepsOneMaskPerObserverAndWalksASnapshot)
{
    FakeModel model;
    FakeView views[3];  // in address order, which is the order of notification
    FakeView& a = views[0];
    FakeView& b = views[1];
    FakeView& late = views[2];
    model.Attach(&a, 0x008);
    // The second mask replaces the first; were they joined to 0x208, the 0x008 event below would
    // arrive.
    model.Attach(&a, 0x200);
    EXPECT_EQ(model.ObserverCount(), 1u);
    model.Notify(0x008, 0, 0);
    EXPECT_TRUE(a.events.empty()) << "only the last mask counts";

    model.Attach(&b, 0x200);
    a.onUpdate = [&] {
        model.Detach(&a);
        model.Detach(&b);
        model.Attach(&late, 0x200);
    };
    // The walk calls a first, whose hook removes b and adds late. The walk therefore has to check
    // that an observer is still attached before calling it, and must not pick up new ones.
    model.Notify(0x200, 0, 0);
    EXPECT_EQ(a.events.size(), 1u);
    EXPECT_TRUE(b.events.empty()) << "an observer detached during the walk is not called";
    EXPECT_TRUE(late.events.empty()) << "an observer attached during the walk waits for the next event";
    model.Detach(&late);
    model.Detach(&late);  // absent: ignored

    int marshalled = 0;
    model.Attach(&b, 0x200);
    // The marshal receives the delivery as a function and has to run it, or the event is lost.
    // Running it at once lets the results be checked right after Notify.
    model.SetNotifyMarshal([&](const std::function<void()>& deliver) {
        ++marshalled;
        deliver();
    });
    model.Notify(0x200, 0, 0);
    EXPECT_EQ(marshalled, 1);
    EXPECT_EQ(b.events.back(), 0x200u);
}

}  // namespace
