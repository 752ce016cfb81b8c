// The knob: binding to a parameter, layout, caption, and its look-and-feel with the cached body.
#include "Knob.h"

#include "Assets.h"
#include "Painting.h"
#include "Palette.h"

#include <cmath>

namespace nvx
{

// Couples a rotary slider to one parameter and draws it around a body image taken from a cache.
// setParameterId attaches the slider, KnobSlider turns mouse moves into values that the attachment
// passes on, and KnobLnf draws ticks, ring, body and pointer in that order. The diameter is held
// twice, here for the layout and in lnf for the drawing, so both must change together. The body is
// rendered only when its size and scale are not yet cached.
Knob::Knob (juce::AudioProcessorValueTreeState& parametersToUse, const juce::String& id,
            const juce::String& caption, float knobDiameter)
    : parameters (parametersToUse), label (caption), diameter (knobDiameter)
{
    lnf.diameter = knobDiameter;
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setRotaryParameters (startAngle, endAngle, true);
    slider.setMouseDragSensitivity (dragPointsForFullRange);
    // Always an absolute drag: no modifier key switches to velocity mode.
    slider.setVelocityBasedMode (false);
    slider.setVelocityModeParameters (1.0, 1, 0.0, false);
    slider.setLookAndFeel (&lnf);
    // The ring's glow may spill past the slider's square, up to the knob's own bounds.
    slider.setPaintingIsUnclipped (true);
    addAndMakeVisible (slider);
    setParameterId (id);
}

Knob::~Knob()
{
    // JUCE expects no component to be using a look-and-feel when that is destroyed, so the slider
    // lets go of lnf before the members are.
    slider.setLookAndFeel (nullptr);
}

void Knob::setParameterId (const juce::String& id)
{
    if (id == parameterId)
        return;
    // The old attachment goes first; otherwise the slider's change to the new range and value
    // could be written to the old parameter.
    attachment.reset();
    parameterId = id;
    parameter = parameters.getParameter (id);
    if (parameter != nullptr)
    {
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, id, slider);
        // The default comes as 0..1 but the slider works in plain units, hence the conversion.
        // This follows the attachment, which sets a return value of its own.
        slider.setDoubleClickReturnValue (true, parameter->convertFrom0to1 (parameter->getDefaultValue()),
                                          juce::ModifierKeys::altModifier);
        setTooltip (parameter->getName (64));
    }
    repaint();
}

void Knob::repaintRing()
{
    repaint();
    // The glow can pass the knob's bounds, where only the parent can repaint. The slider's square
    // is moved into the parent's coordinates and widened by 8.
    if (auto* parent = getParentComponent())
        parent->repaint (slider.getBounds().translated (getX(), getY()).expanded (8));
}

void Knob::resized()
{
    // Leaves 14 around the body for ticks and ring: the ring's line, at r + 11 and 2.6 thick, ends
    // at r + 12.3. A diameter of 60 gives a square of 88.
    const double side = (double) diameter + 28.0;
    const int x = juce::roundToInt ((double) getWidth() / 2.0 - side / 2.0);
    const int s = juce::roundToInt (side);
    slider.setBounds (x, 0, s, s);
}

void Knob::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (palette::cream));
    g.setFont (boldFont (18.0f, 0.02f));
    const int width = juce::jmax (captionWidth > 0 ? captionWidth : getWidth() + 4, 0);
    g.drawFittedText (label, juce::Rectangle<int> ((getWidth() - width) / 2, slider.getBottom() - 6, width, 20),
                      juce::Justification::centredTop, 1, 0.6f);
}

void Knob::KnobSlider::mouseDown (const juce::MouseEvent& e)
{
    // The base slider never sees a right press, so the flag keeps the drag and the release from it
    // as well.
    rightButtonHeld = e.mods.isRightButtonDown();
    if (rightButtonHeld)
        return;
    held = true;
    juce::Slider::mouseDown (e);
    // Read after the base call, so the drag starts from the value an ALT+click may just have
    // restored.
    dragProportion = valueToProportionOfLength (getValue());
    lastDragPosition = e.position;
}

