#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace nvx::test
{

// A block laid out as AudioProcessor::copyXmlToBinary lays out its XML, around any text, parsed
// or not; and the text of such a block.
juce::MemoryBlock rawBlockOf (const juce::String& text);
juce::String xmlTextOf (const juce::MemoryBlock& block);

// JUCE's VST3 host keeps a plug-in's own state as base64 text in an "IComponent" element of
// the state it gives and takes.
juce::MemoryBlock hostStateHolding (const juce::MemoryBlock& componentState);

// The plug-in's own state out of a hosted instance; empty when the host gives none.
juce::MemoryBlock componentStateOf (juce::AudioPluginInstance& plugin);

} // namespace nvx::test
