/*
 * Tests the rotary knob from mouse to parameter and from parameter to pixels. Drags and clicks are
 * sent straight to the knob's slider, while a HostLog on the shared processor counts the gestures
 * and changes a host would see. The drawing tests set a parameter, render the slider into an image
 * and probe it by radius and position along the travel. Parameters and the cache of knob bodies
 * outlive a single test, so several tests and fixtures put them back or empty them at the end.
 */
#include "Assets.h"
#include "EditorFixtures.h"
#include "Knob.h"
#include "MouseEvents.h"
#include "Palette.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nvx::test
{
namespace
{

// A 44-point knob bound to the cutoff, which starts at 0, with a log that listens to that one
// parameter.
class KnobOnAParameter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parameter = processor.parameters.getParameter ("cutoff");
        parameter->setValueNotifyingHost (0.0f);
        knob.setBounds (0, 0, 72, 88);
        log = std::make_unique<HostLog> (parameter->getParameterIndex());
        // Added after the value was set, so that this first change is not counted.
        processor.addListener (log.get());
    }

    void TearDown() override
    {
        // The shared processor lives on after this fixture, so it must let go of the log before
        // the log is destroyed.
        processor.removeListener (log.get());
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
        getKnobImageCache().clear();
    }

    // A press at the slider's centre, a drag to (dx, dy) from it, and the release.
    void drag (float dx, float dy, juce::ModifierKeys mods = leftButton)
    {
        auto& slider = knob.slider;
        const juce::Point<float> down (36.0f, 36.0f), to = down + juce::Point<float> (dx, dy);
        slider.mouseDown (mouseEvent (slider, down, down, mods));
        // A stop halfway: the result must depend on the whole distance and not on the number of
        // mouse events.
        slider.mouseDrag (mouseEvent (slider, down + juce::Point<float> (dx * 0.5f, dy * 0.5f), down, mods));
        slider.mouseDrag (mouseEvent (slider, to, down, mods));
        slider.mouseUp (mouseEvent (slider, to, down, mods));
    }

    // Declared before knob, whose initialiser uses it: members are built in the order they are
    // declared.
    NuvaroProcessor& processor = sharedProcessor();
    juce::RangedAudioParameter* parameter = nullptr;
    Knob knob { processor.parameters, "cutoff", "CUTOFF", 44.0f };
    std::unique_ptr<HostLog> log;
};

