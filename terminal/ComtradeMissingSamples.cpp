/*
 * Works out from a record's eight sampled channels which values were not measured, and turns that
 * into the record's status. Add gathers two channel masks and a count of instants, and Status
 * reads them without changing them, so batches can be added one after another before it is asked.
 */
#include "terminal/ComtradeMissingSamples.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "terminal/FloatBlocks.h"

namespace {

// Bits 0 to 3, in the channel order of the names below.
constexpr std::uint8_t kVoltageChannelBits = 0x0F;  // U1-U4

const char* MissingSamplesChannelName(std::size_t channel)
{
    static const char* const kNames[kComtradeSampledChannels] = {"U1", "U2", "U3", "U4", "I1", "I2", "I3", "I4"};
    return kNames[channel];
}

// Only not-a-number means missing; zero and infinity count as measured.
bool HasValue(float value)
{
    return !std::isnan(value);
}

}  // namespace

void CComtradeMissingTally::Add(const std::array<std::span<const float>, kComtradeSampledChannels>& channels)
{
    // Only instants present in all channels are counted; one empty channel leaves nothing to add.
    std::size_t samples = channels[0].size();
    for (const std::span<const float> channel : channels) {
        samples = std::min(samples, channel.size());
    }
    // Most records have every value: each channel is looked at whole first.
    if (std::all_of(channels.begin(), channels.end(),
                    [samples](std::span<const float> channel) {
                        return !AnyFloatIn(channel.first(samples), NotANumberLanes);
                    })) {
        AddMeasured(samples);
        return;
    }
    for (std::size_t i = 0; i < samples; ++i) {
        std::uint8_t missing = 0;
        for (std::size_t c = 0; c < kComtradeSampledChannels; ++c) {
            // U1 and I1 missing at one instant set bits 0 and 4, giving 0x11.
            missing |= static_cast<std::uint8_t>(HasValue(channels[c][i]) ? 0 : 1u << c);
        }
        Add(missing);
    }
}

ComtradeRecordStatus CComtradeMissingTally::Status(const std::filesystem::path& dataFile) const
{
    // Also the result when no instant was added, so an empty record is not reported as lacking
    // voltage.
    if (m_Lacking == 0) {
        return {};
    }
    // Tested before the names are gathered: a single measured value in any voltage channel is
    // enough to go on to the list of channels.
    if ((m_Measured & kVoltageChannelBits) == 0) {
        return ComtradeRecordStatus::Damaged(dataFile, ComtradeDamage::NoVoltageValue);
    }
    std::string names;
    for (std::size_t c = 0; c < kComtradeSampledChannels; ++c) {
        if ((m_Lacking & (1u << c)) != 0) {
            names += (names.empty() ? "" : ", ") + std::string(MissingSamplesChannelName(c));
        }
    }
    // The count is of instants, not values: 20 instants lacking both U1 and I1 give 20, not 40.
    return ComtradeRecordStatus::Damaged(dataFile, ComtradeDamage::SamplesMissing, m_Instants, 0, names);
}

ComtradeRecordStatus ComtradeMissingSamplesStatus(const std::filesystem::path& dataFile,
                                                  const std::array<std::span<const float>, kComtradeSampledChannels>& channels)
{
    CComtradeMissingTally tally;
    tally.Add(channels);
    return tally.Status(dataFile);
}
