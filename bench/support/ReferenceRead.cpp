/*
 * Reads files whole in two ways, through spawned cat processes or through pread in this process,
 * and gives the first failure back as text. CatFiles packs paths into batches sized by PathRoom,
 * and CatBatch runs one process per batch, while ReadFilesInto goes file by file into the caller's
 * buffer. TimedReference runs a read passed to it as a function and keeps the times. Its first
 * fault is final: later runs are skipped, and Status gives the fault instead of figures.
 */
#include "bench/support/ReferenceRead.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace {

// What one path takes of the room for a program's arguments: its text, its end and
// its pointer.
std::size_t ArgumentRoom(const std::string& path) { return path.size() + 1 + sizeof(char*); }

// The room a run of cat gives its paths: half of what the system leaves a program's
// arguments and environment together, less the environment, so that a limit the
// system counts a little differently still holds.
std::size_t PathRoom() {
    constexpr std::size_t kLeastRoom = 4096;  // what every system gives
    const long system = sysconf(_SC_ARG_MAX);
    std::size_t room = system > 0 ? static_cast<std::size_t>(system) : kLeastRoom;
    std::size_t environment = sizeof(char*);
    for (char** variable = environ; *variable != nullptr; ++variable) {
        environment += std::strlen(*variable) + 1 + sizeof(char*);
    }
    room = room > environment ? room - environment : 0;
    // With a limit of 2,097,152 bytes and an environment of 3,152, the room is 2,094,000 / 2 =
    // 1,047,000 bytes; however large the environment, it is at least 4096.
    return std::max(room / 2, kLeastRoom);
}

// One run of cat over `paths`: nothing when it read them all.
ReadFault CatBatch(const std::vector<const char*>& paths) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("cat"));
    for (const char* path : paths) {
        argv.push_back(const_cast<char*>(path));
    }
    argv.push_back(nullptr);
    int said[2];
    if (pipe2(said, O_CLOEXEC) != 0) {
        return "cat could not start: " + std::string(std::strerror(errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, said[1], STDERR_FILENO);
    std::fflush(stdout);
    pid_t child = 0;
    const int started = posix_spawnp(&child, "cat", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go, or the read below would never see the pipe end
    // once cat exits.
    close(said[1]);
    std::string words;
    char buffer[512];
    // Reading to the end before waitpid keeps a cat with many complaints from blocking on a full
    // pipe; a failed start skips the loop.
    for (ssize_t got; started == 0 && (got = read(said[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            break;
        }
        words.append(buffer, static_cast<std::size_t>(got));
    }
    close(said[0]);
    const std::string batch = " (a run of cat over " + std::to_string(paths.size()) + " files)";
    // posix_spawnp returns its error number instead of setting errno, so the text comes from
    // `started`.
    if (started != 0) {
        return "cat could not start: " + std::string(std::strerror(started)) + batch;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return "cat could not be awaited: " + std::string(std::strerror(errno)) + batch;
        }
    }
    if (const std::size_t end = words.find('\n'); end != std::string::npos) {
        words.resize(end);
    }
    if (WIFSIGNALED(status)) {
        return "cat was ended by signal " + std::to_string(WTERMSIG(status)) + batch;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "cat ended with status " + std::to_string(WEXITSTATUS(status)) + (words.empty() ? "" : ": " + words) +
               batch;
    }
    return std::nullopt;
}

std::string FileFault(const std::string& file, const char* what, int error) {
    return file + ": " + what + ": " + std::strerror(error);
}

}  // namespace

ReadFault CatFiles(const std::vector<std::string>& files) {
    const std::size_t room = PathRoom();
    std::vector<const char*> batch;
    std::size_t taken = 0;
    // One round past the last file flushes the final batch. With room 100 and three paths taking
    // 40 each, the third would make 120, so the first two run together and the third runs in the
    // extra round. An empty list starts no cat, which without paths would read standard input.
    for (std::size_t i = 0; i <= files.size(); ++i) {
        const bool last = i == files.size();
        // `last` is tested first because files[i] does not exist in the extra round. A path larger
        // than the room still goes out, alone, since an empty batch is never flushed.
        if (!batch.empty() && (last || taken + ArgumentRoom(files[i]) > room)) {
            if (ReadFault fault = CatBatch(batch)) {
                return fault;
            }
            batch.clear();
            taken = 0;
        }
        if (!last) {
            batch.push_back(files[i].c_str());
            taken += ArgumentRoom(files[i]);
        }
    }
    return std::nullopt;
}

ReadFault ReadFilesInto(const std::vector<std::string>& files, std::vector<char>& buffer, std::uint64_t* bytes) {
    std::uint64_t total = 0;
    for (const std::string& file : files) {
        const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return FileFault(file, "cannot be opened", errno);
        }
        struct stat status {};
        if (fstat(fd, &status) != 0) {
            // close may change errno, so it is saved first.
            const int error = errno;
            close(fd);
            return FileFault(file, "cannot be read", error);
        }
        if (!S_ISREG(status.st_mode)) {
            close(fd);
            return file + ": is not a regular file";
        }
        const auto size = static_cast<std::size_t>(status.st_size);
        // The buffer only grows, so once it fits the largest file, later passes over the same
        // files need no resize.
        if (size > buffer.size()) {
            buffer.resize(size);
        }
        std::size_t done = 0;
        // pread may return less than asked: 6 of 10 bytes leave `done` at 6, and the next call
        // asks for 4 at offset 6. An empty file skips the loop and counts as read.
        while (done < size) {
            const ssize_t got = pread(fd, buffer.data() + done, size - done, static_cast<off_t>(done));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                const int error = errno;
                close(fd);
                return FileFault(file, "cannot be read", error);
            }
            if (got == 0) {
                close(fd);
                return file + ": ends after " + std::to_string(done) + " of its " + std::to_string(size) + " bytes";
            }
            done += static_cast<std::size_t>(got);
        }
        close(fd);
        total += size;
    }
    if (bytes != nullptr) {
        *bytes = total;
    }
    return std::nullopt;
}

