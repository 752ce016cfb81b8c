#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// How the widgets read and change the processor's parameters by id (message thread).
namespace nvx
{

// The parameter with that id, or null.
juce::RangedAudioParameter* findParameter (juce::AudioProcessorValueTreeState& parameters, const juce::String& id);

// The raw (plain) value; 0 for an id that names no parameter.
float rawValue (juce::AudioProcessorValueTreeState& parameters, const juce::String& id);

// A plain value snapped to the parameter's range and steps, set with host notification;
// the caller holds the change gesture (a drag does).
void setPlainValue (juce::RangedAudioParameter& parameter, float plainValue);

// The same as one whole change gesture (a click or a menu choice).
void setPlainValueInGesture (juce::RangedAudioParameter& parameter, float plainValue);

} // namespace nvx
