/*
 * Drives the on-screen keyboard and the two wheels with made-up mouse events and checks what comes
 * out: MIDI text, lamp flags, drawn pixels, callback values and, in one test, real audio. A click
 * goes through Keys into an OnScreenKeys state, and SentNotes drains that state as an audio block
 * would, turning the events into one string to compare. The sound test instead clicks on the
 * shared processor's own key state and measures the blocks it renders. The wheel tests need no
 * MIDI: they read the value and the onChange calls directly.
 */
#include "EditorFixtures.h"
#include "Keys.h"
#include "Measure.h"
#include "MouseEvents.h"
#include "Palette.h"
#include "Wheel.h"

#include <gtest/gtest.h>

namespace nvx::test
{
namespace
{

// The notes and velocities (as MIDI bytes) the keyboard sends, as the audio callback
// receives them: taken from the queue into a block of MIDI.
struct SentNotes
{
    explicit SentNotes (OnScreenKeys& s) : state (s) {}
    // Empties the queue as well as reading it, so a second call returns just what was sent since
    // the first. A note-on reads "+37@64/1 " (note 37, velocity 64, channel 1) and a note-off
    // "-37/1 ", each with a trailing space that the expected strings must repeat.
    juce::String take()
    {
        juce::MidiBuffer midi;
        state.processNextMidiBuffer (midi, 512);
        juce::String log;
        for (const auto event : midi)
        {
            // JUCE counts a note-on with velocity 0 as a note-off, so such an event would be
            // logged with "-".
            const auto m = event.getMessage();
            if (m.isNoteOn())
                log << "+" << m.getNoteNumber() << "@" << (int) m.getVelocity() << "/" << m.getChannel() << " ";
            else if (m.isNoteOff())
                log << "-" << m.getNoteNumber() << "/" << m.getChannel() << " ";
        }
        return log;
    }
    // A reference: the state must outlive this reader.
    OnScreenKeys& state;
};

// One keyboard on a key state of its own. With the first note at 36, the 29 white keys run from C
// 36 to C 84.
class Keyboard : public ::testing::Test
{
protected:
    void SetUp() override { keys.setBounds (0, 0, 580, 100); }      // white keys 20 wide
    void TearDown() override { state.allNotesOff (0); }

    void press (juce::Point<float> at, juce::ModifierKeys button = leftButton) { keys.mouseDown (mouseEvent (keys, at, at, button)); }
    void dragTo (juce::Point<float> at, juce::Point<float> from) { keys.mouseDrag (mouseEvent (keys, at, from, leftButton)); }
    void release (juce::Point<float> at) { keys.mouseUp (mouseEvent (keys, at, at, leftButton)); }

