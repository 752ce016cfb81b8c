/*
 * Checks how parameter values become what the synth works with. Tests set knobs through
 * setParameterById, then read either the struct returned by snapshotParameters, where macros and
 * tempo have been applied, or the performance settings refreshed by updatePerformanceSettings. The
 * parameter table links the two sides: its entries carry an id and, for some, a getter that reads
 * the matching snapshot field. Knob values stay apart from the results, so a macro can be moved
 * back without losing the sound.
 */
#include "ProcessorHarness.h"

#include "ParamTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nvx::test
{

namespace
{

// k runs from 1 to 8, giving "mac1" to "mac8". A value of 0.5 is the centre, where a macro changes
// nothing; 0 and 1 are its ends.
void setMacro (NuvaroProcessor& processor, int k, float value)
{
    processor.setParameterById ("mac" + juce::String (k), value);
}

} // namespace

TEST (ParameterSnapshot, CentredMacrosLeaveTheKnobValues)
{
    NuvaroProcessor processor;
    processor.setCurrentProgram (300);
    const auto p = processor.snapshotParameters (120.0);
    const auto& specs = qor::getParamSpecs();
    for (size_t i = 0; i < specs.size(); ++i)
    {
        // Entries without a getter have no snapshot field to compare.
        if (! specs[i].get)
            continue;
        // rawParameterValues follows the order of the table, so one index serves both; a
        // reordering of either would show up here under the id.
        SCOPED_TRACE (specs[i].id);
        // A writer followed by its reader gives back the knob's plain value.
        EXPECT_NEAR (specs[i].get (p), processor.rawParameterValues[i]->load(), 1e-5f);
    }
}

TEST (ParameterSnapshot, MacrosFollowTheirTable)
{
    NuvaroProcessor processor;
    processor.applySoundTree (juce::ValueTree ("SOUND"));
    // Each macro acts on these starting values, so the expected results below follow from them.
    // Some lie close enough to a limit for the macro to reach it.
    const std::pair<const char*, float> base[] = {
        { "cutoff", 1200.0f }, { "air", 1.0f }, { "warmth", -2.0f }, { "lfo1filt", 2.0f }, { "motdepth", 0.4f },
        { "revmix", 0.3f }, { "dlymix", 0.2f }, { "aa", 0.01f }, { "fa", 0.02f }, { "unispread", 0.6f },
        { "unidet", 0.1f }, { "drive", 0.3f }, { "mdrive", 0.2f }, { "envamt", 2.0f }, { "res", 0.5f },
    };
    for (const auto& [id, value] : base)
        processor.setParameterById (id, value);

    // A macro scales some fields and shifts others. Cutoff 1200 becomes 4800 or 300, a factor of 4
    // either way. The lfo amount of 2 is scaled below the centre (0.25 halves it, 0 silences it)
    // but gains 1.5 at full, giving 3.5. Shifts stop at the range ends: motion depth 0.4 - 0.5
    // gives 0, not -0.1, and spread 0.6 + 0.5 gives 1, not 1.1.
    struct Case { const char* what; int macro; float value; const char* field; float expected; };
    const Case cases[] = {
        { "bright up: cutoff x4", 1, 1.0f, "cutoff", 4800.0f },
        { "bright up: air +4", 1, 1.0f, "air", 5.0f },
        { "bright down: cutoff /4", 1, 0.0f, "cutoff", 300.0f },
        { "bright down: air -4", 1, 0.0f, "air", -3.0f },
        { "warmth up +6", 2, 1.0f, "warmth", 4.0f },
        { "warmth down -6", 2, 0.0f, "warmth", -8.0f },
        { "motion off: lfo scaled to 0", 3, 0.0f, "lfo1filt", 0.0f },
        { "motion quarter: lfo halved", 3, 0.25f, "lfo1filt", 1.0f },
        { "motion full: lfo + 1.5", 3, 1.0f, "lfo1filt", 3.5f },
        { "motion full: depth + 0.5", 3, 1.0f, "motdepth", 0.9f },
        { "motion off: depth - 0.5", 3, 0.0f, "motdepth", 0.0f },
        { "space full: reverb + 0.35", 4, 1.0f, "revmix", 0.65f },
        { "space full: delay + 0.25", 4, 1.0f, "dlymix", 0.45f },
        { "space off: delay - 0.25", 4, 0.0f, "dlymix", 0.0f },
        { "attack full: x8", 5, 1.0f, "aa", 0.08f },
        { "attack full: filter x8", 5, 1.0f, "fa", 0.16f },
        { "attack off: /8 within 1 ms", 5, 0.0f, "aa", 0.00125f },
        { "width full: spread + 0.5", 6, 1.0f, "unispread", 1.0f },
        { "width full: detune x2", 6, 1.0f, "unidet", 0.2f },
        { "width off: detune /2", 6, 0.0f, "unidet", 0.05f },
        { "grit full: drive + 0.4", 7, 1.0f, "drive", 0.7f },
        { "grit off: multidrive - 0.4", 7, 0.0f, "mdrive", 0.0f },
        { "depth full: env x2", 8, 1.0f, "envamt", 4.0f },
        { "depth full: res + 0.2", 8, 1.0f, "res", 0.7f },
        { "depth off: env / 2", 8, 0.0f, "envamt", 1.0f },
    };
    const auto& specs = qor::getParamSpecs();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The processor is shared by all cases, so the macro moved by the previous one must return
        // to the centre first; otherwise two macros would act at once.
        for (int k = 1; k <= 8; ++k)
            setMacro (processor, k, 0.5f);
        setMacro (processor, c.macro, c.value);
        const auto p = processor.snapshotParameters (120.0);
        // The field must name a table entry that has a getter, as neither is checked before use.
        const auto& spec = specs[(size_t) qor::findParamIndex (c.field)];
        // The tolerance grows with results above 1 and is fixed below: 0.48 for a cutoff of 4800,
        // but 0.0001 for an attack of 0.00125 s.
        EXPECT_NEAR (spec.get (p), c.expected, 1e-4f * std::max (1.0f, std::abs (c.expected)));
    }
}

