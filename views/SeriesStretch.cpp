/*
 * Gives itself to the model as the manager to fill, answers its range query with the stretch and
 * counts each value on its way to the target.
 */
#include "views/SeriesStretch.h"

#include "terminal/DataModel.h"
#include "views/RecordSeriesKey.h"

CSeriesStretch::CSeriesStretch(IZVDataManager& target, std::int64_t first, std::int64_t count)
    : m_Target(target), m_First(first), m_Count(count)
{
}

std::int64_t CSeriesStretch::Read(IDataModel& model, const CRecordSeriesKey& key)
{
    // Starts from zero, so that one object can read several times.
    m_Given = 0;
    model.GetData(key.phase, key.kind, key.word1, key.word2, key.item,
                  reinterpret_cast<QueryWord>(static_cast<IZVDataManager*>(this)));
    return m_Given;
}

void CSeriesStretch::GetRange(std::int64_t* first, std::int64_t* count)
{
    if (first != nullptr) {
        *first = m_First;
    }
    if (count != nullptr) {
        *count = m_Count;
    }
}

bool CSeriesStretch::AddValue(double value)
{
    // Counted before the target answers, so a value it refuses counts too.
    ++m_Given;
    return m_Target.AddValue(value);
}
