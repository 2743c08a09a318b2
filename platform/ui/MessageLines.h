#pragma once
// The lines a message box shows: the text's own lines, and each one wider than the
// box may be broken where a reader breaks a line, at a blank (which goes) or after
// a Chinese punctuation mark, never inside a word, a name or a Chinese phrase
// ("已损 / 坏"). A stretch with no such place stays whole, wider than the box.

#include <functional>
#include <string>
#include <vector>

namespace ui {

// `widthOf` tells how wide a text is drawn; no line wider than `widest` where a
// break in it allows.
std::vector<std::wstring> BreakMessageLines(const std::wstring& text, int widest,
                                            const std::function<int(const std::wstring&)>& widthOf);

}  // namespace ui
