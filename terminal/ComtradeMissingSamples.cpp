#include "terminal/ComtradeMissingSamples.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

constexpr std::size_t kVoltageChannels = 4;

const char* ChannelName(std::size_t channel)
{
    static const char* const kNames[kComtradeSampledChannels] = {"U1", "U2", "U3", "U4", "I1", "I2", "I3", "I4"};
    return kNames[channel];
}

bool HasValue(float value)
{
    return !std::isnan(value);
}

}  // namespace

ComtradeRecordStatus ComtradeMissingSamplesStatus(const std::filesystem::path& dataFile,
                                                  const std::array<std::span<const float>, kComtradeSampledChannels>& channels)
{
    std::array<bool, kComtradeSampledChannels> lacking{};
    for (std::size_t c = 0; c < channels.size(); ++c) {
        lacking[c] = !std::all_of(channels[c].begin(), channels[c].end(), HasValue);
    }
    if (std::none_of(lacking.begin(), lacking.end(), [](bool l) { return l; })) {
        return {};
    }
    const bool voltageHeld = std::any_of(channels.begin(), channels.begin() + kVoltageChannels,
                                         [](std::span<const float> samples) {
                                             return std::any_of(samples.begin(), samples.end(), HasValue);
                                         });
    if (!voltageHeld) {
        return ComtradeRecordStatus::Damaged(dataFile, ComtradeDamage::NoVoltageValue);
    }
    std::string names;
    for (std::size_t c = 0; c < channels.size(); ++c) {
        if (lacking[c]) {
            names += (names.empty() ? "" : ", ") + std::string(ChannelName(c));
        }
    }
    std::size_t samples = 0;
    for (const std::span<const float> channel : channels) {
        samples = std::max(samples, channel.size());
    }
    std::int64_t missing = 0;
    for (std::size_t i = 0; i < samples; ++i) {
        missing += std::any_of(channels.begin(), channels.end(),
                               [i](std::span<const float> channel) { return i < channel.size() && !HasValue(channel[i]); })
                       ? 1
                       : 0;
    }
    return ComtradeRecordStatus::Damaged(dataFile, ComtradeDamage::SamplesMissing, missing, 0, names);
}
