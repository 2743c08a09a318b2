#pragma once
// CNonZeroProbe: a data manager that only tells whether a series holds a value a
// record view would show as other than zero: its value rounded to three decimals and
// held within [0, largest double] (as CRecordDataManager takes it with those limits)
// is not 0; a gap counts as zero. A reader that knows it stops reading the series at
// the first such value, so that asking whether an item is empty costs next to
// nothing when it is not; any other reader hands it every value.

#include "terminal/ZVDataManager.h"

class CNonZeroProbe : public IZVDataManager {
public:
    bool AddValue(double value) override;
    bool Found() const { return m_Found; }
    // Forgets what was handed so far (the reader hands the series again).
    void Restart() { m_Found = false; }

private:
    bool m_Found = false;
};
