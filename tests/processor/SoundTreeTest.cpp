/*
 * Checks how a sound is turned into a SOUND tree and read back, and how a factory row becomes the
 * current sound. Most cases first give a processor a distinct sound through setDistinctSound, so
 * that a value left over from before shows up, then apply a tree or a row and compare parameters,
 * steps, chord and names with what is expected. The small builders at the top make trees holding
 * just the part under test. Bad input is checked to be dropped, limited or replaced by a default,
 * and applying a sound to leave isApplyingSound false.
 */
#include "ProcessorHarness.h"
#include "SoundFixtures.h"

#include "FactoryTable.h"
#include "ParamTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace nvx::test
{

namespace
{

// The copy is made while the lock is held, so the caller gets a vector of its own. A SpinLock
// can't be taken twice by one thread, so this must not be called inside a scope that already holds
// performanceLock.
std::vector<int> chordOf (NuvaroProcessor& processor)
{
    const juce::SpinLock::ScopedLockType lock (processor.performanceLock);
    return processor.chordIntervals;
}

// With no PARAMS or SEQ child, applying this tree sets the parameters and steps to their defaults;
// what the text does to the chord can be judged alone.
juce::ValueTree soundWithChord (const juce::String& intervals)
{
    juce::ValueTree sound ("SOUND");
    juce::ValueTree chord ("CHORD");
    chord.setProperty ("intervals", intervals, nullptr);
    sound.appendChild (chord, nullptr);
    return sound;
}

// Properties are added as given and none is filled in, so a case can leave out "i" or pass a value
// as text to reach the reader's handling of it.
juce::ValueTree stepTree (const juce::Identifier& type, std::initializer_list<std::pair<const char*, juce::var>> properties)
{
    juce::ValueTree step (type);
    for (const auto& [name, value] : properties)
        step.setProperty (name, value, nullptr);
    return step;
}

} // namespace

TEST (SoundTree, HoldsNameParametersStepsAndChordInOrder)
{
    NuvaroProcessor processor;
    setDistinctSound (processor, 1);
    const auto sound = processor.soundToTree();

    ASSERT_TRUE (sound.hasType ("SOUND"));
    ASSERT_EQ (sound.getNumProperties(), 3);
    EXPECT_EQ (sound.getPropertyName (0).toString(), "name");
    EXPECT_EQ (sound.getPropertyName (1).toString(), "category");
    EXPECT_EQ (sound.getPropertyName (2).toString(), "format");
    EXPECT_EQ (sound["name"].toString(), processor.currentName);
    EXPECT_EQ (sound["category"].toString(), processor.currentCategory);
    EXPECT_EQ ((int) sound["format"], 1);

    ASSERT_EQ (sound.getNumChildren(), 3);
    const auto params = sound.getChild (0);
    const auto seq = sound.getChild (1);
    const auto chord = sound.getChild (2);
    EXPECT_TRUE (params.hasType ("PARAMS"));
    EXPECT_TRUE (seq.hasType ("SEQ"));
    EXPECT_TRUE (chord.hasType ("CHORD"));

    // The parameter specs, the properties of PARAMS and rawParameterValues share one order: index
    // i is the same parameter in all three. A change to the order of one must be made in the
    // others.
    const auto& specs = qor::getParamSpecs();
    ASSERT_EQ (params.getNumProperties(), (int) specs.size());
    for (size_t i = 0; i < specs.size(); ++i)
    {
        SCOPED_TRACE (specs[i].id);
        EXPECT_EQ (params.getPropertyName ((int) i).toString(), specs[i].id);
        EXPECT_TRUE (params[specs[i].id].isDouble());
        // Exact equality is right here, since widening a float to double loses nothing.
        EXPECT_EQ ((double) params[specs[i].id], (double) processor.rawParameterValues[i]->load());
    }

    // All 64 steps are written, each with its six properties. The "i" repeats the position, and it
    // is what the reader goes by.
    ASSERT_EQ (seq.getNumChildren(), 64);
    const char* stepProperties[] = { "i", "semis", "vel", "gate", "rest", "tie" };
    for (int i = 0; i < 64; ++i)
    {
        const auto step = seq.getChild (i);
        const auto& expected = processor.steps[(size_t) i];
        ASSERT_TRUE (step.hasType ("STEP"));
        ASSERT_EQ (step.getNumProperties(), 6);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ (step.getPropertyName (k).toString(), stepProperties[k]);
        EXPECT_EQ ((int) step["i"], i);
        EXPECT_EQ ((int) step["semis"], expected.semis);
        EXPECT_EQ ((double) step["vel"], (double) expected.vel);
        EXPECT_EQ ((double) step["gate"], (double) expected.gate);
        EXPECT_EQ ((bool) step["rest"], expected.rest);
        EXPECT_EQ ((bool) step["tie"], expected.tie);
    }

    EXPECT_EQ (chord["intervals"].toString(), "-12 4 10 24");

    {
        // The inner scope gives the lock back before soundToTree is called on this same thread.
        const juce::SpinLock::ScopedLockType lock (processor.performanceLock);
        processor.chordIntervals.clear();
    }
    // An empty chord is written as empty text. Read back, such text keeps the loading processor's
    // chord, so an empty chord does not replace another one.
    EXPECT_EQ (processor.soundToTree().getChildWithName ("CHORD")["intervals"].toString(), "");
}

TEST (SoundTree, AppliedToAFreshProcessorGivesTheSameSound)
{
    NuvaroProcessor source;
    setDistinctSound (source, 2);
    const auto expected = captureSound (source);

    NuvaroProcessor target;
    // These two are set to values of their own to show that applySoundTree leaves them alone,
    // while it does raise soundChanged, cleared here for that reason.
    target.currentFactory = 12;
    target.currentMemory = 4;
    target.soundChanged = false;
    target.applySoundTree (source.soundToTree());

    expectSameSound (expected, captureSound (target));
    EXPECT_TRUE (target.soundChanged.load());
    EXPECT_FALSE (target.isApplyingSound());
    EXPECT_EQ (target.currentFactory, 12);
    EXPECT_EQ (target.currentMemory, 4);
}

// Missing parts are not all treated alike: parameters, steps and names go back to defaults, but a
// missing CHORD leaves the chord that was there.
TEST (SoundTree, EmptySoundGivesDefaultsAndKeepsTheChord)
{
    NuvaroProcessor processor;
    setDistinctSound (processor, 3);
    const auto chord = chordOf (processor);

    processor.applySoundTree (juce::ValueTree ("SOUND"));

    const auto& specs = qor::getParamSpecs();
    // The tolerance follows the width of the range, because a value may lose its last bits on the
    // way through the normalised 0 to 1 form. A range 1000 wide allows 0.01.
    for (size_t i = 0; i < specs.size(); ++i)
        EXPECT_NEAR (processor.rawParameterValues[i]->load(), specs[i].defaultValue,
                     1e-5f * (specs[i].maxValue - specs[i].minValue)) << specs[i].id;
    for (const auto& step : processor.steps)
    {
        EXPECT_EQ (step.semis, 0);
        EXPECT_EQ (step.vel, 0.85f);
        EXPECT_EQ (step.gate, 0.6f);
        EXPECT_FALSE (step.rest);
        EXPECT_FALSE (step.tie);
    }
    EXPECT_EQ (chordOf (processor), chord);
    EXPECT_EQ (processor.currentName, "Untitled");
    EXPECT_EQ (processor.currentCategory, "USER");
}

TEST (SoundTree, AnythingButASoundTreeChangesNothing)
{
    NuvaroProcessor processor;
    setDistinctSound (processor, 4);
    const auto before = captureSound (processor);
    processor.soundChanged = false;

    // An invalid tree, the name of a child, the right name in the wrong case and the outer element
    // of a full state: the type must be exactly SOUND.
    const juce::ValueTree foreign[] = { juce::ValueTree(), juce::ValueTree ("PARAMS"), juce::ValueTree ("sound"),
                                        juce::ValueTree ("NUVAROX") };
    for (const auto& tree : foreign)
    {
        SCOPED_TRACE (tree.getType().toString().toStdString());
        processor.applySoundTree (tree);
        expectSameSound (before, captureSound (processor));
        // A refused tree must not mark the sound as changed either, which is why the flag was
        // cleared before the loop.
        EXPECT_FALSE (processor.soundChanged.load());
        EXPECT_FALSE (processor.isApplyingSound());
    }
}

TEST (SoundTree, ChordIntervalsAreReadAsSpaceSeparatedTokens)
{
    juce::StringArray twenty;
    for (int i = 1; i <= 20; ++i)
        twenty.add (juce::String (i));

    struct Case { const char* what; juce::String intervals; std::vector<int> expected; };
    // A token counts if the whole of it is a number with a whole value: "5.0" and "1e1" give 5 and
    // 10, while "7a" and "2.5" are dropped rather than cut to 7 and 2. Accepted values are limited
    // to -36..36, so 40 becomes 36, and numbers too large for an int must be limited before they
    // are narrowed. At most sixteen are taken. If no token counts, the chord stays.
    const Case cases[] = {
        { "doubled space, clamps, a word", "0  4 7 40 -50 x", { 0, 4, 7, 36, -36 } },
        { "digits before letters, a fraction, whole numbers written otherwise", "7a -3 2.5 5.0 1e1 +2", { -3, 5, 10, 2 } },
        { "no number at all keeps the chord", "x 0x7 1,5 - .", { 1, 2 } },
        { "first sixteen of twenty", twenty.joinIntoString (" "), { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 } },
        { "numbers beyond int", "99999999999 -99999999999", { 36, -36 } },
        { "empty keeps the chord", "", { 1, 2 } },
        { "only spaces keep the chord", "   ", { 1, 2 } },
    };
    NuvaroProcessor processor;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        {
            const juce::SpinLock::ScopedLockType lock (processor.performanceLock);
            // Set anew for each case, so that "keeps the chord" means { 1, 2 } and not the result
            // of the case before.
            processor.chordIntervals = { 1, 2 };
        }
        processor.applySoundTree (soundWithChord (c.intervals));
        EXPECT_EQ (chordOf (processor), c.expected);
        // Room for sixteen intervals, the most that are read, must remain after each load, even of
        // a shorter chord; growing up to that count then needs no allocation.
        EXPECT_GE (processor.chordIntervals.capacity(), 16u);
    }

    // A CHORD without the property acts like empty text. The { 1, 2 } expected here is what the
    // last case above left behind, so a case that changes the chord must not be put last.
    juce::ValueTree noIntervals ("SOUND");
    noIntervals.appendChild (juce::ValueTree ("CHORD"), nullptr);
    processor.applySoundTree (noIntervals);
    EXPECT_EQ (chordOf (processor), (std::vector<int> { 1, 2 }));
}

