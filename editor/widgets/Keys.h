#pragma once

#include "OnScreenKeys.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace nvx
{

// The panel's playable keyboard: 29 white keys (four octaves and one key) with their black
// keys, from baseNote up. A press plays a note on channel 1 through the processor's
// on-screen keys, louder the lower on the key it lands; dragging glides from key to key;
// releasing ends the note, and so do the mouse leaving, an octave change and the keyboard's
// end. The keys light while their notes are on, from the host's MIDI as well.
class Keys : public juce::Component
{
public:
    static constexpr int whiteKeys = 29;

    explicit Keys (OnScreenKeys& onScreenKeys);
    ~Keys() override;

    // Clamped to 12..84; releases a held note first. The same base does nothing.
    void setBaseNote (int note);
    // The note under a point (black keys first); may be above 127 with a high base.
    int noteAt (juce::Point<float> p) const;
    void startNoteAt (const juce::MouseEvent& e);
    // Reads which notes are on (any channel) into keyDown; repaints and returns true when a
    // lamp changed. The panel timer calls it.
    bool updateKeyLamps();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    // The mouse leaving without a release (JUCE sends the release first when a button is held).
    void mouseExit (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    int baseNote = 36;
    OnScreenKeys& onScreenKeys;
    int heldNote = -1;
    bool keyDown[128] {};

private:
    void releaseHeldNote();
    int whiteNote (int index) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Keys)
};

} // namespace nvx
