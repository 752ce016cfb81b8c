#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace nvx
{

// The panel's small rounded push-button and lamp: a caption in a dark box that lights up in
// the accent colour while `lit`. A click is a press with the left or middle button released
// inside the chip; the right button does nothing.
class Chip : public juce::Component,
             public juce::SettableTooltipClient
{
public:
    Chip (juce::String label, float fontHeight);
    ~Chip() override;

    // Changes the caption and repaints; the same text does nothing.
    void setText (const juce::String& text);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    std::function<void()> onClick;
    juce::String label;
    float fontHeight;
    bool lit = false;           // set by the chip's owner, which then repaints it
    bool pressed = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Chip)
};

} // namespace nvx
