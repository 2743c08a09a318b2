/*
 * Wraps the blocking transport calls in busy jobs and turns how they ended into plain values for
 * the dialog. Both entry points go through RunStep, whose lambdas write to the caller's locals;
 * that holds because the call returns only after the worker has ended. The transport's cancel flag
 * is read first, then the job's failure, then the step's own answers.
 */
#include "device/ui/FolderListingJob.h"

#include <functional>

#include <wx/toplevel.h>

#include "controls/BusyJob.h"
#include "device/CommunicationBase.h"
#include "device/DeviceTexts.h"
#include "platform/base/Hourglaze.h"

namespace {

void ListFolders(ICommunicationBase& transport, FolderListing& listing)
{
    NotifyHourglaze(device::LoadDeviceString(device::kTextUpdatingList).c_str());
    const bool whole = transport.ListFolders(listing.folders) != 0;
    // An empty listing alone is a valid answer; only when it was complete and Verify also fails is
    // the medium reported as wrong.
    if (whole && listing.folders.empty() && transport.Verify() == 0) {
        listing.verifyFailed = true;
        return;
    }
    for (const ZVFolderInfo& folder : listing.folders) {
        // One entry per folder in the same order, since the caller reads locked[i] for folders[i].
        listing.locked.push_back(transport.IsRecordLocked(folder));
        IncreaseHourglaze(1);
    }
    // The first listing that broke off, while the folders or their locks were looked for.
    listing.error = transport.GetListingError();
}

// Runs the step behind the indicator, titled as the device dialog it stands over,
// with the transport's cancel offered; the job's failure when it did not end.
std::wstring RunStep(wxWindow* owner, const std::wstring& name, ICommunicationBase& transport,
                     const std::wstring& connecting, const std::function<void()>& step)
{
    const wxWindow* dialog = owner != nullptr ? wxGetTopLevelParent(owner) : nullptr;
    const std::wstring title = dialog != nullptr ? dialog->GetLabel().ToStdWstring() : std::wstring();
    const BusyJobResult job = RunBusyJob(
        owner, name, title,
        [&] {
            if (!connecting.empty()) {
                NotifyHourglaze(connecting.c_str());
            }
            step();
        },
        [&transport] { transport.Cancel(); });
    return job.Done() ? std::wstring() : job.Text();
}

bool Cancelled(ICommunicationBase& transport) { return transport.CancelFlag().load() != 0; }

}  // namespace

FolderListing ConnectAndListBehindIndicator(wxWindow* owner, ICommunicationBase& transport,
                                            const std::wstring& connecting)
{
    FolderListing listing;
    const std::wstring failure = RunStep(owner, L"COpenNetDlg::OpenDevice", transport, connecting, [&] {
        listing.connected = transport.Connect() != 0;
        if (!listing.connected) {
            listing.connectError = transport.GetConnectError();
            return;
        }
        ListFolders(transport, listing);
    });
    // A cancel outranks a failure, which it may itself have caused, and drops whatever was listed
    // so far.
    if (Cancelled(transport)) {
        listing = FolderListing();
        listing.cancelled = true;
    } else if (!failure.empty()) {
        // After a failure the vectors may be half filled, with fewer locks than folders, so only
        // the connected flag is kept beside the failure text.
        const bool connected = listing.connected;
        listing = FolderListing();
        listing.connected = connected;
        listing.failure = failure;
    }
    return listing;
}

std::optional<bool> VerifyBehindIndicator(wxWindow* owner, ICommunicationBase& transport,
                                          const std::wstring& connecting)
{
    bool reached = false;
    const std::wstring failure = RunStep(owner, L"COpenNetDlg::DownloadSelected", transport, connecting,
                                         [&] { reached = transport.Verify() != 0; });
    if (Cancelled(transport)) {
        return std::nullopt;
    }
    return failure.empty() && reached;
}
