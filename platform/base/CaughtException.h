#pragma once
// What an exception that was caught says, for the log and for a message that can
// carry the reason. A catch block that goes on without the exception writes it to
// the log: "an exception occurs in " + where + ": " + its text. The program's log
// receives those lines once it is loaded (it installs itself); code below it, the
// libraries that have no log of their own, writes through here as well. Without a
// receiver the lines go to standard error.

#include <string>
#include <string_view>

namespace platform {

// The text of the exception being handled: what() of a standard exception, a fixed
// text for anything else. Call it inside a catch block only.
std::wstring CaughtExceptionText();

// The system error (errno) the exception being handled stands for: ENOMEM for memory
// that ran out, the code of a system error (a thread that could not start, a file
// call that failed), 0 for anything else. Inside a catch block only.
int CaughtExceptionError();

// Writes the line of the exception being handled. Inside a catch block only.
void LogCaughtException(std::wstring_view where);

// Where the lines go (null: standard error).
using CaughtExceptionLog = void (*)(const std::wstring& line);
void SetCaughtExceptionLog(CaughtExceptionLog log);

}  // namespace platform
