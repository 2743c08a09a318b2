/*
 * Keeps a message box responder installed from construction to destruction; the count it raises
 * decides whether Result returns 0 or 1.
 */
#include "bench/support/ProgramMessages.h"

#include <cstdio>

#include "platform/base/Encoding.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageBox.h"

ProgramMessages::ProgramMessages() {
    ui::SetMessageBoxResponder([this](const ui::MessageBoxRequest& request) {
        ++m_Count;
        std::fprintf(stderr, "message: %s\n", platform::WideToUtf8(request.text).c_str());
        return ui::kIdOk;
    });
}

// The responder captures this object, so it must not stay installed after it.
ProgramMessages::~ProgramMessages() { ui::SetMessageBoxResponder(nullptr); }

int ProgramMessages::Result() const {
    if (m_Count == 0) {
        return 0;
    }
    std::fprintf(stderr, "the program showed %zu message box(es): it did not run whole, its times do not count\n",
                 m_Count);
    return 1;
}