// The value moves by (points right + points up) / 260, so 100 right and 30 up give 130 / 260 =
// 0.5. With SHIFT the divisor is 1300: 130 points give 0.1, and 2000 would give 1.54 and stop at
// 1.
TEST_F (KnobOnAParameter, DragCoversTheWholeRangeIn260Points)
{
    struct Case { const char* what; float dx, dy; juce::ModifierKeys mods; float expected; };
    const Case cases[] = {
        { "130 up", 0.0f, -130.0f, leftButton, 0.5f },
        { "100 right, 30 up", 100.0f, -30.0f, leftButton, 0.5f },
        { "260 up", 0.0f, -260.0f, leftButton, 1.0f },
        { "400 up stops at the end", 0.0f, -400.0f, leftButton, 1.0f },
        { "65 right", 65.0f, 0.0f, leftButton, 0.25f },
        { "down stops at the start", 0.0f, 50.0f, leftButton, 0.0f },
        { "ctrl keeps the drag absolute", 0.0f, -130.0f, leftButton.withFlags (juce::ModifierKeys::ctrlModifier), 0.5f },
        { "shift: 5 times the distance", 0.0f, -130.0f, leftButton.withFlags (juce::ModifierKeys::shiftModifier), 0.1f },
        { "shift stops at the end too", 0.0f, -2000.0f, leftButton.withFlags (juce::ModifierKeys::shiftModifier), 1.0f },
        { "alt+shift drags finely", 0.0f, -130.0f,
          leftButton.withFlags (juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier), 0.1f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Setting the value here is itself a change the log counts, so the log is cleared
        // afterwards. It is cleared by assignment, not replaced, since the processor holds the
        // address of this object.
        parameter->setValueNotifyingHost (0.0f);
        *log = HostLog (log->index);
        drag (c.dx, c.dy, c.mods);
        EXPECT_NEAR (parameter->getValue(), c.expected, 1.0e-4f);
        // One gesture per drag, even when the value cannot move: the case that drags down from 0
        // opens and closes one as well.
        EXPECT_EQ (log->begins, 1);
        EXPECT_EQ (log->ends, 1);
        // A drag that stays at 0 is not required to report a change.
        if (c.expected > 0.0f)
        {
            EXPECT_GE (log->changes, 1);
        }
    }
}

// The same distance with and without SHIFT, and SHIFT pressed and let go in the middle of one
// drag: the knob goes on from where it is, never jumping to where the other rate would have it.
TEST_F (KnobOnAParameter, ShiftDragIsFiveTimesFinerFromWhereTheKnobIs)
{
    const auto shift = leftButton.withFlags (juce::ModifierKeys::shiftModifier);
    auto& slider = knob.slider;
    const juce::Point<float> down (36.0f, 36.0f);
    // "up" is the distance from the press, not from the last move. The knob has to work out the
    // step itself: going from 26 to 52 is a step of 26 points.
    const auto moveTo = [&] (float up, juce::ModifierKeys mods)
    {
        slider.mouseDrag (mouseEvent (slider, down - juce::Point<float> (0.0f, up), down, mods));
        return parameter->getValue();
    };

    // 65 points are 65 / 260 = 0.25 plainly and 65 / 1300 = 0.05 with SHIFT, both added to 0.5.
    for (const auto& [mods, expected] : { std::pair { leftButton, 0.75f }, std::pair { shift, 0.55f } })
    {
        parameter->setValueNotifyingHost (0.5f);
        drag (0.0f, -65.0f, mods);
        EXPECT_NEAR (parameter->getValue(), expected, 1.0e-4f) << mods.isShiftDown();
    }

    parameter->setValueNotifyingHost (0.5f);
    *log = HostLog (log->index);
    slider.mouseDown (mouseEvent (slider, down, down, leftButton));
    EXPECT_NEAR (moveTo (26.0f, leftButton), 0.6f, 1.0e-4f);
    EXPECT_NEAR (moveTo (26.0f, shift), 0.6f, 1.0e-4f);        // SHIFT pressed, the pointer still: no jump
    // 26 more points at the fine rate: 0.6 + 26 / 1300 = 0.62. Counting the whole 52 points finely
    // would give 0.54 instead.
    EXPECT_NEAR (moveTo (52.0f, shift), 0.62f, 1.0e-4f);
    EXPECT_NEAR (moveTo (52.0f, leftButton), 0.62f, 1.0e-4f);  // let go: no jump back
    EXPECT_NEAR (moveTo (78.0f, leftButton), 0.72f, 1.0e-4f);
    // SHIFT and the move arrive in the same event, and the step counts at the rate of the event
    // that brings it: 0.72 - 65 / 1300 = 0.67.
    EXPECT_NEAR (moveTo (13.0f, shift), 0.67f, 1.0e-4f);       // 65 points finely down again
    slider.mouseUp (mouseEvent (slider, down - juce::Point<float> (0.0f, 13.0f), down, shift));
    // Changing the rate on the way must not split the drag into two gestures, which a host could
    // take for two separate edits.
    EXPECT_EQ (log->begins, 1);
    EXPECT_EQ (log->ends, 1);
}

TEST_F (KnobOnAParameter, DoubleClickAndAltClickReturnToTheDefault)
{
    const float cutoffDefault = parameter->convertTo0to1 (1200.0f);
    EXPECT_NEAR (parameter->getDefaultValue(), cutoffDefault, 1.0e-6f);

    drag (0.0f, -200.0f);
    *log = HostLog (log->index);
    // Sent without the two clicks that come before it in real use, so the one gesture counted
    // below belongs to the double click itself.
    knob.slider.mouseDoubleClick (mouseEvent (knob.slider, { 36, 36 }, { 36, 36 }, leftButton, 2));
    EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), 1200.0f, 0.5f);
    EXPECT_EQ (log->begins, 1);
    EXPECT_EQ (log->ends, 1);

    drag (0.0f, -200.0f);
    const auto alt = leftButton.withFlags (juce::ModifierKeys::altModifier);
    // ALT acts on a press without any movement. ALT with SHIFT, in the drag table above, drags
    // finely instead of returning to the default.
    knob.slider.mouseDown (mouseEvent (knob.slider, { 36, 36 }, { 36, 36 }, alt));
    knob.slider.mouseUp (mouseEvent (knob.slider, { 36, 36 }, { 36, 36 }, alt));
    EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), 1200.0f, 0.5f);
}

