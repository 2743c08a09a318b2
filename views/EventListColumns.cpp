#include "views/EventListColumns.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>
#include <string>

#include <wx/settings.h>
#include <wx/window.h>

#include "views/data/SoeEventText.h"
#include "views/data/ViewTexts.h"

namespace views {
namespace {

// Room beside a cell's text: the cell's margins and the heading's sort and
// separator space.
constexpr int kCellPadding = 16;
constexpr int kPictureColumn = 16;
constexpr int kListFrame = 4;
// The widest time and value the lists show (eights are the widest digits).
constexpr const wchar_t* kWidestTime = L"2088-08-28 08:48:48.888";
constexpr float kWidestValue = 88888.888F;
// The event types of the alarm list, their phases and orders, and wiring variants.
constexpr std::int32_t kFirstAlarmType = 4;
constexpr std::int32_t kLastAlarmType = 21;

int Widest(const wxWindow& list, const std::vector<std::wstring>& texts) {
    int widest = 0;
    for (const std::wstring& text : texts) {
        widest = std::max(widest, list.GetTextExtent(wxString(text)).x);
    }
    return widest + kCellPadding;
}

}  // namespace

std::vector<int> TransientListColumns(const wxWindow& list) {
    std::vector<std::wstring> names{viewtext::Load(viewtext::kName)};
    for (unsigned kind = 0; kind < 4; ++kind) {
        names.push_back(viewtext::Load(viewtext::kSwell + kind));
    }
    return {Widest(list, names), Widest(list, {viewtext::Load(viewtext::kChannel), L"L3"}),
            Widest(list, {viewtext::Load(viewtext::kTime), kWidestTime})};
}

std::vector<int> AlarmListColumns(const wxWindow& list) {
    std::vector<std::wstring> names{viewtext::Load(viewtext::kName)};
    std::vector<std::wstring> values{viewtext::Load(viewtext::kLimitValue)};
    for (std::int32_t type = kFirstAlarmType; type <= kLastAlarmType; ++type) {
        for (std::int32_t start = 0; start <= 1; ++start) {
            for (std::int32_t phase = 0; phase <= 3; ++phase) {
                for (std::int32_t variant = 0; variant <= 3; ++variant) {
                    SOERow row;
                    row.record.w = {type, start, phase, variant, std::bit_cast<std::int32_t>(kWidestValue)};
                    names.push_back(soetext::Name(row));
                    values.push_back(soetext::Value(row));
                }
            }
        }
    }
    return {kPictureColumn, Widest(list, names), Widest(list, values),
            Widest(list, {viewtext::Load(viewtext::kTime), kWidestTime})};
}

int ListWidth(const wxWindow& list, const std::vector<int>& columns) {
    return std::accumulate(columns.begin(), columns.end(), 0) +
           wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, &list) + kListFrame;
}

}  // namespace views
