// Prints hashes of the processor's output along scripted sessions: notes, host automation of
// every kind of parameter, bound controllers, macro moves, tempo changes, program changes, a
// state load and a memory recall (the output and the peak and voice count shown of each block), in blocks of 1, 16, odd sizes and 512, mono and stereo. Run it
// before and after a change meant to keep every sample and compare the lists.
//
//   nvx_processor_hashes
#include "SampleHash.h"
#include "NuvaroProcessor.h"
#include "ParamTable.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace
{

// Replays scripted sessions, each through its own processor, and folds what comes out into one
// hash per session. sessions() builds the scripts from Steps, closures that receive the processor,
// the coming block's MIDI buffer and the play head; runSession() fires them just before the block
// they are numbered for. Tempo travels through the play head: a step writes its position, and the
// processor can read it back through getPosition(). Steps and blocks take turns on one thread, so
// a step falls at the same block in each run.
class ScriptedPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return position; }
    PositionInfo position;
};

juce::RangedAudioParameter* parameterOf (nvx::NuvaroProcessor& processor, const char* id)
{
    return processor.parameters.getParameter (id);
}

// Host automation the way JUCE's VST3 wrapper applies it: the value, then the listeners.
void automate (nvx::NuvaroProcessor& processor, const char* id, float normalised)
{
    // A null from the lookup makes the step do nothing and print nothing, so a mistyped id would
    // show only as an unchanged sound.
    if (auto* parameter = parameterOf (processor, id))
        parameter->setValueNotifyingHost (normalised);
}

// A value set without telling the listeners (as a host may, from its own thread).
void setQuietly (nvx::NuvaroProcessor& processor, const char* id, float normalised)
{
    if (auto* parameter = parameterOf (processor, id))
        parameter->setValue (normalised);
}

using Step = std::function<void (nvx::NuvaroProcessor&, juce::MidiBuffer&, ScriptedPlayHead&)>;

// The steps must be in ascending block order and numbered from 0 to blocks - 1. runSession() walks
// them with a single cursor that waits for an exact match, so one step out of order or out of
// range would hold back itself and all those after it.
struct Session
{
    const char* name;
    int blockSize;
    int channels;
    int program;
    std::vector<std::pair<int, Step>> steps;   // before block number
    int blocks;
};

uint64_t runSession (const Session& session)
{
    nvx::NuvaroProcessor processor;
    ScriptedPlayHead head;
    head.position.setBpm (120.0);
    head.position.setIsPlaying (false);
    processor.setPlayHead (&head);
    processor.setCurrentProgram (session.program);
    processor.setRateAndBufferSizeDetails (48000.0, session.blockSize);
    processor.prepareToPlay (48000.0, session.blockSize);

    juce::AudioBuffer<float> buffer (session.channels, session.blockSize);
    juce::MidiBuffer midi;
    SampleHash hash;
    size_t next = 0;
    for (int block = 0; block < session.blocks; ++block)
    {
        // Emptied before the steps run, not after: they add this block's events, and those of the
        // block before must not be played twice.
        midi.clear();
        while (next < session.steps.size() && session.steps[next].first == block)
            session.steps[next++].second (processor, midi, head);
        processor.processBlock (buffer, midi);
        // The channels are hashed one after the other within each block, so the block size shapes
        // the order of the samples in the hash. Rows of different sizes therefore differ even for
        // equal audio; compare a row only with the same row of another run.
        for (int c = 0; c < session.channels; ++c)
            hash.add (buffer.getReadPointer (c), session.blockSize);
        // What the editor is shown of the block: its peak and the voices sounding.
        const float shown[] = { processor.displayFeed.outputPeak.load(), (float) processor.displayFeed.activeVoiceCount.load() };
        hash.add (shown, 2);
    }
    // The head is declared after the processor and so is destroyed first; detaching it here keeps
    // the processor from holding a dangling pointer while it is torn down.
    processor.setPlayHead (nullptr);
    return hash.value;
}

