#pragma once
// The error codes that transfers report to the device dialog. The dialog's table of
// messages is keyed by the numbers the terminals' Windows tools always used, so a
// failing file-system call (errno) or FTP transfer (a curl result) is mapped onto
// those numbers here, in one place, and each number onto the kind of error the user
// is told (KindOfError): no number is ever shown.

#include <cstdint>

#include "platform/base/SystemError.h"

namespace net {

inline constexpr int kErrorNone = 0;
inline constexpr int kErrorFileNotFound = 2;
inline constexpr int kErrorPathNotFound = 3;
inline constexpr int kErrorAccessDenied = 5;
inline constexpr int kErrorWriteProtect = 19;
inline constexpr int kErrorNotReady = 21;  // the progress display could not be shown
inline constexpr int kErrorDeviceNotAvailable = 55;
inline constexpr int kErrorDiskFull = 112;
inline constexpr int kErrorListingTooLong = 122;  // a listing longer than any terminal's
inline constexpr int kErrorInvalidName = 123;
inline constexpr int kErrorAlreadyExists = 183;
inline constexpr int kErrorCancelled = 1223;
inline constexpr int kErrorTimeout = 12002;
inline constexpr int kErrorExtended = 12003;     // the server answered with an FTP error
inline constexpr int kErrorLoginFailure = 12015;
inline constexpr int kErrorCannotConnect = 12029;
inline constexpr int kErrorConnectionReset = 12031;
// The terminal sent more bytes of a file than its listing gave.
inline constexpr int kErrorMoreThanListed = 2001;
// Nothing answered at the terminal's address: no route to it, no host there, or no
// reply to the connection within its time (where kErrorCannotConnect is a terminal
// that answered and refused).
inline constexpr int kErrorUnreachable = 2002;

// The codes of the errnos that no code above names: 1000 + errno, below 2000.
inline constexpr int kErrorFromErrno = 1000;
inline constexpr int kErrorFromErrnoEnd = 2000;
// Whether a code is one of those (the internet codes lie far above).
inline constexpr bool IsErrnoCode(int code) { return code > kErrorFromErrno && code < kErrorFromErrnoEnd; }

// A file-system errno as one of the codes above, by its kind; an errno the table does
// not know becomes kErrorFromErrno + errno.
int ErrorFromErrno(int error);

// The kind of error a code stands for, so that the dialog tells it in the words of
// the one table every writer uses; None for no error and for a cancel.
platform::SystemErrorKind KindOfError(int code);

// A curl result (CURLcode) as one of the codes above. systemErrno is the errno behind
// it (0 when unknown): the local write's for a write error, the connect's for a
// connection that could not be made.
int ErrorFromCurl(int curlCode, int systemErrno);

}  // namespace net
