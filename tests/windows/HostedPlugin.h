#pragma once

// A Windows host's view of "Nuvaro X.vst3": JUCE's VST3 hosting loads the built bundle's inner
// module file, as a host scanning its plug-in folder would; none of the plug-in's own classes
// are linked into these tests.
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <utility>
#include <vector>

namespace nvx::test
{

// Wine maps drive Z: to the Unix root.
juce::File unixPathOnWine (const juce::String& unixPath);
juce::File vst3Module();

// Scans the module and makes an instance of the one plug-in in it; null when that fails.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin();

// The processor's own parameters: JUCE's VST3 wrapper adds a bypass and a program
// control, and hides one per MIDI controller and channel from automation.
std::vector<juce::AudioProcessorParameter*> soundParameters (juce::AudioPluginInstance& plugin);
juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name);

// A bare tone to measure: every control at its default, then a lone oscillator 1 triangle
// with the filter fully open and the amplifier held at full sustain.
void setPlainTone (juce::AudioPluginInstance& plugin);

// Renders numSamples in 512-sample blocks, with the given MIDI messages at their samples.
juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, int numSamples,
                                 const std::vector<std::pair<int, juce::MidiMessage>>& messages);

} // namespace nvx::test
