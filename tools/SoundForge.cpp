// SoundForge: synthesises every sound effect the game plays and writes each one as a
// 16-bit PCM mono 44100 Hz WAV file.
//
//   SoundForge OUTDIR
//
// The build runs it once, so the game ships no recorded audio. Every sound draws its noise from
// its own fixed-seed generator, so the files are byte-identical from run to run and do not depend
// on the order in which the sounds are made. Each sound is built from a few small parts (plucked
// strings, swept noise, struck modes, brass-like tones), then cleaned up the same way: DC removed,
// faded in and out so playback never clicks, and normalised to its own peak level. The levels
// leave headroom for the sounds that play together (a release with a power arrow, a hit on top of
// a release's tail, a hit with the victory tune), so the mix never clips at full volume.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace tvm {
namespace {

constexpr int kSampleRate = 44100;
constexpr double kSampleRateD = 44100.0;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kTargetPeak = 0.70794578438413791;  // -3 dBFS

using Buffer = std::vector<double>;

// SplitMix64: small, fast and defined down to the bit, so the noise is the same with every
// compiler and standard library.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    double bipolar() { return range(-1.0, 1.0); }
    // Uniform on a logarithmic scale: right for picking pitches.
    double logRange(double lo, double hi) { return lo * std::pow(hi / lo, uniform()); }

private:
    std::uint64_t next()
    {
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    std::uint64_t state_;
};

// Topology-preserving state-variable filter: stays stable while its cutoff is swept every sample.
class Svf {
public:
    struct Out {
        double low;
        double band;
        double high;
    };

    Svf(double freq, double q) { set(freq, q); }

    void set(double freq, double q)
    {
        const double f = std::clamp(freq, 10.0, kSampleRateD * 0.45);
        g_ = std::tan(kPi * f / kSampleRateD);
        k_ = 1.0 / q;
        a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
    }

    Out process(double x)
    {
        const double v3 = x - ic2_;
        const double v1 = a1_ * ic1_ + g_ * a1_ * v3;
        const double v2 = ic2_ + g_ * v1;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return {v2, v1, x - k_ * v1 - v2};
    }

