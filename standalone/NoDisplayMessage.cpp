#include "NoDisplayMessage.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace nvx
{

juce::String noDisplayMessage()
{
   #if JUCE_LINUX || JUCE_BSD
    // JUCE would try ":0.0" in its place: a display that is not the user's, if any answers there.
    const auto name = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});
    if (name.isEmpty())
        return "Nuvaro X cannot show its window: no X display is named (DISPLAY is unset or empty).";
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return "Nuvaro X cannot show its window: the X display \"" + name + "\" (DISPLAY) cannot be opened.";
   #else
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return "Nuvaro X cannot show its window: no display was found.";
   #endif
    return {};
}

} // namespace nvx
