/*
 * Plays clicks, right clicks and direct callbacks into the main page, then compares the
 * processor's parameters and memories with what the panel's controls and LCD show. The tests run
 * on the FullPanel fixture, whose alias only gives the suite its own name. Control flows from a
 * synthetic mouse event through a button, chip or pad into the processor, and back into the lit
 * states and texts. Some checks call updateLcd() first, so that the LCD text is rebuilt from the
 * state just set. HostLog counts how often a parameter gesture begins and ends, which must be once
 * each per user action.
 */
#include "FactoryTable.h"
#include "FullPanel.h"
#include "MouseEvents.h"
#include "ParamTable.h"

#include <gtest/gtest.h>

namespace nvx::test
{
namespace
{

using MainPageActions = FullPanel;

// Presses and releases at the same point, the middle of the component in its own coordinates, so
// the release cannot land outside and cancel the click. For a 96 x 34 button that point is (48,
// 17).
void click (juce::Component& c)
{
    const juce::Point<float> at ((float) c.getWidth() / 2.0f, (float) c.getHeight() / 2.0f);
    c.mouseDown (mouseEvent (c, at, at, leftButton));
    c.mouseUp (mouseEvent (c, at, at, leftButton));
}

TEST_F (MainPageActions, LcdArrowsStepThroughTheFactorySounds)
{
    const auto& sounds = getFactorySounds();
    processor.applyFactorySound (5);
    // The arrow's callback is called directly, with +1 or -1 as the step: 5 + 1 gives 6.
    panel->lcd.onStep (1);
    EXPECT_EQ (processor.currentFactory, 6);
    EXPECT_EQ (panel->lcd.mainLine, juce::String (sounds[6].name));
    // The number shown counts from one and is padded to three digits, so index 6 reads 007. The
    // escaped bytes are UTF-8, which a plain juce::String built from a char pointer does not
    // decode, hence CharPointer_UTF8.
    EXPECT_EQ (panel->lcd.topLine, juce::String (sounds[6].category) + juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 FACTORY \xc2\xb7 007 / 684")));
    // Two steps back from 6 end at 4, one below the sound the test started from.
    panel->lcd.onStep (-1);
    panel->lcd.onStep (-1);
    EXPECT_EQ (processor.currentFactory, 4);
    EXPECT_EQ (panel->lcd.mainLine, juce::String (sounds[4].name));
}

TEST_F (MainPageActions, SaveArmsAndAPadStores)
{
    // Taken before the store, because the slot is expected to receive the name the current sound
    // had at that moment.
    const juce::String name = processor.currentName;
    click (panel->saveButton);
    EXPECT_TRUE (processor.saveToMemoryArmed);
    EXPECT_TRUE (panel->saveButton.lit);
    panel->updateLcd();
    EXPECT_EQ (panel->lcd.topLine, "SAVE: TOQUE NUMA MEMORIA (M1-M16)");
    EXPECT_FALSE (panel->lcd.highlight);

    // Slots count from zero and their captions from one, so pads[2] is the memory the LCD calls
    // M3.
    click (*panel->pads[2]);
    EXPECT_FALSE (processor.saveToMemoryArmed);
    EXPECT_FALSE (panel->saveButton.lit);
    EXPECT_EQ (processor.currentMemory, 2);
    EXPECT_EQ (processor.memories[2].name, name);
    EXPECT_TRUE (processor.memories[2].sound.isValid());
    // No updateLcd() call comes between the pad click and this check, so the click itself has to
    // bring the LCD up to date.
    EXPECT_EQ (panel->lcd.topLine, "MEMORY M3" + juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 ")) + processor.currentCategory);

    // Pressed again without storing: disarmed.
    click (panel->saveButton);
    click (panel->saveButton);
    EXPECT_FALSE (processor.saveToMemoryArmed);
    EXPECT_FALSE (panel->saveButton.lit);
}

// Each press moves the lowest key by 12 notes, and the result is held between 12 and 84. From 48,
// five presses up would reach 108 but stop at 84; from there eight presses down would reach -12
// but stop at 12.
TEST_F (MainPageActions, OctaveButtonsMoveTheKeyboardWithinItsRange)
{
    EXPECT_EQ (panel->keys.baseNote, 36);
    click (panel->octaveUpButton);
    EXPECT_EQ (panel->keys.baseNote, 48);
    for (int i = 0; i < 5; ++i)
        click (panel->octaveUpButton);
    EXPECT_EQ (panel->keys.baseNote, 84);
    for (int i = 0; i < 8; ++i)
        click (panel->octaveDownButton);
    EXPECT_EQ (panel->keys.baseNote, 12);
}

// The chorus parameter is a two-bit mask: chip 1 flips bit 0 and chip 2 flips bit 1, leaving the
// other alone. Starting from 3, a click on chip 1 gives 2, so only chip 2 stays lit.
TEST_F (MainPageActions, ChorusChipsSwitchTheirOwnBit)
{
    // The chip is a pointer to a Panel member, so the table can name it without a panel; it is
    // resolved against the live panel at the click.
    struct Case { int before; Chip* Panel::*chip; int after; bool one, two; };
    const Case cases[] = { { 0, &Panel::chorus1Chip, 1, true, false }, { 1, &Panel::chorus1Chip, 0, false, false },
                           { 3, &Panel::chorus1Chip, 2, false, true }, { 3, &Panel::chorus2Chip, 1, true, false },
                           { 0, &Panel::chorus2Chip, 2, false, true }, { 2, &Panel::chorus2Chip, 0, false, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.before);
        processor.setParameterById ("chorus", (float) c.before);
        click (*(panel->*c.chip));
        EXPECT_EQ ((int) raw ("chorus"), c.after);
        EXPECT_EQ (panel->chorus1Chip->lit, c.one);
        EXPECT_EQ (panel->chorus2Chip->lit, c.two);
    }
}

TEST_F (MainPageActions, VoiceModeArpAndSeq)
{
    // Both chips write the one parameter "mono", 1 for mono and 0 for poly, so lighting one has to
    // unlight the other.
    click (*panel->monoChip);
    EXPECT_EQ (raw ("mono"), 1.0f);
    EXPECT_TRUE (panel->monoChip->lit);
    EXPECT_FALSE (panel->polyChip->lit);
    click (*panel->polyChip);
    EXPECT_EQ (raw ("mono"), 0.0f);
    EXPECT_TRUE (panel->polyChip->lit);
    EXPECT_FALSE (panel->monoChip->lit);

    // ARP and SEQ exclude each other; switching one off leaves the other off.
    click (*panel->seqChip);
    EXPECT_EQ (raw ("seqon"), 1.0f);
    click (*panel->arpChip);
    EXPECT_EQ (raw ("arpon"), 1.0f);
    EXPECT_EQ (raw ("seqon"), 0.0f);
    EXPECT_TRUE (panel->arpChip->lit);
    EXPECT_FALSE (panel->seqChip->lit);
    click (*panel->arpChip);
    EXPECT_EQ (raw ("arpon"), 0.0f);
    EXPECT_EQ (raw ("seqon"), 0.0f);
    // Three clicks try the exclusion in both directions: SEQ on, then ARP takes over, then SEQ
    // takes it back.
    click (*panel->seqChip);
    click (*panel->arpChip);
    click (*panel->seqChip);
    EXPECT_EQ (raw ("seqon"), 1.0f);
    EXPECT_EQ (raw ("arpon"), 0.0f);
    panel->updateLcd();
    EXPECT_EQ (panel->lcd.badge, "SEQ");
}

TEST_F (MainPageActions, VelocitySwitchesBetweenOffAndTheMiddleInOneGesture)
{
    struct Case { float before, after; };
    // A value counts as on only above 0.01. So 0.01 itself is still off and a click raises it to
    // 0.5, while 0.3 is on and drops to 0.
    const Case cases[] = { { 0.3f, 0.0f }, { 0.01f, 0.5f }, { 0.0f, 0.5f }, { 1.0f, 0.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.before);
        processor.setParameterById ("veltoa", c.before);
        // Made anew for each case, so the counts below start from zero every time.
        HostLog log (processor, processor.parameters, "veltoa");
        click (*panel->velocityChip);
        EXPECT_NEAR (raw ("veltoa"), c.after, 1e-6);
        EXPECT_EQ (log.begins, 1);
        EXPECT_EQ (log.ends, 1);
        EXPECT_EQ (panel->velocityChip->lit, c.after > 0.01f);
    }
}

TEST_F (MainPageActions, CenterSetsEveryMacroToTheMiddle)
{
    // Odd macros start at 0.9 and even ones at 0.1, so none is already at the middle and the click
    // has to move values both down and up.
    for (int n = 1; n <= 8; ++n)
        processor.setParameterById ("mac" + juce::String (n), n % 2 == 0 ? 0.1f : 0.9f);
    click (*panel->centreChip);
    for (int n = 1; n <= 8; ++n)
        EXPECT_FLOAT_EQ (raw (("mac" + juce::String (n)).toRawUTF8()), 0.5f) << n;
}

TEST_F (MainPageActions, AdvancedButtonLightsAndTheMatrixPageChipFlips)
{
    ASSERT_NE (panel->advancedPage, nullptr);
    EXPECT_FALSE (panel->advancedPage->isVisible());
    click (panel->advancedButton);
    EXPECT_TRUE (panel->advancedButton.lit);
    EXPECT_TRUE (panel->advancedPage->isVisible());
    click (panel->advancedButton);
    EXPECT_FALSE (panel->advancedButton.lit);
    EXPECT_FALSE (panel->advancedPage->isVisible());

    // Sums up the visible rows in one string, so a single comparison covers their order, parent
    // and place. A row with another parent gets "?" and one out of place gets "!". Row 5 belongs
    // at y = 384 + 33 * (5 % 4) = 417, the same line as row 1.
    const auto rows = [this]
    {
        juce::String r;
        for (auto* row : panel->matrixRows)
            r << row->row << (row->getParentComponent() == panel ? "" : "?")
              << (row->getBounds() == juce::Rectangle<int> (1232, 384 + 33 * (row->row % 4), 272, 25) ? " " : "! ");
        return r.trim();
    };
    EXPECT_EQ (rows(), "0 1 2 3");
    click (*panel->matrixPageChip);
    // matrixPage holds the index of the first row shown, not a page number, so the second page is
    // 4.
    EXPECT_EQ (panel->matrixPage, 4);
    EXPECT_EQ (panel->matrixPageChip->label, "5-8");
    EXPECT_EQ (rows(), "4 5 6 7");
    click (*panel->matrixPageChip);
    EXPECT_EQ (panel->matrixPage, 0);
    EXPECT_EQ (panel->matrixPageChip->label, "1-4");
    EXPECT_EQ (rows(), "0 1 2 3");
    // After two flips there are still four rows: a flip must not add new ones beside the old.
    EXPECT_EQ (panel->matrixRows.size(), 4);
}

TEST_F (MainPageActions, KnobMenuLearnsForgetsAndResetsInOneGesture)
{
    auto* cutoff = knob ("cutoff");
    ASSERT_NE (cutoff, nullptr);
    // Parameters are learn targets from 1000 upwards, by their index, while memory pads use their
    // bare slot number.
    const int target = 1000 + qor::findParamIndex ("cutoff");
    const juce::Point<float> at (40, 40);

    // Only the right button on a knob's slider opens it.
    panel->mouseDown (mouseEvent (cutoff->slider, at, at, leftButton));
    panel->mouseDown (mouseEvent (panel->saveButton, at, at, rightButton));
    EXPECT_FALSE (launcher->menuIsOpen());

    // The panel receives the event, but the event names the slider as its component; that is how
    // the panel knows which knob was meant.
    panel->mouseDown (mouseEvent (cutoff->slider, at, at, rightButton));
    ASSERT_TRUE (launcher->menuIsOpen());
    EXPECT_EQ (launcher->menuTarget, cutoff);
    const auto lines = launcher->menuLines();
    // The separator takes a position but no item number. Items 1, 2 and 3 are therefore lines[0],
    // lines[1] and lines[3], which matters for chooseMenuItem() below.
    ASSERT_EQ (lines.size(), 4u);
    EXPECT_EQ (lines[0].text, "Aprender knob do controlador (gire o knob depois)");
    EXPECT_EQ (lines[1].text, "Esquecer o controlador");
    EXPECT_FALSE (lines[1].enabled);
    EXPECT_TRUE (lines[2].separator);
    EXPECT_EQ (lines[3].text, "Voltar ao valor original");

    // Back to the default: 1200 Hz, one gesture.
    processor.setParameterById ("cutoff", 5000.0f);
    {
        HostLog log (processor, processor.parameters, "cutoff");
        ASSERT_TRUE (launcher->chooseMenuItem (3));
        EXPECT_NEAR (raw ("cutoff"), 1200.0f, 0.5f);
        EXPECT_EQ (log.begins, 1);
        EXPECT_EQ (log.ends, 1);
    }

    // Learn: the processor waits for a controller and the LCD asks for one.
    panel->mouseDown (mouseEvent (cutoff->slider, at, at, rightButton));
    ASSERT_TRUE (launcher->chooseMenuItem (1));
    EXPECT_EQ (processor.learnTarget.load(), target);
    panel->updateLcd();
    EXPECT_EQ (panel->lcd.topLine, "APRENDER CUTOFF: gire o knob do controlador");
    // -1 means that no target is waiting; this ends the learn by hand, as no controller message
    // arrives here.
    processor.learnTarget = -1;

    // Forget: offered with the bound source, and it unbinds it.
    processor.assignSource (target, makeControllerSource (ControllerSourceKind::controller, 0, 74));
    const auto bound = processor.describeSources (target);
    ASSERT_TRUE (bound.isNotEmpty());
    panel->mouseDown (mouseEvent (cutoff->slider, at, at, rightButton));
    const auto item = launcher->menuItem (2);
    ASSERT_TRUE (item.has_value());
    EXPECT_EQ (item->text, "Esquecer o controlador (" + bound + ")");
    EXPECT_TRUE (item->enabled);
    ASSERT_TRUE (launcher->chooseMenuItem (2));
    EXPECT_TRUE (processor.describeSources (target).isEmpty());

    // A menu answered after the panel is gone does nothing.
    panel->mouseDown (mouseEvent (cutoff->slider, at, at, rightButton));
    editor.reset();
    processor.setParameterById ("cutoff", 5000.0f);
    launcher = nullptr;
}

} // namespace
} // namespace nvx::test
