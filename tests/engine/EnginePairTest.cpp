/*
 * Plays notes through a pair of engines and swaps the current one under them, checking that held
 * notes ring out on the engine that started them. The usual order is prepareToPlay, startNote,
 * render, swapEngines, then endNote. The list of note owners links these calls: it sends a
 * note-off to the right engine after a swap. Expected output comes from a second pair or a lone
 * engine given the same notes, and must match exactly, so the engines have to be deterministic.
 */
#include "AllocationCounter.h"
#include "EnginePair.h"
#include "EngineProbe.h"
#include "SynthEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using nvx::test::anyVoiceSounding;
using nvx::test::heldVoiceNotes;

constexpr float rate = 48000.0f;

struct Stereo
{
    std::vector<float> left, right;
    explicit Stereo (int n) : left ((size_t) n), right ((size_t) n) {}
};

Stereo render (nvx::EnginePair& pair, int n)
{
    // The buffers are new and zeroed on each call, while the engines carry on from where the last
    // block ended.
    Stereo out (n);
    pair.renderEnginePair (out.left.data(), out.right.data(), n);
    return out;
}

float peak (const std::vector<float>& x)
{
    float p = 0.0f;
    for (float v : x)
        p = std::fmax (p, std::fabs (v));
    return p;
}

struct PairFixture : ::testing::Test
{
    nvx::EnginePair pair;
    void SetUp() override { pair.prepareToPlay (rate, 512); }
    // Indexes the engines by fixed position, not by which one is current. prepareToPlay makes new
    // engines, so a reference kept across it would dangle.
    nvx::SynthEngine& engine (int i) { return *pair.engines[i]; }
};

TEST_F (PairFixture, PreparationStartsOnEngineZeroWithReservedLists)
{
    // The note and the swap leave an owner entry and engine 1 current, so the checks below prove a
    // real reset.
    pair.startNote (60, 0.8f);
    pair.swapEngines();
    pair.prepareToPlay (rate, 8192);

    EXPECT_EQ (pair.current, 0);
    EXPECT_TRUE (pair.noteOwners.empty());
    EXPECT_GE (pair.noteOwners.capacity(), 256u);
    EXPECT_GE (pair.scratchLeft.capacity(), 8192u);
    EXPECT_GE (pair.scratchRight.capacity(), 8192u);
    EXPECT_FALSE (anyVoiceSounding (engine (0)));   // new engines: the old notes are gone
    EXPECT_FALSE (anyVoiceSounding (engine (1)));

    // A small block size still reserves at least 4096 samples of scratch.
    nvx::EnginePair small;
    small.prepareToPlay (rate, 64);
    EXPECT_GE (small.scratchLeft.capacity(), 4096u);
}

TEST_F (PairFixture, HeldChordRingsOutWithTheOldSoundThroughAChange)
{
    for (int n : { 60, 64, 67 })
        pair.startNote (n, 0.8f);
    render (pair, 2048);

    pair.swapEngines();
    // Engine 1 is current after the swap; engine 0 keeps its own patch, so the chord's sound does
    // not change.
    engine (1).patch.osc1Level = 0.2f;   // the new sound
    EXPECT_EQ (heldVoiceNotes (engine (0)), (std::vector<int> { 60, 64, 67 }));

    // A new key sounds with the new sound; the chord goes on meanwhile on the old engine.
    pair.startNote (72, 0.8f);
    render (pair, 1024);
    EXPECT_EQ (heldVoiceNotes (engine (0)), (std::vector<int> { 60, 64, 67 }));
    EXPECT_EQ (heldVoiceNotes (engine (1)), (std::vector<int> { 72 }));

    // Releasing the chord ends it where it was started.
    for (int n : { 60, 64, 67 })
        pair.endNote (n);
    EXPECT_TRUE (heldVoiceNotes (engine (0)).empty());
    EXPECT_EQ (heldVoiceNotes (engine (1)), (std::vector<int> { 72 }));
    // The three released notes have left the owner list and 72 remains.
    EXPECT_EQ (pair.noteOwners.size(), 1u);
}

