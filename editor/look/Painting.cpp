// Shared painting routines: textures, section boxes and titles, section glow, button faces,
// glow strokes, screens and glass, and the glow badge's mark.
#include "Painting.h"

#include "Assets.h"
#include "Palette.h"

namespace nvx
{

namespace
{

// Draws the panel's shared shapes by laying translucent fills and strokes over one another from
// back to front, so the order of calls within a routine decides the result. Section boxes take
// their metal from the cached panel images, and titles and badges take the shared bold font. The
// badge is sized by markedTextWidth and filled by drawMarkedText, which must measure alike for the
// label to fit. Colours and fonts set on the context stay set unless a saved state surrounds them.
juce::Colour withAlphaByte (juce::Colour c, int alpha) { return c.withAlpha ((juce::uint8) juce::jlimit (0, 255, alpha)); }

} // namespace

juce::ColourGradient verticalGradient (juce::uint32 top, float topY, juce::uint32 bottom, float bottomY)
{
    // Both points share x = 0, so the colour depends on y alone and the gradient suits an area at
    // any horizontal position. Rows outside the two keep the nearer end colour.
    return juce::ColourGradient (juce::Colour (top), 0.0f, topY, juce::Colour (bottom), 0.0f, bottomY, false);
}

void fillWithTexture (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area, float tileSize)
{
    if (image.isNull())
    {
        g.setColour (juce::Colour (palette::plainMetal));
        g.fillRect (area);
        return;
    }
    // The width alone sets the scale, which is applied to both axes so the picture keeps its
    // proportions: a 640-pixel image with a tileSize of 320 is drawn at 0.5.
    g.setFillType (juce::FillType (image, juce::AffineTransform::scale (tileSize / (float) image.getWidth())));
    g.fillRect (area);
}

void paintSectionBox (juce::Graphics& g, juce::Rectangle<float> area, float corner)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    g.setColour (juce::Colour (0x0affffffu));
    g.drawRoundedRectangle (x, y + 1.0f, w, h, corner, 1.0f);

    {
        // The texture, sheen and shadow are plain rectangles, so they need this clip to stay
        // inside the rounded corners. The saved state drops the clip again at the end of the
        // block.
        juce::Graphics::ScopedSaveState state (g);
        juce::Path clip;
        clip.addRoundedRectangle (area, corner);
        g.reduceClipRegion (clip);

        fillWithTexture (g, panelImages().metalDark, area, 320.0f);

        g.setGradientFill (verticalGradient (0x0dffffffu, y, 0x2e000000u, y + h));
        g.fillRect (area);
        g.setColour (juce::Colour (0x0fffffffu));
        g.fillRect (x, y, w, 1.0f);
        g.setGradientFill (verticalGradient (0x00000000u, y + h - 6.0f, 0x73000000u, y + h));
        g.fillRect (x, y + h - 6.0f, w, 6.0f);
    }

    // Drawn after the clip is gone, because the stroke straddles the edge and the clip would cut
    // off its outer half.
    g.setColour (juce::Colour (0xff0e0d0cu));
    g.drawRoundedRectangle (area, corner, 1.0f);
}

void paintSectionTitle (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title, juce::Colour accent)
{
    const float cx = area.getX() + 14.0f, cy = area.getY() + 16.0f;
    g.setColour (withAlphaByte (accent, 38));
    // Each disc reaches 1.5 points further out than the one inside it and keeps the lamp's centre:
    // n = 3 starts 4.5 points earlier and is 18 wide, n = 1 starts 1.5 earlier and is 12 wide.
    // Their overlap makes the halo strongest next to the lamp.
    for (int n = 3; n >= 1; --n)
        g.fillEllipse (cx - 1.5f * (float) n, cy - 1.5f * (float) n, 9.0f + 3.0f * (float) n, 9.0f + 3.0f * (float) n);
    g.setColour (accent);
    g.fillEllipse (cx, cy, 9.0f, 9.0f);
    g.setColour (juce::Colour (0x59000000u));
    g.drawEllipse (cx, cy, 9.0f, 9.0f, 0.6f);

    g.setColour (juce::Colour (palette::cream));
    g.setFont (boldFont (18.0f, 0.16f));
    g.drawText (title, juce::Rectangle<float> (area.getX() + 31.0f, area.getY() + 10.0f, 300.0f, 21.0f),
                juce::Justification::centredLeft, true);
}

