/*
 * Opens an event file, walks its blocks from front to back and hands those in the queried time
 * range to a sink, which can later fetch a block's field data by position. LoadFile must succeed
 * before GetData answers; SetQueryParams, SetRecordingPeriod and SetOption shape the next full
 * reading and so come before it. Bytes come through mapped windows and are copied, then checked as
 * still the file's own, before they are used. Two failures are kept apart: damage shrinks the
 * reader to the sound blocks already delivered, while a lost file withdraws the whole reading.
 */
#include "terminal/K7700SOEAnalysis.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/ZVTimeStamp.h"
#include "platform/base/Encoding.h"
#include "platform/base/Hourglaze.h"
#include "terminal/DataLoss.h"
#include "terminal/SOEBlock.h"
#include "terminal/TerminalTexts.h"
#include "terminal/ZVDataManager.h"

namespace {

// Builds the value byte by byte, low byte first, so neither alignment nor the machine's byte order
// matters: bytes 10 27 00 00 (hex) give 0x2710, that is 10000.
std::uint32_t Word32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Field-data positions are 32-bit, so a larger file cannot be addressed.
constexpr std::uint64_t kLargestFile = 0xFFFFFFFFu;

}  // namespace

int CK7700SOEAnalysis::LoadFile(std::wstring path, std::uint32_t)
{
    const std::lock_guard hold(m_FileLock);
    m_Path = path;
    if (m_File.IsOpen()) {
        return 1;
    }
    m_OpenError = 0;
    // m_Path was taken before this change, so log lines show the path as the caller wrote it.
    std::replace(path.begin(), path.end(), L'\\', L'/');
    if (!m_File.Open(platform::ToPath(path))) {
        m_OpenError = m_File.LastError();
        // A file that is simply not there is no event worth logging; the caller learns of it
        // through GetOpenError.
        if (m_File.LastError() != ENOENT && m_File.LastError() != ENOTDIR) {
            TerminalLog(L"DataHelper Open File " + m_Path + L" Failed! \r\nErrorCode:" +
                        std::to_wstring(m_File.LastError()) + L"\r\n");
        }
        return 0;
    }
    if (m_File.Size() > kLargestFile) {
        m_OpenError = EFBIG;
        TerminalLog(L"DataHelper Open File " + m_Path + L" Failed! \r\nErrorCode:" + std::to_wstring(EFBIG) + L"\r\n");
        m_File.Close();
        return 0;
    }
    m_FileSize = m_File.Size();
    std::uint8_t trailer[kSOETrailerBytes];
    // The last block's trailer holds the running total of records at its bytes 8-11, so the count
    // is known without walking the file. The size test comes first because the subtraction would
    // wrap on a file shorter than a trailer.
    m_EventCount = m_FileSize >= kSOETrailerBytes && m_File.ReadAt(m_FileSize - kSOETrailerBytes, trailer, sizeof trailer)
                       ? Word32(trailer + 8)
                       : 0;
    return 1;
}

// Clears the loss and the damage with the file, so that the next one opened starts with a clean
// state. The query range and the recording period stay set.
int CK7700SOEAnalysis::ReleaseFile()
{
    const std::lock_guard hold(m_FileLock);
    m_EventCount = 0;
    m_FileSize = 0;
    m_File.Close();
    m_Lost = false;
    m_Damage.reset();
    return 1;
}

// Takes m_FileLock, which is not recursive: a caller that already holds it, as LoadFile and
// ReleaseFile do, would deadlock here.
bool CK7700SOEAnalysis::StillOpened()
{
    const std::lock_guard hold(m_FileLock);
    m_Lost = m_Lost || m_File.Lost() || m_File.Changed();
    if (m_Lost) {
        CDataLoss::Instance().Note(m_File.Path());
    }
    return !m_Lost;
}

void CK7700SOEAnalysis::NoteIfChanged()
{
    const std::lock_guard hold(m_FileLock);
    if (m_File.IsOpen() && (m_Lost || m_File.Changed())) {
        m_Lost = true;
        CDataLoss::Instance().Note(m_File.Path());
    }
}

int CK7700SOEAnalysis::GetBasicInfo(BasicInfo*)
{
    return 0;
}

int CK7700SOEAnalysis::GetItemData(std::vector<ItemRequest*>&)
{
    return 0;
}

int CK7700SOEAnalysis::SetQueryParams(const std::array<std::uint32_t, 10>& words)
{
    // The high word is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // Two words of 0xFFFFFFFF give -1.
    m_TimeFrom = static_cast<std::int64_t>(static_cast<std::uint64_t>(words[6]) | (std::uint64_t{words[7]} << 32));
    m_TimeTo = static_cast<std::int64_t>(static_cast<std::uint64_t>(words[8]) | (std::uint64_t{words[9]} << 32));
    return 1;
}