TEST_F (PairFixture, OutputAfterAChangeIsTheOldEngineBitForBitWhileTheNewOneIsSilent)
{
    // The control pair gets the same notes and block sizes but no swap.
    nvx::EnginePair unchanged;
    unchanged.prepareToPlay (rate, 512);
    for (auto* p : { &pair, &unchanged })
    {
        p->startNote (57, 0.9f);
        render (*p, 1000);
    }

    pair.swapEngines();
    for (int block = 0; block < 6; ++block)
    {
        const auto a = render (pair, 333);
        const auto b = render (unchanged, 333);
        ASSERT_EQ (a.left, b.left);
        ASSERT_EQ (a.right, b.right);
    }
    // Two silent outputs would also have matched, so this shows that the note was still sounding.
    EXPECT_GT (peak (render (pair, 512).left), 0.01f);
}

// A block longer than the scratch reserved at prepare: the previous engine goes through it in
// slices of the reserve, as if the block had come in pieces, and nothing allocates.
TEST_F (PairFixture, ABlockLongerThanTheScratchRingsOutThePreviousEngineWithoutAllocating)
{
    nvx::EnginePair pieces;
    pieces.prepareToPlay (rate, 512);
    for (auto* p : { &pair, &pieces })
    {
        p->startNote (57, 0.9f);
        render (*p, 1000);
        p->swapEngines();
    }
    // The slice is the reserved capacity, not the 512 given at preparation. Two slices and 1000
    // more samples make the render take a full, a full and a partial pass.
    const int slice = (int) pair.scratchLeft.capacity();
    ASSERT_EQ ((int) pair.scratchRight.capacity(), slice);
    const int longBlock = 2 * slice + 1000;

    // Allocated before the counter starts, so that the count covers the render call alone.
    Stereo whole (longBlock);
    {
        const nvx::test::AllocationCounter counter;
        pair.renderEnginePair (whole.left.data(), whole.right.data(), longBlock);
        EXPECT_EQ (counter.allocations(), 0);
    }

    Stereo sliced (longBlock);
    for (int start = 0; start < longBlock; start += slice)
        pieces.renderEnginePair (sliced.left.data() + start, sliced.right.data() + start, std::min (slice, longBlock - start));
    EXPECT_EQ (whole.left, sliced.left);
    EXPECT_EQ (whole.right, sliced.right);
    // The last 1000 samples lie in the partial slice; sound there shows the old engine was carried
    // to the end of the block.
    EXPECT_GT (peak (std::vector<float> (whole.left.end() - 1000, whole.left.end())), 0.01f);
}

TEST_F (PairFixture, SilentPreviousEngineAddsNothingAndStandsStill)
{
    pair.swapEngines();   // engine 1 current, engine 0 never sounded
    // The reference is a bare engine with the same single note, so equality also means that the
    // pair adds no gain of its own.
    nvx::SynthEngine alone (rate);
    pair.startNote (64, 0.7f);
    alone.noteOn (64, 0.7f);

    const auto clockBefore = engine (0).sampleClock;
    for (int block = 0; block < 5; ++block)
    {
        const auto a = render (pair, 256);
        Stereo b (256);
        alone.renderEngine (b.left.data(), b.right.data(), 256);
        ASSERT_EQ (a.left, b.left);
        ASSERT_EQ (a.right, b.right);
    }
    EXPECT_GT (peak (render (pair, 256).left), 0.01f);
    // A frozen clock and a render count of zero show that the silent engine is skipped, not
    // rendered and mixed in as zeros.
    EXPECT_EQ (engine (0).sampleClock, clockBefore);
    EXPECT_EQ (engine (0).renderCount, 0u);
}

