#include "lib/convert/ErrorResult.h"

#include <cerrno>

#include "lib/convert/DataTransform.h"

namespace convertix {

int ResultOfError(int error)
{
    switch (error) {
    case EROFS:
    case EACCES:
    case EPERM:
        return kConvertReadOnly;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return kConvertDiskFull;
    case ENAMETOOLONG:
        return kConvertPathTooLong;
    case ENOMEM:
        return kConvertNoMemory;
    default:
        return kConvertIoFailure;
    }
}

}  // namespace convertix
