/*
 * Checks the words on the LCD strip, first from the text functions alone and then through a full
 * panel. The panel tests change the processor's state or press a knob, call updateLcd as one timer
 * tick, and read the lines it left. Messages last a counted number of ticks and cover one another
 * by priority, so the number of updateLcd calls between two checks is part of what is tested.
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

const juce::String dot (juce::CharPointer_UTF8 (" \xc2\xb7 "));
// Wraps the bytes as UTF-8, because juce::String's plain constructor from a char pointer expects
// ASCII and the expected texts hold accented letters.
juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

TEST (LcdTexts, WordsOfTheStrip)
{
    // The first argument is the memory slot and the second the factory index, both counted from 0
    // with -1 for none. Index 6 shows as 007, padded to three digits, while 1233 shows as 1234
    // uncut. A memory slot wins over a factory index, and with neither the sound is USER.
    EXPECT_EQ (soundSourceText (-1, 0, "BASS", 684), "BASS" + dot + "FACTORY" + dot + "001 / 684");
    EXPECT_EQ (soundSourceText (-1, 6, "BASS", 684), "BASS" + dot + "FACTORY" + dot + "007 / 684");
    EXPECT_EQ (soundSourceText (-1, 1233, "FX", 1500), "FX" + dot + "FACTORY" + dot + "1234 / 1500");
    EXPECT_EQ (soundSourceText (11, 3, "LEAD", 684), "MEMORY M12" + dot + "LEAD");
    EXPECT_EQ (soundSourceText (-1, -1, "PAD", 684), "PAD" + dot + "USER");
    EXPECT_EQ (savePromptText(), "SAVE: TOQUE NUMA MEMORIA (M1-M16)");

    // The flags rank in the order of the arguments: sequencer, arpeggiator, mono. POLY is what
    // remains when none is set.
    EXPECT_EQ (modeBadgeText (true, true, true), "SEQ");
    EXPECT_EQ (modeBadgeText (false, true, true), "ARP");
    EXPECT_EQ (modeBadgeText (false, false, true), "MONO");
    EXPECT_EQ (modeBadgeText (false, false, false), "POLY");

    EXPECT_EQ (parameterLineText ("Cutoff", "1.20 kHz"), "CUTOFF   1.20 kHz");
    // The name is cut to 40 characters: 30 times "ab" is 60, of which 20 pairs remain. The value
    // is kept whole.
    EXPECT_EQ (parameterLineText (juce::String::repeatedString ("ab", 30), "1"), juce::String::repeatedString ("AB", 20) + "   1");
    EXPECT_EQ (learnResultText ("CUTOFF", "CC 74 ch1"), "APRENDIDO: CUTOFF  =  CC 74 ch1");

    // Learn targets share one number range: 0 to 15 are the memories, 100 and 101 step through the
    // sounds, and 1000 plus a row is a parameter.
    EXPECT_EQ (learnTargetName (1000 + qor::findParamIndex ("cutoff")), "CUTOFF");
    EXPECT_EQ (learnTargetName (0), "M1");
    EXPECT_EQ (learnTargetName (15), "M16");
    EXPECT_EQ (learnTargetName (100), utf8 ("PR\xc3\x93XIMO TIMBRE"));
    EXPECT_EQ (learnTargetName (101), "TIMBRE ANTERIOR");
    // These lie just outside the ranges, such as 16 after the last memory and 1000 plus the row
    // count after the last parameter; they have no name.
    for (int none : { 16, 99, -1, 102, 999, 1000 + (int) qor::getParamSpecs().size() })
        EXPECT_EQ (learnTargetName (none), juce::String()) << none;

    EXPECT_EQ (learnPromptText (4, learnTargetName (4)), utf8 ("APRENDER M5: toque o pad / bot\xc3\xa3o"));
    EXPECT_EQ (learnPromptText (100, learnTargetName (100)), utf8 ("APRENDER PR\xc3\x93XIMO TIMBRE: toque o pad / bot\xc3\xa3o"));
    // Parameter targets ask for a knob to be turned, the others for a pad or button.
    EXPECT_EQ (learnPromptText (1000 + qor::findParamIndex ("cutoff"), "CUTOFF"), "APRENDER CUTOFF: gire o knob do controlador");
}

class LcdLines : public FullPanel
{
protected:
    // Sends the press straight to the slider with no release, so the knob stays held over as many
    // updateLcd calls as the test makes.
    void hold (Knob& k, juce::ModifierKeys mods = leftButton)
    {
        const juce::Point<float> at (20, 20);
        k.slider.mouseDown (mouseEvent (k.slider, at, at, mods));
    }
    void release (Knob& k, juce::ModifierKeys mods = leftButton)
    {
        const juce::Point<float> at (20, 20);
        k.slider.mouseUp (mouseEvent (k.slider, at, at, mods));
    }
    const Lcd& lcd() const { return panel->lcd; }
    juce::String factoryLine() const
    {
        // Holds while the first factory sound is the current one and the table has 684 sounds.
        return juce::String (getFactorySounds()[0].category) + dot + "FACTORY" + dot + "001 / 684";
    }
};

TEST_F (LcdLines, SoundSourceNameAndBadge)
{
    processor.setParameterById ("mono", 0.0f);
    panel->updateLcd();
    EXPECT_EQ (lcd().topLine, factoryLine());
    EXPECT_EQ (lcd().mainLine, juce::String (getFactorySounds()[0].name));
    EXPECT_EQ (lcd().badge, "POLY");
    EXPECT_FALSE (lcd().highlight);

    // Slots count from 0, so storing into 11 gives M12, and the line then names the memory instead
    // of the factory sound.
    processor.storeMemory (11);
    processor.setParameterById ("mono", 1.0f);
    panel->updateLcd();
    EXPECT_EQ (lcd().topLine, "MEMORY M12" + dot + processor.currentCategory);
    EXPECT_EQ (lcd().badge, "MONO");
}

TEST_F (LcdLines, HeldKnobWinsOverSaveAndCountsThirtyTicksFromTheLastHeld)
{
    // Armed throughout the test, so the save prompt is what appears once the knob's line has run
    // out.
    processor.saveToMemoryArmed = true;
    auto* cutoff = knob ("cutoff");
    processor.setParameterById ("cutoff", 1200.0f);
    hold (*cutoff);
    panel->updateLcd();
    EXPECT_EQ (lcd().topLine, "CUTOFF   1.20 kHz");
    EXPECT_TRUE (lcd().highlight);
    release (*cutoff);
    // The tick that saw it held counted the first of its 30.
    for (int i = 1; i < 30; ++i)
    {
        // These 29 ticks and the one made while the knob was held are the 30; the next tick falls
        // back to the prompt.
        panel->updateLcd();
        ASSERT_EQ (lcd().topLine, "CUTOFF   1.20 kHz") << i;
    }
    panel->updateLcd();
    EXPECT_EQ (lcd().topLine, "SAVE: TOQUE NUMA MEMORIA (M1-M16)");
    EXPECT_FALSE (lcd().highlight);
}

// An ALT+click resets the knob without a drag; while the button is down it is held all the
// same, and the LCD shows its new value as for a plain press.
TEST_F (LcdLines, AltClickResetShowsTheKnobAsAPlainPressDoes)
{
    struct Case { const char* what; juce::ModifierKeys mods; };
    const Case cases[] = { { "plain press", leftButton },
                           { "ALT+click", leftButton.withFlags (juce::ModifierKeys::altModifier) } };
    auto* cutoff = knob ("cutoff");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (int i = 0; i < 40; ++i)      // the last case's line runs out
            panel->updateLcd();
        // A plain press leaves 1.2 kHz as it is; ALT+click brings 5 kHz back to the default 1.2 kHz.
        processor.setParameterById ("cutoff", c.mods.isAltDown() ? 5000.0f : 1200.0f);
        ASSERT_EQ (lcd().topLine, factoryLine());
        hold (*cutoff, c.mods);
        // The press alone has already set the value, before a tick or the release.
        EXPECT_NEAR (raw ("cutoff"), 1200.0f, 0.5f);
        panel->updateLcd();
        EXPECT_EQ (lcd().topLine, "CUTOFF   1.20 kHz");
        EXPECT_TRUE (lcd().highlight);
        if (c.mods.isAltDown())
        {
            saveScreenshot (renderAtScale (panel->lcd, 2.0f), "lcd-alt-click-reset_2x");
        }
        release (*cutoff, c.mods);
        for (int i = 1; i < 30; ++i)
        {
            panel->updateLcd();
            ASSERT_EQ (lcd().topLine, "CUTOFF   1.20 kHz") << i;
        }
        panel->updateLcd();
        EXPECT_EQ (lcd().topLine, factoryLine());
    }
}

TEST_F (LcdLines, ControllerMovedLearnResultAndPromptInOrderOfPriority)
{
    const int cutoffRow = qor::findParamIndex ("cutoff");
    processor.setParameterById ("cutoff", 1200.0f);

    // A controller moved the cutoff: 30 ticks.
    processor.lastTouchedParameter = cutoffRow;
    panel->updateLcd();
    EXPECT_EQ (lcd().topLine, "CUTOFF   1.20 kHz");
    EXPECT_TRUE (lcd().highlight);
    // The tick takes the touched row and puts -1 back, so one movement does not restart the count
    // on later ticks.
    EXPECT_EQ (processor.lastTouchedParameter.load(), -1);

    // A learn result lies over it: 60 ticks.
    const int target = 1000 + cutoffRow;
    processor.assignSource (target, makeControllerSource (ControllerSourceKind::controller, 0, 74));
    processor.lastLearnedTarget = target;
    panel->updateLcd();
    const auto learned = "APRENDIDO: CUTOFF  =  " + processor.describeSources (target);
    EXPECT_EQ (lcd().topLine, learned);

    // A learn in progress lies over everything.
    processor.learnTarget = 4;
    panel->updateLcd();
    EXPECT_EQ (lcd().topLine, utf8 ("APRENDER M5: toque o pad / bot\xc3\xa3o"));
    processor.learnTarget = -1;

    // The hidden lines kept counting: 60 ticks of the result in all.
    for (int i = 2; i < 60; ++i)
        panel->updateLcd();
    // Tick one showed the result, tick two hid it under the prompt and the loop's 58 make 60. The
    // cutoff's own 30 ticks ended meanwhile, so the factory line follows.
    EXPECT_EQ (lcd().topLine, learned);
    panel->updateLcd();
    EXPECT_EQ (lcd().topLine, factoryLine());
    EXPECT_FALSE (lcd().highlight);

    // A moved parameter whose row does not exist shows nothing of its own.
    processor.lastTouchedParameter = 100000;
    panel->updateLcd();
    EXPECT_EQ (lcd().topLine, factoryLine());
}

TEST_F (LcdLines, AMapFileThatWasNotKeptSaysSoOnce)
{
    processor.controllerMapNotice = "ERRO AO GRAVAR Controlador.xml";
    panel->updateLcd();
    EXPECT_EQ (lcd().topLine, "ERRO AO GRAVAR Controlador.xml");
    EXPECT_TRUE (lcd().highlight);
    // The panel empties the notice when it takes it up, which is why the text shows for one run of
    // 60 ticks and does not come back.
    EXPECT_TRUE (processor.controllerMapNotice.isEmpty());
    for (int i = 1; i < 60; ++i)
        panel->updateLcd();
    EXPECT_EQ (lcd().topLine, "ERRO AO GRAVAR Controlador.xml");
    panel->updateLcd();
    EXPECT_EQ (lcd().topLine, factoryLine());
}

TEST_F (LcdLines, PadsLearnedInTurn)
{
    // The next pad's learn starts on the processor's clock, as any learn does.
    const auto realClock = processor.millisecondClock;
    // A fixed time lets learnStartMs be compared exactly below; the real clock is put back
    // afterwards.
    processor.millisecondClock = [] { return (juce::uint32) 123456; };
    panel->padLearnIndex = 0;
    processor.learnTarget = 0;
    processor.assignSource (0, makeControllerSource (ControllerSourceKind::note, 0, 36));
    // Together with lastLearnedTarget this sets the state in which the panel finds pad 0 just
    // learned.
    processor.learnTarget = 0;
    processor.lastLearnedTarget = 0;
    panel->updateLcd();
    // The next pad is asked for at once: its prompt hides the result of M1.
    EXPECT_EQ (panel->padLearnIndex, 1);
    EXPECT_EQ (processor.learnTarget.load(), 1);
    // Cleared for the new learn, so that the source of M1 is not taken for that of M2.
    EXPECT_EQ (processor.learnedSource.load(), -1);
    EXPECT_EQ (processor.learnStartMs, 123456u);
    processor.millisecondClock = realClock;
    EXPECT_EQ (lcd().topLine, utf8 ("APRENDER M2: toque o pad / bot\xc3\xa3o"));

    // The last pad ends the chain and its result shows.
    panel->padLearnIndex = 15;
    processor.learnTarget = -1;
    processor.lastLearnedTarget = 15;
    panel->updateLcd();
    EXPECT_EQ (panel->padLearnIndex, -1);
    // The test assigned no source to target 15, so nothing follows the equals sign.
    EXPECT_EQ (lcd().topLine, "APRENDIDO: M16  =  ");

    // Another target than the one waited for ends it too.
    panel->padLearnIndex = 5;
    processor.lastLearnedTarget = 2;
    panel->updateLcd();
    EXPECT_EQ (panel->padLearnIndex, -1);
    // The chain waited for 5 and got 2, so no learn for a next pad is started.
    EXPECT_EQ (processor.learnTarget.load(), -1);
}

} // namespace
} // namespace nvx::test
