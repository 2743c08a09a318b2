#pragma once
// CSeriesStretch: a stretch of a series read into a data manager, so that a long
// series can be read a stretch at a time with other work between. The model is asked
// for records first to first + count − 1 (the range a reader takes from the manager
// it fills) and each value it gives is handed on to the manager. A reader that does
// not read by range gives the whole series at once: more values than the stretch
// asked for, all handed on. User-interface thread only, as the model.

#include <cstdint>

#include "terminal/ZVDataManager.h"

class IDataModel;
struct CRecordSeriesKey;

class CSeriesStretch : public IZVDataManager {
public:
    CSeriesStretch(IZVDataManager& target, std::int64_t first, std::int64_t count);

    // Reads the stretch of the key's series from the model: the number of values given.
    std::int64_t Read(IDataModel& model, const CRecordSeriesKey& key);

    void GetRange(std::int64_t* first, std::int64_t* count) override;
    bool AddValue(double value) override;

private:
    IZVDataManager& m_Target;
    std::int64_t m_First;
    std::int64_t m_Count;
    std::int64_t m_Given = 0;
};
