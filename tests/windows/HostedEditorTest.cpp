#include "HostedEditor.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace nvx::test
{

// The Windows bundle's editor in JUCE's VST3 host: the panel at its first size, a chord while
// it is open, closed and opened again.
TEST (WindowsPluginHost, EditorIsThePanelAndOpensAgainWhileAChordPlays)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());

    const auto run = openEditorWhilePlaying (*plugin, 4);
    ASSERT_EQ (run.editorSizes.size(), 4u);
    for (const auto& size : run.editorSizes)
        EXPECT_EQ (size, expectedFirstEditorSize());
    EXPECT_TRUE (run.finite);
    EXPECT_GT (run.chordRms, 0.01);
}

} // namespace nvx::test
