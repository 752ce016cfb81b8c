#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

// The editor's process-wide assets: the three embedded typefaces, the four panel textures and
// the rendered knob bodies. Each is made on first use, shared by every open editor and released
// when the last editor closes. Message thread only.
namespace nvx
{

struct TypefaceSet
{
    juce::Typeface::Ptr display;    // Michroma Regular
    juce::Typeface::Ptr semiBold;   // Barlow Semi Condensed SemiBold
    juce::Typeface::Ptr bold;       // Barlow Semi Condensed Bold
};

TypefaceSet& getTypefaces();
void resetTypefaces (std::unique_ptr<TypefaceSet> next);
bool typefacesLoaded();

// A new font per call on the shared typefaces (a typeface that failed to load falls back to
// the system's sans-serif font).
juce::Font displayFont (float height);
juce::Font semiBoldFont (float height, float kerning);
juce::Font boldFont (float height, float kerning);

// The one measure of text width in the editor: the advance of the whole string, trailing
// spaces included.
float textWidth (const juce::Font& font, const juce::String& text);

struct PanelImages
{
    juce::Image wood;       // left cheek, 104 x 2180
    juce::Image woodRight;  // right cheek, 104 x 2180
    juce::Image metal;      // faceplate, 640 x 640
    juce::Image metalDark;  // section boxes, 640 x 640
};

// Empty until a painter fills it with loadPanelImages; panelImages() does both.
std::unique_ptr<PanelImages>& getPanelImages();
void loadPanelImages (PanelImages& images);
PanelImages& panelImages();

// Rendered knob bodies by key (see knobBodyKey in Knob.h).
std::map<int, juce::Image>& getKnobImageCache();

// The count of open editors: the editor calls these from its constructor and destructor (after
// deleting its panel); closing the last one empties the knob cache, drops the panel images and
// then the typefaces.
void editorOpened();
void editorClosed();
int openEditorCount();

} // namespace nvx
