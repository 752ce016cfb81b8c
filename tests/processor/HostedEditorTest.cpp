#include "HostedEditor.h"
#include "Vst3Loader.h"

#include <gtest/gtest.h>

namespace nvx::test
{

// The built bundle in JUCE's own VST3 host: the editor opens as the panel at its first size,
// a chord plays while it is open, and it closes and opens again without harm.
TEST (HostedPlugin, EditorIsThePanelAndOpensAgainWhileAChordPlays)
{
    auto plugin = loadVst3Plugin (NVX_VST3_BUNDLE_PATH);
    ASSERT_NE (plugin, nullptr);
    expectEditorOpensAsThePanelWhileAChordPlays (*plugin);
}

} // namespace nvx::test
