#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nvx::test
{

// Synthetic mouse events for calling a component's handlers directly: a press at `down` and,
// for drags, the pointer now at `at`.
inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> at, juce::Point<float> down,
                                    juce::ModifierKeys mods, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                             now, down, now, clicks, at != down);
}

inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };

} // namespace nvx::test
