#pragma once
// The reads the benchmarks set their figures beside: `cat` of files, and a plain
// read of files into one buffer. Either takes any number of files (cat runs in
// batches of as many paths as one program's arguments take) and tells whether it
// read every file whole, and if not, why: a figure set beside a reference that
// failed means nothing, so the row that holds it fails too, instead of standing
// beside the time of a read that never happened.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Why a reference did not read every file whole; nothing when it did.
using ReadFault = std::optional<std::string>;

// Runs `cat FILES > /dev/null` (no shell), as many runs of it one after the other as
// the paths need, each given as many as fit in the room the system leaves a
// program's arguments; waits for each. A cat that cannot start, that ends with
// another status than 0 or by a signal is the fault, with what it said.
ReadFault CatFiles(const std::vector<std::string>& files);

// Reads every file whole into `buffer`, which grows to the largest and is kept (a
// reader's copy of the data, without a process started). `bytes`, when given, counts
// what was read. A file that cannot be opened or read, or that ends before its size
// said, is the fault.
ReadFault ReadFilesInto(const std::vector<std::string>& files, std::vector<char>& buffer,
                        std::uint64_t* bytes = nullptr);

// A reference timed over several runs: the milliseconds of each run, until one fails.
class TimedReference {
public:
    explicit TimedReference(std::string name) : m_Name(std::move(name)) {}

    // Times one run of `read`, unless an earlier run failed; a run that fails keeps no time.
    void Run(const std::function<ReadFault()>& read);
    // Runs `read` once without timing it (to warm the page cache): only its fault counts.
    void RunUntimed(const std::function<ReadFault()>& read);
    // Takes a run timed elsewhere (a child process's): its time, or its fault.
    void Add(double ms, const ReadFault& fault);

    bool Failed() const { return m_Fault.has_value(); }
    double Min() const;
    double Median() const;
    double Max() const;
    // The reference's figure and status, for the row that stands beside it:
    // "cat of the block files 12.3 / 13.1 / 14.0 ms (min / median / max of 5), read
    // whole", or "cat of the block files FAILED: why".
    std::string Status() const;

private:
    std::string m_Name;
    std::vector<double> m_Ms;
    ReadFault m_Fault;
};
