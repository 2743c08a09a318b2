#pragma once
// CDataSelection: what the data selection dialog knows of a statistic record and
// works out for it, without any window: the recorded time range and block
// description of the folder, the blocks really present, the stretch proposed for
// the memory at hand, the figures shown while the user narrows the stretch and the
// DataSelectInfo handed to the load. The stretch is given as two fractions of the
// record, 0.0 to 1.0. Sizes, durations and counts are 64-bit throughout.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lib/convert/DescriptionFault.h"
#include "platform/base/MemoryStatus.h"
#include "terminal/DataSelectInfo.h"
#include "terminal/RecordCoverage.h"
#include "terminal/UnreadableFile.h"

class CDataSelection {
public:
    enum class Description {
        Usable,
        Damaged,   // the time range or the block description cannot be used
        NoBlocks,  // "BlockCount" 0: the record holds no statistic data
    };

    // The time range of "recordinfo.cfg" and the block description of
    // "Statistic/statistic.cfg". A description file that the open cannot use
    // (CheckDescriptionFiles: a start without all its fields, a field out of range,
    // an end before the start, a block size, type count or interval that is not
    // positive, no system texts or items) or that is larger than any terminal writes
    // is damaged data. Without end fields the record ends at its start until the
    // blocks are known.
    Description Read(const std::wstring& folder);
    // The key that made the description damaged; nothing for a file too large.
    const std::optional<convertix::DescriptionFault>& GetDescriptionFault() const { return m_DescriptionFault; }

    // The blocks the readers found present from the start of the record: fewer than
    // "BlockCount" lowers the count and marks the record's tail damaged. Then the
    // duration, an end not recorded and the total size follow from the count.
    void SetPresentBlocks(std::uint64_t present);

    // What the block files of the folder lack inside the record: the stretches of
    // records a file cut short (or empty) does not hold while later files do (those
    // records read as no value and keep the later records at their times), and the
    // first block folder missing before later ones, after which nothing is read (not
    // so for item files converted while it was there, which hold what follows it).
    // Call after SetPresentBlocks: stretches end at the present count. Where the
    // data are not read from the block files nor made from them (a K7900 records
    // its item files itself), their gaps are not the data's: only a block file that
    // is not a regular file is looked for then.
    void FindGaps(const std::wstring& folder, bool blocksHoldTheData = true);
    struct Stretch {
        std::uint64_t first = 0;  // records [first, end)
        std::uint64_t end = 0;
    };
    const std::vector<Stretch>& GetMissing() const { return m_Missing; }
    // The first block file that is not a regular file (a folder, a pipe, a device, a
    // link to one): no data are read from such a folder. Nothing when there is none.
    const std::optional<UnreadableFile>& GetUnreadableBlockFile() const { return m_UnreadableBlockFile; }
    // The name of the missing block folder ("003"), empty when none is missing; the
    // records it held, and those in the folders after it that are not read.
    const std::wstring& GetMissingFolder() const { return m_MissingFolder; }
    std::uint64_t GetRecordsInMissingFolder() const { return m_InMissingFolder; }
    std::uint64_t GetRecordsAfterMissingFolder() const { return m_AfterMissingFolder; }
    // The instants a stretch of records covers: its first record's and its end's.
    std::pair<std::int64_t, std::int64_t> StretchTimes(const Stretch& stretch) const;

    // The share of the memory an open may use that the span offered takes (the span
    // to open and the stretch proposed): the rest is a margin for what the process
    // itself takes between the proposal and the open (the dialog's windows, its
    // drawing, each drag), so that a stretch offered still opens when the user has
    // dragged away and returns to it, though the memory figures then are lower.
    static constexpr double kOfferedShareOfUsable = 0.8;

    // The stretch proposed with these memory figures: the start of the record that
    // opens at the finest resolution the memory allows with the margin above (the
    // span to open of Describe), the whole record when it all does; the whole record
    // again when that start holds no record.
    std::pair<double, double> ProposedRange(const platform::MemoryStatus& memory, bool readsBlockFiles = true) const;

    // The first instant and the last instant of the stretch.
    std::pair<std::int64_t, std::int64_t> SelectedTimes(double startFrac, double endFrac) const;
    DataSelectInfo GetSelection(double startFrac, double endFrac) const;
    // What the stretch covers of the record the terminal made, and why less.
    RecordCoverage GetCoverage(double startFrac, double endFrac) const;

    // How the memory check goes for a stretch: one outcome, and the words the dialog
    // shows for it, for each way. Where the stretch is read from the block files, the
    // load holds it whole when a fifth of the machine's memory is free and the open's
    // need is within the memory it may use (the loader's rule); else it reads every
    // tenth record from the index files. Past the process's limits even on the
    // lightest road it is refused; past the machine's free memory it only slows down.
    enum class MemoryVerdict {
        Fits,               // held whole
        FromIndexFiles,     // more than the memory the open may use: every tenth record
        MachineBusy,        // it would fit, but less than a fifth of the memory is free: every tenth record
        Short,              // not even the lightest road fits the free memory: it opens, very slowly
        AddressSpaceLimit,  // refused: the address-space limit leaves too little for it
        GroupLimit,         // refused: the control group's limit leaves too little for it
        NothingFits,        // refused: the limits leave room for no record at all (`limit` names which)
    };