    double low(double x) { return process(x).low; }
    double band(double x) { return process(x).band; }
    double high(double x) { return process(x).high; }

private:
    double g_ = 0.0;
    double k_ = 1.0;
    double a1_ = 1.0;
    double ic1_ = 0.0;
    double ic2_ = 0.0;
};

// A struck resonance: one decaying sine of a modal sound.
struct Mode {
    double freq;
    double decay;  // seconds for the amplitude to fall by e
    double amp;
};

Buffer makeBuffer(double seconds)
{
    return Buffer(static_cast<std::size_t>(std::lround(seconds * kSampleRateD)), 0.0);
}

std::size_t sampleAt(double seconds)
{
    return static_cast<std::size_t>(std::max(0L, std::lround(seconds * kSampleRateD)));
}

double secondsOf(std::size_t sample) { return static_cast<double>(sample) / kSampleRateD; }

double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Rises smoothly from 0 to 1 over [0, 1].
double smoothStep(double x)
{
    const double c = std::clamp(x, 0.0, 1.0);
    return c * c * (3.0 - 2.0 * c);
}

// A hump that is 0 at both ends and 1 at `peak` (a fraction of the length).
double hump(double x, double peak)
{
    if (x <= 0.0 || x >= 1.0) {
        return 0.0;
    }
    const double s = x < peak ? x / peak : (1.0 - x) / (1.0 - peak);
    return std::sin(0.5 * kPi * s) * std::sin(0.5 * kPi * s);
}

// Band-limited sawtooth step correction (polyBLEP), so bright low tones do not alias.
double polyBlep(double phase, double inc)
{
    if (phase < inc) {
        const double t = phase / inc;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - inc) {
        const double t = (phase - 1.0) / inc;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

class SawOsc {
public:
    double next(double freq)
    {
        const double inc = std::clamp(freq / kSampleRateD, 1e-6, 0.49);
        const double value = 2.0 * phase_ - 1.0 - polyBlep(phase_, inc);
        phase_ += inc;
        if (phase_ >= 1.0) {
            phase_ -= 1.0;
        }
        return value;
    }

private:
    double phase_ = 0.0;
};

void addModes(Buffer& buf, double start, const std::vector<Mode>& modes, double amp, double attack = 0.0005)
{
    const std::size_t first = sampleAt(start);
    for (const Mode& mode : modes) {
        const std::size_t len = std::min(buf.size() - std::min(buf.size(), first), sampleAt(mode.decay * 9.0));
        const double w = kTwoPi * mode.freq / kSampleRateD;
        for (std::size_t i = 0; i < len; ++i) {
            const double t = secondsOf(i);
            const double env = std::exp(-t / mode.decay) * smoothStep(t / attack);
            buf[first + i] += amp * mode.amp * env * std::sin(w * static_cast<double>(i));
        }
    }
}

// A sine whose pitch glides exponentially from f0 to f1 while it decays: thuds, knocks and pops.
void addDrop(Buffer& buf, double start, double f0, double f1, double glide, double decay, double amp)
{
    const std::size_t first = sampleAt(start);
    const std::size_t len = std::min(buf.size() - std::min(buf.size(), first), sampleAt(decay * 9.0));
    double phase = 0.0;
    for (std::size_t i = 0; i < len; ++i) {
        const double t = secondsOf(i);
        const double freq = f1 + (f0 - f1) * std::exp(-t / glide);
        buf[first + i] += amp * std::exp(-t / decay) * smoothStep(t / 0.0008) * std::sin(phase);
        phase += kTwoPi * freq / kSampleRateD;
    }
}

// Filtered noise with an exponential decay: the body of hits and cracks.
void addNoiseBurst(Buffer& buf, Rng& rng, double start, double decay, double lowCut, double highCut, double amp)
{
    const std::size_t first = sampleAt(start);
    const std::size_t len = std::min(buf.size() - std::min(buf.size(), first), sampleAt(decay * 9.0));
    Svf hp(lowCut, 0.707);
    Svf lp(highCut, 0.707);
    for (std::size_t i = 0; i < len; ++i) {
        const double t = secondsOf(i);
        const double env = std::exp(-t / decay) * smoothStep(t / 0.0007);
        buf[first + i] += amp * env * lp.low(hp.high(rng.bipolar()));
    }
}

// Band-passed noise whose centre sweeps up to `fPeak` and back down: air moving past the ear.
void addWhoosh(Buffer& buf, Rng& rng, double start, double duration, double fLow, double fPeak, double q, double amp,
               double peakAt = 0.35)
{
    const std::size_t first = sampleAt(start);
    const std::size_t len = std::min(buf.size() - std::min(buf.size(), first), sampleAt(duration));
    Svf bp(fLow, q);
    for (std::size_t i = 0; i < len; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(len);
        const double shape = hump(x, peakAt);
        bp.set(fLow + (fPeak - fLow) * shape, q);
        buf[first + i] += amp * shape * bp.band(rng.bipolar()) * 2.0;
    }
}

// Karplus-Strong plucked string: the bow string's twang.
void addPluck(Buffer& buf, Rng& rng, double start, double freq, double decay, double amp, double brightness)
{
    const std::size_t first = sampleAt(start);
    const std::size_t len = std::min(buf.size() - std::min(buf.size(), first), sampleAt(decay * 8.0));
    const std::size_t period = static_cast<std::size_t>(std::lround(kSampleRateD / freq));
    std::vector<double> line(period);
    Svf shaper(1500.0 + 6000.0 * brightness, 0.707);
    for (double& v : line) {
        v = shaper.low(rng.bipolar());
    }
    // Per-period loss chosen so the string falls by e in `decay` seconds.
    const double loss = std::exp(-1.0 / (decay * freq));
    double previous = 0.0;
    for (std::size_t i = 0; i < len; ++i) {
        const std::size_t k = i % period;
        const double out = line[k];
        line[k] = loss * 0.5 * (out + previous);
        previous = out;
        buf[first + i] += amp * out * smoothStep(secondsOf(i) / 0.001);
    }
}

// A bell or chime: near-harmonic partials, the higher ones dying faster.
void addBell(Buffer& buf, double start, double freq, double decay, double amp)
{
    addModes(buf, start,
             {{freq, decay, 1.0},
              {freq * 2.0, decay * 0.55, 0.35},
              {freq * 3.01, decay * 0.35, 0.15},
              {freq * 4.23, decay * 0.22, 0.08}},
             amp, 0.002);
}

// A brass-like note built from harmonics whose brightness opens with the attack.
void addBrass(Buffer& buf, Rng& rng, double start, double duration, double freq, double amp, double brightness)
{
    const std::size_t first = sampleAt(start);
    const std::size_t release = sampleAt(0.12);
    const std::size_t len = std::min(buf.size() - std::min(buf.size(), first), sampleAt(duration) + release);
    const std::size_t held = sampleAt(duration);
    const int harmonics = std::max(1, static_cast<int>(11000.0 / freq));
    const double vibratoPhase = rng.range(0.0, kTwoPi);
    double phase = 0.0;
    for (std::size_t i = 0; i < len; ++i) {
        const double t = secondsOf(i);
        const double attack = smoothStep(t / 0.04);
        const double tail = i < held ? 1.0 : 0.5 + 0.5 * std::cos(kPi * secondsOf(i - held) / secondsOf(release));
        const double env = attack * tail * (0.85 + 0.15 * std::exp(-t / 0.08));
        const double bright = 1.0 + brightness * (0.55 * attack + 0.6 * std::exp(-t / 0.09)) * tail;
        const double vibrato = 1.0 + 0.004 * smoothStep((t - 0.12) / 0.2) * std::sin(kTwoPi * 5.3 * t + vibratoPhase);
        phase += kTwoPi * freq * vibrato / kSampleRateD;
        // sin(k x) by the Chebyshev recurrence: one sine and one cosine per sample for all harmonics.
        const double s1 = std::sin(phase);
        const double c2 = 2.0 * std::cos(phase);
        double sPrev = 0.0;
        double sCur = s1;
        double sum = 0.0;
        for (int k = 1; k <= harmonics; ++k) {
            sum += sCur * std::exp(-(k - 1) / bright) / k;
            const double sNext = c2 * sCur - sPrev;
            sPrev = sCur;
            sCur = sNext;
        }
        buf[first + i] += amp * env * sum;
    }
}

// Removes the DC offset that asymmetric sources (saturation, thuds) leave behind.
void removeDc(Buffer& buf)
{
    const double r = std::exp(-kTwoPi * 18.0 / kSampleRateD);
    double xPrev = 0.0;
    double yPrev = 0.0;
    for (double& v : buf) {
        const double y = v - xPrev + r * yPrev;
        xPrev = v;
        yPrev = y;
        v = y;
    }
}

void normalise(Buffer& buf)
{
    double peak = 0.0;
    for (const double v : buf) {
        peak = std::max(peak, std::abs(v));
    }
    if (peak > 0.0) {
        for (double& v : buf) {
            v *= kTargetPeak / peak;
        }
    }
}

// Removes DC, fades both ends (no click when playback starts or stops) and normalises the peak.
void finish(Buffer& buf, double fadeIn, double fadeOut)
{
    removeDc(buf);
    const std::size_t in = std::min(buf.size(), sampleAt(fadeIn));
    const std::size_t out = std::min(buf.size(), sampleAt(fadeOut));
    for (std::size_t i = 0; i < in; ++i) {
        buf[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(in));
    }
    for (std::size_t i = 0; i < out; ++i) {
        buf[buf.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(out));
    }
    normalise(buf);
}

// Folds the last `overlap` seconds back over the start with an equal-power crossfade, so the
// sound repeats seamlessly when looped; the result is `overlap` shorter than the input.
void makeLoop(Buffer& buf, double overlap)
{
    const std::size_t n = sampleAt(overlap);
    const std::size_t length = buf.size() - n;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(n);
        buf[i] = buf[i] * std::sin(0.5 * kPi * x) + buf[length + i] * std::cos(0.5 * kPi * x);
    }
    buf.resize(length);
}

// ---- The sounds ----------------------------------------------------------------------------

Buffer makeClick()
{
    Rng rng(0xC11C);
    Buffer buf = makeBuffer(0.045);
    addModes(buf, 0.0, {{2350.0, 0.006, 1.0}, {4120.0, 0.003, 0.45}}, 1.0, 0.0003);
    addNoiseBurst(buf, rng, 0.0, 0.0015, 2500.0, 9000.0, 0.5);
    finish(buf, 0.0003, 0.01);
    return buf;
}

Buffer makeArrowCast()
{
    Rng rng(0xA770C);
    Buffer buf = makeBuffer(0.75);
    addNoiseBurst(buf, rng, 0.0, 0.002, 1500.0, 8000.0, 0.5);
    addPluck(buf, rng, 0.0, 128.0, 0.11, 0.9, 0.7);
    addPluck(buf, rng, 0.0, 256.5, 0.04, 0.25, 0.4);
    addWhoosh(buf, rng, 0.03, 0.55, 450.0, 2600.0, 1.6, 0.55, 0.3);
    finish(buf, 0.0005, 0.05);
    return buf;
}

Buffer makeArrowHit()
{
    Rng rng(0xA4417);
    Buffer buf = makeBuffer(0.5);
    addDrop(buf, 0.0, 170.0, 55.0, 0.03, 0.07, 1.0);
    addNoiseBurst(buf, rng, 0.0, 0.025, 60.0, 700.0, 1.2);
    addNoiseBurst(buf, rng, 0.0, 0.006, 900.0, 2500.0, 0.35);
    // A short "ugh": a low buzzing voice through two vowel formants.
    const std::size_t first = sampleAt(0.045);
    const std::size_t len = sampleAt(0.3);
    SawOsc voice;
    Svf f1(620.0, 5.0);
    Svf f2(1080.0, 6.0);
    Svf f3(2450.0, 8.0);
    for (std::size_t i = 0; i < len; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(len);
        const double pitch = 125.0 - 30.0 * x + 2.0 * rng.bipolar();
        const double src = voice.next(pitch);
        const double v = f1.band(src) + 0.6 * f2.band(src) + 0.2 * f3.band(src);
        buf[first + i] += 0.55 * hump(x, 0.12) * v;
    }
    finish(buf, 0.0005, 0.04);
    return buf;
}

Buffer makeWaterSplash()
{
    Rng rng(0x5917A5);
    Buffer buf = makeBuffer(1.1);
    addNoiseBurst(buf, rng, 0.0, 0.11, 200.0, 3200.0, 1.0);
    addNoiseBurst(buf, rng, 0.01, 0.22, 2500.0, 12000.0, 0.35);
    addDrop(buf, 0.0, 260.0, 120.0, 0.02, 0.05, 0.6);
    // Bubbles: each one rings at a pitch that rises as it shrinks.
    for (int b = 0; b < 34; ++b) {
        const double when = 0.02 + 0.75 * std::pow(rng.uniform(), 1.8);
        const double f0 = rng.logRange(450.0, 2600.0);
        const double decay = rng.range(0.006, 0.022);
        const double amp = rng.range(0.15, 0.45) * (1.0 - 0.8 * when);
        const std::size_t first = sampleAt(when);
        const std::size_t len = std::min(buf.size() - first, sampleAt(decay * 7.0));
        double phase = 0.0;
        for (std::size_t i = 0; i < len; ++i) {
            const double t = secondsOf(i);
            buf[first + i] += amp * std::exp(-t / decay) * smoothStep(t / 0.001) * std::sin(phase);
            phase += kTwoPi * f0 * (1.0 + 25.0 * t) / kSampleRateD;
        }
    }
    finish(buf, 0.001, 0.08);
    return buf;
}

Buffer makeStoneHit()
{
    Rng rng(0x570E);
    Buffer buf = makeBuffer(0.6);
    addNoiseBurst(buf, rng, 0.0, 0.004, 1800.0, 14000.0, 0.45);
    addModes(buf, 0.0,
             {{1660.0, 0.07, 0.6}, {2730.0, 0.055, 0.5}, {3910.0, 0.04, 0.35}, {5270.0, 0.03, 0.25},
              {7120.0, 0.018, 0.2}},
             1.0);
    addModes(buf, 0.0, {{265.0, 0.03, 0.5}, {430.0, 0.022, 0.3}}, 1.0);
    // Grit and chips scattering after the crack.
    double when = 0.03;
    for (int g = 0; g < 9; ++g) {
        when += rng.range(0.015, 0.05);
        const double f = rng.logRange(2000.0, 6500.0);
        const double level = rng.range(0.06, 0.22) * std::exp(-when / 0.2);
        addModes(buf, when, {{f, rng.range(0.004, 0.01), 1.0}, {f * 1.57, 0.004, 0.5}}, level);
        addNoiseBurst(buf, rng, when, 0.002, 2500.0, 12000.0, level * 0.6);
    }
    finish(buf, 0.0003, 0.05);
    return buf;
}

struct Note {
    double start;
    double duration;
    double midi;
    double amp;
};

Buffer makeGameOver()
{
    Rng rng(0x6A3E0);
    Buffer buf = makeBuffer(2.05);
    // A measured, lower cadence that settles on a held major chord.
    const std::array notes{
        Note{0.00, 0.20, 55.0, 0.9}, Note{0.24, 0.20, 60.0, 0.9}, Note{0.48, 0.20, 64.0, 0.9},
        Note{0.72, 0.16, 62.0, 0.8}, Note{0.92, 0.92, 60.0, 0.8}, Note{0.92, 0.92, 64.0, 0.6},
        Note{0.92, 0.92, 67.0, 0.55}, Note{0.92, 0.92, 48.0, 0.6},
    };
    for (const Note& n : notes) {
        addBrass(buf, rng, n.start, n.duration, midiToHz(n.midi), n.amp, 2.2);
    }
    // A soft timpani-like roll under the final chord.
    addDrop(buf, 0.92, 110.0, 98.0, 0.05, 0.35, 0.5);
    finish(buf, 0.001, 0.25);
    return buf;
}

Buffer makeVictory()
{
    Rng rng(0x51C7);
    Buffer buf = makeBuffer(2.2);
    // Quick rising triplets an octave higher, brighter brass, then a chord with sparkling bells.
    const std::array notes{
        Note{0.00, 0.09, 72.0, 0.8}, Note{0.11, 0.09, 76.0, 0.8}, Note{0.22, 0.09, 79.0, 0.8},
        Note{0.33, 0.16, 84.0, 0.9}, Note{0.51, 0.08, 79.0, 0.7}, Note{0.62, 1.1, 84.0, 0.8},
        Note{0.62, 1.1, 76.0, 0.6}, Note{0.62, 1.1, 79.0, 0.6}, Note{0.62, 1.1, 72.0, 0.6},
    };
    for (const Note& n : notes) {
        addBrass(buf, rng, n.start, n.duration, midiToHz(n.midi), n.amp, 4.5);
    }
    const std::array sparkle{91.0, 96.0, 100.0, 103.0, 100.0, 96.0, 103.0};
    for (std::size_t i = 0; i < sparkle.size(); ++i) {
        addBell(buf, 0.64 + 0.11 * static_cast<double>(i), midiToHz(sparkle[i]), 0.25, 0.22);
    }
    finish(buf, 0.001, 0.3);
    return buf;
}

Buffer makeDevilCry()
{
    Rng rng(0xDE71);
    Buffer buf = makeBuffer(1.35);
    // Growl: a low, rough voice with jittering pitch and loudness, driven into saturation.
    {
        const std::size_t len = sampleAt(0.75);
        SawOsc voice;
        SawOsc sub;
        Svf rough(28.0, 0.7);
        Svf f1(520.0, 4.0);
        Svf f2(880.0, 5.0);
        Svf f3(2400.0, 6.0);
        for (std::size_t i = 0; i < len; ++i) {
            const double x = static_cast<double>(i) / static_cast<double>(len);
            const double r = rough.low(rng.bipolar()) * 6.0;
            const double pitch = 68.0 * (1.0 + 0.2 * x) * (1.0 + 0.25 * r);
            const double src = voice.next(pitch) + 0.5 * sub.next(pitch * 0.5);
            double v = f1.band(src) + 0.7 * f2.band(src) + 0.3 * f3.band(src) + 0.05 * rng.bipolar();
            v = std::tanh(2.5 * v * (1.0 + 0.6 * r));
            buf[i] += 0.6 * hump(x, 0.2) * v;
        }
    }
    // Shriek: rises, wavers and falls, with breath in it.
    {
        const std::size_t first = sampleAt(0.45);
        const std::size_t len = sampleAt(0.85);
        SawOsc voice;
        Svf f1(850.0, 6.0);
        Svf f2(1900.0, 7.0);
        Svf f3(3100.0, 8.0);
        for (std::size_t i = 0; i < len; ++i) {
            const double x = static_cast<double>(i) / static_cast<double>(len);
            const double t = secondsOf(i);
            const double contour = 520.0 + 700.0 * hump(x, 0.3);
            const double pitch = contour * (1.0 + 0.035 * std::sin(kTwoPi * 7.5 * t));
            const double src = voice.next(pitch) + 0.35 * rng.bipolar();
            const double v = f1.band(src) + 0.9 * f2.band(src) + 0.5 * f3.band(src);
            buf[first + i] += 0.5 * hump(x, 0.25) * std::tanh(1.8 * v);
        }
    }
    finish(buf, 0.002, 0.08);
    return buf;
}

Buffer makeCoins()
{
    Rng rng(0xC015);
    Buffer buf = makeBuffer(1.0);
    const std::array times{0.0, 0.065, 0.12, 0.2, 0.27, 0.36, 0.48};
    for (const double when : times) {
        const double f = rng.logRange(2300.0, 3400.0);
        const double level = rng.range(0.55, 1.0) * (1.0 - 0.6 * when);
        addModes(buf, when,
                 {{f, 0.22, 1.0}, {f * 1.505, 0.15, 0.6}, {f * 2.27, 0.1, 0.45}, {f * 2.94, 0.07, 0.3},
                  {f * 3.71, 0.05, 0.2}},
                 level, 0.0004);
        addNoiseBurst(buf, rng, when, 0.0015, 4000.0, 14000.0, 0.4 * level);
    }
    finish(buf, 0.0005, 0.1);
    return buf;
}

Buffer makeRain()
{
    Rng rng(0x4A1B);
    constexpr double kLoop = 3.0;
    constexpr double kOverlap = 0.5;
    Buffer buf = makeBuffer(kLoop + kOverlap);
    // Steady hiss of distant rain plus a soft low wash.
    Svf hissHp(500.0, 0.707);
    Svf hissLp(7000.0, 0.707);
    Svf washLp(350.0, 0.707);
    Svf swell(0.7, 0.707);
    for (double& v : buf) {
        const double s = 1.0 + 4.0 * swell.low(rng.bipolar());
        v += 0.22 * s * hissLp.low(hissHp.high(rng.bipolar()));
        v += 0.35 * washLp.low(rng.bipolar());
    }
    // Individual drops: short, bright ticks at random pitches.
    const double duration = secondsOf(buf.size());
    for (double when = 0.0; when < duration - 0.05;) {
        when += -std::log(1.0 - rng.uniform()) / 70.0;
        const double f = rng.logRange(1400.0, 5500.0);
        const double level = 0.05 + 0.3 * std::pow(rng.uniform(), 3.0);
        addModes(buf, when, {{f, rng.range(0.002, 0.007), 1.0}}, level);
    }
    removeDc(buf);
    makeLoop(buf, kOverlap);
    normalise(buf);
    return buf;
}

Buffer makeLightning()
{
    Rng rng(0x7B017);
    Buffer buf = makeBuffer(3.2);
    // The crack: a volley of sharp bursts in the first fraction of a second.
    addNoiseBurst(buf, rng, 0.0, 0.03, 150.0, 12000.0, 1.0);
    for (int i = 0; i < 14; ++i) {
        const double when = 0.2 * std::pow(rng.uniform(), 1.5);
        addNoiseBurst(buf, rng, when, rng.range(0.004, 0.02), 400.0, 10000.0, rng.range(0.3, 0.8));
    }
    // The rumble: deep noise rolling in swells and dying away over seconds.
    Svf deep(140.0, 0.8);
    Svf deep2(140.0, 0.8);
    Svf mid(600.0, 0.7);
    Svf swell(3.0, 0.707);
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const double t = secondsOf(i);
        const double env = smoothStep((t - 0.05) / 0.25) * std::exp(-std::max(0.0, t - 0.3) / 0.85);
        const double s = std::clamp(1.0 + 5.0 * swell.low(rng.bipolar()), 0.2, 2.0);
        const double n = rng.bipolar();
        const double rumble = deep2.low(deep.low(n)) * 3.0;
        const double roll = mid.low(n) * std::exp(-t / 0.8);
        buf[i] += std::tanh(1.6 * env * s * rumble) + 0.9 * s * roll * env;
    }
    finish(buf, 0.0005, 0.4);
    return buf;
}

Buffer makeFire()
{
    Rng rng(0xF14E);
    Buffer buf = makeBuffer(2.0);
    // A breathing roar of flame with a little hiss on top.
    Svf roarLp(650.0, 0.707);
    Svf hissHp(3500.0, 0.707);
    Svf breath(3.5, 0.707);
    for (double& v : buf) {
        const double b = std::clamp(1.0 + 6.0 * breath.low(rng.bipolar()), 0.3, 1.8);
        v += 0.45 * b * roarLp.low(rng.bipolar()) + 0.035 * b * hissHp.high(rng.bipolar());
    }
    // Crackles: many faint snaps and a few loud pops, at random moments.
    for (double when = 0.02; when < 1.9;) {
        when += -std::log(1.0 - rng.uniform()) / 32.0;
        const double level = 0.15 + 1.1 * std::pow(rng.uniform(), 4.0);
        const double f = rng.logRange(1200.0, 5000.0);
        addNoiseBurst(buf, rng, when, rng.range(0.0008, 0.003), f * 0.5, f * 2.0, level);
        if (level > 0.4) {
            addDrop(buf, when, 420.0, 180.0, 0.005, 0.012, level * 0.4);
        }
    }
    finish(buf, 0.08, 0.3);
    return buf;
}

Buffer makeWeaponDiscus()
{
    Rng rng(0xD15C);
    Buffer buf = makeBuffer(1.1);
    // A spinning blade passing by: pulsing whirr whose pitch falls as it goes past.
    Svf bp(900.0, 3.0);
    double spin = 0.0;
    double hum = 0.0;
    const double len = static_cast<double>(buf.size());
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const double x = static_cast<double>(i) / len;
        const double doppler = 1.0 - 0.12 * std::tanh((x - 0.5) / 0.12);
        spin += kTwoPi * 17.0 * doppler / kSampleRateD;
        hum += kTwoPi * 240.0 * doppler / kSampleRateD;
        const double pulse = std::pow(0.5 + 0.5 * std::cos(spin), 2.0);
        bp.set(1000.0 * doppler, 3.0);
        const double air = bp.band(rng.bipolar()) * 2.5;
        const double tone = std::sin(hum) + 0.3 * std::sin(2.0 * hum);
        buf[i] += hump(x, 0.5) * (0.3 + 0.7 * pulse) * (air + 0.35 * tone);
    }
    finish(buf, 0.002, 0.06);
    return buf;
}

