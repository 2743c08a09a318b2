#pragma once
// An environment variable set (or removed) for as long as the object lives, and given
// back as it was when it goes, however the test leaves: a failed assertion never
// leaves the program folder, the cache or the time zone of the next test pointing
// at a folder that is gone. A time zone (TZ) is put in force at once both ways.

#include <optional>
#include <string>

namespace testsupport {

class ScopedEnvironment {
public:
    // A value of nothing removes the variable meanwhile.
    ScopedEnvironment(std::string name, const std::optional<std::string>& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_previous;
};

}  // namespace testsupport