    // The figures shown for a stretch with these memory figures, and the outcome.
    struct Figures {
        std::int64_t start = 0;  // selected instants
        std::int64_t end = 0;
        double selectedBytes = 0.0;
        double neededBytes = 0.0;     // memory the stretch needs to open whole
        double availableBytes = 0.0;  // memory the open may use
        MemoryVerdict verdict = MemoryVerdict::Fits;
        // Not held whole (read from the index files, or not opened at all).
        bool memoryShort = false;
        // Not opened at all: the process's limits leave no room for it.
        bool refused = false;
        // The limit a refusal is about.
        platform::MemoryLimit limit = platform::MemoryLimit::None;
        // The share of the memory in use that the machine-load rule weighed, in whole
        // percent (81 at least where the rule refused: never read as on its edge of
        // 80); and whether that memory is the control group's.
        int memoryInUsePercent = 0;
        bool groupMemory = false;
        // The longest stretch offered at the finest resolution the memory allows
        // now (whole where a fifth is free and a record fits whole, else from the
        // index files), with the margin of kOfferedShareOfUsable, within the record:
        // 0 when no record fits at all.
        std::int64_t shownSpan = 0;
        bool canOpen = false;  // a stretch of some length is selected
    };
    Figures Describe(double startFrac, double endFrac, const platform::MemoryStatus& memory,
                     bool readsBlockFiles = true) const;

    // Whether a stretch read from the block files is shown at the index files'
    // resolution (every tenth record) because `memory` cannot hold its block data at
    // once: when memory is short and the stretch is not refused.
    bool ShownAtIndexResolution(double startFrac, double endFrac, const platform::MemoryStatus& memory) const;

    std::int64_t GetStartTime() const { return m_StartTime; }
    std::int64_t GetEndTime() const { return m_EndTime; }
    std::uint64_t GetDuration() const { return m_Duration; }
    std::uint64_t GetTotalSize() const { return m_TotalSize; }
    std::uint64_t GetBlockCount() const { return m_BlockCount; }
    std::uint32_t GetBlockSize() const { return m_BlockSize; }
    std::uint32_t GetBlockTypeCount() const { return m_BlockTypeCount; }
    std::uint32_t GetTimePlot() const { return m_TimePlot; }
    bool IsTruncated() const { return m_IsTruncated; }

private:
    // The share of the record whose need fits `room` on a road that reads `road` of
    // its records (1.0 whole, 0.1 the index files); whether a share holds a record.
    double ShareIn(double room, double road) const;
    bool HoldsARecord(double share) const;
    // The share of the record that opens at the finest resolution the memory allows.
    double OpenShare(const platform::MemoryStatus& memory, bool readsBlockFiles) const;

    std::int64_t m_StartTime = 0;
    std::int64_t m_EndTime = 0;
    std::int64_t m_RecordedEnd = 0;
    std::uint64_t m_RecordedCount = 0;
    std::uint64_t m_Duration = 0;
    std::uint64_t m_TotalSize = 0;
    std::uint64_t m_BlockCount = 0;
    std::uint32_t m_BlockSize = 0;
    std::uint32_t m_BlockTypeCount = 0;
    std::uint32_t m_TimePlot = 0;
    bool m_IsTruncated = false;
    std::vector<Stretch> m_Missing;
    std::wstring m_MissingFolder;
    std::uint64_t m_InMissingFolder = 0;
    std::uint64_t m_AfterMissingFolder = 0;
    std::optional<UnreadableFile> m_UnreadableBlockFile;
    std::optional<convertix::DescriptionFault> m_DescriptionFault;
};

// A size as the dialog shows it: "%.2lfB" below 1024 bytes, then KB below 1024 KB,
// then MB.
std::wstring FormatDataSize(double bytes);
// A span of seconds through a pattern of "%D" (whole days), "%H", "%M", "%S" (two
// digits each, within the day) and "%%".
std::wstring FormatSpan(const std::wstring& pattern, std::int64_t seconds);
// A local time as "%04d-%02d-%02d %02d:%02d:%02d".
std::wstring FormatSelectionTime(std::int64_t time);

// The left edge of a label of `labelWidth` centred over the middle of the selected
// part of a slider track (the slider's box inset by 20 pixels at each end), kept
// within the slider's box: the dialog's margins stay clear at both ends.
int SelectionLabelLeft(int sliderLeft, int sliderWidth, double startFrac, double endFrac, int labelWidth);
