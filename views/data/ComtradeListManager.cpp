#include "views/data/ComtradeListManager.h"

#include <algorithm>
#include <cstdio>

#include "terminal/ComtradeRecordStatus.h"
#include "views/data/ViewTexts.h"

CComtradeListManager::CComtradeListManager(std::vector<CComtradeListRow>* rows) : m_pRows(rows) {}

void CComtradeListManager::AddRecord(const CComtradeListItem& item)
{
    if (m_pRows == nullptr) {
        return;
    }
    CComtradeListRow row;
    row.time = item.time;
    wchar_t millis[8];
    std::swprintf(millis, 8, L".%03d", static_cast<int>(item.time.m_subSecond % 1000));
    row.timeText = item.time.Format(L"%Y-%m-%d %H:%M:%S") + millis;
    row.name = item.path;
    row.kind = item.kind;
    row.phase = item.phase;
    row.status = item.status;
    m_pRows->push_back(std::move(row));
}

void SortComtradeRows(std::vector<CComtradeListRow>& rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const CComtradeListRow& a, const CComtradeListRow& b) {
        if (a.time < b.time) {
            return true;
        }
        if (b.time < a.time) {
            return false;
        }
        return a.name < b.name;
    });
}

std::wstring ComtradeListCellText(const CComtradeListRow& row, int column)
{
    switch (column) {
    case 0:
        // A kind the side file does not give, or one of no known number, is named as the
        // reports count it.
        return viewtext::Load(row.kind >= 1 && row.kind <= 4 ? viewtext::kSwell + static_cast<unsigned>(row.kind - 1)
                                                             : viewtext::kUnknownKind);
    case 1:
        return row.phase >= 1 && row.phase <= 3 ? L"L" + std::to_wstring(row.phase) : std::wstring();
    case 2:
        if (const std::wstring mark = ComtradeRecordStatusMark(row.status); !mark.empty()) {
            return row.timeText + L" " + mark;
        }
        return row.timeText;
    default:
        return {};
    }
}