    // Declared before keys so that it is destroyed after it: a Keys object that goes away still
    // ends its held note on this state.
    OnScreenKeys state;
    Keys keys { state };
    SentNotes sent { state };
};

TEST_F (Keyboard, HitTableOfNoteAndVelocity)
{
    struct Case { const char* what; juce::Point<float> at; const char* expected; };
    // The expected velocities fit 127 * (0.35 + 0.75 * y / 100), held between 0.3 and 1: y 20
    // gives 63.5, sent as 64, y 99 would give more than 127, and y -40 stops at 38. The height
    // counts over the whole keyboard, so y 20 gives 64 on a black and on a white key alike. Points
    // to the left or right count as the nearest end key.
    const Case cases[] = {
        { "black key over C, from x 14", { 25, 20 }, "+37@64/1 -37/1 " },
        { "black key's left edge", { 14, 59.9f }, "+37@102/1 -37/1 " },
        { "black key ends at 26", { 26, 20 }, "+38@64/1 -38/1 " },
        { "below the black key: D", { 25, 70 }, "+38@111/1 -38/1 " },
        { "the lower edge, clamped", { 25, 99 }, "+38@127/1 -38/1 " },
        { "top left corner: C, softest", { 5, 0 }, "+36@44/1 -36/1 " },
        { "above the keys: clamped soft", { 5, -40 }, "+36@38/1 -36/1 " },
        { "no black key between E and F", { 50, 10 }, "+40@54/1 -40/1 " },
        { "left of the keyboard", { -30, 50 }, "+36@92/1 -36/1 " },
        { "right of it: the top C", { 600, 50 }, "+84@92/1 -84/1 " },
        { "right button plays too", { 25, 70, }, "+38@111/1 -38/1 " },
    };
    for (const auto& c : cases)
    {
        // Throws away whatever is still queued, so the log below holds this click alone.
        sent.take();
        // The button is chosen by the words in the case's label, so rewording that label changes
        // what is tested.
        press (c.at, juce::String (c.what).contains ("right button") ? rightButton : leftButton);
        release (c.at);
        EXPECT_EQ (sent.take(), c.expected) << c.what;
        EXPECT_EQ (keys.heldNote, -1);
    }
}

// The second point given to dragTo is where the press began, so it stays at (5, 80) through the
// whole glide. On each change of key the old note ends before the new one starts, and the new
// velocity comes from the pointer's height at that moment: 121 at y 80, 73 at y 30.
TEST_F (Keyboard, DragGlidesKeyToKeyAndReleaseEndsTheNote)
{
    press ({ 5, 80 });
    dragTo ({ 15, 80 }, { 5, 80 });          // same key: nothing
    dragTo ({ 25, 80 }, { 5, 80 });          // D
    dragTo ({ 25, 30 }, { 5, 80 });          // up onto C#
    EXPECT_EQ (keys.heldNote, 37);
    release ({ 25, 30 });
    EXPECT_EQ (sent.take(), "+36@121/1 -36/1 +38@121/1 -38/1 +37@73/1 -37/1 ");
    // Looks at every note on the channel, so a key left sounding on the way is found too.
    for (int n = 0; n < 128; ++n)
        EXPECT_FALSE (state.isNoteOn (1, n)) << n;
}

TEST_F (Keyboard, LeavingOrClosingTheKeyboardEndsTheNote)
{
    press ({ 5, 80 });
    // The pointer leaves with no button in the event; the exit alone has to end the note, without
    // a mouseUp.
    keys.mouseExit (mouseEvent (keys, { 5, 120 }, { 5, 80 }, juce::ModifierKeys()));
    EXPECT_FALSE (state.isNoteOn (1, 36));
    EXPECT_EQ (keys.heldNote, -1);

    // A second keyboard on the same state, destroyed while D is held. Without a release in its
    // destructor the note would sound on with nobody left to end it.
    auto closing = std::make_unique<Keys> (state);
    closing->setBounds (0, 0, 580, 100);
    const juce::Point<float> at (25, 80);
    closing->mouseDown (mouseEvent (*closing, at, at, leftButton));
    EXPECT_TRUE (state.isNoteOn (1, 38));
    closing.reset();
    EXPECT_FALSE (state.isNoteOn (1, 38));
}

TEST_F (Keyboard, BaseNoteLimitsAndOctaveChangeReleasesTheHeldNote)
{
    press ({ 5, 80 });
    // The note must end under its old number: once the base has moved, the same key stands for
    // another note.
    keys.setBaseNote (48);
    EXPECT_FALSE (state.isNoteOn (1, 36));
    EXPECT_EQ (keys.heldNote, -1);
    EXPECT_EQ (keys.baseNote, 48);
    keys.setBaseNote (0);
    EXPECT_EQ (keys.baseNote, 12);
    keys.setBaseNote (100);
    EXPECT_EQ (keys.baseNote, 84);

    // With base 84 the top keys would be 128..132: they play nothing and fail nothing.
    sent.take();
    press ({ 575, 80 });                     // the top white key, 84 + 48
    // heldNote keeps the key's number even beyond the MIDI range, so a release has to cope with a
    // number for which nothing was sent.
    EXPECT_EQ (keys.heldNote, 132);
    release ({ 575, 80 });
    press ({ 545, 20 });                     // black key above the 27th white key: 127 + 1
    release ({ 545, 20 });
    press ({ 405, 80 });                     // white key 20, a B: 84 + 35
    release ({ 405, 80 });
    EXPECT_EQ (sent.take(), "+119@121/1 -119/1 ");
}

// updateKeyLamps() compares the key state with the stored lamps and returns true just when
// something changed, hence the false on the second call with the same keys down. keyDown is
// indexed by MIDI note, not by the key's place on screen.
TEST_F (Keyboard, LampsFollowTheKeyboardStateOnAnyChannel)
{
    EXPECT_FALSE (keys.updateKeyLamps());
    state.noteOn (5, 38, 0.9f);               // as from a MIDI keyboard on channel 5
    press ({ 45, 80 });                       // E on screen
    EXPECT_TRUE (keys.updateKeyLamps());
    EXPECT_TRUE (keys.keyDown[38]);
    EXPECT_TRUE (keys.keyDown[40]);
    EXPECT_FALSE (keys.updateKeyLamps());
    const auto image = renderAtScale (keys, 2.0f);
    saveScreenshot (image, "keys_2x");
    // The lit keys' accent bar (y 82..85) and an unlit key's plain face there.
    const juce::Colour accentOnIvory = juce::Colour (0xffd8d2c4u).interpolatedWith (juce::Colour (palette::memoryOrange), 0.5f);
    // x 30 is the middle of D, which was played on channel 5; x 70 is the middle of F, which
    // nobody plays.
    EXPECT_LT (colourDistance (pixelAt (image, 30, 83.5f, 2.0f), accentOnIvory), 40);
    EXPECT_GT (colourDistance (pixelAt (image, 70, 83.5f, 2.0f), accentOnIvory), 40);
    release ({ 45, 80 });
    state.noteOff (5, 38, 0.0f);
    EXPECT_TRUE (keys.updateKeyLamps());
    EXPECT_FALSE (keys.keyDown[40]);
}

TEST (KeyboardSound, AClickIsHeardFromTheProcessor)
{
    // The plain sound: every parameter at its default (one saw through the ladder filter).
    auto& processor = sharedProcessor();
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
    constexpr double rate = 48000.0;
    constexpr int block = 512;
    // Has to come before the first processBlock, and the blocks rendered below keep to the size
    // announced here.
    processor.prepareToPlay (rate, block);
    Keys keys (processor.onScreenKeys);
    keys.setBounds (0, 0, 580, 100);
    keys.setBaseNote (48);

    auto render = [&] (int blocks)
    {
        std::vector<float> left;
        juce::AudioBuffer<float> buffer (2, block);
        for (int b = 0; b < blocks; ++b)
        {
            // This buffer goes in empty, so the note can reach the sound just by way of
            // processor.onScreenKeys.
            juce::MidiBuffer midi;
            buffer.clear();
            processor.processBlock (buffer, midi);
            left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
        }
        return left;
    };
    render (20);     // whatever rang before fades
    const auto before = render (4);

    const juce::Point<float> a4 (5 * 20 + 10, 90);      // white key 5 above C3 (48): A3, 220 Hz
    keys.mouseDown (mouseEvent (keys, a4, a4, leftButton));
    const auto held = render (40);
    keys.mouseUp (mouseEvent (keys, a4, a4, leftButton));
    // 200 blocks of 512 samples are about 2.1 seconds, time for the release to die away before the
    // last measurement.
    render (200);
    const auto after = render (8);
    processor.releaseResources();

    EXPECT_LT (rms (before), 1e-4);
    // Skips the first 4096 samples, about 85 ms, so that the start of the note does not disturb
    // level and pitch.
    const std::vector<float> steady (held.begin() + 4096, held.end());
    EXPECT_GT (rms (steady), 0.01);
    EXPECT_NEAR (centsBetween (fundamentalHz (steady, rate, 60.0), noteHz (57)), 0.0, 25.0);
    EXPECT_LT (rms (after), rms (steady) * 0.01);
}

// A drag of 100 points covers a range of 1, doubled for the bipolar wheel: 25 points down give -25
// / 100 * 2 = -0.5, and 80 down from 0.5 on the unipolar one stop at 0. The press itself makes no
// call; the bipolar wheel makes a second one on release, when it returns to 0.
TEST (Wheels, BipolarSpringsBackAndUnipolarStays)
{
    struct Case { bool bipolar; float start, dy; juce::ModifierKeys mods; float dragged, released; int calls; };
    const Case cases[] = {
        { true, 0.0f, -50.0f, leftButton, 1.0f, 0.0f, 2 },           // 50 / 100 * 2, clamped
        { true, 0.0f, 25.0f, leftButton, -0.5f, 0.0f, 2 },
        { false, 0.0f, -50.0f, leftButton, 0.5f, 0.5f, 1 },          // no call on release
        { false, 0.5f, 80.0f, leftButton, 0.0f, 0.0f, 1 },
        { false, 0.2f, -30.0f, rightButton, 0.5f, 0.5f, 1 },
    };
    for (const auto& c : cases)
    {
        Wheel wheel (c.bipolar, c.bipolar ? "PITCH" : "MOD");
        wheel.setBounds (0, 0, 40, 140);
        wheel.value = c.start;
        std::vector<float> calls;
        wheel.onChange = [&] (float v) { calls.push_back (v); };
        const juce::Point<float> down (20, 70), to (20, 70 + c.dy);
        wheel.mouseDown (mouseEvent (wheel, down, down, c.mods));
        EXPECT_TRUE (wheel.dragging);
        wheel.mouseDrag (mouseEvent (wheel, to, down, c.mods));
        EXPECT_NEAR (wheel.value, c.dragged, 1e-6);
        wheel.mouseUp (mouseEvent (wheel, to, down, c.mods));
        EXPECT_FALSE (wheel.dragging);
        EXPECT_NEAR (wheel.value, c.released, 1e-6);
        // An ASSERT, because back() on an empty vector below would be undefined.
        ASSERT_EQ ((int) calls.size(), c.calls);
        EXPECT_NEAR (calls.back(), c.released, 1e-6);
    }
}

TEST (Wheels, IndicatorFollowsTheValue)
{
    const EditorStandIn editor (sharedProcessor());
    juce::Component pair;
    pair.setSize (110, 140);
    Wheel pitch (true, "PITCH"), mod (false, "MOD");
    pitch.setBounds (0, 0, 50, 140);
    mod.setBounds (60, 0, 50, 140);
    pair.addAndMakeVisible (pitch);
    pair.addAndMakeVisible (mod);
    mod.value = 1.0f;          // at the top
    const auto image = renderAtScale (pair, 2.0f, juce::Colour (palette::backdrop));
    saveScreenshot (image, "wheels_2x");
    const juce::Colour orange (palette::memoryOrange);
    // Pitch at 0: the band at (d - 8) * 0.5 + 9 = 57..64; mod at 1: 9..16.
    EXPECT_LT (colourDistance (pixelAt (image, 25, 60, 2.0f), orange), 10);
    EXPECT_LT (colourDistance (pixelAt (image, 85, 12, 2.0f), orange), 10);
    // The place of the band at value 0 must be free on the mod wheel: the band moves with the
    // value instead of growing from the bottom.
    EXPECT_GT (colourDistance (pixelAt (image, 85, 60, 2.0f), orange), 60);
}

} // namespace
} // namespace nvx::test
