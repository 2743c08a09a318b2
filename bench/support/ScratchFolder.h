#pragma once
// The folder a benchmark writes its data into, "<base>/<name>-<process id>", removed
// when the benchmark ends however it ends: at the end of the object's life, and when
// a signal ends the process first (a run timed out, Ctrl-C, kill -9), by a cleaner
// of its own session that waits for the benchmark's end and removes the folder then.
// A timed-out opening benchmark used to leave gigabytes in the temporary folder.
// Make it before the benchmark starts threads or the toolkit (the cleaner is forked).

#include <filesystem>
#include <string>

class ScratchFolder {
public:
    ScratchFolder(const std::filesystem::path& base, const std::string& name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    // False when the folder could not be made.
    bool Made() const { return m_Made; }

private:
    std::filesystem::path m_Path;
    bool m_Made = false;
    int m_Alive = -1;  // the pipe end whose closing, at the process's end, wakes the cleaner
    int m_Cleaner = 0;
};
