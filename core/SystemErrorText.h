#pragma once
// Why a file could not be written (or a job not run), in the user's words: one
// sentence for each kind of system error, the same whichever writer met it (the
// conversion, the RTF and the spreadsheet report, the table exports, the download).
// A writer puts its own first line before it ("the report could not be saved"),
// joined by JoinFailureText. The same table tells why a data file could not be read,
// in the words of a read where a writer's would not fit ("no permission to read").

#include <string>

#include "platform/base/SystemError.h"

// The words for a kind; the kind Other reads as a failed read or write.
std::wstring SystemErrorText(platform::SystemErrorKind kind);
// The words for an errno; one that no kind names is told with its number.
std::wstring SystemErrorText(int error);
// The words for an errno met reading a file.
std::wstring SystemErrorReadText(int error);

// The writer's own line (a language text that names what failed), then the words for
// the error.
std::wstring JoinFailureText(unsigned leadTextId, int error);

// Why a job (a worker's) did not end: the words for its system error, or the general
// failure when it gave none (an exception that is no system error).
std::wstring JobFailureText(int error);
