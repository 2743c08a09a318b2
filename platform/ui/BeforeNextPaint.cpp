#include "platform/ui/BeforeNextPaint.h"

#include <memory>

// GLib, which wx is built on and links: a call does not need its development files.
extern "C" {
using GSourceFunc = int (*)(void* data);
using GDestroyNotify = void (*)(void* data);
unsigned g_idle_add_full(int priority, GSourceFunc function, void* data, GDestroyNotify notify);
}

namespace ui {
namespace {

// G_PRIORITY_HIGH_IDLE: after input and timers (G_PRIORITY_DEFAULT), before the
// toolkit's layout (+10) and paint (+20) of the next frame.
constexpr int kBeforeThePaint = 100;

int RunOnce(void* data) {
    (*static_cast<std::function<void()>*>(data))();
    return 0;  // G_SOURCE_REMOVE
}

void Release(void* data) { delete static_cast<std::function<void()>*>(data); }

}  // namespace

bool CallBeforeNextPaint(std::function<void()> function) {
    auto held = std::make_unique<std::function<void()>>(std::move(function));
    if (g_idle_add_full(kBeforeThePaint, RunOnce, held.get(), Release) == 0) {
        return false;
    }
    held.release();  // the source owns it now and releases it once it has run
    return true;
}

}  // namespace ui
