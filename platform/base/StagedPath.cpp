#include "platform/base/StagedPath.h"

#include <pthread.h>

#include <algorithm>
#include <new>
#include <system_error>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

struct Entry {
    std::uint64_t id;
    fs::path path;
    StagedPath::Kind kind;
};

// Never destroyed: an end by exit() removes the entries after the static objects of
// other files may have gone.
struct Registry {
    std::recursive_mutex lock;
    std::vector<Entry> entries;  // oldest first
    std::uint64_t nextId = 1;
};

Registry* g_registry = nullptr;

// A child made by fork stages nothing of its parent's: its end, by a signal or by
// exit(), removes only what it staged itself. The lock is taken across the fork, so
// that the child finds the list whole; the child's copy of the lock still counts
// as held by a thread the child does not have, so it gets a lock of its own.
void HoldRegistryForFork() { g_registry->lock.lock(); }
void ReleaseRegistryAfterFork() { g_registry->lock.unlock(); }
void ForgetParentsEntries()
{
    new (&g_registry->lock) std::recursive_mutex;
    g_registry->entries.clear();
}

Registry& TheRegistry()
{
    static Registry* registry = [] {
        g_registry = new Registry;
        ::pthread_atfork(HoldRegistryForFork, ReleaseRegistryAfterFork, ForgetParentsEntries);
        return g_registry;
    }();
    return *registry;
}

void RemoveEntry(const Entry& entry)
{
    std::error_code ignored;
    if (entry.kind == StagedPath::Kind::MadeFolder) {
        fs::remove(entry.path, ignored);  // only while empty
        return;
    }
    // A folder that something else fills meanwhile is emptied again.
    for (int attempt = 0; attempt < 3 && fs::exists(fs::symlink_status(entry.path, ignored)); ++attempt) {
        fs::remove_all(entry.path, ignored);
    }
}

}  // namespace

StagingHold::StagingHold() : m_lock(TheRegistry().lock) {}

StagingHold::~StagingHold() = default;

StagedPath::StagedPath(const fs::path& path, Kind kind)
{
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.lock);
    m_id = registry.nextId++;
    registry.entries.push_back({m_id, path, kind});
}

StagedPath::~StagedPath()
{
    Forget();
}

StagedPath::StagedPath(StagedPath&& other) noexcept : m_id(other.m_id)
{
    other.m_id = 0;
}

StagedPath& StagedPath::operator=(StagedPath&& other) noexcept
{
    if (this != &other) {
        Forget();
        m_id = other.m_id;
        other.m_id = 0;
    }
    return *this;
}

void StagedPath::Forget()
{
    if (m_id == 0) {
        return;
    }
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.lock);
    std::erase_if(registry.entries, [id = m_id](const Entry& entry) { return entry.id == id; });
    m_id = 0;
}

std::size_t RemoveStagedAtEnd()
{
    Registry& registry = TheRegistry();
    registry.lock.lock();  // never given back: the process ends
    const std::size_t count = registry.entries.size();
    for (auto entry = registry.entries.rbegin(); entry != registry.entries.rend(); ++entry) {
        RemoveEntry(*entry);
    }
    registry.entries.clear();
    return count;
}

void MakeWorkFolder(const fs::path& folder)
{
    const StagingHold hold;
    std::error_code ignored;
    fs::create_directories(folder, ignored);
}

}  // namespace platform
