#include "bench/support/ScratchFolder.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

ScratchFolder::ScratchFolder(const std::filesystem::path& base, const std::string& name)
    : m_Path(base / (name + "-" + std::to_string(getpid())))
{
    std::error_code error;
    m_Made = std::filesystem::create_directories(m_Path, error) || std::filesystem::is_directory(m_Path, error);
    int ends[2];
    if (!m_Made || pipe2(ends, O_CLOEXEC) != 0) {
        return;
    }
    const pid_t cleaner = fork();
    if (cleaner == 0) {
        // Its own session, so that the Ctrl-C or the timeout's signal to the
        // benchmark's group does not end it too; it reads until every holder of
        // the other end is gone.
        setsid();
        dup2(ends[0], STDIN_FILENO);
        execl("/bin/sh", "sh", "-c", "exec >/dev/null; cat; exec rm -rf -- \"$1\"", "sh", m_Path.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[0]);
    if (cleaner < 0) {
        close(ends[1]);
        return;
    }
    m_Alive = ends[1];
    m_Cleaner = cleaner;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code error;
    std::filesystem::remove_all(m_Path, error);
    if (m_Alive >= 0) {
        close(m_Alive);
        waitpid(m_Cleaner, nullptr, 0);
    }
}
