// What a listener hears when a level, a mix, a drive or the delay time is moved from one end to
// the other within one block: a glide, not a click. And what he hears while nothing moves: the
// setting exactly.
#include "EchoDelay.h"
#include "Measure.h"
#include "OfflineRender.h"
#include "PatchFields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace nvx;
using namespace nvx::test;

namespace
{

constexpr double rate = 48000.0;
constexpr int rampSamples = 240;     // 5 ms at 48 kHz

int at (double seconds) { return (int) std::lround (seconds * rate); }

// A low, plain tone (a triangle at 110 Hz, level well below the soft clip): its own steps from
// one sample to the next are small, so a click stands out.
qor::Patch plainTone()
{
    qor::Patch p = plainPatch();
    p.filterDrive = 0.0f;
    p.volume = 0.3f;
    return p;
}

// A held A2 from the start, with `change` applied to the patch at sample `changeAt`.
StereoBuffer playWithChange (const qor::Patch& patch, int changeAt, const std::function<void (qor::Patch&)>& change,
                             int totalSamples)
{
    auto engine = makeEngine (patch, rate);
    engine->noteOn (45, 0.8f);
    StereoBuffer out;
    out.left.assign ((size_t) totalSamples, 0.0f);
    out.right.assign ((size_t) totalSamples, 0.0f);
    for (int start = 0; start < totalSamples;)
    {
        if (start == changeAt && change)
            change (engine->patch);
        const int end = start < changeAt ? std::min (changeAt, start + 512) : std::min (totalSamples, start + 512);
        engine->renderEngine (out.left.data() + start, out.right.data() + start, end - start);
        start = end;
    }
    return out;
}

// The largest step from one sample to the next within [from, to), both channels.
double largestStep (const StereoBuffer& a, int from, int to)
{
    double step = 0.0;
    for (const auto* channel : { &a.left, &a.right })
        for (int i = std::max (from, 1); i < to; ++i)
            step = std::max (step, (double) std::fabs ((*channel)[(size_t) i] - (*channel)[(size_t) i - 1]));
    return step;
}

double largestDistance (const StereoBuffer& a, const StereoBuffer& b, int from, int to)
{
    double distance = 0.0;
    for (int i = from; i < to; ++i)
        distance = std::max ({ distance, (double) std::fabs (a.left[(size_t) i] - b.left[(size_t) i]),
                               (double) std::fabs (a.right[(size_t) i] - b.right[(size_t) i]) });
    return distance;
}

struct SweepCase
{
    const char* what;
    std::function<void (qor::Patch&)> setUp;     // the effect or source around the parameter
    std::function<void (qor::Patch&)> from, to;
};

} // namespace

