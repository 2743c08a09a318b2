#include "waverecord/WaveRecordFault.h"

#include "waverecord/WaveText.h"

namespace {

// The sentence of fault N is text kFirstFaultText - 1 + N, each with the file's field.
constexpr unsigned kFirstFaultText = 10871;  // "%s 中没有录波记录：……"

}  // namespace

std::wstring WaveRecordFaultText(const WaveRecordFault& fault)
{
    const int known = fault.fault >= kSampolyxFaultNoPair && fault.fault <= kSampolyxFaultLast ? fault.fault
                                                                                              : kSampolyxFaultRejected;
    return WaveFillField(WaveText(kFirstFaultText - 1 + static_cast<unsigned>(known)), fault.file);
}
