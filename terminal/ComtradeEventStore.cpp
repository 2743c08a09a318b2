#include "terminal/ComtradeEventStore.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <thread>
#include <unordered_set>

#include "platform/base/CaughtException.h"
#include "platform/base/Encoding.h"
#include "platform/base/MemoryStatus.h"
#include "terminal/K7700ComtradeAnalysis.h"

namespace {

// Records read side by side: the reading waits on the disk and the system as much
// as on the processor, but more threads than this only contend.
constexpr unsigned kMostReaders = 4;
// Fewer records than this a thread are read on fewer threads.
constexpr std::size_t kRecordsPerReader = 32;

// One record under one key however its path was spelled ("a//b", "a/./b").
std::string StoreKey(const std::filesystem::path& record)
{
    return platform::PathToUtf8(record.lexically_normal());
}

unsigned ReaderCount(std::size_t records)
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t useful = (records + kRecordsPerReader - 1) / kRecordsPerReader;
    return static_cast<unsigned>(std::clamp<std::size_t>(useful, 1, std::min(cores, kMostReaders)));
}

// What each reader's record may take: half the memory free, shared among the readers.
std::uint64_t MemoryPerReader(unsigned readers)
{
    const platform::MemoryStatus status = platform::GetMemoryStatus();
    return status.availablePhysical != 0 ? std::max<std::uint64_t>(1, status.Available() / 2 / readers) : UINT64_MAX;
}

}  // namespace

std::vector<CComtradeRecordFigures> CComtradeEventStore::Figures(const std::vector<std::filesystem::path>& records,
                                                                 const Progress& progress)
{
    std::vector<Kept> results(records.size());
    std::vector<bool> kept(records.size(), false);
    {
        const std::lock_guard hold(m_Lock);
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (const auto found = m_Kept.find(StoreKey(records[i])); found != m_Kept.end()) {
                results[i] = found->second;
                kept[i] = true;
            }
        }
    }
    ReadAll(records, results, kept, progress);
    std::vector<CComtradeRecordFigures> figures;
    figures.reserve(results.size());
    const std::lock_guard hold(m_Lock);
    for (std::size_t i = 0; i < records.size(); ++i) {
        figures.push_back({records[i], results[i].figures, results[i].status});
        m_Kept.insert_or_assign(StoreKey(records[i]), std::move(results[i]));
    }
    return figures;
}

void CComtradeEventStore::ReadAll(const std::vector<std::filesystem::path>& records, std::vector<Kept>& results,
                                  const std::vector<bool>& kept, const Progress& progress) const
{
    const std::size_t total = records.size();
    if (total == 0) {
        return;
    }
    const unsigned readers = ReaderCount(total);
    const std::uint64_t memory = MemoryPerReader(readers);
    std::atomic<std::size_t> next{0};
    std::size_t done = 0;
    std::mutex doneLock;
    std::condition_variable doneChanged;
    const auto work = [&] {
        CK7700ComtradeAnalysis reader;
        reader.SetMemoryLimit(memory);
        for (std::size_t i; (i = next.fetch_add(1)) < total;) {
            Kept& result = results[i];
            if (!kept[i] || !result.files.Unchanged()) {
                try {
                    // What the files were before they are read: a file that changes while it
                    // is read is read again next time.
                    result.files = CComtradeRecordFiles::Of(records[i]);
                    CComtradeRecordFigures read = ReadComtradeEventFigures(reader, records[i]);
                    result.figures = read.figures;
                    result.status = std::move(read.status);
                } catch (...) {
                    platform::LogCaughtException(L"CComtradeEventStore::ReadAll");
                    reader.ReleaseFile();
                    result.figures = {};
                    const int error = platform::CaughtExceptionError();
                    result.status = ComtradeRecordStatus::Unreadable({records[i], error != 0 ? error : EIO});
                }
            }
            const std::lock_guard hold(doneLock);
            ++done;
            doneChanged.notify_one();
        }
    };
    std::vector<std::thread> threads;
    try {
        for (unsigned t = 0; t < readers; ++t) {
            threads.emplace_back(work);
        }
    } catch (...) {
        // No thread to be had: what the started ones leave is read here.
        platform::LogCaughtException(L"CComtradeEventStore::ReadAll");
    }
    if (threads.empty()) {
        work();
    }
    auto told = std::chrono::steady_clock::now();
    {
        std::unique_lock hold(doneLock);
        while (done < total) {
            doneChanged.wait_until(hold, told + kProgressInterval);
            if (progress && done < total && std::chrono::steady_clock::now() >= told + kProgressInterval) {
                const std::size_t now = done;
                hold.unlock();
                progress(now, total);
                told = std::chrono::steady_clock::now();
                hold.lock();
            }
        }
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

void CComtradeEventStore::NoteListed(const std::vector<std::filesystem::path>& records)
{
    std::vector<std::string> keys;
    keys.reserve(records.size());
    for (const std::filesystem::path& record : records) {
        keys.push_back(StoreKey(record));
    }
    const std::lock_guard hold(m_Lock);
    m_Listed = std::move(keys);
}

std::vector<std::filesystem::path> CComtradeEventStore::Vanished(
    const std::vector<std::filesystem::path>& listedNow,
    const std::function<bool(const std::filesystem::path&)>& wanted) const
{
    std::unordered_set<std::string> now;
    for (const std::filesystem::path& record : listedNow) {
        now.insert(StoreKey(record));
    }
    std::vector<std::string> known;
    {
        const std::lock_guard hold(m_Lock);
        known = m_Listed;
        for (const auto& [key, kept] : m_Kept) {
            known.push_back(key);
        }
    }
    std::vector<std::filesystem::path> vanished;
    std::unordered_set<std::string> named;
    for (const std::string& key : known) {
        if (now.count(key) != 0 || !named.insert(key).second) {
            continue;
        }
        const std::filesystem::path record = platform::ToPath(key);
        std::error_code error;
        if (wanted(record) && !std::filesystem::exists(std::filesystem::symlink_status(record, error))) {
            vanished.push_back(record);
        }
    }
    std::sort(vanished.begin(), vanished.end());
    return vanished;
}

std::size_t CComtradeEventStore::KeptCount() const
{
    const std::lock_guard hold(m_Lock);
    return m_Kept.size();
}

void CComtradeEventStore::Forget()
{
    const std::lock_guard hold(m_Lock);
    m_Kept.clear();
    m_Listed.clear();
}
