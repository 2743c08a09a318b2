#include "platform/net/NetErrors.h"

#include <cerrno>

#include <curl/curl.h>

namespace net {

int ErrorFromErrno(int error) {
    // The transfer's own meanings first: a name the terminal already holds, a name
    // the local system refuses.
    switch (error) {
    case EEXIST:
    case ENOTEMPTY:
        return kErrorAlreadyExists;
    case EINVAL:
        return kErrorInvalidName;
    default:
        break;
    }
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
    case SystemErrorKind::NameTooLong:
        return kErrorInvalidName;
    case SystemErrorKind::DeviceFailed:
        return kErrorDeviceNotAvailable;
    default:
        return kErrorFromErrno + error;
    }
}

platform::SystemErrorKind KindOfError(int code) {
    using platform::SystemErrorKind;
    switch (code) {
    case kErrorPathNotFound:
        return SystemErrorKind::PathMissing;
    case kErrorAccessDenied:
        return SystemErrorKind::AccessDenied;
    case kErrorWriteProtect:
        return SystemErrorKind::ReadOnly;
    case kErrorDiskFull:
        return SystemErrorKind::DiskFull;
    case kErrorDeviceNotAvailable:
        return SystemErrorKind::DeviceFailed;
    default:
        return IsErrnoCode(code) ? platform::KindOfSystemError(code - kErrorFromErrno) : SystemErrorKind::None;
    }
}

int ErrorFromCurl(int curlCode, int writeErrno) {
    switch (static_cast<CURLcode>(curlCode)) {
    case CURLE_OK:
        return kErrorNone;
    case CURLE_ABORTED_BY_CALLBACK:
        return kErrorCancelled;
    case CURLE_WRITE_ERROR:
        return writeErrno != 0 ? ErrorFromErrno(writeErrno) : kErrorAccessDenied;
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_REMOTE_ACCESS_DENIED:
        return kErrorFileNotFound;
    case CURLE_LOGIN_DENIED:
        return kErrorLoginFailure;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return kErrorCannotConnect;
    case CURLE_OPERATION_TIMEDOUT:
        return kErrorTimeout;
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
