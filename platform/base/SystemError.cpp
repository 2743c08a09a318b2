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
    case ENOTDIR:
        return SystemErrorKind::PathMissing;
    case ENAMETOOLONG:
        return SystemErrorKind::NameTooLong;
    case ENOMEM:
        return SystemErrorKind::NoMemory;
    case EAGAIN:
    case EMFILE:
    case ENFILE:
        return SystemErrorKind::NoResources;
    case EIO:
    case ENODEV:
    case ENXIO:
        return SystemErrorKind::DeviceFailed;
    default:
        return SystemErrorKind::Other;
    }
}

}  // namespace platform
