// The wheel: dragging, spring-back and the ridged roller.
#include "Wheel.h"

#include "Assets.h"
#include "Palette.h"

#include <cmath>

namespace nvx
{

Wheel::Wheel (bool isBipolar, juce::String caption) : bipolar (isBipolar), label (std::move (caption)) {}

Wheel::~Wheel() = default;

void Wheel::mouseDown (const juce::MouseEvent& e)
{
    // The drag is measured from this value and this height, so pressing the wheel does not make it
    // jump.
    dragStartValue = value;
    dragging = true;
    dragStartY = e.position.y;
}

void Wheel::mouseDrag (const juce::MouseEvent& e)
{
    const float travel = (float) getHeight() - 40.0f;
    // A wheel of 40 points or less has no travel, and the division below would fail.
    if (travel <= 0.0f)
        return;
    // At a height of 140 the travel is 100, so 25 points up add 0.25 to a unipolar wheel and 0.5
    // to a bipolar one, whose range is twice as wide.
    const float moved = dragStartValue + (dragStartY - e.position.y) / travel * (bipolar ? 2.0f : 1.0f);
    value = bipolar ? juce::jlimit (-1.0f, 1.0f, moved) : juce::jlimit (0.0f, 1.0f, moved);
    if (onChange)
        onChange (value);
    repaint();
}

void Wheel::mouseUp (const juce::MouseEvent&)
{
    // Cleared for both kinds of wheel, since the panel may set the value again once no drag is
    // running.
    dragging = false;
    if (! bipolar)
        return;
    // The spring-back is reported as well, so the listener does not keep the last bend.
    value = 0.0f;
    if (onChange)
        onChange (0.0f);
    repaint();
}

void Wheel::paint (juce::Graphics& g)
{
    const float W = (float) getWidth(), H = (float) getHeight();
    const float d = juce::jmax (H - 36.0f, 0.0f), w = juce::jmax (W - 10.0f, 0.0f);

    g.setColour (juce::Colour (0xff020202u));
    g.fillRoundedRectangle (0.0f, 0.0f, W, H - 18.0f, 8.0f);
    if (W - 12.0f > 0.0f)
    {
        g.setColour (juce::Colour (0x14ffffffu));
        g.fillRect (6.0f, (float) (int) (H - 18.0f), W - 12.0f, 1.0f);
    }

    juce::ColourGradient roller (juce::Colour (0xff050505u), 0.0f, 9.0f, juce::Colour (0xff050505u), 0.0f, 9.0f + d, false);
    roller.addColour (0.22, juce::Colour (0xff3a3734u));
    roller.addColour (0.5, juce::Colour (0xff55514bu));
    roller.addColour (0.78, juce::Colour (0xff3a3734u));
    g.setGradientFill (roller);
    g.fillRoundedRectangle (5.0f, 9.0f, w, d, 5.0f);

    // Position from the top: 0 at the highest value, 1 at the lowest, and 0.5 for a bipolar wheel
    // at rest.
    const float p = 1.0f - (bipolar ? value * 0.5f + 0.5f : value);
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (juce::Rectangle<int> (5, 9, juce::roundToInt (w), juce::roundToInt (d)));
        if (d > 0.0f)
        {
            // Ridges stand 7 points apart, and p shifts their start, so the roller seems to turn
            // with the value.
            for (float y = std::fmod (p * 120.0f, 7.0f) + 2.0f; y < d + 9.0f; y += 7.0f)
            {
                // Half a sine over the height fades the ridges out towards both ends, which makes
                // the roller look round.
                const float s = std::sin (juce::jlimit (0.0f, 1.0f, (y - 9.0f) / d) * juce::MathConstants<float>::pi);
                g.setColour (juce::Colours::white.withAlpha (s * 0.1f));
                g.fillRect (5.0f, y, w, 2.0f);
                g.setColour (juce::Colours::black.withAlpha (s * 0.35f));
                g.fillRect (5.0f, y + 2.0f, w, 2.0f);
            }
        }
        g.setColour (juce::Colour (palette::memoryOrange));
        // The factor d - 8 keeps the 7-point marker inside the roller at both ends.
        g.fillRect (5.0f, (d - 8.0f) * p + 9.0f, w, 7.0f);
    }

    g.setColour (juce::Colour (0x99000000u));
    g.drawRoundedRectangle (5.0f, 9.0f, w, d, 5.0f, 1.0f);

    const float m = juce::jmin (H, 16.0f);
    g.setColour (juce::Colour (palette::cream));
    g.setFont (boldFont (14.0f, 0.12f));
    g.drawText (label, juce::Rectangle<int> (0, (int) (H - m), getWidth(), (int) m), juce::Justification::centred, true);
}

} // namespace nvx