Buffer makeWeaponLance()
{
    Rng rng(0x1A4CE);
    Buffer buf = makeBuffer(0.9);
    // A heavy shaft thrust through the air, then its steel point striking home.
    addWhoosh(buf, rng, 0.0, 0.42, 220.0, 800.0, 1.3, 1.0, 0.55);
    addDrop(buf, 0.32, 150.0, 70.0, 0.02, 0.05, 0.7);
    addNoiseBurst(buf, rng, 0.32, 0.006, 800.0, 6000.0, 0.5);
    addModes(buf, 0.32,
             {{540.0, 0.32, 0.45}, {1385.0, 0.22, 0.4}, {2440.0, 0.14, 0.3}, {3620.0, 0.09, 0.2}}, 1.0);
    finish(buf, 0.003, 0.06);
    return buf;
}

Buffer makeWeaponQuiver()
{
    Rng rng(0x9417);
    Buffer buf = makeBuffer(1.2);
    // A whole quiver loosed in a quick ragged volley.
    const std::array times{0.0, 0.11, 0.2, 0.33, 0.42, 0.55};
    for (const double when : times) {
        addNoiseBurst(buf, rng, when, 0.0015, 1500.0, 8000.0, 0.4);
        addPluck(buf, rng, when, rng.range(140.0, 200.0), 0.07, 0.8, 0.6);
        addWhoosh(buf, rng, when + 0.02, rng.range(0.2, 0.28), 600.0, rng.range(2300.0, 3300.0), 2.2, 0.35, 0.3);
    }
    finish(buf, 0.0005, 0.06);
    return buf;
}

