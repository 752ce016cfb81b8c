// A sound change as a VST3 host sees it through JUCE's own hosting: every parameter and the
// program the host shows must be what a fresh instance loaded from the same state shows.
#include "HostState.h"
#include "MessagePump.h"
#include "NuvaroProcessor.h"
#include "Vst3Loader.h"

#include "FactoryTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace nvx::test
{

namespace
{

std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin() { return loadVst3Plugin (NVX_VST3_BUNDLE_PATH); }

// What a host-side listener hears of the plug-in.
struct HostListener : juce::AudioProcessorListener
{
    int parameterChanges = 0, programChanges = 0, otherChanges = 0;

    void reset() { parameterChanges = programChanges = otherChanges = 0; }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++parameterChanges; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        ++(details.programChanged ? programChanges : otherChanges);
    }
};

// A state keeps plain values: read back through a skewed range, a normalised value may move
// in its last bits. A stale value is a whole sound away.
bool sameValue (float a, float b) { return std::abs (a - b) <= 1.0e-5f; }

// The parameters (the program included) where the host's view of `plugin` differs from a
// fresh instance given the plug-in's state, as "name: shown / fresh" lines.
juce::StringArray staleParameters (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    auto fresh = loadBuiltPlugin();
    if (fresh == nullptr)
        return { "no fresh instance" };
    fresh->setStateInformation (state.getData(), (int) state.getSize());
    deliverPendingMessages();

    juce::StringArray stale;
    const auto& shown = plugin.getParameters();
    const auto& expected = fresh->getParameters();
    if (shown.size() != expected.size())
        return { "parameter counts differ" };
    for (int i = 0; i < shown.size(); ++i)
        if (! sameValue (shown[i]->getValue(), expected[i]->getValue()))
            stale.add (shown[i]->getName (40) + ": " + juce::String (shown[i]->getValue()) + " / "
                       + juce::String (expected[i]->getValue()));
    if (plugin.getCurrentProgram() != fresh->getCurrentProgram())
        stale.add ("current program: " + juce::String (plugin.getCurrentProgram()) + " / "
                   + juce::String (fresh->getCurrentProgram()));
    return stale;
}

// Runs the host's message loop until `done` holds, for at most 10 seconds; gives `done`.
bool pumpUntil (const std::function<bool()>& done)
{
    const auto end = juce::Time::getMillisecondCounter() + 10000;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        deliverPendingMessages();
        juce::Thread::sleep (5);
    }
    return true;
}

// Runs the message loop for a while, long past the plug-in's timer ticks.
void pumpFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
    {
        deliverPendingMessages();
        juce::Thread::sleep (5);
    }
}

void expectProgramChangesReachTheHost (juce::AudioPluginInstance& plugin)
{
    HostListener listener;
    plugin.addListener (&listener);
    for (const int program : { 1, 100, 350, 683, 0 })
    {
        SCOPED_TRACE ("program " + std::to_string (program));
        listener.reset();
        plugin.setCurrentProgram (program);
        pumpFor (400);
        EXPECT_EQ (plugin.getCurrentProgram(), program);
        EXPECT_EQ (staleParameters (plugin).joinIntoString ("\n"), "");
        // The program parameter, then the parameters the sound changed: more than one.
        EXPECT_GT (listener.parameterChanges, 1);
    }
    plugin.removeListener (&listener);
}

// A controller map in the user folder of this test program (HOME is a temporary folder for the
// whole program), read by every instance made while it exists.
class ControllerMapInUserFolder
{
public:
    explicit ControllerMapInUserFolder (const juce::String& entries)
    {
        NuvaroProcessor::setControllerMapFileOverride ({});
        file = NuvaroProcessor::getControllerMapFile();
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("<CONTROLLER>" + entries + "</CONTROLLER>");
    }
    ~ControllerMapInUserFolder() { file.deleteFile(); }

private:
    juce::File file;
};

void processWithController (juce::AudioPluginInstance& plugin, int controller)
{
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    for (const int value : { 127, 0 })
    {
        midi.clear();
        midi.addEvent (juce::MidiMessage::controllerEvent (1, controller, value), 0);
        block.clear();
        plugin.processBlock (block, midi);
    }
}

} // namespace

// With no editor open, JUCE's wrapper on Linux runs the plug-in's messages on a thread of its
// own, so the host's setCurrentProgram comes from another thread than the plug-in's timer.
TEST (HostedPlugin, ProgramChangeReachesEveryHostParameterWithNoEditor)
{
    auto plugin = loadBuiltPlugin();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (staleParameters (*plugin).joinIntoString ("\n"), "");
    expectProgramChangesReachTheHost (*plugin);
}

// With the editor open, the host's thread is the plug-in's message thread.
TEST (HostedPlugin, ProgramChangeReachesEveryHostParameterWithTheEditorOpen)
{
    auto plugin = loadBuiltPlugin();
    ASSERT_NE (plugin, nullptr);
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    juce::DocumentWindow window ("Host", juce::Colours::black, 0, true);
    window.setUsingNativeTitleBar (false);
    window.setContentNonOwned (editor.get(), true);
    window.setVisible (true);
    pumpFor (300);

    expectProgramChangesReachTheHost (*plugin);

    window.clearContentComponent();
    editor.reset();
    pumpFor (100);
}

// Sound changes the plug-in makes itself, from its timer: the host follows the program and
// every parameter, and hears that the sound changed.
TEST (HostedPlugin, SoundChangesTheInstanceMakesReachTheHost)
{
    const ControllerMapInUserFolder map ("<MAP type=\"cc\" ch=\"1\" num=\"20\" action=\"100\"/>"
                                         "<MAP type=\"cc\" ch=\"1\" num=\"21\" action=\"3\"/>");
    auto plugin = loadBuiltPlugin();
    ASSERT_NE (plugin, nullptr);
    plugin->setPlayConfigDetails (0, 2, 48000.0, 512);
    plugin->prepareToPlay (48000.0, 512);
    HostListener listener;
    plugin->addListener (&listener);

    plugin->setCurrentProgram (41);
    pumpFor (200);

    // "Next sound": factory sound 42, shown to the host as its program.
    listener.reset();
    processWithController (*plugin, 20);
    EXPECT_TRUE (pumpUntil ([&] { return plugin->getCurrentProgram() == 42 && listener.programChanges > 0; }));
    pumpFor (200);
    EXPECT_EQ (staleParameters (*plugin).joinIntoString ("\n"), "");

    // Memory 4 (a factory sound of its own); a memory is no program, so the host keeps showing
    // 42 and hears of the change.
    listener.reset();
    processWithController (*plugin, 21);
    EXPECT_TRUE (pumpUntil ([&] { return listener.programChanges + listener.otherChanges > 0; }));
    pumpFor (200);
    EXPECT_EQ (plugin->getCurrentProgram(), 42);
    EXPECT_GT (listener.parameterChanges, 0);
    EXPECT_EQ (staleParameters (*plugin).joinIntoString ("\n"), "");

    // The instance plays that memory.
    NuvaroProcessor check;
    const auto component = componentStateOf (*plugin);
    check.setStateInformation (component.getData(), (int) component.getSize());
    EXPECT_EQ (check.currentMemory, 3);
    EXPECT_EQ (check.currentFactory, -1);
    EXPECT_EQ (check.currentName, check.memories[3].name);

    plugin->removeListener (&listener);
    plugin->releaseResources();
}

} // namespace nvx::test
