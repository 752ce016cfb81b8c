// A block whose inputs did not change plays the last block's sound again rather than building it
// anew. Every road by which the sound can change must still be heard from the block after the
// change: each case drives three processors alike, one of them changed and reusing, one changed
// and made to build the sound every block (as before the reuse), and one left unchanged. The
// reusing one must give the building one's output sample for sample, and the change must be heard.
#include "ProcessorHarness.h"

#include "ControllerTypes.h"
#include "ParamTable.h"
#include "SynthEngine.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>

namespace nvx::test
{

namespace
{

constexpr int blockSize = 64;
constexpr int warmBlocks = 40;      // long enough for the first blocks to be played again
constexpr int heardBlocks = 500;    // two thirds of a second after the change

void automate (NuvaroProcessor& p, const char* id, float plainValue)
{
    auto* parameter = p.parameters.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

struct Road
{
    const char* name;
    std::function<void (NuvaroProcessor&)> setUp;             // before the first block
    std::function<void (NuvaroProcessor&, FakePlayHead&)> change;
    std::function<void (juce::MidiBuffer&)> midiAfter;        // in the first block after the change
    bool midiIsTheChange = false;                             // midiAfter only where the change is made
};

void PrintTo (const Road& road, std::ostream* os) { *os << road.name; }

struct Session
{
    std::unique_ptr<NuvaroProcessor> processor = makePreparedProcessor (48000.0, blockSize, false);
    FakePlayHead head;
    std::vector<float> heard;

    Session()
    {
        juce::AudioPlayHead::PositionInfo position;
        position.setBpm (120.0);
        head.position = position;
        processor->setPlayHead (&head);
    }
    ~Session() { processor->setPlayHead (nullptr); }

    void block (juce::MidiBuffer& midi, bool buildEveryBlock, bool keep)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        if (buildEveryBlock)
            processor->soundCache.valid = false;
        processor->processBlock (buffer, midi);
        midi.clear();
        if (keep)
            for (int c = 0; c < 2; ++c)
                heard.insert (heard.end(), buffer.getReadPointer (c), buffer.getReadPointer (c) + blockSize);
    }
};

void play (Session& run, const Road& road, bool changed, bool buildEveryBlock)
{
    auto& p = *run.processor;
    p.applyFactorySound (5);
    automate (p, "dlymix", 0.4f);
    automate (p, "o2lvl", 0.8f);
    automate (p, "o2semi", 7.0f);
    if (road.setUp)
        road.setUp (p);

    juce::MidiBuffer midi;
    for (const int key : { 48, 55, 60 })
        midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0);
    for (int b = 0; b < warmBlocks; ++b)
        run.block (midi, buildEveryBlock, false);

    if (changed)
        road.change (p, run.head);
    if (road.midiAfter && (changed || ! road.midiIsTheChange))
        road.midiAfter (midi);
    for (int b = 0; b < heardBlocks; ++b)
        run.block (midi, buildEveryBlock, true);
}

// The bound-controller roads write the controller map: it goes to a file of the test's own, not
// into the user folder that other test programs read as they start (they share it under wine).
class SoundReuse : public ::testing::TestWithParam<Road>
{
protected:
    void SetUp() override { NuvaroProcessor::setControllerMapFileOverride (folder.get().getChildFile ("Controlador.xml")); }
    void TearDown() override { NuvaroProcessor::setControllerMapFileOverride ({}); }

    TemporaryFolder folder;
};

} // namespace

TEST_P (SoundReuse, TheBlockAfterAChangeSoundsTheChangedSound)
{
    const auto& road = GetParam();
    Session reusing, building, unchanged;
    play (reusing, road, true, false);
    play (building, road, true, true);
    play (unchanged, road, false, false);

    ASSERT_EQ (reusing.heard.size(), building.heard.size());
    size_t firstDifference = reusing.heard.size();
    for (size_t i = 0; i < reusing.heard.size(); ++i)
        if (std::memcmp (&reusing.heard[i], &building.heard[i], sizeof (float)) != 0)
        {
            firstDifference = i;
            break;
        }
    EXPECT_EQ (firstDifference, reusing.heard.size()) << "the reusing processor missed the change";
    EXPECT_NE (building.heard, unchanged.heard) << "the change is not heard in this case";
}

namespace
{

juce::MidiBuffer noteOn (int key)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0);
    return midi;
}

const int cutoffRow = qor::findParamIndex ("cutoff");
const ControllerSource cc20 = makeControllerSource (ControllerSourceKind::controller, 0, 20);

