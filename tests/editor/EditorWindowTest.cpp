#include "Assets.h"
#include "EditorFixtures.h"
#include "NuvaroEditor.h"
#include "RecordingLauncher.h"

#include <gtest/gtest.h>

namespace nvx::test
{
namespace
{

std::unique_ptr<NuvaroEditor> editorFor (std::optional<int> userAreaHeight)
{
    return std::make_unique<NuvaroEditor> (sharedProcessor(), [userAreaHeight] { return userAreaHeight; },
                                           std::make_unique<RecordingLauncher>());
}

float panelScale (const NuvaroEditor& editor)
{
    return editor.panel->getTransform().mat00;
}

TEST (EditorWindow, FirstSizeFitsTheMainDisplaysUserArea)
{
    struct Case { std::optional<int> height; int width, expectedHeight; };
    // The panel scaled by (height - 90) / 1090, between half and full size; 0.8 without a main display.
    const Case cases[] = { { 1000, 1335, 910 }, { 1150, 1555, 1060 }, { 1440, 1600, 1090 }, { 2000, 1600, 1090 },
                           { 600, 800, 545 }, { std::nullopt, 1280, 872 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.height.value_or (-1));
        auto editor = editorFor (c.height);
        EXPECT_EQ (editor->getWidth(), c.width);
        EXPECT_EQ (editor->getHeight(), c.expectedHeight);
        EXPECT_FLOAT_EQ (panelScale (*editor), (float) c.width / 1600.0f);
        EXPECT_EQ (editor->panel->getBounds(), juce::Rectangle<int> (0, 0, 1600, 1090));
        EXPECT_EQ (editor->getChildComponent (0), editor->panel.get());
    }
}

TEST (EditorWindow, ResizesWithinItsLimitsAtTheFixedRatioAndScalesThePanel)
{
    auto editor = editorFor (1440);
    EXPECT_TRUE (editor->isResizable());
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1600.0 / 1090.0);

