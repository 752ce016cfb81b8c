/*
 * Puts saved states through the built VST3 as a host would and checks which sound comes out. A
 * plain NuvaroProcessor supplies the sound, its state is wrapped as host state and given to the
 * hosted plug-in, and the plug-in's component state is then loaded into another processor whose
 * name, slots and sound can be read. Pitch is the second witness: the saved sound plays an octave
 * lower, so one note tells which sound is really playing.
 */
#include "HostState.h"
#include "ProcessorHarness.h"
#include "SoundFixtures.h"
#include "Vst3Loader.h"

#include "FactoryTable.h"

#include <gtest/gtest.h>

namespace nvx::test
{

namespace
{

std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin() { return loadVst3Plugin (NVX_VST3_BUNDLE_PATH); }

// Returns null when no parameter carries that name, so callers test the result. The pointer
// belongs to the plug-in and must not outlive it.
juce::AudioProcessorParameter* programParameter (juce::AudioPluginInstance& plugin)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (100) == "Program")
            return parameter;
    return nullptr;
}

// The pitch heard when the plug-in plays note 57 with its current sound.
double pitchOfNote57 (juce::AudioPluginInstance& plugin)
{
    plugin.setPlayConfigDetails (0, 2, 48000.0, 512);
    plugin.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    std::vector<float> left;
    // The note starts in block 4 and listening in block 12, so the first 4096 samples of the note,
    // about 85 ms, are left out. The 28 blocks kept give 14336 samples to measure.
    for (int b = 0; b < 40; ++b)
    {
        // Without this the note-on of block 4 would be sent again in every later block.
        midi.clear();
        if (b == 4)
            midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 110), 0);
        plugin.processBlock (block, midi);
        if (b >= 12)
            left.insert (left.end(), block.getReadPointer (0), block.getReadPointer (0) + 512);
    }
    plugin.releaseResources();
    // A silent plug-in reports 0 Hz instead of a frequency estimated from next to nothing.
    return rms (left) > 0.01 ? estimateFrequency (left, 48000.0) : 0.0;
}

// Writes a new value into the length JUCE's wrapper stores before its "JUCEPrivateData" tag at
// the end of the plug-in's state.
juce::MemoryBlock withPrivateDataLength (juce::MemoryBlock component, juce::uint64 length)
{
    const size_t tag = std::strlen ("JUCEPrivateData");
    // The state ends with an 8-byte length and the 15-byte tag without its terminator, so the
    // length starts 23 bytes before the end. The block must be at least that long, or the unsigned
    // subtraction wraps.
    const size_t at = component.getSize() - tag - sizeof (juce::uint64);
    const auto littleEndian = juce::ByteOrder::swapIfBigEndian (length);
    // Overwrites in place, so the size and all other bytes stay as they were. The block came by
    // value, which keeps the caller's copy intact for the next case.
    component.copyFrom (&littleEndian, (int) at, sizeof (littleEndian));
    return component;
}

juce::uint64 privateDataLengthOf (const juce::MemoryBlock& component)
{
    const size_t tag = std::strlen ("JUCEPrivateData");
    juce::uint64 length = 0;
    // Copied bytewise because the length can lie at an address not aligned for a 64-bit read.
    std::memcpy (&length, static_cast<const char*> (component.getData()) + component.getSize() - tag - sizeof (length),
                 sizeof (length));
    return juce::ByteOrder::swapIfBigEndian (length);
}

} // namespace