TEST (SoundTree, StepsAreReadByTheirIndex)
{
    const double nan = std::nan ("");
    juce::ValueTree seq ("SEQ");
    // Two entries for step 3: the later one wins, giving 7 semitones. Its velocity of 2.5 is kept
    // as it is, since steps are not limited to a range.
    seq.appendChild (stepTree ("STEP", { { "i", 3 }, { "semis", 5 }, { "vel", 0.5 } }), nullptr);
    seq.appendChild (stepTree ("STEP", { { "i", 3 }, { "semis", 7 }, { "vel", 2.5 }, { "gate", 0.25 },
                                         { "rest", true }, { "tie", true } }), nullptr);
    // Indices run from 0 to 63. Entries with 64, -1 or no index are skipped; a missing index is
    // not taken as 0, or step 0 would end up with 9 semitones.
    seq.appendChild (stepTree ("STEP", { { "i", 64 }, { "semis", 9 } }), nullptr);
    seq.appendChild (stepTree ("STEP", { { "i", -1 }, { "semis", 9 } }), nullptr);
    seq.appendChild (stepTree ("STEP", { { "semis", 9 } }), nullptr);
    // The child's type is not looked at: a NOTE with a valid index sets step 10 like any STEP.
    seq.appendChild (stepTree ("NOTE", { { "i", 10 }, { "semis", -4 } }), nullptr);
    // Numbers may come as text, so "-2" is read. Values that are not finite, whether text, a real
    // NaN or an overflow such as "-1e999", give the defaults 0.85 and 0.6.
    seq.appendChild (stepTree ("STEP", { { "i", 20 }, { "vel", "nan" }, { "gate", "inf" }, { "semis", "-2" } }), nullptr);
    seq.appendChild (stepTree ("STEP", { { "i", 21 }, { "vel", nan }, { "gate", "-1e999" } }), nullptr);
    // An index that is NaN or far beyond int drops the entry, so it has to be tested before it is
    // converted to an integer.
    seq.appendChild (stepTree ("STEP", { { "i", nan }, { "semis", 9 } }), nullptr);
    seq.appendChild (stepTree ("STEP", { { "i", 1e300 }, { "semis", 9 } }), nullptr);
    juce::ValueTree sound ("SOUND");
    sound.appendChild (seq, nullptr);

    NuvaroProcessor processor;
    setDistinctSound (processor, 5);
    processor.applySoundTree (sound);

    const auto& s = processor.steps;
    EXPECT_EQ (s[3].semis, 7);
    EXPECT_EQ (s[3].vel, 2.5f);
    EXPECT_EQ (s[3].gate, 0.25f);
    EXPECT_TRUE (s[3].rest);
    EXPECT_TRUE (s[3].tie);
    EXPECT_EQ (s[10].semis, -4);
    EXPECT_EQ (s[20].semis, -2);
    EXPECT_EQ (s[20].vel, 0.85f);
    EXPECT_EQ (s[20].gate, 0.6f);
    EXPECT_EQ (s[21].vel, 0.85f);
    EXPECT_EQ (s[21].gate, 0.6f);
    for (int i = 0; i < 64; ++i)
    {
        // Step 21 is not left out here, since its bad values must have given plain defaults. The
        // loop also shows that none of the dropped entries, all with 9 semitones, landed anywhere.
        if (i == 3 || i == 10 || i == 20)
            continue;
        SCOPED_TRACE (i);
        EXPECT_EQ (s[(size_t) i].semis, 0);
        EXPECT_EQ (s[(size_t) i].vel, 0.85f);
        EXPECT_FALSE (s[(size_t) i].rest);
    }
}

