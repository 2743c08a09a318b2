#pragma once
// CPaneObserver: what the controller binds for a trend pane (40006 to 40012) in
// place of its view, for as long as the pane lives. The view is made when its tab
// first comes to the front, and a statistic load goes to it only while its tab is
// in front: a load that comes while the tab is hidden, or before the view is made,
// is remembered, and the view takes it when the tab comes to the front (CatchUp),
// or ahead of time in pieces while the tab is behind (CatchUpStep).
// What a tab shows is then what a view that took the load at once shows, without
// the series, panels and windows of the tabs nobody looks at being built at every
// load. Every other event (a colour-scheme change, the data going) reaches a made
// view at once; a view made later reads the colour scheme itself and starts empty.
//
// The controller's words (models, controller) are the view's too: they are handed
// on before each event. User-interface thread only.

#include <cstdint>
#include <functional>

#include "terminal/ObserverViewBase.h"

class CPaneObserver : public IObserverViewBase {
public:
    // `inFront` answers whether the pane's tab is in front.
    explicit CPaneObserver(std::function<bool()> inFront);

    int OnUpdate(std::uint32_t event, std::uintptr_t param1, std::uintptr_t param2) override;

    // The pane's view is made (or gone: null).
    void SetView(IObserverViewBase* view);
    IObserverViewBase* View() const { return m_pView; }
    // The view takes the load it missed, if any: what is left of it when it was
    // taking it in pieces.
    void CatchUp();
    // A piece of the load the view missed, for a view that takes a load in pieces
    // (ILoadInSteps); the whole load for any other. True while pieces remain.
    bool CatchUpStep();
    // For a view whose pieces set work off on a thread of their own (WorksBehind):
    // takes the first pieces of the load it missed, which set it off.
    void StartWorkBehind();
    // For a view taking the load in pieces: sets the work on what its first piece
    // listed off on a thread of its own (ILoadInSteps::SetWorkBehindOff); whether it did.
    bool SetWorkBehindOff();
    // A load came that the view has not taken whole.
    bool IsStale() const { return m_Stale; }
    // The view has taken the first pieces of the load it missed, not all of them yet.
    bool TakingPieces() const { return m_InPieces; }

private:
    void Bind();

    std::function<bool()> m_InFront;
    IObserverViewBase* m_pView = nullptr;
    bool m_Stale = false;
    // The view has taken the first pieces of the load.
    bool m_InPieces = false;
};