// The wrapper used to trust that length, so a damaged one made it read far outside the state.
TEST (HostedPlugin, DamagedPrivateDataLengthLoadsTheSoundOrNothing)
{
    NuvaroProcessor saved;
    applyPlainTone (saved);
    saved.setParameterById ("o1oct", -1.0f);
    saved.currentName = "Octave Down";
    NuvaroProcessor playing;
    applyPlainTone (playing);
    playing.currentName = "Plain";

    // The sound goes through a real plug-in first, because the length and tag under test are added
    // by JUCE's wrapper and not by the processor.
    auto source = loadBuiltPlugin();
    ASSERT_NE (source, nullptr);
    const auto savedState = hostStateHolding (stateOf (saved));
    source->setStateInformation (savedState.getData(), (int) savedState.getSize());
    const auto component = componentStateOf (*source);
    const auto length = privateDataLengthOf (component);
    // Guards the test itself: if the trailer were laid out differently, the bytes read here would
    // hardly form a length between zero and the size of the state.
    ASSERT_GT (length, 0u);
    ASSERT_LT (length, (juce::uint64) component.getSize());

    // The lengths lie just around the true one, beyond the whole state, and at the edges of 64
    // bits: 2^63 is negative when read as signed, and all ones reads as -1.
    const struct { const char* name; juce::uint64 length; } cases[] = {
        { "past the start", (juce::uint64) component.getSize() },
        { "far past the start", length + 1000000 },
        { "a little too large", length + 3 },
        { "too small", length - 5 },
        { "zero", 0 },
        { "a high byte flipped", length ^ ((juce::uint64) 0xff << 40) },
        { "2^63", (juce::uint64) 1 << 63 },
        { "all ones", ~(juce::uint64) 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto plugin = loadBuiltPlugin();
        ASSERT_NE (plugin, nullptr);
        // Gives each fresh plug-in a known sound, so that a refused state can be told from one
        // that was half loaded.
        const auto before = hostStateHolding (stateOf (playing));
        plugin->setStateInformation (before.getData(), (int) before.getSize());

        const auto damaged = hostStateHolding (withPrivateDataLength (component, c.length));
        plugin->setStateInformation (damaged.getData(), (int) damaged.getSize());

        // Either the saved sound arrived whole or the playing one is untouched, and it plays.
        NuvaroProcessor check;
        const auto after = componentStateOf (*plugin);
        check.setStateInformation (after.getData(), (int) after.getSize());
        // Name and pitch have to agree. A state that brought the name but not the octave, or the
        // reverse, fails in either branch.
        const auto pitch = pitchOfNote57 (*plugin);
        if (check.currentName == "Octave Down")
            EXPECT_NEAR (centsBetween (pitch, noteHz (45)), 0.0, 5.0);
        else
        {
            EXPECT_EQ (check.currentName, "Plain");
            EXPECT_NEAR (centsBetween (pitch, noteHz (57)), 0.0, 5.0);
        }
    }
}

TEST (HostedPlugin, RestoredMemorySoundSurvivesTheHostEchoingTheProgram)
{
    // A memory sound an octave below the plain tone, current when the state was saved, with
    // program 25 the last one the host was shown.
    NuvaroProcessor source;
    // Each of the sixteen slots gets its own sound, so a slot restored into the wrong place shows
    // in the comparison at the end.
    for (int slot = 0; slot < 16; ++slot)
    {
        setDistinctSound (source, slot);
        source.storeMemory (slot);
    }
    applyPlainTone (source);
    source.setParameterById ("o1oct", -1.0f);
    source.currentName = "Octave Down";
    source.storeMemory (3);
    // The order matters: the program is chosen first and the memory recalled after it, which
    // leaves the memory sound current while the program number stays at 25.
    source.setCurrentProgram (25);
    source.recallMemory (3);
    const auto memories = captureMemories (source);
    const auto sound = captureSound (source);

    auto plugin = loadBuiltPlugin();
    ASSERT_NE (plugin, nullptr);
    auto* program = programParameter (*plugin);
    ASSERT_NE (program, nullptr);

    const auto saved = hostStateHolding (stateOf (source));
    plugin->setStateInformation (saved.getData(), (int) saved.getSize());

    // What the host reads lies in the parameter's range; handed back clamped, as a host does,
    // it changes nothing.
    const float shown = program->getValue();
    EXPECT_GE (shown, 0.0f);
    EXPECT_LE (shown, 1.0f);
    // Taken as a real choice, this echo would put factory sound 25 in place of the restored memory
    // sound.
    program->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, shown));
    EXPECT_EQ (plugin->getCurrentProgram(), 25);

    // Played before the state is read back, so a program change that took effect only during
    // processing would also show in the checks below.
    EXPECT_NEAR (centsBetween (pitchOfNote57 (*plugin), noteHz (45)), 0.0, 5.0);

    NuvaroProcessor check;
    const auto component = componentStateOf (*plugin);
    check.setStateInformation (component.getData(), (int) component.getSize());
    // The current sound comes from a memory or from the factory list; -1 marks the one that does
    // not apply.
    EXPECT_EQ (check.currentMemory, 3);
    EXPECT_EQ (check.currentFactory, -1);
    expectSameSound (sound, captureSound (check));

    // The state goes round a second hosted instance unchanged.
    auto second = loadBuiltPlugin();
    ASSERT_NE (second, nullptr);
    // The component comes from the first plug-in after the echo and the note, so this second trip
    // also carries whatever those might have changed.
    const auto hostState = hostStateHolding (component);
    second->setStateInformation (hostState.getData(), (int) hostState.getSize());
    if (auto* secondProgram = programParameter (*second))
        secondProgram->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, secondProgram->getValue()));
    NuvaroProcessor again;
    const auto secondComponent = componentStateOf (*second);
    again.setStateInformation (secondComponent.getData(), (int) secondComponent.getSize());
    EXPECT_EQ (again.currentMemory, 3);
    EXPECT_EQ (again.currentFactory, -1);
    expectSameSound (sound, captureSound (again));
    const auto againMemories = captureMemories (again);
    for (size_t slot = 0; slot < memories.size(); ++slot)
    {
        SCOPED_TRACE (slot);
        expectSameSound (memories[slot], againMemories[slot]);
    }

    // A program the user really chooses still applies its factory sound.
    plugin->setCurrentProgram (7);
    const auto chosen = componentStateOf (*plugin);
    // The same processor is loaded again, so its memory index has to go from 3 back to -1 as the
    // factory index becomes 7.
    check.setStateInformation (chosen.getData(), (int) chosen.getSize());
    EXPECT_EQ (check.currentFactory, 7);
    EXPECT_EQ (check.currentMemory, -1);
    EXPECT_EQ (check.currentName, juce::String (getFactorySounds()[7].name));
}

} // namespace nvx::test
