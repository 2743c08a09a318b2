/*
 * Watches the data file of one record folder and notes a data loss when that file changes. Watch
 * finds the file and stores its identity, NoteIfChanged compares against it later, and Clear ends
 * the watch. The lock guards the watch list and the path together, and the list holds at most one
 * file.
 */
#include "waverecord/WaveRecordWatch.h"

#include <string>
#include <system_error>

#include "platform/base/Encoding.h"
#include "platform/base/FileIdentity.h"
#include "platform/base/FileSystem.h"

namespace {

// The name before its last dot and the last dot on ("rec.cfg": "rec", ".cfg").
bool SplitName(const std::filesystem::path& file, std::string& base, std::string& extension)
{
    const std::string name = platform::PathToUtf8(file.filename());
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    base = name.substr(0, dot);
    extension = name.substr(dot);
    return true;
}

}  // namespace

std::optional<std::filesystem::path> CWaveRecordWatch::DataFileIn(const std::filesystem::path& folder)
{
    const auto entries = platform::ListSorted(folder);
    // A .cfg file without a .data partner of the same base name does not end the search; the next
    // one is tried. Names are compared exactly, so "REC.CFG" does not match.
    for (const auto& entry : entries) {
        std::error_code error;
        std::string base;
        std::string extension;
        if (entry.is_directory(error) || !SplitName(entry.path(), base, extension) || extension != ".cfg") {
            continue;
        }
        for (const auto& partner : entries) {
            std::string partnerBase;
            std::string partnerExtension;
            if (!partner.is_directory(error) && SplitName(partner.path(), partnerBase, partnerExtension) &&
                partnerExtension == ".data" && partnerBase == base) {
                return partner.path();
            }
        }
    }
    return std::nullopt;
}

void CWaveRecordWatch::Watch(const std::filesystem::path& folder)
{
    const std::optional<std::filesystem::path> dataFile = DataFileIn(folder);
    const std::optional<platform::FileIdentity> now =
        dataFile ? platform::FileIdentity::Of(*dataFile) : std::nullopt;
    // The folder has been searched and the identity read before the lock is taken, so slow file
    // access does not hold up the other methods.
    const std::lock_guard hold(m_Lock);
    m_Watch.Clear();
    m_DataFile.clear();
    // Without a data file or its identity the old watch is still gone, and NoteIfChanged then does
    // nothing.
    if (now) {
        m_DataFile = *dataFile;
        m_Watch.Add(m_DataFile, *now);
    }
}

void CWaveRecordWatch::Clear()
{
    const std::lock_guard hold(m_Lock);
    m_Watch.Clear();
    m_DataFile.clear();
}

void CWaveRecordWatch::NoteIfChanged()
{
    const std::lock_guard hold(m_Lock);
    if (m_Watch.Count() == 0) {
        return;
    }
    m_Watch.Look();
    // Index 0 is valid because the list is not empty, and Watch clears it before adding its single
    // file.
    if (m_Watch.Changed(0)) {
        CDataLoss::Instance().Note(m_DataFile);
    }
}