int CK7700SOEAnalysis::SetOption(std::uint32_t span)
{
    // Spent by one full reading: ReadAllBlocks sets it back to kNoProgress at its end.
    m_ProgressSpan = span;
    return 1;
}

int CK7700SOEAnalysis::GetData(QueryWord, QueryWord, QueryWord w2, QueryWord, QueryWord w4, QueryWord w5)
{
    auto* sink = reinterpret_cast<IZVDataManager*>(w5);
    if (!m_File.IsOpen() || sink == nullptr) {
        return 0;
    }
    switch (w4) {
    case 0:
        return ReadAllBlocks(sink);
    case 1:
        return ReadScene(w2, sink);
    case 2:
        sink->SetParam(m_EventCount);
        return 1;
    case 3:
        sink->SetParam(m_ActiveCount);
        return 0;
    default:
        return 0;
    }
}

int CK7700SOEAnalysis::ReadScene(std::uint64_t position, IZVDataManager* sink)
{
    auto* scene = dynamic_cast<ISOESceneSink*>(sink);
    // Comparing against the remaining size keeps a huge position from wrapping a sum. m_FileSize
    // may have been shrunk by Damaged, which puts field data behind the damage out of reach too.
    if (scene == nullptr || position > m_FileSize || kSOESceneBytes > m_FileSize - position) {
        return 0;
    }
    if (!StillOpened()) {
        return 0;
    }
    const std::uint8_t* bytes = m_File.Map(position, kSOESceneBytes);
    if (bytes == nullptr) {
        // Called for its effect: it records and notes the loss if that is why the mapping failed.
        StillOpened();
        return 0;
    }
    std::array<std::uint8_t, kSOESceneBytes> copy;
    std::memcpy(copy.data(), bytes, copy.size());
    // The check follows the copy on purpose: the file may change under the mapping, and checking
    // first would leave a gap before the bytes are taken.
    if (!m_File.Holds(position, kSOESceneBytes) || !StillOpened()) {
        return 0;
    }
    scene->SetScene(copy.data());
    return 1;
}

// Cuts the reader down to the blocks before the damage. A later full reading therefore stops at
// that offset, while m_Damage still tells why. The cast loses nothing, because totalBefore has
// matched a 32-bit trailer total or is 0.
void CK7700SOEAnalysis::Damaged(SOEDamage damage, std::uint64_t totalBefore)
{
    m_EventCount = static_cast<std::uint32_t>(totalBefore);
    m_FileSize = damage.offset;
    m_Damage = damage;
    TerminalLog(L"CK7700SOEAnalysis::GetData romove dirty data(" + m_Path + L").");
}

bool CK7700SOEAnalysis::Misdated(const SOEBlock& block, std::int64_t seconds) const
{
    if (!block.NamesARealDay()) {
        return true;
    }
    if (!m_RecordingPeriod) {
        return false;
    }
    const auto [start, end] = *m_RecordingPeriod;
    // Both ends belong to the period. With (1000, 2000), 2000 passes and 2001 is misdated; with
    // (1000, 1000), 999 is misdated but 5000 passes.
    return seconds < start || (end > start && seconds > end);
}

