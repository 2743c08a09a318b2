#pragma once
// The program's version as the about box and the start page show it, the same in
// both: "V" and the version recorded in "Ondrava.ini" of the program folder
// ([Ondrava] Version), or the version the program was built as when none is.

#include <string>

std::wstring ProgramVersionText();
