#pragma once
// The kinds of error a user can be told apart and act on, the system's (errno) and a
// transfer's from a terminal alike: the disk is full, access is denied, the medium is
// read-only, the path is missing or too long, a folder or a file stands where the
// other is wanted, a file was to be renamed onto another disk, memory or the system's
// resources ran out, the disk or device failed; the terminal could not be reached, did
// not answer, refused, dropped the connection or sent more than it listed. Every
// writer, reader, worker and transfer classifies its error
// here, so that the same error reads the same to the user whichever of them met it
// (the words are the language resources', keyed by these kinds: one table, in
// core/SystemErrorText).

namespace platform {

enum class SystemErrorKind {
    None,            // no error
    // The system's (errno).
    DiskFull,        // ENOSPC, EDQUOT, EFBIG
    AccessDenied,    // EACCES, EPERM
    ReadOnly,        // EROFS
    PathMissing,     // ENOENT
    NameTooLong,     // ENAMETOOLONG
    NoMemory,        // ENOMEM
    NoResources,     // EAGAIN, EMFILE, ENFILE: no thread or file could be had
    DeviceFailed,    // EIO, ENODEV, ENXIO, and a network disk gone (ESTALE, ETIMEDOUT …)
    FolderInPlace,   // EISDIR: a folder stands where a file is wanted
    FileInPlace,     // ENOTDIR: a file stands where a folder is wanted
    AlreadyExists,   // EEXIST, ENOTEMPTY
    NameNotAllowed,  // EINVAL: the disk's file system refuses the name
    SymbolicLink,    // ELOOP: the name is a symbolic link, which is not written through
    InUse,           // EBUSY, ETXTBSY
    NotSupported,    // ENOTSUP, ENOSYS: the disk's file system cannot do it
    OtherDisk,       // EXDEV: a rename across disks, which moves nothing
    // A transfer's from a terminal (platform/net's codes).
    NoAnswer,         // the terminal did not answer within the time allowed
    CannotConnect,    // the terminal answered but refused the connection
    Unreachable,      // nothing answered at the terminal's address (no route, no host, no reply)
    LoginRefused,     // the terminal refused both logins
    RequestRefused,   // the terminal answered a request with an error
    ConnectionLost,   // the connection broke, or a file ended before its listed size
    SourceMissing,    // the terminal has no such file
    MoreThanListed,   // the terminal sent more bytes of a file than it listed
    ListingTooLong,   // a listing longer than any terminal's
    NameRefused,      // a name the terminal listed is no plain name and is not stored
    Other,
};

SystemErrorKind KindOfSystemError(int error);

}  // namespace platform
