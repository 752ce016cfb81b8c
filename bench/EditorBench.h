#pragma once

#include "NuvaroProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

// One processor (and JUCE's GUI set-up) for the editor benchmarks.
inline nvx::NuvaroProcessor& benchProcessor()
{
    static const juce::ScopedJuceInitialiser_GUI juce;
    static nvx::NuvaroProcessor shared;
    return shared;
}
