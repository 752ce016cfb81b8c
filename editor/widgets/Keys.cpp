// The on-screen keyboard: hit table, notes into the keyboard state, and its painting.
#include "Keys.h"

#include "Assets.h"
#include "Painting.h"

namespace nvx
{
namespace
{
// Turns mouse positions into notes and draws the keys from a separate record of the notes that are
// on. A press goes out through onScreenKeys, with heldNote remembering the one note the mouse
// holds; the lamps come back through updateKeyLamps into keyDown, so a key lights at the next poll
// and not in the press itself. noteAt and paint each work out the key geometry, so the two must
// change together. Whatever ends or replaces a note goes through releaseHeldNote.
constexpr int pattern[7] = { 0, 2, 4, 5, 7, 9, 11 };

// C, D, F, G and A have a black key above them.
bool hasBlackKey (int whiteIndex)
{
    const int position = whiteIndex % 7;
    return position == 0 || position == 1 || position == 3 || position == 4 || position == 5;
}

// The top keys with a high base note lie above 127 and play nothing.
bool playable (int note) { return note >= 0 && note < 128; }
} // namespace

Keys::Keys (OnScreenKeys& state) : onScreenKeys (state) {}

Keys::~Keys() { releaseHeldNote(); }

// Seven white keys make an octave: index 9 from base 36 is 36 + 4 + 12 = 52. The pattern starts at
// C, so the drawn keys match their notes only while baseNote is a multiple of 12; setBaseNote
// clamps but does not round.
int Keys::whiteNote (int index) const { return baseNote + pattern[index % 7] + 12 * (index / 7); }

void Keys::releaseHeldNote()
{
    // A held key above 127 never sent a note-on, so it gets no note-off. The -1 set below makes a
    // second call, such as mouseExit after mouseUp, do nothing.
    if (heldNote >= 0 && playable (heldNote))
        onScreenKeys.noteOff (1, heldNote, 0.0f);
    heldNote = -1;
}

void Keys::setBaseNote (int note)
{
    note = juce::jlimit (12, 84, note);
    if (note == baseNote)
        return;
    releaseHeldNote();
    baseNote = note;
    repaint();
}

int Keys::noteAt (juce::Point<float> p) const
{
    const float kw = (float) getWidth() / (float) whiteKeys;
    const float H = (float) getHeight();
    // Black keys are tested first because they lie over the white ones, each centred on the border
    // between two: with kw = 20 the first covers x from 14 to below 26. The last white key is left
    // out, as its black key would cross the right edge.
    for (int i = 0; i < whiteKeys - 1; ++i)
    {
        if (! hasBlackKey (i))
            continue;
        const float bx = (float) (i + 1) * kw - 0.3f * kw;
        if (p.x >= bx && p.x < bx + 0.6f * kw && p.y >= -4.0f && p.y < 0.6f * H)
            return whiteNote (i) + 1;
    }
    // A drag past either side stays on the outermost key, and a zero width gives the first.
    const int j = kw > 0.0f ? juce::jlimit (0, whiteKeys - 1, (int) (p.x / kw)) : 0;
    return whiteNote (j);
}

void Keys::startNoteAt (const juce::MouseEvent& e)
{
    const int note = noteAt (e.position);
    // Kept even for a note that cannot play, so that mouseDrag sees the same key and does not
    // start it again on each move.
    heldNote = note;
    const float h = (float) juce::jmax (getHeight(), 1);
    // The top edge gives 0.35, the middle 0.725, and from about 87% of the height down it is 1.
    // Only points above the keyboard get as low as 0.3.
    const float velocity = juce::jlimit (0.3f, 1.0f, 0.75f * e.position.y / h + 0.35f);
    if (playable (note))
        onScreenKeys.noteOn (1, note, velocity);
}

bool Keys::updateKeyLamps()
{
    bool changed = false;
    for (int n = 0; n < 128; ++n)
    {
        const bool on = onScreenKeys.isNoteOnForChannels (0xffff, n);
        changed = changed || on != keyDown[n];
        keyDown[n] = on;
    }
    if (changed)
        repaint();
    return changed;
}

void Keys::mouseDown (const juce::MouseEvent& e) { startNoteAt (e); }

void Keys::mouseDrag (const juce::MouseEvent& e)
{
    // Moving within one key neither restarts the note nor changes its velocity.
    if (noteAt (e.position) == heldNote)
        return;
    releaseHeldNote();
    startNoteAt (e);
}

void Keys::mouseUp (const juce::MouseEvent&) { releaseHeldNote(); }

void Keys::mouseExit (const juce::MouseEvent&) { releaseHeldNote(); }

void Keys::paint (juce::Graphics& g)
{
    const float kw = (float) getWidth() / (float) whiteKeys;
    const float H = (float) getHeight();
    // Guards the array: with base 84 the last key is note 132, past keyDown's 128 entries.
    const auto isDown = [this] (int n) { return playable (n) && keyDown[n]; };
    g.fillAll (juce::Colour (0xff050505u));

    const auto labelFont = boldFont (12.0f, 0.0f);
    for (int i = 0; i < whiteKeys; ++i)
    {
        const int n = whiteNote (i);
        const bool down = isDown (n);
        const float x = (float) i * kw + 1.0f, w = kw - 2.0f;
        g.setGradientFill (down ? verticalGradient (0xffd8d2c4u, 0.0f, 0xffe6e0d2u, H)
                                : verticalGradient (0xffece8deu, 0.0f, 0xfff4f1eau, 0.12f * H));
        // Starting 6 above the top edge puts the upper round corners out of sight.
        g.fillRoundedRectangle (x, -6.0f, w, H + 6.0f, 6.0f);
        const float f = down ? 7.0f : 10.0f;
        g.setColour (juce::Colour (down ? 0xffc9c3b6u : 0xffd5d0c4u));
        g.fillRoundedRectangle (x, H - f, w, f, 6.0f);
        if (w > 0.0f)
        {
            g.setColour (juce::Colour (0x14000000u));
            g.fillRect (x, (float) (int) (H - f - 1.0f), w, 1.0f);
        }
        if (H - 10.0f > 0.0f)
        {
            g.setColour (juce::Colour (0xccffffffu));
            g.fillRect ((float) (int) x, 0.0f, 1.0f, H - 10.0f);
        }
        if (down)
        {
            g.setColour (juce::Colour (0x80ef6f33u));
            g.fillRect (x + 3.0f, H - 18.0f, w - 6.0f, 3.0f);
        }
        // Labels each C with its octave: note 60 reads "C4", note 36 reads "C2".
        if (n % 12 == 0)
        {
            g.setColour (juce::Colour (0x59000000u));
            g.setFont (labelFont);
            g.drawText ("C" + juce::String (n / 12 - 1),
                        juce::Rectangle<int> ((int) std::nearbyint (x), (int) std::nearbyint (H - 30.0f), (int) std::nearbyint (w), 14),
                        juce::Justification::centred, true);
        }
    }

    // Drawn after all the white keys, which they overlap. The extra 4 of height lies above the top
    // edge, so the visible part ends at 0.6 * H, where noteAt ends it too.
    const float bw = 0.6f * kw, bh = 0.6f * H + 4.0f;
    for (int i = 0; i < whiteKeys - 1; ++i)
    {
        if (! hasBlackKey (i))
            continue;
        const int n = whiteNote (i) + 1;
        const bool down = isDown (n);
        const float bx = (float) (i + 1) * kw - 0.3f * kw;
        g.setColour (juce::Colour (0x8c000000u));
        g.fillRoundedRectangle (bx + 2.0f, 0.0f, bw, bh, 5.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1e1c1au), bx, 0.0f, juce::Colour (0xff161412u), bx + bw, 0.0f, false));
        g.fillRoundedRectangle (bx, -4.0f, bw, bh, 5.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a3734u), bx + 0.5f * bw, 0.0f, juce::Colour (0x003a3734u), bx + bw, 0.0f, false));
        g.fillRect (bx + 0.2f * bw, -4.0f, 0.5f * bw, juce::jmax (bh - 12.0f, 0.0f));
        const float b = bh - 4.0f, f = down ? 8.0f : 12.0f;
        g.setColour (juce::Colour (down ? 0xff3a2a20u : 0xff26231fu));
        g.fillRoundedRectangle (bx, b - f, bw, f, 5.0f);
        if (down)
        {
            g.setColour (juce::Colour (0xb2ef6f33u));
            g.fillRect (bx + 3.0f, b - 16.0f, bw - 6.0f, 2.0f);
        }
    }

    g.setGradientFill (verticalGradient (0xbf000000u, 0.0f, 0x00000000u, 10.0f));
    g.fillRect (juce::Rectangle<int> (0, 0, getWidth(), 10));
}

} // namespace nvx
