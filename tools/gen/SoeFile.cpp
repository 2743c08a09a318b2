/*
 * Turns a list of event blocks into the bytes of an event file and writes them to disk, either
 * well formed or broken in one chosen way. SoeFileBytes builds the image in memory; the two
 * writers pass its result on, and SoeBlockOffset repeats its size arithmetic to find a block
 * without parsing. A change to the layout must therefore reach the size constants and the append
 * order together.
 */
#include "tools/gen/SoeFile.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "platform/base/FileSystem.h"

namespace gen {
namespace {

// 16 bytes of time, two 32-bit words, the record count and the snapshot: 16 + 8 + 4 + 464 = 492.
constexpr std::size_t kHeaderBytes = 492;
constexpr std::size_t kSceneBytes = 464;
constexpr std::size_t kRecordBytes = 20;
constexpr std::size_t kTrailerBytes = 12;

// Low byte first, whatever the byte order of the host; the 32-bit version builds on this, so
// 0x11223344 is stored as 44 33 22 11.
void AppendSoeU16(std::string& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>(value >> 8));
}

void AppendSoeU32(std::string& bytes, std::uint32_t value) {
    AppendSoeU16(bytes, static_cast<std::uint16_t>(value & 0xFFFF));
    AppendSoeU16(bytes, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

// Neighbouring blocks differ by 31 at the same index, which tells their snapshots apart. Block 1,
// index 2 gives 31 + 14 + 1 = 46.
std::uint8_t SoeSceneByte(std::size_t block, std::size_t index) {
    return static_cast<std::uint8_t>((block * 31 + index * 7 + 1) & 0xFF);
}

std::vector<SoeBlock> MakeSoeBlocks(const std::vector<std::size_t>& recordCounts) {
    std::vector<SoeBlock> blocks;
    for (std::size_t b = 0; b < recordCounts.size(); ++b) {
        SoeBlock block;
        // Minutes since midnight, from 08:30: block 90 gives 600, thus 10:00. Only hour and minute
        // are set, so the date stays the same even when the hour wraps past 24.
        const std::size_t minutes = 8 * 60 + 30 + b;
        block.time[4] = static_cast<std::uint16_t>(minutes / 60 % 24);
        block.time[5] = static_cast<std::uint16_t>(minutes % 60);
        for (std::size_t r = 0; r < recordCounts[b]; ++r) {
            SoeRecordWords record;
            record.w = {static_cast<std::uint32_t>(1 + (r * 7) % 5), static_cast<std::uint32_t>(r % 2),
                        static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(r),
                        static_cast<std::uint32_t>(100 * b + r)};
            block.records.push_back(record);
        }
        blocks.push_back(block);
    }
    return blocks;
}

std::string SoeFileBytes(const std::vector<SoeBlock>& blocks, const SoeFileOptions& options) {
    if (options.defect == SoeDefect::RandomBytes) {
        std::mt19937 random(options.seed);
        std::string bytes(static_cast<std::size_t>(options.bytes), '\0');
        for (char& byte : bytes) {
            byte = static_cast<char>(random() & 0xFF);
        }
        return bytes;
    }
    if (options.defect == SoeDefect::CutAt) {
        // The call without options builds the undamaged file; min keeps a length beyond its end
        // from padding it with zeros.
        std::string whole = SoeFileBytes(blocks);
        whole.resize(std::min<std::size_t>(whole.size(), static_cast<std::size_t>(options.bytes)));
        return whole;
    }
    if (options.defect == SoeDefect::ShortHead) {
        // The explicit length is needed because the second byte is zero and would end a plain
        // literal.
        return std::string("\x01\x00", 2);
    }
    std::string bytes;
    AppendSoeU32(bytes, 0x534F4501);
    if (options.defect == SoeDefect::HeadOnly) {
        return bytes;
    }
    std::uint32_t total = 0;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const SoeBlock& block = blocks[b];
        // An index past the last block matches nothing and leaves the file whole.
        const bool damaged = b == options.defectBlock;
        for (std::uint16_t word : block.time) {
            AppendSoeU16(bytes, word);
        }
        AppendSoeU32(bytes, 0x11223344);
        AppendSoeU32(bytes, static_cast<std::uint32_t>(b));
        const auto count = static_cast<std::uint32_t>(block.records.size());
        AppendSoeU32(bytes, damaged && options.defect == SoeDefect::HugeRecordCount ? 0x0CCCCCCDu : count);
        // A scene of any size other than 116 floats, not just an empty one, falls back to the
        // pattern, so the header keeps its fixed length.
        if (block.scene.size() * 4 == kSceneBytes) {
            for (float value : block.scene) {
                std::uint32_t bits = 0;
                std::memcpy(&bits, &value, sizeof bits);
                AppendSoeU32(bytes, bits);
            }
        } else {
            for (std::size_t i = 0; i < kSceneBytes; ++i) {
                bytes.push_back(static_cast<char>(SoeSceneByte(b, i)));
            }
        }
        const std::size_t recordsStart = bytes.size();
        for (const SoeRecordWords& record : block.records) {
            for (std::uint32_t word : record.w) {
                AppendSoeU32(bytes, word);
            }
        }
        if (damaged && options.defect == SoeDefect::CutInBlock) {
            // Keeps half of the record bytes: three records are 60 bytes, of which 30 stay, ending
            // inside the second record.
            bytes.resize(recordsStart + (bytes.size() - recordsStart) / 2);
            return bytes;
        }
        // Adds the real count even where the header declares the huge one. The wrong total below
        // is not stored back, so later trailers stay right.
        total += count;
        AppendSoeU32(bytes, 0);
        AppendSoeU32(bytes, static_cast<std::uint32_t>(b));
        AppendSoeU32(bytes, damaged && options.defect == SoeDefect::WrongTrailerTotal ? total + 1 : total);
    }
    return bytes;
}

bool WriteSoeFile(const std::filesystem::path& file, const std::vector<SoeBlock>& blocks,
                  const SoeFileOptions& options) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    return platform::AtomicWriteFile(file, SoeFileBytes(blocks, options));
}

bool WriteSoeFolder(const std::filesystem::path& folder, const std::vector<SoeBlock>& blocks,
                    const SoeFileOptions& options, const std::string& name) {
    return WriteDescriptionFiles(folder, DescriptionFiles{}) && WriteSoeFile(folder / "SOE" / name, blocks, options);
}

std::uint64_t SoeBlockOffset(const std::vector<SoeBlock>& blocks, std::size_t block) {
    // Starts behind the 4-byte head. With two records in block 0, block 1 lies at 4 + 492 + 40 +
    // 12 = 548. An index past the end gives the length of the whole file.
    std::uint64_t offset = 4;
    for (std::size_t b = 0; b < block && b < blocks.size(); ++b) {
        offset += kHeaderBytes + kRecordBytes * blocks[b].records.size() + kTrailerBytes;
    }
    return offset;
}

}  // namespace gen