// Each parameter is set from one end of its range to the other between two samples, at the
// moment where the two settings sound furthest apart. A click detector on the difference signal
// then allows what a glide over 5 ms could give: the tone's own steps at either setting (with
// room for the delay's pitch bend) plus one fifteenth of the distance between the settings, the
// step of one 16-sample chunk of the glide. A jump gives a step near the whole distance.
TEST (Smoothing, ParametersMovedAcrossTheirRangeInOneBlockGlideWithoutAClick)
{
    const auto delayOn = [] (qor::Patch& p) { p.delayMix = 0.6f; p.delayTime = 0.13f; p.delayFeedback = 0.3f; };
    const auto reverseOn = [] (qor::Patch& p)
    {
        p.reverseMix = 0.8f;
        p.reverseFeedback = 0.2f;
        p.reverseTime = qor::SyncDivision::d1_16;
    };
    const SweepCase cases[] = {
        { "volume", {}, [] (qor::Patch& p) { p.volume = 0.0f; }, [] (qor::Patch& p) { p.volume = 1.0f; } },
        { "delay mix", [] (qor::Patch& p) { p.delayTime = 0.13f; p.delayFeedback = 0.3f; },
          [] (qor::Patch& p) { p.delayMix = 0.0f; }, [] (qor::Patch& p) { p.delayMix = 1.0f; } },
        { "delay feedback", delayOn, [] (qor::Patch& p) { p.delayFeedback = 0.0f; },
          [] (qor::Patch& p) { p.delayFeedback = 0.92f; } },
        { "delay time", delayOn, [] (qor::Patch& p) { p.delayTime = 0.05f; }, [] (qor::Patch& p) { p.delayTime = 0.4f; } },
        { "reverse echo mix", {}, [] (qor::Patch& p) { p.reverseMix = 0.0f; }, [] (qor::Patch& p) { p.reverseMix = 1.0f; } },
        { "reverse echo feedback", reverseOn, [] (qor::Patch& p) { p.reverseFeedback = 0.0f; },
          [] (qor::Patch& p) { p.reverseFeedback = 0.85f; } },
        { "reverb mix", {}, [] (qor::Patch& p) { p.reverbMix = 0.0f; }, [] (qor::Patch& p) { p.reverbMix = 1.0f; } },
        { "multidrive", {}, [] (qor::Patch& p) { p.multidrive = 0.0f; }, [] (qor::Patch& p) { p.multidrive = 1.0f; } },
        { "warmth", {}, [] (qor::Patch& p) { p.warmth = -12.0f; }, [] (qor::Patch& p) { p.warmth = 12.0f; } },
        { "air", [] (qor::Patch& p) { p.osc1Shape = 1.0f; }, [] (qor::Patch& p) { p.air = -12.0f; },
          [] (qor::Patch& p) { p.air = 12.0f; } },
        { "oscillator 1 level", {}, [] (qor::Patch& p) { p.osc1Level = 0.0f; }, [] (qor::Patch& p) { p.osc1Level = 1.0f; } },
        { "oscillator 2 level", [] (qor::Patch& p) { p.osc2Shape = 0.0f; p.osc2Fine = 0.0f; p.osc2Semitones = 7.0f; },
          [] (qor::Patch& p) { p.osc2Level = 0.0f; }, [] (qor::Patch& p) { p.osc2Level = 1.0f; } },
        { "sub level", {}, [] (qor::Patch& p) { p.subLevel = 0.0f; }, [] (qor::Patch& p) { p.subLevel = 1.0f; } },
        { "ring modulation", [] (qor::Patch& p) { p.osc2Level = 0.8f; p.osc2Shape = 0.0f; p.osc2Semitones = 7.0f; },
          [] (qor::Patch& p) { p.ringMod = 0.0f; }, [] (qor::Patch& p) { p.ringMod = 1.0f; } },
        { "filter drive", [] (qor::Patch& p) { p.cutoff = 2000.0f; }, [] (qor::Patch& p) { p.filterDrive = 0.0f; },
          [] (qor::Patch& p) { p.filterDrive = 1.0f; } },
        { "filter feedback", [] (qor::Patch& p) { p.cutoff = 2000.0f; }, [] (qor::Patch& p) { p.feedback = 0.0f; },
          [] (qor::Patch& p) { p.feedback = 1.0f; } },
    };

    const int searchFrom = at (0.6), searchTo = at (0.62), total = at (0.75);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        qor::Patch low = plainTone();
        if (c.setUp)
            c.setUp (low);
        qor::Patch high = low;
        c.from (low);
        c.to (high);

        const auto steadyLow = playWithChange (low, -1, {}, total);
        const auto steadyHigh = playWithChange (high, -1, {}, total);

        // The switch-over where the two settings sound furthest apart.
        int changeAt = searchFrom;
        double distance = 0.0;
        for (int i = searchFrom; i < searchTo; ++i)
        {
            const double d = largestDistance (steadyLow, steadyHigh, i, i + 1);
            if (d > distance)
            {
                distance = d;
                changeAt = i;
            }
        }
        ASSERT_GT (distance, 0.01) << "the two settings must sound apart";

        for (const bool upwards : { true, false })
        {
            SCOPED_TRACE (upwards ? "upwards" : "downwards");
            const auto moved = playWithChange (upwards ? low : high, changeAt, upwards ? c.to : c.from, total);
            const int windowEnd = changeAt + 4 * rampSamples;
            const double ownSteps = std::max (largestStep (steadyLow, changeAt, windowEnd),
                                              largestStep (steadyHigh, changeAt, windowEnd));
            const double allowed = 1.6 * ownSteps + distance / 15.0;
            EXPECT_LT (largestStep (moved, changeAt - 1, windowEnd), allowed)
                << "distance " << distance << ", own steps " << ownSteps;
        }
    }
}

