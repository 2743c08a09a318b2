#pragma once
// How a failed expectation prints a transient record's status: its state, the file,
// the damage with its numbers and text, or the system error.

#include <ostream>

#include "platform/base/Encoding.h"
#include "terminal/ComtradeRecordStatus.h"

inline void PrintTo(const ComtradeRecordStatus& status, std::ostream* out)
{
    static const char* const kStates[] = {"read", "damaged", "cannot be read"};
    *out << kStates[static_cast<int>(status.state)] << " " << platform::PathToUtf8(status.file) << " (damage "
         << static_cast<int>(status.damage) << ": " << status.first << ", " << status.second << ", \"" << status.text
         << "\"; error " << status.error << "; side file " << static_cast<int>(status.sideFile) << " "
         << platform::PathToUtf8(status.sideFilePath) << " error " << status.sideFileError << ")";
}