void Knob::KnobSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (rightButtonHeld)
        return;
    // No thumb is dragged after an ALT+click reset, nor on a disabled knob.
    if (getThumbBeingDragged() < 0)
    {
        juce::Slider::mouseDrag (e);
        return;
    }
    // Right and up raise the value, as in JUCE's horizontal-vertical drag; each move counts
    // from the last one, so the distance per full range may change in the middle of a drag.
    const auto moved = (double) ((e.position.x - lastDragPosition.x) + (lastDragPosition.y - e.position.y));
    lastDragPosition = e.position;
    const double points = (double) dragPointsForFullRange * (e.mods.isShiftDown() ? (double) fineDragFactor : 1.0);
    // Collects the unrounded position, so small moves add up even when the slider rounds its value
    // to steps. If the full range took 200 points, 10 right and 10 up would add 0.1.
    dragProportion = juce::jlimit (0.0, 1.0, dragProportion + moved / points);
    setValue (snapValue (proportionOfLengthToValue (dragProportion), absoluteDrag), juce::sendNotificationSync);
}

void Knob::KnobSlider::mouseUp (const juce::MouseEvent& e)
{
    if (! rightButtonHeld)
        juce::Slider::mouseUp (e);
    rightButtonHeld = false;
    held = false;
}

void Knob::KnobSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        juce::Slider::mouseDoubleClick (e);
}

Knob::KnobLnf::~KnobLnf() = default;

// Rounds the scale up to a quarter step, so that few images are needed and the body is shrunk
// rather than enlarged, up to the limit of 3. 1.1 becomes 1.25; the small subtraction keeps an
// exact 1.25 from rising to 1.5 through float error.
float knobBodyScale (float pixelScale)
{
    return juce::jlimit (0.5f, 3.0f, std::ceil (pixelScale * 4.0f - 1.0e-3f) / 4.0f);
}

// The last two digits hold the scale in quarters (2 to 12), those before them the whole diameter:
// 60 at 1.25 gives 6005. Diameters that differ only in their fraction share an image, as the
// renderer gets the truncated size too.
int knobBodyKey (float diameter, float pixelScale)
{
    return (int) diameter * 100 + (int) (knobBodyScale (pixelScale) * 4.0f);
}

// Draws the disc with clear margins of 6 at the sides, 4 above and 10 below, which
// drawRotarySlider must allow for when it places the image. Coordinates are unscaled; the
// transform fits them to the larger or smaller image.
juce::Image renderKnobBody (int k, float scale)
{
    const float size = (float) k;
    juce::Image image (juce::Image::ARGB, (int) std::ceil (scale * (size + 12.0f)), (int) std::ceil (scale * (size + 14.0f)),
                       true, juce::NativeImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));

    const float radius = size / 2.0f, bx = radius + 6.0f, by = radius + 4.0f;

    g.setColour (juce::Colour (0x1a000000u));
    // Faint ellipses that grow and sink stack up to a soft shadow. The largest ends at size + 13,
    // just inside the image's height of size + 14.
    for (int n = 6; n >= 1; --n)
        g.fillEllipse (6.0f - 0.4f * (float) n, 4.0f + 0.9f * (float) n, size + 0.8f * (float) n, size + 0.6f * (float) n);

    const juce::Rectangle<float> disc (6.0f, 4.0f, size, size);
    // Wedges of 5 degrees alternate light and dark as the grip. The number must stay even, or two
    // equal ones would meet at the top.
    for (int segment = 0; segment < 72; ++segment)
    {
        juce::Path pie;
        pie.addPieSegment (disc, (float) segment * juce::MathConstants<float>::twoPi / 72.0f,
                           (float) (segment + 1) * juce::MathConstants<float>::twoPi / 72.0f, 0.0f);
        g.setColour (juce::Colour (segment % 2 == 0 ? 0xff3a3733u : 0xff1c1b19u));
        g.fillPath (pie);
    }

    g.setGradientFill (juce::ColourGradient (juce::Colour (0x1affffffu), 6.0f, 4.0f,
                                             juce::Colour (0x40000000u), size + 6.0f, size + 4.0f, false));
    g.fillEllipse (disc);

    const float m = 0.72f * radius;
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff615c55u), bx - 0.3f * m, by - 0.4f * m,
                                             juce::Colour (0xff1c1b19u), bx + 0.7f * m, by + 0.8f * m, true));
    g.fillEllipse (bx - m, by - m, 2.0f * m, 2.0f * m);
    g.setColour (juce::Colour (0x2effffffu));
    g.drawEllipse (bx - m + 0.5f, by - m + 0.5f, 2.0f * m - 1.0f, 2.0f * m - 1.0f, 0.8f);
    g.setColour (juce::Colour (0x73000000u));
    g.drawEllipse (bx - m - 0.5f, by - m + 1.0f, 2.0f * m + 1.0f, 2.0f * m, 1.0f);
    return image;
}

