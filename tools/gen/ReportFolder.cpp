/*
 * Fills one folder with matching statistic, COMTRADE and SOE data for the reports. The options are
 * first copied into statistic options, which drive the block files and, when asked for, the item
 * files. Events and alarms are then placed at even distances over the span, which is the number of
 * records times the seconds per record. Each step returns false on failure and leaves what was
 * written before it.
 */
#include "tools/gen/ReportFolder.h"

#include <algorithm>
#include <cstdio>

#include "tools/gen/ComtradeRecord.h"
#include "tools/gen/DescriptionFiles.h"
#include "tools/gen/ItemFiles.h"

namespace gen {

namespace {

// Seconds count from midnight of the start day; AddMilliseconds carries them over day and month
// ends.
DateTime At(const ReportFolderOptions& options, std::int64_t seconds)
{
    return AddMilliseconds(DateTime{options.startYear, options.startMonth, options.startDay, 0, 0, 0, 0},
                           seconds * 1000);
}

}  // namespace

// Voltages to THD (1-24), the fundamental and harmonic voltages and currents (25-74,
// 160-261, 347-396) and the flicker and unbalance items (449-461).
std::vector<std::uint32_t> ReportFolderItems() { return ItemsIn({{1, 74}, {160, 261}, {347, 398}, {449, 461}}); }

bool WriteReportFolder(const std::filesystem::path& folder, const ReportFolderOptions& options)
{
    StatisticFolderOptions statistic;
    statistic.items = ReportFolderItems();
    statistic.records = options.records;
    statistic.timePlot = options.timePlot;
    statistic.blockCountPerFile = options.blockCountPerFile;
    statistic.filesPerFolder = options.filesPerFolder;
    statistic.gapAfterFolder = options.gapAfterFolder;
    statistic.startYear = options.startYear;
    statistic.startMonth = options.startMonth;
    statistic.startDay = options.startDay;
    statistic.realisticValues = true;
    statistic.deviceType = options.deviceType;
    statistic.plausibleVoltage = options.plausibleVoltage;
    statistic.recordValues = options.recordValues;
    // The limit keeps overrides inside the recording when more settling records are asked for than
    // exist. Each settling record takes 2 items x 3 channels x 3 block types = 18 overrides.
    for (std::uint64_t record = 0; record < std::min(options.flickerSettlingRecords, options.records); ++record) {
        for (const std::uint32_t item : {449u, 450u}) {  // Pst, Plt
            for (std::uint32_t channel = 0; channel < 3; ++channel) {
                for (std::uint32_t blockType = 0; blockType < 3; ++blockType) {
                    statistic.overrides.push_back({record, item, channel, blockType, 0.0f});
                }
            }
        }
    }
    // A 230 V system measured directly, without a voltage transformer.
    RecordSet set;
    set.u = L"230";
    set.pt1 = L"1.000";
    set.pt1Left = L"400";
    set.pt1Right = L"400";
    set.pt = L"400V/400V";
    // The record set is written after the statistic folder, so the 230 V values are the ones that
    // stand in "recordset.ini". The item files take the same options as the block files, which
    // keeps the two comparable.
    if (!WriteStatisticFolder(folder, statistic) || !RecordSetDocument(set).Write(RecordSetPath(folder), statistic.format) ||
        (options.itemFilesBesideBlocks && !WriteItemFiles(folder / "Statistic", statistic))) {
        return false;
    }

    const std::int64_t span = static_cast<std::int64_t>(options.records) * options.timePlot;
    // Kinds and durations are read in pairs; entries of the longer list without a partner are
    // ignored.
    const std::size_t events = std::min(options.comtradeKinds.size(), options.comtradeDurations.size());
    for (std::size_t i = 0; i < events; ++i) {
        // Each event sits in the middle of its equal share of the span. The defaults give 120 x 60
        // = 7200 s and 5 events, so they fall at 720, 2160, 3600, 5040 and 6480 s. With no events
        // the loop does not run, so the divisor is never 0.
        const DateTime time = At(options, span * static_cast<std::int64_t>(2 * i + 1) / static_cast<std::int64_t>(2 * events));
        const int kind = options.comtradeKinds[i];
        // The voltage during the event: 287.5 V for a swell, 138 V for a dip, 11.5 V for an
        // interruption, and the nominal 230 V for other kinds.
        const double rms = kReportNominalVoltage * (kind == 1 ? 1.25 : kind == 3 ? 0.05 : kind == 2 ? 0.6 : 1.0);
        if (!WriteComtradeEvent(folder / "COMTRADE" / "001" / ComtradeRecordName("TR", time), kind,
                                options.comtradeDurations[i], rms, time)) {
            return false;
        }
    }

    std::vector<SoeBlock> blocks;
    const std::size_t alarms = options.alarmKinds.size();
    for (std::size_t i = 0; i < alarms; ++i) {
        const DateTime time = At(options, span * static_cast<std::int64_t>(2 * i + 1) / static_cast<std::int64_t>(2 * alarms));
        SoeBlock block;
        // The order is year, month, weekday, day, hour, minute, second, millisecond. Weekday and
        // millisecond are left at 0 here.
        block.time = {static_cast<std::uint16_t>(time.year), static_cast<std::uint16_t>(time.month), 0,
                      static_cast<std::uint16_t>(time.day),  static_cast<std::uint16_t>(time.hour),
                      static_cast<std::uint16_t>(time.minute), static_cast<std::uint16_t>(time.second), 0};
        SoeRecordWords record;
        // The second word is 0 for indexes 6, 13, 20 and so on; the last word holds the alarm's
        // index.
        record.w = {options.alarmKinds[i], i % 7 == 6 ? 0u : 1u, 0, 0, static_cast<std::uint32_t>(i)};
        block.records.push_back(record);
        blocks.push_back(block);
    }
    for (const std::uint16_t year : options.misdatedAlarmYears) {
        // The copy keeps month, day, time and records of the last alarm, and only the year
        // differs.
        SoeBlock block = blocks.back();
        block.time[0] = year;
        blocks.push_back(block);
    }
    // With no alarms no SOE file is written, and that counts as success.
    return alarms == 0 || WriteSoeFile(folder / "SOE" / "K7700.soe", blocks, options.soeFile);
}

}  // namespace gen
