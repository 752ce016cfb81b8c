#include "ProcessorHarness.h"
#include "Vst3Loader.h"

#include "AllocationCounter.h"

#include "ParamTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

// Blocks longer than the ones prepared for. Through JUCE's VST3 hosting, prepared at 48 kHz with
// 512-sample blocks, the built plug-in is given blocks of 513, 1024 and 8192 samples. It must
// not write outside the host's memory (the sanitizer run checks that), and it must sound as
// the same samples cut into blocks of at most 512 do: notes at their own samples, in tune,
// an arpeggio stepping with the host's transport.
namespace nvx::test
{

namespace
{

constexpr double rate = 48000.0;
constexpr int prepared = 512;
constexpr double bpm = 120.0;

juce::String vst3IdOf (const char* id)
{
    return juce::String ((juce::uint32) juce::String (id).hashCode() & 0x7fffffffu);
}

// The built plug-in with the plain test tone set through the host's parameters (and whatever
// else `adjust` sets on the reference), prepared for 512-sample blocks.
template <typename Adjust>
std::unique_ptr<juce::AudioPluginInstance> loadPrepared (Adjust adjust)
{
    auto plugin = loadVst3Plugin (NVX_VST3_BUNDLE_PATH);
    if (plugin == nullptr)
        return nullptr;

    NuvaroProcessor reference;
    applyPlainTone (reference);
    adjust (reference);
    std::map<juce::String, juce::AudioProcessorParameter*> byId;
    for (auto* parameter : plugin->getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
            byId[hosted->getParameterID()] = parameter;
    for (const auto& spec : qor::getParamSpecs())
        if (const auto found = byId.find (vst3IdOf (spec.id)); found != byId.end())
            found->second->setValueNotifyingHost (reference.parameters.getParameter (spec.id)->getValue());

    plugin->setPlayConfigDetails (0, 2, rate, prepared);
    plugin->prepareToPlay (rate, prepared);
    return plugin;
}

struct Rendered
{
    std::vector<float> left, right;
};

// Plays numSamples in host blocks of the given lengths in turn (the last one repeated), each
// message in the block that holds its sample; with a play head, the host's transport plays at
// 120 BPM from beat 0.
Rendered renderHosted (juce::AudioPluginInstance& plugin, const std::vector<int>& blocks, int numSamples,
                       const std::vector<TimedMessage>& messages, FakePlayHead* head = nullptr)
{
    plugin.setPlayHead (head);
    Rendered out;
    juce::MidiBuffer midi;
    for (int start = 0, k = 0; start < numSamples; ++k)
    {
        const int length = std::min (blocks[(size_t) std::min (k, (int) blocks.size() - 1)], numSamples - start);
        juce::AudioBuffer<float> block (2, length);
        block.clear();
        midi.clear();
        for (const auto& m : messages)
            if (m.sample >= start && m.sample < start + length)
                midi.addEvent (m.message, m.sample - start);
        if (head != nullptr)
        {
            juce::AudioPlayHead::PositionInfo position;
            position.setBpm (bpm);
            position.setIsPlaying (true);
            position.setTimeInSamples (start);
            position.setPpqPosition (start * bpm / 60.0 / rate);
            head->position = position;
        }
        plugin.processBlock (block, midi);
        out.left.insert (out.left.end(), block.getReadPointer (0), block.getReadPointer (0) + length);
        out.right.insert (out.right.end(), block.getReadPointer (1), block.getReadPointer (1) + length);
        start += length;
    }
    plugin.setPlayHead (nullptr);
    return out;
}

// One prepared block, then blocks of longBlock; and the same samples as the host would have
// had to cut them, in pieces of at most the prepared size.
std::vector<int> longBlocks (int longBlock) { return { prepared, longBlock }; }

std::vector<int> preparedPieces (int longBlock, int numSamples)
{
    std::vector<int> pieces { prepared };
    for (int start = prepared; start < numSamples; start += longBlock)
        for (int piece = 0; piece < longBlock; piece += prepared)
            pieces.push_back (std::min (prepared, longBlock - piece));
    return pieces;
}

bool allFinite (const Rendered& r)
{
    return std::all_of (r.left.begin(), r.left.end(), [] (float x) { return std::isfinite (x); })
           && std::all_of (r.right.begin(), r.right.end(), [] (float x) { return std::isfinite (x); });
}

int firstNonZero (const std::vector<float>& x)
{
    const auto found = std::find_if (x.begin(), x.end(), [] (float v) { return v != 0.0f; });
    return found == x.end() ? -1 : (int) (found - x.begin());
}

} // namespace

// Straight into the processor: a block far longer than prepared, while a sound change lets
// the old sound ring out on the other engine, in stereo and mono. Every sample is rendered, the
// old note goes on, the new one starts at its sample, and nothing allocates.
TEST (AudioBlock, ABlockLongerThanPreparedPlaysInFullWithoutAllocating)
{
    constexpr int longBlock = 3 * 4096 + 1000, noteAt = 9000;
    for (const int channels : { 2, 1 })
    {
        SCOPED_TRACE (channels == 2 ? "stereo" : "mono");
        auto processor = makePreparedProcessor (rate, prepared);
        auto& p = *processor;
        render (p, 1024, prepared, { { 0, juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100) } }, channels);
        p.setCurrentProgram (p.getCurrentProgram());
        render (p, prepared, prepared, {}, channels);   // the change is taken up: the old note rings on engine 0
        ASSERT_EQ (p.engines.current, 1);
        ASSERT_GT (soundingVoices (p, 0), 0);

        juce::AudioBuffer<float> block (channels, longBlock);
        juce::MidiBuffer midi;
        midi.ensureSize (1024);
        midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), noteAt);
        {
            const AllocationCounter counter;
            p.processBlock (block, midi);
            EXPECT_EQ (counter.allocations(), 0);
        }

