#include "terminal/SelectionReading.h"

#include "platform/base/Hourglaze.h"
#include "terminal/GlobalModel.h"

namespace {

// The shares of the busy indicator's bar: the description read, then the item files
// counted one by one, then the block folders looked through.
constexpr double kDescriptionShare = 0.1;
constexpr double kCountShare = 0.8;

}  // namespace

SelectionReading ReadForSelection(const std::wstring& folder, double progressBudget)
{
    SelectionReading reading;
    reading.description = reading.record.Read(folder);
    if (reading.description == CDataSelection::Description::Damaged) {
        return reading;
    }
    if (progressBudget > 0.0) {
        IncreaseHourglaze(progressBudget * kDescriptionShare);
    }
    reading.record.SetPresentBlocks(CGlobalModel::CountRecords(folder, &reading.readsBlockFiles, &reading.unreadable,
                                                               progressBudget * kCountShare));
    reading.record.FindGaps(folder, CGlobalModel::RecordsFromBlockFiles(reading.readsBlockFiles));
    if (reading.record.GetUnreadableBlockFile()) {
        reading.unreadable = reading.record.GetUnreadableBlockFile();
    }
    if (progressBudget > 0.0) {
        IncreaseHourglaze(progressBudget * (1.0 - kDescriptionShare - kCountShare));
    }
    return reading;
}