TEST_F (PairFixture, PreviousEngineStopsRenderingOnceItsTailEnds)
{
    // A short release lets the tail end well within the limit of 200 blocks, about 2.1 s.
    engine (0).patch.ampRelease = 0.01f;
    pair.startNote (60, 0.8f);
    render (pair, 512);
    pair.swapEngines();
    pair.endNote (60);

    for (int i = 0; i < 200 && anyVoiceSounding (engine (0)); ++i)
        render (pair, 512);
    // The loop also stops at its block limit, so the silence has to be confirmed before the render
    // count means anything.
    ASSERT_FALSE (anyVoiceSounding (engine (0)));

    const auto count = engine (0).renderCount;
    render (pair, 512);
    EXPECT_EQ (engine (0).renderCount, count);
}

TEST_F (PairFixture, TwoQuickChangesReleaseTheOldestEnginesNotes)
{
    pair.startNote (60, 0.8f);
    pair.swapEngines();
    pair.startNote (64, 0.8f);
    pair.swapEngines();   // engine 0 becomes current again and drops what it still held

    EXPECT_EQ (pair.current, 0);
    EXPECT_TRUE (heldVoiceNotes (engine (0)).empty());
    // The key list must be emptied along with the voices, or the engine would return to use still
    // believing that 60 is down.
    EXPECT_TRUE (engine (0).heldNotes.empty());
    EXPECT_EQ (heldVoiceNotes (engine (1)), (std::vector<int> { 64 }));
}

TEST_F (PairFixture, NoteOffWithoutOwnerGoesToTheCurrentEngine)
{
    // Bypasses the pair, so no owner is recorded and endNote has to fall back on the current
    // engine.
    engine (0).noteOn (62, 0.8f);   // held there without an owner entry
    pair.endNote (62);
    EXPECT_TRUE (heldVoiceNotes (engine (0)).empty());

    pair.endNote (70);              // not held anywhere: nothing happens
    EXPECT_TRUE (pair.noteOwners.empty());
}

TEST_F (PairFixture, RepeatedNoteEndsOldestOwnerFirst)
{
    pair.startNote (60, 0.8f);
    pair.swapEngines();
    pair.startNote (60, 0.8f);

    // The list now holds 60 twice, for engine 0 and then engine 1. Taking the older entry first
    // ends the old sound and leaves the new one playing.
    pair.endNote (60);
    EXPECT_TRUE (heldVoiceNotes (engine (0)).empty());
    EXPECT_EQ (heldVoiceNotes (engine (1)), (std::vector<int> { 60 }));
    pair.endNote (60);
    EXPECT_TRUE (heldVoiceNotes (engine (1)).empty());
}

TEST_F (PairFixture, FullOwnerListStartsNothingMore)
{
    // Repeated note numbers take an entry each, so the list fills although there are just 128
    // different notes.
    for (int i = 0; i < nvx::EnginePair::noteOwnerCapacity; ++i)
        EXPECT_TRUE (pair.startNote (i % 128, 0.5f));
    // An unchanged counter shows that the refusal comes before the engine sees the note. A note
    // started without an owner could not be traced to its engine after a swap.
    const auto counter = engine (0).noteCounter;
    EXPECT_FALSE (pair.startNote (60, 0.5f));
    EXPECT_EQ (engine (0).noteCounter, counter);
    EXPECT_EQ (pair.noteOwners.size(), (size_t) nvx::EnginePair::noteOwnerCapacity);
}

TEST (EnginePairUnprepared, RendersSilenceAndIgnoresNotes)
{
    nvx::EnginePair pair;
    EXPECT_FALSE (pair.startNote (60, 1.0f));
    pair.endNote (60);
    pair.swapEngines();
    Stereo out (64);
    // Filled with ones so that the zeros afterwards prove that the buffers were overwritten, not
    // merely left alone.
    out.left.assign (64, 1.0f);
    out.right.assign (64, 1.0f);
    pair.renderEnginePair (out.left.data(), out.right.data(), 64);
    EXPECT_EQ (peak (out.left), 0.0f);
    EXPECT_EQ (peak (out.right), 0.0f);
}

} // namespace
