// The asset cache: embedded typefaces and textures, the knob body map, the release at the last
// editor's close.
#include "Assets.h"

#include "BinaryData.h"

namespace nvx
{

namespace
{

// Keeps one shared copy of the typefaces, panel textures and knob images in function-local
// statics. The font helpers go through getTypefaces and painters through panelImages, so the
// embedded data is loaded on the first request and no separate load call is needed. editorOpened
// and editorClosed keep a count, and the close that brings it to zero empties all three caches; a
// later request loads again. Nothing is locked, so callers share one thread.
std::unique_ptr<TypefaceSet>& typefaceHolder()
{
    static std::unique_ptr<TypefaceSet> holder;
    return holder;
}

juce::Typeface::Ptr embeddedTypeface (const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}

juce::Font fontOn (const juce::Typeface::Ptr& typeface, float height, bool boldFallback)
{
    // The system family is a single name, so the weight has to be asked for as a style here; an
    // embedded typeface already carries its own.
    if (typeface == nullptr)
        return juce::Font (juce::Font::getDefaultSansSerifFontName(), height,
                           boldFallback ? juce::Font::bold : juce::Font::plain);
    return juce::Font (typeface).withHeight (height);
}

juce::Image embeddedImage (const char* data, int size)
{
    // JUCE's ImageCache may hold its own reference for a while, so dropping the panel images need
    // not free the pixels at once.
    return juce::ImageCache::getFromMemory (data, size);
}

int liveEditorCount = 0;

} // namespace

TypefaceSet& getTypefaces()
{
    if (typefaceHolder() == nullptr)
    {
        auto set = std::make_unique<TypefaceSet>();
        set->display = embeddedTypeface (BinaryData::MichromaRegular_ttf, BinaryData::MichromaRegular_ttfSize);
        set->semiBold = embeddedTypeface (BinaryData::BarlowSemiCondensedSemiBold_ttf,
                                          BinaryData::BarlowSemiCondensedSemiBold_ttfSize);
        set->bold = embeddedTypeface (BinaryData::BarlowSemiCondensedBold_ttf, BinaryData::BarlowSemiCondensedBold_ttfSize);
        resetTypefaces (std::move (set));
    }
    return *typefaceHolder();
}

void resetTypefaces (std::unique_ptr<TypefaceSet> next)
{
    // The assignment destroys the previous set, so a reference from getTypefaces must not be kept
    // across this call. Fonts already made stay valid because they share ownership of their
    // typeface.
    typefaceHolder() = std::move (next);
}

// Looks at the holder directly, since calling getTypefaces would load the set and make the answer
// true.
bool typefacesLoaded() { return typefaceHolder() != nullptr; }

juce::Font displayFont (float height)
{
    return fontOn (getTypefaces().display, height, false);
}

juce::Font semiBoldFont (float height, float kerning)
{
    return fontOn (getTypefaces().semiBold, height, true).withExtraKerningFactor (kerning);
}

juce::Font boldFont (float height, float kerning)
{
    return fontOn (getTypefaces().bold, height, true).withExtraKerningFactor (kerning);
}

float textWidth (const juce::Font& font, const juce::String& text)
{
    return font.getStringWidthFloat (text);
}

std::unique_ptr<PanelImages>& getPanelImages()
{
    static std::unique_ptr<PanelImages> holder;
    return holder;
}

void loadPanelImages (PanelImages& images)
{
    images.wood = embeddedImage (BinaryData::wood_jpg, BinaryData::wood_jpgSize);
    images.woodRight = embeddedImage (BinaryData::wood_r_jpg, BinaryData::wood_r_jpgSize);
    images.metal = embeddedImage (BinaryData::metal_jpg, BinaryData::metal_jpgSize);
    images.metalDark = embeddedImage (BinaryData::metal_dark_jpg, BinaryData::metal_dark_jpgSize);
}

PanelImages& panelImages()
{
    auto& holder = getPanelImages();
    // Tests the holder and not the images in it: a texture that fails to decode stays null and is
    // not tried again until the holder is reset.
    if (holder == nullptr)
    {
        holder = std::make_unique<PanelImages>();
        loadPanelImages (*holder);
    }
    return *holder;
}

std::map<int, juce::Image>& getKnobImageCache()
{
    static std::map<int, juce::Image> cache;
    return cache;
}

void editorOpened() { ++liveEditorCount; }

void editorClosed()
{
    if (--liveEditorCount > 0)
        return;
    // Brings the count back to zero after an unmatched close; left at -1, the next open would
    // count as 0 editors.
    liveEditorCount = 0;
    getKnobImageCache().clear();
    getPanelImages().reset();
    resetTypefaces (nullptr);
}

int openEditorCount() { return liveEditorCount; }

} // namespace nvx