Buffer makeWeaponMace()
{
    Rng rng(0x3ACE);
    Buffer buf = makeBuffer(1.0);
    // A slow, heavy swing and a crushing blow with an iron clang.
    addWhoosh(buf, rng, 0.0, 0.2, 180.0, 520.0, 1.2, 0.45, 0.7);
    Buffer blow = makeBuffer(1.0);
    addDrop(blow, 0.15, 100.0, 36.0, 0.04, 0.2, 1.3);
    addNoiseBurst(blow, rng, 0.15, 0.045, 40.0, 1600.0, 1.4);
    addModes(blow, 0.15,
             {{312.0, 0.45, 0.35}, {489.0, 0.35, 0.3}, {737.0, 0.25, 0.22}, {1093.0, 0.16, 0.15},
              {1467.0, 0.1, 0.1}},
             1.0);
    for (std::size_t i = 0; i < buf.size(); ++i) {
        buf[i] += std::tanh(1.5 * blow[i]);
    }
    finish(buf, 0.002, 0.08);
    return buf;
}

Buffer makeWeaponSword()
{
    Rng rng(0x5A0D);
    Buffer buf = makeBuffer(1.2);
    // A fast slash, a scrape of steel and a long bright ring that beats gently.
    addWhoosh(buf, rng, 0.0, 0.2, 1400.0, 5200.0, 2.0, 0.7, 0.6);
    addNoiseBurst(buf, rng, 0.12, 0.02, 3000.0, 14000.0, 0.35);
    addModes(buf, 0.12,
             {{2093.0, 0.6, 0.5}, {2098.5, 0.6, 0.4}, {3312.0, 0.42, 0.35}, {4871.0, 0.28, 0.25},
              {6613.0, 0.18, 0.15}},
             1.0, 0.001);
    finish(buf, 0.001, 0.1);
    return buf;
}

