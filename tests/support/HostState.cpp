/*
 * Builds and takes apart the state blocks that pass between a plug-in and its host, both as raw
 * bytes around a text and as JUCE's XML with base64 inside.
 */
#include "HostState.h"

namespace nvx::test
{

juce::MemoryBlock rawBlockOf (const juce::String& text)
{
    // Two 4-byte integers, the text and a closing zero byte: "abc" gives 4 + 4 + 3 + 1 = 12 bytes.
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    return out.getMemoryBlock();
}

juce::String xmlTextOf (const juce::MemoryBlock& block)
{
    // Skips the 8 header bytes and leaves out the closing zero, 9 in all, so the block must hold
    // at least 9 bytes.
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}

juce::MemoryBlock hostStateHolding (const juce::MemoryBlock& componentState)
{
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (componentState.toBase64Encoding());
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (state, block);
    return block;
}

juce::MemoryBlock componentStateOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);
    juce::MemoryBlock component;
    // A block that does not parse, or has no such child, leaves the result empty.
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* child = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (child->getAllSubText());
    return component;
}

} // namespace nvx::test
