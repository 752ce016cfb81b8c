// The engine display: texts, grid, oscillator trace, filter curve and the animated layer.
#include "Display.h"

#include "Assets.h"
#include "NuvaroProcessor.h"
#include "Painting.h"
#include "Palette.h"
#include "ValueTexts.h"
#include "Wavetables.h"

#include <cmath>

namespace nvx
{
namespace
{
// Paints a snapshot of the sound that others place in the public fields. paint works from back to
// front: screen, texts and grid, then the animated layer, then the oscillator trace and filter
// curve, the bottom row and the glass. The static helpers work out the filter text, waveform and
// magnitude from their arguments alone. Tempo, clock state and song position are not in the
// snapshot but are read from the processor while painting. Animation phases are computed from the
// elapsed time, not stepped per paint, so the repaint rate does not set their speed.
constexpr juce::uint32 amber = palette::sourceEnvelope;
constexpr float pi = juce::MathConstants<float>::pi;

// The plot's frame within the display: x from 16, pw wide; y0 down to y0 + ph.
constexpr float left = 16.0f;

// The supersaw switch wins over the stored mode. The result stays within 0..3, the cases
// traceValue knows.
int oscMode (const qor::Patch& p) { return p.osc1Supersaw ? 1 : juce::jlimit (0, 3, (int) p.osc1Mode); }
} // namespace

// startMs is read through millisecondClock, so that member must stay declared before it: members
// are initialised in the order of their declaration.
Display::Display (NuvaroProcessor& processorToUse, MillisecondClock clock)
    : processor (processorToUse),
      millisecondClock (clock ? std::move (clock) : MillisecondClock (&juce::Time::getMillisecondCounterHiRes)),
      startMs (millisecondClock())
{
}

Display::~Display() = default;

juce::String Display::filterText (const qor::Patch& p, float cutoffHz)
{
    static const auto& types = choiceTexts ("ftype");
    juce::String text (types[juce::jlimit (0, types.size() - 1, (int) p.filterType)]);
    // Types above 2 have a fixed slope; the others count 6 dB per pole, so 4 poles read "24 dB".
    text << (p.filterType > 2 ? juce::String (" 12 dB") : " " + juce::String (6 * p.filterPoles) + " dB");
    text << juce::String::fromUTF8 (" \xc2\xb7 ");
    // The unit is chosen before rounding: 999.6 reads "1000 Hz", while 1200 reads "1.2 kHz".
    if (cutoffHz < 1000.0f)
        text << juce::roundToInt (cutoffHz) << " Hz";
    else
        text << juce::String (cutoffHz / 1000.0f, 1) << " kHz";
    return text;
}

float Display::traceValue (const qor::Patch& p, float phase)
{
    switch (oscMode (p))
    {
        case 3:
        {
            const auto& bank = getWavetableBank();
            const int table = juce::jlimit (0, 7, (int) p.wt1Table);
            const int frame = juce::jlimit (0, 31, juce::roundToInt (p.wt1Position * 31.0f));
            // The frames lie one after another in the table. The cast truncates, so phase 0.5
            // reads sample 511 of the chosen frame, and phase 1 would still read sample 1023.
            return bank[(size_t) table].samples[(size_t) (frame * wavetableFrameSize + (int) (phase * 1023.0f))];
        }
        case 2:
        {
            // The ratio snaps to steps of 0.5 and stays at 0.5 or more: 1.3 becomes 1.5. The depth
            // stops growing at index 6, where it is 3 radians.
            const float ratio = juce::jmax (std::round (2.0f * p.fm1Ratio) / 2.0f, 0.5f);
            const float depth = juce::jmin (p.fm1Index, 6.0f) / 2.0f;
            return std::sin (2.0f * pi * phase + depth * std::sin (2.0f * pi * phase * ratio));
        }
        case 1:
        {
            // Three saws start 0.33 of a cycle apart. At detune 1 they run at 0.88, 1 and 1.12
            // times the phase.
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k)
                sum += 2.0f * std::fmod ((1.0f + 0.12f * (float) (k - 1) * p.supersawDetune) * phase + 0.33f * (float) k, 1.0f) - 1.0f;
            return sum / 2.2f;
        }
        default:
        {
            const float s = p.osc1Shape;
            // The width is 0.5 up to shape 2 and narrows above it: 2.5 gives 0.29 and 3 gives
            // 0.08.
            const float width = juce::jlimit (0.04f, 0.96f, s > 2.0f ? 0.5f - 0.42f * (s - 2.0f) : 0.5f);
            const float saw = 2.0f * phase - 1.0f;
            const float square = phase < width ? 1.0f : -1.0f;
            const float triangle = 1.0f - 4.0f * std::abs (phase - 0.5f);
            // Shape 0 is the triangle, 1 the saw and 2 the square. Values between are linear
            // blends, so 0.5 is half triangle and half saw, and the form does not jump at 1 or 2.
            if (s <= 1.0f)
                return triangle + (saw - triangle) * s;
            if (s <= 2.0f)
                return saw + (square - saw) * (s - 1.0f);
            return square + 2.0f * width - 1.0f;
        }
    }
}