Buffer makeWeaponShower()
{
    Rng rng(0x5E0E);
    Buffer buf = makeBuffer(1.6);
    // A cloud of arrows falling: many whistles dropping in pitch, then a patter of landings.
    for (int a = 0; a < 16; ++a) {
        const double when = rng.range(0.0, 0.55);
        const double duration = rng.range(0.4, 0.6);
        const double fTop = rng.range(2300.0, 3000.0);
        const double fEnd = fTop * rng.range(0.45, 0.6);
        const std::size_t first = sampleAt(when);
        const std::size_t len = sampleAt(duration);
        Svf air(fTop, 9.0);
        double phase = 0.0;
        for (std::size_t i = 0; i < len && first + i < buf.size(); ++i) {
            const double x = static_cast<double>(i) / static_cast<double>(len);
            const double f = fTop * std::pow(fEnd / fTop, x);
            air.set(f, 9.0);
            phase += kTwoPi * f / kSampleRateD;
            const double env = hump(x, 0.85);
            buf[first + i] += 0.13 * env * (0.8 * std::sin(phase) + 2.5 * air.band(rng.bipolar()));
        }
        const double land = when + duration;
        addDrop(buf, land, 200.0, 80.0, 0.01, 0.03, 0.35);
        addNoiseBurst(buf, rng, land, 0.004, 600.0, 5000.0, 0.25);
    }
    finish(buf, 0.002, 0.08);
    return buf;
}

