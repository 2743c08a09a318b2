/*
 * Keeps two flat arrays of managers, created on first request and given the range settings stored
 * at that moment. SetRange only stores values and makes no call on managers that exist already. A
 * summary cell may also hold a viewer cache, which is released before its manager is destroyed.
 */
#include "views/RecordManagerGrid.h"

#include "lib/viewer/data/BufferredDataManager.h"

CRecordManagerGrid::CRecordManagerGrid(std::uint32_t phases, std::uint32_t kinds)
    : m_Phases(phases), m_Kinds(kinds), m_Summary(phases * kinds), m_Full(phases * kinds)
{
}

CRecordManagerGrid::~CRecordManagerGrid()
{
    // The members are destroyed after this body, so the caches are released while their managers
    // still exist.
    ReleaseCaches();
}

void CRecordManagerGrid::Reset()
{
    Clear();
    m_High = 1.0;
    m_Low = 0.0;
}

void CRecordManagerGrid::ReleaseCaches()
{
    for (SummaryCell& cell : m_Summary) {
        if (cell.cache != nullptr) {
            cell.cache->Release();
            cell.cache = nullptr;
        }
    }
}

void CRecordManagerGrid::Clear()
{
    ReleaseCaches();
    for (SummaryCell& cell : m_Summary) {
        cell.manager.reset();
    }
    for (auto& manager : m_Full) {
        manager.reset();
    }
    m_Substitute = CRecordDataManager::kNoSubstitute;
    m_Mode = CRecordDataManager::NoLimits;
    ++m_Generation;
}

void CRecordManagerGrid::SetRange(double low, double high, std::int32_t mode, double substitute)
{
    m_Substitute = substitute;
    m_Mode = mode;
    // An empty or reversed range, such as 5 to 5, leaves the old limits in place, though the mode
    // and substitute have already been replaced.
    if (low < high) {
        m_Low = low;
        m_High = high;
    }
}

CRecordDataManager* CRecordManagerGrid::GetOrCreateManager(std::uint32_t phase, std::uint32_t kind, int* created,
                                                           bool fullResolution)
{
    // Set before the range check, so the caller reads a defined 0 even when the result is null.
    if (created != nullptr) {
        *created = 0;
    }
    if (!Inside(phase, kind)) {
        return nullptr;
    }
    // With 5 kinds, phase 2 and kind 3 give cell 2 * 5 + 3 = 13 in either array.
    const std::size_t at = Index(phase, kind);
    CRecordDataManager* manager = fullResolution ? static_cast<CRecordDataManager*>(m_Full[at].get())
                                                 : m_Summary[at].manager.get();
    if (manager != nullptr) {
        return manager;
    }
    if (fullResolution) {
        m_Full[at] = std::make_unique<COriginalDataManager>();
        manager = m_Full[at].get();
    } else {
        m_Summary[at].manager = std::make_unique<CRecordDataManager>();
        manager = m_Summary[at].manager.get();
    }
    // The limits are passed as addresses of the grid's own members, so the grid must outlive any
    // use a manager makes of them.
    manager->SetLimits(&m_Low, &m_High, m_Mode, m_Substitute);
    if (created != nullptr) {
        *created = 1;
    }
    return manager;
}

void CRecordManagerGrid::DropSummary(std::uint32_t phase, std::uint32_t kind)
{
    if (!Inside(phase, kind)) {
        return;
    }
    SummaryCell& cell = m_Summary[Index(phase, kind)];
    if (cell.cache != nullptr) {
        cell.cache->Release();
        cell.cache = nullptr;
    }
    cell.manager.reset();
}

CRecordDataManager* CRecordManagerGrid::FindSummary(std::uint32_t phase, std::uint32_t kind) const
{
    return Inside(phase, kind) ? m_Summary[Index(phase, kind)].manager.get() : nullptr;
}

IBufferredDataManager* CRecordManagerGrid::GetCacheAt(std::uint32_t phase, std::uint32_t kind) const
{
    return Inside(phase, kind) ? m_Summary[Index(phase, kind)].cache : nullptr;
}

void CRecordManagerGrid::SetCacheAt(std::uint32_t phase, std::uint32_t kind, IBufferredDataManager* cache)
{
    if (Inside(phase, kind)) {
        // No reference is added here although the grid later calls Release, so the caller hands
        // over one it holds.
        m_Summary[Index(phase, kind)].cache = cache;
    }
}

std::size_t CRecordManagerGrid::ManagerCount() const
{
    std::size_t count = 0;
    for (const SummaryCell& cell : m_Summary) {
        count += cell.manager ? 1 : 0;
    }
    for (const auto& manager : m_Full) {
        count += manager ? 1 : 0;
    }
    return count;
}