TEST_F (KnobOnAParameter, RightButtonNeitherDragsNorOpensAGesture)
{
    // Neither the start of the travel nor its end, so a drag in either direction would show.
    parameter->setValueNotifyingHost (0.3f);
    *log = HostLog (log->index);
    drag (0.0f, -100.0f, rightButton);
    knob.slider.mouseDoubleClick (mouseEvent (knob.slider, { 36, 36 }, { 36, 36 }, rightButton, 2));
    EXPECT_FLOAT_EQ (parameter->getValue(), 0.3f);
    EXPECT_EQ (log->begins, 0);
    EXPECT_EQ (log->ends, 0);
    EXPECT_EQ (log->changes, 0);
    // The left button still works afterwards.
    drag (0.0f, -26.0f);
    // 26 points are 0.1, added to the 0.3 that the right button left alone.
    EXPECT_NEAR (parameter->getValue(), 0.4f, 1.0e-4f);
}

TEST_F (KnobOnAParameter, BindingFollowsTheParameterAndItsName)
{
    EXPECT_EQ (knob.getTooltip(), parameter->getName (64));
    const auto* attachment = knob.attachment.get();
    knob.setParameterId ("cutoff");
    // The same id again must keep the existing attachment; the unchanged pointer shows that it was
    // not rebuilt.
    EXPECT_EQ (knob.attachment.get(), attachment);

    knob.setParameterId ("res");
    auto* resonance = processor.parameters.getParameter ("res");
    EXPECT_EQ (knob.parameter, resonance);
    EXPECT_EQ (knob.getTooltip(), resonance->getName (64));
    // Kept to show that the drag below moves the resonance alone and the knob has let go of the
    // cutoff.
    const float before = parameter->getValue();
    resonance->setValueNotifyingHost (0.0f);
    drag (0.0f, -130.0f);
    EXPECT_NEAR (resonance->getValue(), 0.5f, 1.0e-4f);
    EXPECT_FLOAT_EQ (parameter->getValue(), before);
    // TearDown puts back the cutoff alone, so this test restores the other parameter itself.
    resonance->setValueNotifyingHost (resonance->getDefaultValue());

    knob.setParameterId ("no-such-parameter");
    // An unknown id leaves the knob unbound, with both pointers null, so code that uses them has
    // to allow for that.
    EXPECT_EQ (knob.attachment, nullptr);
    EXPECT_EQ (knob.parameter, nullptr);
    knob.setParameterId ("cutoff");
}

TEST (KnobLayout, SliderSquareAndRowCells)
{
    auto& processor = sharedProcessor();
    std::vector<std::unique_ptr<Knob>> owned;
    std::vector<Knob*> row;
    for (int i = 0; i < 4; ++i)
    {
        owned.push_back (std::make_unique<Knob> (processor.parameters, "cutoff", "K", 44.0f));
        row.push_back (owned.back().get());
    }
    // The 200 points are split into four cells of 50. Each knob is 72 wide (44 + 28) and centred
    // in its cell, so it starts (50 - 72) / 2 = -11 from the cell's left edge and overlaps its
    // neighbours. The row gives just the top edge: its height of 10 does not limit the knobs,
    // which are 88 high.
    Panel::layoutKnobRow ({ 100, 40, 200, 10 }, row);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (row[(size_t) i]->getBounds(), juce::Rectangle<int> (100 + 50 * i - 11, 40, 72, 88));
    EXPECT_EQ (row[0]->slider.getBounds(), juce::Rectangle<int> (0, 0, 72, 72));

    Knob wide (processor.parameters, "cutoff", "K", 34.6f);
    wide.setBounds (0, 0, 100, 80);
    EXPECT_EQ (wide.slider.getBounds(), juce::Rectangle<int> (19, 0, 63, 63));   // 62.6 wide, at 18.7
    // An empty row must return without dividing the width by zero knobs.
    Panel::layoutKnobRow ({}, {});
}

