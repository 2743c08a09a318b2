#pragma once
// What the user can be told of a file or folder the conversion could not write:
// the system's error number as a result of Convert (DataTransform.h).

namespace convertix {

int ResultOfError(int error);

}  // namespace convertix
