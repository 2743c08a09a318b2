#pragma once
// Stages' names for the tests of the cleanup of what killed runs left: the writer
// part of a name ("<process>-<host><boot><namespace>") of a process of this host,
// boot and namespace, and a folder's entries that only look like stages beside the
// stages of an ended writer, each saying whether the cleanup keeps it.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/StageName.h"

namespace testsupport {

// A process number no process has.
inline constexpr std::int64_t kEndedProcess = 999999999;

// The writer part of the names of `process` of this host, boot and namespace.
inline std::string StageWriterText(std::int64_t process = kEndedProcess)
{
    const std::string lead = ".~Tabulist";
    const std::string tail = "-0.tmp";
    const std::string name = platform::MakeStageName(platform::StageKind::Table, "", "0",
                                                     {process, platform::ThisStageWriter().origin});
    return name.substr(lead.size(), name.size() - lead.size() - tail.size());
}

struct StageEntry {
    std::string name;
    bool folder;  // a folder holding one file, else a file
    bool kept;
};

// A user's files named like stages, of every shape a stage has short of its whole
// form, beside an ended writer's stage of each kind in its whole form.
inline std::vector<StageEntry> LookAlikesBesideEndedStages()
{
    const std::string ended = StageWriterText();
    return {
        {"photo.jpg", false, true},
        {"photo.jpg.tmp-2023-05", false, true},
        {"x.~ZVRtf1234.tmp", false, true},
        {".a.tmp-99-1", true, true},
        {".~ZVRtf999999999-0badcafe.tmp", false, true},
        {".~ZVRtf0badcafe.tmp", false, true},
        {".~Tabulist999999999-4.tmp", false, true},
        {".K7700.tmp-999999999-0", true, true},
        {".newfiles.converting-999999999-a1B2c3", true, true},
        {".newfiles.converting-Xy12Zq", true, true},
        {"photo.jpg.tmp-999999999-3", false, true},
        {"photo.jpg.tmp-" + ended + "-x3", false, true},
        {".~ZVRtf" + ended + "-0badcafe.tmp", false, false},
        {".~Tabulist" + ended + "-4.tmp", false, false},
        {".K7700.tmp-" + ended + "-0", true, false},
        {".newfiles.converting-" + ended + "-a1B2c3", true, false},
        {"photo.jpg.tmp-" + ended + "-3", false, false},
    };
}

// Puts the entries into `folder`.
inline void LayDown(const std::filesystem::path& folder, const std::vector<StageEntry>& entries)
{
    for (const StageEntry& entry : entries) {
        const std::filesystem::path path = folder / entry.name;
        if (entry.folder) {
            std::filesystem::create_directories(path);
        }
        std::ofstream(entry.folder ? path / "ESIN_VRMS.data" : path, std::ios::binary) << "partial";
    }
}

}  // namespace testsupport
