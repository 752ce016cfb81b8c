#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace nvx::test
{

// Scans a VST3 bundle or module file with JUCE's own hosting, as a host would, and makes an
// instance of the one plug-in in it at 48 kHz with 512-sample blocks; null when that fails.
// The description the scan found goes to `description` when one is given.
std::unique_ptr<juce::AudioPluginInstance> loadVst3Plugin (const juce::String& path,
                                                           juce::PluginDescription* description = nullptr);

} // namespace nvx::test
