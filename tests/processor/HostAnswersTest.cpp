/*
 * Holds the processor to what a host can ask of it: fixed answers, the program list, bus layouts,
 * parameter ranges, and its behaviour before and after preparation. Each test builds its own
 * processor, so no state passes from one to the next. Expected names and ranges are read from the
 * factory sound table and the parameter table, but the table sizes, 684 and 139, are written out
 * and must follow an added or removed row. Internal fields are checked beside the public calls,
 * which shows a wrong state even where the host would hear nothing.
 */
#include "ProcessorHarness.h"

#include "FactoryTable.h"
#include "ParamTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nvx::test
{

TEST (ProcessorHost, AnswersWhatTheHostAsks)
{
    NuvaroProcessor processor;
    EXPECT_EQ (processor.getName(), "NUVARO X");
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 4.0);
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getBypassParameter(), nullptr);

    EXPECT_EQ (processor.getBusCount (true), 0);
    // Asserted rather than expected, because getBus gives null for a bus that does not exist and
    // the next lines dereference it.
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
}

TEST (ProcessorHost, ProgramsAreTheFactorySounds)
{
    NuvaroProcessor processor;
    const auto& sounds = getFactorySounds();
    ASSERT_EQ (sounds.size(), 684u);
    EXPECT_EQ (processor.getNumPrograms(), 684);
    EXPECT_EQ (processor.getProgramName (0), juce::String (sounds[0].name));
    EXPECT_EQ (processor.getProgramName (683), juce::String (sounds[683].name));
    // The indices just outside 0 to 683 give an empty name.
    EXPECT_TRUE (processor.getProgramName (-1).isEmpty());
    EXPECT_TRUE (processor.getProgramName (684).isEmpty());

    processor.setCurrentProgram (100);
    EXPECT_EQ (processor.getCurrentProgram(), 100);
    EXPECT_EQ (processor.currentName, juce::String (sounds[100].name));
    // Numbers out of range are ignored, not clamped: 684 does not become 683 and -1 does not
    // become 0, so program 100 stays current.
    processor.setCurrentProgram (684);
    processor.setCurrentProgram (-1);
    EXPECT_EQ (processor.getCurrentProgram(), 100);

    // A host may send a new name, but the program keeps the one from the factory table.
    processor.changeProgramName (100, "Renamed");
    EXPECT_EQ (processor.getProgramName (100), juce::String (sounds[100].name));
}

TEST (ProcessorHost, ConstructionLeavesFactorySoundZeroAndSixteenMemories)
{
    NuvaroProcessor processor;
    const auto& sounds = getFactorySounds();

    // The current sound is either a factory row or a memory, and the index that does not apply is
    // -1. HostedProgramTest.cpp meets the opposite pair, memory 3 with factory -1.
    EXPECT_EQ (processor.currentFactory, 0);
    EXPECT_EQ (processor.currentMemory, -1);
    EXPECT_FALSE (processor.soundChanged.load());
    EXPECT_FALSE (processor.isApplyingSound());
    EXPECT_EQ (processor.currentName, juce::String (sounds[0].name));
    EXPECT_EQ (processor.currentCategory, juce::String (sounds[0].category));
    EXPECT_TRUE (processor.isTimerRunning());
    EXPECT_EQ (processor.chordIntervals, (std::vector<int> { 0, 7, 12 }));

    // Row i * 684 / 16, rounded down, spreads the sixteen memories evenly over the table: i = 1
    // gives 42.75, so 42, and i = 15 gives 641.25, so 641. A table of another size moves these
    // rows.
    const int rows[16] = { 0, 42, 85, 128, 171, 213, 256, 299, 342, 384, 427, 470, 513, 555, 598, 641 };
    for (int i = 0; i < 16; ++i)
    {
        SCOPED_TRACE (i);
        const auto& slot = processor.memories[(size_t) i];
        ASSERT_TRUE (slot.sound.isValid());
        EXPECT_TRUE (slot.sound.hasType ("SOUND"));
        EXPECT_EQ (slot.name, juce::String (sounds[(size_t) rows[i]].name));
        // The name is held twice, in the slot and as a property of its SOUND tree, and the two
        // must agree.
        EXPECT_EQ (slot.sound["name"].toString(), juce::String (sounds[(size_t) rows[i]].name));
    }

    for (int channel = 0; channel < 16; ++channel)
        for (int number = 0; number < 128; ++number)
        {
            // Asserts stop at the first wrong entry; with expects, a bad default could report 16 *
            // 128 * 3 = 6144 failures.
            ASSERT_EQ (processor.noteMap[channel][number].load(), -1);
            ASSERT_EQ (processor.ccMap[channel][number].load(), -1);
            ASSERT_EQ (processor.programMap[channel][number].load(), -1);
        }
}

