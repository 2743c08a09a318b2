#pragma once
// Waiting in a test for work another thread does: the condition is asked every
// millisecond until it holds; false when it did not within the limit, which is
// generous, for a loaded machine or a sanitizer's build.

#include <chrono>
#include <thread>

namespace testsupport {

template <class Condition>
bool WaitUntil(Condition&& condition, std::chrono::seconds limit = std::chrono::seconds(60))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testsupport
