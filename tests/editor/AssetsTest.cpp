/*
 * Checks the editor's embedded files and what is made from them: their list and order, the glyphs
 * of three typefaces, the sizes and average colours of the textures, and how long the shared
 * copies live. Typefaces, panel images and knob images are shared between editors, filled by the
 * first paint and dropped with the last editor. Tests that load typefaces without an editor
 * therefore reset them at the end: the lifetime test expects none loaded until it paints.
 */
#include "Assets.h"
#include "BinaryData.h"
#include "EditorFixtures.h"
#include "Painting.h"

#include <gtest/gtest.h>

namespace nvx::test
{
namespace
{

// The outline a typeface draws for one character (glyph positions are the typeface's own).
juce::Path outlineOf (juce::Typeface& typeface, juce::juce_wchar character)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface.getGlyphPositions (juce::String::charToString (character), glyphs, offsets);
    juce::Path path;
    // Without a glyph the path stays empty, which the caller's isEmpty() check reports.
    if (! glyphs.isEmpty())
        typeface.getOutlineForGlyph (glyphs.getFirst(), path);
    return path;
}

bool sameOutline (const juce::Path& a, const juce::Path& b) { return a.toString() == b.toString(); }

TEST (EditorAssets, SevenEmbeddedFilesInTheirOrder)
{
    const char* expected[] = { "wood.jpg", "wood_r.jpg", "metal.jpg", "metal_dark.jpg", "Michroma-Regular.ttf",
                               "BarlowSemiCondensed-SemiBold.ttf", "BarlowSemiCondensed-Bold.ttf" };
    // Asserted first, because the loop reads seven entries of the list.
    ASSERT_EQ (BinaryData::namedResourceListSize, 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_STREQ (BinaryData::originalFilenames[i], expected[i]);
    // Identifiers are derived from the file names: the dot turns into an underscore and a hyphen
    // is dropped, so "Michroma-Regular.ttf" becomes "MichromaRegular_ttf".
    EXPECT_STREQ (BinaryData::namedResourceList[0], "wood_jpg");
    EXPECT_STREQ (BinaryData::namedResourceList[4], "MichromaRegular_ttf");
}

TEST (EditorAssets, EveryFontLoadsAndDrawsItsTexts)
{
    // The characters each font draws on the panel; none may come out as the missing-glyph box.
    struct Case { const char* what; juce::Typeface::Ptr TypefaceSet::*member; const char* texts; };
    // The escapes are UTF-8 bytes: \xc3\x9a is one character, a capital U with an acute accent. A
    // hex escape also swallows hex digits that follow it, so a digit or a letter from A to F must
    // not come straight after one.
    const Case cases[] = {
        { "display", &TypefaceSet::display, "N\xc3\x9aVARO X 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ" },
        { "semiBold", &TypefaceSet::semiBold, "QUOREL INSTRUMENTS \xc2\xb7 POLYPHONIC SYNTHESIZER \xe2\x80\xb9\xe2\x80\xba" },
        { "bold", &TypefaceSet::bold, "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 \xc3\x9a\xc2\xb7\xe2\x80\xb9\xe2\x80\xba+-%/:." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto typeface = getTypefaces().*(c.member);
        ASSERT_NE (typeface, nullptr);

        juce::Path missing;
        // Glyph 0 is the font's missing-glyph shape, the one drawn for a character it does not
        // have.
        typeface->getOutlineForGlyph (0, missing);
        // A space has no outline and would fail the isEmpty() check.
        const juce::String text = juce::String (juce::CharPointer_UTF8 (c.texts)).removeCharacters (" ");
        for (auto character : text)
        {
            const auto outline = outlineOf (*typeface, character);
            EXPECT_FALSE (outline.isEmpty()) << juce::String::charToString (character);
            EXPECT_FALSE (sameOutline (outline, missing)) << juce::String::charToString (character);
        }
    }
    EXPECT_TRUE (getTypefaces().display->getName().startsWith ("Michroma"));   // "Michroma Regular" on Windows
    EXPECT_TRUE (getTypefaces().bold->getName().startsWith ("Barlow Semi Condensed"));
    resetTypefaces (nullptr);
}

TEST (EditorAssets, FontFactoriesCarryHeightAndKerning)
{
    const auto font = boldFont (18.0f, 0.16f);
    EXPECT_FLOAT_EQ (font.getHeight(), 18.0f);
    EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.16f);
    // Compares pointers: the font must use the shared typeface itself, not another one loaded from
    // the same data.
    EXPECT_EQ (font.getTypefacePtr(), getTypefaces().bold);
    EXPECT_FLOAT_EQ (displayFont (36.0f).getExtraKerningFactor(), 0.0f);
    EXPECT_EQ (semiBoldFont (12.0f, 0.14f).getTypefacePtr(), getTypefaces().semiBold);
    // Wider with more kerning, and a trailing space counts.
    EXPECT_GT (textWidth (boldFont (18.0f, 0.16f), "FILTER"), textWidth (boldFont (18.0f, 0.0f), "FILTER"));
    EXPECT_GT (textWidth (displayFont (36.0f), "NUVARO "), textWidth (displayFont (36.0f), "NUVARO"));
    resetTypefaces (nullptr);
}

TEST (EditorAssets, TexturesDecodeAtTheirSizes)
{
    // A local set, so the images shared by the editors stay untouched.
    PanelImages images;
    loadPanelImages (images);
    EXPECT_EQ (images.wood.getBounds(), juce::Rectangle<int> (0, 0, 104, 2180));
    EXPECT_EQ (images.woodRight.getBounds(), juce::Rectangle<int> (0, 0, 104, 2180));
    EXPECT_EQ (images.metal.getBounds(), juce::Rectangle<int> (0, 0, 640, 640));
    EXPECT_EQ (images.metalDark.getBounds(), juce::Rectangle<int> (0, 0, 640, 640));

    // Averages a grid of every third column and seventh row, enough for a mean colour: 35 x 312 =
    // 10920 samples for a wood strip. The inner loop's header also counts the samples.
    const auto average = [] (const juce::Image& image)
    {
        double r = 0, g = 0, b = 0;
        int n = 0;
        for (int y = 0; y < image.getHeight(); y += 7)
            for (int x = 0; x < image.getWidth(); x += 3, ++n)
            {
                const auto c = image.getPixelAt (x, y);
                r += c.getRed(); g += c.getGreen(); b += c.getBlue();
            }
        return juce::Colour ((juce::uint8) (r / n), (juce::uint8) (g / n), (juce::uint8) (b / n));
    };
    // Mid-brown wood, grey metal, the dark metal clearly darker.
    for (const auto* wood : { &images.wood, &images.woodRight })
    {
        const auto c = average (*wood);
        // The sum is computed as int, so it cannot wrap at 255.
        EXPECT_GT (c.getRed(), c.getGreen() + 20);
        EXPECT_GT (c.getGreen(), c.getBlue() + 10);
        EXPECT_NEAR (c.getBrightness(), 0.5f, 0.2f);
    }
    EXPECT_FALSE (samePixels (images.wood, images.woodRight));
    const auto metal = average (images.metal), dark = average (images.metalDark);
    // The reference is a grey made from the metal's own red, so the distance measures tint alone,
    // whatever the brightness.
    EXPECT_LT (colourDistance (metal, juce::Colour (metal.getRed(), metal.getRed(), metal.getRed())), 12);
    EXPECT_LT (dark.getBrightness(), metal.getBrightness() * 0.7f);
}

TEST (EditorAssets, CreatedByTheFirstPaintSharedAndReleasedWithTheLastEditor)
{
    auto& processor = sharedProcessor();
    // An editor left open by an earlier test would keep the shared copies alive and spoil the
    // checks below.
    ASSERT_EQ (openEditorCount(), 0);
    // Declared outside the block, to outlive both editors for the comparison at the end.
    juce::Image firstPixels;
    {
        auto first = std::make_unique<EditorStandIn> (processor);
        auto knob = first->panel->addKnob ("cutoff", "CUTOFF", 44.0f);
        knob->setBounds (300, 300, 72, 88);
        EditorStandIn second (processor);
        // Two editors exist by now, yet building them loads nothing; that waits for a paint.
        EXPECT_FALSE (typefacesLoaded());
        EXPECT_EQ (getPanelImages(), nullptr);
        EXPECT_TRUE (getKnobImageCache().empty());

        firstPixels = renderAtScale (*first->panel, 1.0f);
        ASSERT_TRUE (typefacesLoaded());
        ASSERT_NE (getPanelImages(), nullptr);
        EXPECT_EQ (getKnobImageCache().size(), 1u);
        // Addresses kept for comparison: the second editor's paint must reuse these objects, not
        // replace them.
        auto* typefaces = &getTypefaces();
        auto* images = getPanelImages().get();

        renderAtScale (*second.panel, 1.0f);
        EXPECT_EQ (&getTypefaces(), typefaces);
        EXPECT_EQ (getPanelImages().get(), images);

        first.reset();      // one editor left: nothing is released
        EXPECT_TRUE (typefacesLoaded());
        EXPECT_EQ (getPanelImages().get(), images);
        EXPECT_EQ (getKnobImageCache().size(), 1u);
    }
    // The second editor went with the block, and as the last one it took the shared copies along.
    EXPECT_FALSE (typefacesLoaded());
    EXPECT_EQ (getPanelImages(), nullptr);
    EXPECT_TRUE (getKnobImageCache().empty());

    EditorStandIn third (processor);
    auto knob = third.panel->addKnob ("cutoff", "CUTOFF", 44.0f);
    knob->setBounds (300, 300, 72, 88);
    // Everything is loaded afresh for the third editor; the same knob at the same place must give
    // the same pixels as the first time.
    EXPECT_TRUE (samePixels (renderAtScale (*third.panel, 1.0f), firstPixels));
}

TEST (EditorAssets, MissingMetalPaintsPlainColour)
{
    auto& processor = sharedProcessor();
    EditorStandIn editor (processor);
    juce::Image plain (juce::Image::RGB, 640, 640, false);
    // The colour expected in place of a missing texture, so both paintings should agree.
    plain.clear (plain.getBounds(), juce::Colour (0xff26241fu));

    auto paintWithMetal = [&] (const juce::Image& metal)
    {
        // Filled before the paint, so that the paint finds this set with its metal replaced.
        getPanelImages() = std::make_unique<PanelImages>();
        loadPanelImages (*getPanelImages());
        getPanelImages()->metal = metal;
        // Drops the plate kept from the previous call; otherwise the second painting could show
        // the first one's metal.
        editor.panel->faceplate = {};
        return renderAtScale (*editor.panel, 1.0f);
    };
    const auto withNull = paintWithMetal (juce::Image());
    const auto withPlain = paintWithMetal (plain);

    // The plate and the wheel block look exactly as over a plain 0xff26241f sheet.
    for (auto point : { juce::Point<int> (800, 600), juce::Point<int> (300, 200), juce::Point<int> (130, 900),
                        juce::Point<int> (1400, 790) })
        EXPECT_EQ (withNull.getPixelAt (point.x, point.y), withPlain.getPixelAt (point.x, point.y)) << point.toString();
    // A plain sheet under the tint and shading: every plate row is one colour.
    EXPECT_EQ (withNull.getPixelAt (400, 600), withNull.getPixelAt (1200, 600));

    // Any missing texture fills plain.
    juce::Image sheet (juce::Image::ARGB, 4, 4, true);
    {
        juce::Graphics g (sheet);
        fillWithTexture (g, juce::Image(), { 0.0f, 0.0f, 4.0f, 4.0f }, 320.0f);
    }
    // The sheet starts out transparent, so this colour can only come from the fill.
    EXPECT_EQ (sheet.getPixelAt (1, 1), juce::Colour (0xff26241fu));
}

} // namespace
} // namespace nvx::test
