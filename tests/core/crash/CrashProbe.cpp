// Installs the crash handler as the program does, then does what its argument says:
//   segv | overflow | thread-overflow | abort | fpe | throw | thread-throw   die that way
//   bus              read a mapped file cut under a plain mapping: dies of SIGBUS
//   guarded-bus      the same under a guarded mapping: lives and exits with 0 when the
//                    read gave zeros and the region says what it lost
//   report                                                 print the dumps a new start reports, one per line
// The program folder comes from ONDRAVA_PROGRAM_DIR; CRASH_PROBE_LANGUAGE_PACK names a
// language pack to load first, as the program loads the one chosen.

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>

#include "core/CrashDump.h"
#include "core/ZVResourceManager.h"
#include "platform/base/Encoding.h"
#include "platform/base/MappedRegion.h"

namespace {

[[noreturn]] void Throw() {
    throw std::runtime_error("probe failure");
}

// Deep enough to exhaust any stack; the frame's array keeps it from becoming a loop.
int Recurse(int depth) {
    if (depth == std::numeric_limits<int>::max()) {
        return 0;
    }
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    return Recurse(depth + 1) + frame[0];
}

constexpr std::size_t kCutFileBytes = 3 * 4096;

// A file of three pages beside the system's temporary files, gone from its folder
// and cut to nothing as soon as `map` has mapped it.
template <class Map>
auto MapThenCut(Map map) {
    std::string path = (std::getenv("TMPDIR") != nullptr ? std::string(std::getenv("TMPDIR")) : std::string("/tmp")) +
                       "/crash-probe-XXXXXX";
    const int fd = ::mkstemp(path.data());
    const std::string bytes(kCutFileBytes, 'x');
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        std::exit(4);
    }
    auto mapped = map(path, fd);
    ::unlink(path.c_str());
    if (::ftruncate(fd, 0) != 0) {
        std::exit(4);
    }
    ::close(fd);
    return mapped;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: crash_probe segv|overflow|thread-overflow|abort|fpe|throw|thread-throw|bus|guarded-bus|report\n");
        return 2;
    }
    // The program installs the handler once its language pack is loaded.
    if (const char* pack = std::getenv("CRASH_PROBE_LANGUAGE_PACK")) {
        CZVResourceManager::SetResourceFile(platform::Utf8ToWide(pack));
    }
    CCrashDump::Install(L"CrashProbe");
    const std::string mode = argv[1];
    if (mode == "report") {
        for (const std::wstring& dump : CCrashDump::TakeUnreportedDumps()) {
            std::printf("%s\n", platform::WideToUtf8(CCrashDump::ReportText(dump)).c_str());
        }
        return 0;
    }
    if (mode == "segv") {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    } else if (mode == "abort") {
        std::abort();
    } else if (mode == "fpe") {
        std::raise(SIGFPE);
    } else if (mode == "throw") {
        Throw();
    } else if (mode == "overflow") {
        return Recurse(0);
    } else if (mode == "thread-overflow") {
        std::thread worker([] {
            CCrashDump::ThreadGuard guard;
            Recurse(0);
        });
        worker.join();
    } else if (mode == "bus") {
        const auto* bytes = MapThenCut([](const std::string&, int fd) {
            return static_cast<const volatile unsigned char*>(
                ::mmap(nullptr, kCutFileBytes, PROT_READ, MAP_SHARED, fd, 0));
        });
        return bytes[5000];
    } else if (mode == "guarded-bus") {
        const platform::MappedRegion region = MapThenCut([](const std::string& path, int) {
            platform::MappedRegion mapped = platform::MappedRegion::Map(path, 0, kCutFileBytes);
            // The start run again (a restart) installs the crash handler once more, after
            // the guard: it must stay in front.
            CCrashDump::Install(L"CrashProbe");
            return mapped;
        });
        const volatile unsigned char* bytes = region.Data();
        const bool zeros = bytes[5000] == 0 && bytes[kCutFileBytes - 1] == 0;
        // Cut to nothing: the region holds no byte of it any more, read or not.
        return zeros && region.Lost() && !region.Holds(0, 1) && !region.Holds(4096, 1) ? 0 : 5;
    } else if (mode == "thread-throw") {
        std::thread worker(Throw);
        worker.join();
    }
    return 3;
}