float Display::filterMagnitude (const qor::Patch& p, float x)
{
    // d is the denominator shared by the two-pole responses. At the cutoff (x = 1) it equals 1 /
    // q, so low-pass and high-pass reach q there and band-pass reaches 1. Resonance 0 gives q =
    // 0.6, resonance 1 gives 6.6.
    const float q = 0.6f + 6.0f * p.resonance;
    const float d = std::sqrt ((1.0f - x * x) * (1.0f - x * x) + (x / q) * (x / q));
    if (p.filterType == qor::FilterType::svfHighPass)
        return x * x / d;
    if (p.filterType == qor::FilterType::svfBandPass)
        return (x / q) / d;
    const int order = p.filterType == qor::FilterType::svfLowPass ? 2 : juce::jmax ((int) p.filterPoles, 1);
    if (order == 1)
        return 1.0f / std::sqrt (1.0f + x * x);
    // Poles beyond two only steepen the slope above the cutoff: four poles at x = 2 divide by a
    // further 4. Below the cutoff jmax holds that factor at 1.
    return 1.0f / (d * std::pow (juce::jmax (x, 1.0f), (float) (order - 2)));
}

void Display::paint (juce::Graphics& g)
{
    const float W = (float) getWidth(), H = (float) getHeight();
    const juce::Colour mint (palette::phosphorMint);
    paintScreen (g, { 0.0f, 0.0f, W, H }, 4.0f);

    const float cw = juce::jmax (W - 32.0f, 0.0f), ch = juce::jmax (H - 24.0f, 0.0f);
    // The text rows take their height first and the plot gets the rest, so a low display loses its
    // plot before its texts. A height of 200 gives th = bh = 18, by = 170, y0 = 36 and ph = 128.
    const float th = juce::jmin (ch, 18.0f), rem = ch - th;
    const float bh = juce::jmin (rem, 18.0f), by = 12.0f + th + rem - bh;
    const float pw = cw, y0 = 12.0f + th + 6.0f, ph = juce::jmax (rem - bh - 12.0f, 0.0f);
    const float cy = y0 + ph / 2.0f, y1 = y0 + ph;

    static const auto& modes = choiceTexts ("o1mode");
    g.setFont (boldFont (14.0f, 0.08f));
    g.setColour (mint);
    g.drawText ("OSC 1 " + modes[oscMode (patch)], juce::Rectangle<float> (left, 12.0f, cw, th),
                juce::Justification::centredLeft, true);
    g.drawText (filterText (patch, shownCutoff), juce::Rectangle<float> (left, 12.0f + th - 18.0f, cw, 18.0f),
                juce::Justification::centredRight, true);

    g.setColour (juce::Colour (palette::dimScreenGreen));
    for (int i = 1; i <= 3; ++i)
    {
        if (pw > 0.0f)
            g.fillRect (left, (float) (int) (y0 + (float) i * ph * 0.25f), pw, 1.0f);
        if (ph > 0.0f)
            g.fillRect ((float) (int) (left + (float) i * pw * 0.25f), y0, 1.0f, ph);
    }

    if (activity > 0.0f)
        paintAnimatedLayer (g, y0, pw, ph);

    juce::Path trace;
    for (int i = 0; i <= 200; ++i)
    {
        // Draws two cycles. Points 0, 100 and 200 all have phase 0, and the phase stays below 1.
        const float p = std::fmod ((float) i / 100.0f, 1.0f);
        const float v = juce::jlimit (-1.1f, 1.1f, traceValue (patch, p));
        const juce::Point<float> point (left + pw * (float) i / 200.0f, cy - v * ph * 0.32f);
        if (i == 0)
            trace.startNewSubPath (point);
        else
            trace.lineTo (point);
    }
    strokeGlow (g, trace, mint, 2.0f, 0.6f);

    juce::Path curve;
    // Keeps the ratio f / cutoff finite when the cutoff is zero or negative.
    const float cutoff = juce::jmax (shownCutoff, 20.0f);
    for (int j = 0; j <= 150; ++j)
    {
        // Equal steps on a logarithmic axis: j = 0 is 20 Hz, 75 about 632 Hz and 150 is 20 kHz.
        const float f = 20.0f * std::pow (1000.0f, (float) j / 150.0f);
        const float magnitude = filterMagnitude (patch, f / cutoff);
        // 0 dB lies 0.4 of the way down and the full height spans 70 dB, so the curve is cut at
        // +28 dB above and -42 dB below. The floor of 0.0001 keeps log10 away from zero.
        const float y = juce::jlimit (y0, y1, y0 + 0.4f * ph - ph * 20.0f * std::log10 (juce::jmax (magnitude, 0.0001f)) / 70.0f);
        const juce::Point<float> point (left + pw * (float) j / 150.0f, y);
        if (j == 0)
            curve.startNewSubPath (point);
        else
            curve.lineTo (point);
    }
    // The dashed stroke comes back as an outline, which is why it is filled and not stroked again.
    juce::Path dashed;
    const float dashes[] = { 5.0f, 4.0f };
    juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createDashedStroke (dashed, curve, dashes, 2);
    g.setColour (juce::Colour (amber));
    g.fillPath (dashed);

    const double bpm = processor.currentBpm.load();
    const juce::Rectangle<float> bottom (left, by, cw, bh);
    g.setFont (boldFont (14.0f, 0.06f));
    g.setColour (mint);
    g.drawText ("VOICES " + juce::String (voiceCount) + " / 16", bottom, juce::Justification::centredLeft, true);
    g.drawText (juce::String (juce::roundToInt (bpm)) + " BPM", bottom, juce::Justification::centred, true);
    g.drawText ("A4 = 440", bottom, juce::Justification::centredRight, true);

    paintGlass (g, { 4.0f, 4.0f, juce::jmax (W - 8.0f, 0.0f), juce::jmax (H - 8.0f, 0.0f) });
}

