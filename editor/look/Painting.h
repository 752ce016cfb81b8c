#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Painting routines shared by the panel and its widgets. All coordinates are design points.
namespace nvx
{

// A top-to-bottom gradient between two rows.
juce::ColourGradient verticalGradient (juce::uint32 top, float topY, juce::uint32 bottom, float bottomY);

// Tiles of tileSize points from the context's origin; a null image fills plain metal.
void fillWithTexture (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area, float tileSize);

// A dark brushed-metal box with a top sheen and a bottom shadow.
void paintSectionBox (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize);
// The lamp in the accent colour and the title beside it, at the box's top left.
void paintSectionTitle (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title, juce::Colour accent);
// The glow around a section whose controls are modulated, with its badge at the top right.
void paintSectionGlow (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour glow, const juce::String& label);

// A raised key face that sinks by one point while pressed.
void paintButtonFace (juce::Graphics& g, juce::Rectangle<float> r, float cornerSize, bool pressed);
// A path stroked with a four-layer halo under the line.
void strokeGlow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float thickness, float intensity);
// A dark screen in a black bezel, and the glass sheen painted over it last.
void paintScreen (juce::Graphics& g, juce::Rectangle<float> r, float inset);
void paintGlass (juce::Graphics& g, juce::Rectangle<float> r);

// The glow badge's mark (a ring with a dot, the size of a capital letter): none of the editor's
// fonts has a glyph for it. Its width in a font, and drawing it with its left edge at x on the
// baseline that juce::Graphics::drawText would use for a line of that font centred in `line`.
float glowMarkWidth (const juce::Font& font);
void drawGlowMark (juce::Graphics& g, const juce::Font& font, float x, juce::Rectangle<float> line);
// "<mark> label": width, and drawing centred in a box.
float markedTextWidth (const juce::Font& font, const juce::String& label);
void drawMarkedText (juce::Graphics& g, const juce::Font& font, const juce::String& label, juce::Rectangle<float> box);

} // namespace nvx
