// The processor's threads at work together, for ThreadSanitizer (scripts/test.sh builds this
// program in build/tsan): an audio thread plays notes through the arpeggiator and the sequencer
// and moves a bound controller, a host thread saves the state, and the message thread changes
// sounds, files, memories, learns, steps and the chord, and opens and closes the editor.
#include "FactoryTable.h"
#include "JuceEnvironment.h"
#include "NuvaroProcessor.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace nvx::test
{

namespace
{

constexpr int blockSize = 256;

// Chords up and down with the pedal, a bound controller sweeping, pitch bend and the wheel.
void playOneBlock (NuvaroProcessor& processor, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int block)
{
    midi.clear();
    const int root = 48 + (block * 5) % 24;
    if (block % 8 == 0)
        for (int k = 0; k < 3; ++k)
            midi.addEvent (juce::MidiMessage::noteOn (1, root + 4 * k, (juce::uint8) 100), 10 * k);
    if (block % 8 == 6)
        for (int k = 0; k < 3; ++k)
            midi.addEvent (juce::MidiMessage::noteOff (1, root + 4 * k), 5 * k);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, block % 128), 100);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 8192 + (block % 64) * 64), 120);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, (block * 3) % 128), 130);
    if (block % 50 == 25)
        midi.addEvent (juce::MidiMessage::programChange (1, block % 16), 200);
    if (block % 97 == 0)
        midi.addEvent (juce::MidiMessage::allNotesOff (1), 250);
    buffer.clear();
    processor.processBlock (buffer, midi);
}

} // namespace

TEST (ThreadRace, AudioHostAndMessageThreadsTogether)
{
    TemporaryHome home;
    NuvaroProcessor::setControllerMapFileOverride (home.home.getChildFile ("Controlador.xml"));
    NuvaroProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, blockSize);
    processor.prepareToPlay (48000.0, blockSize);
    processor.assignSource (firstParameterTarget + 0,
                            makeControllerSource (ControllerSourceKind::controller, 0, 74));
    processor.setParameterById ("arpon", 1.0f);
    processor.setParameterById ("seqon", 0.0f);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 }, nonFinite { 0 }, states { 0 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (int block = 0; ! stop.load(); ++block)
        {
            playOneBlock (processor, buffer, midi, block);
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (channel, i)))
                        ++nonFinite;
            ++blocks;
        }
    });
    std::thread host ([&]
    {
        while (! stop.load())
        {
            juce::MemoryBlock state;
            processor.getStateInformation (state);
            ++states;
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    });

    const int numSounds = (int) getFactorySounds().size();
    const auto soundFile = NuvaroProcessor::getUserSoundFolder().getChildFile ("Race.nuvaro");
    for (int round = 0; round < 60; ++round)
    {
        processor.applyFactorySound ((round * 37) % numSounds);
        processor.setParameterById ("seqon", (round / 4) % 2 == 0 ? 1.0f : 0.0f);
        processor.setParameterById ("chordon", (round / 3) % 2 == 0 ? 1.0f : 0.0f);
        if (round % 5 == 0)
        {
            EXPECT_TRUE (processor.saveUserSound ("Race", "TEST"));
            EXPECT_TRUE (processor.loadSoundFile (soundFile));
        }
        processor.storeMemory (round % 16);
        processor.recallMemory ((round * 7) % 16);

        // A learn started, answered or not, and one cancelled as the editor does.
        processor.startLearn (round % 2 == 0 ? round % 16 : firstParameterTarget + 5);
        processor.timerCallback();
        if (round % 3 == 0)
        {
            processor.learnTarget.exchange (-1);
            processor.learnedSource.exchange (-1);
        }

        {
            const juce::SpinLock::ScopedLockType lock (processor.performanceLock);
            auto& step = processor.steps[(size_t) (round % NuvaroProcessor::numSteps)];
            step.semis = round % 12;
            step.rest = round % 7 == 0;
            processor.chordIntervals.assign ({ 0, 3 + round % 2, 7, 12 });
        }
        processor.chordLearnActive = round % 10 == 0;

        if (round % 15 == 0)
        {
            // Deleting the editor tells the processor, as a host's closing does.
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
            EXPECT_NE (editor, nullptr);
        }

        processor.timerCallback();
        std::this_thread::sleep_for (std::chrono::milliseconds (3));
    }
    // Let the audio thread catch the last changes.
    while (blocks.load() < 200)
        std::this_thread::yield();

    stop = true;
    audio.join();
    host.join();
    processor.releaseResources();
    NuvaroProcessor::setControllerMapFileOverride ({});

    EXPECT_EQ (nonFinite.load(), 0);
    EXPECT_GT (states.load(), 0);
}

} // namespace nvx::test
