#pragma once
// The largest statistic block a description may declare. No terminal writes blocks
// of more than a few tens of kilobytes: a "BlockSize" beyond this, or not above 0
// (a value past what the key can hold among them), is a damaged description, and
// the conversion and the data selection both say that the data are damaged.

namespace convertix {

inline constexpr int kLargestBlockSize = 16 * 1024 * 1024;

inline bool IsUsableBlockSize(int blockSize)
{
    return blockSize > 0 && blockSize <= kLargestBlockSize;
}

}  // namespace convertix
