/*
 * Exercises the ADVANCED page of a panel built over a real processor: its layout, chord learning
 * and presets, clearing and paging the steps, a rendered picture, and which component a click
 * reaches. The tests press a chip by calling its onClick directly, then read the outcome from the
 * processor's fields and parameters or from the panel's labels. The chord and the steps are shared
 * state under performanceLock, so a test that touches them takes that lock and lets go of it
 * before it clicks a chip or plays a block.
 */
#include "EditorFixtures.h"
#include "TemporaryHome.h"
#include "ValueTexts.h"

#include <gtest/gtest.h>

namespace nvx::test
{
namespace
{

// Googletest builds a new fixture for each test, so parameters, chord and steps set by one test
// never reach the next.
class AdvancedPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The same 512 samples per block that play() hands over.
        processor.prepareToPlay (48000.0, 512);
    }

    void TearDown() override { processor.releaseResources(); }

    Panel& panel() { return *editor.panel; }

    // Null when no knob carries the id, so a caller asserts on the result before using it.
    Knob* knob (const juce::String& id)
    {
        for (auto& k : panel().knobs)
            if (k->parameterId == id)
                return k.get();
        return nullptr;
    }

    // One audio block with these note-ons, as a host would deliver them.
    void play (std::initializer_list<int> notes)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        // Successive sample offsets keep the notes in order within the block: { 48, 52, 55 }
        // arrives at samples 0, 1 and 2. No note-offs are sent, so the keys stay down from one
        // call to the next.
        int at = 0;
        for (int note : notes)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), at++);
        processor.processBlock (buffer, midi);
    }

    // Returns a copy made under the lock, so that the caller compares without holding it. SpinLock
    // is not re-entrant: calling this with the lock already held would hang.
    std::vector<int> chord()
    {
        const juce::SpinLock::ScopedLockType lock (processor.performanceLock);
        return processor.chordIntervals;
    }

    // The plain value, not the normalised one: a switch reads 0 or 1. An unknown id gives a null
    // pointer, which is dereferenced here.
    float raw (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); }

    // Members are built in this order and destroyed in reverse: home is in place before the
    // processor is constructed, and the editor goes before the processor it was given.
    TemporaryHome home;
    NuvaroProcessor processor;
    EditorStandIn editor { processor, nullptr, Panel::Contents::everything };
};

