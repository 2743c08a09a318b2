/*
 * Keeps one process-wide list of lost files, each path once, with a flag telling whether the user
 * has heard of it. Notes from the readers and from the registered checks append to the list, and a
 * refusal text is built from the entries whose flag is still unset. Two mutexes share the work,
 * and where both are held the one for the checks is taken first.
 */
#include "terminal/DataLoss.h"

#include <algorithm>
#include <utility>

#include "core/TextJoin.h"
#include "platform/base/Encoding.h"
#include "terminal/TerminalTexts.h"

namespace {

constexpr unsigned kDataLossText = 6305;

}  // namespace

CDataLoss& CDataLoss::Instance()
{
    static CDataLoss instance;
    return instance;
}

void CDataLoss::Note(const std::filesystem::path& file)
{
    // Copied under the lock but called after its release: a listener that calls TakeUntold takes
    // m_Lock again, which would deadlock on this non-recursive mutex.
    std::function<void()> listener;
    {
        const std::lock_guard hold(m_Lock);
        if (std::any_of(m_Files.begin(), m_Files.end(), [&file](const Lost& lost) { return lost.file == file; })) {
            return;
        }
        m_Files.push_back({file, m_Quiet != 0});
        if (m_Quiet == 0) {
            listener = m_Listener;
        }
    }
    TerminalLog(L"the data file " + platform::FromPath(file) +
                L" changed or went away while it was open; what it no longer holds is no value");
    if (listener) {
        listener();
    }
}

void CDataLoss::Forget()
{
    const std::lock_guard hold(m_Lock);
    m_Files.clear();
}

std::optional<std::filesystem::path> CDataLoss::First() const
{
    const std::lock_guard hold(m_Lock);
    if (m_Files.empty()) {
        return std::nullopt;
    }
    return m_Files.front().file;
}

std::vector<std::filesystem::path> CDataLoss::TakeUntold()
{
    const std::lock_guard hold(m_Lock);
    std::vector<std::filesystem::path> untold;
    for (Lost& lost : m_Files) {
        if (!lost.told) {
            lost.told = true;
            untold.push_back(lost.file);
        }
    }
    return untold;
}

std::optional<std::filesystem::path> CDataLoss::CheckNow()
{
    {
        // Held through all the looks, so a look must not create or destroy a Check or call
        // CheckNow itself.
        const std::lock_guard hold(m_ChecksLock);
        for (Check* check : m_Checks) {
            check->m_Look();
        }
    }
    return First();
}

CDataLoss::Check::Check(std::function<void()> look) : m_Look(std::move(look))
{
    CDataLoss& loss = Instance();
    const std::lock_guard hold(loss.m_ChecksLock);
    loss.m_Checks.push_back(this);
}

CDataLoss::Check::~Check()
{
    CDataLoss& loss = Instance();
    const std::lock_guard hold(loss.m_ChecksLock);
    loss.m_Checks.erase(std::find(loss.m_Checks.begin(), loss.m_Checks.end(), this));
}

void CDataLoss::SetListener(std::function<void()> listener)
{
    const std::lock_guard hold(m_Lock);
    m_Listener = std::move(listener);
}

CDataLoss::Quiet::Quiet()
{
    CDataLoss& loss = Instance();
    const std::lock_guard hold(loss.m_Lock);
    // A count, not a flag, so jobs may overlap: with two alive, the end of one leaves 1 and notes
    // still enter as told.
    ++loss.m_Quiet;
}

CDataLoss::Quiet::~Quiet()
{
    CDataLoss& loss = Instance();
    const std::lock_guard hold(loss.m_Lock);
    --loss.m_Quiet;
}

std::optional<std::wstring> LostDataRefusal()
{
    const std::optional<std::filesystem::path> first = CDataLoss::Instance().CheckNow();
    if (!first) {
        return std::nullopt;
    }
    std::vector<std::filesystem::path> files = CDataLoss::Instance().TakeUntold();
    if (files.empty()) {
        // Every loss was told before, yet the data still lack it, so a second attempt is refused
        // too, naming the first file.
        files.push_back(*first);
    }
    return DataLossText(files);
}

std::wstring DataLossText(const std::vector<std::filesystem::path>& files)
{
    std::wstring names;
    for (const std::filesystem::path& file : files) {
        names += (names.empty() ? L"" : L"\n") + platform::FromPath(file);
    }
    return FillTextFieldsNamingAll(TerminalText(kDataLossText), {names}, L"\n\n");
}
