/*
 * Turns wx assertions into non-fatal GoogleTest failures by installing a process-wide handler.
 */
#include "FailOnWxAssert.h"

#include <gtest/gtest.h>

#include <wx/debug.h>
#include <wx/string.h>

namespace uitest {
namespace {

void FailOnWxAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                    const wxString& message) {
    // Reports the failure at the assertion's own file and line, not this one; execution then
    // continues.
    ADD_FAILURE_AT(file.ToStdString(wxConvUTF8).c_str(), line)
        << "wx assertion in " << function.ToStdString(wxConvUTF8) << ": " << condition.ToStdString(wxConvUTF8)
        << " " << message.ToStdString(wxConvUTF8);
}

}  // namespace

void FailTestsOnWxAsserts() { wxSetAssertHandler(FailOnWxAssert); }

}  // namespace uitest
