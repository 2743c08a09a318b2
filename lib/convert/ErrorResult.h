#pragma once
// What the user can be told of a file or folder the conversion could not read or
// write: the system's error number as a result of Convert (DataTransform.h), and the
// kind of system error a result stands for, so that the program tells it in the
// words every writer uses. One table serves both ways.

#include "platform/base/SystemError.h"

namespace convertix {

int ResultOfError(int error);

// The kind of system error of a result; None for a result that is no system error.
platform::SystemErrorKind KindOfResult(int result);

// Whether the result says the output folder could not take the item files, so that
// another folder may.
bool IsOutputRefused(int result);

}  // namespace convertix
