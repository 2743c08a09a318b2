#pragma once
// CDataFileLoader: the statistic record stream of a terminal folder. The stream is
// the block files of the numbered block folders ("001", "002", ...) in numeric
// order; file k holds records k × R to (k + 1) × R − 1, R records per file. The
// loader either holds the requested stretch in memory at once (cache mode) or
// keeps the files open and reads on demand (streaming mode). In cache mode the
// block files are mapped read-only, not copied: the bytes are the system's file
// cache, so the program holds no second copy of them and the system can take the
// pages back under pressure. Their pages are read once, in order, on a thread of
// their own once they are mapped (PageWarmup); until a file's are, its values are
// read through the file from the system's cache, many reads handed to the system
// together (BatchedRead: a series takes one value of each record, and a first read of
// each page the records lie on through the mapping costs many times what reading the
// values does), and through the mapping where the cache does not hold them. Values
// that the files do not hold (a short or unreadable file, a stream that ends early)
// read as the no-value sentinel; the load logs one line about them. A block file cut, changed or gone while it is
// mapped is lost whole: its values read as no value from then on, never as the
// zeros or the other data found in its place, and the loss is noted (CDataLoss).
// Whoever reads a series asks ReadsStillHeld() after it and reads it again when a
// file was lost meanwhile.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/base/BatchedRead.h"
#include "platform/base/DataFile.h"
#include "platform/base/MappedRegion.h"
#include "platform/base/MemoryStatus.h"
#include "platform/base/PageWarmup.h"
#include "terminal/ItemRequest.h"
#include "terminal/WatchedMappings.h"

class CDataFileLoader {
public:
    CDataFileLoader();
    virtual ~CDataFileLoader();
    CDataFileLoader(const CDataFileLoader&) = delete;
    CDataFileLoader& operator=(const CDataFileLoader&) = delete;

    int LoadFiles(const std::wstring& statisticFolder, std::uint64_t firstRecord, std::uint64_t ignored,
                  std::uint64_t recordCount, std::uint64_t recordSize, std::uint32_t useDataFiles,
                  std::uint32_t progressBudget, std::uint32_t requireCache);
    // The records of `recordSize` bytes up to the last whole record the block files of
    // the statistic folder hold: a file holding fewer than its share leaves records of
    // no value (the loader reads them so), and the records after it keep their places.
    std::uint64_t CountRecords(const std::wstring& statisticFolder, std::uint64_t recordSize);
    // The float at a byte offset into the requested stretch; 0.0 outside it.
    float GetDataAt(std::uint64_t offset);
    // The floats at `record` plus each of `inRecord` into `out`, each as GetDataAt
    // reads it, where they lie close together (the values of one record): the file
    // is found once for all, and until its pages are warm they are read through it
    // in one read.
    void GetDataAt(std::uint64_t record, std::span<const std::uint64_t> inRecord, float* out);
    // The values of one record that one read brings: those at `record` plus each of
    // `inRecord`, into `out`.
    struct RecordValues {
        std::uint64_t record = 0;
        std::span<const std::uint64_t> inRecord;
        float* out = nullptr;
    };
    // Each of `reads` as the GetDataAt of one record reads it; the reads through the
    // files (until their pages are warm) are handed to the system together.
    void GetDataAt(std::span<const RecordValues> reads);
    // Whether every value read since the last call was the block files': false when
    // a file was found cut, changed or gone meanwhile (its values read as no value
    // now, so reading them again gives no value where the file was lost). The sizes
    // are asked of the files read from since the last call; a change to another is
    // found from the watch's notices.
    bool ReadsStillHeld();
    // How many block files were found lost since the load: what was worked out from
    // the values read before a loss is stale once it grows.
    std::size_t LostFileCount() const { return m_Mapped.LostCount(); }
    // Fills the series of the enabled requests with `points` records.
    int ReadSeries(const std::vector<ItemRequest*>& requests, std::uint64_t points, std::uint64_t blockSize);
    std::uint64_t GetLoadedLength() const;
    void Reset();
    int IsMemAllow(std::uint32_t checkLength) const;
    // The one memory rule of an open, which the data selection shows and warns by and
    // the load follows: a stretch of `bytes` of block data is held at once (cache
    // mode) when a fifth of the physical memory is free and the memory the open
    // needs (MemoryNeeded) is at most the memory it may use (MemoryUsable).
    // Otherwise the trend is read from the index files, a tenth of the records.
    static bool HoldsInMemory(std::uint64_t bytes, const platform::MemoryStatus& memory);
    // The machine-load part of that rule: a fifth of the physical memory (or of the
    // control group's limit, where that is lower) is free.
    static bool MachineHasRoom(const platform::MemoryStatus& memory);
    // The memory an open of `bytes` of block data takes at its peak: the block data,
    // mapped and read whole, and the value series the views keep beside it.
    static double MemoryNeeded(double bytes);
    // The memory an open may take: nine tenths of what is available.
    static double MemoryUsable(const platform::MemoryStatus& memory);
    // Whether an open of `bytes` of block data stays within nine tenths of the room the
    // process's limits leave it (its control group's, its address space's): past that
    // the process fails, where past the machine's free memory it only slows down.
    static bool FitsWithinLimits(double bytes, const platform::MemoryStatus& memory);

