// Power of one phase, totals over phases 1..3, the three-wire (two-wattmeter)
// total, symmetrical components with unbalance, and displacement power factor.
#include "lib/compute/ZvInternal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace zv {
namespace {

// A third of the same shortened 2 pi as kTwoPi below, 6.2831852 / 3, in radians.
constexpr double kThirdTurn = 2.094395066666667; // 120 degrees
constexpr double kPi = 3.1415926;
constexpr double kTwoPi = 6.2831852;
// Half the square root of three. ThreeWirePower uses it to turn the sum of two line voltage times
// current products into three-phase apparent power.
constexpr double kCos30 = 0.866025403785;

// Duration of one RMS window in hours: energy accumulates power over the
// window it was measured in.
double WindowHours(const rms_record& rms, float sampleRate)
{
    // Samples divided by samples per second give seconds, then hours: a window of 2000 samples at
    // 10000 Hz is 0.2 s, about 0.0000556 h. A rate of zero or less yields 0, so the energies
    // become 0 instead of dividing by zero.
    return sampleRate > 0.0f ? double(rms.window) / sampleRate / 3600.0 : 0.0;
}

// An angle difference brought into (-pi, pi].
double WrappedAngle(double radians)
{
    // The remainder lies in [-pi, pi], so the next line moves the lower end up and half a turn has
    // a single representation. For example, 3.5 becomes 3.5 - 6.2832 = -2.7832.
    double wrapped = std::remainder(radians, 2.0 * std::numbers::pi);
    return wrapped <= -std::numbers::pi ? wrapped + 2.0 * std::numbers::pi : wrapped;
}

int Sign(int64_t value)
{
    return (value > 0) - (value < 0);
}

struct Phasor {
    double re = 0.0;
    double im = 0.0;
    void Add(double magnitude, double angle)
    {
        re += magnitude * std::cos(angle);
        im += magnitude * std::sin(angle);
    }
    double Magnitude() const { return std::hypot(re, im); }
};

// A component below a thousandth of its phase has no angle (0). Any other
// takes its full-quadrant angle in [0, 360): a small real part does not snap
// it to +90 or -90 degrees.
float AngleDegrees(const Phasor& p, double threshold)
{
    // Both parts must be small; one large part is enough to define an angle. With a threshold of 0
    // the strict comparison fails and atan2 decides, which also gives 0 for a zero phasor.
    if (std::fabs(p.re) < threshold && std::fabs(p.im) < threshold)
        return 0.0f;
    double angle = std::atan2(p.im, p.re);
    if (angle < 0.0)
        angle += kTwoPi;
    const float degrees = static_cast<float>(angle * 180.0 / kPi);
    // An angle just below zero can round up to exactly 360 as a float: -1e-9 rad becomes
    // 359.99999994 degrees, stored as 360. The subtraction turns that into 0 and keeps the range
    // half open.
    return degrees < 360.0f ? degrees : degrees - 360.0f;
}

// Writes magnitudes, unbalance and angles of one set of three phases into
// sequence[base..base+4] and sequence[angleBase..angleBase+2].
void Sequence(harmonic_record* const* phases, float* sequence, int base, int angleBase, bool on)
{
    if (!on) {
        std::fill(sequence + base, sequence + base + 5, 0.0f);
        return;
    }
    double magnitude[3];
    double angle[3];
    for (int p = 0; p < 3; ++p) {
        const harmonic_record* record = phases[p];
        // An absent phase takes part with magnitude 0, and the division by three below stays the
        // same.
        const bool has = record && record->harmonic_count > 0;
        magnitude[p] = has ? record->harmonic[0] : 0.0;
        // Must still be in radians, as HarmonicAnalyse leaves it. HarmonicReferencePhases rewrites
        // the phases in degrees, so the sequence components have to be computed before it runs.
        angle[p] = has ? record->phase[0] : 0.0;
    }
    Phasor zero, positive, negative;
    zero.Add(magnitude[0], angle[0]);
    zero.Add(magnitude[1], angle[1]);
    zero.Add(magnitude[2], angle[2]);
    // Turning phase 2 forward and phase 3 back by 120 degrees lines up a set that lies at 0, -120
    // and +120. Three phases of 230 then add to 690, or 230 after the division, while the zero and
    // negative sums cancel. The negative sequence uses the opposite turns and responds to the
    // reversed phase order.
    positive.Add(magnitude[0], angle[0]);
    positive.Add(magnitude[1], angle[1] + kThirdTurn);
    positive.Add(magnitude[2], angle[2] - kThirdTurn);
    negative.Add(magnitude[0], angle[0]);
    negative.Add(magnitude[1], angle[1] - kThirdTurn);
    negative.Add(magnitude[2], angle[2] + kThirdTurn);
    for (Phasor* p : {&zero, &positive, &negative}) {
        p->re /= 3.0;
        p->im /= 3.0;
    }
    const double pos = positive.Magnitude();
    const double neg = negative.Magnitude();
    const double zer = zero.Magnitude();
    sequence[base + 0] = static_cast<float>(pos);
    sequence[base + 1] = static_cast<float>(neg);
    sequence[base + 2] = static_cast<float>(zer);
    // The ratios come in the order zero, then negative, unlike the magnitudes above them. A
    // negative component of 4.6 against a positive one of 230 gives 2 %. Without a positive
    // component both ratios are 0.
    sequence[base + 3] = pos != 0.0 ? static_cast<float>(100.0 * zer / pos) : 0.0f;
    sequence[base + 4] = pos != 0.0 ? static_cast<float>(100.0 * neg / pos) : 0.0f;
    // Sequence k (zero, positive, negative) uses phase k+1's magnitude for its threshold.
    sequence[angleBase + 0] = AngleDegrees(positive, magnitude[1] / 1000.0);
    sequence[angleBase + 1] = AngleDegrees(negative, magnitude[2] / 1000.0);
    sequence[angleBase + 2] = AngleDegrees(zero, magnitude[0] / 1000.0);
}

} // namespace

