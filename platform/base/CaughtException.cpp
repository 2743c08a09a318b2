#include "platform/base/CaughtException.h"

#include <atomic>
#include <cstdio>
#include <exception>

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

void LogCaughtException(std::wstring_view where) {
    std::wstring line = L"an exception occurs in ";
    line += where;
    line += L": ";
    line += CaughtExceptionText();
    if (const CaughtExceptionLog log = g_log.load()) {
        log(line);
    } else {
        std::fprintf(stderr, "%s\n", WideToUtf8(line).c_str());
    }
}

void SetCaughtExceptionLog(CaughtExceptionLog log) { g_log.store(log); }

}  // namespace platform
