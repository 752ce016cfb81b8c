/*
 * Feeds impulses and steady signals through the echo, reverse echo, chorus and motion effects one
 * sample at a time, then measures where the echoes land and how strong they are. The effects'
 * state (delay lines, filter memories, phases, read positions) belongs to the tests and is handed
 * to each step call, so it must persist from one sample to the next. The two rigs bundle that
 * state for the echo and the reverse echo. Left and right go in and come back through the same two
 * variables, which are therefore set afresh for each sample.
 */
#include "Chorus.h"
#include "EchoDelay.h"
#include "Motion.h"
#include "ReverseEcho.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace nvx;

namespace
{

constexpr float sr = 48000.0f;

int argmaxAbs (const std::vector<float>& x, int from, int to)
{
    // The strict comparison keeps the earliest of equal peaks. If the range is silent or empty,
    // the result is from itself, so a missing echo shows up as the start of the search.
    int best = from;
    for (int i = from; i < to; ++i)
        if (std::fabs (x[(size_t) i]) > std::fabs (x[(size_t) best]))
            best = i;
    return best;
}

// Centre of gravity of x over [from, to).
double centroid (const std::vector<float>& x, int from, int to)
{
    // The weights keep their sign and their sum must not be zero. It suits the echoes here, which
    // a low-pass smears to one side: the centre then shows the filter's delay to a fraction of a
    // sample, which a peak index cannot.
    double moment = 0.0, mass = 0.0;
    for (int i = from; i < to; ++i)
        moment += (double) i * x[(size_t) i], mass += x[(size_t) i];
    return moment / mass;
}

double sumOf (const std::vector<float>& x, int from, int to)
{
    // For a smeared impulse this is its gain at zero frequency. A one-pole low-pass with unity
    // gain there lowers the peak but keeps the sum.
    double s = 0.0;
    for (int i = from; i < to; ++i)
        s += x[(size_t) i];
    return s;
}

struct EchoRig
{
    DelayLine lines[2];
    float lowpass[2] {};
    // The tests expect the first echo at its full delay straight away, so this negative start must
    // not act as a position to glide up from.
    double readSamples = -1.0;
    // One-pole coefficient for a 3800 Hz corner: 1 - exp(-0.497), about 0.392.
    float damping = 1.0f - std::exp (-2.0f * 3.14159265f * 3800.0f / sr);
    std::vector<float> left, right;

    // Holds 2.1 s, about 100 800 samples, which sizeDelayLine rounds up to 131 072. That leaves
    // room for the longest delay tested, 96 000 samples.
    EchoRig() { for (auto& l : lines) sizeDelayLine (l, 4 + (int32_t) std::floor (2.1f * sr)); }

    // An impulse of 1 on the left only at sample 0.
    void run (int samples, float timeSeconds, float feedback, float mix)
    {
        // Only the outputs start afresh here. Lines, filters and read position carry over, so a
        // second run on the same rig would still hear the first.
        left.assign ((size_t) samples, 0.0f);
        right.assign ((size_t) samples, 0.0f);
        for (int i = 0; i < samples; ++i)
        {
            float l = i == 0 ? 1.0f : 0.0f, r = 0.0f;
            echoDelayStep (lines, lowpass, readSamples, 0.0005f, damping, sr, timeSeconds, feedback, mix, l, r);
            left[(size_t) i] = l;
            right[(size_t) i] = r;
        }
    }
};

} // namespace

TEST (EchoDelay, EchoesAlternateLeftThenRightAtTheDelayTime)
{
    EchoRig rig;
    const int t = 12000;   // 0.25 s
    rig.run (4 * t, 0.25f, 0.5f, 1.0f);

    // The input enters at (L + R) / 2. Echo k has passed the one-pole k times: its
    // sum is kept and its centre moves k (1 - a) / a samples past k t.
    const double lag = (1.0 - rig.damping) / rig.damping;
    EXPECT_EQ (rig.left[0], 1.0f);
    EXPECT_EQ (sumOf (rig.left, 1, t), 0.0);
    EXPECT_EQ (sumOf (rig.right, 0, 2 * t), 0.0);
    EXPECT_EQ (argmaxAbs (rig.left, 1, 2 * t), t);
    // With a = 0.392 the lag is 0.608 / 0.392 = 1.55 samples per pass, which puts the three
    // centres near 12001.55, 24003.10 and 36004.65. The peak stays at t because a one-pole answers
    // an impulse most strongly at once.
    EXPECT_NEAR (centroid (rig.left, t, 2 * t), t + lag, 0.01);
    // The impulse of 1 on the left alone enters as (1 + 0) / 2; later echoes are multiplied by the
    // feedback of 0.5 once more each time.
    EXPECT_NEAR (sumOf (rig.left, t, 2 * t), 0.5, 1e-4);
    EXPECT_NEAR (centroid (rig.right, t, 3 * t), 2 * t + 2 * lag, 0.01);
    EXPECT_NEAR (sumOf (rig.right, 2 * t, 3 * t), 0.5 * 0.5, 1e-4);
    EXPECT_NEAR (centroid (rig.left, 2 * t + 10, 4 * t), 3 * t + 3 * lag, 0.01);
    EXPECT_NEAR (sumOf (rig.left, 2 * t + 10, 4 * t), 0.5 * 0.5 * 0.5, 1e-4);
}

