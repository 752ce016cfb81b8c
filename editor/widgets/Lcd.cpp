// The LCD strip: its arrow zones, texts and badge.
#include "Lcd.h"

#include "Assets.h"
#include "Painting.h"
#include "Palette.h"

namespace nvx
{
namespace
{
// Draws the strip from its public strings and flags and turns a mouse release into one of two
// callbacks. paint() works inwards: the screen, an arrow box cut from each end, the badge at the
// right of what is left, then the two text lines in the width that remains, with the glass painted
// last over everything. mouseUp() looks only at the x of the release, so its zones are set apart
// from the boxes that paint() draws.
constexpr juce::uint32 amber = palette::sourceEnvelope;
} // namespace

void drawGlowText (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Rectangle<float> r,
                   juce::Colour colour)
{
    g.setFont (font);
    g.setColour (colour.withAlpha ((juce::uint8) 56));
    // The faint copies go first, at alpha 56 of 255, so the full-strength text lands on top of
    // them.
    for (const auto offset : { juce::Point<float> (-1, 0), juce::Point<float> (1, 0), juce::Point<float> (0, -1),
                               juce::Point<float> (0, 1) })
        g.drawText (text, r + offset, juce::Justification::centredLeft, true);
    g.setColour (colour);
    g.drawText (text, r, juce::Justification::centredLeft, true);
}

Lcd::Lcd() = default;
Lcd::~Lcd() = default;

void Lcd::mouseUp (const juce::MouseEvent& e)
{
    const float x = e.position.x;
    // In a wide strip the left arrow box spans x 16 to 60, inside this 64 point zone. The
    // comparisons are strict, so x = 64 itself counts as the middle.
    if (x < arrowZone)
    {
        if (onStep)
            onStep (-1);
    }
    else if (x > (float) getWidth() - arrowZone)
    {
        if (onStep)
            onStep (1);
    }
    else if (onClick)
    {
        onClick();
    }
}

void Lcd::paint (juce::Graphics& g)
{
    const float W = (float) getWidth(), H = (float) getHeight();
    const juce::Colour mint (palette::phosphorMint), dim (palette::dimScreenGreen);
    paintScreen (g, { 0.0f, 0.0f, W, H }, 3.0f);

    auto band = juce::Rectangle<float> (16.0f, 0.0f, juce::jmax (W - 32.0f, 0.0f), H);
    const auto left = band.removeFromLeft (juce::jmin (44.0f, band.getWidth()));
    const auto right = band.removeFromRight (juce::jmin (44.0f, band.getWidth()));
    const auto arrowFont = semiBoldFont (28.0f, 0.0f);
    for (const auto& [strip, glyph] : { std::pair (left, juce::String::charToString (0x2039)),
                                        std::pair (right, juce::String::charToString (0x203a)) })
    {
        const juce::Rectangle<float> box (strip.getCentreX() - 22.0f, (H - 44.0f) / 2.0f, 44.0f, 44.0f);
        g.setColour (dim);
        g.drawRoundedRectangle (box, 6.0f, 1.0f);
        g.setColour (mint);
        g.setFont (arrowFont);
        g.drawText (glyph, box.translated (0.0f, -2.0f), juce::Justification::centred, true);
    }

    const float x0 = band.getX() + 14.0f;
    float m = juce::jmax (band.getWidth() - 28.0f, 0.0f);
    if (badge.isNotEmpty())
    {
        const auto font = boldFont (15.0f, 0.1f);
        const float bw = textWidth (font, badge) + 20.0f;
        const float u = juce::jmin (m, bw);
        // With m = 200 and bw = 60 the box starts at x0 + 140. If the badge is wider than the
        // room, u equals m and the box overhangs both sides equally.
        const juce::Rectangle<float> box (x0 + m - u + (u - bw) / 2.0f, (H - 30.0f) / 2.0f, bw, 30.0f);
        g.setColour (dim);
        g.drawRoundedRectangle (box, 5.0f, 1.0f);
        g.setColour (mint);
        g.setFont (font);
        g.drawText (badge, box, juce::Justification::centred, true);
        // Takes the badge and up to 10 points of gap from the text width, never going below zero:
        // 200 - 60 - 10 leaves 130.
        m = (m - u) - juce::jmin (m - u, 10.0f);
    }

    drawGlowText (g, topLine, boldFont (15.0f, 0.12f), { x0, 3.0f, m, 19.0f }, juce::Colour (highlight ? amber : palette::phosphorMint));
    drawGlowText (g, mainLine, displayFont (21.0f), { x0, 22.0f, m, 30.0f }, mint);
    paintGlass (g, { 3.0f, 3.0f, juce::jmax (W - 6.0f, 0.0f), juce::jmax (H - 6.0f, 0.0f) });
}

} // namespace nvx
