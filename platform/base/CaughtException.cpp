#include "platform/base/CaughtException.h"

#include <exception>

#include "platform/base/Encoding.h"

namespace platform {

std::wstring CaughtExceptionText() {
    try {
        throw;
    } catch (const std::exception& error) {
        return Utf8ToWide(error.what());
    } catch (...) {
        return L"an exception that is not a standard one";
    }
}

}  // namespace platform
