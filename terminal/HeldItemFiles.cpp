#include "terminal/HeldItemFiles.h"

#include <algorithm>
#include <new>

bool CHeldItemFiles::LoadHeld(const HeldFiles& files)
{
    try {
        m_Held = files;
        m_MappingOf.assign(m_Held.files.size(), std::nullopt);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

const platform::MappedRegion& CHeldItemFiles::Read(std::size_t file)
{
    std::optional<std::size_t>& mapping = m_MappingOf.at(file);
    if (!mapping) {
        const HeldFiles::File& held = m_Held.files[file];
        if (held.lost || held.mapped == 0) {
            mapping = m_Mapped.Add(held.path, [] { return platform::MappedRegion(); });
        } else {
            mapping = m_Mapped.Add(
                held.path, [&] { return platform::MappedRegion::Map(held.path, held.offset, held.mapped); },
                &held.identity);
            // A file that holds less than the reader mapped would give fewer values
            // here unnoticed: nothing is read from it.
            if (m_Mapped.Region(*mapping).Size() < held.mapped) {
                m_FoundShort = true;
            }
        }
    }
    if (m_FoundShort) {
        return m_Nothing;
    }
    if (m_ReadFirst == m_ReadEnd) {
        m_ReadFirst = *mapping;
        m_ReadEnd = *mapping + 1;
    } else {
        m_ReadFirst = std::min(m_ReadFirst, *mapping);
        m_ReadEnd = std::max(m_ReadEnd, *mapping + 1);
    }
    return m_Mapped.Region(*mapping);
}

bool CHeldItemFiles::IsLost(std::size_t file) const
{
    const std::optional<std::size_t>& mapping = m_MappingOf.at(file);
    return m_FoundShort || (mapping && m_Mapped.IsLost(*mapping));
}

bool CHeldItemFiles::ReadsStillHeld()
{
    // The files not read since are looked at through the watch's notices alone.
    const bool held = m_Mapped.StillHeld(m_ReadFirst, m_ReadEnd) && !m_FoundShort;
    m_ReadFirst = 0;
    m_ReadEnd = 0;
    return held;
}