// The keys are captured by value because the step runs long after this call has returned. The
// offset `at` is in samples within the block, not in blocks.
Step notes (std::vector<int> keys, bool on, int at = 0)
{
    return [keys, on, at] (nvx::NuvaroProcessor&, juce::MidiBuffer& midi, ScriptedPlayHead&)
    {
        for (const int key : keys)
            midi.addEvent (on ? juce::MidiMessage::noteOn (1, key, (juce::uint8) 100) : juce::MidiMessage::noteOff (1, key), at);
    };
}

Step call (std::function<void (nvx::NuvaroProcessor&)> f)
{
    return [f] (nvx::NuvaroProcessor& p, juce::MidiBuffer&, ScriptedPlayHead&) { f (p); };
}

Step tempo (double bpm)
{
    return [bpm] (nvx::NuvaroProcessor&, juce::MidiBuffer&, ScriptedPlayHead& head) { head.position.setBpm (bpm); };
}

// The same story told at a given block size: blocks are counted in 512ths of the session.
std::vector<Session> sessions()
{
    std::vector<Session> list;
    const int sizes[] = { 1, 16, 77, 512 };
    for (const int size : sizes)
    {
        // Whole blocks per 512 samples: 512 for size 1, 32 for 16, 1 for 512. For 77 the division
        // gives 6, or 462 samples, so that story runs about a tenth shorter: 720 blocks make 55440
        // samples against 61440 for the others.
        const int scale = 512 / size > 0 ? 512 / size : 1;
        const auto at = [scale] (int blocks512) { return blocks512 * scale; };
        const int total = at (120);

        Session s { "story", size, 2, 5, {}, 0 };
        s.steps.push_back ({ at (0), notes ({ 48, 55, 60, 64 }, true) });
        s.steps.push_back ({ at (4), call ([] (nvx::NuvaroProcessor& p) { automate (p, "cutoff", 0.3f); }) });
        s.steps.push_back ({ at (6), call ([] (nvx::NuvaroProcessor& p) { automate (p, "ftype", 1.0f); }) });
        // Mono goes up and straight back with no block between, so listeners get both changes
        // while the next block meets only the final value.
        s.steps.push_back ({ at (8), call ([] (nvx::NuvaroProcessor& p) { automate (p, "mono", 1.0f); automate (p, "mono", 0.0f); automate (p, "sync", 1.0f); }) });
        s.steps.push_back ({ at (10), call ([] (nvx::NuvaroProcessor& p) { automate (p, "mac1", 0.9f); }) });
        s.steps.push_back ({ at (12), call ([] (nvx::NuvaroProcessor& p) { automate (p, "mac5", 0.1f); automate (p, "mac3", 0.8f); }) });
        s.steps.push_back ({ at (14), call ([] (nvx::NuvaroProcessor& p) { automate (p, "dlymix", 0.5f); automate (p, "dlyfb", 0.6f); }) });
        s.steps.push_back ({ at (16), tempo (90.0) });
        s.steps.push_back ({ at (18), call ([] (nvx::NuvaroProcessor& p) { setQuietly (p, "res", 0.7f); }) });
        s.steps.push_back ({ at (20), call ([] (nvx::NuvaroProcessor& p) { automate (p, "unison", 0.7f); automate (p, "o2semi", 0.6f); }) });
        s.steps.push_back ({ at (22), notes ({ 48, 55, 60, 64 }, false) });
        s.steps.push_back ({ at (26), notes ({ 50, 57, 62 }, true) });
        // A bound controller: heard at once, before any timer tells the host.
        s.steps.push_back ({ at (27), call ([] (nvx::NuvaroProcessor& p) {
                                 // The 20 here is the controller number that the events at 28 and
                                 // 30 send; change them together.
                                 p.assignSource (nvx::firstParameterTarget + qor::findParamIndex ("cutoff"),
                                                 nvx::makeControllerSource (nvx::ControllerSourceKind::controller, 0, 20)); }) });
        s.steps.push_back ({ at (28), [] (nvx::NuvaroProcessor&, juce::MidiBuffer& midi, ScriptedPlayHead&)
                             { midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, 100), 0); } });
        s.steps.push_back ({ at (30), [] (nvx::NuvaroProcessor&, juce::MidiBuffer& midi, ScriptedPlayHead&)
                             { midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, 10), 0); } });
        // Called by hand because no message loop runs here to deliver JUCE timer callbacks. It
        // comes after both controller events, so blocks are hashed with the controller moved and
        // the host not yet told.
        s.steps.push_back ({ at (32), call ([] (nvx::NuvaroProcessor& p) { p.notifyControllerMoves(); }) });
        s.steps.push_back ({ at (34), [] (nvx::NuvaroProcessor&, juce::MidiBuffer& midi, ScriptedPlayHead&)
                             { midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 90), 0); } });
        s.steps.push_back ({ at (36), notes ({ 50, 57, 62 }, false) });
        s.steps.push_back ({ at (40), call ([] (nvx::NuvaroProcessor& p) { p.setCurrentProgram (100); }) });
        s.steps.push_back ({ at (41), notes ({ 60, 67 }, true) });
        // The keys 60 and 67 have been held since 41, so the switch is made under sounding notes,
        // and the tempo change at 52 falls while it is on.
        s.steps.push_back ({ at (50), call ([] (nvx::NuvaroProcessor& p) { automate (p, "arpon", 1.0f); }) });
        s.steps.push_back ({ at (52), tempo (140.0) });
        s.steps.push_back ({ at (60), call ([] (nvx::NuvaroProcessor& p) { automate (p, "arpon", 0.0f); }) });
        s.steps.push_back ({ at (62), notes ({ 60, 67 }, false) });
        // The state is saved, program 300 is loaded over it and the state is put back, all between
        // two blocks. The detour gives the load something to overwrite, and no block is rendered
        // while 300 is selected.
        s.steps.push_back ({ at (66), call ([] (nvx::NuvaroProcessor& p) {
                                 juce::MemoryBlock state;
                                 p.getStateInformation (state);
                                 p.setCurrentProgram (300);
                                 p.setStateInformation (state.getData(), (int) state.getSize()); }) });
        s.steps.push_back ({ at (67), notes ({ 52, 59 }, true) });
        // The recall comes while 52 and 59 are still held; their note-offs follow at 75, after the
        // change.
        s.steps.push_back ({ at (74), call ([] (nvx::NuvaroProcessor& p) { p.recallMemory (3); }) });
        s.steps.push_back ({ at (75), notes ({ 52, 59 }, false) });
        s.steps.push_back ({ at (76), notes ({ 45, 64 }, true) });
        s.steps.push_back ({ at (84), call ([] (nvx::NuvaroProcessor& p) { automate (p, "mac8", 0.0f); automate (p, "m1amt", 0.9f); }) });
        s.steps.push_back ({ at (90), notes ({ 45, 64 }, false) });
        s.steps.push_back ({ at (96), call ([] (nvx::NuvaroProcessor& p) { p.setCurrentProgram (0); }) });
        s.steps.push_back ({ at (97), notes ({ 40 }, true) });
        s.steps.push_back ({ at (110), notes ({ 40 }, false) });
        // The last step is at 110, which leaves ten units, about 5120 samples, for the release to
        // be hashed too.
        s.blocks = total;
        list.push_back (s);

        // Copied once the story is complete, so it has the same steps and length and differs only
        // in name and channel count.
        Session mono = s;
        mono.name = "story mono";
        mono.channels = 1;
        list.push_back (mono);
    }
    return list;
}

} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;
    // The controller map is kept out of the user's folder.
    const auto mapFile = juce::File::createTempFile ("nvx-hash-map.xml");
    // Set before the first processor is constructed in runSession(), so that none starts out with
    // the user's own map.
    nvx::NuvaroProcessor::setControllerMapFileOverride (mapFile);

    for (const auto& session : sessions())
        std::printf ("%-12s %4d samples %d ch  %016llx\n", session.name, session.blockSize, session.channels,
                     (unsigned long long) runSession (session));

    // By now each session's processor has been destroyed, so the override can be cleared and its
    // file deleted with none left using it.
    nvx::NuvaroProcessor::setControllerMapFileOverride ({});
    mapFile.deleteFile();
    return 0;
}
