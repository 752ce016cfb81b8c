// Raw MIDI bytes into processBlock, with the arpeggiator, the sequencer, the chord memory and
// mono mode switched by the first byte, and the timer's duties run between blocks.
#include "FuzzSupport.h"

#include <array>
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace nvx::fuzz;
    if (size == 0)
        return 0;
    auto& p = processor();
    constexpr int blockSize = 256;
    constexpr int numBlocks = 12;
    // Prepared once: each input ends with everything silenced instead (a prepare per input
    // would cost more than the input itself).
    static const bool prepared = [&p]
    {
        p.setPlayConfigDetails (0, 2, 48000.0, blockSize);
        p.prepareToPlay (48000.0, blockSize);
        return true;
    }();
    (void) prepared;
    const char* const switchIds[] = { "arpon", "seqon", "chordon", "mono" };
    static const auto startingSwitches = [&p, &switchIds]
    {
        std::array<float, 4> values {};
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = p.parameters.getRawParameterValue (switchIds[i])->load();
        return values;
    }();

    const uint8_t switches = data[0];
    for (size_t i = 0; i < 4; ++i)
        p.setParameterById (switchIds[i], (switches >> i) & 1 ? 1.0f : 0.0f);
    if (switches & 16)
        p.startLearn ((switches & 32) ? 1000 : 2);

    // Each event: one byte of time step, then a message read the way a MIDI input reads bytes,
    // running status included.
    size_t at = 1;
    int sample = 0;
    juce::uint8 lastStatus = 0;
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int block = 0; block < numBlocks; ++block)
    {
        juce::MidiBuffer midi;
        while (at + 1 < size)
        {
            const int position = sample + data[at];
            if (position >= (block + 1) * blockSize)
                break;
            sample = position;
            int used = 0;
            const juce::MidiMessage message (data + at + 1, (int) (size - at - 1), used, lastStatus, 0.0, false);
            if (used <= 0)
                break;
            if (message.getRawDataSize() > 0 && message.getRawData()[0] >= 0x80 && message.getRawData()[0] < 0xf0)
                lastStatus = message.getRawData()[0];
            midi.addEvent (message, sample - block * blockSize);
            at += 1 + (size_t) used;
        }
        buffer.clear();
        p.processBlock (buffer, midi);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                require (std::isfinite (buffer.getSample (channel, i)), "the output stays finite");
        p.timerCallback();
    }

    // Silence, and back to the starting sound only when the input changed it.
    juce::MidiBuffer silence;
    silence.addEvent (juce::MidiMessage::allControllersOff (1), 0);
    silence.addEvent (juce::MidiMessage::allSoundOff (1), 0);
    silence.addEvent (juce::MidiMessage::controllerEvent (1, 64, 0), 0);
    p.learnTarget.exchange (-1);
    p.learnedSource.exchange (-1);
    buffer.clear();
    p.processBlock (buffer, silence);
    p.timerCallback();
    if (p.lastLearnedTarget.exchange (-1) >= 0)
        p.clearControllerMap();
    for (size_t i = 0; i < 4; ++i)
        p.setParameterById (switchIds[i], startingSwitches[i]);
    if (p.soundChanged.exchange (false) || stateOf (p) != startingState())
        restoreStartingState (p);
    return 0;
}
