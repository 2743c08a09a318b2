#pragma once
// The figures the reports take of one transient record: the event's kind and phase
// (its ".INF" side file), its duration, and the lowest and the highest cycle RMS of
// the voltage of each of L1, L2 and L3, from which a report places the event by its
// worst phase. They are read through the COMTRADE reader (CK7700ComtradeAnalysis),
// so they are what reading the record alone gives. A record that gives none is
// named with why: a file of it that cannot be opened (missing, a folder in its
// place, no permission) with that file and the system's error, a record that opens
// but does not read as one (its configuration refused, no samples, channels that
// are not voltages and currents) as damaged.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "platform/base/FileIdentity.h"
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
    // Of a record some of whose samples were not measured, which (its status); a
    // status that reads otherwise.
    ComtradeRecordStatus unmeasured;
};

// Why a record gave no figures.
struct CComtradeRecordFailure {
    CComtradeRecordFailure() = default;
    CComtradeRecordFailure(std::filesystem::path file, int error, ComtradeRecordStatus damage = {})
        : file(std::move(file)), error(error), damage(std::move(damage))
    {
    }

    std::filesystem::path file;  // the file at fault
    // The system's error for a file that could not be opened (ENOENT: not there, ENOMEM:
    // too large for the memory free); 0 for a record that opened but is damaged.
    int error = 0;
    // Of a damaged record, why, as its reading found it; a status that reads when the
    // reading could not tell.
    ComtradeRecordStatus damage;

    bool operator==(const CComtradeRecordFailure&) const = default;
};

struct CComtradeRecordFigures {
    std::filesystem::path record;  // its configuration file
    CComtradeEventFigures figures;  // read unless it failed
    std::optional<CComtradeRecordFailure> failure;

    bool Read() const { return !failure.has_value(); }
};

// The files a record is read from, found without regard to case beside its
// configuration file, and what each was when looked at (nothing for one not there).
// Kept for thousands of records: the paths as plain text (a path keeps a list of its
// parts besides).
struct CComtradeRecordFiles {
    std::array<std::string, 3> paths;  // configuration, data, side file (UTF-8)
    std::array<std::optional<platform::FileIdentity>, 3> identities;

    static CComtradeRecordFiles Of(const std::filesystem::path& configuration);
    // Whether each file is still the one it was (one not there is still not there).
    bool Unchanged() const;
};

// Reads the record of the configuration file with the reader (which it leaves with
// no record loaded).
CComtradeRecordFigures ReadComtradeEventFigures(CK7700ComtradeAnalysis& reader,
                                                const std::filesystem::path& configuration);
