#pragma once

#include <juce_core/juce_core.h>

namespace nvx
{

// Why the standalone cannot show its window, as one sentence for standard error; empty when a
// display is there. Without one, JUCE's window code would dereference a missing display;
// with DISPLAY unset it would open ":0.0", which need not be the user's.
juce::String noDisplayMessage();

} // namespace nvx