TEST (SoundTree, ParameterValuesFromOutsideAreLimitedOrTakenAsMissing)
{
    struct Case { const char* what; const char* id; juce::var value; float expected; };
    // An expected value of -1 stands for the parameter's default; the real results here are all 0
    // or more. The line runs between finite and not finite: "1e999" overflows a double and gives
    // the default, while 1e300 is finite and gives the maximum. It must be limited as a double,
    // because as a float it would already be infinite.
    const Case cases[] = {
        { "NaN text", "cutoff", "nan", -1.0f },
        { "infinity text", "res", "inf", -1.0f },
        { "overflowing text", "drive", "1e999", -1.0f },
        { "real NaN", "o2lvl", std::nan (""), -1.0f },
        { "huge", "cutoff", "1e30", 20000.0f },
        { "beyond float", "res", 1e300, 1.0f },
        { "hugely negative", "drive", "-1e300", 0.0f },
        { "in range", "o2lvl", "0.25", 0.25f },
    };
    const auto& specs = qor::getParamSpecs();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        NuvaroProcessor processor;
        setDistinctSound (processor, 6);
        juce::ValueTree params ("PARAMS");
        params.setProperty (c.id, c.value, nullptr);
        // An id that no parameter has must be passed over without disturbing the one beside it.
        params.setProperty ("nosuchparameter", 1.0, nullptr);
        juce::ValueTree sound ("SOUND");
        sound.appendChild (params, nullptr);
        processor.applySoundTree (sound);

        const float expected = c.expected >= 0.0f ? c.expected : specs[(size_t) qor::findParamIndex (c.id)].defaultValue;
        // The relative part allows about 2 at 20000, and the small fixed part keeps a margin where
        // 0 is expected.
        EXPECT_NEAR (plain (processor, c.id), expected, 1e-4f * std::abs (expected) + 1e-6f);
        EXPECT_TRUE (std::isfinite (plain (processor, c.id)));
    }
}

