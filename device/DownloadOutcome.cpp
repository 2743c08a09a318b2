/*
 * Maps a download's result code to what the dialog does next, and builds the texts for failed
 * connections and listings. The error texts all pass through TransferErrorText, which turns a code
 * into a kind and the kind into words, using the names and seconds gathered by TransferSubject.
 * OutcomeOfDownload starts from an outcome with every flag false and sets only what its case
 * needs.
 */
#include "device/DownloadOutcome.h"

#include <algorithm>
#include <iterator>

#include "device/DeviceTexts.h"
#include "device/RemoteName.h"
#include "platform/net/NetErrors.h"

namespace device {

namespace {

using platform::SystemErrorKind;

// The causes the dialog tells in their words alone; any other comes after "an
// error occurred while downloading" and "cause:".
constexpr SystemErrorKind kToldAlone[] = {
    SystemErrorKind::SourceMissing, SystemErrorKind::PathMissing,   SystemErrorKind::AccessDenied,
    SystemErrorKind::ReadOnly,      SystemErrorKind::DeviceFailed,  SystemErrorKind::DiskFull,
    SystemErrorKind::AlreadyExists, SystemErrorKind::ConnectionLost, SystemErrorKind::NameRefused,
};

}  // namespace

ErrorSubject TransferSubject(const std::wstring& terminal, const std::wstring& failedName, int waitedSeconds) {
    ErrorSubject subject;
    subject.terminal = terminal;
    subject.name = failedName.empty() ? std::wstring() : PrintableRemoteName(failedName);
    subject.seconds = waitedSeconds;
    return subject;
}

std::wstring TransferErrorText(int code, const ErrorSubject& subject) {
    return SystemErrorText(net::KindOfError(code), subject);
}

DownloadOutcome OutcomeOfDownload(int result, const ErrorSubject& subject) {
    DownloadOutcome outcome;
    if (result == 0) {
        outcome.downloaded = true;
        outcome.goOn = true;
        return outcome;
    }
    // Cancelled in the progress dialog, or no connection: nothing was
    // downloaded, and the user wants no more of this round.
    if (result == -1) {
        return outcome;
    }
    outcome.showsMessage = true;
    // Unlike -1, this code is told to the user and lets the round go on with the next folder; the
    // devices are not listed again.
    if (result == net::kErrorCancelled) {
        outcome.goOn = true;
        outcome.message = LoadDeviceString(kTextCancelled);
        return outcome;
    }
    // From here on goOn stays false, so an error ends the round.
    outcome.refreshDevices = true;
    const SystemErrorKind kind = net::KindOfError(result);
    outcome.message = TransferErrorText(result, subject);
    // The kind decides the wording: DiskFull is in the table and keeps its own words, while a kind
    // outside it gets the two introducing texts in front.
    if (std::find(std::begin(kToldAlone), std::end(kToldAlone), kind) == std::end(kToldAlone)) {
        outcome.message = LoadDeviceString(kTextDownloadError) + LoadDeviceString(kTextErrorReason) + outcome.message;
    }
    return outcome;
}

std::wstring ConnectFailureText(int error, const ErrorSubject& subject) {
    return LoadDeviceString(kTextConnectFailed) + L"\n\n" + TransferErrorText(error, subject);
}

std::wstring ListingFailureText(int error, const ErrorSubject& subject) {
    // The inner call passes one text and so picks the overload below, not this function again.
    return ListingFailureText(TransferErrorText(error, subject));
}

std::wstring ListingFailureText(const std::wstring& reason) { return LoadDeviceString(kTextListingFailed) + reason; }

}  // namespace device
