#pragma once
// The device dialog's listing of a terminal's record folders: the transport lists
// them on a worker behind the busy indicator, with whether each is still being
// written, and says why a listing broke off.

#include <string>
#include <vector>

#include "core/ZVFolderInfo.h"

class ICommunicationBase;
class wxWindow;

struct FolderListing {
    std::vector<ZVFolderInfo> folders;
    std::vector<bool> locked;  // per folder: still being written
    bool verifyFailed = false;  // nothing listed and the medium is not a terminal's
    int error = 0;              // why the listing broke off (the transport's GetListingError)
    std::wstring failure;       // why the listing job itself failed; empty when it ran
};

// Lists on a worker while the busy indicator shows over `owner`, and returns when
// the worker has ended.
FolderListing ListFoldersBehindIndicator(wxWindow* owner, ICommunicationBase& transport);