TEST (ParameterSnapshot, MacroResultsStayInsideTheParameterRanges)
{
    NuvaroProcessor processor;
    processor.applySoundTree (juce::ValueTree ("SOUND"));
    processor.setParameterById ("cutoff", 8000.0f);
    processor.setParameterById ("aa", 5.0f);
    processor.setParameterById ("lfo1filt", 3.0f);
    // Each macro would overshoot: cutoff 8000 * 4 = 32000 stops at 20000, attack 5 * 8 = 40 stops
    // at 10, and the lfo amount 3 + 1.5 = 4.5 stops at 4.
    setMacro (processor, 1, 1.0f);
    setMacro (processor, 5, 1.0f);
    setMacro (processor, 3, 1.0f);
    const auto p = processor.snapshotParameters (120.0);
    EXPECT_FLOAT_EQ (p.cutoff, 20000.0f);
    EXPECT_FLOAT_EQ (p.ampAttack, 10.0f);
    EXPECT_FLOAT_EQ (p.lfo1ToCutoff, 4.0f);
    // The knobs themselves never move.
    EXPECT_FLOAT_EQ (plain (processor, "cutoff"), 8000.0f);
}

TEST (ParameterSnapshot, DelayTimeComesFromTheDivisionAndTheTempo)
{
    NuvaroProcessor processor;
    // Seconds are beats * 60 / BPM, limited to 0.01 to 2. At 120 BPM, 1/8D is 0.75 beats, so 0.375
    // s; at 20 BPM it would be 2.25 s and is cut to 2. A tempo below 20 is raised to 20 first, so
    // 1/32 at 10 BPM gives 0.375 s instead of 0.75. At 1000 BPM the same division comes to 0.0075
    // s and is lifted to 0.01.
    struct Case { const char* what; int division; double bpm; float seconds; };
    const Case cases[] = {
        { "1/8D at 120", 6, 120.0, 0.375f },
        { "1/8D at 20 clamps to 2 s", 6, 20.0, 2.0f },
        { "1/32 at 400", 0, 400.0, 0.125f * 60.0f / 400.0f },
        { "10 BPM counts as 20", 0, 10.0, 0.125f * 60.0f / 20.0f },
        { "1/4 at 90", 8, 90.0, 60.0f / 90.0f },
        { "1/16T at 120", 1, 120.0, (1.0f / 6.0f) * 0.5f },
        { "1/1 at 200", 11, 200.0, 1.2f },
        { "1/32 at 1000 stays above 10 ms", 0, 1000.0, 0.01f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The parameter holds the index of a division, not a time; seconds exist only in the
        // snapshot.
        processor.setParameterById ("dlytime", (float) c.division);
        EXPECT_NEAR (processor.snapshotParameters (c.bpm).delayTime, c.seconds, 1e-6f);
    }
}

TEST (ParameterSnapshot, SetParameterByIdSnapsToTheRange)
{
    NuvaroProcessor processor;
    processor.setParameterById ("cutoff", 50000.0f);
    EXPECT_FLOAT_EQ (plain (processor, "cutoff"), 20000.0f);
    processor.setParameterById ("cutoff", -5.0f);
    EXPECT_FLOAT_EQ (plain (processor, "cutoff"), 20.0f);
    // Stepped parameters round to the nearest step, not down: 2.6 becomes 3 and 3.4 becomes 3. A
    // switch does the same, so 0.7 is on.
    processor.setParameterById ("arpoct", 2.6f);
    EXPECT_FLOAT_EQ (plain (processor, "arpoct"), 3.0f);
    processor.setParameterById ("arpmode", 3.4f);
    EXPECT_FLOAT_EQ (plain (processor, "arpmode"), 3.0f);
    processor.setParameterById ("arpon", 0.7f);
    EXPECT_FLOAT_EQ (plain (processor, "arpon"), 1.0f);

    // An unknown id and a value that is not a number must both be ignored. A stored NaN would fail
    // the comparison, since it equals nothing, not even itself.
    const float before = plain (processor, "res");
    processor.setParameterById ("nosuchparameter", 1.0f);
    processor.setParameterById ("res", std::nanf (""));
    EXPECT_FLOAT_EQ (plain (processor, "res"), before);
}

TEST (PerformanceSettings, FollowTheParametersEachBlock)
{
    auto processor = makePreparedProcessor();
    processor->setParameterById ("seqon", 1.0f);
    processor->setParameterById ("arplatch", 1.0f);
    processor->setParameterById ("seqlen", 12.0f);
    processor->setParameterById ("seqrate", 2.0f);
    processor->setParameterById ("arprate", 11.0f);
    processor->setParameterById ("arpoct", 3.0f);
    processor->setParameterById ("chordon", 1.0f);
    // Called by hand in place of a rendered block, so the settings can be read without any audio.
    processor->updatePerformanceSettings();

    const auto& s = processor->performance->settings;
    EXPECT_TRUE (s.seqOn);
    EXPECT_TRUE (s.arpLatch);
    // No parameter of its own was set for this: "arplatch" latches the arpeggiator and the
    // sequencer together.
    EXPECT_TRUE (s.seqLatch);
    EXPECT_EQ (s.seqLength, 12);
    // Rates are division indices turned into beats: 2 gives a quarter of a beat and 11 gives four
    // beats, the same 1/1 as in the delay test.
    EXPECT_FLOAT_EQ (s.seqStepBeats, 0.25f);
    EXPECT_FLOAT_EQ (s.arpStepBeats, 4.0f);
    EXPECT_EQ (s.arpOctaves, 3);
    EXPECT_TRUE (s.chordOn);
}

TEST (PerformanceSettings, StepsAndChordWaitWhileTheEditorHoldsTheLock)
{
    auto processor = makePreparedProcessor();
    {
        // Stands in for an editor in the middle of a change. The update runs on this same thread,
        // so it has to try the lock and go on without it; waiting would hang the test.
        const juce::SpinLock::ScopedLockType editing (processor->performanceLock);
        processor->steps[5].semis = 7;
        processor->steps[63].rest = true;
        processor->chordIntervals = { 0, 4, 7, 11 };
        processor->updatePerformanceSettings();
        processor->updatePerformanceSettings();
    }
    // The edits are already in the processor, but the performance keeps its former steps and the
    // chord 0, 7, 12 rather than reading data that may be half written.
    EXPECT_EQ (processor->performance->settings.steps[5].semis, 0);
    EXPECT_EQ (processor->performance->settings.chordIntervals, (std::vector<int32_t> { 0, 7, 12 }));

    // One update after the lock is free brings in everything. The two attempts that failed must
    // therefore not have marked the edits as taken, or they would be lost here.
    processor->updatePerformanceSettings();
    EXPECT_EQ (processor->performance->settings.steps[5].semis, 7);
    EXPECT_TRUE (processor->performance->settings.steps[63].rest);
    EXPECT_EQ (processor->performance->settings.chordIntervals, (std::vector<int32_t> { 0, 4, 7, 11 }));
}

} // namespace nvx::test
