// Drives an idle instance for callgrind (bench/idle-block-cost.sh): one note played and released,
// its tails left to end, then the given number of idle blocks of the given size.
//
//   nvx_idle_blocks <block size> <idle blocks> [factory sound, default 0; -1 every parameter at its default]
#include "NuvaroProcessor.h"
#include "SynthEngine.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>

// Clamps the arguments to a block size of at least 1 and an idle count of at least 0, then warms
// up a single processor at a fixed 512 samples, whatever size was asked for. The idle loop reuses
// that processor and the emptied MIDI buffer with a second audio buffer of the requested size. The
// closing line prints the loop's peak beside the voice count and effect settings, which shows
// whether the instance really was idle.
int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf (stderr, "usage: nvx_idle_blocks <block size> <idle blocks> [sound]\n");
        return 2;
    }
    const int blockSize = std::max (1, std::atoi (argv[1]));
    const int idleBlocks = std::max (0, std::atoi (argv[2]));
    const int sound = argc > 3 ? std::atoi (argv[3]) : 0;

    const juce::ScopedJuceInitialiser_GUI juce;
    constexpr double sampleRate = 48000.0;
    constexpr int hostBlock = 512;
    nvx::NuvaroProcessor processor;
    if (sound >= 0)
        processor.setCurrentProgram (sound);
    else
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
    // The larger of the two sizes is declared because both are used: 16 prepares for 512, 1024 for
    // 1024.
    processor.setRateAndBufferSizeDetails (sampleRate, std::max (blockSize, hostBlock));
    processor.prepareToPlay (sampleRate, std::max (blockSize, hostBlock));

    juce::AudioBuffer<float> warm (2, hostBlock);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    processor.processBlock (warm, midi);
    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    processor.processBlock (warm, midi);
    midi.clear();
    // 120 x 48000 / 512 gives 11250 blocks, two minutes of audio. The MIDI buffer is already
    // empty, so the note-off is not sent again.
    for (int i = 0; i < (int) (120.0 * sampleRate / hostBlock); ++i)
        processor.processBlock (warm, midi);

    juce::AudioBuffer<float> buffer (2, blockSize);
    float peak = 0.0f;
    for (int i = 0; i < idleBlocks; ++i)
    {
        processor.processBlock (buffer, midi);
        peak = std::max (peak, buffer.getMagnitude (0, blockSize));
    }
    const auto& p = processor.engines.engines[processor.engines.current]->patch;
    std::printf ("idle peak %g, voices %d; chorus %d, delay %g, reverb %g, reverse %g, motion %g, wind %g\n", (double) peak,
                 processor.displayFeed.activeVoiceCount.load(), (int) p.chorusMode, (double) p.delayMix, (double) p.reverbMix,
                 (double) p.reverseMix, (double) p.motionDepth, (double) p.windLevel);
    return 0;
}
