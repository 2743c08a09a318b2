/*
 * Turns the texts a column may show into pixel widths by measuring each in the list's font and
 * keeping the widest plus padding. The column functions differ only in the texts they gather, and
 * ListWidth adds the finished columns up.
 */
#include "views/EventListColumns.h"

#include <algorithm>
#include <numeric>
#include <string>

#include <wx/settings.h>
#include <wx/window.h>

#include "views/data/EventColumnLayout.h"
#include "views/data/ViewTexts.h"

namespace views {
namespace {

constexpr int kListFrame = 4;

int Widest(const wxWindow& list, const std::vector<std::wstring>& texts) {
    int widest = 0;
    for (const std::wstring& text : texts) {
        widest = std::max(widest, list.GetTextExtent(wxString(text)).x);
    }
    return widest + kCellPadding;
}

}  // namespace

std::vector<int> TransientListColumns(const wxWindow& list) {
    // The four event names have consecutive string ids from kSwell on, so the offset selects each
    // one.
    std::vector<std::wstring> names{viewtext::Load(viewtext::kName)};
    for (unsigned kind = 0; kind < 4; ++kind) {
        names.push_back(viewtext::Load(viewtext::kSwell + kind));
    }
    return {Widest(list, names), Widest(list, {viewtext::Load(viewtext::kChannel), L"L3"}),
            Widest(list, {viewtext::Load(viewtext::kTime), kWidestTime})};
}

int TransientTimeColumn(const wxWindow& list, const std::vector<std::wstring>& marks) {
    std::vector<std::wstring> texts{viewtext::Load(viewtext::kTime), kWidestTime};
    for (const std::wstring& mark : marks) {
        // A mark follows the time in the same cell, so both are measured as one string.
        texts.push_back(std::wstring(kWidestTime) + L" " + mark);
    }
    return Widest(list, texts);
}

std::vector<int> AlarmListColumns(const wxWindow& list) {
    // Column 0 holds a picture and has a fixed width, so measuring starts at column 1.
    std::vector<int> widths{kPictureColumn};
    const std::vector<std::vector<std::wstring>> texts = AlarmColumnTexts();
    for (std::size_t column = 1; column < texts.size(); ++column) {
        widths.push_back(Widest(list, texts[column]));
    }
    return widths;
}

int AlarmNameLeast(const wxWindow& list) { return Widest(list, {viewtext::Load(viewtext::kName)}); }

// Columns of 100, 50 and 80 give 230 plus the scroll bar's width and 4.
int ListWidth(const wxWindow& list, const std::vector<int>& columns) {
    return std::accumulate(columns.begin(), columns.end(), 0) +
           wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, &list) + kListFrame;
}

}  // namespace views