    bool IsCacheMode() const { return m_IsCacheMode != 0; }

    // The block files a loader holds mapped (cache mode), as a loader of another thread
    // takes them over (LoadHeld): where each part lies, the file as it was mapped, and
    // whether it was found lost since.
    struct HeldFiles {
        struct Part {
            std::uint64_t start = 0;       // stream offset of its first byte
            std::uint64_t fileOffset = 0;  // where that byte lies in the block file
            std::uint64_t mapped = 0;      // the bytes mapped
            std::uint64_t valid = 0;       // the bytes read from it
            platform::FileIdentity identity;
            bool lost = false;
        };
        std::vector<std::filesystem::path> paths;
        std::uint64_t firstFile = 0;
        std::uint64_t totalBytes = 0;
        std::uint64_t startOffset = 0;
        std::uint64_t recordBytes = 0;
        std::uint32_t blockCountPerFile = 0;
        std::uint32_t blockTypeCount = 0;
        std::uint32_t useDataFiles = 0;
        std::vector<Part> parts;
    };
    HeldFiles Held() const;
    // Takes over the files another loader holds (its Held()), each mapped anew, for
    // reads on another thread than that loader's: a file lost to that loader holds no
    // value here, and one cut, rewritten, replaced or gone since that loader mapped it
    // is found lost at the first look. The values are read through the files (no
    // warm-up of its own). False when `files` hold no mapped part or a file cannot be
    // mapped as much as before.
    bool LoadHeld(const HeldFiles& files);
    // Holds the warm-up of the mapped files while another thread wants the processor
    // (an empty pause without one); the pause must go before Reset.
    platform::PageWarmup::Pause PauseWarmup() const
    {
        return m_Warmup ? platform::PageWarmup::Pause(*m_Warmup) : platform::PageWarmup::Pause();
    }
    const std::vector<std::filesystem::path>& GetPaths() const { return m_StrPaths; }

protected:
    // The memory figures the cache decision rests on (tests replace them).
    virtual platform::MemoryStatus QueryMemoryStatus() const;
    // Maps the part of a block file the stretch covers (tests make it fail); throws
    // std::bad_alloc when the system gives no mapping.
    virtual platform::MappedRegion MapFilePart(const std::filesystem::path& path, std::uint64_t offset,
                                               std::uint64_t length);
    // Whether the mapped files' pages are read once on a thread of their own (tests
    // turn it off, so that every value is read through the files).
    virtual bool WarmsUp() const { return true; }
    // The warm-up of the mapped files: under way or done; null without one.
    const platform::PageWarmup* Warmup() const { return m_Warmup.get(); }

private:
    bool BuildPaths(const std::filesystem::path& statisticFolder);
    std::uint64_t RecordsPerFile() const;
    std::uint64_t FileBytes() const { return RecordsPerFile() * m_RecordBytes; }
    bool LoadCache(std::uint32_t progressBudget, std::uint64_t recordCount);
    // The byte at a stream offset inside the stretch in cache mode: the file's, or
    // the sentinel's byte where the file holds nothing or was found lost.
    unsigned char CachedByte(std::uint64_t absolute) const;
    // Reads the part of file `index` that starts `inFile` bytes into it into `out`;
    // what the file does not hold becomes the sentinel. Returns the bytes read.
    std::size_t ReadFilePart(std::size_t index, const platform::DataFile* file, std::uint64_t inFile,
                             unsigned char* out, std::size_t size);
    void FillNoValue(unsigned char* out, std::uint64_t streamOffset, std::size_t size) const;
    // Cache mode: the four bytes `at` bytes into part `part`, read through its file from
    // the system's cache while its mapping is not yet warm; false where they must be
    // read through the mapping (not cached, cut, or the file at its path is not the
    // one mapped).
    bool ReadUnmapped(std::size_t part, std::uint64_t at, unsigned char* out);
    // The block file of part `part` opened for reading when it is the file mapped; null
    // otherwise.
    const platform::DataFile* PartFile(std::size_t part);
    // Has the processor fetch the mapped bytes of a read soon to come (a hint: nothing
    // is read, and bytes the mapping does not hold are not asked for). The records of a
    // series lie tens of kilobytes apart, beyond what it fetches ahead by itself, and
    // taking their values one after the other waits for memory at each.
    void PrefetchMapped(const RecordValues& read) const;
    // Makes the reads GetDataAt gathered for values of one part through its file, and
    // hands on their values: the file's where it gave every byte, the mapping's where not.
    void ReadGathered();
    // The open block file of stream file `index` in streaming mode; null when there is
    // no such file or it cannot be opened.
    const platform::DataFile* StreamFile(std::uint64_t index);
    // Reads what the file cache lacks of a mapped part through its file, moving the busy
    // indicator by `step` over the part as it reads.
    void FillCache(const std::filesystem::path& path, const platform::MappedRegion& region, double step);
    void NoteMissing();
    // Cache mode: notes that a value is taken from the part holding stream offset
    // `absolute`, for ReadsStillHeld to look at its file (and at no other).
    void NoteRead(std::uint64_t absolute);

