#pragma once
// Why a file could not be written or read, a job not run or a transfer not done, in
// the user's words: the one table of the system's and the transfers' errors, one
// sentence for each kind (platform/base/SystemError.h), the same whichever writer,
// reader, worker or download step met it (the conversion, the RTF and the spreadsheet
// report, the table exports, the device dialog). A writer puts its own first line
// before it ("the report could not be saved"), joined by JoinFailureText. A read has
// words of its own where a writer's would not fit ("no permission to read"). No error
// is told by its number: an errno that no kind names is told in the system's words.

#include <string>

#include "platform/base/SystemError.h"

// What the words of an error may name besides the error: the terminal (its address),
// the file or folder it concerns, and the seconds waited for an answer.
struct ErrorSubject {
    std::wstring terminal;
    std::wstring name;
    int seconds = 0;
};

// The words for a kind; the kind Other reads as a failed read or write.
std::wstring SystemErrorText(platform::SystemErrorKind kind);
// The same, naming the subject where the words name it (a terminal that did not
// answer within so many seconds), and the file or folder after the words.
std::wstring SystemErrorText(platform::SystemErrorKind kind, const ErrorSubject& subject);
// The words for an errno.
std::wstring SystemErrorText(int error);
// The words for an errno met reading a file.
std::wstring SystemErrorReadText(int error);

// The writer's own line (a language text that names what failed), then the words for
// the error.
std::wstring JoinFailureText(unsigned leadTextId, int error);
// The same, naming the file or folder concerned after the words.
std::wstring JoinFailureText(unsigned leadTextId, int error, const std::wstring& name);

// Why a job (a worker's) did not end: the words for its system error, or the general
// failure when it gave none (an exception that is no system error).
std::wstring JobFailureText(int error);