TEST (ProcessorHost, StereoAndMonoOutputsAreTheOnlyLayouts)
{
    NuvaroProcessor processor;
    struct Case { const char* what; juce::AudioChannelSet output; bool accepted; };
    const Case cases[] = {
        { "stereo", juce::AudioChannelSet::stereo(), true },
        { "mono", juce::AudioChannelSet::mono(), true },
        { "disabled", juce::AudioChannelSet::disabled(), false },
        { "LCR", juce::AudioChannelSet::createLCR(), false },
        { "quadraphonic", juce::AudioChannelSet::quadraphonic(), false },
        { "5.1", juce::AudioChannelSet::create5point1(), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::AudioProcessor::BusesLayout layout;
        // One output bus and no input bus, as the processor itself has. JUCE refuses a layout with
        // other bus counts before it asks the processor, so only the channel set decides the cases
        // here.
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted);
    }
}

TEST (ProcessorHost, ParametersMatchTheTableAsTheHostSeesThem)
{
    NuvaroProcessor processor;
    const auto& specs = qor::getParamSpecs();
    const auto& list = processor.getParameters();
    ASSERT_EQ (list.size(), (int) specs.size());
    ASSERT_EQ (list.size(), 139);

    // Index i serves the host's list, the table and rawParameterValues alike, so the three must
    // keep the same order.
    for (size_t i = 0; i < specs.size(); ++i)
    {
        const auto& spec = specs[i];
        SCOPED_TRACE (spec.id);
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (list[(int) i]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterID(), juce::String (spec.id));
        EXPECT_EQ (parameter->getVersionHint(), 1);
        EXPECT_EQ (parameter->getName (100), juce::String (spec.name));
        // Compares addresses, not values: the cached pointer must be the very atomic that the
        // parameter tree updates, or the processor would read a value that no longer moves.
        EXPECT_EQ (processor.rawParameterValues[i], processor.parameters.getRawParameterValue (spec.id));

        const auto& range = parameter->getNormalisableRange();
        switch (spec.kind)
        {
            case qor::ParamKind::floatKind:
            {
                ASSERT_NE (dynamic_cast<juce::AudioParameterFloat*> (parameter), nullptr);
                EXPECT_FLOAT_EQ (range.start, spec.minValue);
                EXPECT_FLOAT_EQ (range.end, spec.maxValue);
                EXPECT_EQ (range.interval, 0.0f);
                // A centre counts only when it lies strictly inside the range. For 0 to 10, a
                // centre of 2 puts 2 at mid travel, while a centre of 0 or 10 leaves the range
                // linear with 5 in the middle.
                const bool skewed = spec.minValue < spec.skewCentre && spec.skewCentre < spec.maxValue;
                const float middle = skewed ? spec.skewCentre : 0.5f * (spec.minValue + spec.maxValue);
                EXPECT_NEAR (range.convertFrom0to1 (0.5f), middle, 1e-4f * (spec.maxValue - spec.minValue));
                if (! skewed)
                {
                    // The midpoint alone would not show a bent curve, so a linear range is checked
                    // at a quarter of its travel too.
                    EXPECT_NEAR (range.convertFrom0to1 (0.25f), spec.minValue + 0.25f * (spec.maxValue - spec.minValue),
                                 1e-4f * (spec.maxValue - spec.minValue));
                }
                break;
            }
            case qor::ParamKind::intKind:
                ASSERT_NE (dynamic_cast<juce::AudioParameterInt*> (parameter), nullptr);
                // The table stores its limits as floats; the cast through int drops any fraction,
                // as an integer parameter can only have whole limits.
                EXPECT_EQ (range.start, (float) (int) spec.minValue);
                EXPECT_EQ (range.end, (float) (int) spec.maxValue);
                break;
            case qor::ParamKind::boolKind:
                ASSERT_NE (dynamic_cast<juce::AudioParameterBool*> (parameter), nullptr);
                break;
            case qor::ParamKind::choiceKind:
            {
                auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter);
                ASSERT_NE (choice, nullptr);
                EXPECT_EQ (choice->choices, spec.choices);
                break;
            }
        }
        // Factory sound 0 is current, so only rows without a reader must sit at their defaults.
        if (! spec.get)
        {
            EXPECT_FLOAT_EQ (processor.rawParameterValues[i]->load(), spec.defaultValue);
        }
    }
}

