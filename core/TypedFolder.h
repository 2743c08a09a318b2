#pragma once
// A folder the user chose in a folder chooser, where a name typed into it may be a
// folder that does not exist yet: the one way such a folder is made, for the reports
// and the table export alike. It is made with its parents (taking the user's umask);
// one that cannot be made is told in words, naming what is in the way where that is
// a file standing where a folder of the path would be, else the folder.

#include <optional>
#include <string>

// Nothing when the folder is there or was made; else the caller's line
// (`leadTextId`, a language text that names what failed), why, and the path concerned.
std::optional<std::wstring> MakeTypedFolder(const std::wstring& folder, unsigned leadTextId);