TEST (FactorySound, NearestDelayDivisionKeepsTheEarlierIndexOnATie)
{
    struct Case { const char* what; float beats; int expected; };
    // Beats are seconds times BPM over 60. At 140 BPM 0.375 s is 0.875 beats, 0.125 from both 0.75
    // (index 6) and 1.0 (index 8), so 6 wins. At 70 BPM it is 0.4375, midway between 0.375 (3) and
    // 0.5 (5). Both are exact in a float, so the ties are real. Lengths outside the table go to
    // its shortest or longest entry.
    const Case cases[] = {
        { "0.375 s at 140 BPM: 1/8D and 1/4 tie", 0.375f * 140.0f / 60.0f, 6 },
        { "0.375 s at 70 BPM: 1/16D and 1/8 tie", 0.375f * 70.0f / 60.0f, 3 },
        { "0.375 s at 100 BPM: 1/4T nearest", 0.375f * 100.0f / 60.0f, 7 },
        { "exactly 1/16T", 1.0f / 6.0f, 1 },
        { "exactly 1/1", 4.0f, 11 },
        { "nothing", 0.0f, 0 },
        { "far beyond", 100.0f, 11 },
        { "negative", -1.0f, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (nearestNoteDivision (c.beats), c.expected);
    }
}

TEST (FactorySound, OutsideTheTableChangesNothing)
{
    NuvaroProcessor processor;
    processor.setCurrentProgram (9);
    setDistinctSound (processor, 7);
    const auto before = stateOf (processor);
    // 684 is the first index past the last row, 683, and the int limits would show an index
    // computed with before it is checked.
    for (const int index : { -1, 684, INT_MIN, INT_MAX })
    {
        SCOPED_TRACE (index);
        processor.applyFactorySound (index);
        EXPECT_TRUE (sameState (processor, before));
    }
}

TEST (FactorySound, RecipeValuesClampedDelayFromTempoArpFromTheRow)
{
    // Division lengths in beats, in NoteDivision order.
    const float divisionBeats[12] = { 0.125f, 1.0f / 6.0f, 0.25f, 0.375f, 1.0f / 3.0f, 0.5f,
                                      0.75f, 2.0f / 3.0f, 1.0f, 1.5f, 2.0f, 4.0f };
    const auto& sounds = getFactorySounds();
    const auto& specs = qor::getParamSpecs();
    NuvaroProcessor processor;
    processor.storeMemory (5);

    // Rows whose recipe stores a value outside its parameter's range, to see the clamp (the
    // table may hold none).
    std::vector<int> rows { 0, 29, 237, 300, 417, 418, 560, 683 };
    int outOfRange = 0;
    // Adds up to three rows. The break counts a row once however many of its values are out of
    // range, and a row already listed above is merely tried twice.
    for (size_t index = 0; index < sounds.size() && outOfRange < 3; ++index)
    {
        const auto patch = sounds[index].make();
        for (const auto& spec : specs)
            if (spec.get && (spec.get (patch) < spec.minValue || spec.get (patch) > spec.maxValue))
            {
                rows.push_back ((int) index);
                ++outOfRange;
                break;
            }
    }

    for (const int index : rows)
    {
        SCOPED_TRACE (index);
        // A different sound before each row, so that anything the row fails to set shows as a
        // leftover.
        setDistinctSound (processor, index);
        processor.soundChanged = false;
        processor.applyFactorySound (index);

        const auto& row = sounds[(size_t) index];
        const auto patch = row.make();
        for (size_t i = 0; i < specs.size(); ++i)
        {
            const auto& spec = specs[i];
            // A spec without a getter has no value in the recipe; several of those are checked by
            // name further down.
            if (! spec.get)
                continue;
            const float expected = juce::jlimit (spec.minValue, spec.maxValue, spec.get (patch));
            EXPECT_NEAR (processor.rawParameterValues[i]->load(), expected, 1e-5f * (spec.maxValue - spec.minValue))
                << spec.id;
        }

        const float beats = patch.delayTime * row.tempo / 60.0f;
        int nearest = 0;
        // The strict comparison keeps the earlier index on a tie, as nearestNoteDivision does. The
        // table is not sorted by length (index 3 is 0.375, index 4 a third), so every entry has to
        // be compared.
        for (int d = 1; d < 12; ++d)
            if (std::abs (divisionBeats[d] - beats) < std::abs (divisionBeats[nearest] - beats))
                nearest = d;
        EXPECT_EQ ((int) plain (processor, "dlytime"), nearest);
        EXPECT_EQ (plain (processor, "arpon") > 0.5f, row.arpOn);
        EXPECT_EQ ((int) plain (processor, "arpmode"), row.arpMode);
        EXPECT_EQ ((int) plain (processor, "arpoct"), row.arpOctaves);
        EXPECT_EQ ((int) plain (processor, "arprate"), row.arpRate);
        EXPECT_NEAR (plain (processor, "arpgate"), row.arpGate, 1e-6f);
        EXPECT_NEAR (plain (processor, "arpswing"), row.arpSwing, 1e-6f);

        // Neither the recipe nor the row says anything about these, so they must return to their
        // defaults rather than keep the previous sound's values.
        for (const char* id : { "arplatch", "arpaccent", "seqon", "seqlen", "seqrate", "seqswing", "chordon",
                                "mac1", "mac2", "mac3", "mac4", "mac5", "mac6", "mac7", "mac8" })
            EXPECT_EQ (plain (processor, id), specs[(size_t) qor::findParamIndex (id)].defaultValue) << id;
        for (const auto& step : processor.steps)
            EXPECT_TRUE (step.semis == 0 && step.vel == 0.85f && step.gate == 0.6f && ! step.rest && ! step.tie);
        // Unlike a tree without a CHORD, a factory sound does set the chord, to this fixed one.
        EXPECT_EQ (chordOf (processor), (std::vector<int> { 0, 7, 12 }));
        EXPECT_EQ (processor.currentName, juce::String (row.name));
        EXPECT_EQ (processor.currentCategory, juce::String (row.category));
        // A factory sound also takes over as the current selection and clears the memory slot to
        // -1, whereas applySoundTree leaves both numbers as they were.
        EXPECT_EQ (processor.currentFactory, index);
        EXPECT_EQ (processor.currentMemory, -1);
        EXPECT_TRUE (processor.soundChanged.load());
        EXPECT_FALSE (processor.isApplyingSound());
    }
}

} // namespace nvx::test
