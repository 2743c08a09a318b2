/*
 * Holds one table in memory: its name, its column names and its rows, which are copied in by
 * AddRow and copied out by GetHeader and GetRow. Exceptions while copying are logged and reported
 * as false, so they do not reach the caller.
 */
#include "lib/tables/TableToken.h"

#include <utility>

#include "platform/base/CaughtException.h"

CTableToken::CTableToken(std::wstring name, std::vector<std::wstring> columns)
    : m_name(std::move(name)), m_columns(std::move(columns)) {}

// The object must have been made with new and must not be touched after this call.
void CTableToken::Release() { delete this; }

bool CTableToken::AddRow(std::int64_t time, const std::vector<float>& values) {
    // A row before 1970 has no calendar time to write; refusing it here keeps one
    // bad row from silently ending the table when it is saved.
    if (time <= 0 || values.size() != m_columns.size()) {
        return false;
    }
    try {
        // If this throws, the rows already held are unchanged.
        m_rows.push_back(std::make_shared<const CRecord>(CRecord{time, values}));
    } catch (...) {
        platform::LogCaughtException(L"CTableToken::AddRow");
        return false;
    }
    return true;
}

bool CTableToken::GetHeader(std::wstring& name, std::vector<std::wstring>& columns) {
    if (m_name.empty() || m_columns.empty()) {
        return false;
    }
    try {
        name = m_name;
        columns = m_columns;
    } catch (...) {
        platform::LogCaughtException(L"CTableToken::GetHeader");
        return false;
    }
    return true;
}

// An index out of range leaves the outputs as they were; a later failure leaves `values` empty.
bool CTableToken::GetRow(int index, std::int64_t& time, std::vector<float>& values) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_rows.size()) {
        return false;
    }
    values.clear();
    const CRecord& row = *m_rows[static_cast<std::size_t>(index)];
    if (row.time <= 0 || row.values.empty()) {
        return false;
    }
    time = row.time;
    try {
        values = row.values;
    } catch (...) {
        platform::LogCaughtException(L"CTableToken::GetRow");
        return false;
    }
    return true;
}

void CTableToken::SetFlag(bool flag) { m_flag = flag; }

bool CTableToken::GetFlag() { return m_flag; }
