// The audio callback: controller filter, on-screen keys, tempo and position, the block's Patch,
// and rendering in pieces between MIDI events so that each event acts at its own sample.
#include "NuvaroProcessor.h"

#include "SynthEngine.h"

#include <cmath>

namespace nvx
{

namespace
{

int soundingVoices (const SynthEngine& engine)
{
    int count = 0;
    for (const auto& voice : engine.voices)
        if (voice.ampEnv.stage != EnvStage::idle)
            ++count;
    return count;
}

} // namespace

void NuvaroProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    const juce::ScopedNoDenormals noDenormals;
    buffer.clear();

    const int n = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();
    if (performance == nullptr || n <= 0 || numChannels < 1)
        return;

    // Only short messages can be bound or handled. Longer ones (SysEx) mean nothing here and
    // are dropped unread: turning them into a MidiMessage would copy them to the heap. What is
    // left is copied into our own buffer, reserved at prepare: swapping it with the host's would
    // hand that reserve to the host, and the next dense block would grow the host's small one.
    filteredMidi.clear();
    constexpr int eventHeaderBytes = (int) (sizeof (int32_t) + sizeof (uint16_t));
    for (const auto event : midiMessages)
    {
        if (event.numBytes > 3 || filterControllerMessage (event.getMessage()))
            continue;
        if (filteredMidi.data.size() + eventHeaderBytes + event.numBytes <= midiCapacityBytes - onScreenKeyBytes)
            filteredMidi.addEvent (event.data, event.numBytes, event.samplePosition);
    }
    midiMessages.clear();

    onScreenKeys.processNextMidiBuffer (filteredMidi, n);

    // A host that reports a non-finite tempo or position is not believed: the clock would turn NaN.
    double bpm = 120.0;
    double blockStartBeat = nextBlockBeat;
    if (auto* head = getPlayHead())
    {
        if (const auto position = head->getPosition())
        {
            if (const auto hostBpm = position->getBpm())
                bpm = std::isfinite (*hostBpm) ? juce::jlimit (20.0, 400.0, *hostBpm) : currentBpm.load();
            if (position->getIsPlaying())
                if (const auto ppq = position->getPpqPosition())
                    if (std::isfinite (*ppq))
                        blockStartBeat = *ppq;
        }
    }
    if (currentBpm.load (std::memory_order_relaxed) != bpm)
        currentBpm.store (bpm);

    const double beatsPerSample = bpm / 60.0 / sampleRate;
    nextBlockBeat = blockStartBeat + n * beatsPerSample;

    takeSoundSnapshot (bpm);

    // Looked at before they are taken: a locked exchange costs more than the rest of a quiet block's reads.
    const float wheel = uiModWheel.load (std::memory_order_relaxed) != -1.0f ? uiModWheel.exchange (-1.0f) : -1.0f;
    if (wheel >= 0.0f)
        liveControls.modWheel = wheel;
    const float bend = uiPitchWheel.load (std::memory_order_relaxed) != -2.0f ? uiPitchWheel.exchange (-2.0f) : -2.0f;
    if (bend >= -1.0f)
        liveControls.pitchBend = bend;

    // Samples an engine has rendered awake: unchanged over the block when every engine slept
    // through it (or was not rendered), and then every sample written is +0.
    const auto awakeSamples = [this]
    {
        uint64_t total = 0;
        for (const auto& engine : engines.engines)
            if (engine != nullptr)
                total += engine->sampleClock - engine->samplesSlept;
        return total;
    };
    const uint64_t awakeBefore = awakeSamples();
    const bool anyEvents = ! filteredMidi.isEmpty();

    float* const left = buffer.getWritePointer (0);
    float* const right = numChannels > 1 ? buffer.getWritePointer (1) : nullptr;
    const int monoCapacity = (int) monoScratch.size();
    int position = 0;

    const auto renderPiece = [&] (float* l, float* r, int start, int length)
    {
        liveControls.songPositionBeats = blockStartBeat + start * beatsPerSample;
        liveControls.beatsPerSecond = (float) (bpm / 60.0);
        engines.engines[0]->controls = liveControls;
        engines.engines[1]->controls = liveControls;
        performance->scheduleBlock (l, r, length, bpm, liveControls.songPositionBeats);
    };

    // A mono output renders its second channel into monoScratch and folds it in piece by piece,
    // in slices of the scratch size, so even a block longer than the scratch is heard in full.
    const auto renderUntil = [&] (int target)
    {
        if (position >= target)
            return;
        if (right != nullptr)
        {
            renderPiece (left + position, right + position, position, target - position);
        }
        else
        {
            for (int start = position; start < target;)
            {
                const int length = std::min (target - start, monoCapacity);
                std::fill (monoScratch.begin(), monoScratch.begin() + length, 0.0f);
                renderPiece (left + start, monoScratch.data(), start, length);
                for (int i = 0; i < length; ++i)
                    left[start + i] = (left[start + i] + monoScratch[(size_t) i]) * 0.5f;
                start += length;
            }
        }
        position = target;
    };

    for (const auto event : filteredMidi)
    {
        renderUntil (juce::jlimit (0, n, event.samplePosition));
        handleMidiEvent (event.getMessage());
    }
    renderUntil (n);
    filteredMidi.clear();

    // The editor reads each value on its own (DisplayFeed): plain stores, no locked exchanges.
    constexpr auto plain = std::memory_order_relaxed;
    const auto& current = *engines.engines[engines.current];
    for (int i = 0; i < DisplayFeed::monitorSize; ++i)
        displayFeed.voiceMonitor[i].store (current.monitor[i], plain);
    displayFeed.modWheel.store (liveControls.modWheel, plain);
    displayFeed.pitchBend.store (liveControls.pitchBend, plain);
    // A block slept through is all +0, whose peak getMagnitude gives as +0; with no event after
    // the engines looked at their voices, none of them sounds.
    const bool slept = awakeSamples() == awakeBefore;
    displayFeed.activeVoiceCount.store (slept && ! anyEvents ? 0 : soundingVoices (*engines.engines[1]) + soundingVoices (*engines.engines[0]), plain);
    displayFeed.outputPeak.store (slept ? 0.0f : buffer.getMagnitude (0, n), plain);
    displayFeed.songPositionBeats.store (blockStartBeat, plain);
    displayFeed.clockRunning.store (performance->clockRunning, plain);
}

} // namespace nvx