void paintSectionGlow (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour glow, const juce::String& label)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    g.setColour (withAlphaByte (glow, 18));
    for (int n = 5; n >= 1; --n)
    {
        // The outlines lie 2.5 to 12.5 points outside the section. Their 4-point strokes are wider
        // than the 2.5-point spacing, so they merge into one halo without gaps.
        const float grow = 2.5f * (float) n;
        g.drawRoundedRectangle (x - grow, y - grow, juce::jmax (w + 2.0f * grow, 0.0f), juce::jmax (h + 2.0f * grow, 0.0f),
                                10.0f + grow, 4.0f);
    }
    g.setColour (glow);
    g.drawRoundedRectangle (x, y, w, h, 10.0f, 1.4f);
    g.setColour (withAlphaByte (glow, 26));
    // An 8-point stroke centred 4 points inside covers exactly the band from the section's edge to
    // 8 points inwards.
    g.drawRoundedRectangle (x + 4.0f, y + 4.0f, juce::jmax (w - 8.0f, 0.0f), juce::jmax (h - 8.0f, 0.0f), 8.0f, 8.0f);

    const auto font = boldFont (13.0f, 0.08f);
    // Leaves 9 points on either side of the mark and label. The badge's right edge stays 14 points
    // from the section's, so a longer label grows to the left.
    const float p = markedTextWidth (font, label) + 18.0f;
    const juce::Rectangle<float> badge (x + w - 14.0f - p, y + 9.0f, p, 22.0f);

    g.setColour (withAlphaByte (glow, 31));
    for (int n = 3; n >= 1; --n)
    {
        const float grow = 1.5f * (float) n;
        g.drawRoundedRectangle (badge.getX() - grow, badge.getY() - grow, juce::jmax (p + 2.0f * grow, 0.0f),
                                juce::jmax (22.0f + 2.0f * grow, 0.0f), 10.0f, 2.0f);
    }
    g.setColour (withAlphaByte (glow, 46));
    g.fillRoundedRectangle (badge, 10.0f);
    g.setColour (glow);
    g.drawRoundedRectangle (badge, 10.0f, 1.0f);
    drawMarkedText (g, font, label, badge);
}

void paintButtonFace (juce::Graphics& g, juce::Rectangle<float> r, float corner, bool pressed)
{
    const auto x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    const float d = pressed ? 1.0f : 0.0f;

    g.setColour (juce::Colours::black);
    // This is the key's shadow. Pressing moves it up to the offset of the lowered face, which then
    // covers it completely.
    g.fillRoundedRectangle (x, y + (pressed ? 1.0f : 2.5f), w, h, corner);
    g.setGradientFill (verticalGradient (0xff34312cu, y, 0xff24221eu, y + h));
    g.fillRoundedRectangle (x, y + d, w, h, corner);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (x, y + d, w, h, corner, 1.0f);

    // The highlight runs only along the straight part of the top edge; when the two corners use up
    // the whole width there is none to draw.
    if (x + w - corner > x + corner)
    {
        g.setColour (juce::Colour (0x1fffffffu));
        g.fillRect (x + corner, (float) (int) y + d + 1.0f, (x + w - corner) - (x + corner), 1.0f);
    }
}