void Display::paintAnimatedLayer (juce::Graphics& g, float y0, float pw, float ph)
{
    const float a = activity;
    const double t = animationSeconds();
    const float b = (float) processor.currentBpm.load() / 60.0f;
    const int n = juce::jmax (activities.size(), 1);
    // Waves and particles outnumber the colours, so the index wraps around. n is at least 1, and
    // an empty list gives mint.
    const auto colourOf = [this, n] (int i)
    {
        return activities.isEmpty() ? juce::Colour (palette::phosphorMint) : activities.getReference (i % n).colour;
    };
    const float cx = left + pw / 2.0f, cy = y0 + ph / 2.0f, x1 = left + pw;
    const auto tf = (float) t;

    // Restores the clip region on return; otherwise the bottom texts that paint draws later would
    // be cut off.
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (juce::Rectangle<int> (10, juce::roundToInt (y0 - 4.0f), juce::roundToInt (juce::jmax (pw + 12.0f, 0.0f)),
                                              juce::roundToInt (juce::jmax (ph + 8.0f, 0.0f))));

    // Swings between 0.5 and 1, one full swing in two beats: one second at 120 BPM.
    const float k = 0.75f + 0.25f * std::sin ((float) (juce::MathConstants<double>::pi * b * t));
    g.setGradientFill (juce::ColourGradient (colourOf (0).withAlpha (0.3f * a * k), cx, cy,
                                             colourOf (n > 1 ? 1 : 0).withAlpha (0.0f), cx + 0.62f * pw, cy, true));
    g.fillRect (8.0f, y0 - 8.0f, juce::jmax (x1, 0.0f), juce::jmax (ph + 16.0f, 0.0f));

    for (int j = 0; j < 3; ++j)
    {
        const float jf = (float) j;
        const float f = 1.5f + 0.8f * jf;
        const float amplitude = (0.16f + 0.07f * jf) * ph * a;
        // Half of the drift speed is fixed and half follows the tempo: the factor is 1 at 60 BPM
        // and 1.5 at 120.
        const auto q = (float) ((0.6 + 0.35 * j) * (0.5 + 0.5 * b) * t);
        const float wobble = 0.65f + 0.35f * std::sin (jf + 0.7f * tf);
        juce::Path wave;
        for (int i = 0; i <= 120; ++i)
        {
            const float u = (float) i / 120.0f;
            // The sin (pi * u) factor pins both ends of each wave to the centre line.
            const juce::Point<float> point (left + pw * u, cy + std::sin (2.0f * pi * f * u + q + 2.1f * jf) * amplitude * std::sin (pi * u) * wobble);
            if (i == 0)
                wave.startNewSubPath (point);
            else
                wave.lineTo (point);
        }
        strokeGlow (g, wave, colourOf (j).withAlpha (0.55f * a), 1.3f, 0.7f * a);
    }

    for (int i = 0; i < 22; ++i)
    {
        // Five speeds and starting points 0.618 of the width apart keep the particles spread out.
        // At 60 BPM they cross 0.04 to 0.14 of the plot per second.
        const double phase = (0.04 + 0.025 * (i % 5)) * t * (0.6 + 0.4 * b) + 0.6180339 * i;
        const auto u = (float) (phase - std::floor (phase));
        // Size stays, but opacity and height fall to zero at both edges, which hides the jump from
        // right to left.
        const float e = std::sin (pi * u);
        const float x = left + pw * u;
        const float y = cy + std::sin (2.1f * (float) i + 1.3f * tf) * ph * 0.34f * e;
        const float s = 1.4f + (float) (i % 3);
        g.setColour (colourOf (i).withAlpha (0.18f * e * a));
        g.fillEllipse (x - 2.5f * s, y - 2.5f * s, 5.0f * s, 5.0f * s);
        g.setColour (colourOf (i).withAlpha (0.85f * e * a));
        g.fillEllipse (x - 0.6f * s, y - 0.6f * s, 1.2f * s, 1.2f * s);
    }

    if (processor.displayFeed.clockRunning.load())
    {
        const double beats = processor.displayFeed.songPositionBeats.load();
        // The fraction of the beat drives both radius and fading: at beat 12.25 the ring has grown
        // a quarter of its way and keeps 75% of its opacity. floor makes this work for negative
        // positions too.
        const auto p = (float) (beats - std::floor (beats));
        const float r = 8.0f + 0.95f * ph * p;
        const juce::Colour orange (palette::memoryOrange);
        g.setColour (orange.withAlpha (0.7f * (1.0f - p) * a));
        g.drawEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r, 2.0f);
        g.setColour (orange.withAlpha (0.18f * (1.0f - p) * a));
        g.drawEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r, 7.0f);
    }

    const auto font = boldFont (12.5f, 0.06f);
    g.setFont (font);
    float x = left;
    const float y = y0 + 1.0f;
    for (const auto& source : activities)
    {
        const float w = textWidth (font, source.label) + 12.0f;
        const juce::Rectangle<float> box (x, y, w, 18.0f);
        g.setColour (source.colour.withAlpha (0.16f * a));
        g.fillRoundedRectangle (box, 9.0f);
        g.setColour (source.colour.withAlpha (0.9f * a));
        g.drawRoundedRectangle (box, 9.0f, 1.0f);
        g.drawText (source.label, box, juce::Justification::centred, true);
        x += w + 5.0f;
        // Another label starts only with at least 40 units left; the clip region cuts what still
        // runs over.
        if (x > x1 - 40.0f)
            break;
    }
}

} // namespace nvx
