#pragma once
// This benchmark run again as a child process with other arguments (a measurement in
// a fresh process of its own): what it printed on its standard output, and whether
// it ended well.

#include <string>
#include <vector>

struct SelfChildRun {
    std::string output;
    bool succeeded = false;  // it ended by itself with status 0
};

// `self`: the program's argv[0], the child's too; `program`: the file run, this
// program's own unless another build's is named.
SelfChildRun RunSelfChild(const char* self, const std::vector<std::string>& arguments,
                          const char* program = "/proc/self/exe");
