/*
 * Drives the panel's small push buttons by passing made-up mouse events straight to their
 * handlers, then reads back lamps, labels, pixels, raw parameter values and the host's gesture
 * counts. The first two tests use a bare Chip; the others build theirs through a Panel that works
 * on the one shared processor, so each starts by setting the value it depends on and the fixture
 * restores defaults at the end. Menus never appear on screen: a click hands the menu to the
 * recording launcher, and the test then answers it with an item id.
 */
#include "Assets.h"
#include "EditorFixtures.h"
#include "MouseEvents.h"
#include "Palette.h"
#include "RecordingLauncher.h"

#include <gtest/gtest.h>

namespace nvx::test
{
namespace
{

// Both events carry the press point, so the release knows where the press began even when it ends
// elsewhere.
void click (juce::Component& c, juce::Point<float> down, juce::Point<float> up, juce::ModifierKeys button = leftButton)
{
    c.mouseDown (mouseEvent (c, down, down, button));
    c.mouseUp (mouseEvent (c, up, down, button));
}

void clickCentre (juce::Component& c) { click (c, c.getLocalBounds().getCentre().toFloat(), c.getLocalBounds().getCentre().toFloat()); }

// A panel with a recording launcher on the shared processor; the parameters it touches go
// back to their defaults afterwards.
class ChipsOnAPanel : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The processor outlives the test, so a parameter that a new test changes must be added
        // here or its value leaks into later tests. Both getDefaultValue and setValueNotifyingHost
        // work on the normalised 0 to 1 range, so no conversion is needed.
        for (auto* id : { "mono", "poles", "lfo1sync", "cutoff" })
            if (auto* p = processor.parameters.getParameter (id))
                p->setValueNotifyingHost (p->getDefaultValue());
    }

    // Gives the value in the parameter's own range, or the index for a choice, not the normalised
    // 0 to 1. The id must exist, because the pointer is dereferenced unchecked.
    float raw (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); }

    NuvaroProcessor& processor = sharedProcessor();
    // The editor takes ownership in the next member's initialiser; this pointer only borrows it
    // for questions. Members initialise in declaration order, so launcher, editor and panel must
    // stay in this order.
    RecordingLauncher* launcher = new RecordingLauncher();
    EditorStandIn editor { processor, std::unique_ptr<Launcher> (launcher) };
    Panel& panel = *editor.panel;
};

