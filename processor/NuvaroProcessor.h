#pragma once

#include "ControllerTypes.h"
#include "DisplayFeed.h"
#include "MemorySlot.h"
#include "OnScreenKeys.h"

#include "EnginePair.h"
#include "LiveControls.h"
#include "Patch.h"
#include "PerformanceLayer.h"
#include "SeqStep.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace nvx
{

// The plug-in's audio processor: owns every piece of sound state (parameters, current sound,
// memories, pattern, chord, controller map, learn state, engines, performance layer).
// Implemented across the files of processor/, one concern each.
class NuvaroProcessor : public juce::AudioProcessor,
                        public juce::Timer
{
public:
    static constexpr int numMemories = 16;
    // The pattern and the chord are handed to the performance settings whole: their sizes are its.
    static constexpr int numSteps = PerformanceSettings::maxSteps;
    static constexpr int maxChordNotes = PerformanceSettings::chordIntervalCapacity;
    static constexpr int minRenderSamples = 4096;
    static constexpr int timerPeriodMs = 33;
    // Keys held (or sustained) at once, every channel together; beyond it the oldest counts as released.
    static constexpr int heldNoteCapacity = 128;
    // The block's MIDI as kept for rendering: room for thousands of short events, the last part
    // of it only for the on-screen keys. Events of a denser block are dropped, never allocated.
    static constexpr int midiCapacityBytes = 65536;
    static constexpr int onScreenKeyBytes = 4096;

    NuvaroProcessor();
    ~NuvaroProcessor() override;

    // juce::AudioProcessor (Processor.cpp unless noted)
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;   // AudioBlock.cpp
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;                               // PluginEntry.cpp, above the processor and the editor
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;                                                  // StateAndMemories.cpp
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;                   // StateAndMemories.cpp
    void setStateInformation (const void* data, int sizeInBytes) override;             // StateAndMemories.cpp
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // juce::Timer: requests from the audio thread, learn completion (StateAndMemories.cpp)
    void timerCallback() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // Parameters into the engine (Snapshot.cpp)
    qor::Patch snapshotParameters (double bpm) const;       // reads only atomics; any thread
    void updatePerformanceSettings();                       // audio thread
    // Audio thread: the block's sound (Patch and performance settings) as one hand-over, taken
    // only when no sound was being applied while it was read; false when the engines keep theirs.
    bool takeSoundSnapshot (double bpm);
    // Audio thread: records the raw parameter bits and the tempo for soundCache; true when they
    // are the ones recorded last.
    bool recordSoundInputs (double bpm);
    // One parameter row as the engine plays it: a NaN (a host may send one) plays as the row's
    // default and anything else within the row's range, so the conversions to whole numbers and
    // the clamps after it never see a NaN.
    float parameterValue (int row) const;
    bool isApplyingSound() const { return (soundSequence.load() & 1u) != 0; }
    void setParameterById (const juce::String& id, float plainValue);   // message thread

    // MIDI (MidiEvents.cpp), audio thread
    void handleMidiEvent (const juce::MidiMessage& message);
    void processNoteOn (int note, float velocity);
    void processNoteOff (int note);

    // SOUND tree (SoundTree.cpp), message thread
    juce::ValueTree soundToTree();
    void applySoundTree (const juce::ValueTree& sound);
    void applyFactorySound (int index);

    // Memories, files, stepping (StateAndMemories.cpp), message thread
    void storeMemory (int slot);
    void recallMemory (int slot);
    void stepSound (int direction);
    bool loadSoundFile (const juce::File& file);
    bool saveUserSound (const juce::String& name, const juce::String& category);
    // The file saveUserSound writes for that name; File() when the name makes no legal file name.
    static juce::File userSoundFile (const juce::String& name);
    bool importMemoryBank (const juce::File& file);
    bool exportMemoryBank (const juce::File& file);
    static juce::File getUserSoundFolder();

    // Controller map (ControllerMap.cpp), message thread
    void loadControllerMap();
    bool saveControllerMap();                               // false when the file was not written (see controllerMapNotice)
    static juce::File getControllerMapFile();
    static void setControllerMapFileOverride (const juce::File& file);   // tests; an empty File restores the user folder
    void assignSource (ControllerTarget target, ControllerSource source);
    void forgetTarget (ControllerTarget target);
    void clearControllerMap();
    juce::String describeSources (ControllerTarget target) const;
    juce::StringArray describeAssignments() const;

    // Learn and bound controls (Learn.cpp)
    void startLearn (ControllerTarget target);                          // message thread
    bool filterControllerMessage (const juce::MidiMessage& message);    // audio thread
    void postControllerAction (ControllerTarget target);                // audio thread
    void serviceLearn();                                                // timer: completes or cancels a learn
    void notifyControllerMoves();                                       // timer: tells the host what bound controls moved
    // Timer: tells the host of the sounds applied since the last tick, their parameters first
    // when they were set off the message thread (StateAndMemories.cpp).
    void tellHostOfSoundChanges();
    void forgetUntoldSounds();                                          // the host reads the whole sound itself

    // Members in construction order; "audio" ones belong to the audio thread after prepareToPlay.
    juce::AudioProcessorValueTreeState parameters;
    // Held while a whole sound, a memory or the current indices change, and while the state is read:
    // hosts ask for the state from threads of their own. Written on the message thread (or by a
    // host's setStateInformation) only under it; the message thread reads without it.
    juce::CriticalSection stateLock;
    juce::String currentName { "Init" };
    juce::String currentCategory { "INIT" };
    // Atomic: a host reads the program from threads of its own, and JUCE's wrapper from the timer.
    std::atomic<int> currentFactory { -1 };
    std::atomic<int> reportedProgram { 0 };                 // program shown to the host while no factory sound is current
    std::array<MemorySlot, numMemories> memories;
    // Written by the editor and on the message thread, read from other threads (a host's state
    // calls): atomic, like every member the editor shares.
    std::atomic<int> currentMemory { -1 };
    std::atomic<bool> saveToMemoryArmed { false };
    std::array<SeqStep, numSteps> steps {};                 // guarded by performanceLock
    std::vector<int> chordIntervals { 0, 7, 12 };           // guarded by performanceLock
    juce::SpinLock performanceLock;
    std::atomic<bool> chordLearnActive { false };           // set by the editor, read by the audio thread
    std::vector<int> chordCaptureNotes;                     // guarded by performanceLock, at most 16, reserved for them
    DisplayFeed displayFeed;
    OnScreenKeys onScreenKeys;                              // editor writes, audio reads; never waits
    std::atomic<float> uiModWheel { -1.0f };                // -1: no new value
    std::atomic<float> uiPitchWheel { -2.0f };              // -2: no new value
    std::atomic<int> lastTouchedParameter { -1 };
    std::atomic<int> lastLearnedTarget { -1 };
    std::atomic<double> currentBpm { 120.0 };
    EnginePair engines;
    std::unique_ptr<PerformanceLayer> performance;
    double sampleRate = 48000.0;
    double nextBlockBeat = 0.0;                             // audio
    LiveControls liveControls;                              // audio
    bool sustainDown = false;                               // audio
    std::vector<int> sustainedNotes;                        // audio
    std::vector<int> heldNotes;                             // audio
    std::atomic<bool> soundChanged { false };
    std::atomic<int> pendingMemoryRecall { -1 };
    // Odd while a sound is being applied: counted up once before its first parameter changes and
    // once after its last, so a reader that sees the same even count before and after its reads
    // has read one whole sound.
    std::atomic<uint32_t> soundSequence { 0 };
    std::atomic<int16_t> noteMap[16][128];
    std::atomic<int16_t> ccMap[16][128];
    std::atomic<int16_t> programMap[16][128];
    uint8_t lastCcValue[16][128] {};                        // audio
    juce::String controllerMapNotice;                       // message thread: why the map file was not kept, for the
                                                            // line that shows learn results; the editor takes it and empties it
    bool controllerMapUnreadableNoticed = false;            // the unreadable file is reported once per instance
    std::atomic<int> learnTarget { -1 };
    std::atomic<int> learnedSource { -1 };
    std::atomic<int> pendingSoundStep { 0 };
    uint32_t learnStartMs = 0;
    juce::MidiBuffer filteredMidi;                          // audio; ours, never swapped with the host's
    std::vector<float> monoScratch;                         // audio
    std::vector<std::atomic<float>*> rawParameterValues;    // one per parameter-table row
    std::vector<juce::RangedAudioParameter*> rowParameters; // one per parameter-table row
    // Per row, the normalised value a bound controller set on the audio thread that the host has
    // not been told of yet; NaN when none.
    std::vector<std::atomic<float>> controllerMoves;
    // How many rows of controllerMoves hold a move (not NaN): the audio thread counts a row up as
    // it sets it, the timer down as it clears it.
    std::atomic<int> pendingControllerMoves { 0 };
    // The last block's sound and the raw parameter bits and tempo it was made from (audio thread,
    // Snapshot.cpp): a block whose inputs are all the same plays it again instead of rebuilding it.
    struct BlockSoundCache
    {
        std::vector<uint32_t> rawBits;      // one per parameter-table row
        uint64_t bpmBits = 0;
        qor::Patch patch;
        bool valid = false;
    };
    BlockSoundCache soundCache;
    // Per row, a value a sound set off the message thread. JUCE's VST3 wrapper hands such a change
    // only to the next audio block, never to the host's controller (on Linux, with no editor open,
    // a host's own thread is not the plug-in's message thread), so the timer tells the host.
    std::vector<std::atomic<bool>> rowsUntold;
    std::atomic<bool> soundUntold { false };                // a sound was applied that the host has not heard of
    std::function<juce::uint32()> millisecondClock { &juce::Time::getMillisecondCounter };   // learn timing; tests set it

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NuvaroProcessor)
};

