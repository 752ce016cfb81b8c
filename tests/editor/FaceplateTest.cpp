#include "Assets.h"
#include "EditorFixtures.h"
#include "Painting.h"
#include "Palette.h"

#include <gtest/gtest.h>

namespace nvx::test
{
namespace
{

// A panel with a few sections and knobs, as the main page will build them.
class Faceplate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        panel = editor.panel.get();
        panel->sections.push_back ({ "OSCILLATOR 1", { 70, 110, 380, 300 }, juce::Colour (palette::oscillatorOrange), {}, {}, {} });
        panel->sections.push_back ({ "FILTER", { 470, 110, 330, 300 }, juce::Colour (palette::filterYellow), {}, {}, {} });
        panel->sections.push_back ({ "EFFECTS", { 820, 110, 300, 300 }, juce::Colour (palette::effectsViolet), {}, {}, {} });
        const char* ids[] = { "cutoff", "res", "drive", "envamt" };
        std::vector<Knob*> row;
        for (auto* id : ids)
            row.push_back (panel->addKnob (id, juce::String (id).toUpperCase(), 52.0f));
        Panel::layoutKnobRow ({ 480, 160, 310, 100 }, row);
    }

    juce::Rectangle<float> area (int i) const { return panel->sections[(size_t) i].area.toFloat(); }

    // Paints only a small corner at the given scale: enough to make the panel pick its resolution.
    void paintCornerAt (float scale)
    {
        juce::Image corner (juce::Image::ARGB, 40, 40, true);
        juce::Graphics g (corner);
        g.addTransform (juce::AffineTransform::scale (scale));
        panel->paintEntireComponent (g, false);
    }

    EditorStandIn editor { sharedProcessor() };
    Panel* panel = nullptr;
};

bool anyPixelNear (const juce::Image& image, juce::Rectangle<float> design, float scale, juce::Colour colour, int tolerance)
{
    const auto r = (design * scale).toNearestInt().getIntersection (image.getBounds());
    for (int y = r.getY(); y < r.getBottom(); ++y)
        for (int x = r.getX(); x < r.getRight(); ++x)
            if (colourDistance (image.getPixelAt (x, y), colour) <= tolerance)
                return true;
    return false;
}

TEST_F (Faceplate, BodyAtScalesOneAndTwo)
{
    for (float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto image = renderAtScale (*panel, scale);
        saveScreenshot (image, "faceplate_" + juce::String ((int) scale) + "x");
        EXPECT_EQ (panel->faceplate.getWidth(), (int) (1600 * scale));
        EXPECT_EQ (panel->faceplate.getHeight(), (int) (1090 * scale));
        const auto at = [&] (float x, float y) { return pixelAt (image, x, y, scale); };

        // Keyboard bed: one flat colour.
        EXPECT_EQ (at (800, 1000), juce::Colour (0xff0b0a09u));
        EXPECT_EQ (at (1500, 1080), juce::Colour (0xff0b0a09u));

        // Wood cheeks: brown, darker at the edge that meets the plate.
        for (float x : { 26.0f, 1574.0f })
        {
            const auto wood = at (x, 500);
            EXPECT_GT (wood.getRed(), wood.getGreen() + 10);
            EXPECT_GT (wood.getGreen(), wood.getBlue());
            EXPECT_GT (wood.getRed(), 50);
        }
        EXPECT_LT (at (51, 500).getBrightness(), at (30, 500).getBrightness());
        EXPECT_LT (at (1549, 500).getBrightness(), at (1570, 500).getBrightness());

        // Metal plate: grey, darker towards the keyboard.
        const auto plate = at (800, 500);
        EXPECT_LT (colourDistance (plate, juce::Colour (plate.getGreen(), plate.getGreen(), plate.getGreen())), 10);
        EXPECT_GT (plate.getGreen(), 30);
        EXPECT_LT (at (800, 790).getBrightness(), at (800, 450).getBrightness());

        // Screws: a bright head with a dark slot through its centre.
        EXPECT_GT (at (65, 13).getBrightness(), 0.45f);
        EXPECT_LT (at (69, 17).getBrightness(), at (65, 13).getBrightness());

        // Logo in cream with an orange X after it, subtitle in faded cream.
        const float nameWidth = textWidth (displayFont (36.0f), juce::String (juce::CharPointer_UTF8 ("N\xc3\x9aVARO ")));
        EXPECT_TRUE (anyPixelNear (image, { 82, 30, nameWidth - 10, 40 }, scale, juce::Colour (palette::cream), 6));
        EXPECT_TRUE (anyPixelNear (image, { 82 + nameWidth + 4, 30, 40, 40 }, scale, juce::Colour (palette::memoryOrange), 6));
        EXPECT_FALSE (anyPixelNear (image, { 82, 30, nameWidth - 10, 40 }, scale, juce::Colour (palette::memoryOrange), 30));
        EXPECT_TRUE (anyPixelNear (image, { 82, 70, 330, 16 }, scale, juce::Colour (palette::faded), 24));

        // Section boxes: darker metal inside, a dark frame, the lamp and the title.
        const auto box = area (0);
        EXPECT_LT (at (box.getX() + 200, box.getY() + 150).getBrightness(), at (box.getX() - 8, box.getY() + 150).getBrightness());
        if (scale > 1.0f)   // the one-point frame is centred on the edge: whole pixels only at 2x
        {
            EXPECT_LT (colourDistance (at (box.getX() - 0.25f, box.getCentreY()), juce::Colour (0xff0e0d0cu)), 3);
        }
        EXPECT_EQ (at (box.getX() + 18.5f, box.getY() + 20.5f), juce::Colour (palette::oscillatorOrange));
        EXPECT_EQ (at (area (1).getX() + 18.5f, area (1).getY() + 20.5f), juce::Colour (palette::filterYellow));
        EXPECT_TRUE (anyPixelNear (image, { box.getX() + 31, box.getY() + 10, 120, 21 }, scale, juce::Colour (palette::cream), 8));

        // Wheel block: metal again, with a shadow towards the keyboard bed.
        EXPECT_GT (at (130, 900).getBrightness(), at (800, 1000).getBrightness() + 0.05f);
        EXPECT_LT (at (221, 900).getBrightness(), at (150, 900).getBrightness());
    }

    // A section box at twice the size, for a person to look at.
    const auto image = renderAtScale (*panel, 2.0f);
    saveScreenshot (image.getClippedImage ((area (1).expanded (30) * 2.0f).toNearestInt()), "section_box_2x");
}

