#pragma once
// The files' pages in the system's file cache, set to the state a user's folder is
// in before the benchmark measures it: dropped and read back by cat, as after an
// earlier copy of the folder. A folder the benchmark has just written is a kinder
// case: the writes leave large pages in the cache, which a mapping takes in with
// far fewer faults. No root needed: each file's own clean pages are dropped.

#include <string>
#include <vector>

// Flushes the files and drops their pages from the cache; the share of their pages
// still cached afterwards (0 when all went).
double DropCachedPages(const std::vector<std::string>& files);

// What the benchmarks print of the cache state they measure in.
inline constexpr const char* kDroppedAndReadBack = "the folder's pages dropped and read back by cat before each fresh open";
