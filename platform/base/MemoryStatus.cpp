#include "platform/base/MemoryStatus.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// An open of the sample folder under an address-space limit mapped 100 to 180 MiB
// beyond its data between the figures the data selection read and its peak (the
// dialog, the load's threads, the views); one left 128 MiB for that ended in the
// toolkit.
const std::uint64_t kToolkitAddressSpace = std::uint64_t{224} << 20;
const std::uint64_t kToolkitMemory = std::uint64_t{96} << 20;

namespace {

namespace fs = std::filesystem;

std::mutex g_memoryStatusLock;
std::function<MemoryStatus()> g_memoryStatusSource;

// Limits from here on mean none (cgroup v1 writes its "unlimited" as the largest
// multiple of the page size).
constexpr std::uint64_t kUnlimitedFrom = std::uint64_t{1} << 62;

fs::path Below(const fs::path& root, std::string_view absolute)
{
    return root / fs::path(absolute).relative_path();
}

std::optional<std::uint64_t> Number(std::string_view text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.remove_suffix(1);
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> ReadText(const fs::path& file)
{
    std::ifstream in(file);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A limit file's value: nothing for "max" (v2), an unlimited value or no file.
std::optional<std::uint64_t> LimitIn(const fs::path& file)
{
    const std::optional<std::string> text = ReadText(file);
    if (!text) {
        return std::nullopt;
    }
    const std::optional<std::uint64_t> value = Number(*text);
    return value && *value < kUnlimitedFrom ? value : std::nullopt;
}

// The value of `key` in a file of "key value" lines (meminfo, status, memory.stat),
// scaled by `unit`.
std::optional<std::uint64_t> KeyedValue(const fs::path& file, std::string_view key, std::uint64_t unit = 1)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        std::uint64_t value = 0;
        if (fields >> name >> value && name == key) {
            return value * unit;
        }
    }
    return std::nullopt;
}

// A path field of mountinfo, its octal escapes ("\\040" for a space) undone.
std::string Unescaped(std::string_view field)
{
    const auto octal = [field](std::size_t at) { return at < field.size() && field[at] >= '0' && field[at] <= '7'; };
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

std::vector<std::string> Split(const std::string& line, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

// Where the process's control group of a hierarchy lies: the hierarchy's mount
// point joined with the group's path below the mount's root.
struct Group {
    fs::path mount;
    fs::path folder;
};

// The process's group in the cgroup v2 hierarchy (`v2`) or in the v1 hierarchy of
// the memory controller.
std::optional<Group> FindGroup(const fs::path& root, bool v2)
{
    std::optional<std::string> groupPath;
    std::ifstream cgroups(Below(root, "/proc/self/cgroup"));
    for (std::string line; std::getline(cgroups, line);) {
        const std::size_t first = line.find(':');
        const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos) {
            continue;
        }
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::vector<std::string> names = Split(controllers, ',');
        if (v2 ? line.compare(0, first, "0") == 0 && controllers.empty()
               : std::find(names.begin(), names.end(), "memory") != names.end()) {
            groupPath = line.substr(second + 1);
        }
    }
    if (!groupPath) {
        return std::nullopt;
    }
    std::ifstream mounts(Below(root, "/proc/self/mountinfo"));
    for (std::string line; std::getline(mounts, line);) {
        const std::size_t dash = line.find(" - ");
        if (dash == std::string::npos) {
            continue;
        }
        const std::vector<std::string> fields = Split(line.substr(0, dash), ' ');
        const std::vector<std::string> tail = Split(line.substr(dash + 3), ' ');
        if (fields.size() < 5 || tail.size() < 3) {
            continue;
        }
        const bool matches = v2 ? tail[0] == "cgroup2"
                                : tail[0] == "cgroup" && [&] {
                                      const std::vector<std::string> options = Split(tail[2], ',');
                                      return std::find(options.begin(), options.end(), "memory") != options.end();
                                  }();
        if (!matches) {
            continue;
        }
        const std::string mountRoot = Unescaped(fields[3]);
        std::string inside = *groupPath;
        // A group path outside the mount's root (another namespace's) is read from the root.
        if (mountRoot != "/" && inside.starts_with(mountRoot) &&
            (inside.size() == mountRoot.size() || inside[mountRoot.size()] == '/')) {
            inside.erase(0, mountRoot.size());
        }
        const fs::path mount = Below(root, Unescaped(fields[4]));
        return Group{mount, (mount / fs::path(inside).relative_path()).lexically_normal()};
    }
    return std::nullopt;
}

// What a group holds that it cannot give back: its use less its inactive file pages.
std::uint64_t Held(std::uint64_t used, std::optional<std::uint64_t> inactiveFile)
{
    const std::uint64_t reclaimable = inactiveFile.value_or(0);
    return used > reclaimable ? used - reclaimable : 0;
}

struct GroupRoom {
    std::uint64_t limit = kNoMemoryLimit;
    std::uint64_t room = kNoMemoryLimit;

    void Take(std::uint64_t groupLimit, std::uint64_t held)
    {
        limit = std::min(limit, groupLimit);
        room = std::min(room, groupLimit > held ? groupLimit - held : 0);
    }
};

// The tightest room of the group and its parents up to the hierarchy's root (v2).
void ReadV2(const Group& group, GroupRoom& result)
{
    for (fs::path folder = group.folder;; folder = folder.parent_path()) {
        const std::optional<std::uint64_t> current = Number(ReadText(folder / "memory.current").value_or(""));
        for (const char* file : {"memory.max", "memory.high"}) {
            if (const std::optional<std::uint64_t> limit = LimitIn(folder / file); limit && current) {
                result.Take(*limit, Held(*current, KeyedValue(folder / "memory.stat", "inactive_file")));
            }
        }
        if (folder == group.mount || folder == folder.parent_path()) {
            break;
        }
    }
}

// The group's limit with its parents' (v1 gives it whole).
void ReadV1(const Group& group, GroupRoom& result)
{
    const fs::path stat = group.folder / "memory.stat";
    const std::optional<std::uint64_t> limit = KeyedValue(stat, "hierarchical_memory_limit");
    const std::optional<std::uint64_t> used = Number(ReadText(group.folder / "memory.usage_in_bytes").value_or(""));
    if (limit && *limit < kUnlimitedFrom && used) {
        result.Take(*limit, Held(*used, KeyedValue(stat, "total_inactive_file")));
    }
}

std::uint64_t LessHeadroom(std::uint64_t room, std::uint64_t headroom)
{
    return room > headroom ? room - headroom : 0;
}

}  // namespace

void SetMemoryStatusSource(std::function<MemoryStatus()> source)
{
    const std::lock_guard lock(g_memoryStatusLock);
    g_memoryStatusSource = std::move(source);
}

MemoryStatus ReadMemoryStatus(const fs::path& root, std::uint64_t addressSpaceLimit)
{
    MemoryStatus status;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) {
        status.totalPhysical = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    }
    if (const std::optional<std::uint64_t> total = KeyedValue(Below(root, "/proc/meminfo"), "MemTotal:", 1024)) {
        status.totalPhysical = *total;
    }
    status.availablePhysical = KeyedValue(Below(root, "/proc/meminfo"), "MemAvailable:", 1024).value_or(0);