// A SOUND tree as applying it reads it (SoundTree.cpp): every number read whole or counted as
// missing (TreeValues.h), every parameter and step resolved, the texts cut to maxSoundTextLength.
struct ReadSound
{
    std::optional<juce::String> name, category;             // none when the tree has none
    std::vector<float> params;                              // one per parameter-table row
    std::array<SeqStep, NuvaroProcessor::numSteps> steps {};
    std::vector<int> intervals;                             // none: the chord playing stays
};

// Names and categories are cut to this many characters. Written into a document, a character
// takes at most ten bytes ("&#1114111;"), so a state of 17 sounds stays far below the size a
// state may have to be read again (maxDocumentBytes).
constexpr int maxSoundTextLength = 256;

juce::String soundText (const juce::var& value);
ReadSound readSound (const juce::ValueTree& sound);
juce::ValueTree soundTreeOf (const ReadSound& read);
// Only what applying the sound would read, so that a kept copy (a memory) saves as small as
// any sound of ours whatever else the tree held; an invalid tree for anything but a SOUND.
juce::ValueTree readableSound (const juce::ValueTree& sound);

// The parameter half of the SOUND tree (SoundTree.cpp).
juce::ValueTree paramsToTree (juce::AudioProcessorValueTreeState& parameters);
void applyParamValues (NuvaroProcessor& processor, const std::vector<float>& values);   // one per row
// The NoteDivision index nearest to a length in beats; an exact tie keeps the earlier index.
int nearestNoteDivision (float beats);

// One "MAP" child per bound cell of a 16 x 128 controller table, in cell order (ControllerMap.cpp).
void appendControllerMapEntries (juce::ValueTree& controller, const char* kindWord, const std::atomic<int16_t>* table);

} // namespace nvx
