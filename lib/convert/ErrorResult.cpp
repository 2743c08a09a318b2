/*
 * Translates between the system's error numbers and Convert's result codes. ResultOfError lets the
 * platform sort the number into a kind and looks that kind up in kResults; KindOfResult searches
 * the same rows from the other side, and IsOutputRefused builds on it.
 */
#include "lib/convert/ErrorResult.h"

#include <iterator>

#include "lib/convert/DataTransform.h"

namespace convertix {

namespace {

using platform::SystemErrorKind;

struct KindResult {
    SystemErrorKind kind;
    int result;
};

// Both lookups stop at the first matching row, so a kind or a result entered twice would hide the
// later row.
constexpr KindResult kResults[] = {
    {SystemErrorKind::ReadOnly, kConvertReadOnly},
    {SystemErrorKind::AccessDenied, kConvertAccessDenied},
    {SystemErrorKind::DiskFull, kConvertDiskFull},
    {SystemErrorKind::NameTooLong, kConvertPathTooLong},
    {SystemErrorKind::NoMemory, kConvertNoMemory},
    {SystemErrorKind::DeviceFailed, kConvertDeviceFailed},
    {SystemErrorKind::PathMissing, kConvertPathMissing},
    {SystemErrorKind::Other, kConvertIoFailure},
};

}  // namespace

int ResultOfError(int error)
{
    const SystemErrorKind kind = platform::KindOfSystemError(error);
    for (const KindResult& row : kResults) {
        if (row.kind == kind) {
            return row.result;
        }
    }
    return kConvertIoFailure;
}

SystemErrorKind KindOfResult(int result)
{
    for (const KindResult& row : kResults) {
        if (row.result == result) {
            return row.kind;
        }
    }
    return SystemErrorKind::None;
}

bool IsOutputRefused(int result)
{
    switch (KindOfResult(result)) {
    case SystemErrorKind::ReadOnly:
    case SystemErrorKind::AccessDenied:
    case SystemErrorKind::DiskFull:
    case SystemErrorKind::NameTooLong:
        return true;
    // A failed device, a lack of memory or a missing path lands here, as does a result outside the
    // table.
    default:
        return false;
    }
}

}  // namespace convertix