    GroupRoom group;
    if (const std::optional<Group> v2 = FindGroup(root, true)) {
        ReadV2(*v2, group);
    }
    if (const std::optional<Group> v1 = FindGroup(root, false)) {
        ReadV1(*v1, group);
    }
    if (group.limit != kNoMemoryLimit) {
        status.totalIsGroupLimit = group.limit < status.totalPhysical;
        status.totalPhysical = std::min(status.totalPhysical, group.limit);
        status.availableWithinLimits = LessHeadroom(group.room, kToolkitMemory);
        status.tightestLimit = MemoryLimit::ControlGroup;
        status.availablePhysical = std::min(status.availablePhysical, status.availableWithinLimits);
    }

    if (addressSpaceLimit != RLIM_INFINITY && addressSpaceLimit < kUnlimitedFrom) {
        const std::uint64_t mapped = KeyedValue(Below(root, "/proc/self/status"), "VmSize:", 1024).value_or(0);
        const std::uint64_t room =
            LessHeadroom(addressSpaceLimit > mapped ? addressSpaceLimit - mapped : 0, kToolkitAddressSpace);
        if (room < status.availableWithinLimits) {
            status.availableWithinLimits = room;
            status.tightestLimit = MemoryLimit::AddressSpace;
        }
    }
    return status;
}

MemoryStatus GetMemoryStatus()
{
    {
        const std::lock_guard lock(g_memoryStatusLock);
        if (g_memoryStatusSource) {
            return g_memoryStatusSource();
        }
    }
    rlimit limit{};
    const std::uint64_t addressSpace =
        ::getrlimit(RLIMIT_AS, &limit) == 0 ? static_cast<std::uint64_t>(limit.rlim_cur) : RLIM_INFINITY;
    return ReadMemoryStatus("/", addressSpace);
}

}  // namespace platform
