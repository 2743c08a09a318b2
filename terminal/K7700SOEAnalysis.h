#pragma once
// CK7700SOEAnalysis: the reader of a terminal's ".soe" event file. The file is
// mapped a window at a time; every block whose time lies in the query's range is
// copied out and handed to a sink (IZVDataManager::AddData). A block cut short (the
// file ends inside it), whose time is not a date, or whose trailer total disagrees
// ends the reading: what came before stays delivered, the reader shrinks to that
// part and keeps why (GetDamage), so that the file is told as damaged, never as one
// that ends there.
// A block dated where the recording it belongs to cannot be (outside the period the
// terminal recorded, or on a day its month has not) is misdated: never handed on,
// its alarms counted (GetMisdatedCount), so that they are said rather than dropped.
// Blocks of the period that the query's range leaves out are neither.
// The file stays open while the folder is; every later reading checks that it is
// still the file as opened (CMappedFile::Changed, and every byte read its own). One cut, rewritten or gone meanwhile is lost: nothing more is read from
// it, a reading it spoils delivers nothing, and the loss is noted (CDataLoss). A
// report or an export that starts looks at it too (CDataLoss::CheckNow), from its
// own thread, before the user is asked for anything.

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "terminal/DataLoss.h"
#include "terminal/DevFileAnalysis.h"
#include "terminal/MappedFile.h"
#include "terminal/SOEDamage.h"

class IZVDataManager;
struct SOEBlock;

class CK7700SOEAnalysis : public IDevFileAnalysis {
public:
    static constexpr std::uint32_t kNoProgress = 0xFFFFFFFFu;

    CK7700SOEAnalysis() = default;
    ~CK7700SOEAnalysis() override = default;

    // path: the ".soe" file. A reader with an open file keeps it.
    int LoadFile(std::wstring path, std::uint32_t requireCache) override;
    int ReleaseFile() override;
    int GetBasicInfo(BasicInfo* info) override;
    // w2: field-data position (kind 1); w4: kind (0 all blocks, 1 field data,
    // 2 declared event count, 3 active count); w5: the IZVDataManager sink.
    int GetData(QueryWord w0, QueryWord w1, QueryWord w2, QueryWord w3, QueryWord w4, QueryWord w5) override;
    int GetItemData(std::vector<ItemRequest*>& requests) override;
    // Words 6-9: the from and to calendar times (signed 64-bit, low word first).
    int SetQueryParams(const std::array<std::uint32_t, 10>& words) override;
    // A span of the busy indicator to advance over the next reading of all blocks.
    int SetOption(std::uint32_t span) override;

    std::uint32_t GetEventCount() const { return m_EventCount; }
    std::uint64_t GetFileSize() const { return m_FileSize; }
    std::uint32_t GetActiveCount() const { return m_ActiveCount; }
    // The period the terminal recorded, its first and last instant (calendar
    // seconds), for the readings of all blocks to come. A period of no length (a
    // recording of no record) bounds the dates from below only; without a period
    // only a day its month has not is misdated.
    using RecordingPeriod = std::pair<std::int64_t, std::int64_t>;
    void SetRecordingPeriod(std::optional<RecordingPeriod> period) { m_RecordingPeriod = period; }
    // The alarms (records with w1 set, as GetActiveCount counts them) of the
    // misdated blocks the last reading of all blocks met.
    std::uint32_t GetMisdatedCount() const { return m_MisdatedCount; }
    // The system error that kept the last LoadFile from opening its file (ENOENT: no
    // file there; EFBIG: too large to be addressed), kept after ReleaseFile until the
    // next LoadFile; 0 when it opened.
    int GetOpenError() const { return m_OpenError; }
    // Why a reading of all blocks of the open file stopped before its end; nothing
    // while none did. Kept until the file is released.
    const std::optional<SOEDamage>& GetDamage() const { return m_Damage; }

private:
    int ReadAllBlocks(IZVDataManager* sink);
    int ReadScene(std::uint64_t position, IZVDataManager* sink);
    void Damaged(SOEDamage damage, std::uint64_t totalBefore);
    // Whether a block of this time (its calendar seconds beside it) is misdated.
    bool Misdated(const SOEBlock& block, std::int64_t seconds) const;
    // Whether the open file is still the one opened; once it is not, never again.
    bool StillOpened();
    // The loss check: notes the open file when it changed since it was opened.
    void NoteIfChanged();

    std::wstring m_Path;
    CMappedFile m_File;
    std::uint32_t m_EventCount = 0;
    std::uint64_t m_FileSize = 0;
    std::uint32_t m_ActiveCount = 0;
    std::uint32_t m_MisdatedCount = 0;
    std::optional<RecordingPeriod> m_RecordingPeriod;
    std::int64_t m_TimeFrom = 0;
    std::int64_t m_TimeTo = 0;
    std::uint32_t m_ProgressSpan = kNoProgress;
    // The file's opening, closing and watch, and m_Lost: the reader's and the loss check's.
    std::mutex m_FileLock;
    bool m_Lost = false;
    int m_OpenError = 0;
    std::optional<SOEDamage> m_Damage;
    // Last: it goes first, before what its look reads.
    CDataLoss::Check m_Check{[this] { NoteIfChanged(); }};
};
