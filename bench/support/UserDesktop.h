#pragma once
// The desktop a window benchmark measured on, as a user has it or not: the screen's
// size, the window manager (the program maximizes its frame, which only a window
// manager does), the frame's state and size, and the cores the program and the X
// server may run on. Every window benchmark prints it beside its figures.

#include <string>

class wxWindow;

// `frame`: the program's top-level window.
std::string DescribeDesktop(const wxWindow& frame);