void Knob::KnobLnf::drawRotarySlider (juce::Graphics& g, int, int, int width, int height, float sliderPos,
                                      float rotaryStartAngle, float rotaryEndAngle, juce::Slider&)
{
    const float cx = (float) width / 2.0f, cy = (float) height / 2.0f;
    const float d = diameter, r = d / 2.0f;
    const float span = rotaryEndAngle - rotaryStartAngle;
    const auto pointAt = [cx, cy] (float radius, float angle)
    {
        // Angles run clockwise from straight up, hence sin for x and minus cos for y.
        return juce::Point<float> (cx + radius * std::sin (angle), cy - radius * std::cos (angle));
    };

    g.setColour (juce::Colour (palette::tickGrey));
    for (int i = 0; i <= 10; ++i)
    {
        const float a = rotaryStartAngle + (float) i * span / 10.0f;
        g.drawLine (juce::Line<float> (pointAt (r + 4.0f, a), pointAt (r + 8.5f, a)), 1.6f);
    }

    if (ringActive)
    {
        // The ends may come in either order. Equal ends still draw an arc of 1% of the travel, so
        // an active ring does not vanish.
        const float lo = juce::jlimit (0.0f, 1.0f, juce::jmin (ringFrom, ringTo));
        const float hi = juce::jlimit (0.0f, 1.0f, juce::jmax (ringFrom, ringTo));
        juce::Path ring;
        ring.addCentredArc (cx, cy, r + 11.0f, r + 11.0f, 0.0f, rotaryStartAngle + span * lo,
                            rotaryStartAngle + span * juce::jmax (lo + 0.01f, hi), true);
        strokeGlow (g, ring, ringColour, 2.6f, 1.0f);
    }

    const float pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // A key not used before gives a null image, which is rendered into the cache through this
    // reference; later paints with the same key reuse it.
    auto& body = getKnobImageCache()[knobBodyKey (d, pixelScale)];
    if (body.isNull())
        body = renderKnobBody ((int) d, knobBodyScale (pixelScale));
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.setOpacity (1.0f);    // the ring's colour may be translucent; the body is not
    // Undoes the image's margins, so that the disc's centre falls on cx, cy.
    g.drawImage (body, juce::Rectangle<float> (cx - r - 6.0f, cy - r - 4.0f, d + 12.0f, d + 14.0f),
                 juce::RectanglePlacement::stretchToFit);

    const float a = rotaryStartAngle + sliderPos * span;
    juce::Path pointer;
    // Built pointing up around the origin, then turned, then moved to the centre; moving first
    // would swing it around the corner. With d = 60 it runs from 27 to 5.4 above the centre.
    pointer.addRoundedRectangle (-1.5f, 3.0f - r, 3.0f, d * 0.36f, 1.5f);
    g.setColour (juce::Colour (palette::pointer));
    g.fillPath (pointer, juce::AffineTransform::rotation (a).translated (cx, cy));
}

} // namespace nvx