    struct Case { int askedWidth, askedHeight, width, height; float scale; };
    const Case cases[] = { { 3000, 2044, 2400, 1635, 1.5f }, { 2400, 1635, 2400, 1635, 1.5f }, { 400, 272, 800, 545, 0.5f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.askedWidth);
        editor->setBoundsConstrained ({ 0, 0, c.askedWidth, c.askedHeight });
        EXPECT_EQ (editor->getWidth(), c.width);
        EXPECT_NEAR (editor->getHeight(), c.height, 1);
        EXPECT_FLOAT_EQ (panelScale (*editor), c.scale);
        EXPECT_EQ (editor->panel->getBounds(), juce::Rectangle<int> (0, 0, 1600, 1090));
    }
    editor->setSize (1335, 910);
    EXPECT_FLOAT_EQ (panelScale (*editor), 0.834375f);
    // Dragged wider than high: the ratio holds.
    editor->setBoundsConstrained ({ 0, 0, 2000, 900 });
    EXPECT_NEAR ((double) editor->getWidth() / editor->getHeight(), 1600.0 / 1090.0, 0.01);
}

TEST (EditorWindow, HostScaleRefitsTheSizeToTheDisplay)
{
    auto editor = editorFor (1440);
    ASSERT_EQ (editor->getWidth(), 1600);
    // Twice the size on screen: the 1440-pixel user area holds 720 points of the editor, so the
    // first-size rule gives (720 - 90) / 1090 of the panel.
    editor->setScaleFactor (2.0f);
    EXPECT_EQ (editor->getWidth(), 924);
    EXPECT_EQ (editor->getHeight(), 630);
    EXPECT_FLOAT_EQ (editor->getTransform().mat00, 2.0f);
    EXPECT_FLOAT_EQ (panelScale (*editor), 924.0f / 1600.0f);
    // On a small screen the half-size minimum holds.
    auto small = editorFor (1000);
    small->setScaleFactor (2.0f);
    EXPECT_EQ (small->getWidth(), 800);
    EXPECT_EQ (small->getHeight(), 545);
    editor->setScaleFactor (1.0f);
    EXPECT_EQ (editor->getWidth(), 1600);
}

// A size the user dragged the window to stays when the host changes its scale, as long as the
// window still fits the display's user area at the new scale; otherwise the first-size rule
// fits it again to the user area divided by the scale.
TEST (EditorWindow, HostScaleKeepsTheUsersSizeWhereItStillFits)
{
    struct Case { const char* what; std::optional<int> display; int userWidth; float scale; int width, height; };
    const Case cases[] = {
        { "2000 wide at 1.25 fits 2160", 2160, 2000, 1.25f, 2000, 1362 },
        { "2000 wide at 1.25 is too high for 1440", 1440, 2000, 1.25f, 1558, 1062 },
        { "1100 wide at 1.25 fits 1440", 1440, 1100, 1.25f, 1100, 749 },
        { "1100 wide at 2 is too high for 1440", 1440, 1100, 2.0f, 924, 630 },
        { "no display known: kept", std::nullopt, 2000, 2.0f, 2000, 1362 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto editor = editorFor (c.display);
        editor->setSize (c.userWidth, juce::roundToInt (c.userWidth * 1090.0 / 1600.0));      // dragged there
        editor->setScaleFactor (c.scale);
        EXPECT_EQ (editor->getWidth(), c.width);
        EXPECT_EQ (editor->getHeight(), c.height);
        EXPECT_FLOAT_EQ (editor->getTransform().mat00, c.scale);
        EXPECT_FLOAT_EQ (panelScale (*editor), (float) c.width / 1600.0f);
    }
}

TEST (EditorWindow, SharedAssetsLiveUntilTheLastEditorCloses)
{
    ASSERT_EQ (openEditorCount(), 0);
    juce::Image first;
    {
        auto one = editorFor (1440);
        auto two = editorFor (1440);
        EXPECT_EQ (openEditorCount(), 2);
        first = renderAtScale (*one, 1.0f);
        ASSERT_TRUE (typefacesLoaded());
        one.reset();
        EXPECT_TRUE (typefacesLoaded());
        EXPECT_NE (getPanelImages(), nullptr);
        EXPECT_FALSE (getKnobImageCache().empty());
    }
    EXPECT_EQ (openEditorCount(), 0);
    EXPECT_FALSE (typefacesLoaded());
    EXPECT_EQ (getPanelImages(), nullptr);
    EXPECT_TRUE (getKnobImageCache().empty());

    auto three = editorFor (1440);
    EXPECT_TRUE (samePixels (renderAtScale (*three, 1.0f), first));
}

// The editor scales the panel; the body is rendered once at the resolution the window shows it
// at (never below one pixel per point), so its textures and layout match the panel drawn
// directly at that scale.
TEST (EditorWindow, BodyRenderedOnceAtTheWindowsResolution)
{
    struct Case { int width; float bodyScale; };
    const Case cases[] = { { 800, 1.0f }, { 1600, 1.0f }, { 2400, 1.5f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        auto editor = editorFor (1440);
        editor->setSize (c.width, c.width * 1090 / 1600);
        const auto window = renderAtScale (*editor, 1.0f);
        saveScreenshot (window, "editor_" + juce::String (c.width));
        EXPECT_FLOAT_EQ (editor->panel->faceplateScale, c.bodyScale);
        EXPECT_EQ (editor->panel->faceplate.getWidth(), (int) (1600 * c.bodyScale));

        // Drawn straight at the window's scale, the panel gives the same picture.
        const float s = (float) c.width / 1600.0f;
        const auto direct = renderAtScale (*editor->panel, s);
        int far = 0, samples = 0;
        for (int y = 4; y < juce::jmin (window.getHeight(), direct.getHeight()) - 4; y += 37)
            for (int x = 4; x < juce::jmin (window.getWidth(), direct.getWidth()) - 4; x += 41)
            {
                ++samples;
                far += colourDistance (window.getPixelAt (x, y), direct.getPixelAt (x, y)) > 40;
            }
        EXPECT_LT (far, samples / 50);
    }
}

} // namespace
} // namespace nvx::test
