#pragma once

#include "NuvaroProcessor.h"
#include "Panel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace nvx::test
{

// One processor for the editor tests: building one applies 17 factory sounds.
NuvaroProcessor& sharedProcessor();

// Empties the memories, disarms SAVE, ends any learn and clears the controller map (of the
// map file the test has put in place).
void clearMemoriesAndLearn (NuvaroProcessor& processor);

// What the editor window does with the shared assets: counts itself open for its life and
// deletes its panel before it counts itself closed. Unless told otherwise the panel holds only
// its painted body, for tests that add the widgets they look at.
struct EditorStandIn
{
    explicit EditorStandIn (NuvaroProcessor& processor, std::unique_ptr<Launcher> launcher = nullptr,
                            Panel::Contents contents = Panel::Contents::bodyOnly);
    ~EditorStandIn();
    std::unique_ptr<Panel> panel;
};

// What the host hears of one parameter: gestures and value changes. Built with a processor and
// a parameter id, it listens to that processor for its own life.
struct HostLog : public juce::AudioProcessorListener
{
    explicit HostLog (int parameterIndex) : index (parameterIndex) {}
    HostLog (juce::AudioProcessor& processorToWatch, juce::AudioProcessorValueTreeState& parameters, const juce::String& id)
        : index (parameters.getParameter (id)->getParameterIndex()), watched (&processorToWatch)
    {
        watched->addListener (this);
    }
    ~HostLog() override
    {
        if (watched != nullptr)
            watched->removeListener (this);
    }
    void audioProcessorParameterChanged (juce::AudioProcessor*, int i, float) override { changes += i == index; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int i) override { begins += i == index; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int i) override { ends += i == index; }
    int index, changes = 0, begins = 0, ends = 0;
    juce::AudioProcessor* watched = nullptr;
};

// Paints a component and its children into a new ARGB image at `scale` pixels per point,
// without a window or display, over a background (transparent unless given).
juce::Image renderAtScale (juce::Component& component, float scale, juce::Colour background = {});

// The pixel under a design-space point of an image rendered at `scale`.
juce::Colour pixelAt (const juce::Image& image, float x, float y, float scale = 1.0f);

// Largest difference of the red, green and blue bytes.
int colourDistance (juce::Colour a, juce::Colour b);

// True when both images have the same size and pixels.
bool samePixels (const juce::Image& a, const juce::Image& b);

// Writes a PNG for a person to look at, into "editor-screenshots" beside the test's working folder.
void saveScreenshot (const juce::Image& image, const juce::String& name);

} // namespace nvx::test
