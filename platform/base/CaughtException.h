#pragma once
// What an exception that was caught says, for the log and for a message that can
// carry the reason.

#include <string>

namespace platform {

// The text of the exception being handled: what() of a standard exception, a fixed
// text for anything else. Call it inside a catch block only.
std::wstring CaughtExceptionText();

}  // namespace platform