// Both harmonic records must have been built already, because their counts size the arrays here.
// The four records are only pointed to, so they must outlive this one, and PowerFree leaves them
// alone.
void PowerSetup(power_record& record, harmonic_record* voltageHarmonic, harmonic_record* currentHarmonic,
                rms_record* voltageRms, rms_record* currentRms)
{
    // Has to come first, as it wipes every field. It also overwrites array pointers without
    // releasing them, so a record that was set up before needs PowerFree first.
    std::memset(&record, 0, sizeof record);
    // The smaller count keeps the loop in PowerRun inside the arrays of both harmonic records.
    record.order_count = std::min(voltageHarmonic->harmonic_count, currentHarmonic->harmonic_count);
    record.harmonic_power = new float[size_t(std::max(record.order_count, 0))]();
    record.phase_difference = new float[size_t(std::max(record.order_count, 0))]();
    record.harmonic_power_percent = new float[size_t(std::max(record.order_count, 0))]();
    record.harmonic_power_on = 1;
    record.power_on = 1;
    record.voltage_harmonic = voltageHarmonic;
    record.current_harmonic = currentHarmonic;
    record.voltage_rms = voltageRms;
    record.current_rms = currentRms;
}

void PowerClear(power_record& record)
{
    // Starts from an all-zero record and carries over only what must survive, so a field not
    // copied here is reset. A new owning pointer or link must be added to this list or it is lost.
    // Both switches come out on, whatever they were before.
    power_record cleared{};
    cleared.order_count = record.order_count;
    cleared.harmonic_power = record.harmonic_power;
    cleared.phase_difference = record.phase_difference;
    cleared.harmonic_power_percent = record.harmonic_power_percent;
    cleared.harmonic_power_on = 1;
    cleared.power_on = 1;
    cleared.voltage_harmonic = record.voltage_harmonic;
    cleared.current_harmonic = record.current_harmonic;
    cleared.voltage_rms = record.voltage_rms;
    cleared.current_rms = record.current_rms;
    const size_t orders = size_t(std::max(record.order_count, 0));
    std::fill(cleared.harmonic_power, cleared.harmonic_power + orders, 0.0f);
    std::fill(cleared.phase_difference, cleared.phase_difference + orders, 0.0f);
    std::fill(cleared.harmonic_power_percent, cleared.harmonic_power_percent + orders, 0.0f);
    record = cleared;
}

// Nulling the pointers makes a second call harmless. The order count stays, so PowerClear and
// PowerRun must not be used on the record again until PowerSetup has allocated new arrays.
void PowerFree(power_record& record)
{
    delete[] record.harmonic_power;
    delete[] record.phase_difference;
    delete[] record.harmonic_power_percent;
    record.harmonic_power = record.phase_difference = record.harmonic_power_percent = nullptr;
}

namespace {

struct BlockSums {
    int64_t products = 0;
    int64_t voltages = 0;
    int64_t currents = 0;
};

// Forced inlining puts the loop body into each of the two wrappers below, so that each is compiled
// with its own wrapper's instruction set.
inline __attribute__((always_inline)) BlockSums SumProductsLoop(const int32_t* u, const int32_t* i, int32_t samples)
{
    BlockSums sums;
    for (int32_t n = 0; n < samples; ++n) {
        // Widened before multiplying: two samples of 100000 already give 10000000000, beyond 32
        // bits.
        sums.products += int64_t(u[n]) * i[n];
        sums.voltages += u[n];
        sums.currents += i[n];
    }
    return sums;
}

BlockSums SumProductsBaseline(const int32_t* u, const int32_t* i, int32_t samples)
{
    return SumProductsLoop(u, i, samples);
}

ZV_AVX2 BlockSums SumProductsAvx2(const int32_t* u, const int32_t* i, int32_t samples)
{
    return SumProductsLoop(u, i, samples);
}

// The sums of the products and of the samples of a block.
BlockSums SumProducts(const int32_t* u, const int32_t* i, int32_t samples)
{
    // The sums are integers, so both variants return identical results and the choice affects
    // speed only.
    return UseAvx2() ? SumProductsAvx2(u, i, samples) : SumProductsBaseline(u, i, samples);
}

} // namespace

