/*
 * Writes a synthetic waveform recording as a configuration block and a file of 16-bit sample
 * frames, and works out from the same options what an analysis of it should give. WaveSampleSource
 * turns the tones of each channel into raw counts, while ComputeWaveExpected sums the same tones
 * as phasors and never looks at the samples, so the two sides check each other. WriteWaveRecord
 * runs from configuration through header and frames to the optional text of expected values, which
 * ParseWaveExpected reads back. Both sides rely on one channel order: 0 to 3 are voltages, 4 to 7
 * the matching currents.
 */
#include "tools/gen/WaveRecord.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <complex>
#include <cstring>
#include <fstream>
#include <numeric>
#include <numbers>
#include <sstream>

#include "platform/base/Encoding.h"
#include "platform/base/FileSystem.h"

namespace gen {
namespace {

constexpr double kPi = std::numbers::pi;

// Stores the low byte first on any host. Like the two writers below it only overwrites, so the
// string must already be long enough.
void PutU16(std::string& bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = static_cast<char>(value & 0xff);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

void PutU32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

void PutF32(std::string& bytes, std::size_t at, float value)
{
    // Stores the bit pattern of the float, not a converted number.
    PutU32(bytes, at, std::bit_cast<std::uint32_t>(value));
}

// Samples per channel in a frame: at 60 Hz a cycle is no whole number of samples.
std::uint32_t SamplesPerFrame(const WaveRecordOptions& o)
{
    // The product is taken in 64 bits so that it cannot wrap, and the division drops the fraction:
    // 10 cycles at 6400 samples per second are 1280 samples at 50 Hz, but 1066 at 60 Hz. A nominal
    // frequency of 0 gives 0 samples instead of a division by zero.
    return o.nominalFrequency
               ? static_cast<std::uint32_t>(std::uint64_t(o.cyclesPerFrame) * o.sampleRate / o.nominalFrequency)
               : 0;
}

std::uint32_t FrameSize(const WaveRecordOptions& o)
{
    // Two bytes per sample, plus the 4-byte float that closes each frame. Eight channels of 1280
    // samples make 20484 bytes.
    return kWaveChannels * SamplesPerFrame(o) * 2 + 4;
}

std::string ConfigBlock(const WaveRecordOptions& o)
{
    std::string bytes(kWaveConfigSize, '\0');
    PutU32(bytes, 12, static_cast<std::uint32_t>(o.wiring));
    PutF32(bytes, 16, o.nominalVoltage);
    PutF32(bytes, 20, o.voltageRatio);
    PutF32(bytes, 24, o.currentRatio);
    for (int p = 0; p < 3; ++p) {
        // The phase factors lie 8 bytes apart (60, 68, 76 and 112, 120, 128); the 4 bytes after
        // each stay zero.
        PutF32(bytes, 60 + 8 * p, o.voltageFactor[p]);
        PutF32(bytes, 112 + 8 * p, o.currentFactor[p]);
    }
    PutF32(bytes, 616, o.voltageGain);
    PutF32(bytes, 620, o.currentGain);
    PutF32(bytes, 624, o.voltageGain4);
    PutF32(bytes, 628, o.currentGain4);
    PutU32(bytes, 632, static_cast<std::uint32_t>(o.integrate));
    // Resized only after the fields are in place, so a short configSize cuts the block without any
    // write past its end, and a long one adds zeros.
    bytes.resize(o.configSize, '\0');
    return bytes;
}

// The values in o.header replace what the header says and nothing else; the frames are still
// written from the real options. That lets a test produce a header that disagrees with its data.
std::string Header(const WaveRecordOptions& o)
{
    std::string bytes(kWaveHeaderSize, '\0');
    PutU16(bytes, 4, o.year);
    PutU16(bytes, 6, o.month);
    PutU16(bytes, 10, o.day);
    PutU16(bytes, 12, o.hour);
    PutU16(bytes, 14, o.minute);
    PutU16(bytes, 16, o.second);
    PutU16(bytes, 18, o.millisecond);
    PutU32(bytes, 20, o.header.nominalFrequency.value_or(o.nominalFrequency));
    PutU32(bytes, 24, o.sampleRate);
    PutU32(bytes, 36, o.cyclesPerFrame);
    PutU32(bytes, 40, o.header.channelCount.value_or(kWaveChannels));
    PutU32(bytes, 44, o.header.dataOffset.value_or(kWaveHeaderSize + o.dataGap));
    PutU32(bytes, 48, o.header.frameSize.value_or(FrameSize(o)));
    return bytes;
}

// The tones of a channel summed per order as phasors (sin reference), orders 1..50.
std::array<std::complex<double>, 51> Phasors(const WaveSignal& signal)
{
    std::array<std::complex<double>, 51> phasors{};
    for (const WaveTone& tone : signal.tones) {
        if (tone.order >= 1 && tone.order <= 50) {
            // Tones of one order add as vectors: 3 at 0 degrees and 4 at 90 degrees make 5. Orders
            // outside 1 to 50 are left out of the expected values.
            phasors[tone.order] += std::polar(tone.rms, tone.phaseDegrees * kPi / 180.0);
        }
    }
    return phasors;
}

// std::norm is the squared magnitude, so this is the root of the summed squares; phases between
// different orders do not matter.
double Rms(const std::array<std::complex<double>, 51>& phasors)
{
    double sum = 0.0;
    for (const auto& p : phasors) {
        sum += std::norm(p);
    }
    return std::sqrt(sum);
}

// Counts orders 2 to 40, although the effective value reaches to 50. A fifth harmonic of 3 % with
// a seventh of 1.5 % gives 3.35 %. Without a fundamental the result is 0.
double Thd(const std::array<std::complex<double>, 51>& phasors)
{
    double sum = 0.0;
    for (int h = 2; h <= 40; ++h) {
        sum += std::norm(phasors[h]);
    }
    const double fundamental = std::abs(phasors[1]);
    return fundamental > 0.0 ? 100.0 * std::sqrt(sum) / fundamental : 0.0;
}

double Degrees360(double degrees)
{
    degrees = std::fmod(degrees, 360.0);
    // std::fmod keeps the sign of its argument, so -120 has to be lifted to 240.
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

struct Sequence {
    double positive = 0.0, negative = 0.0, zero = 0.0, zeroUnbalance = 0.0, negativeUnbalance = 0.0;
};

// Splits three phasors into symmetrical components, with b expected 120 degrees behind a.
// Magnitudes of 230, 225 and 230 give a positive component of 228.33 and a zero and a negative one
// of 1.67 each, an unbalance of 0.73 %. With no positive component both unbalances stay 0.
Sequence SequenceOf(const std::complex<double>& a, const std::complex<double>& b, const std::complex<double>& c)
{
    const std::complex<double> turn = std::polar(1.0, 2.0 * kPi / 3.0);
    Sequence s;
    s.zero = std::abs((a + b + c) / 3.0);
    s.positive = std::abs((a + b * turn + c / turn) / 3.0);
    s.negative = std::abs((a + b / turn + c * turn) / 3.0);
    if (s.positive > 0.0) {
        s.zeroUnbalance = 100.0 * s.zero / s.positive;
        s.negativeUnbalance = 100.0 * s.negative / s.positive;
    }
    return s;
}

std::string Number(double value)
{
    std::ostringstream text;
    // The classic locale guarantees a decimal point and no digit grouping, which std::from_chars
    // needs when the text is read back; 17 digits bring back exactly the same double.
    text.imbue(std::locale::classic());
    text.precision(17);
    text << value;
    return text.str();
}

}  // namespace

WaveRecordOptions ThreePhaseWaveRecord(std::uint32_t sampleRate, double seconds, double modulationDepth)
{
    WaveRecordOptions o;
    o.sampleRate = sampleRate;
    // Truncates to whole frames, so a duration shorter than one frame gives none.
    o.frames = static_cast<std::uint64_t>(seconds * o.nominalFrequency / o.cyclesPerFrame);
    const double voltage[3] = {230.0, 225.0, 230.0};
    const double current[3] = {10.0, 10.0, 8.0};
    for (int p = 0; p < 3; ++p) {
        // Each phase trails the one before by 120 degrees. Multiplying the angle by the order
        // shifts the harmonics by the same time, so the phases keep one waveform shape.
        const double angle = -120.0 * p;
        o.signals[p].tones = {{1, voltage[p], angle}, {5, 0.03 * voltage[p], 5 * angle + 10.0},
                              {7, 0.015 * voltage[p], 7 * angle}};
        // Modulation is set on the three phase voltages alone; the currents stay steady.
        o.signals[p].modulationDepth = modulationDepth;
        o.signals[p].modulationHz = 10.0;
        o.signals[4 + p].tones = {{1, current[p], angle - 30.0}, {3, 0.1 * current[p], 3 * angle},
                                  {5, 0.05 * current[p], 5 * angle - 20.0}};
    }
    // The fourth current has a third harmonic and no fundamental, so its expected distortion is 0
    // through the guard in Thd.
    o.signals[7].tones = {{3, 2.6, 0.0}};
    return o;
}

// Gives volts or amperes per raw count. The fourth voltage and current have gains of their own and
// no phase factor. WaveSampleSource divides by this value, so it must match the fields that
// ConfigBlock stores.
double WaveChannelScale(const WaveRecordOptions& o, std::uint32_t channel)
{
    if (channel < 3) {
        return double(o.voltageGain) * kWaveRawScale * o.voltageRatio * o.voltageFactor[channel];
    }
    if (channel == 3) {
        return double(o.voltageGain4) * kWaveRawScale * o.voltageRatio;
    }
    if (channel < 7) {
        return double(o.currentGain) * kWaveRawScale * o.currentRatio * o.currentFactor[channel - 4];
    }
    return double(o.currentGain4) * kWaveRawScale * o.currentRatio;
}

WaveSampleSource::WaveSampleSource(const WaveRecordOptions& options)
    : m_options(options)
    , m_samplesPerFrame(gen::SamplesPerFrame(options))
{
    // The signal repeats after the fewest whole cycles that are whole samples too.
    const std::uint32_t common =
        options.nominalFrequency ? std::gcd(options.sampleRate, options.nominalFrequency) : 0;
    // At 6400 samples per second, 50 Hz has the common divisor 50, so 128 samples hold 1 cycle; 60
    // Hz has 20, so 320 samples hold 3 cycles. With a nominal frequency of 0 the tables stay empty
    // and Fill writes zeros.
    const std::uint32_t period = common ? options.sampleRate / common : 0;
    const std::uint32_t cycles = common ? options.nominalFrequency / common : 0;
    for (std::uint32_t ch = 0; ch < kWaveChannels; ++ch) {
        const double scale = WaveChannelScale(options, ch);
        m_cycle[ch].assign(period, options.signals[ch].dc / scale);
        for (const WaveTone& tone : options.signals[ch].tones) {
            // Tones are given as effective values, so the sine's peak is the square root of 2
            // times that, turned into counts by the scale.
            const double peak = std::sqrt(2.0) * tone.rms / scale;
            const double phase = tone.phaseDegrees * kPi / 180.0;
            for (std::uint32_t n = 0; n < period; ++n) {
                m_cycle[ch][n] += peak * std::sin(2.0 * kPi * tone.order * cycles * n / period + phase);
            }
        }
    }
}

// Works from the absolute sample number, so a channel can be filled in pieces of any size without
// a jump between them. The out buffer must hold count samples.
void WaveSampleSource::Fill(std::uint32_t channel, std::uint64_t first, std::size_t count, std::int16_t* out) const
{
    const WaveSignal& signal = m_options.signals[channel];
    const std::vector<double>& cycle = m_cycle[channel];
    const bool modulated = signal.modulationDepth != 0.0 && signal.modulationHz != 0.0;
    const double step = 2.0 * kPi * signal.modulationHz / m_options.sampleRate;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t n = first + i;
        double value = cycle.empty() ? 0.0 : cycle[n % cycle.size()];
        if (modulated) {
            // The modulation uses n itself and not the position in the table, because its period
            // need not fit the table. It scales the whole signal, the DC part included.
            value *= 1.0 + signal.modulationDepth * std::sin(step * double(n));
        }
        // Limits the value to the 16-bit range, so too large a signal is clipped at the ends
        // instead of wrapping to the other sign.
        out[i] = static_cast<std::int16_t>(std::clamp(std::lround(value), -32768L, 32767L));
    }
}

bool WriteWaveRecord(const std::filesystem::path& folder, const WaveRecordOptions& options)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path base = folder / platform::ToPath(options.baseName);
    if (!platform::AtomicWriteFile(std::filesystem::path(base).concat(options.cfgExtension), ConfigBlock(options))) {
        return false;
    }
    // A record without data ends here with success, and no expected values are written for it
    // either.
    if (!options.writeData) {
        return true;
    }
    std::ofstream data(std::filesystem::path(base).concat(options.dataExtension), std::ios::binary | std::ios::trunc);
    // The gap is filled with 0xEE and not with zeros, so samples read from a wrong offset show up
    // as -4370.
    data << Header(options) << std::string(options.dataGap, '\xee');
    const WaveSampleSource source(options);
    const std::uint32_t m = source.SamplesPerFrame();
    const std::uint32_t frameSize = FrameSize(options);
    constexpr std::uint64_t kFramesPerWrite = 64;
    std::string buffer;
    std::vector<std::int16_t> samples(m);
    // Writes up to 64 frames at a time to bound the memory: 100 frames go out as 64 and 36. A
    // failed stream ends the loop early.
    for (std::uint64_t frame = 0; frame < options.frames && data; frame += kFramesPerWrite) {
        const std::uint64_t count = std::min(kFramesPerWrite, options.frames - frame);
        buffer.assign(count * frameSize, '\0');
        for (std::uint64_t f = 0; f < count; ++f) {
            const std::size_t at = f * frameSize;
            for (std::uint32_t ch = 0; ch < kWaveChannels; ++ch) {
                // Frames follow each other without a gap in the sample numbers, even at 60 Hz,
                // where a frame holds no whole number of cycles.
                source.Fill(ch, (frame + f) * m, m, samples.data());
                for (std::uint32_t i = 0; i < m; ++i) {
                    // A frame holds all samples of channel 0, then all of channel 1, and so on;
                    // the channels are not interleaved.
                    PutU16(buffer, at + (std::size_t(ch) * m + i) * 2, static_cast<std::uint16_t>(samples[i]));
                }
            }
            PutF32(buffer, at + frameSize - 4, options.frameValue);
        }
        data.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    }
    // Closing flushes the last bytes, so the check after it also catches a write that fails only
    // then.
    data.close();
    if (!data) {
        return false;
    }
    return !options.writeExpected || platform::AtomicWriteFile(std::filesystem::path(base).concat(".expected"),
                                     FormatWaveExpected(ComputeWaveExpected(options)));
}

namespace {

// Relative voltage change (%) of a sinusoidal modulation that gives an instantaneous
// flicker of 1, 230 V on 50 Hz (IEC 61000-4-15, table 1).
struct FlickerPoint {
    double hz;
    double percent;
};
constexpr FlickerPoint kUnitFlicker[] = {
    {0.5, 2.325}, {1.0, 1.397}, {1.5, 1.067}, {2.0, 0.879},  {2.5, 0.747},  {3.0, 0.645},  {3.5, 0.564},
    {4.0, 0.497}, {4.5, 0.442}, {5.0, 0.396}, {5.5, 0.357},  {6.0, 0.325},  {6.5, 0.3},    {7.0, 0.28},
    {7.5, 0.265}, {8.0, 0.256}, {8.8, 0.25},  {9.5, 0.254},  {10.0, 0.261}, {10.5, 0.271}, {11.0, 0.283},
    {11.5, 0.298}, {12.0, 0.314}, {13.0, 0.351},
};

// Gives the short-term flicker of a steady sinusoidal modulation. It is known only for 50 Hz and
// the modulation frequencies in the table; there is no interpolation, and any other case returns
// 0.
double SteadyPst(const WaveSignal& signal, std::uint32_t nominalFrequency)
{
    if (signal.modulationDepth <= 0.0 || nominalFrequency != 50) {
        return 0.0;
    }
    const FlickerPoint* found = std::find_if(std::begin(kUnitFlicker), std::end(kUnitFlicker),
                                             [&](const FlickerPoint& p) { return std::fabs(p.hz - signal.modulationHz) < 1e-9; });
    if (found == std::end(kUnitFlicker)) {
        return 0.0;
    }
    // A depth d swings the voltage between 1 - d and 1 + d, a change of 2d or 200d percent. At 10
    // Hz a depth of 0.001305 gives 0.261 %, the table's unit change.
    const double change = 200.0 * signal.modulationDepth;
    // With constant flicker all percentile levels are equal, so the weights of the Pst formula
    // simply add up to 0.5096. The unit change therefore gives 0.714, and the result grows in
    // proportion to the change.
    return std::sqrt(0.0314 + 0.0525 + 0.0657 + 0.28 + 0.08) * change / found->percent;
}

}  // namespace

// Derives the expected values from the tones and DC parts alone. Modulation enters just the
// flicker and the starting fluctuation; the other values describe the unmodulated signal. The
// phase loop must run first, since the line voltages, totals and energies build on its results.
WaveExpected ComputeWaveExpected(const WaveRecordOptions& o)
{
    WaveExpected e;
    std::array<std::array<std::complex<double>, 51>, 4> voltage, current;
    for (int p = 0; p < 4; ++p) {
        voltage[p] = Phasors(o.signals[p]);
        current[p] = Phasors(o.signals[4 + p]);
    }
    const double reference = std::arg(voltage[0][1]) * 180.0 / kPi;
    for (int p = 0; p < 4; ++p) {
        WavePhaseExpected& x = e.phase[p];
        const double voltageDc = o.signals[p].dc, currentDc = o.signals[4 + p].dc;
        // DC adds to the harmonics as a root of squares, like one more order.
        x.voltageRms = std::hypot(Rms(voltage[p]), voltageDc);
        x.currentRms = std::hypot(Rms(current[p]), currentDc);
        x.voltageDc = std::fabs(voltageDc);
        x.currentDc = std::fabs(currentDc);
        double weighted = 0.0, total = 0.0;
        for (int h = 1; h <= 50; ++h) {
            weighted += double(h) * h * std::norm(current[p][h]);
            total += std::norm(current[p][h]);
        }
        // The sum of squared currents weighted by the squared order, over the plain sum. Currents
        // of 10, 1 and 0.5 A at orders 1, 3 and 5 give 115.25 / 101.25 = 1.138.
        x.currentKFactor = total > 0.0 ? weighted / total : 0.0;
        // Starts with the DC power; the loop below adds each order's share.
        x.activePower = voltageDc * currentDc;
        x.voltageThd = Thd(voltage[p]);
        x.currentThd = Thd(current[p]);
        for (int h = 1; h <= 50; ++h) {
            x.voltageHarmonic[h] = std::abs(voltage[p][h]);
            x.currentHarmonic[h] = std::abs(current[p][h]);
            // Power of an order: U I cos(phi_U - phi_I) = Re(U conj(I)).
            x.activePower += (voltage[p][h] * std::conj(current[p][h])).real();
        }
        x.voltagePhase1 = Degrees360(std::arg(voltage[p][1]) * 180.0 / kPi - reference);
        x.apparentPower = x.voltageRms * x.currentRms;
        // Everything in the apparent power that is not active, distortion included. Rounding can
        // push the difference just below zero when the two are equal, hence the lower limit.
        x.reactivePower = std::sqrt(std::max(0.0, x.apparentPower * x.apparentPower - x.activePower * x.activePower));
        x.powerFactor = x.apparentPower > 0.0 ? x.activePower / x.apparentPower : 0.0;
        // Compares the fundamentals alone, whereas powerFactor above covers all orders and DC.
        x.displacementPowerFactor = std::cos(std::arg(voltage[p][1]) - std::arg(current[p][1]));
        if (p < 3) {
            x.pst = SteadyPst(o.signals[p], o.nominalFrequency);
            const double step = std::fabs(230.0 - x.voltageRms) / 230.0;
            // Deviations from 230 V up to 0.2 % count as none. A 225 V phase with harmonics of 3 %
            // and 1.5 % has 225.13 V and so gives 2.12 %. A modulated phase gets 0.
            x.startFluctuation = o.signals[p].modulationDepth == 0.0 && step > 0.002 ? step * 100.0 : 0.0;
        }
    }
    e.frequency = o.nominalFrequency;
    for (int p = 0; p < 3; ++p) {
        std::array<std::complex<double>, 51> line;
        for (int h = 0; h <= 50; ++h) {
            // Subtracts the next phase order by order, with the third wrapping round to the first.
            // Parts that are equal in both phases, such as third harmonics in step, cancel.
            line[h] = voltage[p][h] - voltage[(p + 1) % 3][h];
        }
        e.phase[p].lineVoltageRms = Rms(line);
    }
    for (int p = 0; p < 3; ++p) {
        e.totalActivePower += e.phase[p].activePower;
        e.totalReactivePower += e.phase[p].reactivePower;
    }
    // Combined from the total active and reactive power, so it can be smaller than the sum of the
    // phases' apparent powers.
    e.totalApparentPower = std::hypot(e.totalActivePower, e.totalReactivePower);
    const Sequence v = SequenceOf(voltage[0][1], voltage[1][1], voltage[2][1]);
    const Sequence i = SequenceOf(current[0][1], current[1][1], current[2][1]);
    e.voltagePositive = v.positive;
    e.voltageNegative = v.negative;
    e.voltageZero = v.zero;
    e.voltageZeroUnbalance = v.zeroUnbalance;
    e.voltageNegativeUnbalance = v.negativeUnbalance;
    e.currentPositive = i.positive;
    e.currentNegative = i.negative;
    e.currentZero = i.zero;
    e.currentZeroUnbalance = i.zeroUnbalance;
    e.currentNegativeUnbalance = i.negativeUnbalance;

    // An interval is 0.2 seconds in whole cycles, rounded: 10 at 50 Hz and 12 at 60 Hz.
    const std::uint32_t cyclesPerInterval = static_cast<std::uint32_t>(o.nominalFrequency * 0.2 + 0.5);
    if (cyclesPerInterval > 0 && o.nominalFrequency > 0) {
        // The integer division drops an unfinished interval: 7 frames of 5 cycles at 50 Hz are 35
        // cycles, so 3 intervals and 0.6 seconds. The energies cover just these seconds.
        e.intervals = o.frames * o.cyclesPerFrame / cyclesPerInterval;
        e.seconds = double(e.intervals) * cyclesPerInterval / o.nominalFrequency;
    }
    const double hours = e.seconds / 3600.0;
    for (int p = 0; p < 3; ++p) {
        e.activeEnergy[p] = e.phase[p].activePower * hours;
        e.apparentEnergy[p] = e.phase[p].apparentPower * hours;
    }
    // Index 3 holds the total here, not the fourth channel as in the phase array.
    e.activeEnergy[3] = e.totalActivePower * hours;
    e.apparentEnergy[3] = e.totalApparentPower * hours;
    return e;
}

// Writes one "name=value" line per quantity. Harmonics of zero are left out, so a reader must take
// a missing harmonic as 0. The line voltage, the starting fluctuation and the flicker exist for
// the first three phases only.
std::string FormatWaveExpected(const WaveExpected& e)
{
    std::string text;
    const auto line = [&text](const std::string& name, double value) { text += name + "=" + Number(value) + "\n"; };
    line("intervals", double(e.intervals));
    line("seconds", e.seconds);
    for (int p = 0; p < 4; ++p) {
        const WavePhaseExpected& x = e.phase[p];
        const std::string prefix = "phase" + std::to_string(p) + ".";
        line(prefix + "voltageRms", x.voltageRms);
        line(prefix + "currentRms", x.currentRms);
        if (p < 3) {
            line(prefix + "lineVoltageRms", x.lineVoltageRms);
        }
        line(prefix + "voltageThd", x.voltageThd);
        line(prefix + "currentThd", x.currentThd);
        line(prefix + "voltageDc", x.voltageDc);
        line(prefix + "currentDc", x.currentDc);
        line(prefix + "currentKFactor", x.currentKFactor);
        for (int h = 1; h <= 50; ++h) {
            if (x.voltageHarmonic[h] > 0.0) {
                line(prefix + "voltageHarmonic" + std::to_string(h), x.voltageHarmonic[h]);
            }
            if (x.currentHarmonic[h] > 0.0) {
                line(prefix + "currentHarmonic" + std::to_string(h), x.currentHarmonic[h]);
            }
        }
        line(prefix + "voltagePhase1", x.voltagePhase1);
        line(prefix + "activePower", x.activePower);
        line(prefix + "reactivePower", x.reactivePower);
        line(prefix + "apparentPower", x.apparentPower);
        line(prefix + "powerFactor", x.powerFactor);
        line(prefix + "displacementPowerFactor", x.displacementPowerFactor);
        if (p < 3) {
            line(prefix + "startFluctuation", x.startFluctuation);
            line(prefix + "pst", x.pst);
        }
    }
    line("frequency", e.frequency);
    line("total.activePower", e.totalActivePower);
    line("total.reactivePower", e.totalReactivePower);
    line("total.apparentPower", e.totalApparentPower);
    line("voltage.positive", e.voltagePositive);
    line("voltage.negative", e.voltageNegative);
    line("voltage.zero", e.voltageZero);
    line("voltage.zeroUnbalance", e.voltageZeroUnbalance);
    line("voltage.negativeUnbalance", e.voltageNegativeUnbalance);
    line("current.positive", e.currentPositive);
    line("current.negative", e.currentNegative);
    line("current.zero", e.currentZero);
    line("current.zeroUnbalance", e.currentZeroUnbalance);
    line("current.negativeUnbalance", e.currentNegativeUnbalance);
    for (int p = 0; p < 4; ++p) {
        const std::string prefix = p < 3 ? "phase" + std::to_string(p) + "." : std::string("total.");
        line(prefix + "activeEnergy", e.activeEnergy[p]);
        line(prefix + "apparentEnergy", e.apparentEnergy[p]);
    }
    return text;
}

// Reads the text back into a map. Lines without "=" or without a number right after it are
// skipped, text behind the number is ignored, and a repeated name keeps its last value.
std::map<std::string, double> ParseWaveExpected(std::string_view text)
{
    std::map<std::string, double> values;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t equals = line.find('=');
        double value = 0.0;
        if (equals != std::string::npos &&
            std::from_chars(line.data() + equals + 1, line.data() + line.size(), value).ec == std::errc()) {
            values[line.substr(0, equals)] = value;
        }
    }
    return values;
}

}  // namespace gen