Buffer makeWeaponAxes()
{
    Rng rng(0xA8E5);
    Buffer buf = makeBuffer(1.0);
    // Two axes tumbling end over end (a choppy pulsing whoosh), then two woody chops.
    Svf bp(700.0, 2.2);
    const std::size_t len = sampleAt(0.5);
    double spin = 0.0;
    for (std::size_t i = 0; i < len; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(len);
        spin += kTwoPi * (9.0 + 5.0 * x) / kSampleRateD;
        const double pulse = std::pow(0.5 + 0.5 * std::cos(spin), 3.0);
        bp.set(600.0 + 700.0 * x, 2.2);
        buf[i] += 0.8 * hump(x, 0.7) * pulse * bp.band(rng.bipolar()) * 2.5;
    }
    for (const double when : {0.46, 0.6}) {
        addDrop(buf, when, 140.0, 65.0, 0.015, 0.05, 0.8);
        addModes(buf, when, {{185.0, 0.09, 0.5}, {415.0, 0.06, 0.45}, {770.0, 0.04, 0.35}, {1240.0, 0.025, 0.2}},
                 1.0);
        addNoiseBurst(buf, rng, when, 0.008, 700.0, 4000.0, 0.6);
        addModes(buf, when, {{2710.0, 0.05, 0.12}, {4180.0, 0.03, 0.08}}, 1.0);
    }
    finish(buf, 0.002, 0.08);
    return buf;
}

