#pragma once

#include "Launcher.h"
#include "Panel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <optional>

namespace nvx
{

class NuvaroProcessor;

// The editor window: one child, the panel, always laid out at 1600 x 1090 points and scaled
// uniformly to the window's width; a dark backdrop under the strips that rounding leaves.
// While it exists it counts itself among the open editors, so the shared fonts, images and
// knob bodies are released when the last one closes.
class NuvaroEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int minWidth = 800, minHeight = 545;
    static constexpr int maxWidth = 2400, maxHeight = 1635;
    static constexpr double aspectRatio = 1600.0 / 1090.0;

    // The height in points of the main display's user area; nullopt when no display is
    // flagged as the main one.
    using MainDisplayQuery = std::function<std::optional<int>()>;

    // query: where the first size comes from (the desktop's main display when empty);
    // launcher: the panel's menus and dialogs (on screen when null).
    explicit NuvaroEditor (NuvaroProcessor& processor, MainDisplayQuery query = {},
                           std::unique_ptr<Launcher> launcher = nullptr);
    ~NuvaroEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    // The host's content scale: the window grows by it. A size the user dragged to stays while
    // it still fits the display's user area at the new scale; otherwise, and for a size the
    // editor chose itself, the size is fitted again to the user area divided by the scale.
    void setScaleFactor (float newScale) override;

    // The first window size for a main display whose user area is that many points high, or
    // for none: the panel scaled to leave 90 points of the height free, between half and full size.
    static juce::Rectangle<int> firstSize (std::optional<int> userAreaHeight);
    static std::optional<int> mainDisplayUserAreaHeight();

    NuvaroProcessor& processor;
    std::unique_ptr<Panel> panel;

private:
    void fitTo (std::optional<int> userAreaHeight);

    MainDisplayQuery mainDisplay;
    float hostScale = 1.0f;
    juce::Rectangle<int> fittedSize;        // the last size the editor chose; any other is the user's

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NuvaroEditor)
};

} // namespace nvx
