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
    expectEditorOpensAsThePanelWhileAChordPlays (*plugin);
}

} // namespace nvx::test
