#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace nvx
{

// The larger push-button of the panel's header and keyboard area: a raised key that sinks by
// one point while pressed, with a lamp frame in the accent colour while lit.
class PanelButton : public juce::Component
{
public:
    PanelButton (juce::String label, float fontHeight, juce::Colour textColour);
    ~PanelButton() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    std::function<void()> onClick;
    juce::String label;
    float fontHeight;
    juce::Colour textColour;    // of the caption while not lit
    bool pressed = false;
    bool lit = false;           // set by the panel, which then repaints the button

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelButton)
};

} // namespace nvx
