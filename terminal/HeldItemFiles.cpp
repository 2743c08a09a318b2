#include "terminal/HeldItemFiles.h"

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
