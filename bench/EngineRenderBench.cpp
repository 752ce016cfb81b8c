// Whole-engine render cost at 48 kHz: ns per output sample and the real-time factor.
#include "SharedTables.h"
#include "SynthEngine.h"

#include <benchmark/benchmark.h>

#include <memory>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

namespace
{

constexpr double benchRate = 48000.0;
constexpr int32_t blockSize = 512;

// Takes the patch by value, so the settings go onto a copy and the same sound can be measured with
// and without effects.
qor::Patch effectsOn (qor::Patch p)
{
    p.chorusMode = qor::ChorusMode::one;
    p.delayMix = 0.3f;
    p.reverbMix = 0.3f;
    return p;
}

// Four unison voices per note mean that the 4 keys held by heavySupersawSvfUnison16Voices ask for
// 4 x 4 = 16 voices, comparable with the 16 plain keys of the default sound.
qor::Patch heavySound()
{
    qor::Patch p;
    p.osc1Mode = qor::OscMode::supersaw;
    p.filterType = qor::FilterType::svfLowPass;
    p.resonance = 0.5f;
    p.unisonVoices = 4;
    p.unisonDetune = 0.15f;
    p.subLevel = 0.3f;
    p.noiseLevel = 0.05f;
    return p;
}

void renderBench (benchmark::State& state, const qor::Patch& patch, int keys)
{
#if defined(__SSE__) || defined(_M_X64)
    // The control register belongs to the thread, so its old value is kept and put back after the
    // loop; otherwise later benchmarks would inherit the denormal setting.
    const unsigned int savedCsr = _mm_getcsr();
    _mm_setcsr (savedCsr | 0x8040u);   // flush denormals, as the audio callback does
#endif

    nvx::prepareSharedTables();
    auto engine = std::make_unique<nvx::SynthEngine> ((float) benchRate);
    engine->patch = patch;
    for (int k = 0; k < keys; ++k)
        engine->noteOn (36 + 3 * k, 0.8f);
    float left[blockSize], right[blockSize];
    // 200 blocks of 512 are 102400 samples, about 2.1 s at 48 kHz, rendered outside the timed
    // loop.
    for (int i = 0; i < 200; ++i)   // past the attacks, effect lines filled
        engine->renderEngine (left, right, blockSize);

    for (auto _ : state)
    {
        engine->renderEngine (left, right, blockSize);
        benchmark::DoNotOptimize (left[0]);
        benchmark::ClobberMemory();
    }
#if defined(__SSE__) || defined(_M_X64)
    _mm_setcsr (savedCsr);
#endif

    const double samples = (double) state.iterations() * blockSize;
    // kIsRate divides by the elapsed seconds and kInvert takes the reciprocal, which leaves
    // seconds / (samples * 1e-9). For example, 480000 samples in 0.1 s give 208 ns per sample, and
    // the counter below gives 10 s of audio / 0.1 s = 100.
    state.counters["ns_per_sample"] = benchmark::Counter (samples * 1.0e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_x"] = benchmark::Counter (samples / benchRate, benchmark::Counter::kIsRate);
}

void idleEngine (benchmark::State& s) { renderBench (s, qor::Patch {}, 0); }
void defaultSound16Voices (benchmark::State& s) { renderBench (s, qor::Patch {}, 16); }
void defaultSound16VoicesChorusDelayReverb (benchmark::State& s) { renderBench (s, effectsOn (qor::Patch {}), 16); }
void heavySupersawSvfUnison16Voices (benchmark::State& s) { renderBench (s, heavySound(), 4); }

} // namespace

BENCHMARK (idleEngine);
BENCHMARK (defaultSound16Voices);
BENCHMARK (defaultSound16VoicesChorusDelayReverb);
BENCHMARK (heavySupersawSvfUnison16Voices);