    std::uint32_t m_Loaded = 0;
    std::vector<std::filesystem::path> m_StrPaths;
    // Streaming mode keeps the first block files open; the others (a long recording
    // has more files than a process may hold open) are opened when read, one at a time.
    std::vector<std::unique_ptr<platform::DataFile>> m_Files;
    std::unique_ptr<platform::DataFile> m_OnDemand;
    std::uint64_t m_OnDemandIndex = 0;
    std::uint64_t m_TotalBytes = 0;
    std::uint32_t m_IsCacheMode = 0;
    std::uint64_t m_StartOffset = 0;
    std::uint64_t m_RecordBytes = 0;
    // Cache mode: one mapped part for each block file the stretch covers, in stream
    // order; part p is block file m_CacheFirstFile + p and mapping p of m_Mapped. Only
    // the whole floats a file holds are read from it.
    struct CachedPart {
        const unsigned char* data = nullptr;  // the mapping's bytes
        std::uint64_t start = 0;  // stream offset of data[0]
        std::uint64_t valid = 0;  // bytes read from data; the rest is no value (all once the file is lost)
        std::uint64_t fileOffset = 0;  // where data[0] lies in the block file
    };
    std::vector<CachedPart> m_Cache;
    std::uint64_t m_CacheFirstFile = 0;
    CWatchedMappings m_Mapped;
    // Goes before the mappings it reads (declared after them).
    std::unique_ptr<platform::PageWarmup> m_Warmup;
    // The block file that values of part m_ReadPart are read through (null: through the mapping).
    std::unique_ptr<platform::DataFile> m_ReadFile;
    std::vector<unsigned char> m_ReadBytes;  // what the reads through a file brought
    // Reads through the files gathered by GetDataAt: each with the values it brings and
    // where its bytes lie in m_ReadBytes.
    struct GatheredRead {
        const RecordValues* values = nullptr;
        std::uint64_t lowest = 0;  // the lowest of its offsets into the record
        std::size_t part = 0;
        std::uint64_t at = 0;  // into the part
        std::size_t bytes = 0;  // into m_ReadBytes
    };
    std::vector<GatheredRead> m_Gathered;
    std::vector<platform::BatchedRead::Read> m_GatheredReads;
    std::unique_ptr<platform::BatchedRead> m_Batch;  // made at the first read through a file
    std::size_t m_ReadPart = static_cast<std::size_t>(-1);
    // The parts [m_ReadFirst, m_ReadEnd) values were taken from since the last
    // ReadsStillHeld: a series read a stretch at a time asks about a file or two each
    // time, not about every file of a month.
    std::size_t m_ReadFirst = static_cast<std::size_t>(-1);
    std::size_t m_ReadEnd = 0;
    std::uint32_t m_UseDataFiles = 0;
    std::uint32_t m_BlockCountPerFile = 0;
    std::uint32_t m_BlockTypeCount = 0;
    bool m_MissingLogged = false;
};
