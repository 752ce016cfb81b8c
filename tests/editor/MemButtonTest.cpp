#include "EditorFixtures.h"
#include "MemButton.h"
#include "MouseEvents.h"
#include "Palette.h"
#include "RecordingLauncher.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

namespace nvx::test
{
namespace
{

// Sixteen pads on the shared processor with empty memories, nothing armed and a controller
// map of their own; everything goes back afterwards.
class MemoryPads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NuvaroProcessor::setControllerMapFileOverride (mapFolder.get().getChildFile ("map.xml"));
        reset();
        for (int slot = 0; slot < 16; ++slot)
        {
            pads.add (new MemButton (processor, launcher, slot, [this] { ++changes; }));
            pads.getLast()->setBounds (0, 0, 79, 91);
        }
    }

    void TearDown() override
    {
        pads.clear();
        reset();
        NuvaroProcessor::setControllerMapFileOverride ({});
    }

    void reset() { clearMemoriesAndLearn (processor); }

    // A memory holding the current sound under a name of its own.
    void fill (int slot, const juce::String& name)
    {
        processor.storeMemory (slot);
        processor.memories[(size_t) slot].name = name;
    }

    void click (MemButton& pad, juce::Point<float> up = { 40, 45 })
    {
        const juce::Point<float> down (40, 45);
        pad.mouseDown (mouseEvent (pad, down, down, leftButton));
        pad.mouseUp (mouseEvent (pad, up, down, leftButton));
    }

    void rightClick (MemButton& pad)
    {
        const juce::Point<float> at (40, 45);
        pad.mouseDown (mouseEvent (pad, at, at, rightButton));
        pad.mouseUp (mouseEvent (pad, at, at, rightButton));
    }

    NuvaroProcessor& processor = sharedProcessor();
    TemporaryFolder mapFolder;
    RecordingLauncher launcher;
    juce::OwnedArray<MemButton> pads;
    int changes = 0;
};

TEST_F (MemoryPads, ClickRecallsAndWithSaveArmedStores)
{
    fill (2, "Warm Pad");
    processor.currentMemory = -1;

    click (*pads[2]);
    EXPECT_EQ (processor.currentMemory, 2);
    EXPECT_EQ (processor.currentFactory, -1);
    EXPECT_EQ (changes, 1);

    processor.saveToMemoryArmed = true;
    click (*pads[5]);
    EXPECT_TRUE (processor.memories[5].sound.isValid());
    EXPECT_EQ (processor.currentMemory, 5);
    EXPECT_FALSE (processor.saveToMemoryArmed);
    EXPECT_EQ (changes, 2);

    // The same click without SAVE recalls; an empty memory changes nothing but still reports.
    click (*pads[9]);
    EXPECT_EQ (processor.currentMemory, 5);
    EXPECT_FALSE (processor.memories[9].sound.isValid());
    EXPECT_EQ (changes, 3);
}

TEST_F (MemoryPads, ReleaseOutsideOrRightButtonDoesNothing)
{
    fill (1, "Bass");
    processor.currentMemory = -1;
    processor.saveToMemoryArmed = true;
    click (*pads[1], { 79, 45 });
    click (*pads[1], { 40, 91 });
    EXPECT_TRUE (processor.saveToMemoryArmed);
    EXPECT_EQ (processor.currentMemory, -1);
    EXPECT_EQ (changes, 0);
    EXPECT_FALSE (pads[1]->pressed);

    rightClick (*pads[1]);
    EXPECT_FALSE (pads[1]->pressed);
    EXPECT_TRUE (launcher.menuIsOpen());
    EXPECT_EQ (processor.currentMemory, -1);
}

TEST_F (MemoryPads, MenuItemsAndTheirEnabledStates)
{
    rightClick (*pads[0]);
    auto lines = launcher.menuLines();
    ASSERT_EQ (lines.size(), 5u);
    EXPECT_EQ (launcher.menuTarget, pads[0]);
    EXPECT_EQ (lines[0].id, 1);
    EXPECT_EQ (lines[0].text, juce::String::fromUTF8 ("Guardar o som atual aqui"));
    EXPECT_TRUE (lines[0].enabled);
    EXPECT_EQ (lines[1].id, 2);
    EXPECT_EQ (lines[1].text, juce::String::fromUTF8 ("Apagar esta memória"));
    EXPECT_FALSE (lines[1].enabled);
    EXPECT_TRUE (lines[2].separator);
    EXPECT_EQ (lines[3].id, 3);
    EXPECT_EQ (lines[3].text, juce::String::fromUTF8 ("Aprender pad / botão do controlador..."));
    EXPECT_TRUE (lines[3].enabled);
    EXPECT_EQ (lines[4].id, 4);
    EXPECT_EQ (lines[4].text, "Esquecer o controlador");
    EXPECT_FALSE (lines[4].enabled);
    launcher.chooseMenuItem (0);
    EXPECT_EQ (changes, 1);            // a dismissed menu reports too

    fill (0, "Lead");
    processor.assignSource (0, makeControllerSource (ControllerSourceKind::controller, 0, 20));
    rightClick (*pads[0]);
    EXPECT_TRUE (launcher.menuItem (2)->enabled);
    EXPECT_EQ (launcher.menuItem (4)->text, "Esquecer o controlador (CC 20 ch1)");
    EXPECT_TRUE (launcher.menuItem (4)->enabled);
    launcher.chooseMenuItem (4);
    EXPECT_EQ (processor.describeSources (0), "");
}

