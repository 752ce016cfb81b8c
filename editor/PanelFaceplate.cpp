// The panel's body: the cached faceplate image per display resolution and the glow pass over it.
#include "Panel.h"

#include "Assets.h"
#include "Painting.h"
#include "Palette.h"

#include <cmath>

namespace nvx
{

namespace
{

// The body's areas in design points. They must go on meeting edge to edge: across, 52 + 1496 + 52
// = 1600; down, 812 for the plate, 22 for the bevel and 256 for the keyboard bed, 1090 together.
// paintFaceplate repeats several of these edges as plain numbers in its gradients and lines, so a
// change here needs one there.
const juce::Rectangle<float> leftCheek (0.0f, 0.0f, 52.0f, 1090.0f);
const juce::Rectangle<float> rightCheek (1548.0f, 0.0f, 52.0f, 1090.0f);
const juce::Rectangle<float> metalPlate (52.0f, 0.0f, 1496.0f, 812.0f);
const juce::Rectangle<float> keyboardBevel (52.0f, 812.0f, 1496.0f, 22.0f);
const juce::Rectangle<float> keyboardBed (52.0f, 834.0f, 1496.0f, 256.0f);
// Lies over the left end of the keyboard bed and is painted after it.
const juce::Rectangle<float> wheelBlock (52.0f, 834.0f, 170.0f, 238.0f);

// x and y are the top left corner of the 14-point head, not its centre.
struct Screw { float x, y, degrees; };
const Screw screws[] = { { 62.0f, 10.0f, 20.0f }, { 1524.0f, 10.0f, -35.0f }, { 62.0f, 788.0f, 70.0f }, { 1524.0f, 788.0f, 5.0f } };

// The largest resolution the body is rendered at, in pixels per point.
constexpr float maxFaceplateScale = 3.0f;

void paintScrew (juce::Graphics& g, const Screw& screw)
{
    const float x = screw.x, y = screw.y;
    g.setColour (juce::Colour (0xb2000000u));
    g.fillEllipse (x, y + 1.0f, 14.0f, 14.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffa7a29au), x + 5.0f, y + 4.0f,
                                             juce::Colour (0xff4a4642u), x + 12.0f, y + 13.0f, true));
    g.fillEllipse (x, y, 14.0f, 14.0f);

    const float r = screw.degrees * juce::MathConstants<float>::pi / 180.0f;
    juce::Path slot;
    slot.addRectangle (-5.0f, -1.0f, 10.0f, 2.0f);
    g.setColour (juce::Colour (0x8c000000u));
    // The slot is built around the origin, so the matrix can turn it first and then move it to the
    // centre of the head, 7 points in from the corner. With y pointing down, positive degrees turn
    // clockwise.
    g.fillPath (slot, juce::AffineTransform (std::cos (r), -std::sin (r), x + 7.0f, std::sin (r), std::cos (r), y + 7.0f));
}

} // namespace

void Panel::paint (juce::Graphics& g)
{
    // The context's scale already holds the editor's scaling of the panel (and the display's):
    // multiplying it by the panel's own transform again would render the body too large and
    // shrink it back with a blurring bilinear pass.
    const float s = juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    // Between 1 and 3 the image matches the display's pixels. Below 1 it is rendered at 1 and
    // shrunk, and above 3 it is rendered at 3 and stretched, which bounds its memory.
    const float c = juce::jmin (s, maxFaceplateScale);
    // Rendering the body is costly, so the image is kept while the scale stays within 0.05: from
    // 2.0, a change to 2.04 reuses it and 2.1 renders again.
    if (faceplate.isNull() || std::abs (faceplateScale - c) > 0.05f)
    {
        faceplateScale = c;
        // The new image need not be cleared, since paintFaceplate starts by filling the whole
        // area.
        faceplate = juce::Image (juce::Image::RGB, (int) (c * (float) designWidth), (int) (c * (float) designHeight), false,
                                 juce::NativeImageType());
        juce::Graphics body (faceplate);
        body.addTransform (juce::AffineTransform::scale (c));
        paintFaceplate (body);
    }

    // Images are drawn with the context's current opacity.
    g.setOpacity (1.0f);
    if (! g.getClipBounds().isEmpty())
        g.drawImage (faceplate, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);

    // Glow is drawn on each paint rather than cached, so sections can light up without a new
    // faceplate. With the ADVANCED page open it is left out.
    if (advancedPage != nullptr && advancedPage->isVisible())
        return;
    for (const auto& section : sections)
        if (section.glowColour.getAlpha() != 0)
            paintSectionGlow (g, section.area.toFloat(), section.glowColour, section.glowLabel);
}

