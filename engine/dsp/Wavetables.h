#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// The bank of eight computed wavetables and the oscillator that plays them.
namespace nvx
{

constexpr int wavetableLevels = 8;          // band-limited versions, level 0 the fullest
constexpr int wavetableFrames = 32;         // frames of the sweep
constexpr int wavetableFrameSize = 1024;    // samples of one cycle
constexpr int wavetableLevelSize = wavetableFrames * wavetableFrameSize;
constexpr int wavetableSize = wavetableLevels * wavetableLevelSize;

// Level k holds harmonics 1 to (512 >> k) - 1.
constexpr int wavetableHighestHarmonic (int level) { return (512 >> level) - 1; }

struct Wavetable
{
    const char* name;
    std::vector<float> samples;     // sample s of frame f in level k at k * 32768 + f * 1024 + s
};

// In-place complex transform with e^(+2 pi i k / len) twiddles and no scaling
// (the inverse direction). The length of re must be a power of two.
void fftInPlace (std::vector<double>& re, std::vector<double>& im);

std::vector<Wavetable> buildWavetableBank();

// Built on first use (8 MiB, tens of milliseconds); prepareSharedTables() makes
// that happen before audio starts. Never changed afterwards.
inline const std::vector<Wavetable>& getWavetableBank()
{
    static const std::vector<Wavetable> bank = buildWavetableBank();
    return bank;
}

// What a sample of the wavetable oscillator derives from its increment, table and position
// alone: worked out once while these stay the same.
struct WavetableRead
{
    const float* data;      // the table's level 0, frame 0
    float inc;              // the increment as limited
    int level;
    float levelFrac;
    int frame;
    float frameFrac;
};

// table is clamped to the bank, position (0..1) sweeps the frames, and the level follows the
// increment so that harmonics stay below the aliasing limit.
inline WavetableRead wavetableRead (float increment, int32_t table, float position)
{
    const auto& bank = getWavetableBank();
    const int32_t last = (int32_t) bank.size() - 1;
    const int32_t t = table < 0 ? 0 : (table > last ? last : table);

    WavetableRead r;
    r.inc = std::isfinite (increment) ? std::min (std::max (increment, 0.0f), 0.45f) : 0.0f;

    // At whole L the top harmonic of level L sits at 0.21 cycles per sample; a
    // level is gone before its top harmonic reaches 0.42.
    float levelPos = std::log2 (512.0f / (0.42f / std::max (1.0e-6f, r.inc))) + 1.0f;
    levelPos = levelPos > 0.0f ? std::min (levelPos, 6.999f) : 0.0f;
    r.level = (int) levelPos;
    r.levelFrac = levelPos - (float) r.level;

    const float framePos = (position > 0.0f ? std::min (position, 1.0f) : 0.0f) * (float) (wavetableFrames - 1);
    r.frame = std::min ((int) framePos, wavetableFrames - 2);
    r.frameFrac = framePos - (float) r.frame;
    r.data = bank[(size_t) t].samples.data();
    return r;
}

// One sample of the wavetable oscillator with its read worked out; advances the phase.
inline float wavetableOscStepWith (float& phase, const WavetableRead& r)
{
    if (! (phase >= 0.0f && phase < 1.0f))
        phase = std::isfinite (phase) ? phase - std::floor (phase) : 0.0f;

    const float s = phase * (float) wavetableFrameSize;
    const int whole = (int) s;     // s >= 0, so truncation is the floor
    const int s0 = whole & (wavetableFrameSize - 1);
    const int s1 = (s0 + 1) & (wavetableFrameSize - 1);
    const float sampleFrac = s - (float) whole;

    auto read = [&] (int lev)
    {
        const float* f0 = r.data + lev * wavetableLevelSize + r.frame * wavetableFrameSize;
        const float* f1 = f0 + wavetableFrameSize;
        const float a = f0[s0] + (f0[s1] - f0[s0]) * sampleFrac;
        const float b = f1[s0] + (f1[s1] - f1[s0]) * sampleFrac;
        return a + (b - a) * r.frameFrac;
    };

    const float low = read (r.level);
    const float out = low + (read (r.level + 1) - low) * r.levelFrac;

    phase += r.inc;
    if (phase >= 1.0f)
        phase -= 1.0f;

    return out;
}

// One sample of the wavetable oscillator; advances the phase.
inline float wavetableOscStep (float& phase, float increment, int32_t table, float position)
{
    return wavetableOscStepWith (phase, wavetableRead (increment, table, position));
}

} // namespace nvx
