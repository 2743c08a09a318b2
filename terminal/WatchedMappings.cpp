/*
 * Holds mapped files together with a watch on each, and marks a mapping lost once its file has
 * changed. The reader adds files, reads, then calls StillHeld to learn whether what it read still
 * counts; the loss check calls NoteChanged, possibly from another thread. The lock covers the
 * watch, while adding to the list of mappings happens outside it.
 */
#include "terminal/WatchedMappings.h"

#include <algorithm>

#include "terminal/DataLoss.h"

CWatchedMappings::CWatchedMappings() = default;

CWatchedMappings::~CWatchedMappings() = default;

std::size_t CWatchedMappings::Add(const std::filesystem::path& file,
                                  const std::function<platform::MappedRegion()>& map,
                                  const platform::FileIdentity* asMappedBefore)
{
    Mapping mapping;
    // Mapping comes first, so an exception from it leaves both the watch and the list untouched.
    mapping.region = map();
    // An empty region is not watched and its watch number stays 0, which may belong to another
    // file. StillHeld therefore has to skip empty regions before it uses that number.
    if (mapping.region.Size() != 0) {
        const std::lock_guard hold(m_WatchLock);
        mapping.watched = m_Watch.Add(file, asMappedBefore != nullptr ? *asMappedBefore : mapping.region.Identity());
    }
    m_Mappings.push_back(std::move(mapping));
    return m_Mappings.size() - 1;
}

std::size_t CWatchedMappings::LostCount() const
{
    return static_cast<std::size_t>(
        std::count_if(m_Mappings.begin(), m_Mappings.end(), [](const Mapping& mapping) { return mapping.lost; }));
}

bool CWatchedMappings::StillHeld()
{
    return StillHeld(0, m_Mappings.size());
}

bool CWatchedMappings::StillHeld(std::size_t first, std::size_t end)
{
    const std::lock_guard hold(m_WatchLock);
    m_Watch.Look();
    bool held = true;
    for (std::size_t index = 0; index < m_Mappings.size(); ++index) {
        Mapping& mapping = m_Mappings[index];
        if (mapping.lost || mapping.region.Size() == 0) {
            continue;
        }
        // Notices are checked for every mapping, the file's size just for the range read from:
        // with first 2 and end 4, mappings 2 and 3 are asked.
        if (m_Watch.Changed(mapping.watched) || (index >= first && index < end && mapping.region.Lost())) {
            mapping.lost = true;
            CDataLoss::Instance().Note(mapping.region.Path());
            // Reports new losses alone: a mapping already lost is skipped above, so a second call
            // can return true while IsLost still holds.
            held = false;
        }
    }
    return held;
}

void CWatchedMappings::NoteChanged()
{
    const std::lock_guard hold(m_WatchLock);
    m_Watch.Look();
    // Walks the watch and not the mappings, since the lock does not cover their growth. The lost
    // marks are left to StillHeld.
    for (std::size_t file = 0; file < m_Watch.Count(); ++file) {
        if (m_Watch.Changed(file)) {
            CDataLoss::Instance().Note(m_Watch.Path(file));
        }
    }
}

void CWatchedMappings::Clear()
{
    const std::lock_guard hold(m_WatchLock);
    // The mappings refer to the watch by number, so both are emptied under one hold of the lock.
    m_Mappings.clear();
    m_Watch.Clear();
}
