#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace nvx
{

// One live memory. An invalid tree marks an empty slot.
struct MemorySlot
{
    juce::String name;
    juce::ValueTree sound;
};

} // namespace nvx
