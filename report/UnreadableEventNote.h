#pragma once
// The words a report's event pages add for event files that could not be read (a
// folder or a pipe in a file's place, no permission to read it): a heading that says
// which events are missing, then one line for each file, named below the data folder,
// with why (UnreadableFileText, the one table of system errors). A report states the
// missing events rather than count such a file as one without events; so it does
// for an SOE file found damaged, whose alarms after the damage are missing.

#include <filesystem>
#include <string>
#include <vector>

#include "terminal/SOEDamage.h"
#include "terminal/UnreadableFile.h"

// The heading and the files' lines; empty without a file.
std::wstring UnreadableEventNote(const std::wstring& heading, const std::vector<UnreadableFile>& files,
                                 const std::filesystem::path& dataFolder);

// The heading and the line of a damaged SOE file (SOEDamageText), named below the
// data folder.
std::wstring DamagedSOENote(const std::wstring& heading, const std::filesystem::path& file, const SOEDamage& damage,
                            const std::filesystem::path& dataFolder);