void strokeGlow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float thickness, float intensity)
{
    if (path.isEmpty() || g.getClipBounds().isEmpty())
        return;
    for (int n = 4; n >= 1; --n)
    {
        // The widest layer is the faintest. With an intensity of 1, n = 4 is 12 points wider than
        // the line at alpha 0.025, and n = 1 is 3 points wider at alpha 0.1.
        g.setColour (colour.withAlpha ((float) (5 - n) * intensity * 0.025f));
        g.strokePath (path, juce::PathStrokeType (thickness + 3.0f * (float) n, juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::rounded));
    }
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void paintScreen (juce::Graphics& g, juce::Rectangle<float> r, float s)
{
    const auto x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    g.setColour (juce::Colour (0x14ffffffu));
    g.drawRoundedRectangle (x, y + 1.0f, w, h, 8.0f, 1.0f);
    g.setColour (juce::Colour (0xff050505u));
    g.fillRoundedRectangle (r, 8.0f);

    // An inset of more than half the size would give a negative width or height, so both stop at
    // zero.
    const juce::Rectangle<float> inner (x + s, y + s, juce::jmax (w - 2.0f * s, 0.0f), juce::jmax (h - 2.0f * s, 0.0f));
    g.setColour (juce::Colour (palette::screen));
    g.fillRoundedRectangle (inner, 5.0f);
    g.setColour (juce::Colour (0x12000000u));
    // Ten rings step inwards by one point each, and their 1.5-point strokes overlap to form a
    // continuous dark border.
    for (int i = 0; i <= 9; ++i)
    {
        const float f = (float) i;
        g.drawRoundedRectangle (inner.getX() + f, inner.getY() + f, juce::jmax (inner.getWidth() - 2.0f * f, 0.0f),
                                juce::jmax (inner.getHeight() - 2.0f * f, 0.0f), 5.0f, 1.5f);
    }
}

void paintGlass (juce::Graphics& g, juce::Rectangle<float> r)
{
    juce::Graphics::ScopedSaveState state (g);
    juce::Path clip;
    clip.addRoundedRectangle (r, 5.0f);
    g.reduceClipRegion (clip);
    // The sheen fades out at 32% of the width and 70% of the height: on a 200 x 100 screen, at
    // (64, 70) from the corner. Past that point the fill is fully transparent.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x1affffffu), r.getX(), r.getY(), juce::Colour (0x00ffffffu),
                                             r.getX() + 0.32f * r.getWidth(), r.getY() + 0.7f * r.getHeight(), false));
    g.fillRect (r);
}

float glowMarkWidth (const juce::Font& font)
{
    juce::GlyphArrangement capital;
    capital.addLineOfText (font, "H", 0.0f, 0.0f);
    // One measured height serves as both the width and the height of the mark, which is why
    // drawGlowMark can draw it as a circle.
    return capital.getBoundingBox (0, 1, false).getHeight();
}

void drawGlowMark (juce::Graphics& g, const juce::Font& font, float x, juce::Rectangle<float> line)
{
    const float cap = glowMarkWidth (font);
    // Half the font height above the centre is the top of the text line, and the ascent leads from
    // there to the baseline. With a centre at 20, a height of 13 and an ascent of 10 the baseline
    // is at 23.5.
    const float baseline = line.getCentreY() - font.getHeight() * 0.5f + font.getAscent();
    const float cx = x + cap * 0.5f, cy = baseline - cap * 0.5f;
    const float ring = juce::jmax (1.0f, cap * 0.13f);
    // The ellipse is smaller by one ring thickness because half the stroke falls outside it; the
    // outer edge then spans exactly cap.
    g.drawEllipse (cx - (cap - ring) * 0.5f, cy - (cap - ring) * 0.5f, cap - ring, cap - ring, ring);
    const float dot = cap * 0.42f;
    g.fillEllipse (cx - dot * 0.5f, cy - dot * 0.5f, dot, dot);
}

float markedTextWidth (const juce::Font& font, const juce::String& label)
{
    return glowMarkWidth (font) + textWidth (font, " " + label);
}

void drawMarkedText (juce::Graphics& g, const juce::Font& font, const juce::String& label, juce::Rectangle<float> box)
{
    const float mark = glowMarkWidth (font);
    // Must stay the same sum as in markedTextWidth, leading space included, since callers size the
    // box with that function. The space is the gap between mark and label.
    const float width = mark + textWidth (font, " " + label);
    const float x = box.getCentreX() - width * 0.5f;
    g.setFont (font);
    // Mark and label both use the context's current colour, so the caller sets it beforehand.
    drawGlowMark (g, font, x, box);
    // The extra point gives the text some slack over its measured width, so rounding does not cost
    // it the last letter.
    g.drawText (" " + label, juce::Rectangle<float> (x + mark, box.getY(), width - mark + 1.0f, box.getHeight()),
                juce::Justification::centredLeft, false);
}

} // namespace nvx
