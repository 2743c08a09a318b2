/*
 * Finds the two files of a record and turns their raw bytes into values that can be checked.
 * ParseConfig and ParseHeader take the bytes as they come; GradeConfig and CheckHeader then decide
 * whether the values can be used. CheckHeader also fills the layout, and ChunkBytes relies on it:
 * an unchecked frame size of 0 would be a division by zero there. No state is kept between calls.
 */
#include "lib/recordpool/RecordFiles.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

#include "platform/base/DataFile.h"
#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"

namespace sampolyx {
namespace {

// Puts the value together byte by byte, lowest first, so neither the host's byte order nor the
// alignment of p matters: 0x34 0x12 gives 0x1234.
std::uint16_t U16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t U32(const unsigned char* p)
{
    // Each byte is widened before its shift; a plain unsigned char would become an int, whose sign
    // bit a shift by 24 can reach.
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

float F32(const unsigned char* p)
{
    return std::bit_cast<float>(U32(p));
}

// Splits a file name at its last "."; nothing when it has none.
std::optional<std::pair<std::string, std::string>> SplitName(const std::string& name)
{
    // The last dot counts and stays with the extension: "a.b.cfg" gives "a.b" and ".cfg".
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return std::nullopt;
    }
    return std::make_pair(name.substr(0, dot), name.substr(dot));
}

std::int32_t I32(const unsigned char* p)
{
    return static_cast<std::int32_t>(U32(p));
}

// The wiring codes the terminals write.
constexpr std::int32_t kWiringCodes[] = {1, 2, 17, 33, 34, 35, 49, 50};
constexpr float kMaxUsualRatio = 1e6f;
constexpr float kMinUsualFactor = 0.5f;
constexpr float kMaxUsualFactor = 2.0f;

bool IsPositive(float value)
{
    // The comparison alone would let infinity through.
    return std::isfinite(value) && value > 0.0f;
}

}  // namespace

RecordConfig ParseConfig(const ConfigBlock& block)
{
    const unsigned char* b = block.data();
    RecordConfig c;
    c.voltageRatio = F32(b + 20);
    c.currentRatio = F32(b + 24);
    for (int p = 0; p < 3; ++p) {
        // The factors of the phases lie 8 bytes apart: voltage at 60, 68 and 76, current at 112,
        // 120 and 128.
        c.voltageFactor[p] = F32(b + 60 + 8 * p);
        c.currentFactor[p] = F32(b + 112 + 8 * p);
    }
    c.voltageGain = F32(b + 616);
    c.currentGain = F32(b + 620);
    c.voltageGain4 = F32(b + 624);
    c.currentGain4 = F32(b + 628);
    return c;
}

ConfigGrade GradeConfig(const ConfigBlock& block)
{
    const RecordConfig c = ParseConfig(block);
    const std::int32_t wiring = I32(block.data() + 12);
    const bool knownWiring = std::find(std::begin(kWiringCodes), std::end(kWiringCodes), wiring) != std::end(kWiringCodes);
    const auto factors = {c.voltageFactor[0], c.voltageFactor[1], c.voltageFactor[2],
                          c.currentFactor[0], c.currentFactor[1], c.currentFactor[2]};
    const auto fourthGainUsable = [](float gain) { return std::isfinite(gain) && gain >= 0.0f; };
    // Tested before the usual ranges, so the comparisons further down only see finite numbers.
    if (!knownWiring || !IsPositive(c.voltageRatio) || !IsPositive(c.currentRatio) || !IsPositive(c.voltageGain) ||
        !IsPositive(c.currentGain) || !fourthGainUsable(c.voltageGain4) || !fourthGainUsable(c.currentGain4) ||
        !std::all_of(factors.begin(), factors.end(), IsPositive)) {
        return ConfigGrade::Damaged;
    }
    const std::int32_t integrate = I32(block.data() + 632);
    const bool usualFactors = std::all_of(factors.begin(), factors.end(), [](float factor) {
        return factor >= kMinUsualFactor && factor <= kMaxUsualFactor;
    });
    // The limits themselves still count as usual: a factor of exactly 0.5 or 2 and a ratio of
    // exactly 1,000,000 grade as Sound.
    if (!usualFactors || c.voltageRatio > kMaxUsualRatio || c.currentRatio > kMaxUsualRatio ||
        (integrate != 0 && integrate != 1)) {
        return ConfigGrade::Unusual;
    }
    return ConfigGrade::Sound;
}

RecordHeader ParseHeader(const unsigned char* b)
{
    // The last field ends at byte 51, so the buffer must hold all kHeaderSize bytes. Bytes 8 and
    // 9, between month and day, are not read.
    RecordHeader h;
    h.year = U16(b + 4);
    h.month = U16(b + 6);
    h.day = U16(b + 10);
    h.hour = U16(b + 12);
    h.minute = U16(b + 14);
    h.second = U16(b + 16);
    h.millisecond = U16(b + 18);
    h.nominalFrequency = U32(b + 20);
    h.sampleRate = U32(b + 24);
    h.cyclesPerFrame = U32(b + 36);
    h.channelCount = U32(b + 40);
    h.dataOffset = U32(b + 44);
    h.frameSize = U32(b + 48);
    return h;
}

RecordError CheckHeader(const RecordHeader& h, std::uint64_t fileSize, RecordLayout& layout)
{
    layout = RecordLayout{};
    if (h.channelCount != kRecordChannels) {
        return RecordError::BadChannelCount;
    }
    // Rounds to the nearest whole cycle: 50 Hz gives 10, 60 Hz gives 12, and 2 Hz gives 0, which
    // is refused.
    const std::uint64_t cyclesPerInterval = static_cast<std::uint64_t>(h.nominalFrequency * 0.2 + 0.5);
    if (h.nominalFrequency == 0 || cyclesPerInterval == 0) {
        return RecordError::BadNominalFrequency;
    }
    // The rates are fixed, so at 60 Hz a cycle is no whole number of samples; a 200 ms
    // interval must be, for it is what the computation is fed.
    const std::uint64_t samplesPerCycle = h.sampleRate / h.nominalFrequency;
    // At 10240 samples per second and 60 Hz a cycle has 170.67 samples, but 12 cycles have exactly
    // 2048, so the rate passes.
    if (samplesPerCycle == 0 || cyclesPerInterval * h.sampleRate % h.nominalFrequency != 0) {
        return RecordError::BadSampleRate;
    }
    if (h.cyclesPerFrame == 0) {
        return RecordError::BadCyclesPerFrame;
    }
    const std::uint64_t samplesPerFrame = std::uint64_t(h.cyclesPerFrame) * h.sampleRate / h.nominalFrequency;
    const std::uint64_t intervalPoints = cyclesPerInterval * h.sampleRate / h.nominalFrequency;
    // The limit on samplesPerFrame is tested first, which keeps the product after it from
    // overflowing and the casts to 32 bits below from cutting anything off. Example: 16 cycles at
    // 12800 samples per second and 50 Hz make 4096 samples, so a frame must have 8 * 4096 * 2 + 4
    // = 65540 bytes.
    if (samplesPerFrame > kMaxChunkBytes || intervalPoints > kMaxChunkBytes ||
        h.frameSize != kRecordChannels * samplesPerFrame * 2 + 4 || h.frameSize > kMaxChunkBytes) {
        return RecordError::BadFrameSize;
    }
    // An offset beyond the file's end would make the unsigned subtraction for the frame count wrap
    // round to a huge number.
    if (h.dataOffset < kHeaderSize || h.dataOffset > fileSize) {
        return RecordError::BadDataOffset;
    }
    layout.samplesPerCycle = static_cast<std::uint32_t>(samplesPerCycle);
    layout.samplesPerFrame = static_cast<std::uint32_t>(samplesPerFrame);
    layout.cyclesPerInterval = static_cast<std::uint32_t>(cyclesPerInterval);
    layout.intervalPoints = static_cast<std::uint32_t>(intervalPoints);
    // A partial frame at the end is not counted. NoFrames is the one refusal that returns a filled
    // layout; the others leave it zeroed.
    layout.frames = (fileSize - h.dataOffset) / h.frameSize;
    return layout.frames > 0 ? RecordError::None : RecordError::NoFrames;
}

std::uint64_t ChunkBytes(const RecordHeader& h, const RecordLayout& layout)
{
    const std::uint64_t framesPerChunk = kMaxChunkBytes / h.frameSize;
    // A unit is a minute of intervals (300 x W cycles) that is also whole frames.
    const std::uint64_t w = layout.cyclesPerInterval;
    // With 10 cycles per interval and 16 per frame this is lcm(3000, 80) = 6000 cycles, or 375
    // frames. Of frames of 65540 bytes 511 fit in a chunk, which is cut back to 375.
    const std::uint64_t cycles = std::lcm(300 * w, std::lcm(w, std::uint64_t(h.cyclesPerFrame)));
    const std::uint64_t unitFrames = cycles / h.cyclesPerFrame;
    if (unitFrames > 0 && unitFrames <= framesPerChunk) {
        return (framesPerChunk - framesPerChunk % unitFrames) * h.frameSize;
    }
    return std::max<std::uint64_t>(framesPerChunk, 1) * h.frameSize;
}

std::optional<std::string> FindRecordPair(const std::filesystem::path& folder)
{
    const auto entries = platform::ListSorted(folder);
    // The sorted order of the outer loop decides which pair wins; a ".cfg" without a partner does
    // not end the search.
    for (const auto& entry : entries) {
        std::error_code error;
        // With an error code the query does not throw; an entry that cannot be examined counts as
        // no directory and is judged by its name.
        if (entry.is_directory(error)) {
            continue;
        }
        const auto split = SplitName(platform::PathToUtf8(entry.path().filename()));
        if (!split || split->second != ".cfg") {
            continue;
        }
        for (const auto& partner : entries) {
            if (partner.is_directory(error)) {
                continue;
            }
            const auto other = SplitName(platform::PathToUtf8(partner.path().filename()));
            if (other && other->second == ".data" && other->first == split->first) {
                return split->first;
            }
        }
    }
    return std::nullopt;
}

bool ReadConfig(const std::filesystem::path& file, ConfigBlock& block)
{
    const platform::DataFile config(file);
    // A longer file passes too, as only its first bytes are read.
    return config.ReadAt(0, block.data(), block.size()) == block.size();
}

}  // namespace sampolyx
