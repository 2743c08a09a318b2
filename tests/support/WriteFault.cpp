#include "tests/support/WriteFault.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct Fault {
    std::string folder;  // with a trailing '/'
    testsupport::WriteFault::Kind kind;
    int error;  // what a failed write sets errno to
    std::atomic<std::uint64_t> bytesLeft;
    std::atomic<std::uint64_t> failures{0};
    std::atomic<bool> terminated{false};
};

std::atomic<Fault*> g_fault{nullptr};

ssize_t RealWrite(int fd, const void* bytes, std::size_t count) {
    return static_cast<ssize_t>(::syscall(SYS_write, fd, bytes, count));
}

// Whether the descriptor is a regular file below the folder.
bool IsBelow(int fd, const std::string& folder) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    char target[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t size = ::readlink(link.c_str(), target, sizeof target - 1);
    return size > 0 && std::string(target, static_cast<std::size_t>(size)).starts_with(folder);
}

}  // namespace

namespace {

// How much of a write below the fault's folder goes through: all of it while bytes
// are left, part of it when fewer are, nothing (errno set, or the process killed)
// once none are.
std::size_t Passes(Fault& fault, std::size_t count) {
    if (fault.kind == testsupport::WriteFault::Kind::Terminate) {
        // The write that reaches the bytes stands still while the process ends.
        if (fault.bytesLeft.load() > count) {
            fault.bytesLeft.fetch_sub(count);
            return count;
        }
        fault.bytesLeft = 0;
        if (!fault.terminated.exchange(true)) {
            ::kill(::getpid(), SIGTERM);
        }
        for (int wait = 0; wait < 100; ++wait) {
            ::usleep(100000);
        }
        return count;
    }
    const std::uint64_t left = fault.bytesLeft.load();
    if (left > 0) {
        const std::size_t passed = count < left ? count : static_cast<std::size_t>(left);
        fault.bytesLeft.fetch_sub(passed);
        return passed;
    }
    ++fault.failures;
    if (fault.kind == testsupport::WriteFault::Kind::Kill) {
        ::raise(SIGKILL);
    }
    errno = fault.error;
    return 0;
}

}  // namespace

// Every write of the program comes here first; without a fault it is the system's.
extern "C" ssize_t write(int fd, const void* bytes, std::size_t count) {
    Fault* fault = g_fault.load();
    if (fault == nullptr || count == 0 || !IsBelow(fd, fault->folder)) {
        return RealWrite(fd, bytes, count);
    }
    const std::size_t passed = Passes(*fault, count);
    return passed > 0 ? RealWrite(fd, bytes, passed) : -1;
}

// So does every write through a C stream (the C library's own writes behind a stream
// do not pass through write() above).
extern "C" std::size_t fwrite(const void* data, std::size_t size, std::size_t count, std::FILE* stream) {
    using Fwrite = std::size_t (*)(const void*, std::size_t, std::size_t, std::FILE*);
    static const auto real = reinterpret_cast<Fwrite>(::dlsym(RTLD_NEXT, "fwrite"));
    Fault* fault = g_fault.load();
    if (fault == nullptr || size == 0 || count == 0 || !IsBelow(::fileno(stream), fault->folder)) {
        return real(data, size, count, stream);
    }
    const std::size_t passed = Passes(*fault, size * count) / size;
    return passed > 0 ? real(data, size, passed, stream) : 0;
}

namespace {

struct RenameCut {
    std::string folder;     // with a trailing '/'
    std::string canonical;  // the same, its links resolved
    std::atomic<unsigned> renamesLeft;
};

std::atomic<RenameCut*> g_renameCut{nullptr};

// Whether the path is the folder or below it.
bool IsBelow(const char* path, const RenameCut& cut) {
    const std::string name = std::string(path != nullptr ? path : "") + "/";
    return name.starts_with(cut.folder) || name.starts_with(cut.canonical);
}

void KillAtRename(const char* from, const char* to) {
    RenameCut* cut = g_renameCut.load();
    if (cut == nullptr || (!IsBelow(from, *cut) && !IsBelow(to, *cut))) {
        return;
    }
    unsigned left = cut->renamesLeft.load();
    while (left > 0 && !cut->renamesLeft.compare_exchange_weak(left, left - 1)) {
    }
    if (left == 0) {
        ::raise(SIGKILL);
    }
}

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

}  // namespace

// Every rename of the program comes here first; without a cut it is the system's.
extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) noexcept {
    KillAtRename(from, to);
    return static_cast<int>(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
}

extern "C" int rename(const char* from, const char* to) noexcept { return renameat2(AT_FDCWD, from, AT_FDCWD, to, 0); }

namespace testsupport {

namespace {

void Install(const std::filesystem::path& folder, WriteFault::Kind kind, int error, std::uint64_t bytesBefore) {
    std::error_code ignored;
    g_fault.store(new Fault{WithSlash(std::filesystem::weakly_canonical(folder, ignored).string()), kind, error,
                            bytesBefore});
}

}  // namespace

WriteFault::WriteFault(const std::filesystem::path& folder, Kind kind, std::uint64_t bytesBefore) {
    Install(folder, kind, ENOSPC, bytesBefore);
}

WriteFault::WriteFault(const std::filesystem::path& folder, int error, std::uint64_t bytesBefore) {
    Install(folder, Kind::DiskFull, error, bytesBefore);
}

WriteFault::~WriteFault() { delete g_fault.exchange(nullptr); }

RenameKill::RenameKill(const std::filesystem::path& folder, unsigned renamesBefore) {
    std::error_code ignored;
    g_renameCut.store(new RenameCut{WithSlash(folder.string()),
                                    WithSlash(std::filesystem::weakly_canonical(folder, ignored).string()),
                                    renamesBefore});
}

RenameKill::~RenameKill() { delete g_renameCut.exchange(nullptr); }

std::uint64_t WriteFault::Failures() const {
    const Fault* fault = g_fault.load();
    return fault != nullptr ? fault->failures.load() : 0;
}

}  // namespace testsupport
