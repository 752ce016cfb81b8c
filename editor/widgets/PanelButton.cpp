// The panel button: press, click on a release inside, and its raised or sunk face.
#include "PanelButton.h"

#include "Assets.h"
#include "Painting.h"
#include "Palette.h"

namespace nvx
{

PanelButton::PanelButton (juce::String caption, float height, juce::Colour colour)
    : label (std::move (caption)), fontHeight (height), textColour (colour)
{
}

PanelButton::~PanelButton() = default;

void PanelButton::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void PanelButton::mouseUp (const juce::MouseEvent& e)
{
    // The raised face is restored before onClick runs, so the button does not stay sunk whatever
    // the callback does.
    pressed = false;
    repaint();
    const auto at = e.getPosition();
    // A release outside the bounds cancels the click, and an empty onClick is skipped. Width and
    // height themselves count as outside: at 80 points wide, x = 79 clicks and x = 80 does not.
    if (at.x >= 0 && at.x < getWidth() && at.y >= 0 && at.y < getHeight() && onClick)
        onClick();
}

void PanelButton::paint (juce::Graphics& g)
{
    const float c = (float) juce::jmax (getWidth() - 2, 0);
    // Three points less than the inner height, and never below 0, so a tiny button does not give a
    // negative size.
    const float e = (float) juce::jmax (juce::jmax (getHeight() - 2, 0) - 3, 0);
    const float p = pressed ? 1.0f : 0.0f;

    paintButtonFace (g, juce::Rectangle<float> (1.0f, 1.0f, c, e), 6.0f, pressed);
    if (lit)
    {
        g.setColour (juce::Colour (palette::memoryOrange).withAlpha ((juce::uint8) 230));
        g.drawRoundedRectangle (2.5f, 2.5f + p, juce::jmax (c - 3.0f, 0.0f), juce::jmax (e - 3.0f, 0.0f), 5.0f, 1.5f);
    }
    g.setColour (lit ? juce::Colour (palette::memoryOrange) : textColour);
    g.setFont (boldFont (fontHeight, 0.16f));
    g.drawText (label, juce::Rectangle<float> (1.0f, 1.0f + p, c, e), juce::Justification::centred, true);
}

} // namespace nvx