// Runs after the RMS and harmonic records of the same block are filled, with the harmonic phases
// still in radians. Needs at least one sample, since the active power is a mean over the block.
void PowerRun(power_record& record, float powerScale, const int32_t* u, const int32_t* i, int32_t samples,
              float sampleRate)
{
    const rms_record& urms = *record.voltage_rms;
    const rms_record& irms = *record.current_rms;
    const int32_t windows = urms.window_count;
    record.window_count = windows;
    if (!record.power_on) {
        for (float* values : {record.p, record.q, record.s, record.active_energy, record.reactive_energy,
                              record.apparent_energy, record.power_factor})
            std::fill(values, values + windows, 0.0f);
        return;
    }
    const double x = powerScale;
    const BlockSums sums = SumProducts(u, i, samples);
    const int64_t sum = sums.products;
    const int64_t sumU = sums.voltages;
    const int64_t sumI = sums.currents;
    // One active power for the whole block: each window below gets this same value, while its
    // apparent power comes from its own RMS values.
    const double p = x * double(sum) * urms.scale * irms.scale / samples;
    const double hours = WindowHours(urms, sampleRate);
    for (int32_t w = 0; w < windows; ++w) {
        // A window the current record does not have counts as zero current, so its array is not
        // read past its count.
        const double s = x * urms.rms[w] * (w < irms.window_count ? irms.rms[w] : 0.0f);
        const double q2 = s * s - p * p;
        double q = 0.0;
        double pf = 0.0;
        if (q2 < 0.0) {
            // Rounding made |P| a little larger than S: no reactive part, and
            // the power factor keeps the direction of the active power.
            pf = p < 0.0 ? -1.0 : 1.0;
        } else if (s != 0.0) {
            // With S = 500 and P = 300 this gives Q = 400 and a power factor of 0.6. The root is
            // never negative, so Q does not tell a leading current from a lagging one.
            q = std::sqrt(q2);
            pf = p / s;
        }
        record.p[w] = static_cast<float>(p);
        record.q[w] = static_cast<float>(q);
        record.s[w] = static_cast<float>(s);
        record.power_factor[w] = static_cast<float>(pf);
        // Energy of this window alone; nothing is added to earlier values. 1000 W over 0.2 s is
        // about 0.056 Wh.
        record.active_energy[w] = static_cast<float>(p * hours);
        record.reactive_energy[w] = static_cast<float>(q * hours);
        record.apparent_energy[w] = static_cast<float>(s * hours);
    }

    const harmonic_record& uh = *record.voltage_harmonic;
    const harmonic_record& ih = *record.current_harmonic;
    if (record.harmonic_power_on) {
        record.harmonic_power_sum = 0.0f;
        record.harmonic_power_percent_sum = 0.0f;
        double p1 = 0.0;
        for (int32_t h = 1; h <= record.order_count; ++h) {
            // Current minus voltage, so a lagging current gives a negative angle. Phases of 6.2
            // and 0.1 differ by 6.1, which wraps to about -0.183.
            const double delta = WrappedAngle(double(ih.phase[h - 1]) - uh.phase[h - 1]);
            const double ph = x * std::cos(delta) * uh.harmonic[h - 1] * ih.harmonic[h - 1];
            if (h == 1)
                p1 = ph;
            // The first pass sets p1, so order 1 is 100 % and later orders are relative to it. The
            // sign is kept: -20 W against 1000 W is -2 %.
            const double share = p1 != 0.0 ? 100.0 * ph / p1 : 0.0;
            record.phase_difference[h - 1] = static_cast<float>(delta);
            record.harmonic_power[h - 1] = static_cast<float>(ph);
            record.harmonic_power_percent[h - 1] = static_cast<float>(share);
            // Both sums cover the orders above the fundamental only.
            if (h >= 2) {
                record.harmonic_power_sum += static_cast<float>(ph);
                record.harmonic_power_percent_sum += static_cast<float>(share);
            }
        }
    }
    // The DC records hold magnitudes; the power takes the signs of the two offsets.
    record.dc_power = static_cast<float>(Sign(sumU) * Sign(sumI)) * uh.dc * ih.dc;
    const double p1 = record.order_count > 0 ? record.harmonic_power[0] : 0.0;
    record.dc_power_percent = p1 != 0.0 ? static_cast<float>(100.0 * record.dc_power / p1) : 0.0f;
}

