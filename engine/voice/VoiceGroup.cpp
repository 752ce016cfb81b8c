// renderVoiceGroup: the sounding voices of a chunk, their filters side by side in lanes.
#include "Voice.h"

#include "EnvelopeLanes.h"
#include "FilterLanes.h"
#include "VoiceChunk.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace nvx
{

namespace
{

// Up to 16 voices side by side: lane j is voice j. Arrays are [sample][lane].
constexpr int32_t maxLanes = laneStride;

struct LaneBuffers
{
    float osc1[windowSamples][maxLanes];
    float osc2[windowSamples][maxLanes];
    float sub[windowSamples][maxLanes];
    float noise[windowSamples][maxLanes];
    float env[windowSamples][maxLanes];
    float coefficient[windowSamples][maxLanes];     // cascade g, or the SVF's a1
    float a2[windowSamples][maxLanes];
    float a3[windowSamples][maxLanes];
    float amp[windowSamples][maxLanes];
    float out[windowSamples][maxLanes];
};

struct LaneConstants
{
    float k[maxLanes];
    float kc[maxLanes];             // 1 + 0.25 k compensation
    float inputGain[maxLanes];
    float driveGain[maxLanes];
    float postGain[maxLanes];
    float svfDamping[maxLanes];
    float velocityGain[maxLanes];
    float volumeStart[maxLanes];
    float volumeStep[maxLanes];
    float cutoffStart[maxLanes];
    float cutoffStep[maxLanes];
    float envDepth[maxLanes];
    float level2[maxLanes];
    float noiseLevel[maxLanes];
};

struct LaneState
{
    float stage[4][maxLanes];
    float stageSat[4][maxLanes];
    float ic1eq[maxLanes];
    float ic2eq[maxLanes];
    float hpIn[maxLanes];
    float hpOut[maxLanes];
    float lastOut[maxLanes];
};

// The last coefficients worked out for each lane, carried from window to window of a chunk.
struct CoefficientMemory
{
    float input[maxLanes];  // what they came from; -1 (no cutoff gives it) before the first
    float a1[maxLanes];     // or the cascade's g
    float a2[maxLanes];
    float a3[maxLanes];
    float octaves[maxLanes];    // the cutoff (log2 Hz) of input; NaN (never equal) before the first
};

// The filter coefficients of every lane for samples first..first+count-1 of a chunk, from
// the filter envelope levels: the cascade's one-pole g (cascade), or the state-variable
// filter's a1, a2 and a3. referenceFormulas takes the latter's G from the library's tan
// rather than its series.
// The cutoff in Hz depends on the cutoff in octaves alone, g on the cutoff in Hz alone, and
// a1, a2 and a3 on tan's argument x and the chunk's damping alone. So where a block's octaves,
// or else its cutoff (or x), equal its previous sample's (a cutoff holding still, or a ramp
// too slow to move them), the previous coefficients are the ones the formulas would give
// again: equal values are equal bits but for zeros' signs, which give the same Hz and the
// same g, and x is never zero. Tan runs the series (TanOnPairs or TanOnQuads).
template <bool cascade, typename Tan>
void renderCoefficientsWith (LaneBuffers& b, CoefficientMemory& memory, const LaneConstants& lc, int32_t blocks,
                             int32_t first, int32_t count, const FilterChunk& shared, bool referenceFormulas)
{
    constexpr float pi = 3.1415927f;
    const Lanes maxCutoffHz = lanesSplat (shared.maxCutoffHz);
    const Lanes lowestHz = lanesSplat (15.0f);
    const Lanes piLanes = lanesSplat (pi);
    const Lanes voiceRate = lanesSplat (shared.voiceRate);
    const Lanes one = lanesSplat (1.0f);

    for (int32_t block = 0; block < blocks; ++block)
    {
        const int32_t o = 4 * block;
        const Lanes cutoffStart = lanesLoad (lc.cutoffStart + o);
        const Lanes cutoffStep = lanesLoad (lc.cutoffStep + o);
        const Lanes envDepth = lanesLoad (lc.envDepth + o);
        const Lanes damping = lanesLoad (lc.svfDamping + o);
        Lanes lastInput = lanesLoad (memory.input + o);
        Lanes a1 = lanesLoad (memory.a1 + o);
        Lanes a2 = lanesLoad (memory.a2 + o);
        Lanes a3 = lanesLoad (memory.a3 + o);
        Lanes lastOctaves = lanesLoad (memory.octaves + o);
        for (int32_t i = 0; i < count; ++i)
        {
            const Lanes octaves = cutoffOctavesLanes (cutoffStart, cutoffStep, envDepth, lanesSplat ((float) (first + i)),
                                                      lanesLoad (&b.env[i][o]));
            if (! lanesAllSet (lanesAnd (lanesLessEqual (octaves, lastOctaves), lanesLessEqual (lastOctaves, octaves))))
            {
                lastOctaves = octaves;
                const Lanes hz = cutoffHzFromOctavesLanes (octaves, maxCutoffHz);
                const Lanes input = cascade ? hz : lanesMax (hz, lowestHz) * piLanes / voiceRate;
                if (! lanesAllSet (lanesAnd (lanesLessEqual (input, lastInput), lanesLessEqual (lastInput, input))))
                {
                    if constexpr (cascade)
                    {
                        a1 = cascadeCoefficientLanes (hz, voiceRate);
                    }
                    else
                    {
                        const Lanes G = referenceFormulas ? lanesEach (input, [] (float x) { return std::tan (x); })
                                                          : Tan::run (input);
                        a1 = one / (one + G * (G + damping));
                        a2 = G * a1;
                        a3 = G * a2;
                    }
                    lastInput = input;
                }
            }
            lanesStore (&b.coefficient[i][o], a1);
            if constexpr (! cascade)
            {
                lanesStore (&b.a2[i][o], a2);
                lanesStore (&b.a3[i][o], a3);
            }
        }
        lanesStore (memory.input + o, lastInput);
        lanesStore (memory.octaves + o, lastOctaves);
        lanesStore (memory.a1 + o, a1);
        lanesStore (memory.a2 + o, a2);
        lanesStore (memory.a3 + o, a3);
    }
}

#if NVX_LANES_AVX
// The state-variable filter's whole loop compiled for AVX: flatten inlines the generic helpers
// into it.
NVX_AVX __attribute__ ((flatten, noinline)) void stateVariableCoefficientsAvx (
    LaneBuffers& b, CoefficientMemory& memory, const LaneConstants& lc, int32_t blocks, int32_t first, int32_t count,
    const FilterChunk& shared, bool referenceFormulas)
{
    renderCoefficientsWith<false, TanOnQuads> (b, memory, lc, blocks, first, count, shared, referenceFormulas);
}
#endif

// renderCoefficientsWith the state-variable filter's tan series on AVX where lanesAvxEnabled:
// the same bits.
template <bool cascade>
void renderCoefficients (LaneBuffers& b, CoefficientMemory& memory, const LaneConstants& lc, int32_t blocks,
                         int32_t first, int32_t count, const FilterChunk& shared, bool referenceFormulas)
{
#if NVX_LANES_AVX
    if (! cascade && lanesAvxEnabled())
    {
        stateVariableCoefficientsAvx (b, memory, lc, blocks, first, count, shared, referenceFormulas);
        return;
    }
#endif
    renderCoefficientsWith<cascade, TanOnPairs> (b, memory, lc, blocks, first, count, shared, referenceFormulas);
}

} // namespace

namespace
{

enum class FilterModel { ladder, linear, stateVariable };

// The filter section's switches: they belong to the sound, so every voice has the same.
struct SectionSettings
{
    float osc1Level;
    float subLevel;
    float ringMod;
    float feedback;
    bool highPassOn;
    float highPassCoefficient;
    int32_t poles;
    int32_t type;
};

// The per-sample filter chain of every lane for samples first..first+count-1 of a chunk:
// feedback into the mixer, high-pass, filter, amplifier. Each lane's chain depends on
// its own previous sample only; the B blocks of four lanes are worked on together so
// that their chains overlap.
template <FilterModel model, int B>
void runFilterLanes (LaneBuffers& b, LaneState& st, const LaneConstants& lc, const SectionSettings& section,
                     int32_t first, int32_t count)
{
    using L = LaneBlocks<B>;
    const float feedback = section.feedback;
    const bool highPassOn = section.highPassOn;
    const float highPassCoefficient = section.highPassCoefficient;
    const int32_t poles = section.poles;
    const int32_t svfType = section.type;
    const int32_t outputStage = (poles < 1 ? 1 : (poles > 4 ? 4 : poles)) - 1;

    L probe {};
    const L osc1Level = lanesSplatLike (probe, section.osc1Level);
    const L subLevel = lanesSplatLike (probe, section.subLevel);
    const L ringMod = lanesSplatLike (probe, section.ringMod);
    const L dryGain2 = lanesSplatLike (probe, 1.0f - section.ringMod);
    const L noiseScale = lanesSplatLike (probe, 0.6f);
    const L level2 = lanesLoadBlocks<B> (lc.level2);
    const L noiseLevel = lanesLoadBlocks<B> (lc.noiseLevel);
    const L feedbackGain = lanesSplatLike (probe, feedback);
    const L hpCoefficient = lanesSplatLike (probe, highPassCoefficient);
    const L half = lanesSplatLike (probe, 0.5f);
    const L oneAndHalf = lanesSplatLike (probe, 1.5f);
    const L two = lanesSplatLike (probe, 2.0f);
    const L driveGain = lanesLoadBlocks<B> (lc.driveGain);
    const L postGain = lanesLoadBlocks<B> (lc.postGain);
    const L k = lanesLoadBlocks<B> (lc.k);
    const L kc = lanesLoadBlocks<B> (lc.kc);
    const L inputGain = lanesLoadBlocks<B> (lc.inputGain);
    const L damping = lanesLoadBlocks<B> (lc.svfDamping);
    const L velocityGain = lanesLoadBlocks<B> (lc.velocityGain);
    const L volumeStart = lanesLoadBlocks<B> (lc.volumeStart);
    const L volumeStep = lanesLoadBlocks<B> (lc.volumeStep);

    L last = lanesLoadBlocks<B> (st.lastOut);
    L hpIn = lanesLoadBlocks<B> (st.hpIn);
    L hpOut = lanesLoadBlocks<B> (st.hpOut);
    L ic1 = lanesLoadBlocks<B> (st.ic1eq);
    L ic2 = lanesLoadBlocks<B> (st.ic2eq);
    LadderLanes<L> ladder;
    for (int32_t s = 0; s < 4; ++s)
    {
        ladder.stage[s] = lanesLoadBlocks<B> (st.stage[s]);
        ladder.stageSat[s] = lanesLoadBlocks<B> (st.stageSat[s]);
    }

    for (int32_t i = 0; i < count; ++i)
    {
        const L sampleIndex = lanesSplatLike (probe, (float) (first + i));
        // The mixer; ring modulation crossfades oscillator 2 into the product o1 x o2.
        const L o1 = lanesLoadBlocks<B> (b.osc1[i]);
        const L o2 = lanesLoadBlocks<B> (b.osc2[i]);
        const L mixed = o2 * level2 * dryGain2 + o1 * osc1Level + o1 * o2 * ringMod * level2
                        + lanesLoadBlocks<B> (b.sub[i]) * subLevel
                        + lanesLoadBlocks<B> (b.noise[i]) * noiseLevel * noiseScale;
        L x = half * (mixed + feedbackGain * last * oneAndHalf);
        if (highPassOn)
            x = highPassLanes (hpIn, hpOut, x, hpCoefficient);

        L y;
        if constexpr (model == FilterModel::stateVariable)
        {
            const L in = saturateLanes (x * driveGain) / driveGain * oneAndHalf;
            const L a1 = lanesLoadBlocks<B> (b.coefficient[i]);
            const L a2 = lanesLoadBlocks<B> (b.a2[i]);
            const L a3 = lanesLoadBlocks<B> (b.a3[i]);
            const L e = in - ic2;
            const L band = a1 * ic1 + a2 * e;
            const L low = ic2 + a2 * ic1 + a3 * e;
            ic1 = two * band - ic1;
            ic2 = two * low - ic2;

            if (svfType == qor::FilterType::svfLowPass)
                y = low;
            else if (svfType == qor::FilterType::svfHighPass)
                y = in - damping * band - low;
            else
                y = band;
        }
        else
        {
            const L g = lanesLoadBlocks<B> (b.coefficient[i]);
            if constexpr (model == FilterModel::ladder)
                ladderModelLanes (ladder, x * driveGain, g, k, kc);
            else
                linearModelLanes (ladder, x * driveGain, g, k, kc, inputGain);
            y = ladder.stage[outputStage] * postGain;
        }

        last = y;
        const L volume = volumeStart + sampleIndex * volumeStep;
        lanesStore (b.out[i], y * lanesLoadBlocks<B> (b.amp[i]) * velocityGain * volume);
    }

    lanesStore (st.lastOut, last);
    lanesStore (st.hpIn, hpIn);
    lanesStore (st.hpOut, hpOut);
    lanesStore (st.ic1eq, ic1);
    lanesStore (st.ic2eq, ic2);
    for (int32_t s = 0; s < 4; ++s)
    {
        lanesStore (st.stage[s], ladder.stage[s]);
        lanesStore (st.stageSat[s], ladder.stageSat[s]);
    }
}

template <FilterModel model>
void runFilterModel (int32_t blocks, LaneBuffers& b, LaneState& st, const LaneConstants& lc,
                     const SectionSettings& section, int32_t first, int32_t count)
{
    switch (blocks)
    {
        case 1: runFilterLanes<model, 1> (b, st, lc, section, first, count); break;
        case 2: runFilterLanes<model, 2> (b, st, lc, section, first, count); break;
        case 3: runFilterLanes<model, 3> (b, st, lc, section, first, count); break;
        default: runFilterLanes<model, 4> (b, st, lc, section, first, count); break;
    }
}

// The lanes' outputs of count samples panned into out, voice by voice in order, as if each
// voice had been rendered on its own. Four samples go side by side (a 4 x 4 transpose turns
// each voice's four outputs into one row), every sample's sum in the same order as alone;
// where both sides are one buffer, each voice adds its left and then its right share.
void addToStereo (const LaneBuffers& b, const float* leftGain, const float* rightGain, int32_t voices,
                  int32_t count, float* outL, float* outR)
{
    const bool oneBuffer = outL == outR;
    int32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        Lanes left = lanesLoad (outL + i);
        Lanes right = oneBuffer ? left : lanesLoad (outR + i);
        for (int32_t o = 0; o < voices; o += 4)
        {
            Lanes rows[4] = { lanesLoad (&b.out[i][o]), lanesLoad (&b.out[i + 1][o]), lanesLoad (&b.out[i + 2][o]),
                              lanesLoad (&b.out[i + 3][o]) };
            lanesTranspose (rows[0], rows[1], rows[2], rows[3]);
            for (int32_t l = 0; l < 4 && o + l < voices; ++l)
            {
                const Lanes s = rows[l];
                if (oneBuffer)
                {
                    left = left + s * lanesSplat (leftGain[o + l]);
                    left = left + s * lanesSplat (rightGain[o + l]);
                }
                else
                {
                    left = left + s * lanesSplat (leftGain[o + l]);
                    right = right + s * lanesSplat (rightGain[o + l]);
                }
            }
        }
        lanesStore (outL + i, left);
        if (! oneBuffer)
            lanesStore (outR + i, right);
    }
    for (; i < count; ++i)
    {
        float left = outL[i];
        float right = oneBuffer ? 0.0f : outR[i];
        for (int32_t j = 0; j < voices; ++j)
        {
            const float s = b.out[i][j];
            if (oneBuffer)
            {
                left += s * leftGain[j];
                left += s * rightGain[j];
            }
            else
            {
                left += s * leftGain[j];
                right += s * rightGain[j];
            }
        }
        outL[i] = left;
        if (! oneBuffer)
            outR[i] = right;
    }
}

void renderLaneGroup (const VoiceJob* jobs, int32_t count, const qor::Patch& patch, const LiveControls& controls,
                      float voiceRate, int32_t n, float vibrato, float* outL, float* outR, bool referenceFormulas)
{
    const ChunkShared chunkShared = prepareChunk (patch, voiceRate, n);
    VoicePlan plans[maxLanes];
    for (int32_t j = 0; j < count; ++j)
    {
        plans[j] = beginVoiceChunk (*jobs[j].voice, chunkShared, patch, controls, voiceRate, n, jobs[j].detune,
                                    vibrato, jobs[j].pan);
        plans[j].referenceFormulas = referenceFormulas;
    }
    if (n <= 0 || count <= 0)
        return;

    const int32_t blocks = (count + 3) / 4;
    const int32_t lanes = 4 * blocks;

    // Unused lanes run on zeros and unit gains, so they stay finite.
    LaneConstants lc {};
    LaneState st {};
    for (int32_t j = 0; j < maxLanes; ++j)
        lc.kc[j] = lc.inputGain[j] = lc.driveGain[j] = 1.0f;

    const int32_t type = patch.filterType;
    for (int32_t j = 0; j < count; ++j)
    {
        const FilterChunk& c = plans[j].filter;
        float k, compensation, inputGain;
        if (type == qor::FilterType::ladder)
        {
            k = 4.2f * c.resonance;
            compensation = 0.55f;
            inputGain = 1.0f;
        }
        else if (type == qor::FilterType::jupiter)
        {
            k = 4.0f * c.resonance;
            compensation = 0.85f;
            inputGain = 0.8f * (0.35f + 0.65f * c.drive);
        }
        else
        {
            k = 3.9f * c.resonance;
            compensation = 1.0f;
            inputGain = 0.7f * (0.35f + 0.65f * c.drive);
        }
        lc.k[j] = k;
        lc.kc[j] = 1.0f + 0.25f * k * compensation;
        lc.inputGain[j] = inputGain;
        lc.driveGain[j] = c.driveGain;
        lc.postGain[j] = c.postGain;
        lc.svfDamping[j] = c.svfDamping;
        lc.velocityGain[j] = plans[j].velocityGain;
        lc.volumeStart[j] = plans[j].volumeStart;
        lc.volumeStep[j] = plans[j].volumeStep;
        lc.cutoffStart[j] = c.cutoffStart;
        lc.cutoffStep[j] = c.cutoffStep;
        lc.envDepth[j] = c.envDepth;
        lc.level2[j] = plans[j].level2;
        lc.noiseLevel[j] = plans[j].noiseLevel;

        const Voice& v = *jobs[j].voice;
        for (int32_t s = 0; s < 4; ++s)
        {
            st.stage[s][j] = v.ladder.stage[s];
            st.stageSat[s][j] = v.ladder.stageSat[s];
        }
        st.ic1eq[j] = v.svf.ic1eq;
        st.ic2eq[j] = v.svf.ic2eq;
        st.hpIn[j] = v.hpIn;
        st.hpOut[j] = v.hpOut;
        st.lastOut[j] = v.lastFilterOut;
    }

    const FilterChunk& shared = plans[0].filter;
    const SectionSettings section { patch.osc1Level,  patch.subLevel,
                                    patch.ringMod,    patch.feedback,
                                    shared.highPassOn, shared.highPassCoefficient,
                                    shared.poles,     type };
    const FilterModel model = ! shared.cascade ? FilterModel::stateVariable
                              : type == qor::FilterType::ladder ? FilterModel::ladder : FilterModel::linear;

    // The mode switches belong to the sound too.
    const bool analogLanes = isAnalog (plans[0].mode1, true) && isAnalog (plans[0].mode2, false)
                             && patch.crossMod == 0.0f;
    const bool separateSources = ! analogLanes && ! patch.osc2Sync && patch.crossMod == 0.0f;

    CoefficientMemory coefficients {};
    std::fill (std::begin (coefficients.input), std::end (coefficients.input), -1.0f);
    std::fill (std::begin (coefficients.octaves), std::end (coefficients.octaves),
               std::numeric_limits<float>::quiet_NaN());

    Voice* voices[maxLanes];
    for (int32_t j = 0; j < count; ++j)
        voices[j] = jobs[j].voice;

    float leftGain[maxLanes], rightGain[maxLanes];
    for (int32_t j = 0; j < count; ++j)
    {
        leftGain[j] = plans[j].leftGain;
        rightGain[j] = plans[j].rightGain;
    }

    // The envelopes step side by side too; unused lanes stay IDLE at 0.
    EnvelopeLanesState filterEnvs, ampEnvs;
    clearEnvelopeLanes (filterEnvs);
    clearEnvelopeLanes (ampEnvs);
    for (int32_t j = 0; j < count; ++j)
    {
        setEnvelopeLane (filterEnvs, j, voices[j]->filterEnv);
        setEnvelopeLane (ampEnvs, j, voices[j]->ampEnv);
    }

    LaneBuffers b;
    for (int32_t first = 0; first < n; first += windowSamples)
    {
        const int32_t m = std::min (windowSamples, n - first);
        if (separateSources)
            renderSeparateSources (voices, plans, count, patch, m,
                                   { &b.osc1[0][0], &b.osc2[0][0], &b.sub[0][0], &b.noise[0][0] });
        if (analogLanes)
        {
            for (int32_t block = 0; block < blocks; ++block)
            {
                const VoicePlan* blockPlans[4];
                const int32_t active = std::min (4, count - 4 * block);
                for (int32_t l = 0; l < active; ++l)
                    blockPlans[l] = &plans[4 * block + l];
                const int32_t o = 4 * block;
                const SourceOutputs out { &b.osc1[0][o], &b.osc2[0][o], &b.sub[0][o], &b.noise[0][o] };
                renderAnalogPairBlock (voices + o, blockPlans, active, patch, m, out);
            }
        }
        if (! analogLanes && ! separateSources)
            for (int32_t j = 0; j < count; ++j)
                renderSources (*voices[j], patch, plans[j], m,
                               { &b.osc1[0][j], &b.osc2[0][j], &b.sub[0][j], &b.noise[0][j] });
        renderEnvelopeLanes (filterEnvs, blocks, m, &b.env[0][0], maxLanes);
        renderEnvelopeLanes (ampEnvs, blocks, m, &b.amp[0][0], maxLanes);
        for (int32_t j = count; j < lanes; ++j)
            for (int32_t i = 0; i < m; ++i)
                b.osc1[i][j] = b.osc2[i][j] = b.sub[i][j] = b.noise[i][j] = 0.0f;
        if (model == FilterModel::stateVariable)
            renderCoefficients<false> (b, coefficients, lc, blocks, first, m, shared, referenceFormulas);
        else
            renderCoefficients<true> (b, coefficients, lc, blocks, first, m, shared, referenceFormulas);

        switch (model)
        {
            case FilterModel::ladder: runFilterModel<FilterModel::ladder> (blocks, b, st, lc, section, first, m); break;
            case FilterModel::linear: runFilterModel<FilterModel::linear> (blocks, b, st, lc, section, first, m); break;
            case FilterModel::stateVariable:
                runFilterModel<FilterModel::stateVariable> (blocks, b, st, lc, section, first, m);
                break;
        }

        addToStereo (b, leftGain, rightGain, count, m, outL + first, outR + first);
    }

    for (int32_t j = 0; j < count; ++j)
    {
        Voice& v = *jobs[j].voice;
        getEnvelopeLane (filterEnvs, j, v.filterEnv);
        getEnvelopeLane (ampEnvs, j, v.ampEnv);
        for (int32_t s = 0; s < 4; ++s)
        {
            v.ladder.stage[s] = st.stage[s][j];
            v.ladder.stageSat[s] = st.stageSat[s][j];
        }
        v.svf.ic1eq = st.ic1eq[j];
        v.svf.ic2eq = st.ic2eq[j];
        v.hpIn = st.hpIn[j];
        v.hpOut = st.hpOut[j];
        v.lastFilterOut = st.lastOut[j];
    }
}

} // namespace

void renderVoiceGroup (const VoiceJob* jobs, int32_t count, const qor::Patch& patch, const LiveControls& controls,
                       float voiceRate, int32_t n, float vibrato, float* outL, float* outR, bool referenceFormulas)
{
    n = std::max (n, 0);
    for (int32_t first = 0; first < count; first += maxLanes)
        renderLaneGroup (jobs + first, std::min (maxLanes, count - first), patch, controls, voiceRate, n, vibrato,
                         outL, outR, referenceFormulas);
}

} // namespace nvx