// The knob's slider drawn alone at twice the size, to probe the drawing at polar positions.
class KnobDrawing : public ::testing::Test
{
protected:
    void SetUp() override { knob.setBounds (0, 0, 72, 88); }
    void TearDown() override { getKnobImageCache().clear(); }

    juce::Image draw (float normalised)
    {
        // The knob gets its value through the parameter it is bound to, so drawing also exercises
        // the attachment.
        processor.parameters.getParameter ("volume")->setValueNotifyingHost (normalised);
        return renderAtScale (knob.slider, scale, juce::Colour (palette::backdrop));
    }

    // The pixel at a radius and a travel position (0 = the start of the travel).
    juce::Colour at (const juce::Image& image, float radius, float position) const
    {
        // Angles run clockwise from the top, hence sin for x and minus cos for y. Positions below
        // 0 or above 1 are allowed and land in the gap beyond the ends of the travel.
        const float a = Knob::startAngle + position * (Knob::endAngle - Knob::startAngle);
        return pixelAt (image, 36.0f + radius * std::sin (a), 36.0f - radius * std::cos (a), scale);
    }

    NuvaroProcessor& processor = sharedProcessor();
    Knob knob { processor.parameters, "volume", "VOLUME", 44.0f };
    const float scale = 2.0f;
};

TEST_F (KnobDrawing, PointerTicksAndBody)
{
    const juce::Colour pointer (palette::pointer), tick (palette::tickGrey);
    const auto atStart = draw (0.0f), atEnd = draw (1.0f), atMiddle = draw (0.5f);
    // The pointer runs from radius 19 inward, at the value's place on the travel.
    EXPECT_LT (colourDistance (at (atStart, 12.0f, 0.0f), pointer), 40);
    // The far end of the travel must be free of the pointer's colour, or a body in a similar
    // colour would pass the check above.
    EXPECT_GT (colourDistance (at (atStart, 12.0f, 1.0f), pointer), 100);
    EXPECT_LT (colourDistance (at (atEnd, 12.0f, 1.0f), pointer), 40);
    EXPECT_LT (colourDistance (at (atMiddle, 12.0f, 0.5f), pointer), 40);
    EXPECT_GT (colourDistance (at (atMiddle, 12.0f, 0.0f), pointer), 100);

    // Eleven ticks between radius 26 and 30.5, nothing between them at the top.
    for (int i = 0; i <= 10; ++i)
        EXPECT_LT (colourDistance (at (atMiddle, 28.0f, (float) i / 10.0f), tick), 40) << i;
    // 0.45 lies halfway between the ticks at 0.4 and 0.5.
    EXPECT_LT (colourDistance (at (atMiddle, 28.0f, 0.45f), juce::Colour (palette::backdrop)), 4);

    // The body: a dark cap and the knurled rim around it.
    const auto cap = at (atMiddle, 8.0f, 0.25f);
    EXPECT_LT (cap.getBrightness(), 0.45f);
    EXPECT_GT (colourDistance (cap, juce::Colour (palette::backdrop)), 8);
    EXPECT_GT (colourDistance (at (atMiddle, 20.0f, 0.3f), juce::Colour (palette::backdrop)), 4);

    saveScreenshot (atMiddle, "knob_volume_half_2x");
}

