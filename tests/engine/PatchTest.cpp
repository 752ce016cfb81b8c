/*
 * Checks the Patch's starting values and the lists and beat lengths that its choices refer to.
 * Note divisions and sync divisions are tied together by index, and the shared name lists are read
 * under an allocation counter to show that repeated use costs no memory.
 */
#include "AllocationCounter.h"
#include "Patch.h"

#include <gtest/gtest.h>

using namespace qor;

TEST (SoundModel, DefaultPatchHoldsTheModelDefaults)
{
    const Patch p;
    EXPECT_TRUE (p.legato);
    EXPECT_FALSE (p.mono);
    EXPECT_FALSE (p.osc1Supersaw);
    EXPECT_EQ (p.filterPoles, 4);
    EXPECT_EQ (p.unisonVoices, 1);
    EXPECT_EQ (p.subOctave, -1);
    EXPECT_EQ (p.lfo1Wave, (int) LfoShape::triangle);
    EXPECT_EQ (p.lfo2Wave, (int) LfoShape::sine);
    EXPECT_EQ (p.windSync, 12);      // "1 BAR"
    EXPECT_EQ (p.reverseTime, 11);   // "1/2"
    // 0.375 equals a dotted eighth, 0.75 beat, in seconds at 120 BPM.
    EXPECT_FLOAT_EQ (p.delayTime, 0.375f);
    EXPECT_FLOAT_EQ (p.cutoff, 1200.0f);
    EXPECT_FLOAT_EQ (p.osc2Fine, 0.08f);

    for (const auto& slot : p.modSlots)
    {
        EXPECT_EQ (slot.source, 0);
        EXPECT_EQ (slot.destination, 0);
        EXPECT_EQ (slot.amount, 0.0f);
    }
}

TEST (SoundModel, DivisionLengthsInBeats)
{
    // Out-of-range divisions take the nearest end: -3 gives 0 like FREE, and 99 gives 16 like
    // entry 14.
    const struct { int division; float beats; } syncCases[] = {
        { 0, 0.0f }, { -3, 0.0f }, { 14, 16.0f }, { 99, 16.0f }, { 12, 4.0f }, { 13, 8.0f },
        { 1, 0.125f }, { 4, 0.375f }, { 5, 1.0f / 3.0f }, { 8, 2.0f / 3.0f }, { 9, 1.0f }, { 11, 2.0f },
    };
    for (const auto& c : syncCases)
    {
        SCOPED_TRACE (c.division);
        EXPECT_EQ (syncDivisionBeats (c.division), c.beats);
    }

    // Each SyncDivision other than FREE is the NoteDivision of the same text, one place on.
    for (int i = 0; i < 11; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (noteDivisionNames()[i], syncDivisionNames()[i + 1]);
        EXPECT_EQ (noteDivisionBeats[i], syncDivisionBeats (i + 1));
    }
    // Dotted lengths are 1.5 times the plain one, 0.25 x 1.5 = 0.375; triplets are two thirds, 0.5
    // x 2 / 3.
    EXPECT_EQ (noteDivisionBeats[NoteDivision::d1_1], 4.0f);
    EXPECT_EQ (noteDivisionBeats[NoteDivision::d1_16D], 0.375f);
    EXPECT_EQ (noteDivisionBeats[NoteDivision::d1_8T], 1.0f / 3.0f);
}

TEST (SoundModel, SharedChoiceListsAreBuiltOnce)
{
    // Built on first use: once they exist, reading them allocates nothing.
    modSourceNames(); modDestinationNames(); noteDivisionNames(); syncDivisionNames();
    {
        // Counts from here on, so the first calls above must stay outside this block.
        nvx::test::AllocationCounter counter;
        // 11 + 18 + 12 + 15 = 56.
        EXPECT_EQ (modSourceNames().size() + modDestinationNames().size() + noteDivisionNames().size()
                       + syncDivisionNames().size(), 56);
        EXPECT_EQ (counter.allocations(), 0);
    }
    EXPECT_EQ (modSourceNames().size(), 11);
    EXPECT_EQ (modDestinationNames().size(), 18);
    EXPECT_EQ (noteDivisionNames().size(), 12);
    EXPECT_EQ (syncDivisionNames().size(), 15);

    // Pairs enum constants with texts, which catches a list whose order no longer follows its
    // enum.
    EXPECT_EQ (modSourceNames()[ModSource::pitchBend], "PITCH BEND");
    EXPECT_EQ (modDestinationNames()[ModDestination::osc2Level], "OSC2 LEVEL");
    EXPECT_EQ (modDestinationNames()[ModDestination::wtPosition], "WT POSITION");
    EXPECT_EQ (syncDivisionNames()[SyncDivision::bars4], "4 BARS");
    EXPECT_EQ (noteDivisionNames()[NoteDivision::d1_8D], "1/8D");
}
