// Cost of one voice sample for each oscillator mode and each filter model, at a 96 kHz voice rate.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Blep.h"
#include "Filters.h"
#include "FmLanes.h"
#include "Oscillators.h"
#include "SharedTables.h"
#include "SupersawLanes.h"
#include "WavetableLanes.h"
#include "Wavetables.h"

namespace
{
constexpr int chunkLength = 32;
constexpr float voiceRate = 96000.0f;
constexpr float increment = 220.0f / voiceRate;

void reportPerSample (benchmark::State& state)
{
    state.counters["per_sample"] = benchmark::Counter ((double) state.iterations() * chunkLength,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// state.range (0) is the shape, in tenths.
void analogOscillator (benchmark::State& state)
{
    nvx::prepareSharedTables();
    nvx::AnalogOscState osc;
    const float shape = (float) state.range (0) / 10.0f;
    for (auto _ : state)
        for (int i = 0; i < chunkLength; ++i)
        {
            bool wrapped;
            float fraction;
            benchmark::DoNotOptimize (nvx::analogOscStep (osc, increment, shape, 0.1f, wrapped, fraction, -1.0f));
        }
    reportPerSample (state);
}
BENCHMARK (analogOscillator)->Arg (0)->Arg (10)->Arg (20)->Arg (30);

void hardSyncedPair (benchmark::State& state)
{
    nvx::prepareSharedTables();
    nvx::AnalogOscState master, slave;
    for (auto _ : state)
        for (int i = 0; i < chunkLength; ++i)
        {
            bool wrapped, unused;
            float fraction, unusedFraction;
            benchmark::DoNotOptimize (nvx::analogOscStep (master, increment, 1.0f, 0.0f, wrapped, fraction, -1.0f));
            benchmark::DoNotOptimize (nvx::analogOscStep (slave, 2.3f * increment, 1.0f, 0.0f, unused, unusedFraction,
                                                          wrapped ? fraction : -1.0f));
        }
    reportPerSample (state);
}
BENCHMARK (hardSyncedPair);

void supersawOscillator (benchmark::State& state)
{
    nvx::prepareSharedTables();
    nvx::SupersawState osc;
    for (int i = 0; i < 7; ++i)
        osc.phases[i] = 0.137f * (float) i;
    for (auto _ : state)
        for (int i = 0; i < chunkLength; ++i)
            benchmark::DoNotOptimize (nvx::supersawStep (osc, increment, 0.5f, 0.7f));
    reportPerSample (state);
}
BENCHMARK (supersawOscillator);

// Four supersaws a window at a time, side by side; per_sample is per voice sample.
void supersawLanes (benchmark::State& state)
{
    nvx::prepareSharedTables();
    nvx::SupersawState osc[4];
    nvx::SupersawState* states[4];
    nvx::SupersawRead reads[4];
    for (int l = 0; l < 4; ++l)
    {
        for (int i = 0; i < 7; ++i)
            osc[l].phases[i] = 0.137f * (float) (i + l);
        states[l] = &osc[l];
        reads[l] = nvx::supersawRead (increment * (1.0f + 0.5f * (float) l), 0.5f, 0.7f);
    }
    float out[4 * chunkLength];
    for (auto _ : state)
    {
        nvx::supersawLanesWindow (states, reads, 4, chunkLength, out, 4);
        benchmark::DoNotOptimize (out);
    }
    state.counters["per_sample"] = benchmark::Counter ((double) state.iterations() * chunkLength * 4,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (supersawLanes);

// state.range (0) is the feedback in tenths.
void fmOscillator (benchmark::State& state)
{
    nvx::FmOscState osc;
    const float feedback = (float) state.range (0) / 10.0f;
    for (auto _ : state)
        for (int i = 0; i < chunkLength; ++i)
            benchmark::DoNotOptimize (nvx::fmOscStep (osc, increment, 2.0f, 3.0f, feedback));
    reportPerSample (state);
}
BENCHMARK (fmOscillator)->Arg (0)->Arg (5);

// Sixteen FM oscillators a window at a time; per_sample is per voice sample. state.range (0):
// 0 the four blocks of four lanes one after another on SSE2, 1 all four in one loop on SSE2,
// 2 all four in one loop with the series on AVX (where the processor has it).
void fmLanesSixteenVoices (benchmark::State& state)
{
    const int64_t mode = state.range (0);
    nvx::setLanesAvxEnabled (mode == 2);
    nvx::FmLanes lanes {};
    for (int j = 0; j < 16; ++j)
    {
        const nvx::FmRead read = nvx::fmRead (increment * (1.0f + 0.25f * (float) j), 2.0f, 3.0f);
        lanes.increment[j] = increment * (1.0f + 0.25f * (float) j);
        lanes.modInc[j] = read.modInc;
        lanes.feedbackScale[j] = read.feedbackScale;
        lanes.index[j] = read.index;
    }
    float out[16 * chunkLength];
    for (auto _ : state)
    {
        if (mode == 0)
            for (int block = 0; block < 4; ++block)
            {
                // One block's lanes moved to the front and back again, as a block on its own runs.
                nvx::FmLanes one {};
                float* const fields[] = { one.carrierPhase, one.modPhase, one.modOut1, one.modOut2,
                                          one.increment, one.modInc, one.feedbackScale, one.index };
                float* const from[] = { lanes.carrierPhase, lanes.modPhase, lanes.modOut1, lanes.modOut2,
                                        lanes.increment, lanes.modInc, lanes.feedbackScale, lanes.index };
                for (int f = 0; f < 8; ++f)
                    std::copy (from[f] + 4 * block, from[f] + 4 * block + 4, fields[f]);
                nvx::fmLanesRun (one, 1, 0.5f, chunkLength, out + 4 * block, 16);
                for (int f = 0; f < 4; ++f)
                    std::copy (fields[f], fields[f] + 4, from[f] + 4 * block);
            }
        else
            nvx::fmLanesRun (lanes, 4, 0.5f, chunkLength, out, 16);
        benchmark::DoNotOptimize (out);
    }
    nvx::setLanesAvxEnabled (true);
    state.counters["per_sample"] = benchmark::Counter ((double) state.iterations() * chunkLength * 16,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (fmLanesSixteenVoices)->DenseRange (0, 2);

void wavetableOscillator (benchmark::State& state)
{
    nvx::prepareSharedTables();
    float phase = 0.0f;
    for (auto _ : state)
        for (int i = 0; i < chunkLength; ++i)
            benchmark::DoNotOptimize (nvx::wavetableOscStep (phase, increment, 3, 0.4f));
    reportPerSample (state);
}
BENCHMARK (wavetableOscillator);

// Four voices' wavetable oscillators for a window: state.range (0) 0 voice by voice through
// the scalar step, 1 side by side in lanes. per_sample is one voice's sample.
void wavetableFourVoices (benchmark::State& state)
{
    nvx::prepareSharedTables();
    const bool lanes = state.range (0) != 0;
    float phases[4] = { 0.0f, 0.25f, 0.5f, 0.75f };
    nvx::WavetableRead reads[4];
    for (int l = 0; l < 4; ++l)
        reads[l] = nvx::wavetableRead (increment * (1.0f + 0.26f * (float) l), 3, 0.4f + 0.1f * (float) l);
    float out[chunkLength * 4];
    for (auto _ : state)
    {
        if (lanes)
            nvx::wavetableLanesRun (phases, reads, 4, chunkLength, out, 4);
        else
            for (int l = 0; l < 4; ++l)
                for (int i = 0; i < chunkLength; ++i)
                    out[i * 4 + l] = nvx::wavetableOscStepWith (phases[l], reads[l]);
        benchmark::DoNotOptimize (out);
    }
    state.counters["per_sample"] = benchmark::Counter ((double) state.iterations() * chunkLength * 4,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (wavetableFourVoices)->Arg (0)->Arg (1);

// What a first note pays for the shared tables once they are prepared: a later
// prepareSharedTables call, a fresh ring with one band-limited step and one wavetable sample.
void preparedTablesFirstSample (benchmark::State& state)
{
    nvx::prepareSharedTables();
    for (auto _ : state)
    {
        nvx::prepareSharedTables();
        nvx::BlepRing ring;
        nvx::blepAdd (ring, 1.0f, 0.5f);
        float phase = 0.0f;
        benchmark::DoNotOptimize (nvx::wavetableOscStep (phase, 0.01f, 3, 0.5f));
        benchmark::DoNotOptimize (ring);
    }
}
BENCHMARK (preparedTablesFirstSample);

// The whole filter section as the voice runs it: chunk control, high-pass, cutoff and filter.
// state.range (0) is the FilterType.
void filterSection (benchmark::State& state)
{
    qor::Patch patch;
    patch.filterType = (int32_t) state.range (0);
    patch.resonance = 0.6f;
    patch.highPass = 40.0f;

    std::vector<float> input (4096);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = 0.8f * std::sin (0.013f * (float) i) + 0.3f * std::sin (0.21f * (float) i);

    nvx::LadderState ladder;
    nvx::SvfState svf;
    float hpIn = 0.0f, hpOut = 0.0f, smoothed = -1.0f, lastMod = 0.0f, env = 0.0f;
    size_t position = 0;
    bool first = true;

    for (auto _ : state)
    {
        const auto chunk = nvx::beginFilterChunk (smoothed, lastMod, first, patch, 60.0f, 0.2f, 0.5f, 0.0f, 0.0f,
                                                  0.8f, voiceRate, chunkLength);
        first = false;
        for (int i = 0; i < chunkLength; ++i)
        {
            env += 0.001f * (1.0f - env);
            benchmark::DoNotOptimize (nvx::filterSectionStep (chunk, ladder, svf, hpIn, hpOut, input[position], env, i));
            position = (position + 1) & 4095;
        }
    }
    reportPerSample (state);
}
BENCHMARK (filterSection)->DenseRange (0, 5);

} // namespace
