#include "terminal/SelectionReading.h"

#include "terminal/GlobalModel.h"

SelectionReading ReadForSelection(const std::wstring& folder, double progressBudget)
{
    SelectionReading reading;
    reading.description = reading.record.Read(folder);
    if (reading.description == CDataSelection::Description::Damaged) {
        return reading;
    }
    reading.record.SetPresentBlocks(
        CGlobalModel::CountRecords(folder, &reading.readsBlockFiles, &reading.unreadable, progressBudget));
    reading.record.FindGaps(folder, CGlobalModel::RecordsFromBlockFiles(reading.readsBlockFiles));
    if (reading.record.GetUnreadableBlockFile()) {
        reading.unreadable = reading.record.GetUnreadableBlockFile();
    }
    return reading;
}
