#pragma once
// Why a raw waveform record cannot be opened, as the record-analysis library tells it
// (one of kSampolyxFault...), with the file at fault: the record's folder, its
// configuration or its data file; and the sentence that names both for the user.

#include <string>

#include "lib/recordpool/Sampolyx.h"

struct WaveRecordFault {
    int fault = kSampolyxFaultNone;
    std::wstring file;

    bool operator==(const WaveRecordFault&) const = default;
};

// "<file> ...: why", in the user's language.
std::wstring WaveRecordFaultText(const WaveRecordFault& fault);
