#include "EditorFixtures.h"
#include "MouseEvents.h"
#include "PanelButton.h"
#include "Palette.h"

#include <gtest/gtest.h>

namespace nvx::test
{
namespace
{

// The lamp frame's left edge, x = 2.5 points, in a drawing at twice the size.
bool anyOrangeOnFrame (const juce::Image& image)
{
    for (int y = 20; y < 70; ++y)
        if (colourDistance (image.getPixelAt (5, y), juce::Colour (palette::memoryOrange)) < 60)
            return true;
    return false;
}

class PanelButtons : public ::testing::Test
{
protected:
    void SetUp() override
    {
        save.setBounds (0, 0, 104, 48);
        save.onClick = [this] { ++clicks; };
    }

    void press (juce::Point<float> releaseAt, juce::ModifierKeys button = leftButton)
    {
        const juce::Point<float> down (50.0f, 20.0f);
        save.mouseDown (mouseEvent (save, down, down, button));
        save.mouseUp (mouseEvent (save, releaseAt, down, button));
    }

    juce::Image draw() { return renderAtScale (save, 2.0f, juce::Colour (palette::backdrop)); }

    PanelButton save { "SAVE", 16.0f, juce::Colour (palette::memoryOrange) };
    int clicks = 0;
};

TEST_F (PanelButtons, ClickIsAPressAndAReleaseInside)
{
    press ({ 60.0f, 30.0f });
    EXPECT_EQ (clicks, 1);
    press ({ 60.0f, 30.0f }, rightButton);      // any mouse button
    EXPECT_EQ (clicks, 2);
    press ({ 110.0f, 30.0f });                  // released outside: cancelled
    press ({ 60.0f, -2.0f });
    press ({ 104.0f, 47.0f });                  // the right edge is outside
    EXPECT_EQ (clicks, 2);
    EXPECT_FALSE (save.pressed);
    press ({ 103.0f, 47.0f });
    EXPECT_EQ (clicks, 3);
}

TEST_F (PanelButtons, PressedSinksAndLitShowsTheLamp)
{
    const juce::Colour orange (palette::memoryOrange);
    const auto raised = draw();
    save.pressed = true;
    const auto pressed = draw();
    save.pressed = false;
    save.lit = true;
    const auto lit = draw();
    saveScreenshot (raised, "button_save_2x");
    saveScreenshot (pressed, "button_save_pressed_2x");
    saveScreenshot (lit, "button_save_lit_2x");

    // Face (1, 1, 102, 43): its black frame line sits on y 1 raised and on y 2 pressed.
    EXPECT_LT (colourDistance (pixelAt (raised, 52.0f, 0.75f, 2.0f), juce::Colours::black), 3);
    EXPECT_LT (colourDistance (pixelAt (pressed, 52.0f, 0.75f, 2.0f), juce::Colour (palette::backdrop)), 3);
    EXPECT_LT (colourDistance (pixelAt (pressed, 52.0f, 1.75f, 2.0f), juce::Colours::black), 3);

    // The caption stays orange unlit (SAVE's own colour); lit adds the frame at (2.5, 2.5, 99, 40).
    EXPECT_FALSE (anyOrangeOnFrame (raised));
    EXPECT_TRUE (anyOrangeOnFrame (lit));

    // Another button's caption turns orange only while lit.
    PanelButton browse ("BROWSE", 16.0f, juce::Colour (palette::cream));
    browse.setBounds (0, 0, 104, 48);
    const auto hasOrangeText = [&] (const juce::Image& image)
    {
        for (int y = 30; y < 60; ++y)
            for (int x = 40; x < 170; ++x)
                if (colourDistance (image.getPixelAt (x, y), orange) < 20)
                    return true;
        return false;
    };
    EXPECT_FALSE (hasOrangeText (renderAtScale (browse, 2.0f)));
    browse.lit = true;
    EXPECT_TRUE (hasOrangeText (renderAtScale (browse, 2.0f)));
    EXPECT_TRUE (hasOrangeText (raised));
}

} // namespace
} // namespace nvx::test
