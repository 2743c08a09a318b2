#pragma once
// Write faults for tests (and kills at a rename): while a WriteFault lives, writes of this process into
// files below its folder fail as on a full disk (ENOSPC), or with another system
// error, or kill the process as a user's kill would, once the given number of bytes
// went through; or the process is sent SIGTERM there (a user's kill, the end of the
// session), and the write stands still for ten seconds while the process ends, then
// goes through. Writes anywhere else pass untouched. It replaces write(2) and
// fwrite(3) for the whole test program, so it reaches the writes of the libraries
// the program links.

#include <cstdint>
#include <filesystem>

namespace testsupport {

class WriteFault {
public:
    enum class Kind { DiskFull, Kill, Terminate };

    WriteFault(const std::filesystem::path& folder, Kind kind, std::uint64_t bytesBefore = 0);
    // Writes fail with the errno `error`.
    WriteFault(const std::filesystem::path& folder, int error, std::uint64_t bytesBefore = 0);
    ~WriteFault();
    WriteFault(const WriteFault&) = delete;
    WriteFault& operator=(const WriteFault&) = delete;

    // Writes that failed so far.
    std::uint64_t Failures() const;
};

// While a RenameKill lives, the process is killed, as a user's kill would, at the
// first rename from or to its folder or a path below it once `renamesBefore` of them went
// through. It replaces rename(2) and renameat2(2) for the whole test program.
class RenameKill {
public:
    RenameKill(const std::filesystem::path& folder, unsigned renamesBefore);
    ~RenameKill();
    RenameKill(const RenameKill&) = delete;
    RenameKill& operator=(const RenameKill&) = delete;
};

}  // namespace testsupport
