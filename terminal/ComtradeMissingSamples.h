#pragma once
// Samples a transient record's recorder did not measure: written as the COMTRADE
// layout's missing-value code, read as no value (not a number). Such a sample is
// drawn as a gap, gives its cycle no RMS value and takes no part in an event's
// figures. A record holding some is shown and read with the rest, and its status
// names them ("20 samples missing in U1, I1": the sample instants at which one of the
// named channels has no value); a record whose voltage channels hold no value at all
// holds no event and is damaged. Their words are rows of the damages' table
// (ComtradeRecordStatus).

#include <array>
#include <filesystem>
#include <span>

#include "terminal/ComtradeRecordStatus.h"

inline constexpr std::size_t kComtradeSampledChannels = 8;  // U1-U4, I1-I4

// The status the samples of the record's channels (U1-U4, I1-I4, each as read) give
// it, the data file being the one named: read when every sample has a value.
ComtradeRecordStatus ComtradeMissingSamplesStatus(const std::filesystem::path& dataFile,
                                                  const std::array<std::span<const float>, kComtradeSampledChannels>& channels);
