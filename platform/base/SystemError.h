#pragma once
// The kinds of system error (errno) a user can be told apart and act on: the disk
// is full, access is denied, the medium is read-only, the path is missing or too
// long, memory or the system's resources ran out, the disk or device failed. Every
// writer and every worker classifies its error here, so that the same error reads
// the same to the user whichever of them met it (the words are the language
// resources', keyed by these kinds).

namespace platform {

enum class SystemErrorKind {
    None,          // no error
    DiskFull,      // ENOSPC, EDQUOT, EFBIG
    AccessDenied,  // EACCES, EPERM
    ReadOnly,      // EROFS
    PathMissing,   // ENOENT, ENOTDIR
    NameTooLong,   // ENAMETOOLONG
    NoMemory,      // ENOMEM
    NoResources,   // EAGAIN, EMFILE, ENFILE: no thread or file could be had
    DeviceFailed,  // EIO, ENODEV, ENXIO
    Other,
};

SystemErrorKind KindOfSystemError(int error);

}  // namespace platform
