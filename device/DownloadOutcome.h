#pragma once
// What the device dialog does with the result of one folder's download: the
// message it shows (and logs), whether it goes on with the next chosen folder,
// and whether it lists the devices again; and the messages of a connection and a
// listing that failed. Every cause is told in the words of the one table of errors
// (core/SystemErrorText.h), naming the terminal, the file and the time waited where
// the words do: never by its number.

#include <string>

#include "core/SystemErrorText.h"

namespace device {

struct DownloadOutcome {
    bool downloaded = false;     // the folder is complete on the PC
    bool goOn = false;           // go on with the next chosen folder
    bool refreshDevices = false; // the device may be gone: list the devices again
    bool showsMessage = false;
    std::wstring message;
};

// What a transport's failure names (ICommunicationBase): the terminal's address,
// the remote name the failure concerns (GetFailedName) and the seconds waited
// (GetWaitedSeconds).
ErrorSubject TransferSubject(const std::wstring& terminal, const std::wstring& failedName, int waitedSeconds);

// The words for a transfer's error code (NetErrors.h).
std::wstring TransferErrorText(int code, const ErrorSubject& subject);

// result: DownloadRecord's result (0, -1 for a cancel, else an error code).
DownloadOutcome OutcomeOfDownload(int result, const ErrorSubject& subject = {});

// What the dialog says when the terminal could not be connected to: error is the
// transport's GetConnectError.
std::wstring ConnectFailureText(int error, const ErrorSubject& subject);

// What the dialog says when the terminal's folders could not be listed whole:
// error is the transport's GetListingError.
std::wstring ListingFailureText(int error, const ErrorSubject& subject);
// The same message with the reason given as text.
std::wstring ListingFailureText(const std::wstring& reason);

}  // namespace device
