#pragma once
// CWaveRecordWatch: the data file of the raw waveform record that is open, watched
// from before its analysis on (CDataFileWatch). The record's results are kept in
// memory and its waveform is read from the file whenever the raw pane draws it, so a
// file cut, rewritten or gone meanwhile is named when a report or an export looks
// (CDataLoss::CheckNow): it is noted lost, and what the window holds of it is not
// written.

#include <filesystem>
#include <mutex>
#include <optional>

#include "terminal/DataFileWatch.h"
#include "terminal/DataLoss.h"

class CWaveRecordWatch {
public:
    CWaveRecordWatch() = default;
    CWaveRecordWatch(const CWaveRecordWatch&) = delete;
    CWaveRecordWatch& operator=(const CWaveRecordWatch&) = delete;

    // The data file of the record in the folder: the ".data" beside the first ".cfg"
    // of the same name (names sorted without regard to case), the pair the analysis
    // reads; nothing when the folder holds no such pair.
    static std::optional<std::filesystem::path> DataFileIn(const std::filesystem::path& folder);

    // Watches the data file of the record in the folder as it is now (nothing when
    // there is none), in place of the one watched before.
    void Watch(const std::filesystem::path& folder);
    // Watches nothing.
    void Clear();

private:
    // The loss check: notes the data file when it changed since it was watched.
    void NoteIfChanged();

    std::mutex m_Lock;
    CDataFileWatch m_Watch;
    std::filesystem::path m_DataFile;
    // Last: it goes first, before what its look reads.
    CDataLoss::Check m_Check{[this] { NoteIfChanged(); }};
};
