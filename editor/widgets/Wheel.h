#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace nvx
{

// A vertical wheel: a ridged roller in a dark well with its label under it. Dragging up
// raises the value, height - 40 points covering the whole range; a bipolar wheel (-1..1,
// PITCH) springs back to 0 on release, a unipolar one (0..1, MOD) stays where it was left.
class Wheel : public juce::Component
{
public:
    Wheel (bool bipolar, juce::String label);
    ~Wheel() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    std::function<void (float)> onChange;   // each new value from the mouse
    float value = 0.0f;                     // while not dragging, the panel timer may set it
    const bool bipolar;
    juce::String label;
    bool dragging = false;
    float dragStartValue = 0.0f;
    float dragStartY = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Wheel)
};

} // namespace nvx
