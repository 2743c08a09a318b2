// A trend tab brought to the front while it takes a load in pieces finishes that load
// at once, and first puts the work on its own series ahead of the other tabs' work.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/PaneObserver.h"
#include "terminal/CtrlItem.h"
#include "views/LoadInSteps.h"

namespace {

class PiecesView : public IObserverViewBase, public ILoadInSteps {
public:
    int OnUpdate(std::uint32_t, std::uintptr_t, std::uintptr_t) override {
        calls.push_back("whole load");
        return 0;
    }
    bool BeginLoadInSteps() override {
        calls.push_back("list");
        return true;
    }
    bool NextLoadStep() override {
        calls.push_back("piece");
        return --pieces > 0;
    }
    bool SetWorkBehindOff() override {
        calls.push_back("set off");
        return true;
    }
    void PutWorkBehindFirst() override { calls.push_back("first"); }
    IDevFileAnalysis::BehindWait WorkBehindWaiter() const override {
        return [this](std::chrono::steady_clock::time_point) {
            waited = true;
            return 1.0;
        };
    }
    bool WorksBehind() const override { return ownWork; }
    bool WaitsForWorkBehind() const override { return waits; }

    int pieces = 3;
    bool ownWork = false;
    bool waits = true;
    mutable bool waited = false;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST(PaneObserver, AViewInPiecesBroughtToTheFrontPutsItsWorkFirstAndTakesTheRest) {
    bool inFront = false;
    PiecesView view;
    CPaneObserver observer([&inFront] { return inFront; });
    observer.SetView(&view);
    observer.OnUpdate(ctrl::kOpenStatistic, 0, 0);
    ASSERT_TRUE(observer.IsStale());
    ASSERT_TRUE(observer.CatchUpStep());
    ASSERT_TRUE(observer.SetWorkBehindOff());

    inFront = true;
    observer.CatchUp();
    EXPECT_EQ(view.calls, (Calls{"list", "set off", "first", "piece", "piece", "piece"}));
    EXPECT_FALSE(observer.IsStale());
    observer.CatchUp();
    EXPECT_EQ(view.calls.size(), 6u) << "a view that took the load takes nothing more";
}

TEST(PaneObserver, AViewThatTookNoPieceTakesTheWholeLoadAtTheFront) {
    bool inFront = false;
    PiecesView view;
    CPaneObserver observer([&inFront] { return inFront; });
    observer.SetView(&view);
    observer.OnUpdate(ctrl::kOpenStatistic, 0, 0);
    inFront = true;
    observer.CatchUp();
    EXPECT_EQ(view.calls, (Calls{"whole load"}));
    EXPECT_FALSE(observer.IsStale());
}

// A load that comes while a busy job runs reaches a view in front whose series are
// read behind only after the job: the view then lists its series and sets them off,
// and hands over what waits for them off the window; the pieces take the rest once
// that wait is over. A view that sets its own work off, or whose reader gives nothing
// to wait for, takes the load as it comes, and one that took no piece gets nothing
// to wait for.
TEST(PaneObserver, AViewInFrontTakesALoadBehindABusyJobAfterItsSeriesWereReadOffTheWindow) {
    struct Case {
        const char* row;
        bool ownWork;
        bool waits;
        bool busy;
        Calls atTheLoad;
        bool waiter;
        Calls afterCatchUp;
    };
    const Case cases[] = {
        {"series read behind, busy", false, true, true, {}, true, {"list", "set off", "first", "piece", "piece", "piece"}},
        {"series read behind, not busy", false, true, false, {"whole load"}, false, {"whole load"}},
        {"its own work, busy", true, true, true, {"whole load"}, false, {"whole load"}},
        {"a reader that gives no waiter, busy", false, false, true, {"whole load"}, false, {"whole load"}},
    };
    for (const Case& c : cases) {
        bool busy = c.busy;
        PiecesView view;
        view.ownWork = c.ownWork;
        view.waits = c.waits;
        CPaneObserver observer([] { return true; }, [&busy] { return busy; });
        observer.SetView(&view);
        observer.OnUpdate(ctrl::kOpenStatistic, 0, 0);
        EXPECT_EQ(view.calls, c.atTheLoad) << c.row;
        busy = false;
        const IDevFileAnalysis::BehindWait wait = observer.SetFrontWorkBehindOff();
        EXPECT_EQ(static_cast<bool>(wait), c.waiter) << c.row;
        if (wait) {
            EXPECT_EQ(view.calls, (Calls{"list", "set off"})) << c.row;
            wait(std::chrono::steady_clock::now());
            EXPECT_TRUE(view.waited) << c.row;
        }
        observer.CatchUp();
        EXPECT_EQ(view.calls, c.afterCatchUp) << c.row;
        EXPECT_FALSE(observer.IsStale()) << c.row;
    }
}

}  // namespace
