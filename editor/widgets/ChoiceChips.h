#pragma once

#include "Chip.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace nvx
{

// A row of chips for a choice or integer parameter: chip i stands for the plain value
// i + valueOffset, the one matching the parameter is lit, and a click selects its value.
class ChoiceChips : public juce::Component
{
public:
    ChoiceChips (juce::AudioProcessorValueTreeState& parameters, juce::String parameterId, int valueOffset);
    ~ChoiceChips() override;

    // One chip per item, in order, each selecting its value when clicked.
    void addChips (const juce::StringArray& items);
    // Lights the chip of the parameter's value (rounded, halves away from zero); repaints only
    // the chips whose lamp changes.
    void updateSelection();
    // Flow layout (chips as wide as their captions, wrapping to further rows), or equal widths.
    void resized() override;

    int rowHeight = 25;
    bool equalWidths = false;
    juce::OwnedArray<Chip> chips;
    juce::AudioProcessorValueTreeState& parameters;
    juce::String parameterId;
    int valueOffset;

private:
    void select (int index);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceChips)
};

} // namespace nvx