TEST_F (AdvancedPage, ControlsWhereTheLayoutPutsThem)
{
    auto& page = *panel().advancedPage;
    // In the panel's coordinates, while the bounds of the controls below are relative to the page:
    // "veltoa" at (28, 50) lies at (110, 152) on the panel.
    EXPECT_EQ (page.getBounds(), juce::Rectangle<int> (82, 102, 1436, 690));
    EXPECT_FALSE (page.isVisible());
    EXPECT_EQ (page.getParentComponent(), &panel());

    struct Case { const char* id; juce::Rectangle<int> bounds; };
    const Case knobs[] = {
        { "veltoa", { 28, 50, 122, 72 } },    { "unispread", { 516, 50, 122, 72 } }, { "volume", { 516, 124, 122, 72 } },
        { "lfo2rate", { 680, 90, 110, 78 } }, { "vibdelay", { 900, 90, 110, 78 } },  { "dlyfb", { 1052, 50, 71, 72 } },
        { "rvsfb", { 1319, 124, 89, 72 } },   { "arpgate", { 560, 338, 177, 78 } },  { "seqlen", { 28, 508, 72, 74 } },
        { "seqswing", { 28, 578, 72, 74 } },
    };
    for (const auto& c : knobs)
    {
        SCOPED_TRACE (c.id);
        auto* k = knob (c.id);
        ASSERT_NE (k, nullptr);
        EXPECT_EQ (k->getParentComponent(), &page);
        EXPECT_EQ (k->getBounds(), c.bounds);
        EXPECT_NE (k->parameter, nullptr);
    }
    // Counts by direct parent, so a control added to or lost from the page shows up even if the
    // table above does not list it: 27 knobs, ten of them in the table.
    int onPage = 0;
    for (auto& k : panel().knobs)
        onPage += k->getParentComponent() == &page;
    EXPECT_EQ (onPage, 10 + 3 + 9 + 3 + 2);

    // An assertion rather than an expectation, as the loop indexes eight rows.
    ASSERT_EQ (panel().advancedMatrixRows.size(), 8);
    for (int i = 0; i < 8; ++i)
    {
        auto* row = panel().advancedMatrixRows[i];
        EXPECT_EQ (row->row, i);
        EXPECT_TRUE (row->compact);
        // Rows 22 high at a pitch of 24 leave a gap of 2; row 7 starts at 262 + 168 = 430.
        EXPECT_EQ (row->getBounds(), juce::Rectangle<int> (28, 262 + 24 * i, 492, 22));
    }
    EXPECT_EQ (panel().stepGrid->getBounds(), juce::Rectangle<int> (108, 506, 1300, 144));
    EXPECT_EQ (panel().chordLabel->getBounds(), juce::Rectangle<int> (1132, 372, 276, 36));
    EXPECT_EQ (panel().chordLearnChip->getBounds(), juce::Rectangle<int> (1132, 266, 110, 26));
    ASSERT_EQ (panel().chordPresetChips.size(), 8);
    EXPECT_EQ (panel().chordPresetChips[0]->getBounds(), juce::Rectangle<int> (1132, 302, 64, 26));
    EXPECT_EQ (panel().chordPresetChips[7]->getBounds(), juce::Rectangle<int> (1342, 333, 64, 26));
    ASSERT_EQ (panel().stepPageChips.size(), 4);
    const char* const pages[] = { "1-16", "17-32", "33-48", "49-64" };
    for (int j = 0; j < 4; ++j)
    {
        EXPECT_EQ (panel().stepPageChips[j]->label, pages[j]);
        // Chips 68 wide at a pitch of 72: the last one starts at 398 + 216 = 614.
        EXPECT_EQ (panel().stepPageChips[j]->getBounds(), juce::Rectangle<int> (398 + 72 * j, 475, 68, 25));
        EXPECT_EQ (panel().stepPageChips[j]->lit, j == 0);
    }

    // Toggle chips carry their parameter; the POLY GLIDE tooltip speaks the user's language.
    juce::StringArray toggles;
    // Chips without a "pid" property are passed over. The comparison of the lists below also fixes
    // the order of the toggles in panel().chips.
    for (auto* chip : panel().chips)
        if (chip->getParentComponent() == &page && chip->getProperties().contains ("pid"))
        {
            toggles.add (chip->getProperties()["pid"].toString());
            if (chip->label == "POLY GLIDE")
            {
                // Checks both ways: the Portuguese interface must have this opening and any other
                // must not.
                EXPECT_EQ (chip->getTooltip().startsWith ("Em POLY"), uiIsPortuguese());
            }
        }
    EXPECT_EQ (toggles, juce::StringArray ({ "keysync", "pglide", "arplatch" }));
    int equalRows = 0;
    for (auto* row : panel().choiceChipRows)
        equalRows += row->getParentComponent() == &page && row->equalWidths;
    EXPECT_EQ (equalRows, 3);
}

TEST_F (AdvancedPage, LearnTakesTheChordOfThePlayedNotes)
{
    // Off beforehand, so that the check after learning can tell whether LEARN touched the switch.
    processor.setParameterById ("chordon", 0.0f);
    auto& learn = *panel().chordLearnChip;

    // The first click starts learning, the second ends it and takes the notes.
    learn.onClick();
    EXPECT_TRUE (processor.chordLearnActive.load());
    EXPECT_TRUE (learn.lit);
    EXPECT_EQ (learn.label, "TOQUE...");
    play ({ 48, 52, 55 });
    play ({ 60, 52 });          // the same key again counts once
    learn.onClick();
    EXPECT_FALSE (processor.chordLearnActive.load());
    EXPECT_FALSE (learn.lit);
    EXPECT_EQ (learn.label, "LEARN");
    // Collected over both blocks and measured from the lowest note, 48: 52, 55 and 60 give 4, 7
    // and 12.
    EXPECT_EQ (chord(), (std::vector<int> { 0, 4, 7, 12 }));
    EXPECT_EQ (raw ("chordon"), 0.0f);      // LEARN leaves the switch alone
    EXPECT_EQ (panel().chordLabel->getText(), "C = C  E  G  C'");

    // Any order, relative to the lowest note.
    learn.onClick();
    // The lowest note comes second here: 52 must still count as 52 - 48 = 4, not as the root.
    play ({ 52 });
    play ({ 48 });
    learn.onClick();
    EXPECT_EQ (chord(), (std::vector<int> { 0, 4 }));

    // Nothing played: the chord stays; notes after the learn are not taken.
    learn.onClick();
    learn.onClick();
    // Had these been taken, the chord would be { 0, 3 }.
    play ({ 50, 53 });
    EXPECT_EQ (chord(), (std::vector<int> { 0, 4 }));
    EXPECT_EQ (learn.label, "LEARN");
    // A new learn starts empty: 50 and 53, played before it, must not count as its notes.
    learn.onClick();
    learn.onClick();
    EXPECT_EQ (chord(), (std::vector<int> { 0, 4 }));
}

