// The chip: press and click, lit and unlit faces.
#include "Chip.h"

#include "Assets.h"
#include "Painting.h"
#include "Palette.h"

namespace nvx
{

// Turns a press and a release into one onClick call and draws the box from two independent flags.
// mouseDown sets pressed, mouseUp clears it before the callback runs, and paint lays the press
// shade over either the lit or the unlit face. Nothing here changes lit, so a click alters the
// lamp only through what onClick does.
Chip::Chip (juce::String caption, float height) : label (std::move (caption)), fontHeight (height) {}

Chip::~Chip() = default;

void Chip::setText (const juce::String& text)
{
    if (text == label)
        return;
    label = text;
    repaint();
}

void Chip::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;
    pressed = true;
    repaint();
}

void Chip::mouseUp (const juce::MouseEvent& e)
{
    // A right press leaves pressed false, so its release ends here without a click.
    if (! pressed)
        return;
    pressed = false;
    repaint();
    const auto at = e.getPosition();
    if (at.x >= 0 && at.x < getWidth() && at.y >= 0 && at.y < getHeight() && onClick)
        onClick();
}

void Chip::paint (juce::Graphics& g)
{
    const float w = (float) juce::jmax (getWidth() - 2, 0);
    const float h = (float) juce::jmax (getHeight() - 2, 0);
    const juce::Rectangle<float> body (1.0f, 1.0f, w, h);
    const juce::Colour accent (palette::memoryOrange);
    juce::Colour text;

    if (lit)
    {
        g.setColour (accent.withAlpha ((juce::uint8) 31));
        // The translucent layers overlap, so the glow thickens towards the box: n = 3 reaches 4.5
        // beyond it, n = 1 only 1.5.
        for (int n = 3; n >= 1; --n)
        {
            const float grow = 1.5f * (float) n;
            g.fillRoundedRectangle (1.0f - grow, 1.0f - grow, juce::jmax (w + 2.0f * grow, 0.0f),
                                    juce::jmax (h + 2.0f * grow, 0.0f), (float) n + 4.0f);
        }
        g.setColour (accent);
        g.fillRoundedRectangle (body, 4.0f);
        // The highlight is w - 6 wide, so it needs w above 6 to have any width.
        if (w - 2.0f > 4.0f)
        {
            g.setColour (juce::Colour (0x40ffffffu));
            g.fillRect (4.0f, 2.0f, w - 6.0f, 1.0f);
        }
        g.setColour (juce::Colours::black);
        g.drawRoundedRectangle (body, 4.0f, 1.0f);
        text = juce::Colour (0xff141210u);
    }
    else
    {
        g.setGradientFill (verticalGradient (0xff34312cu, 1.0f, 0xff24221eu, h + 1.0f));
        g.fillRoundedRectangle (body, 4.0f);
        g.setColour (juce::Colours::black);
        g.drawRoundedRectangle (body, 4.0f, 1.0f);
        if (w - 2.0f > 4.0f)
        {
            g.setColour (juce::Colour (0x12ffffffu));
            g.fillRect (4.0f, 2.0f, w - 6.0f, 1.0f);
        }
        text = juce::Colour (palette::faded);
    }

    // Shaded after the face but before the caption, which keeps its full strength.
    if (pressed)
    {
        g.setColour (juce::Colour (0x40000000u));
        g.fillRoundedRectangle (body, 4.0f);
    }

    g.setColour (text);
    g.setFont (boldFont (fontHeight, 0.04f));
    g.drawFittedText (label, juce::Rectangle<int> (2, 0, juce::jmax (getWidth() - 4, 0), juce::jmax (getHeight(), 0)),
                      juce::Justification::centred, 1, 0.7f);
}

} // namespace nvx
