#pragma once
// What the user is told of a description file that a reader refuses: the file (as
// the data's, or as one of the program's own, which reinstalling the program may
// mend), the key and its value, and why.

#include <string>

#include "lib/convert/DescriptionFault.h"

std::wstring DescriptionFaultText(const convertix::DescriptionFault& fault);