const Road roads[] = {
    { "FloatAutomated", {}, [] (NuvaroProcessor& p, FakePlayHead&) { automate (p, "cutoff", 300.0f); }, {} },
    { "IntAutomated", {}, [] (NuvaroProcessor& p, FakePlayHead&) { automate (p, "o2semi", 12.0f); }, {} },
    { "ChoiceAutomated", {}, [] (NuvaroProcessor& p, FakePlayHead&) { automate (p, "ftype", 4.0f); }, {} },
    { "BoolAutomated", {}, [] (NuvaroProcessor& p, FakePlayHead&) { automate (p, "sync", 1.0f); }, {} },
    { "MacroMoved", {}, [] (NuvaroProcessor& p, FakePlayHead&) { automate (p, "mac1", 0.05f); }, {} },
    { "MatrixAmountMoved", [] (NuvaroProcessor& p) { automate (p, "m1src", 1.0f); automate (p, "m1dst", 9.0f); },
      [] (NuvaroProcessor& p, FakePlayHead&) { automate (p, "m1amt", 0.9f); }, {} },
    { "TempoChanged", {},
      [] (NuvaroProcessor&, FakePlayHead& head)
      {
          auto position = *head.position;
          position.setBpm (50.0);
          head.position = position;
      },
      {} },
    { "ProgramChanged", {}, [] (NuvaroProcessor& p, FakePlayHead&) { p.setCurrentProgram (300); }, [] (juce::MidiBuffer& m) { m = noteOn (62); } },
    { "StateLoaded", {},
      [] (NuvaroProcessor& p, FakePlayHead&)
      {
          auto other = std::make_unique<NuvaroProcessor>();
          other->applyFactorySound (120);
          juce::MemoryBlock state;
          other->getStateInformation (state);
          p.setStateInformation (state.getData(), (int) state.getSize());
      },
      [] (juce::MidiBuffer& m) { m = noteOn (62); } },
    { "MemoryRecalled", {}, [] (NuvaroProcessor& p, FakePlayHead&) { p.recallMemory (9); }, [] (juce::MidiBuffer& m) { m = noteOn (62); } },
    { "SameSoundLoadedAgain", {},
      [] (NuvaroProcessor& p, FakePlayHead&) { p.applySoundTree (p.soundToTree()); },
      [] (juce::MidiBuffer& m) { m = noteOn (62); } },
    { "BoundControllerMoved",
      [] (NuvaroProcessor& p) { p.assignSource (firstParameterTarget + cutoffRow, cc20); },
      [] (NuvaroProcessor&, FakePlayHead&) {},
      [] (juce::MidiBuffer& m) { m.addEvent (juce::MidiMessage::controllerEvent (1, 20, 5), 0); }, true },
    { "BoundControllerMovedThenToldToTheHost",
      [] (NuvaroProcessor& p) { p.assignSource (firstParameterTarget + cutoffRow, cc20); },
      [] (NuvaroProcessor& p, FakePlayHead&)
      {
          juce::MidiBuffer midi;
          midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, 5), 0);
          juce::AudioBuffer<float> buffer (2, blockSize);
          p.processBlock (buffer, midi);
          p.notifyControllerMoves();
      },
      {} },
    { "ArpeggiatorSwitchedOn", {}, [] (NuvaroProcessor& p, FakePlayHead&) { automate (p, "arpon", 1.0f); },
      [] (juce::MidiBuffer& m) { m = noteOn (62); } },
    { "StepsEdited",
      [] (NuvaroProcessor& p) { automate (p, "seqon", 1.0f); },
      [] (NuvaroProcessor& p, FakePlayHead&)
      {
          const juce::SpinLock::ScopedLockType lock (p.performanceLock);
          for (auto& step : p.steps)
              step.semis += 5;
      },
      {} },
    { "ChordIntervalsEdited",
      [] (NuvaroProcessor& p) { automate (p, "chordon", 1.0f); },
      [] (NuvaroProcessor& p, FakePlayHead&)
      {
          const juce::SpinLock::ScopedLockType lock (p.performanceLock);
          p.chordIntervals = { 0, 4, 9 };
      },
      [] (juce::MidiBuffer& m) { m = noteOn (64); } },
    { "PreparedAgainWithTheArpeggiatorOn", {},
      [] (NuvaroProcessor& p, FakePlayHead&)
      {
          automate (p, "arpon", 1.0f);
          juce::AudioBuffer<float> buffer (2, blockSize);
          juce::MidiBuffer midi;
          p.processBlock (buffer, midi);
          p.prepareToPlay (48000.0, blockSize);
      },
      [] (juce::MidiBuffer& m) { m = noteOn (62); } },
};

} // namespace

INSTANTIATE_TEST_SUITE_P (Roads, SoundReuse, ::testing::ValuesIn (roads),
                          [] (const ::testing::TestParamInfo<Road>& road) { return std::string (road.param.name); });

} // namespace nvx::test