TEST_F (KnobDrawing, ModulationRingAroundTheBody)
{
    const juce::Colour cyan (palette::lfoCyan);
    // Half of the 44-point body plus 11, which is outside the ticks that end at 30.5.
    const float ringRadius = 22.0f + 11.0f;
    knob.lnf.ringActive = true;
    knob.lnf.ringColour = cyan;

    struct Case { const char* what; float from, to; float inside[2]; float outside[2]; };
    // "inside" positions must show the ring's colour and "outside" ones must not. In the clamped
    // case the outside points lie past both ends of the travel, where an unclamped arc from -1 to
    // 2 would be seen.
    const Case cases[] = {
        { "a quarter to three quarters", 0.25f, 0.75f, { 0.3f, 0.7f }, { 0.15f, 0.85f } },
        { "reversed, the same arc", 0.75f, 0.25f, { 0.3f, 0.7f }, { 0.15f, 0.85f } },
        { "zero length shows 0.01 from mid-travel", 0.5f, 0.5f, { 0.503f, 0.507f }, { 0.45f, 0.56f } },
        { "clamped to the travel", -1.0f, 2.0f, { 0.02f, 0.98f }, { -0.08f, 1.08f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        knob.lnf.ringFrom = c.from;
        knob.lnf.ringTo = c.to;
        const auto image = draw (0.5f);
        for (float p : c.inside)
            EXPECT_LT (colourDistance (at (image, ringRadius, p), cyan), 30) << p;
        for (float p : c.outside)
            EXPECT_GT (colourDistance (at (image, ringRadius, p), cyan), 100) << p;
    }
    // A translucent ring leaves the body opaque.
    knob.lnf.ringColour = cyan.withAlpha ((juce::uint8) 0x60);
    const auto translucent = draw (0.5f);
    knob.lnf.ringActive = false;
    const auto bare = draw (0.5f);
    // Exact equality, unlike the tolerances elsewhere: a ring with alpha must not change one
    // probed pixel of the body. The positions keep clear of the pointer at 0.5.
    for (float p : { 0.1f, 0.3f, 0.7f })
        EXPECT_EQ (at (translucent, 10.0f, p), at (bare, 10.0f, p)) << p;
    knob.lnf.ringActive = true;
    knob.lnf.ringColour = cyan;

    knob.lnf.ringFrom = 0.1f;
    knob.lnf.ringTo = 0.8f;
    saveScreenshot (draw (0.8f), "knob_ring_2x");
    knob.lnf.ringActive = false;
    EXPECT_GT (colourDistance (at (draw (0.5f), ringRadius, 0.5f), cyan), 100);
}

// The cache counts below need an empty cache at the start; the drawing fixtures empty it in
// TearDown.
TEST_F (KnobDrawing, BodiesAreSharedPerDiameterAndResolution)
{
    Knob small (processor.parameters, "volume", "A", 34.0f), slightlyLarger (processor.parameters, "volume", "B", 34.6f);
    small.setBounds (0, 0, 62, 78);
    slightlyLarger.setBounds (0, 0, 63, 79);
    renderAtScale (small.slider, 1.0f);
    renderAtScale (slightlyLarger.slider, 1.0f);
    // An ASSERT, since the next line reads the first entry, which an empty cache does not have.
    ASSERT_EQ (getKnobImageCache().size(), 1u);
    const auto& body = getKnobImageCache().begin()->second;
    // The second knob, of 34.6 points, reuses the body drawn for the first, so its fraction of a
    // point must not show in the size.
    EXPECT_EQ (body.getWidth(), 46);        // drawn at the pixel size of the 34-point body
    EXPECT_EQ (body.getHeight(), 48);

    renderAtScale (small.slider, 2.0f);
    // Twice the resolution is a new entry of 92 = 2 * 46 pixels; the body for scale 1 stays in the
    // cache.
    EXPECT_EQ (getKnobImageCache().size(), 2u);
    EXPECT_EQ (getKnobImageCache().at (knobBodyKey (34.0f, 2.0f)).getWidth(), 92);
    // Diameters 34.0 and 34.6 share a key, and so do scales 1.4 and 1.5, while a whole point more
    // makes a new one.
    EXPECT_EQ (knobBodyKey (34.0f, 1.5f), knobBodyKey (34.6f, 1.4f));
    EXPECT_NE (knobBodyKey (34.0f, 1.0f), knobBodyKey (35.0f, 1.0f));
}

// Five knobs in a row on a section box, as the main page shows them: each pointer stands at
// its own value, each caption lies under its own knob, and only RESO carries its ring.
TEST (KnobScreenshot, ARowOfKnobsOnASectionBox)
{
    auto& processor = sharedProcessor();
    EditorStandIn editor (processor);
    auto& panel = *editor.panel;
    panel.sections.push_back ({ "FILTER", { 60, 60, 420, 190 }, juce::Colour (palette::filterYellow), {}, {}, {} });
    struct Spec { const char* id; const char* label; float value; };
    const Spec specs[] = { { "cutoff", "CUTOFF", 0.7f }, { "res", "RESO", 0.3f }, { "drive", "DRIVE", 0.0f },
                           { "envamt", "ENV AMT", 1.0f }, { "keytrack", "KEY", 0.5f } };
    std::vector<Knob*> row;
    for (const auto& s : specs)
    {
        row.push_back (panel.addKnob (s.id, s.label, 48.0f));
        // Set after the knob is bound, so each pointer has to follow its parameter.
        processor.parameters.getParameter (s.id)->setValueNotifyingHost (s.value);
    }
    const juce::Colour envelope (palette::sourceEnvelope);
    row[1]->lnf.ringActive = true;
    row[1]->lnf.ringFrom = 0.3f;
    row[1]->lnf.ringTo = 0.7f;
    row[1]->lnf.ringColour = envelope;
    // Five cells of 80 points, and the 48-point knobs are 48 + 28 = 76 wide, so these do not
    // overlap.
    Panel::layoutKnobRow ({ 70, 110, 400, 100 }, row);
    const float scale = 2.0f;
    const auto image = renderAtScale (panel, scale);
    // The crop is in image pixels: at scale 2 it shows the panel from (50, 50), 440 by 210 points.
    saveScreenshot (image.getClippedImage ({ 100, 100, 880, 420 }), "knobs_on_section_2x");

    // The pixel at a radius and a travel position from a knob's centre.
    const auto at = [&] (const Knob& knob, float radius, float position)
    {
        // The slider's bounds are relative to its knob, so the knob's own position is added to
        // reach the panel's coordinates.
        const auto centre = knob.slider.getBounds().toFloat().getCentre() + knob.getPosition().toFloat();
        const float a = Knob::startAngle + position * (Knob::endAngle - Knob::startAngle);
        return pixelAt (image, centre.x + radius * std::sin (a), centre.y - radius * std::cos (a), scale);
    };
    // The nearest a region of design points comes to a colour.
    const auto nearest = [&] (juce::Rectangle<int> area, juce::Colour colour)
    {
        // An empty area leaves 255, which fails the "less than" checks below instead of passing
        // them unseen. The factor 2 in the loops has to agree with scale.
        int best = 255;
        for (int y = area.getY() * 2; y < area.getBottom() * 2; ++y)
            for (int x = area.getX() * 2; x < area.getRight() * 2; ++x)
                best = juce::jmin (best, colourDistance (image.getPixelAt (x, y), colour));
        return best;
    };
    const juce::Colour pointer (palette::pointer), cream (palette::cream);
    for (size_t i = 0; i < row.size(); ++i)
    {
        const auto& knob = *row[i];
        const float value = specs[i].value;
        SCOPED_TRACE (specs[i].label);
        EXPECT_LT (colourDistance (at (knob, 14.0f, value), pointer), 40);
        // The probe moves 0.45 towards the further end, which keeps it on the travel for each
        // value: 0.7 is checked at 0.25, 0.0 at 0.45.
        EXPECT_GT (colourDistance (at (knob, 14.0f, value < 0.5f ? value + 0.45f : value - 0.45f), pointer), 100);
        // The caption in cream below the knob, inside its own cell of the row.
        const auto caption = juce::Rectangle<int> (knob.getX(), knob.getY() + knob.slider.getBottom() - 4, knob.getWidth(), 16)
                                 .getIntersection ({ 70 + 80 * (int) i, 0, 80, 1000 });
        EXPECT_LT (nearest (caption, cream), 40);
        // Radius 35 is the ring's place on this size, 24 + 11. One comparison covers both
        // directions: RESO must show the colour there, and the other four must not.
        EXPECT_EQ (colourDistance (at (knob, 35.0f, 0.5f), envelope) < 40, i == 1);
    }
    // RESO's arc runs from 0.3 to 0.7, so 0.15 is outside it.
    EXPECT_GT (colourDistance (at (*row[1], 35.0f, 0.15f), envelope), 100);
    // The section's title above the row.
    EXPECT_LT (nearest ({ 80, 62, 120, 22 }, cream), 60);

    // The processor is shared, so the five values would otherwise carry over into later tests.
    for (const auto& s : specs)
    {
        auto* p = processor.parameters.getParameter (s.id);
        p->setValueNotifyingHost (p->getDefaultValue());
    }
}

} // namespace
} // namespace nvx::test
