// The editor window: sizing, scaling the panel, and the shared assets' lifetime.
#include "NuvaroEditor.h"

#include "Assets.h"
#include "NuvaroProcessor.h"
#include "Palette.h"

namespace nvx
{

NuvaroEditor::NuvaroEditor (NuvaroProcessor& processorToUse, MainDisplayQuery query, std::unique_ptr<Launcher> launcher)
    : juce::AudioProcessorEditor (processorToUse), processor (processorToUse),
      mainDisplay (query ? std::move (query) : MainDisplayQuery (&NuvaroEditor::mainDisplayUserAreaHeight))
{
    // Counted as open before the panel is built, and uncounted in the destructor only after the
    // panel has gone, so the shared assets span the panel's whole life.
    editorOpened();
    panel = std::make_unique<Panel> (processor, std::move (launcher));
    addAndMakeVisible (*panel);
    panel->setBounds (0, 0, Panel::designWidth, Panel::designHeight);

    setResizable (true, true);
    setResizeLimits (minWidth, minHeight, maxWidth, maxHeight);
    getConstrainer()->setFixedAspectRatio (aspectRatio);
    // The first size comes after the panel exists: setSize leads to resized(), which can scale
    // only a panel that is there.
    fitTo (mainDisplay());
}

NuvaroEditor::~NuvaroEditor()
{
    // The panel goes while the shared assets it paints with still exist.
    panel.reset();
    editorClosed();
}

void NuvaroEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (palette::backdrop));
}

void NuvaroEditor::resized()
{
    if (panel == nullptr)
        return;
    // Only the width sets the scale: 800 gives 0.5 and 2400 gives 1.5. The panel's own bounds stay
    // at the design size.
    const float s = (float) getWidth() / (float) Panel::designWidth;
    panel->setTransform (juce::AffineTransform::scale (s));
}

void NuvaroEditor::setScaleFactor (float newScale)
{
    juce::AudioProcessorEditor::setScaleFactor (newScale);
    // Written as a negated comparison so that NaN is refused along with zero and negative scales.
    if (! (newScale > 0.0f) || newScale == hostScale)
        return;
    hostScale = newScale;
    auto height = mainDisplay();
    // The size counts as the user's once it differs from the last fitted one. Such a window 800
    // high needs 1200 at scale 1.5, so it is fitted again on a user area of 1040 but kept on one
    // of 1200. With no known display it is kept too.
    const bool userSized = getLocalBounds() != fittedSize;
    if (userSized && (! height.has_value() || (float) getHeight() * newScale <= (float) *height))
        return;
    if (height.has_value())
        height = (int) ((float) *height / newScale);
    fitTo (height);
}

void NuvaroEditor::fitTo (std::optional<int> userAreaHeight)
{
    const auto size = firstSize (userAreaHeight);
    setSize (size.getWidth(), size.getHeight());
    // Read back after setSize rather than copied from the request, so that the later comparison is
    // with the size the window really got.
    fittedSize = getLocalBounds();
}

juce::Rectangle<int> NuvaroEditor::firstSize (std::optional<int> userAreaHeight)
{
    // Without a main display the window opens at 1280 x 872. Otherwise the clamp gives half size
    // for a user area of 635 or less and full size from 1180 up; 1040 gives about 0.87.
    float s = 0.8f;
    if (userAreaHeight.has_value())
        s = juce::jlimit (0.5f, 1.0f, ((float) *userAreaHeight - 90.0f) / (float) Panel::designHeight);
    return { (int) (s * (float) Panel::designWidth), (int) (s * (float) Panel::designHeight) };
}

std::optional<int> NuvaroEditor::mainDisplayUserAreaHeight()
{
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        if (display.isMain)
            return display.userArea.getHeight();
    return std::nullopt;
}

} // namespace nvx
