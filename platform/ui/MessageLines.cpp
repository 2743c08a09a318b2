#include "platform/ui/MessageLines.h"

namespace ui {
namespace {

bool IsMessageBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\u3000'; }

// Marks after which a Chinese line may end: the phrase before them is whole.
bool EndsChinesePhrase(wchar_t c) {
    constexpr std::wstring_view kMarks = L"，。、；：！？）》」』】\uFF0C\uFF1B\uFF1A\uFF01\uFF1F\uFF09";
    return kMarks.find(c) != std::wstring_view::npos;
}

std::wstring WithoutTrailingBlanks(std::wstring text) {
    while (!text.empty() && IsMessageBlank(text.back())) {
        text.pop_back();
    }
    return text;
}

// The places a line may be broken before: after a blank run or a phrase's mark.
std::vector<std::size_t> BreakPlaces(const std::wstring& line) {
    std::vector<std::size_t> places;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const wchar_t before = line[i - 1];
        if ((IsMessageBlank(before) && !IsMessageBlank(line[i])) || EndsChinesePhrase(before)) {
            places.push_back(i);
        }
    }
    return places;
}

void BreakLineInto(std::wstring line, int widest, const std::function<int(const std::wstring&)>& widthOf,
                   std::vector<std::wstring>& lines) {
    while (widthOf(line) > widest) {
        // The last break whose head fits, else the first (a head wider than the box
        // but whole).
        std::size_t at = 0;
        for (const std::size_t place : BreakPlaces(line)) {
            if (at != 0 && widthOf(WithoutTrailingBlanks(line.substr(0, place))) > widest) {
                break;
            }
            at = place;
        }
        if (at == 0) {
            break;
        }
        lines.push_back(WithoutTrailingBlanks(line.substr(0, at)));
        line.erase(0, at);
        while (!line.empty() && IsMessageBlank(line.front())) {
            line.erase(0, 1);
        }
        if (line.empty()) {
            return;
        }
    }
    lines.push_back(std::move(line));
}

}  // namespace

std::vector<std::wstring> BreakMessageLines(const std::wstring& text, int widest,
                                            const std::function<int(const std::wstring&)>& widthOf) {
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    for (std::size_t end = 0; (end = text.find(L'\n', start)) != std::wstring::npos; start = end + 1) {
        BreakLineInto(text.substr(start, end - start), widest, widthOf, lines);
    }
    BreakLineInto(text.substr(start), widest, widthOf, lines);
    return lines;
}

}  // namespace ui