// PowerRun must have handled the three phases first. Phase 1 sets the number of windows and their
// duration for all of them.
void PowerTotals(item_record& item, float sampleRate)
{
    const power_record* phase = item.power;
    const int32_t windows = std::min(phase[0].window_count, int32_t(ZV_MAX_WINDOWS));
    const double hours = phase[0].voltage_rms ? WindowHours(*phase[0].voltage_rms, sampleRate) : 0.0;
    for (int32_t w = 0; w < windows; ++w) {
        double p = 0.0, q = 0.0, ep = 0.0, eq = 0.0;
        for (int k = 0; k < 3; ++k) {
            if (w >= phase[k].window_count)
                continue;
            p += phase[k].p[w];
            q += phase[k].q[w];
            ep += phase[k].active_energy[w];
            eq += phase[k].reactive_energy[w];
        }
        // Built from the summed P and Q, not by adding the phases' S. Phases with (P, Q) of (300,
        // 400), (300, 0) and (300, 0) give about 985, whereas their own S values add to 1100.
        const double s = std::sqrt(p * p + q * q);
        item.total_p[w] = static_cast<float>(p);
        item.total_q[w] = static_cast<float>(q);
        item.total_s[w] = static_cast<float>(s);
        item.total_active_energy[w] = static_cast<float>(ep);
        item.total_reactive_energy[w] = static_cast<float>(eq);
        item.total_apparent_energy[w] = static_cast<float>(s * hours);
        if (s != 0.0)
            item.total_power_factor[w] = static_cast<float>(p / s);
    }
    item.total_count = windows;
}

void SequenceComponents(item_record& item, bool voltages, bool currents)
{
    Sequence(item.voltage_harmonic, item.sequence, ZV_SEQ_V_POSITIVE, ZV_SEQ_V_POSITIVE_ANGLE, voltages);
    Sequence(item.current_harmonic, item.sequence, ZV_SEQ_I_POSITIVE, ZV_SEQ_I_POSITIVE_ANGLE, currents);
}

void DisplacementPowerFactor(item_record& item)
{
    for (int k = 0; k < 4; ++k) {
        const harmonic_record* u = item.voltage_harmonic[k];
        const harmonic_record* i = item.current_harmonic[k];
        // The cosine is even, so the order of the subtraction does not matter, but the phases must
        // still be in radians. A channel lacking either record keeps its earlier value.
        if (u && i && u->harmonic_count > 0 && i->harmonic_count > 0)
            item.displacement_power_factor[k] = static_cast<float>(std::cos(double(u->phase[0]) - i->phase[0]));
    }
}

void ThreeWirePower(callback_node* node, const int32_t* u1, const int32_t* i1, const int32_t* u2,
                    const int32_t*, const int32_t*, const int32_t* i3, const int32_t*, const int32_t*,
                    int32_t samples)
{
    item_record& item = *node->owner;
    if (samples <= 0)
        return;
    int64_t a = 0;
    int64_t b = 0;
    for (int32_t n = 0; n < samples; ++n) {
        a += int64_t(u1[n]) * i1[n];
        b += int64_t(u2[n]) * i3[n];
    }
    a /= samples;
    b /= samples;
    // Only the first RMS window is used, and the scales of the first voltage and first current
    // channel apply to both products, so the other channels used must share them.
    const rms_record& ru1 = *item.voltage_rms[0];
    const rms_record& ru2 = *item.voltage_rms[1];
    const rms_record& ri1 = *item.current_rms[0];
    const rms_record& ri3 = *item.current_rms[2];
    const double p = double(a - b) * ru1.scale * ri1.scale;
    // For a balanced load at 400 V and 10 A this is (4000 + 4000) x 0.866 = 6928, the same as the
    // square root of three times 400 x 10.
    const double s = (double(ri3.rms[0]) * ru2.rms[0] + double(ri1.rms[0]) * ru1.rms[0]) * kCos30;
    const double q2 = s * s - p * p;
    node->p = static_cast<float>(p);
    node->s = static_cast<float>(s);
    node->q = q2 > 0.0 ? static_cast<float>(std::sqrt(q2)) : 0.0f;
    if (s != 0.0)
        node->power_factor = static_cast<float>(p / s);
    // These are the window 0 slots that PowerTotals also writes, so whichever runs last determines
    // the totals.
    item.total_p[0] = node->p;
    item.total_s[0] = node->s;
    item.total_q[0] = node->q;
    item.total_power_factor[0] = node->power_factor;
}

} // namespace zv