        const auto old = samplesOf (block, 0, 1000, noteAt - 1000);
        EXPECT_GT (rms (old), 0.01);
        EXPECT_NEAR (estimateFrequency (old, rate), 220.0, 1.0);
        const auto tail = samplesOf (block, 0, longBlock - 1000, 1000);
        EXPECT_GT (rms (tail), 0.01);
        EXPECT_GT (soundingVoices (p, 1), 0);
    }
}

TEST (HostedPlugin, BlocksLongerThanPreparedSoundAsTheSameSamplesInPreparedPieces)
{
    ASSERT_TRUE (juce::File (NVX_VST3_BUNDLE_PATH).isDirectory()) << NVX_VST3_BUNDLE_PATH;
    constexpr int numSamples = prepared + 2 * 8192;
    constexpr int noteAt = 700, secondNoteAt = 9000, firstOffAt = 12345;
    const std::vector<TimedMessage> messages = { { noteAt, juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100) },
                                                 { secondNoteAt, juce::MidiMessage::noteOn (1, 76, (juce::uint8) 100) },
                                                 { firstOffAt, juce::MidiMessage::noteOff (1, 69) } };

    for (const int longBlock : { 513, 1024, 8192 })
    {
        SCOPED_TRACE (std::to_string (longBlock) + "-sample blocks");
        auto plugin = loadPrepared ([] (NuvaroProcessor&) {});
        auto reference = loadPrepared ([] (NuvaroProcessor&) {});
        ASSERT_NE (plugin, nullptr);
        ASSERT_NE (reference, nullptr);

        const auto heard = renderHosted (*plugin, longBlocks (longBlock), numSamples, messages);
        const auto expected = renderHosted (*reference, preparedPieces (longBlock, numSamples), numSamples, messages);
        plugin->releaseResources();
        reference->releaseResources();

        ASSERT_TRUE (allFinite (heard));
        EXPECT_TRUE (heard.left == expected.left);
        EXPECT_TRUE (heard.right == expected.right);

        // The note starts at its own sample (the decimation filter delays it by 32 samples at
        // most) and sounds in tune, wherever the block was cut.
        for (const auto* channel : { &heard.left, &heard.right })
        {
            const int first = firstNonZero (*channel);
            EXPECT_GE (first, noteAt);
            EXPECT_LE (first, noteAt + 40);
        }
        const std::vector<float> settled (heard.left.begin() + noteAt + 500, heard.left.begin() + secondNoteAt);
        EXPECT_GT (rms (settled), 0.01);
        EXPECT_NEAR (estimateFrequency (settled, rate), 440.0, 1.0);
        const std::vector<float> second (heard.left.begin() + firstOffAt + 2000, heard.left.end());
        EXPECT_GT (rms (second), 0.01);
        EXPECT_NEAR (estimateFrequency (second, rate), 659.26, 1.5);
    }
}

// The arpeggiator follows the host's song position; in a long block each piece has to see the
// position of its own first sample, or the steps would fall back to the block's start.
TEST (HostedPlugin, ArpeggioInLongBlocksStepsWithTheHostsTransportAsInPreparedPieces)
{
    constexpr int numSamples = prepared + 3 * 8192;
    const std::vector<TimedMessage> chord = { { 100, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) },
                                              { 100, juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100) },
                                              { 100, juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100) } };
    const auto arpeggio = [] (NuvaroProcessor& p)
    {
        p.setParameterById ("arpon", 1.0f);
        p.setParameterById ("arpgate", 0.5f);
    };

    for (const int longBlock : { 1024, 8192 })
    {
        SCOPED_TRACE (std::to_string (longBlock) + "-sample blocks");
        auto plugin = loadPrepared (arpeggio);
        auto reference = loadPrepared (arpeggio);
        ASSERT_NE (plugin, nullptr);
        ASSERT_NE (reference, nullptr);

        FakePlayHead head, referenceHead;
        const auto heard = renderHosted (*plugin, longBlocks (longBlock), numSamples, chord, &head);
        const auto expected = renderHosted (*reference, preparedPieces (longBlock, numSamples), numSamples, chord, &referenceHead);
        plugin->releaseResources();
        reference->releaseResources();

        ASSERT_TRUE (allFinite (heard));
        EXPECT_GT (rms (heard.left), 0.01);
        EXPECT_TRUE (heard.left == expected.left);
        EXPECT_TRUE (heard.right == expected.right);
    }
}

} // namespace nvx::test
