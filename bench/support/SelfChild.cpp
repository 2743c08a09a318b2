/*
 * Forks and executes the program with its standard output on a pipe, gathers that output to its
 * end, then collects the exit status.
 */
#include "bench/support/SelfChild.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

SelfChildRun RunSelfChild(const char* self, const std::vector<std::string>& arguments, const char* program) {
    SelfChildRun run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return run;
    }
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<const char*> argv{self};
        for (const std::string& argument : arguments) {
            argv.push_back(argument.c_str());
        }
        argv.push_back(nullptr);
        execv(program, const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    close(pipeEnds[1]);
    char buffer[4096];
    // Reading ends before waitpid starts, so a child printing more than the pipe holds cannot
    // block forever.
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        run.output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    // A failed fork gives -1, which waitpid would take as any child.
    run.succeeded = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}
