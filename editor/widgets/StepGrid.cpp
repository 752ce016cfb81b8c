// The step grid: hit zones, drags, the change check and the drawing of one page of 16 steps.
#include "StepGrid.h"

#include "Assets.h"
#include "NuvaroProcessor.h"
#include "Painting.h"
#include "Palette.h"

#include <cmath>

namespace nvx
{

namespace
{

constexpr int stepsPerPage = 16;
constexpr int minSemis = -24;
constexpr int maxSemis = 24;
// Lower limit for velocities set with the mouse, so an edited step never reaches 0 here.
constexpr float minVelocity = 0.05f;
constexpr float maxVelocity = 1.0f;

// The strips under the note area, from the grid's bottom edge.
constexpr int belowNotes = 52;
// Distances up from the bottom edge: the velocity bar is drawn from H - 48 to H - 36 and the mode
// box from H - 32 to H - 6.
constexpr int velocityTop = 48;
constexpr int modeTop = 32;

// An id without a parameter reads as 0; for the sequence length that makes paint draw every step
// as outside the pattern.
float rawValue (NuvaroProcessor& processor, const char* id)
{
    auto* value = processor.parameters.getRawParameterValue (id);
    return value != nullptr ? value->load() : 0.0f;
}

// Halves to even, as a drag distance is rounded.
double roundHalfEven (double x) { return std::nearbyint (x); }

} // namespace

StepGrid::StepGrid (NuvaroProcessor& processorToUse) : processor (processorToUse) {}

StepGrid::~StepGrid() = default;

// Folds the drawn state into one number and compares it with the stored one, so a tick without
// changes costs no repaint. Velocity counts in whole hundredths.
void StepGrid::contentHash()
{
    const float length = rawValue (processor, "seqlen");
    // Negative values are raised to 0 first, because converting a negative float to an unsigned
    // integer is undefined.
    uint64_t h = (uint64_t) juce::jmax (0.0f, length) * 131u + (uint64_t) page;
    {
        // The lock covers only the reading of the steps; the comparison and the repaint run after
        // it is released.
        const juce::SpinLock::ScopedLockType lock (processor.performanceLock);
        for (const auto& step : processor.steps)
            h = h * 0x100000001b3ull + (uint64_t) juce::jmax (0.0f, step.vel * 100.0f) * 13u
                + (uint64_t) (int64_t) (step.semis + 64) * 7u + (step.tie ? 2u : 0u) + (step.rest ? 1u : 0u);
    }
    if (h != lastHash)
    {
        lastHash = h;
        repaint();
    }
}

void StepGrid::mouseDown (const juce::MouseEvent& e)
{
    const float W = (float) getWidth();
    const float H = (float) getHeight();
    const float cw = W / (float) stepsPerPage;
    const float x = e.position.x;
    const float y = e.position.y;

    // The limit keeps a position on or beyond the right edge in column 15, so the step index stays
    // inside the page. A grid without width falls back to column 0.
    dragColumn = cw > 0.0f ? juce::jlimit (0, stepsPerPage - 1, (int) (x / cw)) : 0;
    // The velocity zone is a little taller than its bar, from H - 52 to H - 34, which makes the
    // thin strip easier to hit.
    dragZone = y < H - (float) belowNotes ? 0 : (y < H - 34.0f ? 1 : 2);

    const juce::SpinLock::ScopedLockType lock (processor.performanceLock);
    auto& step = processor.steps[(size_t) (page * stepsPerPage + dragColumn)];
    // Each click moves the mode on by one: normal, tie, rest, then normal again.
    if (dragZone == 2)
    {
        if (! step.rest && ! step.tie)
            step.tie = true;
        else if (! step.rest)
        {
            step.tie = false;
            step.rest = true;
        }
        else if (! step.tie)
            step.rest = false;
        else
            step.tie = false;       // rest with tie: rest only
    }
    // A double click in the note area resets the pitch to 0.
    if (dragZone == 0 && e.getNumberOfClicks() > 1)
        step.semis = 0;
    // Read after the double-click reset, so a drag that continues from the second click starts at
    // 0.
    dragStartSemis = step.semis;
    dragStartVelocity = step.vel;
    // Touching the note area turns a rest back into a note; the tie flag stays as it was.
    if (dragZone == 0)
        step.rest = false;
    // The place inside the column is the velocity: with columns 40 wide, x = 130 lies in column 3
    // and gives (130 - 120) / 40 = 0.25.
    if (dragZone == 1 && cw > 0.0f)
        step.vel = juce::jlimit (minVelocity, maxVelocity, (x - (float) dragColumn * cw) / cw);
    // Dropping the stored hash makes the next contentHash call see a difference and repaint, so no
    // repaint is needed here.
    lastHash = 0;
}

// Works from the total distance since the press and the values stored by mouseDown, so rounding
// does not build up over many small moves. The column and zone stay those of the press, even when
// the pointer leaves them.
void StepGrid::mouseDrag (const juce::MouseEvent& e)
{
    const float W = (float) getWidth();
    const float H = (float) getHeight();
    const float cw = W / (float) stepsPerPage;
    const auto moved = e.position - e.mouseDownPosition;

    const juce::SpinLock::ScopedLockType lock (processor.performanceLock);
    auto& step = processor.steps[(size_t) (page * stepsPerPage + dragColumn)];
    if (dragZone == 0)
    {
        // H - 64 points span the 48 semitones, as drawn; a grid too short for that has a
        // span of one point per semitone rather than a division by zero.
        const double pointsPerSemitone = juce::jmax (1.0, ((double) H - 64.0) / 48.0);
        const double dy = roundHalfEven (moved.y);
        // Upward movement is negative, hence the subtraction below. At H = 208 a semitone takes
        // 144 / 48 = 3 points, so 21 points up give a change of -7 and raise the step by 7.
        const int change = (int) roundHalfEven (dy / pointsPerSemitone);
        step.semis = juce::jlimit (minSemis, maxSemis, dragStartSemis - change);
    }
    else if (dragZone == 1 && cw > 0.0f)
    {
        const double dx = roundHalfEven (moved.x);
        // One column width of sideways movement covers a velocity change of 1.
        step.vel = juce::jlimit (minVelocity, maxVelocity, dragStartVelocity + (float) (dx / cw));
    }
    lastHash = 0;
}

juce::String stepSemitoneText (const SeqStep& step)
{
    // A rest hides its pitch, but the stored semitones remain and show again once the rest is
    // cleared.
    if (step.rest)
        return "--";
    return step.semis > 0 ? "+" + juce::String (step.semis) : juce::String (step.semis);
}

juce::String stepModeText (const SeqStep& step, int index)
{
    // Rest is tested before tie, so a step with both flags reads REST, as the drawing also treats
    // it.
    if (step.rest)
        return "REST";
    if (step.tie)
        return "TIE";
    return juce::String (index + 1);
}

void StepGrid::paint (juce::Graphics& g)
{
    const float W = (float) getWidth();
    const float H = (float) getHeight();
    const float cw = W / (float) stepsPerPage;
    const float d = cw - 4.0f;
    const float n = juce::jmax (H - (float) belowNotes, 0.0f);
    const float yc = n / 2.0f;
    // Half the height of the pitch range; 2r = H - 64 is the same span that mouseDrag divides by
    // 48, so the note follows the pointer.
    const float r = (H - (float) belowNotes) / 2.0f - 6.0f;
    const float lh = juce::jmin (n, 16.0f);

    const int length = (int) rawValue (processor, "seqlen");
    std::array<SeqStep, NuvaroProcessor::numSteps> pattern;
    {
        // Copies the whole pattern under the lock and draws from the copy, so that the slow
        // drawing does not keep the audio thread from getting the lock.
        const juce::SpinLock::ScopedLockType lock (processor.performanceLock);
        pattern = processor.steps;
    }

    const auto labelFont = boldFont (14.0f, 0.0f);
    const auto modeFont = boldFont (14.0f, 0.03f);

    for (int i = 0; i < stepsPerPage; ++i)
    {
        const int s = page * stepsPerPage + i;
        const auto& step = pattern[(size_t) s];
        const bool inLength = s < length;
        const float x = (float) i * cw + 2.0f;

        g.setColour (juce::Colour (palette::screen));
        g.fillRoundedRectangle (x, 0.0f, d, n, 4.0f);
        g.setColour (juce::Colours::black);
        g.drawRoundedRectangle (x, 0.0f, d, n, 4.0f, 1.0f);

        // The line is inset by two points on both sides, so narrower columns have no room for it.
        if (d > 4.0f)
        {
            g.setColour (juce::Colour (palette::dimScreenGreen));
            g.fillRect (x + 2.0f, std::floor (yc), d - 4.0f, 1.0f);
        }

        const juce::Colour noteColour = ! inLength ? juce::Colour (palette::dimScreenGreen)
                                        : step.rest ? juce::Colour (palette::faded).withAlpha ((juce::uint8) 102)
                                                    : juce::Colour (palette::phosphorMint);
        if (! step.rest)
        {
            // At H = 208, yc is 78 and r is 72, so +12 semitones lie at 78 - 36 = 42 and -12 at
            // 114.
            const float ym = yc - (float) step.semis / 24.0f * r;
            g.setColour (noteColour.withAlpha ((juce::uint8) 89));
            // The bar reaches from the centre line to the note, in either direction; the minimum
            // of 3 points keeps it visible at pitch 0.
            g.fillRect (x + 4.0f, juce::jmin (yc, ym), d - 8.0f, juce::jmax (std::abs (ym - yc), 3.0f));
            g.setColour (noteColour);
            g.fillRect (x + 4.0f, ym - 2.0f, d - 8.0f, 4.0f);
            if (step.tie)
            {
                g.setColour (juce::Colour (palette::sourceEnvelope));
                // Columns are 4 points apart, so this mark runs across the gap on the left and
                // joins the step to the one before it.
                g.fillRect (x - 4.0f, ym - 1.0f, 8.0f, 2.0f);
            }
        }

        g.setColour (juce::Colour (inLength ? palette::phosphorMint : palette::dimScreenGreen));
        g.setFont (labelFont);
        g.drawText (stepSemitoneText (step), juce::Rectangle<float> (x, n - lh, d, lh), juce::Justification::centred, true);

        g.setColour (juce::Colours::black);
        g.fillRoundedRectangle (x, H - (float) velocityTop, d, 12.0f, 3.0f);
        g.setColour (juce::Colour (inLength ? 0xd97dff5au : 0xd9173a2cu));
        g.fillRoundedRectangle (x, H - (float) velocityTop, juce::jmax (d * step.vel, 0.0f), 12.0f, 3.0f);

        const juce::Rectangle<float> mode (x, H - (float) modeTop, d, 26.0f);
        g.setGradientFill (verticalGradient (0xff34312c, H - (float) modeTop, 0xff24221e, H - 6.0f));
        g.fillRoundedRectangle (mode, 4.0f);
        g.setColour (juce::Colours::black);
        g.drawRoundedRectangle (mode, 4.0f, 1.0f);
        g.setColour (step.rest  ? juce::Colour (palette::faded)
                     : step.tie ? juce::Colour (palette::sourceEnvelope)
                     : inLength ? juce::Colour (palette::cream)
                                : juce::Colour (0x80c4bba4));
        g.setFont (modeFont);
        // The index counts through the whole pattern, so the first column of page 1 reads 17.
        g.drawText (stepModeText (step, s), mode, juce::Justification::centred, true);
    }
}

} // namespace nvx