TEST_F (Faceplate, RenderedAgainOnlyWhenTheResolutionChanges)
{
    struct Case { float scale; float expectedScale; int width, height; };
    const Case cases[] = { { 1.0f, 1.0f, 1600, 1090 }, { 1.04f, 1.0f, 1600, 1090 }, { 1.06f, 1.06f, 1695, 1155 },
                           { 2.5f, 2.5f, 4000, 2725 }, { 4.0f, 3.0f, 4800, 3270 }, { 3.5f, 3.0f, 4800, 3270 },
                           { 0.5f, 1.0f, 1600, 1090 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        paintCornerAt (c.scale);
        EXPECT_FLOAT_EQ (panel->faceplateScale, c.expectedScale);
        EXPECT_EQ (panel->faceplate.getWidth(), c.width);
        EXPECT_EQ (panel->faceplate.getHeight(), c.height);
    }
    // Further paints within 0.05 of the scale keep the same image; beyond it, a new one.
    paintCornerAt (1.0f);
    const auto kept = panel->faceplate;
    paintCornerAt (1.0f);
    paintCornerAt (1.04f);
    EXPECT_EQ (panel->faceplate, kept);
    paintCornerAt (1.06f);
    EXPECT_NE (panel->faceplate, kept);
}

TEST_F (Faceplate, SectionGlowAndItsBadge)
{
    const auto plain = renderAtScale (*panel, 1.0f);
    auto& filter = panel->sections[1];
    const auto a = area (1);

    filter.glowColour = juce::Colour (palette::lfoCyan);
    filter.glowLabel = "LFO 1";
    const auto glowing = renderAtScale (*panel, 1.0f);
    saveScreenshot (glowing.getClippedImage (a.expanded (30).toNearestInt()), "section_glow");

    const auto bluer = [] (juce::Colour c, juce::Colour than) { return c.getBlue() > than.getBlue() + 3; };
    // Halo outside the box, the line on its edge, nothing far away.
    EXPECT_TRUE (bluer (glowing.getPixelAt ((int) a.getX() - 6, (int) a.getCentreY()), plain.getPixelAt ((int) a.getX() - 6, (int) a.getCentreY())));
    EXPECT_TRUE (bluer (glowing.getPixelAt ((int) a.getX(), (int) a.getCentreY()), plain.getPixelAt ((int) a.getX(), (int) a.getCentreY())));
    EXPECT_EQ (glowing.getPixelAt ((int) a.getX() - 20, (int) a.getCentreY()), plain.getPixelAt ((int) a.getX() - 20, (int) a.getCentreY()));
    EXPECT_EQ (glowing.getPixelAt ((int) a.getCentreX(), (int) a.getCentreY()), plain.getPixelAt ((int) a.getCentreX(), (int) a.getCentreY()));

    // The badge ends 14 points inside the right edge, at y + 9 .. y + 31; the mark is drawn in the glow colour.
    const int badgeY = (int) a.getY() + 20;
    const int badgeRight = (int) (a.getRight() - 14.0f);
    EXPECT_TRUE (bluer (glowing.getPixelAt (badgeRight - 4, badgeY), plain.getPixelAt (badgeRight - 4, badgeY)));
    const auto font = boldFont (13.0f, 0.08f);
    const float width = markedTextWidth (font, "LFO 1") + 18.0f;
    EXPECT_TRUE (anyPixelNear (glowing, { a.getRight() - 14 - width + 9, a.getY() + 12, glowMarkWidth (font), 16 }, 1.0f,
                               juce::Colour (palette::lfoCyan), 40));

    // A longer label widens the badge to the left only.
    filter.glowLabel = "LFO 1 + FILTER ENV";
    const auto wider = renderAtScale (*panel, 1.0f);
    const int leftOfShort = (int) (a.getRight() - 14.0f - width - 12.0f);
    EXPECT_NE (wider.getPixelAt (leftOfShort, badgeY), glowing.getPixelAt (leftOfShort, badgeY));
    EXPECT_EQ (wider.getPixelAt (badgeRight - 3, badgeY), glowing.getPixelAt (badgeRight - 3, badgeY));

    // No glow with alpha 0, nor while the ADVANCED page is shown.
    filter.glowColour = juce::Colour (palette::lfoCyan).withAlpha ((juce::uint8) 0);
    EXPECT_TRUE (samePixels (renderAtScale (*panel, 1.0f), plain));
    filter.glowColour = juce::Colour (palette::lfoCyan);
    panel->advancedPage = std::make_unique<juce::Component>();
    panel->advancedPage->setVisible (true);
    EXPECT_TRUE (samePixels (renderAtScale (*panel, 1.0f), plain));
}

TEST (SharedPainting, ButtonFaceSinksWhenPressed)
{
    auto paintFace = [] (bool pressed)
    {
        juce::Image image (juce::Image::ARGB, 60, 40, true);
        juce::Graphics g (image);
        paintButtonFace (g, { 5.0f, 5.0f, 50.0f, 25.0f }, 6.0f, pressed);
        return image;
    };
    const auto raised = paintFace (false), pressed = paintFace (true);
    // The frame line is centred on the face's edge: raised the face starts at y 5, pressed at 6.
    EXPECT_EQ (raised.getPixelAt (30, 3).getAlpha(), 0);
    EXPECT_GT (raised.getPixelAt (30, 4).getAlpha(), 0);
    EXPECT_EQ (pressed.getPixelAt (30, 4).getAlpha(), 0);
    EXPECT_GT (pressed.getPixelAt (30, 5).getAlpha(), 0);
    // The shadow lies 2.5 points below the raised face, 1 point below the pressed one.
    EXPECT_EQ (raised.getPixelAt (30, 31), juce::Colours::black);
    EXPECT_GT (raised.getPixelAt (30, 32).getAlpha(), 0);
    EXPECT_EQ (pressed.getPixelAt (30, 32).getAlpha(), 0);
    // Lighter at the top than at the bottom.
    EXPECT_GT (raised.getPixelAt (30, 8).getBrightness(), raised.getPixelAt (30, 27).getBrightness());
}

TEST (SharedPainting, GlowStrokeHaloAlphas)
{
    juce::Image image (juce::Image::ARGB, 60, 60, true);
    {
        juce::Graphics g (image);
        juce::Path line;
        line.startNewSubPath (10.0f, 30.0f);
        line.lineTo (50.0f, 30.0f);
        strokeGlow (g, line, juce::Colours::white, 2.0f, 1.0f);
    }
    EXPECT_EQ (image.getPixelAt (30, 30).getAlpha(), 255);
    // Beyond all halos nothing; in the outermost halo only its own alpha (about 6 of 255).
    EXPECT_EQ (image.getPixelAt (30, 37).getAlpha(), 0);
    EXPECT_NEAR (image.getPixelAt (30, 36).getAlpha(), 6, 2);
    EXPECT_GT (image.getPixelAt (30, 33).getAlpha(), image.getPixelAt (30, 36).getAlpha());
}

} // namespace
} // namespace nvx::test