// While nothing moves the setting is heard exactly: the same tone at volume 0.15 and 0.3 is
// half as loud, bit for bit (all of it below the soft clip, so the output is linear).
TEST (Smoothing, AHeldSettingIsHeardExactly)
{
    auto quiet = plainTone();
    quiet.volume = 0.15f;
    const auto loud = renderOffline (plainTone(), { { 0.0, 0.3, 45 } }, 0.5);
    const auto soft = renderOffline (quiet, { { 0.0, 0.3, 45 } }, 0.5);
    ASSERT_LT (std::max (peakAbs (loud.left), peakAbs (loud.right)), 0.7);
    ASSERT_GT (peakAbs (loud.left), 0.05);
    size_t mismatches = 0;
    for (size_t i = 0; i < loud.size(); ++i)
        mismatches += (loud.left[i] * 0.5f != soft.left[i]) + (loud.right[i] * 0.5f != soft.right[i]);
    EXPECT_EQ (mismatches, 0u);
}

// After a move every glide ends exactly on the new setting, so from then on the engine plays
// the setting itself, as it did before it was ever moved: the voices hear the Patch as it is and
// the echo reads exactly the new delay time behind its write head.
TEST (Smoothing, AMovedSettingEndsExactlyOnItsNewValue)
{
    auto patch = plainTone();
    patch.delayMix = 0.3f;
    patch.reverbMix = 0.2f;
    patch.reverseMix = 0.2f;
    patch.multidrive = 0.2f;
    auto engine = makeEngine (patch, rate);
    engine->noteOn (57, 0.8f);
    float left[512], right[512];
    for (int i = 0; i < 10; ++i)
        engine->renderEngine (left, right, 512);

    auto& p = engine->patch;
    p.volume = 0.41f;
    p.multidrive = 0.0f;
    p.delayMix = 0.7f;
    p.delayFeedback = 0.6f;
    p.delayTime = 0.333f;
    p.reverseMix = 0.0f;
    p.reverseFeedback = 0.5f;
    p.reverbMix = 0.55f;
    p.windLevel = 0.3f;
    p.warmth = 5.5f;
    p.air = -3.25f;
    p.osc1Level = 0.37f;
    p.osc2Level = 0.61f;
    p.subLevel = 0.2f;
    p.noiseLevel = 0.05f;
    p.supersawMix = 0.3f;
    p.ringMod = 0.4f;
    p.feedback = 0.25f;
    p.filterDrive = 0.9f;
    for (int i = 0; i < 4; ++i)   // 40 ms: the levels have landed, the echo still glides
        engine->renderEngine (left, right, 512);

    EXPECT_TRUE (samePatch (engine->voicePatch, engine->patch));
    engine->heard.forEachRamp ([] (const LevelRamp& r) { EXPECT_EQ (r.value, r.target); });
    EXPECT_EQ (engine->heard.volume.value, p.volume);
    EXPECT_EQ (engine->heard.warmth.value, p.warmth);
    EXPECT_EQ (engine->heard.driveBlend.value, 0.0f);
    EXPECT_NE (engine->delayReadSamples, (double) (p.delayTime * (float) rate));

    for (int i = 0; i < 400; ++i)
        engine->renderEngine (left, right, 512);
    EXPECT_EQ (engine->delayReadSamples, (double) (p.delayTime * (float) rate));
}

// The read position of the echo glides: never faster than half a sample per sample, closer to
// the new time every sample, and exactly on it in the end.
TEST (Smoothing, DelayReadPositionGlidesAndLandsExactly)
{
    const float glide = 1.0f - std::exp (-1.0f / (0.05f * 48000.0f));
    for (const float target : { 19200.0f, 480.0f })
    {
        SCOPED_TRACE (target);
        double read = 4800.0;
        double largestMove = 0.0;
        int samples = 0;
        while (read != target && samples < 10 * 48000)
        {
            const double next = glideDelayRead (read, target, glide);
            ASSERT_LT (std::fabs (target - next), std::fabs (target - read));
            largestMove = std::max (largestMove, std::fabs (next - read));
            read = next;
            ++samples;
        }
        EXPECT_EQ (read, (double) target);
        EXPECT_LE (largestMove, 0.5);
        EXPECT_EQ (glideDelayRead (-1.0, target, glide), (double) target) << "an unset position starts on the time";
    }
}