void Panel::paintFaceplate (juce::Graphics& g)
{
    const auto& images = panelImages();

    g.fillAll (juce::Colour (palette::backdrop));
    paintWoodCheek (g, leftCheek, images.wood, true);
    paintWoodCheek (g, rightCheek, images.woodRight, false);

    fillWithTexture (g, images.metal, metalPlate, 320.0f);
    g.setColour (juce::Colour (0x2e28221au));
    g.fillRect (metalPlate);
    {
        auto shade = verticalGradient (0x0dffffffu, 0.0f, 0x47000000u, 812.0f);
        shade.addColour (0.55, juce::Colour (0x1f000000u));
        g.setGradientFill (shade);
        g.fillRect (metalPlate);
    }
    // A radial highlight: its centre is on the top edge at x = 470.88 and it fades out at a radius
    // of 1290.88 - 470.88 = 820, cut off below y = 380 by the rectangle.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x17ffffffu), 470.88f, 0.0f,
                                             juce::Colour (0x00ffffffu), 1290.88f, 0.0f, true));
    g.fillRect (52.0f, 0.0f, 1496.0f, 380.0f);
    g.setColour (juce::Colour (0x12ffffffu));
    g.fillRect (52.0f, 0.0f, 1496.0f, 2.0f);
    g.setGradientFill (verticalGradient (0x00000000u, 806.0f, 0x80000000u, 812.0f));
    g.fillRect (52.0f, 806.0f, 1496.0f, 6.0f);

    for (const auto& screw : screws)
        paintScrew (g, screw);

    const auto logo = displayFont (36.0f);
    const juce::String name (juce::CharPointer_UTF8 ("N\xc3\x9aVARO"));
    g.setFont (logo);
    g.setColour (juce::Colour (0x99000000u));
    g.drawText (name, juce::Rectangle<float> (82.0f, 31.0f, 300.0f, 40.0f), juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (palette::cream));
    g.drawText (name, juce::Rectangle<float> (82.0f, 30.0f, 300.0f, 40.0f), juce::Justification::centredLeft, true);
    // Measured with a trailing space so that the X stands clear of the name; its position is then
    // cut to a whole point, for example 236.6 to 236.
    const float nameWidth = textWidth (logo, name + " ");
    g.setColour (juce::Colour (palette::memoryOrange));
    g.drawText ("X", juce::Rectangle<float> ((float) (int) (82.0f + nameWidth + 4.0f), 30.0f, 60.0f, 40.0f),
                juce::Justification::centredLeft, true);

    g.setFont (semiBoldFont (12.0f, 0.14f));
    g.setColour (juce::Colour (palette::faded));
    g.drawText (juce::String (juce::CharPointer_UTF8 ("QUOREL INSTRUMENTS \xc2\xb7 POLYPHONIC SYNTHESIZER")),
                juce::Rectangle<float> (82.0f, 70.0f, 330.0f, 16.0f), juce::Justification::centredLeft, true);

    // Boxes and titles become part of the cached image, so a section added or renamed after the
    // first paint shows only when the faceplate is rendered again.
    for (const auto& section : sections)
    {
        paintSectionBox (g, section.area.toFloat(), 10.0f);
        paintSectionTitle (g, section.area.toFloat(), section.title, section.accent);
    }

    g.setGradientFill (verticalGradient (0xff2c2a26u, 812.0f, 0xff151412u, 834.0f));
    g.fillRect (keyboardBevel);
    g.setColour (juce::Colour (0x99000000u));
    g.fillRect (52.0f, 812.0f, 1496.0f, 2.0f);
    g.setColour (juce::Colour (0xff0b0a09u));
    g.fillRect (keyboardBed);

    fillWithTexture (g, images.metal, wheelBlock, 320.0f);
    g.setColour (juce::Colour (0x2e28221au));
    g.fillRect (wheelBlock);
    g.setGradientFill (verticalGradient (0x0affffffu, 834.0f, 0x4c000000u, 1072.0f));
    g.fillRect (wheelBlock);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x00000000u), 216.0f, 0.0f,
                                             juce::Colour (0x80000000u), 222.0f, 0.0f, false));
    g.fillRect (216.0f, 834.0f, 6.0f, 238.0f);
}

void Panel::paintWoodCheek (juce::Graphics& g, juce::Rectangle<float> area, const juce::Image& image, bool isLeft)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    // Without an image the shading below is still painted, over the backdrop.
    if (image.isValid() && ! g.getClipBounds().isEmpty())
    {
        g.setOpacity (1.0f);    // images take the context's current opacity
        g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
    }

    juce::ColourGradient shade (juce::Colours::black.withAlpha ((juce::uint8) (isLeft ? 0x59 : 0x73)), x, 0.0f,
                                juce::Colours::black.withAlpha ((juce::uint8) (isLeft ? 0x73 : 0x59)), x + w, 0.0f, false);
    // The right cheek mirrors the left: 1 - 0.62 = 0.38, 1 - 0.40 = 0.60 and 1 - 0.18 = 0.82. The
    // stops keep rising from left to right either way.
    const double stops[] = { isLeft ? 0.18 : 0.38, isLeft ? 0.40 : 0.60, isLeft ? 0.62 : 0.82 };
    shade.addColour (stops[0], juce::Colour (0x00000000u));
    shade.addColour (stops[1], juce::Colour (0x1affe6c8u));
    shade.addColour (stops[2], juce::Colour (0x00000000u));
    g.setGradientFill (shade);
    g.fillRect (area);

    // The 14-point shadow belongs to the edge that meets the metal plate: x 38 to 52 on the left
    // cheek, 1548 to 1562 on the right, darkest at the plate.
    const float x0 = isLeft ? x + w - 14.0f : x;
    g.setGradientFill (juce::ColourGradient (juce::Colour (isLeft ? 0x00000000u : 0x80000000u), x0, 0.0f,
                                             juce::Colour (isLeft ? 0x80000000u : 0x00000000u), x0 + 14.0f, 0.0f, false));
    g.fillRect (x0, y, 14.0f, h);

    g.setColour (juce::Colour (0x14ffffffu));
    g.fillRect (isLeft ? x : x + w - 2.0f, y, 2.0f, h);
}

} // namespace nvx
