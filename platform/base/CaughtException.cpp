/*
 * Turns the exception being handled into a text, an errno value or a log line by throwing it again
 * and sorting it by type; outside a catch block that rethrow ends the program.
 */
#include "platform/base/CaughtException.h"

#include <atomic>
#include <cstdio>
#include <cerrno>
#include <exception>
#include <new>
#include <system_error>

#include "platform/base/Encoding.h"

namespace platform {
namespace {

std::atomic<CaughtExceptionLog> g_log{nullptr};

}  // namespace

std::wstring CaughtExceptionText() {
    try {
        throw;
    } catch (const std::exception& error) {
        return Utf8ToWide(error.what());
    } catch (...) {
        return L"an exception that is not a standard one";
    }
}

int CaughtExceptionError() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    } catch (const std::system_error& error) {
        // Only these two categories number errors as errno does; a stream failure's code 1 would
        // otherwise read as EPERM.
        const std::error_category& category = error.code().category();
        return category == std::generic_category() || category == std::system_category() ? error.code().value() : 0;
    } catch (...) {
        return 0;
    }
}

void LogCaughtException(std::wstring_view where) {
    std::wstring line = L"an exception occurs in ";
    line += where;
    line += L": ";
    line += CaughtExceptionText();
    // Loaded once, so that a receiver removed meanwhile by another thread cannot lead to a null
    // call.
    if (const CaughtExceptionLog log = g_log.load()) {
        log(line);
    } else {
        std::fprintf(stderr, "%s\n", WideToUtf8(line).c_str());
    }
}

void SetCaughtExceptionLog(CaughtExceptionLog log) { g_log.store(log); }

}  // namespace platform
