/*
 * Translates failures in two steps: ErrorFromErrno and ErrorFromCurl turn a system or curl result
 * into one transfer code, and KindOfError turns that code into the kind of error to be told. An
 * errno without a code of its own travels as an offset number, from which KindOfError recovers it.
 * The functions keep no state and can be called in any order.
 */
#include "platform/net/NetErrors.h"

#include <cerrno>

#include <curl/curl.h>

namespace net {

// Errnos of the same kind share one code, so the exact errno is lost for the kinds listed here.
// The rest keep theirs: an unlisted errno 12 becomes 1012.
int ErrorFromErrno(int error) {
    using platform::SystemErrorKind;
    switch (platform::KindOfSystemError(error)) {
    case SystemErrorKind::None:
        return kErrorNone;
    case SystemErrorKind::PathMissing:
        return kErrorPathNotFound;
    case SystemErrorKind::AccessDenied:
        return kErrorAccessDenied;
    case SystemErrorKind::ReadOnly:
        return kErrorWriteProtect;
    case SystemErrorKind::DiskFull:
        return kErrorDiskFull;
    case SystemErrorKind::AlreadyExists:
        return kErrorAlreadyExists;
    case SystemErrorKind::DeviceFailed:
        return kErrorDeviceNotAvailable;
    default:
        return kErrorFromErrno + error;
    }
}

// A new code needs a case here, or it is told as Other; kErrorNotReady takes that way today.
platform::SystemErrorKind KindOfError(int code) {
    using platform::SystemErrorKind;
    switch (code) {
    case kErrorNone:
    case kErrorCancelled:
        return SystemErrorKind::None;
    case kErrorFileNotFound:
        return SystemErrorKind::SourceMissing;
    case kErrorPathNotFound:
        return SystemErrorKind::PathMissing;
    case kErrorAccessDenied:
        return SystemErrorKind::AccessDenied;
    case kErrorWriteProtect:
        return SystemErrorKind::ReadOnly;
    case kErrorDeviceNotAvailable:
        return SystemErrorKind::DeviceFailed;
    case kErrorDiskFull:
        return SystemErrorKind::DiskFull;
    case kErrorListingTooLong:
        return SystemErrorKind::ListingTooLong;
    case kErrorInvalidName:
        return SystemErrorKind::NameRefused;
    case kErrorAlreadyExists:
        return SystemErrorKind::AlreadyExists;
    case kErrorTimeout:
        return SystemErrorKind::NoAnswer;
    case kErrorExtended:
        return SystemErrorKind::RequestRefused;
    case kErrorLoginFailure:
        return SystemErrorKind::LoginRefused;
    case kErrorCannotConnect:
        return SystemErrorKind::CannotConnect;
    case kErrorUnreachable:
        return SystemErrorKind::Unreachable;
    case kErrorConnectionReset:
        return SystemErrorKind::ConnectionLost;
    case kErrorMoreThanListed:
        return SystemErrorKind::MoreThanListed;
    default:
        // Undoes the offset of ErrorFromErrno: 1012 is looked up as errno 12. Codes outside the
        // errno range, such as 12003, must have their own case above.
        return IsErrnoCode(code) ? platform::KindOfSystemError(code - kErrorFromErrno) : SystemErrorKind::Other;
    }
}

namespace {

// A connection that could not be made: refused by a host that answered, or to an
// address nothing answered on.
int ErrorFromConnect(int connectErrno) {
    // An unknown errno, passed as 0, falls to the default and counts as a refused connection.
    switch (connectErrno) {
    case EHOSTUNREACH:
    case ENETUNREACH:
    case EHOSTDOWN:
    case ENETDOWN:
    case ETIMEDOUT:
        return kErrorUnreachable;
    default:
        return kErrorCannotConnect;
    }
}

}  // namespace

// Codes of curl without a case, including ones this switch has not heard of, become
// kErrorExtended, which KindOfError tells as a refused request.
int ErrorFromCurl(int curlCode, int systemErrno) {
    switch (static_cast<CURLcode>(curlCode)) {
    case CURLE_OK:
        return kErrorNone;
    case CURLE_ABORTED_BY_CALLBACK:
        return kErrorCancelled;
    case CURLE_OUT_OF_MEMORY:
        return ErrorFromErrno(ENOMEM);
    case CURLE_WRITE_ERROR:
        // The errno tells a full disk from a read-only one; without it, refused access is assumed.
        return systemErrno != 0 ? ErrorFromErrno(systemErrno) : kErrorAccessDenied;
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_FTP_COULDNT_RETR_FILE:
    // For FTP, curl gives this when the server refuses to enter the remote directory, so it is
    // told as a missing source.
    case CURLE_REMOTE_ACCESS_DENIED:
        return kErrorFileNotFound;
    case CURLE_LOGIN_DENIED:
        return kErrorLoginFailure;
    case CURLE_COULDNT_RESOLVE_HOST:
        return kErrorCannotConnect;
    case CURLE_COULDNT_CONNECT:
        return ErrorFromConnect(systemErrno);
    // This differs from ETIMEDOUT during the connect, which ErrorFromConnect reports as
    // kErrorUnreachable.
    case CURLE_OPERATION_TIMEDOUT:
        return kErrorTimeout;
    // From here down to the weird replies, the exchange broke off or stopped making sense, and the
    // user is told that the connection was lost.
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
        return kErrorConnectionReset;
    default:
        return kErrorExtended;
    }
}

}  // namespace net