TEST (ProcessorHost, SkewedRangesPutTheCentreAtMidTravel)
{
    NuvaroProcessor processor;
    auto* cutoff = processor.parameters.getParameter ("cutoff");
    ASSERT_NE (cutoff, nullptr);
    const auto& spec = qor::getParamSpecs()[(size_t) qor::findParamIndex ("cutoff")];
    // A centre at the minimum would make the position 0, whose logarithm is not finite.
    ASSERT_GT (spec.skewCentre, spec.minValue);
    // The skew is log(0.5) / log(position of the centre) by definition of a centred skew.
    const double position = (spec.skewCentre - spec.minValue) / (double) (spec.maxValue - spec.minValue);
    // For example, a centre a quarter of the way up gives log(0.5) / log(0.25) = 0.5, and 0.25 to
    // the power 0.5 is 0.5, which is mid travel.
    EXPECT_NEAR (cutoff->getNormalisableRange().skew, std::log (0.5) / std::log (position), 1e-5);
    EXPECT_NEAR (cutoff->convertFrom0to1 (0.5f), spec.skewCentre, spec.skewCentre * 1e-4);
}

TEST (ProcessorHost, BlocksBeforePreparationAreSilentAndLeaveTheirMidi)
{
    NuvaroProcessor processor;
    juce::AudioBuffer<float> buffer (2, 256);
    // Filled with a signal first, so the silence below can only come from processBlock clearing
    // the buffer.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 256; ++i)
            buffer.setSample (c, i, 0.5f);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);
    EXPECT_EQ (midi.getNumEvents(), 1);
    // The note-on was not taken up either, so no note is left held from before prepareToPlay.
    EXPECT_TRUE (processor.heldNotes.empty());
}

TEST (ProcessorHost, PreparingAgainReplacesEnginesAndStopsNotes)
{
    auto processor = makePreparedProcessor();
    render (*processor, 1024, 512, { { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) } });
    // The note must really sound and be held here, or the checks for silence after the second
    // preparation would prove nothing.
    ASSERT_GT (soundingVoices (*processor, 0), 0);
    ASSERT_EQ (processor->heldNotes.size(), 1u);

    const auto* firstEngine = processor->engines.engines[0].get();
    const auto* firstLayer = processor->performance.get();
    processor->prepareToPlay (44100.0, 256);
    EXPECT_NE (processor->engines.engines[0].get(), firstEngine);
    EXPECT_NE (processor->performance.get(), firstLayer);
    EXPECT_TRUE (processor->heldNotes.empty());
    EXPECT_EQ (soundingVoices (*processor, 0) + soundingVoices (*processor, 1), 0);
    // The block size is now 256, yet the scratch buffer must still hold at least 8192 samples, so
    // its size cannot follow the announced block alone.
    EXPECT_GE (processor->monoScratch.size(), 2u * 4096u);

    const auto out = render (*processor, 512, 256);
    // Exactly zero: neither the old note nor any effect tail may carry over into the new engines.
    EXPECT_EQ (out.getMagnitude (0, 512), 0.0f);
}

} // namespace nvx::test
