#pragma once
// Reading ahead, through the file itself, what a mapped stretch of a data file will be
// read for, and only where the system's file cache does not hold it yet, a stretch at
// a time. Whoever reads the mapping afterwards finds its pages in memory, and whoever
// waits for the reading hears after each stretch how far it got: on a slow drive the
// first reads of a mapping hold their reader for as long as the drive takes, without a
// word, and a reader on the user-interface thread holds every window with it. Each
// stretch is sized to take about a tenth of a second at the rate the drive has shown.
// Where the cache holds everything (the usual case), this costs one look at the cache.

#include <functional>

#include "platform/base/DataFile.h"
#include "platform/base/MappedRegion.h"

namespace platform {

// Reads the bytes of `region` that the cache does not hold through `file` (the file
// mapped) and calls `advanced` after each stretch with the share of those bytes that
// it read: the shares add up to 1, a single 1 where the cache holds everything. Stops
// at a read that finds the file cut (the mapping's readers find it so too) and returns
// false then; `advanced` has had less than 1.
bool FillFileCache(const MappedRegion& region, const DataFile& file, const std::function<void(double)>& advanced);

}  // namespace platform
