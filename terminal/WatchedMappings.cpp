#include "terminal/WatchedMappings.h"

#include <algorithm>

#include "terminal/DataLoss.h"

CWatchedMappings::CWatchedMappings() = default;

CWatchedMappings::~CWatchedMappings() = default;

std::size_t CWatchedMappings::Add(const std::filesystem::path& file,
                                  const std::function<platform::MappedRegion()>& map)
{
    if (!m_Watch) {
        m_Watch = std::make_unique<platform::FileWatch>();
    }
    Mapping mapping;
    mapping.watch = m_Watch->Watch(file);
    mapping.region = map();
    m_Mappings.push_back(std::move(mapping));
    return m_Mappings.size() - 1;
}

bool CWatchedMappings::StillHeld()
{
    if (m_Mappings.empty()) {
        return true;
    }
    const platform::FileWatch::Changes changes = m_Watch ? m_Watch->Take() : platform::FileWatch::Changes{};
    bool held = true;
    for (Mapping& mapping : m_Mappings) {
        if (mapping.lost || mapping.region.Size() == 0) {
            continue;
        }
        const bool told = mapping.watch >= 0 && std::find(changes.files.begin(), changes.files.end(),
                                                          mapping.watch) != changes.files.end();
        const bool unwatched = mapping.watch < 0 || changes.dropped;
        if (told || mapping.region.Lost() || (unwatched && mapping.region.FileChanged())) {
            mapping.lost = true;
            CDataLoss::Instance().Note(mapping.region.Path());
            held = false;
        }
    }
    return held;
}

void CWatchedMappings::Clear()
{
    m_Mappings.clear();
    m_Watch.reset();
}
