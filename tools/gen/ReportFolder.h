#pragma once
// Generator of a terminal folder for the reports: statistic data of every item the
// reports read (voltages, currents, power factor, frequency, THD, fundamental and
// harmonic values, flicker, unbalance) with plausible values of a 230 V system, the
// COMTRADE records of transient events and an SOE file of steady-state alarms, all
// within the recording's span.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/gen/SoeFile.h"
#include "tools/gen/StatisticFolder.h"

namespace gen {

struct ReportFolderOptions {
    std::uint64_t records = 120;
    int timePlot = 60;  // seconds per record
    int startYear = 2026, startMonth = 3, startDay = 1;
    // Transient events, spread evenly over the span: their side-file kinds (1 swell,
    // 2 dip, 3 interruption, 4 inrush current) and durations (ms).
    std::vector<int> comtradeKinds = {1, 2, 3, 4, 2};
    std::vector<int> comtradeDurations = {40, 120, 800, 60, 3000};
    // Steady-state alarms, spread evenly over the span: their event kinds; every
    // seventh is not marked as listed.
    std::vector<std::uint32_t> alarmKinds = {6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 5, 9, 13, 6};
    // The item files of the statistic data beside the block files in "Statistic", as
    // a K7900 that converted its data keeps them (read instead of the block files).
    bool itemFilesBesideBlocks = false;
    // How the block files are laid out: records a file, files a block folder, and the
    // block folder (its number after this one) the terminal left out; 0 none.
    std::uint32_t blockCountPerFile = 300;
    std::uint32_t filesPerFolder = 10;
    std::uint32_t gapAfterFolder = 0;
    // The first records whose short-term and long-term flicker (Pst, Plt) are 0 in
    // every phase: the terminal's flicker meter settling, which gives no value.
    std::uint64_t flickerSettlingRecords = 0;
    // Records whose every value is the one given (a NaN, an infinity, a magnitude no
    // quantity has), in the block files and the item files alike.
    std::vector<RecordValue> recordValues;
    // The terminal model the folder names, and the phase voltage (V) its plausible
    // voltages sit at.
    std::wstring deviceType = L"K7700";
    double plausibleVoltage = 230.0;
    // How the SOE file is written: whole, or damaged (cut short, random bytes).
    SoeFileOptions soeFile;
    // Years of further alarms, one each after those of the span, dated where the
    // recording is not (a terminal's clock lost: 1970, 2100).
    std::vector<std::uint16_t> misdatedAlarmYears;
};

// The nominal phase voltage the folder describes (V).
inline constexpr double kReportNominalVoltage = 230.0;

// Every statistic item of the folder: every item the reports read, in block order.
std::vector<std::uint32_t> ReportFolderItems();

bool WriteReportFolder(const std::filesystem::path& folder, const ReportFolderOptions& options);

}  // namespace gen
