// A trend tab brought to the front while it takes a load in pieces finishes that load
// at once, and first puts the work on its own series ahead of the other tabs' work.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PaneObserver.h"
#include "terminal/CtrlItem.h"
#include "views/LoadInSteps.h"

namespace {

// Stands in for a view and writes down each call in order, so a test can compare the whole
// sequence, not just the end state.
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
        // True while pieces remain: starting at 3, the calls return true, true, false, so the
        // third piece ends the load.
        return --pieces > 0;
    }
    bool SetWorkBehindOff() override {
        calls.push_back("set off");
        return true;
    }
    void PutWorkBehindFirst() override { calls.push_back("first"); }

    int pieces = 3;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST(PaneObserver, AViewInPiecesBroughtToTheFrontPutsItsWorkFirstAndTakesTheRest) {
    bool inFront = false;
    PiecesView view;
    // The flag is captured by reference, so setting it later changes what the observer sees
    // without telling it.
    CPaneObserver observer([&inFront] { return inFront; });
    observer.SetView(&view);
    observer.OnUpdate(ctrl::kOpenStatistic, 0, 0);
    ASSERT_TRUE(observer.IsStale());
    // The first step behind only lists the work; none of the three pieces is taken yet.
    ASSERT_TRUE(observer.CatchUpStep());
    ASSERT_TRUE(observer.SetWorkBehindOff());

    inFront = true;
    observer.CatchUp();
    // "first" must come before any piece, and "whole load" must not appear, since the load already
    // begun is carried on.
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
    // No CatchUpStep ran before this, so there is no begun load to finish.
    inFront = true;
    observer.CatchUp();
    EXPECT_EQ(view.calls, (Calls{"whole load"}));
    EXPECT_FALSE(observer.IsStale());
}

}  // namespace
