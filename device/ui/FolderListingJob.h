#pragma once
// The device dialog's steps that wait on a terminal before a download, each on a
// worker behind the busy indicator, which offers Cancel (the transport's cancel ends
// the step within a poll's time): connecting to the terminal and listing its record
// folders, with whether each is still being written; and checking that the terminal
// is still there. The window's thread only waits, serving its messages meanwhile.

#include <optional>
#include <string>
#include <vector>

#include "core/ZVFolderInfo.h"

class ICommunicationBase;
class wxWindow;

struct FolderListing {
    bool cancelled = false;     // the user cancelled: nothing to tell
    bool connected = false;
    int connectError = 0;       // why the connection failed (the transport's GetConnectError)
    std::vector<ZVFolderInfo> folders;
    std::vector<bool> locked;   // per folder: still being written
    bool verifyFailed = false;  // nothing listed and the medium is not a terminal's
    int error = 0;              // why the listing broke off (the transport's GetListingError)
    std::wstring failure;       // why the job itself failed; empty when it ran
};

// Connects and lists on a worker while the busy indicator shows over `owner`, and
// returns when the worker has ended. `connecting` is the indicator's words while
// the connection is made (empty: a medium that needs none).
FolderListing ConnectAndListBehindIndicator(wxWindow* owner, ICommunicationBase& transport,
                                            const std::wstring& connecting);

// Whether the transport still reaches a terminal's medium (Verify), asked on a
// worker behind the indicator; nothing when the user cancelled. A job that failed
// reads as a medium not reached.
std::optional<bool> VerifyBehindIndicator(wxWindow* owner, ICommunicationBase& transport,
                                          const std::wstring& connecting);