void TimedReference::Run(const std::function<ReadFault()>& read) {
    if (Failed()) {
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    const ReadFault fault = read();
    Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(), fault);
}

void TimedReference::RunUntimed(const std::function<ReadFault()>& read) {
    if (!Failed()) {
        m_Fault = read();
    }
}

void TimedReference::Add(double ms, const ReadFault& fault) {
    if (Failed()) {
        return;
    }
    // The time of a failed run is dropped, but earlier times stay in m_Ms, so Min, Median and Max
    // can still give figures after a fault; Failed tells the difference.
    if (fault) {
        m_Fault = fault;
        return;
    }
    m_Ms.push_back(ms);
}

double TimedReference::Min() const { return m_Ms.empty() ? 0.0 : *std::min_element(m_Ms.begin(), m_Ms.end()); }

double TimedReference::Max() const { return m_Ms.empty() ? 0.0 : *std::max_element(m_Ms.begin(), m_Ms.end()); }

double TimedReference::Median() const {
    if (m_Ms.empty()) {
        return 0.0;
    }
    std::vector<double> sorted = m_Ms;
    std::sort(sorted.begin(), sorted.end());
    // For an even count this is the upper of the two middle values: 1, 2, 3, 4 gives index 2, so
    // 3.
    return sorted[sorted.size() / 2];
}

std::string TimedReference::Status() const {
    if (Failed()) {
        return m_Name + " FAILED: " + *m_Fault;
    }
    if (m_Ms.empty()) {
        return m_Name + " FAILED: not run";
    }
    char figures[160];
    std::snprintf(figures, sizeof figures, " %.1f / %.1f / %.1f ms (min / median / max of %zu), read whole", Min(),
                  Median(), Max(), m_Ms.size());
    return m_Name + figures;
}
