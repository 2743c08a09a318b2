#pragma once
// Work that changes what a window shows, asked for while the user's thread handles an
// event (a click on a tab, a load), done before the toolkit next paints: queued
// behind the event and the input already waiting, ahead of the paint. A relayout
// queued as an ordinary posted event would run only after that paint, and the
// windows it moves or invalidates would be drawn a second time a frame later.

#include <functional>

namespace ui {

// User-interface thread. Runs the function once, after the events waiting now and
// before the next paint; false when it could not be queued.
bool CallBeforeNextPaint(std::function<void()> function);

}  // namespace ui