TEST (EchoDelay, TimeAndFeedbackAreHeldToTheirRange)
{
    // The delays are the limits in samples: 10 ms is 480 and 2 s is 96 000. Feedback does not
    // affect the first echo, so its limits are read from the second, on the right: 0.5 x 0.92 =
    // 0.46 for a request of 3.
    const struct { const char* what; float time, feedback; int expectedDelay; double secondEchoGain; } cases[] = {
        { "below 10 ms", 0.001f, 0.3f, 480, 0.3 },
        { "above 2 s", 5.0f, 0.3f, 96000, 0.3 },
        { "feedback above 0.92", 0.1f, 3.0f, 4800, 0.92 },
        { "negative feedback", 0.1f, -1.0f, 4800, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EchoRig rig;
        rig.run (3 * c.expectedDelay + 100, c.time, c.feedback, 1.0f);
        EXPECT_EQ (argmaxAbs (rig.left, 1, 2 * c.expectedDelay), c.expectedDelay);
        EXPECT_NEAR (sumOf (rig.right, 2 * c.expectedDelay, 3 * c.expectedDelay), 0.5 * c.secondEchoGain, 1e-3);
    }
}

TEST (EchoDelay, MixZeroLeavesSignalAndLinesUntouched)
{
    EchoRig rig;
    rig.run (1000, 0.01f, 0.5f, 0.0f);
    EXPECT_EQ (rig.left[0], 1.0f);
    EXPECT_EQ (sumOf (rig.left, 1, 1000), 0.0);
    // An unmoved write index after 1000 steps shows that nothing was recorded. The reverse echo
    // differs: it goes on recording at mix zero.
    EXPECT_EQ (rig.lines[0].writeIndex, 0);
}

namespace
{

struct ReverseRig
{
    std::vector<float> buffers[2];
    int32_t write = 0, length = (int32_t) std::floor (4.2f * sr);
    // The two heads run half a segment apart. With sine-squared windows their gains add up to 1,
    // since one head's sine is the other's cosine.
    double phase[2] { 0.0, 0.5 };
    int32_t start[2] { 0, 0 };

    ReverseRig() { for (auto& b : buffers) b.assign ((size_t) length, 0.0f); }

    // The view borrows the rig's storage and is rebuilt for each step. The step moves the rig's
    // own write position through it, so the rig must outlive the call.
    ReverseEchoView view() { return { buffers[0].data(), buffers[1].data(), write, length, sr, phase, start }; }
};

} // namespace

TEST (ReverseEcho, SegmentIsOneDivisionAtTheTempo)
{
    const int32_t n = (int32_t) std::floor (4.2f * sr);
    // bps is beats per second. An eighth at 1.5 is half a beat, 0.333 s or 16 000 samples. A
    // thirty-second at 5 would be 25 ms and is raised to 50 ms. Four bars at 2 would last 8 s and
    // meet the cap, about 90 720 samples.
    const struct { const char* what; int32_t division; float bps; float expected; } cases[] = {
        { "1/4 at 120 BPM", qor::SyncDivision::d1_4, 2.0f, 24000.0f },
        { "FREE plays one beat, 60 BPM", qor::SyncDivision::free, 1.0f, 48000.0f },
        { "1/8 at 90 BPM", qor::SyncDivision::d1_8, 1.5f, 16000.0f },
        { "tempo below 18 BPM counts as 18", qor::SyncDivision::d1_16, 0.1f, 0.25f / 0.3f * sr },
        { "1/32 at 300 BPM raised to 50 ms", qor::SyncDivision::d1_32, 5.0f, 2400.0f },
        { "4 BARS capped at 0.45 of the recording", qor::SyncDivision::bars4, 2.0f, 0.45f * (float) n },
        { "past 4 BARS plays 4 BARS", 40, 16.0f, sr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_NEAR (reverseSegmentSamples (c.division, c.bps, sr, n), c.expected, 0.02f);
    }
}

TEST (ReverseEcho, AnImpulseComesBackOneSegmentLaterAndPassagesPlayBackwards)
{
    // Head B starts half a segment in; it resets at S/2 and counts back, meeting
    // sample i at about S - i, with its window near 1 in the middle of its segment.
    const struct { int32_t division; float bps; int segment; } cases[] = {
        { qor::SyncDivision::d1_4, 2.0f, 24000 }, { qor::SyncDivision::d1_8, 1.5f, 16000 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.segment);
        ReverseRig rig;
        std::vector<float> out ((size_t) (2 * c.segment));
        // For a segment of 24 000 the inputs fall at 3000 and 6000 and their echoes at 21 000 and
        // 18 000: the later input returns first.
        const int early = c.segment / 8, late = c.segment / 4;
        for (int i = 0; i < (int) out.size(); ++i)
        {
            float l = i == early ? 1.0f : (i == late ? 0.5f : 0.0f), r = l;
            reverseEchoStep (rig.view(), c.division, 0.0f, 1.0f, c.bps, l, r);
            out[(size_t) i] = l;
        }
        // Searching from just after the second input keeps the dry impulses from being taken for
        // echoes. The two ranges meet ten samples before the expected early echo, so each holds
        // one expected peak.
        const int lateEcho = argmaxAbs (out, late + 1, c.segment - early - 10);
        const int earlyEcho = argmaxAbs (out, c.segment - early - 10, (int) out.size());
        EXPECT_NEAR (lateEcho, c.segment - late, 2);
        EXPECT_NEAR (earlyEcho, c.segment - early, 2);
        // With late at a quarter of the segment the sine's argument is 0.75 pi, whose square is
        // 0.5, so the input of 0.5 comes back as 0.25.
        const double window = std::pow (std::sin (M_PI * (0.5 - (double) late / c.segment + 0.5)), 2.0);
        EXPECT_NEAR (out[(size_t) lateEcho], 0.5 * window, 0.01);
    }
}

TEST (ReverseEcho, MixZeroPassesUnchangedButKeepsRecording)
{
    ReverseRig rig;
    for (int i = 0; i < 100; ++i)
    {
        float l = 0.01f * (float) i, r = -l;
        reverseEchoStep (rig.view(), qor::SyncDivision::d1_4, 0.5f, 0.0f, 2.0f, l, r);
        EXPECT_EQ (l, 0.01f * (float) i);
        EXPECT_EQ (r, -0.01f * (float) i);
    }
    EXPECT_EQ (rig.write, 100);
    // The recording holds the plain input, and goes on so that there is material to play once the
    // mix is raised.
    EXPECT_EQ (rig.buffers[0][42], 0.42f);
    EXPECT_EQ (rig.buffers[1][42], -0.42f);
    // The playback phase, unlike the write position, stands still while the mix is zero.
    EXPECT_EQ (rig.phase[0], 0.0);
}

TEST (Chorus, TapsSweepInOppositeDirectionsAroundThreeAndAHalfMilliseconds)
{
    // The two taps sit at 3.5 ms + sweep and 3.5 ms - sweep, so an impulse's two
    // echoes always add up to 7 ms and each stays within the mode's depth.
    const struct { int32_t mode; float depthSeconds; } cases[] = { { 1, 0.0019f }, { 2, 0.0019f }, { 3, 0.00025f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        DelayLine lines[2];
        for (auto& l : lines)
            sizeDelayLine (l, 4 + (int32_t) std::floor (0.05f * sr));
        // Phase and filter memory live outside the impulse loop, so each impulse meets the sweep
        // at a different point.
        float phase = 0.0f, lowpass[2] {};
        const float damping = 1.0f - std::exp (-2.0f * 3.14159265f * 7500.0f / sr);

        for (int impulse = 0; impulse < 5; ++impulse)
        {
            std::vector<float> left (600), right (600);
            for (int i = 0; i < 600; ++i)
            {
                float l = i == 0 ? 1.0f : 0.0f, r = l;
                chorusStep (lines, phase, lowpass, damping, sr, c.mode, l, r);
                left[(size_t) i] = l;
                right[(size_t) i] = r;
            }
            EXPECT_NEAR (left[0], 0.75f, 1e-6f);   // the dry mono sum, scaled
            // Starting at 10 skips the dry impulse. In mode 1 the sweep reaches 0.0019 x 48 000 =
            // 91 samples either side of 168, so the earliest echo is still well past the start and
            // the latest well before 600.
            const int dl = argmaxAbs (left, 10, 600), dr = argmaxAbs (right, 10, 600);
            // Twice 3.5 ms is 336 samples. The two taps meet the impulse at different moments,
            // between which the sweep has moved on, so the sum is not exact.
            EXPECT_NEAR (dl + dr, 2.0 * 0.0035 * sr, 3.0);
            EXPECT_LE (std::abs (dl - 168), (int) std::ceil (c.depthSeconds * sr) + 2);
            // Run on to a different sweep position for the next impulse.
            for (int i = 0; i < 4000; ++i)
            {
                float l = 0.0f, r = 0.0f;
                chorusStep (lines, phase, lowpass, damping, sr, c.mode, l, r);
            }
        }
    }
}

TEST (Chorus, SettlesToTheSumOfDryAndWetAndOffIsTransparent)
{
    DelayLine lines[2];
    for (auto& l : lines)
        sizeDelayLine (l, 4 + (int32_t) std::floor (0.05f * sr));
    float phase = 0.0f, lowpass[2] {};
    float l = 0.0f, r = 0.0f;
    // A tenth of a second fills the lines well past the taps and settles the low-pass. With a
    // constant input the moving taps then read a constant too.
    for (int i = 0; i < 4800; ++i)
    {
        l = 0.4f, r = 0.2f;
        chorusStep (lines, phase, lowpass, 0.5f, sr, 1, l, r);
    }
    // (tap + mono) x 0.75 with both equal to the mono 0.3.
    EXPECT_NEAR (l, 0.45f, 1e-5f);
    EXPECT_NEAR (r, 0.45f, 1e-5f);

    l = 0.4f, r = 0.2f;
    // Mode 0 must return the input exactly, even with the lines still full of signal.
    chorusStep (lines, phase, lowpass, 0.5f, sr, 0, l, r);
    EXPECT_EQ (l, 0.4f);
    EXPECT_EQ (r, 0.2f);
}

TEST (Motion, ZeroDepthIsTransparentAndFullDepthPansSideToSide)
{
    DelayLine lines[2];
    for (auto& l : lines)
        sizeDelayLine (l, 4 + (int32_t) std::floor (0.01f * sr));
    float phase = 0.0f, smoothed = 0.0f;

    for (int i = 0; i < 1000; ++i)
    {
        float l = 0.3f, r = -0.1f;
        motionStep (lines, phase, smoothed, sr, 0.0f, 1.0f, l, r);
        ASSERT_EQ (l, 0.3f);
        ASSERT_EQ (r, -0.1f);
    }
    // At zero depth the sweep does not advance either.
    EXPECT_EQ (phase, 0.0f);

    // Let the depth settle, then watch one 1 Hz cycle of a steady mono signal.
    for (int i = 0; i < 48000; ++i)
    {
        float l = 0.5f, r = 0.5f;
        motionStep (lines, phase, smoothed, sr, 1.0f, 1.0f, l, r);
    }
    float minLeft = 1.0f, maxLeft = 0.0f, minRight = 1.0f, maxRight = 0.0f;
    for (int i = 0; i < 48000; ++i)
    {
        float l = 0.5f, r = 0.5f;
        motionStep (lines, phase, smoothed, sr, 1.0f, 1.0f, l, r);
        minLeft = std::fmin (minLeft, l), maxLeft = std::fmax (maxLeft, l);
        minRight = std::fmin (minRight, r), maxRight = std::fmax (maxRight, r);
    }
    // Constant-power pan of the mono 0.5 under the tremolo, from the definition at depth 1.
    // The float smoother settles about 1e-4 short of the depth, hence the tolerance.
    double expectedMax = 0.0;
    // The maximum is searched for because pan and tremolo peak at different points of the cycle.
    // At three quarters of a turn the pan gives 0.707 and the tremolo 0.94, together 0.665, but
    // the tremolo is still rising there. Swapping a for -a mirrors the pan and leaves the tremolo
    // alone, so both sides share one maximum.
    for (int i = 0; i < 100000; ++i)
    {
        const double a = 2.0 * M_PI * i / 100000.0;
        const double amp = 1.0 - (0.5 - 0.5 * std::cos (a)) * 0.12;
        expectedMax = std::fmax (expectedMax, std::sqrt (0.5 - 0.5 * std::sin (a)) * 1.4142 * 0.5 * amp);
    }
    // The square root magnifies a small shortfall in depth. With the sine scaled by 0.9999 the pan
    // factor bottoms at sqrt(5e-5) = 0.0071, about 0.0047 in the output, hence a wider tolerance
    // than for the maxima.
    EXPECT_NEAR (minLeft, 0.0f, 5e-3f);
    EXPECT_NEAR (minRight, 0.0f, 5e-3f);
    EXPECT_NEAR (maxLeft, expectedMax, 1e-3);
    EXPECT_NEAR (maxRight, expectedMax, 1e-3);
}
