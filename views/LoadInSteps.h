#pragma once
// ILoadInSteps: a view that can take a statistic load it missed in pieces while its
// tab is behind the one in front, so that work done ahead of time never holds up a
// click for long. The first piece does what the load does at once but reads no
// series (the panel, the time axis, which series the selection shows); each piece
// after it reads for a few milliseconds (a series, or some bars of a chart); the last
// builds what the view shows from what was read.
// At the end the view shows what it shows after taking the whole load at once. A
// new load or the data going meanwhile start the view anew and end the pieces.
// User-interface thread only.

class ILoadInSteps {
public:
    // The load's first piece; true while pieces remain.
    virtual bool BeginLoadInSteps() = 0;
    // The next piece; true while pieces remain.
    virtual bool NextLoadStep() = 0;
    // Whether the view's pieces set work off on a thread of their own, and wait for
    // it only at their turn: such a view takes its first pieces as the load ends, so
    // that the work goes on while the views in front are drawn.
    virtual bool WorksBehind() const { return false; }
    // Once the first piece has listed what the view shows: sets work on it off on a
    // thread of their own, which the pieces after it take at their turn. Whether
    // there was such work to set off.
    virtual bool SetWorkBehindOff() { return false; }
    // For a view brought to the front while its pieces remain: the work on its own
    // series comes before that on any other view's, set off now if it was not yet.
    virtual void PutWorkBehindFirst() {}

protected:
    ~ILoadInSteps() = default;
};
