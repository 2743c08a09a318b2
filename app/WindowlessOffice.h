#pragma once
// An office suite that cannot show a document handed to it: LibreOffice built
// without windows (Debian's "-nogui" packages, which the document tests use) opens
// the document out of sight, keeps running and keeps the document locked. Its
// program folder holds "soffice.bin" and none of the window-system plugins
// ("libvclplug_<system>lo.so") that a build with windows has there.

#include <filesystem>

// The executable (soffice.bin, or the launcher beside it) belongs to such a build.
bool IsWindowlessOffice(const std::filesystem::path& executable);

// The lock file the office keeps beside a document it has open.
std::filesystem::path OfficeLockFile(const std::filesystem::path& document);
