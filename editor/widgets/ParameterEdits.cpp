// Reading and setting parameters by id for the widgets.
#include "ParameterEdits.h"

#include <cmath>

namespace nvx
{

juce::RangedAudioParameter* findParameter (juce::AudioProcessorValueTreeState& parameters, const juce::String& id)
{
    return parameters.getParameter (id);
}

float rawValue (juce::AudioProcessorValueTreeState& parameters, const juce::String& id)
{
    const auto* value = parameters.getRawParameterValue (id);
    return value != nullptr ? value->load() : 0.0f;
}

void setPlainValue (juce::RangedAudioParameter& parameter, float plainValue)
{
    // Snapping and clamping rely on comparisons, which a NaN would slip through, so the parameter
    // keeps its old value instead.
    if (std::isnan (plainValue))
        return;
    const auto& range = parameter.getNormalisableRange();
    parameter.setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (plainValue)));
}

void setPlainValueInGesture (juce::RangedAudioParameter& parameter, float plainValue)
{
    // Begin and end must stay paired so that the host sees one complete edit. A NaN still opens
    // and closes the gesture, but sets nothing in between.
    parameter.beginChangeGesture();
    setPlainValue (parameter, plainValue);
    parameter.endChangeGesture();
}

} // namespace nvx