int CK7700SOEAnalysis::ReadAllBlocks(IZVDataManager* sink)
{
    m_ActiveCount = 0;
    m_MisdatedCount = 0;
    if (!StillOpened()) {
        return 0;
    }
    m_File.Unmap();
    // A file shorter than its head ends before its first block: it was cut, and is
    // not one without alarms.
    if (m_FileSize < kSOEHeadBytes) {
        TerminalLog(L"SOEDATA::ReadBasicInfo Error!\n");
        Damaged({SOEDamage::Kind::Cut, 0, 0}, 0);
        m_ProgressSpan = kNoProgress;
        return 0;
    }
    std::uint64_t offset = kSOEHeadBytes;
    std::uint8_t head[kSOEHeadBytes];
    if (!m_File.ReadAt(0, head, sizeof head)) {
        TerminalLog(L"SOEDATA::ReadBasicInfo Error!\n");
        offset = 0;
    }
    // Without a declared event there is nothing to divide the span by. A span of 50 over 200
    // events gives a step of 0.25, so 80 events read move the indicator by 20.
    const bool progress = m_ProgressSpan != kNoProgress && m_EventCount != 0;
    const double start = progress ? GetPosHourglaze() : 0.0;
    const double step = progress ? static_cast<double>(m_ProgressSpan) / m_EventCount : 0.0;

    int result = 1;
    std::uint64_t total = 0;
    std::uint32_t blocks = 0;
    SOEBlock block;
    while (offset < m_FileSize) {
        const std::uint64_t left = m_FileSize - offset;
        // The smallest block is a header and a trailer with no records between them; less than
        // that cannot be one.
        if (left < std::uint64_t{kSOEHeaderBytes} + kSOETrailerBytes) {
            Damaged({SOEDamage::Kind::Cut, blocks, offset}, total);
            result = 0;
            break;
        }
        const std::uint8_t* header = m_File.Map(offset, kSOEHeaderBytes);
        if (header == nullptr) {
            break;
        }
        std::memcpy(block.header.data(), header, kSOEHeaderBytes);
        // As with field data, the copy is checked after it is made. A failure here leaves the loop
        // without recording damage; StillOpened after the loop decides whether the file is lost.
        if (!m_File.Holds(offset, kSOEHeaderBytes)) {
            break;
        }
        // A header whose time is no date is no block (random bytes, a file
        // overwritten); its record count means nothing either.
        if (!block.HasBlockTime()) {
            Damaged({SOEDamage::Kind::NotABlock, blocks, offset}, total);
            result = 0;
            break;
        }
        const std::uint64_t count = block.DeclaredCount();
        const std::uint64_t recordBytes = count * kSOERecordBytes;
        const std::uint64_t blockBytes = std::uint64_t{kSOEHeaderBytes} + recordBytes + kSOETrailerBytes;
        // Must come before the resize below: a corrupt count is turned away here instead of
        // driving a huge allocation.
        if (blockBytes > left) {
            Damaged({SOEDamage::Kind::Cut, blocks, offset}, total);
            result = 0;
            break;
        }
        // The same block object serves the whole walk, so resizing also drops the previous block's
        // surplus records.
        block.records.resize(count);
        if (count != 0) {
            const std::uint8_t* records = m_File.Map(offset + kSOEHeaderBytes, recordBytes);
            if (records == nullptr) {
                break;
            }
            for (std::uint64_t r = 0; r < count; ++r) {
                for (std::size_t w = 0; w < 5; ++w) {
                    block.records[r].w[w] = static_cast<std::int32_t>(Word32(records + r * kSOERecordBytes + 4 * w));
                }
            }
            if (!m_File.Holds(offset + kSOEHeaderBytes, recordBytes)) {
                break;
            }
        }
        const std::uint8_t* trailer = m_File.Map(offset + kSOEHeaderBytes + recordBytes, kSOETrailerBytes);
        if (trailer == nullptr) {
            break;
        }
        const std::uint32_t trailerTotal = Word32(trailer + 8);
        if (!m_File.Holds(offset + kSOEHeaderBytes + recordBytes, kSOETrailerBytes)) {
            break;
        }
        // Trailers carry a running total: blocks of 3 and 5 records must end in 3 and 8. If the
        // second says 9, it is refused and the reader keeps 3 events.
        if (total + count != trailerTotal) {
            Damaged({SOEDamage::Kind::WrongTotal, blocks, offset}, total);
            result = 0;
            break;
        }
        // Counts records of misdated and out-of-range blocks as well, since the trailers do;
        // leaving them out would make the next block look damaged.
        total += count;
        ++blocks;
        block.dataPosition = static_cast<std::uint32_t>(offset + kSOESceneOffset);

        CZVTimeStamp time;
        time.FromSystemTime(block.Time());
        // Records whose w[1] is zero are no alarms, yet they still count towards the running
        // total.
        const auto alarms = static_cast<std::uint32_t>(
            std::count_if(block.records.begin(), block.records.end(), [](const SOERecord& r) { return r.w[1] != 0; }));
        // Tested before the range, so a misdated block is counted as such even when its time falls
        // inside the query.
        if (Misdated(block, time.m_seconds)) {
            m_MisdatedCount += alarms;
        } else if (m_TimeFrom <= time.m_seconds && time.m_seconds <= m_TimeTo) {
            m_ActiveCount += alarms;
            // The sink receives the address of a local that the next turn overwrites, so it must
            // take what it needs during the call.
            sink->AddData(reinterpret_cast<std::uintptr_t>(&block));
        }
        if (progress) {
            UpdateHourglaze(start + static_cast<double>(total) * step);
        }
        offset += blockBytes;
    }
    m_ProgressSpan = kNoProgress;
    // A file cut or rewritten while it was read delivers nothing: what it gave may be
    // zeros or another file's events.
    if (!StillOpened()) {
        // Damage found in this reading goes as well, since it may describe contents that replaced
        // the opened file's. The sink is released because it may already hold blocks from before
        // the loss.
        m_ActiveCount = 0;
        m_MisdatedCount = 0;
        m_Damage.reset();
        sink->Release();
        return 0;
    }
    return result;
}
