#pragma once
// The figures the reports take of one transient record: the event's kind and phase
// (its ".INF" side file), its duration, and the lowest and the highest cycle RMS of
// the voltage of each of L1, L2 and L3, from which a report places the event by its
// worst phase. They are read through the COMTRADE reader (CK7700ComtradeAnalysis),
// so they are what reading the record alone gives. A record that gives none is
// named with why by the reader's status of it (ComtradeRecordStatus), the one answer
// the list and the boxes give too: a file of it that cannot be opened (missing, a
// folder in its place, no permission) with that file and the system's error, a
// record that opens but does not read as one as damaged.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "terminal/ComtradeFolderListing.h"
#include "terminal/ComtradeRecordStatus.h"

class CK7700ComtradeAnalysis;

struct CComtradeEventFigures {
    static constexpr std::size_t kPhases = 3;

    std::int32_t kind = -1;   // 1 swell, 2 dip, 3 interruption, 4 inrush current; -1 without a side file
    std::int32_t phase = -1;  // as the side file gives it
    std::int32_t duration = 0;  // ms
    // The lowest and highest cycle RMS of each phase's voltage (V), of the cycles
    // whose samples were all measured; not a number without such a cycle.
    std::array<float, kPhases> lowest{};
    std::array<float, kPhases> highest{};
    // Of a record read in part (its data file short, or samples not measured), why (its
    // status); a status that reads otherwise.
    ComtradeRecordStatus partial;
};

struct CComtradeRecordFigures {
    std::filesystem::path record;  // its configuration file
    CComtradeEventFigures figures;  // read unless it failed
    // What its reading found: read (perhaps with a note), or why not, in the words the
    // list and the boxes give. A record read in part reads here, its damage in
    // figures.partial.
    ComtradeRecordStatus status;

    bool Read() const { return status.IsRead(); }
};

// Reads the record of the files (as its folder's listing found them) with the reader
// (which it leaves with no record loaded).
CComtradeRecordFigures ReadComtradeEventFigures(CK7700ComtradeAnalysis& reader, const ComtradeRecordFiles& files);