TEST (Chip, ClickIsALeftOrMiddlePressReleasedInside)
{
    Chip chip ("LFO", 15.0f);
    chip.setBounds (0, 0, 60, 25);
    int clicks = 0;
    chip.onClick = [&] { ++clicks; };

    struct Case { const char* what; juce::Point<float> up; juce::ModifierKeys button; int expected; };
    // A 60 by 25 chip ends at x 59 and y 24 in whole points, so (59, 24) is the last corner that
    // still counts and x 60 is the first miss.
    const Case cases[] = {
        { "inside", { 30, 12 }, leftButton, 1 },
        { "middle button", { 59, 24 }, juce::ModifierKeys (juce::ModifierKeys::middleButtonModifier), 1 },
        { "released right of it", { 60, 12 }, leftButton, 0 },
        { "released above it", { 30, -1 }, leftButton, 0 },
        { "right button", { 30, 12 }, rightButton, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        clicks = 0;
        const juce::Point<float> down (30, 12);
        chip.mouseDown (mouseEvent (chip, down, down, c.button));
        // A right press never arms the chip. The release below must disarm it in every case,
        // including those that end outside and give no click.
        EXPECT_EQ (chip.pressed, c.button != rightButton);
        chip.mouseUp (mouseEvent (chip, c.up, down, c.button));
        EXPECT_EQ (clicks, c.expected);
        EXPECT_FALSE (chip.pressed);
    }
}

TEST (Chip, LitUnlitAndPressedFaces)
{
    Chip chip ("SYNC", 15.0f);
    chip.setBounds (0, 0, 70, 25);
    const auto unlit = renderAtScale (chip, 2.0f, juce::Colour (palette::backdrop));
    chip.pressed = true;
    const auto pressed = renderAtScale (chip, 2.0f, juce::Colour (palette::backdrop));
    chip.pressed = false;
    chip.lit = true;
    const auto lit = renderAtScale (chip, 2.0f, juce::Colour (palette::backdrop));
    saveScreenshot (unlit, "chip_unlit_2x");
    saveScreenshot (pressed, "chip_pressed_2x");
    saveScreenshot (lit, "chip_lit_2x");

    // Left of the caption, half-way down: the gradient's middle, darker when pressed; orange lit.
    const auto unlitBody = pixelAt (unlit, 5.0f, 12.5f, 2.0f);
    EXPECT_LT (colourDistance (unlitBody, juce::Colour (0xff2c2925u)), 6);
    EXPECT_LT (pixelAt (pressed, 5.0f, 12.5f, 2.0f).getBrightness(), unlitBody.getBrightness() - 0.02f);
    EXPECT_LT (colourDistance (pixelAt (lit, 5.0f, 12.5f, 2.0f), juce::Colour (palette::memoryOrange)), 3);
    // The halo reaches outside the body only when lit.
    EXPECT_LT (colourDistance (pixelAt (unlit, 0.25f, 12.5f, 2.0f), juce::Colour (palette::backdrop)), 3);
    // Point 0.25 at two pixels per point falls in column 0, the outermost the image has, so only
    // light spilling past the body can colour it.
    EXPECT_GT (colourDistance (pixelAt (lit, 0.25f, 12.5f, 2.0f), juce::Colour (palette::backdrop)), 3);

    // The caption's colour: faded cream unlit, dark on orange lit.
    auto hasPixelNear = [] (const juce::Image& image, juce::Colour colour)
    {
        // These are image pixels: 30 to 109 across and 10 to 39 down are points 15 to 55 and 5 to
        // 20 of the 70 by 25 chip. The margins stay out, so its edges cannot pass for caption ink.
        for (int y = 10; y < 40; ++y)
            for (int x = 30; x < 110; ++x)
                if (colourDistance (image.getPixelAt (x, y), colour) < 12)
                    return true;
        return false;
    };
    EXPECT_TRUE (hasPixelNear (unlit, juce::Colour (palette::faded)));
    EXPECT_TRUE (hasPixelNear (lit, juce::Colour (0xff141210u)));
    // Shows that the dark match in the lit picture is not something drawn in both states.
    EXPECT_FALSE (hasPixelNear (unlit, juce::Colour (0xff141210u)));
}

TEST_F (ChipsOnAPanel, ToggleChipFlipsItsParameterInOneGestureAndLightsUp)
{
    processor.setParameterById ("mono", 0.0f);
    auto* chip = panel.addToggleChip ("mono", "MONO");
    chip->setBounds (0, 0, 60, 25);
    EXPECT_EQ (chip->getParentComponent(), &panel);
    EXPECT_EQ (chip->getProperties()["pid"].toString(), "mono");
    // Created after the starting value is set, so only the clicks are counted. It stops listening
    // at the end of the test body, before TearDown resets the parameter.
    HostLog log (processor, processor.parameters, "mono");

    clickCentre (*chip);
    EXPECT_EQ (raw ("mono"), 1.0f);
    EXPECT_TRUE (chip->lit);
    clickCentre (*chip);
    EXPECT_EQ (raw ("mono"), 0.0f);
    EXPECT_FALSE (chip->lit);
    EXPECT_EQ (log.begins, 2);
    EXPECT_EQ (log.ends, 2);

    click (*chip, { 30, 12 }, { 30, 12 }, rightButton);
    // The release at x 80 lies outside the 60-point chip. Neither this nor the right click may
    // open a gesture, so the count stays at 2.
    click (*chip, { 30, 12 }, { 80, 12 });
    EXPECT_EQ (raw ("mono"), 0.0f);
    EXPECT_EQ (log.begins, 2);

    // A chip on an id that names no parameter changes nothing.
    auto* orphan = panel.addToggleChip ("nosuch", "NONE");
    orphan->setBounds (0, 0, 60, 25);
    clickCentre (*orphan);
    EXPECT_FALSE (orphan->lit);
}

TEST_F (ChipsOnAPanel, ActionChipRunsItsAction)
{
    juce::Component box;
    int runs = 0;
    auto* chip = panel.addActionChip ("CLEAR", [&] { ++runs; }, &box);
    chip->setBounds (0, 0, 60, 25);
    EXPECT_EQ (chip->getParentComponent(), &box);
    clickCentre (*chip);
    click (*chip, { 30, 12 }, { 30, 12 }, rightButton);
    EXPECT_EQ (runs, 1);
}

TEST_F (ChipsOnAPanel, ChoiceChipsLightTheValueAndSelectWithAGesture)
{
    processor.setParameterById ("poles", 4.0f);
    // The last argument is the value of the first chip, so these four stand for 1 to 4 and a value
    // of 4 lights the fourth.
    auto* row = panel.addChoiceChips ("poles", { "1P", "2P", "3P", "4P" }, 1);
    row->equalWidths = true;
    row->setBounds (0, 0, 200, 25);
    ASSERT_EQ (row->chips.size(), 4);
    // Spells the lamps from left to right, so one comparison proves both which chip is lit and
    // that the rest are dark.
    auto lamps = [row]
    {
        juce::String s;
        for (auto* c : row->chips)
            s << (c->lit ? "1" : "0");
        return s;
    };
    EXPECT_EQ (lamps(), "0001");

    HostLog log (processor, processor.parameters, "poles");
    clickCentre (*row->chips[0]);
    EXPECT_EQ (raw ("poles"), 1.0f);
    EXPECT_EQ (lamps(), "1000");
    EXPECT_EQ (log.begins, 1);
    EXPECT_EQ (log.ends, 1);

    // Host automation shows after the next update.
    processor.setParameterById ("poles", 3.0f);
    row->updateSelection();
    EXPECT_EQ (lamps(), "0010");

    // A value no chip stands for lights none.
    auto* sync = panel.addChoiceChips ("lfo1sync", { "FREE", "1/32" }, 0);
    // With a first value of 0 the two chips stand for 0 and 1, so 5 belongs to neither.
    processor.setParameterById ("lfo1sync", 5.0f);
    sync->updateSelection();
    EXPECT_FALSE (sync->chips[0]->lit);
    EXPECT_FALSE (sync->chips[1]->lit);
}

TEST_F (ChipsOnAPanel, ChoiceChipLayouts)
{
    // Equal widths: 4 chips in 200 points are 47 wide with 4-point gaps.
    auto* equal = panel.addChoiceChips ("poles", { "1P", "2P", "3P", "4P" }, 1);
    // Set before the bounds, so that the layout made for them already sees it.
    equal->equalWidths = true;
    equal->setBounds (0, 0, 200, 60);
    // Three gaps take 12 of the 200 points, leaving 188 / 4 = 47 for each chip. Starts are 47 + 4
    // = 51 apart, and the last chip ends at 153 + 47 = 200.
    const int xs[] = { 0, 51, 102, 153 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (equal->chips[i]->getBounds(), juce::Rectangle<int> (xs[i], 0, 47, 25)) << i;

    // Flow: each chip is its caption's width + 12 (at least 30), 5 apart, wrapping to rows
    // 30 points apart; a chip wider than the row keeps its width on a row of its own.
    auto* flow = panel.addChoiceChips ("lfo1sync", { "A", "1/16T", "LONGER TEXT", "AN EVEN LONGER CHIP TEXT" }, 0);
    flow->setBounds (0, 0, 100, 120);
    const auto font = boldFont (15.0f, 0.04f);
    // Measured with the font rather than written as numbers, so the expected bounds follow the
    // real text widths.
    auto widthOf = [&] (const char* text) { return juce::jmax ((int) textWidth (font, text) + 12, 30); };
    const int a = widthOf ("A"), b = widthOf ("1/16T"), c = widthOf ("LONGER TEXT"), d = widthOf ("AN EVEN LONGER CHIP TEXT");
    // These four checks guard the premises of the expected bounds: the first two chips share a
    // row, the third no longer fits beside them, and the fourth is wider than any row. If a font
    // change breaks one, the test stops here instead of reporting a wrong layout.
    ASSERT_EQ (a, 30);
    ASSERT_LT (a + 5 + b, 100);
    ASSERT_GT (a + 5 + b + 5 + c, 100);
    ASSERT_GT (d, 100);
    EXPECT_EQ (flow->chips[0]->getBounds(), juce::Rectangle<int> (0, 0, a, 25));
    EXPECT_EQ (flow->chips[1]->getBounds(), juce::Rectangle<int> (a + 5, 0, b, 25));
    EXPECT_EQ (flow->chips[2]->getBounds(), juce::Rectangle<int> (0, 30, c, 25));
    EXPECT_EQ (flow->chips[3]->getBounds(), juce::Rectangle<int> (0, 60, d, 25));

    flow->setBounds (0, 0, 360, 120);
    const auto shot = renderAtScale (*flow, 2.0f, juce::Colour (palette::backdrop));
    saveScreenshot (shot, "chips_flow_2x");
}

TEST_F (ChipsOnAPanel, MenuChipShowsTheChoiceAndItsMenuSetsIt)
{
    processor.setParameterById ("lfo1sync", 3.0f);          // FREE, 1/32, 1/16T, 1/16
    auto* chip = panel.addMenuChip ("lfo1sync", "RATE ");
    chip->setBounds (0, 0, 90, 25);
    EXPECT_EQ (chip->label, "RATE 1/16");
    HostLog log (processor, processor.parameters, "lfo1sync");

    clickCentre (*chip);
    ASSERT_TRUE (launcher->menuIsOpen());
    EXPECT_EQ (launcher->menuTarget, chip);
    const auto lines = launcher->menuLines();
    ASSERT_EQ (lines.size(), 15u);
    for (int i = 0; i < 15; ++i)
    {
        // Item ids are the choice index plus one, because JUCE menus keep 0 for a dismissed menu.
        // Index 3, the current value, therefore has id 4 and is the one ticked.
        EXPECT_EQ (lines[(size_t) i].id, i + 1);
        EXPECT_TRUE (lines[(size_t) i].enabled);
        EXPECT_EQ (lines[(size_t) i].ticked, i == 3);
    }
    EXPECT_EQ (lines[0].text, "FREE");
    EXPECT_EQ (lines[14].text, "4 BARS");

    // Id 3 is index 2, which is 1/16T.
    launcher->chooseMenuItem (3);
    EXPECT_EQ (raw ("lfo1sync"), 2.0f);
    EXPECT_EQ (chip->label, "RATE 1/16T");
    EXPECT_EQ (log.begins, 1);
    EXPECT_EQ (log.ends, 1);

    // Dismissed: nothing changes.
    clickCentre (*chip);
    launcher->chooseMenuItem (0);
    EXPECT_EQ (raw ("lfo1sync"), 2.0f);
    EXPECT_EQ (log.begins, 1);

    // An answer after the chip is gone is dropped.
    clickCentre (*chip);
    // The menu is still open here, so its answer must cope with a chip that no longer exists.
    // Don't use the chip pointer after this; only the parameter is checked, and item 5 would have
    // made it 4.
    panel.menuChips.removeObject (chip);
    launcher->chooseMenuItem (5);
    EXPECT_EQ (raw ("lfo1sync"), 2.0f);
}

TEST_F (ChipsOnAPanel, MenuChipOnOtherParametersOpensNothing)
{
    auto* onFloat = panel.addMenuChip ("cutoff", "CUT ");
    onFloat->setBounds (0, 0, 90, 25);
    clickCentre (*onFloat);
    EXPECT_FALSE (launcher->menuIsOpen());

    auto* missing = panel.addMenuChip ("nosuch", "X ");
    // Without a parameter even the prefix is left out, and a later caption update leaves text set
    // by hand alone.
    EXPECT_EQ (missing->label, "");
    missing->setText ("KEPT");
    missing->updateCaption();
    EXPECT_EQ (missing->label, "KEPT");
}

} // namespace
} // namespace nvx::test