TEST_F (AdvancedPage, PresetsSetTheChordAndSwitchItOn)
{
    struct Case { int chip; std::vector<int> intervals; const char* label; };
    const Case cases[] = {
        { 0, { 0, 12 }, "C = C  C'" },
        { 1, { 0, 7, 12 }, "C = C  G  C'" },
        { 5, { 0, 4, 7, 11 }, "C = C  E  G  B" },
        { 7, { 0, 3, 7, 10, 14 }, "C = C  Eb  G  Bb  D'" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // Switched off again for each case, so that each chip has to switch the chord on by
        // itself.
        processor.setParameterById ("chordon", 0.0f);
        panel().chordPresetChips[c.chip]->onClick();
        EXPECT_EQ (chord(), c.intervals);
        EXPECT_EQ (raw ("chordon"), 1.0f);
        panel().syncControls();
        // Intervals are named from C, with a mark from the octave up: 12 is C' and 14 is D', while
        // 3 is written as the flat Eb.
        EXPECT_EQ (panel().chordLabel->getText(), c.label);
    }
    // A negative interval has no octave mark.
    {
        // The inner block frees the lock before syncControls() runs.
        const juce::SpinLock::ScopedLockType lock (processor.performanceLock);
        processor.chordIntervals = { -5, 0 };
    }
    panel().syncControls();
    // -5 is the pitch class 7, a G below the root.
    EXPECT_EQ (panel().chordLabel->getText(), "C = G  C");
}

// What a parameter change reaches (listeners, the host's notification) may take the
// performance lock: the preset must not hold it then.
TEST_F (AdvancedPage, PresetReleasesThePerformanceLockBeforeTheParameterChanges)
{
    // Tries the lock from inside the notification. As a SpinLock refuses even the thread that
    // holds it, a preset still holding the lock would raise changes but not lockFree, and the test
    // would fail instead of hanging.
    struct LockProbe : public juce::AudioProcessorListener
    {
        explicit LockProbe (NuvaroProcessor& p) : processor (p) {}
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
        {
            ++changes;
            if (processor.performanceLock.tryEnter())
            {
                ++lockFree;
                processor.performanceLock.exit();
            }
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        NuvaroProcessor& processor;
        int changes = 0, lockFree = 0;
    } probe (processor);

    // Before the probe is added, so that this change is not counted and the preset has a real
    // change from 0 to 1 to make.
    processor.setParameterById ("chordon", 0.0f);
    processor.addListener (&probe);
    panel().chordPresetChips[2]->onClick();
    // The probe is a local that dies before the fixture's processor, which must not keep a pointer
    // to it.
    processor.removeListener (&probe);
    EXPECT_EQ (probe.changes, 1);
    EXPECT_EQ (probe.lockFree, 1);
    EXPECT_EQ (chord(), (std::vector<int> { 0, 4, 7 }));
}

TEST_F (AdvancedPage, ClearResetsAllSixtyFourSteps)
{
    // Steps 17 to 64 lie beyond this length; CLEAR has to reset them all the same.
    processor.setParameterById ("seqlen", 16.0f);
    {
        const juce::SpinLock::ScopedLockType lock (processor.performanceLock);
        // No field is left at the value expected after CLEAR, so a field it skipped is noticed.
        for (auto& step : processor.steps)
            step = { 5, 0.3f, 0.9f, true, true };
    }
    // Found by its label. Were there no such chip, the steps would keep their values and the
    // checks below would fail.
    for (auto* chip : panel().chips)
        if (chip->label == "CLEAR")
            chip->onClick();
    const juce::SpinLock::ScopedLockType lock (processor.performanceLock);
    for (size_t i = 0; i < processor.steps.size(); ++i)
    {
        const auto& step = processor.steps[i];
        // Exact float comparison works because the reset is expected to store these very
        // constants, not computed values.
        EXPECT_TRUE (step.semis == 0 && step.vel == 0.85f && step.gate == 0.6f && ! step.rest && ! step.tie) << i;
    }
}

TEST_F (AdvancedPage, StepPageChipsChooseOnePage)
{
    auto& chips = panel().stepPageChips;
    // The repeated 2 shows that clicking the lit chip keeps it lit instead of toggling it off; the
    // 0 returns to the first page.
    for (int pick : { 2, 2, 3, 0 })
    {
        SCOPED_TRACE (pick);
        chips[pick]->onClick();
        EXPECT_EQ (panel().stepGrid->page, pick);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ (chips[k]->lit, k == pick);
    }
}

TEST_F (AdvancedPage, Screenshot)
{
    panel().advancedPage->setVisible (true);
    panel().syncControls();
    {
        const juce::SpinLock::ScopedLockType lock (processor.performanceLock);
        // A varied pattern for the picture: the first value runs -12, -7, -2, 3, 8 and repeats,
        // the second climbs from 0.3 to 0.9, and steps 6 and 9 each carry one flag.
        for (int i = 0; i < 16; ++i)
            processor.steps[(size_t) i] = { (i * 5) % 25 - 12, 0.3f + 0.04f * (float) i, 0.6f, i == 6, i == 9 };
    }
    const auto image = renderAtScale (panel(), 1.0f, juce::Colours::black);
    saveScreenshot (image, "advanced-page");
    // Cream text in the footer line and the page's dark box over the body.
    bool creamInFooter = false;
    // The page's bottom 22 rows, y 770 to 791. At scale 1 a pixel is a panel coordinate.
    for (int x = 100; x < 600 && ! creamInFooter; ++x)
        for (int y = 102 + 668; y < 102 + 690; ++y)
            creamInFooter = creamInFooter || colourDistance (image.getPixelAt (x, y), juce::Colour (0xffefe7d2)) < 40;
    EXPECT_TRUE (creamInFooter);
}

// Every control of a page is what a click at its centre reaches, nothing lying over it.
void expectEachControlTakesItsCentre (Panel& panel, juce::Component& page)
{
    std::vector<juce::Component*> controls;
    // A std::function, so that the lambda can call itself by name. Hidden components are left out
    // with all their children, since no click can reach them.
    std::function<void (juce::Component&)> collect = [&] (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
            if (child->isVisible())
            {
                controls.push_back (child);
                collect (*child);
            }
    };
    collect (page);
    // Keeps a walk that found next to nothing from passing. A failure leaves this helper but not
    // the test that called it.
    ASSERT_GT (controls.size(), 100u);
    for (auto* control : controls)
    {
        const auto centre = panel.getLocalPoint (control, control->getLocalBounds().getCentre());
        auto* hit = panel.getComponentAt (centre);
        // A hit on a descendant counts as the control's own. With nothing hit, both conditions are
        // false.
        EXPECT_TRUE (hit == control || control->isParentOf (hit))
            << control->getName() << " " << typeid (*control).name() << " at " << centre.toString()
            << " lies under " << (hit != nullptr ? typeid (*hit).name() : "nothing");
    }
}

// The main page's "1-4" / "5-8" chip rebuilds its four matrix rows: they stay under the
// ADVANCED page, which covers the main page and takes its clicks, and are reached again when
// the page is closed.
TEST_F (AdvancedPage, EveryControlTakesItsClicksAfterMatrixPageSwitches)
{
    auto& page = *panel().advancedPage;
    panel().setVisible (true);      // as in its window: hit tests find only what is visible
    // Round 0 is the page before any switch, round 1 shows rows from 4 on, and round 2 is back at
    // row 0.
    for (int switches = 0; switches <= 2; ++switches)
    {
        SCOPED_TRACE (switches);
        if (switches > 0)
            panel().matrixPageChip->onClick();
        EXPECT_EQ (panel().matrixRows[0]->row, switches % 2 == 1 ? 4 : 0);
        panel().setAdvancedVisible (true);
        expectEachControlTakesItsCentre (panel(), page);
        if (switches == 1)
            saveScreenshot (renderAtScale (panel(), 1.0f, juce::Colours::black), "advanced-page-after-matrix-switch");
        panel().setAdvancedVisible (false);
        for (auto* row : panel().matrixRows)
        {
            auto* hit = panel().getComponentAt (row->getBounds().getCentre());
            EXPECT_TRUE (hit == row || row->isParentOf (hit));
        }
    }
}

} // namespace
} // namespace nvx::test
