#pragma once
// The transient events of a report: the COMTRADE records of the data folder whose
// time lies within the report's period, counted by event kind (1 voltage swell,
// 2 voltage dip, 3 interruption, 4 inrush current, and the unknown kind of a record
// without a side file or whose side file names none of these), so that the kinds add
// up to the records read, with the ITIC point of every event but an inrush current's
// (a current event): its duration and its worst phase's voltage in % of the nominal
// voltage (the highest RMS of the wired phases for a swell, the lowest for a dip or
// an interruption, the one furthest from the nominal voltage for an event of unknown
// kind), of the phases measured. Every event is kept, two of equal duration too. A
// record read in part (ComtradeRecordStatus::ShowsData: its data file short, samples
// its recorder did not measure) is counted and placed from the samples it holds, as
// the list draws them, and kept besides for the report to name. A record that could not be
// read (a file missing, unreadable or damaged) is kept apart with its status, for the
// report to name it with the words the list and the boxes give and to say how many of
// the records listed it read; it is never counted as a record without events. A
// record read without the event kind of its side file is counted read and named too.
//
// The records and their figures come from the reporter's store of the folder's
// records (the COMTRADE model's: the open's listing, figures read once and kept),
// else from a listing and a reading of the records now. A sub-folder that cannot be
// listed is named among those not read, with the system's why. The busy indicator
// hears of the listing and, while records are read, how far the reading came at most
// every 100 ms.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "report/ITICImpl.h"
#include "terminal/ComtradeEventFigures.h"

class CBaseReporter;

// The row of `counts` of the inrush currents, the events of a current.
inline constexpr std::size_t kComtradeInrushRow = 3;

struct CComtradeEvents {
    std::array<std::uint32_t, 4> counts{};
    std::uint32_t unknownKind = 0;  // the records read of no known kind
    std::vector<CIticEvent> points;
    // The configuration file of the record of each point that cannot be placed on the
    // chart (CITICImpl::CanPlace), in the order of the points.
    std::vector<std::filesystem::path> unplacedRecords;
    std::vector<ComtradeRecordStatus> notRead;        // the records not read, in the order listed
    std::vector<ComtradeRecordStatus> noted;          // the records read with a note (no event kind), in that order
    std::size_t listed = 0;                           // the records of the period
    std::vector<ComtradeRecordStatus> partial;        // of the records read, those read in part, with why

    std::size_t ReadCount() const { return listed - notRead.size(); }
};

// The ITIC point of a record's event of a voltage kind (or of no known kind), from its
// figures, the nominal voltage and the wiring's phase mask (bit 0 L1, 1 L2, 2 L3; none:
// all three), of the wired phases that hold a measured value; a magnitude that is not
// a number when no such phase or the nominal voltage gives one. None for an inrush
// current.
std::optional<CIticEvent> IticPointOf(const CComtradeEventFigures& figures, double nominal, std::uint32_t phaseMask);

// Adds the events of the reporter's data folder and period to `events`; what was
// added before a failure stays.
void CollectComtradeEvents(const CBaseReporter& reporter, CComtradeEvents& events);
