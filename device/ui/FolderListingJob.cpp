#include "device/ui/FolderListingJob.h"

#include <wx/toplevel.h>

#include "controls/BusyJob.h"
#include "device/CommunicationBase.h"
#include "device/DeviceTexts.h"
#include "platform/base/Hourglaze.h"

namespace {

FolderListing ListFolders(ICommunicationBase& transport)
{
    FolderListing listing;
    const bool whole = transport.ListFolders(listing.folders) != 0;
    if (whole && listing.folders.empty() && transport.Verify() == 0) {
        listing.verifyFailed = true;
        return listing;
    }
    for (const ZVFolderInfo& folder : listing.folders) {
        listing.locked.push_back(transport.IsRecordLocked(folder));
        IncreaseHourglaze(1);
    }
    // The first listing that broke off, while the folders or their locks were looked for.
    listing.error = transport.GetListingError();
    return listing;
}

}  // namespace

FolderListing ListFoldersBehindIndicator(wxWindow* owner, ICommunicationBase& transport)
{
    FolderListing listing;
    // Titled as the device dialog it stands over.
    const wxWindow* dialog = owner != nullptr ? wxGetTopLevelParent(owner) : nullptr;
    const std::wstring title = dialog != nullptr ? dialog->GetLabel().ToStdWstring() : std::wstring();
    const BusyJobResult job = RunBusyJob(owner, L"COpenNetDlg::OpenDevice", title, [&] {
        NotifyHourglaze(device::LoadDeviceString(device::kTextUpdatingList).c_str());
        listing = ListFolders(transport);
    });
    if (!job.Done()) {
        listing = FolderListing();
        listing.failure = job.Text();
    }
    return listing;
}