Buffer makeBonus()
{
    Buffer buf = makeBuffer(0.75);
    const std::array notes{84.0, 88.0, 91.0, 96.0};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        addBell(buf, 0.07 * static_cast<double>(i), midiToHz(notes[i]), 0.22 + 0.04 * static_cast<double>(i),
                0.8);
    }
    finish(buf, 0.001, 0.1);
    return buf;
}

// A power arrow leaving the bow: a bright chord struck at the release, a shimmer that sweeps up
// and away with the arrow, and sparkles trailing behind it.
Buffer makePowerArrow()
{
    Rng rng(0x90E4);
    Buffer buf = makeBuffer(0.8);
    addBell(buf, 0.0, midiToHz(84.0), 0.28, 0.7);
    addBell(buf, 0.0, midiToHz(91.0), 0.22, 0.5);
    addBell(buf, 0.012, midiToHz(96.0), 0.18, 0.35);
    addNoiseBurst(buf, rng, 0.0, 0.02, 2000.0, 12000.0, 0.3);
    const std::size_t len = sampleAt(0.6);
    std::array<double, 3> phases{0.0, 1.3, 2.6};
    const std::array detune{0.994, 1.0, 1.006};
    Svf shimmer(1200.0, 5.0);
    for (std::size_t i = 0; i < len; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(len);
        const double f = 520.0 * std::pow(2600.0 / 520.0, std::sqrt(x));
        double tone = 0.0;
        for (std::size_t v = 0; v < phases.size(); ++v) {
            phases[v] += kTwoPi * f * detune[v] / kSampleRateD;
            tone += std::sin(phases[v]) + 0.25 * std::sin(2.0 * phases[v]);
        }
        shimmer.set(2.2 * f, 5.0);
        const double air = shimmer.band(rng.bipolar()) * 2.5;
        buf[i] += hump(x, 0.15) * (0.12 * tone + 0.3 * air);
    }
    for (int s = 0; s < 16; ++s) {
        const double when = 0.05 + 0.55 * rng.uniform();
        addModes(buf, when, {{rng.logRange(3500.0, 8500.0), 0.025, 1.0}}, 0.14 * (1.0 - when));
    }
    finish(buf, 0.001, 0.1);
    return buf;
}

