#pragma once
// Samples a transient record's recorder did not measure: written as the COMTRADE
// layout's missing-value code, read as no value (not a number). Such a sample is
// drawn as a gap, gives its cycle no RMS value and takes no part in an event's
// figures. A record holding some is shown and read with the rest, and its status
// names them ("20 samples missing in U1, I1": the sample instants at which one of the
// named channels has no value); a record whose voltage channels hold no value at all
// holds no event and is damaged. Their words are rows of the damages' table
// (ComtradeRecordStatus). The full reading of a record and the open's look at it
// count them by the one tally below, so both give the record the same status.

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>

#include "terminal/ComtradeRecordStatus.h"

inline constexpr std::size_t kComtradeSampledChannels = 8;  // U1-U4, I1-I4

// What the samples of a record's channels (U1-U4, I1-I4) tell of values not measured,
// told sample instant by sample instant, or a run of instants at a time.
class CComtradeMissingTally {
public:
    // One instant: bit c set where channel c has no value.
    void Add(std::uint8_t missing)
    {
        m_Lacking |= missing;
        m_Measured |= static_cast<std::uint8_t>(~missing);
        m_Instants += missing != 0 ? 1 : 0;
    }
    // `instants` at which every channel has its value.
    void AddMeasured(std::uint64_t instants)
    {
        if (instants != 0) {
            m_Measured = 0xFF;
        }
    }
    // The channels' samples as read (each as long as the others), no value being not a number.
    void Add(const std::array<std::span<const float>, kComtradeSampledChannels>& channels);
    // The status they give the record, the data file being the one named: read when
    // every sample has a value.
    ComtradeRecordStatus Status(const std::filesystem::path& dataFile) const;

private:
    std::uint8_t m_Lacking = 0;   // channels some of whose samples have no value
    std::uint8_t m_Measured = 0;  // channels some of whose samples have one
    std::int64_t m_Instants = 0;  // instants at which a channel has no value
};

// The status the samples of the record's channels (U1-U4, I1-I4, each as read) give
// it, the data file being the one named: read when every sample has a value.
ComtradeRecordStatus ComtradeMissingSamplesStatus(const std::filesystem::path& dataFile,
                                                  const std::array<std::span<const float>, kComtradeSampledChannels>& channels);
