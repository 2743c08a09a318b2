#pragma once
// SOEDamage: why the reading of a ".soe" event file stopped before the file's end,
// and after how many whole blocks. A damaged file is never taken for one that ends
// there: the alarms of the blocks before the damage are shown as what was read of
// an incomplete file, and the user is told which file and why (SOEDamageText).

#include <cstdint>
#include <filesystem>
#include <string>

struct SOEDamage {
    enum class Kind {
        Cut,         // the file ends inside a block (or before its head)
        NotABlock,   // the next block's time is not a date: what follows is no block
        WrongTotal,  // the next block's running alarm total disagrees with its records
    };
    Kind kind = Kind::Cut;
    std::uint32_t blocks = 0;   // the whole blocks read before the damage
    std::uint64_t offset = 0;   // where in the file the damage starts

    bool operator==(const SOEDamage&) const = default;
};

// "<file> is damaged: cut after N blocks" and the like.
std::wstring SOEDamageText(const std::filesystem::path& file, const SOEDamage& damage);
// The box that tells of the file: a first line, then the file and why.
std::wstring SOEDamageBoxText(const std::filesystem::path& file, const SOEDamage& damage);
