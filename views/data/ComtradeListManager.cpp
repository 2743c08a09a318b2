/*
 * Shows a shared, unchanged listing through a vector of indices in display order, and makes a
 * line's texts only when they are asked for. Statuses found by reading a record are kept apart, by
 * line, and go before the listed ones. A line passed in must be below Count(), as nothing here
 * checks it.
 */
#include "views/data/ComtradeListManager.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "platform/base/Encoding.h"
#include "terminal/ComtradeRecordStatus.h"
#include "views/data/ViewTexts.h"

void CComtradeListManager::TakeRecords(std::shared_ptr<const std::vector<CComtradeListItem>> records)
{
    // Statuses are kept by line, so those of the old listing must go too, or they would mark other
    // records. A null listing leaves the list empty.
    Clear();
    if (!records) {
        return;
    }
    m_Records = std::move(records);
    const std::vector<CComtradeListItem>& items = *m_Records;
    m_Lines.resize(items.size());
    std::iota(m_Lines.begin(), m_Lines.end(), std::uint32_t{0});
    std::stable_sort(m_Lines.begin(), m_Lines.end(), [&items](std::uint32_t a, std::uint32_t b) {
        if (items[a].time < items[b].time) {
            return true;
        }
        if (items[b].time < items[a].time) {
            return false;
        }
        // Reached only for equal times. Records equal in path as well keep their listing order, as
        // the sort is stable.
        return items[a].path < items[b].path;
    });
}

void CComtradeListManager::Clear()
{
    m_Lines.clear();
    m_ReadStatuses.clear();
    m_Records.reset();
}

const CComtradeListItem& CComtradeListManager::Record(std::size_t line) const
{
    return (*m_Records)[m_Lines[line]];
}

const ComtradeRecordStatus& CComtradeListManager::Status(std::size_t line) const
{
    const auto read = m_ReadStatuses.find(line);
    return read != m_ReadStatuses.end() ? read->second : Record(line).Status();
}

void CComtradeListManager::SetStatus(std::size_t line, const ComtradeRecordStatus& status)
{
    // Only a status that differs from the listed one is kept; setting the listed one again removes
    // the earlier difference.
    if (status == Record(line).Status()) {
        m_ReadStatuses.erase(line);
    } else {
        m_ReadStatuses.insert_or_assign(line, status);
    }
}

CComtradeListRow CComtradeListManager::Row(std::size_t line) const
{
    const CComtradeListItem& record = Record(line);
    return {record.kind,
            record.phase,
            record.time,
            ComtradeListTimeText(record.time),
            platform::Utf8ToWide(record.path),
            Status(line)};
}

std::wstring ComtradeListTimeText(const CZVTimeStamp& time)
{
    wchar_t millis[8];
    // Always three digits, with leading zeros: 7 gives ".007". The remainder keeps the text within
    // the buffer.
    std::swprintf(millis, 8, L".%03d", static_cast<int>(time.m_subSecond % 1000));
    return time.Format(L"%Y-%m-%d %H:%M:%S") + millis;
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
