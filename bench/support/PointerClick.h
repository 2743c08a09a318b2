#pragma once
// A click of the X server's pointer (through XTEST) in the middle of a rectangle on
// the screen, as a user's hand makes it: the window benchmarks time what a click on
// a tab brings from the moment of the press.

#include <chrono>

#include <wx/gdicmn.h>

// When the button went down; the pointer is left where it clicked.
std::chrono::steady_clock::time_point ClickInTheMiddle(const wxRect& screen);
