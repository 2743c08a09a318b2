#pragma once
// ComtradeRecordStatus: whether a transient record (a COMTRADE record of the open
// folder) is read, damaged or cannot be read, and why. It is the one answer that the
// transient-event list, the box after the load, the box when the user chooses a
// record and the reports give the user, so that a record is never shown as data, nor
// counted as an event, when its files do not hold one, and never left out without a
// word.
//
// A record that cannot be read has a file that cannot be opened or read (a folder or
// a pipe in its place, no permission to read it, no memory for its samples). A damaged
// one has files that can be read but do not hold a record: its configuration does not
// follow the layout or contradicts itself (channel counts, rates, sample counts), its
// gains or offsets give no numbers, its time stamps name a date or a time of day that
// does not exist, it is sampled at more than one rate (which the views do not show),
// its data file is of a layout this program does not read, or is missing, empty, short,
// of another length or of another kind than declared, a sample line of its ASCII data
// has fields missing, one too many or a digital state of more than one character, its
// values are beyond any number, or its voltage channels hold no measured value.
//
// One judgement holds for a damaged record everywhere (ShowsData): of a data file
// that holds fewer samples than declared, those it holds are shown, and so are the
// measured samples of a record some of whose samples were not measured. Such a record
// is read in part: the list draws it with its damage named, the box after the load
// names it, and the reports count its event and place it from the samples it holds,
// naming it among the records read in part. Of any other damaged record nothing is
// shown and no report counts it: it is named among the records not read.
//
// A record that reads may carry a note: its side file (".INF") is missing, cannot be
// read or gives no event kind or no phase, so its event's kind or phase is unknown. It
// is read and counted as read, and named with why wherever a damaged one is.
//
// CK7700ComtradeAnalysis::CheckRecord tells the status of a record as cheaply as the
// open of a folder of thousands of records needs (samples not measured included);
// CK7700ComtradeAnalysis::GetStatus tells it after a full reading, which finds besides
// what only the decoded values tell.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "terminal/UnreadableFile.h"

enum class ComtradeRecordState { Read, Damaged, Unreadable };

// Why a record is damaged; what `first`, `second` and `text` of the status hold.
enum class ComtradeDamage {
    None,
    ConfigurationLine,       // first: the line of the configuration that does not follow the layout
    DataLayout,              // text: the data file type declared, a layout of the standard not read here
    ConfigurationEnds,       // first: the lines it holds; it ends before the record is described
    ChannelCounts,           // text: the channel line; its counts are negative or do not add up
    ChannelLines,            // first: the channels declared, second: those it describes
    SampleRate,              // text: the sampling rate as written (0, negative, not a number)
    NoSamples,               // no rate section, or one without samples
    Gain,                    // first: the channel; text: its multiplier and offset as written
    GainNotNumber,           // first: the channel; text: its multiplier as written
    GainZero,                // first: the channel; text: its multiplier and offset as written
    Values,                  // first: the channel whose values are not finite numbers
    TooFewChannels,          // first: the analog channels (a terminal's record has 8)
    NotVoltagesAndCurrents,  // first: the channel; text: its unit
    DataMissing,             // the configuration stands without its data file
    DataEmpty,               // the data file holds no sample
    DataShort,               // first: the samples it holds, second: those declared
    DataLength,              // first: its bytes, second: the bytes of one sample
    DataNotText,             // ASCII declared over data that is no text
    DataChanged,             // the data file changed or went away while it was read
    // Samples not measured (ComtradeMissingSamples):
    SamplesMissing,          // first: the sample instants lacking a value, text: the channels ("U1, I1")
    NoVoltageValue,          // no voltage channel holds a measured value
    // Values the configuration writes that name nothing:
    DateNotInCalendar,       // first: 1 the first sample's time stamp, 2 the trigger's; text: the date as written
    TimeNotOnClock,          // first: as DateNotInCalendar; text: the time of day as written
    OffsetNotNumber,         // first: the channel; text: its offset as written
    EndSamples,              // first: the rate section, second: its end sample, not after the section before's
    SeveralRates,            // first: the sample rates it declares, of which the views show one
    // Sample lines of ASCII data that do not follow the layout:
    DataLineFields,          // first: the line of the data file, second: its fields; text: the fields of a sample
    DataLineState,           // first: the line, second: the digital channel; text: its state as written
    Last = DataLineState,
};

// What the side file (".INF") of a record that reads gave: the event's kind and phase,
// or why it gave none.
enum class ComtradeSideFile {
    Read,
    Missing,     // no side file beside the configuration
    Unreadable,  // it stands there but cannot be read (sideFileError)
    Damaged,     // it reads but holds no kind and phase
    NoKind,      // it gives a phase but no kind (text: its line of the kind as written)
    NoPhase,     // it gives a kind but no phase (text: its line of the phase as written)
};

struct ComtradeRecordStatus {
    ComtradeRecordState state = ComtradeRecordState::Read;
    // The file at fault: the configuration, or the data file; none for a record that reads.
    std::filesystem::path file;
    ComtradeDamage damage = ComtradeDamage::None;
    int error = 0;  // cannot be read: the system error
    std::int64_t first = 0;
    std::int64_t second = 0;
    std::string text;  // a field as the file has it (of the side file, for a record that reads)
    // Of a record that reads: what its side file gave, the side file (where it was looked
    // for when missing) and, when it cannot be read, the system error.
    ComtradeSideFile sideFile = ComtradeSideFile::Read;
    std::filesystem::path sideFilePath;
    int sideFileError = 0;

    static ComtradeRecordStatus Damaged(const std::filesystem::path& file, ComtradeDamage damage,
                                        std::int64_t first = 0, std::int64_t second = 0, std::string text = {});
    static ComtradeRecordStatus Unreadable(const UnreadableFile& unreadable);

    bool IsRead() const { return state == ComtradeRecordState::Read; }
    // Whether the record is damaged, cannot be read, or reads with a note: what the
    // boxes, the list's marks and the reports name.
    bool HasWords() const { return !IsRead() || sideFile != ComtradeSideFile::Read; }
    // The side file's outcome, kept for a record that reads (a record that does not
    // read is named by its fault alone).
    void NoteSideFile(ComtradeSideFile outcome, const std::filesystem::path& file, int error = 0,
                      std::string line = {});
    // Whether what the record holds is shown, and its event counted: all of it, the
    // samples of a data file shorter than declared, or the samples measured where some
    // are not. The one rule the list, the boxes and the reports judge a record by.
    bool ShowsData() const
    {
        return IsRead() || damage == ComtradeDamage::DataShort || damage == ComtradeDamage::SamplesMissing;
    }
    // Whether the record is damaged and shown all the same: read in part.
    bool IsReadInPart() const { return !IsRead() && ShowsData(); }
    // The file that cannot be read, and why; nothing for a record that can.
    std::optional<UnreadableFile> AsUnreadable() const;

    bool operator==(const ComtradeRecordStatus&) const = default;
};

// The line that names the record's file and why it is damaged, cannot be read or reads
// with a note, for the boxes and the reports; empty for a record that reads whole.
std::wstring ComtradeRecordStatusText(const ComtradeRecordStatus& status);
// The short mark after the time of the record's line in the list: "(damaged: ...)",
// "(cannot be read)" or "(kind unknown: ...)"; empty for a record that reads whole.
std::wstring ComtradeRecordStatusMark(const ComtradeRecordStatus& status);
// One line in the log for a record that does not read, once an open.
void LogComtradeRecordStatus(const ComtradeRecordStatus& status);
