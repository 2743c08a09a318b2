/*
 * Sorts errno values into the kinds a user can act on, through one switch without state.
 */
#include "platform/base/SystemError.h"

#include <cerrno>

namespace platform {

SystemErrorKind KindOfSystemError(int error) {
    switch (error) {
    case 0:
        return SystemErrorKind::None;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return SystemErrorKind::DiskFull;
    case EACCES:
    case EPERM:
        return SystemErrorKind::AccessDenied;
    case EROFS:
        return SystemErrorKind::ReadOnly;
    case ENOENT:
        return SystemErrorKind::PathMissing;
    case ENAMETOOLONG:
        return SystemErrorKind::NameTooLong;
    case ENOMEM:
        return SystemErrorKind::NoMemory;
    // EWOULDBLOCK has the same value as EAGAIN on Linux, so a label for it would be a duplicate
    // and not compile.
    case EAGAIN:
    case EMFILE:
    case ENFILE:
        return SystemErrorKind::NoResources;
    case EIO:
    case ENODEV:
    case ENXIO:
    // A disk on the network that went away.
    case ESTALE:
    // Connection errors that arrive as errno count as a failed device here; the kinds for a
    // terminal, such as NoAnswer or CannotConnect, never come out of this switch.
    case ETIMEDOUT:
    case ECONNRESET:
    case ECONNREFUSED:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ENETDOWN:
    case ENOTCONN:
    case EREMOTEIO:
        return SystemErrorKind::DeviceFailed;
    case EISDIR:
        return SystemErrorKind::FolderInPlace;
    case ENOTDIR:
        return SystemErrorKind::FileInPlace;
    case EEXIST:
    case ENOTEMPTY:
        return SystemErrorKind::AlreadyExists;
    case EINVAL:
        return SystemErrorKind::NameNotAllowed;
    case ELOOP:
        return SystemErrorKind::SymbolicLink;
    case EBUSY:
    case ETXTBSY:
        return SystemErrorKind::InUse;
    // EOPNOTSUPP is the same number as ENOTSUP on Linux and is covered by this label.
    case ENOTSUP:
    case ENOSYS:
        return SystemErrorKind::NotSupported;
    case EXDEV:
        return SystemErrorKind::OtherDisk;
    default:
        return SystemErrorKind::Other;
    }
}

}  // namespace platform
