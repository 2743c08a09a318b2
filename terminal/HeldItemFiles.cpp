#include "terminal/HeldItemFiles.h"

#include <algorithm>
#include <new>

bool CHeldItemFiles::LoadHeld(const HeldFiles& files)
{
    try {
        for (const HeldFiles::File& held : files.files) {
            if (held.lost || held.mapped == 0) {
                m_Mapped.Add(held.path, [] { return platform::MappedRegion(); });
                continue;
            }
            const platform::MappedRegion& region = m_Mapped.Region(m_Mapped.Add(
                held.path, [&] { return platform::MappedRegion::Map(held.path, held.offset, held.mapped); },
                &held.identity));
            // A file that holds less than the reader mapped would give fewer values
            // here unnoticed: it is not taken over.
            if (region.Size() < held.mapped) {
                return false;
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

const platform::MappedRegion& CHeldItemFiles::Read(std::size_t file)
{
    if (m_ReadFirst == m_ReadEnd) {
        m_ReadFirst = file;
        m_ReadEnd = file + 1;
    } else {
        m_ReadFirst = std::min(m_ReadFirst, file);
        m_ReadEnd = std::max(m_ReadEnd, file + 1);
    }
    return m_Mapped.Region(file);
}

bool CHeldItemFiles::ReadsStillHeld()
{
    // The files not read since are looked at through the watch's notices alone.
    const bool held = m_Mapped.StillHeld(m_ReadFirst, m_ReadEnd);
    m_ReadFirst = 0;
    m_ReadEnd = 0;
    return held;
}