TEST_F (MemoryPads, MenuStoresAndErases)
{
    fill (3, "Keys");
    fill (4, "Organ");        // current

    rightClick (*pads[7]);
    launcher.chooseMenuItem (1);
    EXPECT_TRUE (processor.memories[7].sound.isValid());
    EXPECT_EQ (processor.currentMemory, 7);

    // Erasing another memory keeps the current one.
    rightClick (*pads[3]);
    launcher.chooseMenuItem (2);
    EXPECT_FALSE (processor.memories[3].sound.isValid());
    EXPECT_EQ (processor.memories[3].name, "");
    EXPECT_EQ (processor.currentMemory, 7);

    // Erasing the current memory leaves none current.
    rightClick (*pads[7]);
    launcher.chooseMenuItem (2);
    EXPECT_FALSE (processor.memories[7].sound.isValid());
    EXPECT_EQ (processor.currentMemory, -1);
    EXPECT_TRUE (processor.memories[4].sound.isValid());
    EXPECT_EQ (changes, 3);
}

TEST_F (MemoryPads, LearningAPadBindsTheNextController)
{
    rightClick (*pads[5]);
    launcher.chooseMenuItem (3);
    EXPECT_EQ (processor.learnTarget.load(), 5);

    // The controller the user moves next, as the audio thread sees it; then the timer's pass.
    processor.filterControllerMessage (juce::MidiMessage::controllerEvent (2, 21, 100));
    processor.serviceLearn();
    EXPECT_EQ (processor.learnTarget.load(), -1);
    EXPECT_EQ (processor.describeSources (5), "CC 21 ch2");

    // The bound controller recalls the pad's memory.
    fill (5, "Bells");
    processor.currentMemory = -1;
    rightClick (*pads[5]);
    EXPECT_EQ (launcher.menuItem (4)->text, "Esquecer o controlador (CC 21 ch2)");
    launcher.chooseMenuItem (0);

    // A menu answer after the pad is gone is dropped.
    rightClick (*pads[5]);
    pads.remove (5);
    launcher.chooseMenuItem (4);
    EXPECT_EQ (processor.describeSources (5), "CC 21 ch2");
}

TEST_F (MemoryPads, FacesShowCurrentStoredEmptyAndBlinking)
{
    fill (0, "Init Brass");
    fill (1, "Glass Bells");          // current
    processor.assignSource (2, makeControllerSource (ControllerSourceKind::controller, 0, 22));

    juce::Component row;
    row.setSize (4 * 79, 91);
    for (int i = 0; i < 4; ++i)
    {
        pads[i]->setTopLeftPosition (i * 79, 0);
        row.addAndMakeVisible (pads[i]);
    }
    pads[1]->pressed = true;
    const auto plain = renderAtScale (row, 2.0f, juce::Colour (palette::backdrop));
    saveScreenshot (plain, "pads_2x");

    const juce::Colour orange (palette::memoryOrange);
    // Current: orange face (not sunk while pressed), at the face's top left inside the outline.
    EXPECT_LT (colourDistance (pixelAt (plain, 79 + 8.0f, 8.0f, 2.0f), orange), 8);
    EXPECT_GT (colourDistance (pixelAt (plain, 8.0f, 8.0f, 2.0f), orange), 60);

    // Text colours: dark on the current pad, cream on a stored one, faded on an empty one.
    auto nearest = [&] (int pad, juce::Colour colour)
    {
        int best = 255;
        for (int y = 60; y < 160; ++y)
            for (int x = pad * 158 + 10; x < pad * 158 + 148; ++x)
                best = juce::jmin (best, colourDistance (plain.getPixelAt (x, y), colour));
        return best;
    };
    EXPECT_LT (nearest (0, juce::Colour (palette::cream)), 12);
    EXPECT_LT (nearest (1, juce::Colour (0xff141210u)), 12);
    EXPECT_GT (nearest (3, juce::Colour (palette::cream)), 40);     // "Empty" in faded text

    // The controller lamp of pad 3: cyan at (w - 8, 10).
    EXPECT_LT (colourDistance (pixelAt (plain, 2 * 79 + 77 - 8.0f, 10.0f, 2.0f), juce::Colour (0xff29f0ffu)), 10);

    // Blinking: an orange ring while SAVE is armed, a cyan one on the pad whose learn waits.
    processor.learnTarget = 3;
    for (auto* pad : pads)
    {
        pad->armed = true;
        pad->blinkOn = true;
    }
    const auto blinking = renderAtScale (row, 2.0f, juce::Colour (palette::backdrop));
    saveScreenshot (blinking, "pads_blinking_2x");
    processor.learnTarget = -1;
    // The ring's left side at x = 2.5 half-way down.
    EXPECT_LT (colourDistance (pixelAt (blinking, 2.5f, 45.0f, 2.0f), orange), 30);
    EXPECT_LT (colourDistance (pixelAt (blinking, 3 * 79 + 2.5f, 45.0f, 2.0f), juce::Colour (0xff29f0ffu)), 40);
    EXPECT_GT (colourDistance (pixelAt (plain, 2.5f, 45.0f, 2.0f), orange), 60);
}

} // namespace
} // namespace nvx::test
