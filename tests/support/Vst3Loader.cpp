/*
 * Loads a VST3 for tests, refusing a file that holds no plug-in or several.
 */
#include "Vst3Loader.h"

#include <gtest/gtest.h>

namespace nvx::test
{

std::unique_ptr<juce::AudioPluginInstance> loadVst3Plugin (const juce::String& path,
                                                           juce::PluginDescription* description)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, path);
    if (found.size() != 1)
        return nullptr;
    // Copied before the instance is made, so the caller has it even if creation fails; found
    // deletes its own on return.
    if (description != nullptr)
        *description = *found[0];
    juce::String error;
    auto instance = format.createInstanceFromDescription (*found[0], 48000.0, 512, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

} // namespace nvx::test