Buffer makePop()
{
    Rng rng(0x909);
    Buffer buf = makeBuffer(0.12);
    // A bubble-like pop: a short sine that leaps upward as it dies.
    const std::size_t len = buf.size();
    double phase = 0.0;
    for (std::size_t i = 0; i < len; ++i) {
        const double t = secondsOf(i);
        const double f = 1150.0 - 800.0 * std::exp(-t / 0.012);
        buf[i] += std::exp(-t / 0.02) * smoothStep(t / 0.0015) * std::sin(phase);
        phase += kTwoPi * f / kSampleRateD;
    }
    addNoiseBurst(buf, rng, 0.0, 0.003, 300.0, 2500.0, 0.3);
    finish(buf, 0.0005, 0.02);
    return buf;
}

struct SoundRecipe {
    const char* fileName;
    Buffer (*make)();
    double peakDbfs;  // the loudest sample, in decibels below full scale
};

// Levels: -7 dBFS for the duel's sounds, so that any two of them together stay below full scale;
// the power arrow's layer lower; the click a little lower; the archery scene's sounds, which crowd
// together, and its loops lower still.
constexpr double kDuelLevel = -7.0;
constexpr double kClickLevel = -9.0;
// The power arrow's sound lies on top of the release's twang, with room left for a hit.
constexpr double kLayerLevel = -11.0;
constexpr double kCrowdLevel = -9.0;
constexpr double kLoopLevel = -12.0;

constexpr std::array kSounds{
    SoundRecipe{"click.wav", makeClick, kClickLevel},
    SoundRecipe{"arrow_cast.wav", makeArrowCast, kDuelLevel},
    SoundRecipe{"arrow_hit.wav", makeArrowHit, kDuelLevel},
    SoundRecipe{"water_splash.wav", makeWaterSplash, kDuelLevel},
    SoundRecipe{"stone_hit.wav", makeStoneHit, kDuelLevel},
    SoundRecipe{"game_over.wav", makeGameOver, kDuelLevel},
    SoundRecipe{"victory.wav", makeVictory, kDuelLevel},
    SoundRecipe{"devil_cry.wav", makeDevilCry, kCrowdLevel},
    SoundRecipe{"coins.wav", makeCoins, kDuelLevel},
    SoundRecipe{"rain.wav", makeRain, kLoopLevel},
    SoundRecipe{"lightning.wav", makeLightning, kCrowdLevel},
    SoundRecipe{"fire.wav", makeFire, kLoopLevel},
    SoundRecipe{"weapon_discus.wav", makeWeaponDiscus, kCrowdLevel},
    SoundRecipe{"weapon_lance.wav", makeWeaponLance, kCrowdLevel},
    SoundRecipe{"weapon_quiver.wav", makeWeaponQuiver, kCrowdLevel},
    SoundRecipe{"weapon_mace.wav", makeWeaponMace, kCrowdLevel},
    SoundRecipe{"weapon_sword.wav", makeWeaponSword, kCrowdLevel},
    SoundRecipe{"weapon_shower.wav", makeWeaponShower, kCrowdLevel},
    SoundRecipe{"weapon_axes.wav", makeWeaponAxes, kCrowdLevel},
    SoundRecipe{"bonus.wav", makeBonus, kCrowdLevel},
    SoundRecipe{"power_arrow.wav", makePowerArrow, kLayerLevel},
    SoundRecipe{"pop.wav", makePop, kCrowdLevel},
};

void putLe(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFU));
    }
}

// Writes 16-bit PCM mono; returns false if the file could not be written completely.
bool writeWav(const std::filesystem::path& path, const Buffer& samples)
{
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    putLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLe(out, 16, 4);                    // fmt chunk size
    putLe(out, 1, 2);                     // PCM
    putLe(out, 1, 2);                     // mono
    putLe(out, kSampleRate, 4);           // sample rate
    putLe(out, kSampleRate * 2, 4);       // byte rate
    putLe(out, 2, 2);                     // block align
    putLe(out, 16, 2);                    // bits per sample
    out += "data";
    putLe(out, dataBytes, 4);
    for (const double v : samples) {
        const long q = std::clamp(std::lround(v * 32767.0), -32768L, 32767L);
        putLe(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(q))), 2);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        return false;
    }
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    file.close();
    return static_cast<bool>(file);
}

int run(int argc, char** argv)
{
    if (argc != 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: SoundForge OUTDIR\n  writes the game's sound effects as WAV files into OUTDIR\n");
        return 2;
    }
    const std::filesystem::path outDir(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    if (!std::filesystem::is_directory(outDir, error)) {
        std::fprintf(stderr, "SoundForge: %s is not a directory and cannot be created\n", outDir.string().c_str());
        return 1;
    }
    for (const SoundRecipe& sound : kSounds) {
        const std::filesystem::path path = outDir / sound.fileName;
        Buffer samples = sound.make();
        const double gain = std::pow(10.0, sound.peakDbfs / 20.0) / kTargetPeak;
        for (double& v : samples) {
            v *= gain;
        }
        if (!writeWav(path, samples)) {
            std::fprintf(stderr, "SoundForge: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace
}  // namespace tvm

int main(int argc, char** argv)
{
    try {
        return tvm::run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "SoundForge: %s\n", e.what());
        return 1;
    }
}
