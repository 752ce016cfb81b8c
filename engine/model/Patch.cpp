/*
 * Holds the lengths of the tempo divisions in beats and the names shown for divisions, modulation
 * sources and modulation destinations. Stored choices are indices into these lists, so a length
 * table and its name list must keep the same order.
 */
#include "Patch.h"

namespace qor
{

// One beat is a quarter note: "1/8D" is 3/4 and "1/4T" is 2/3. A missing entry would silently
// become 0.
const float noteDivisionBeats[NoteDivision::count] = {
    1.0f / 8.0f, 1.0f / 6.0f, 1.0f / 4.0f, 3.0f / 8.0f, 1.0f / 3.0f, 1.0f / 2.0f,
    3.0f / 4.0f, 2.0f / 3.0f, 1.0f,        3.0f / 2.0f, 2.0f,        4.0f
};

float syncDivisionBeats (int division)
{
    // The note lengths shifted up by one to make room for FREE, then 8 and 16 beats.
    static const float beats[SyncDivision::count] = {
        0.0f,        1.0f / 8.0f, 1.0f / 6.0f, 1.0f / 4.0f, 3.0f / 8.0f, 1.0f / 3.0f, 1.0f / 2.0f, 3.0f / 4.0f,
        2.0f / 3.0f, 1.0f,        3.0f / 2.0f, 2.0f,        4.0f,        8.0f,        16.0f
    };

    // FREE also gives 0, so callers that divide by the length must exclude both cases first.
    if (division < 0)
        return 0.0f;
    // Too large an index gets the longest length, four bars.
    if (division >= SyncDivision::count)
        return 16.0f;
    return beats[division];
}

const juce::StringArray& noteDivisionNames()
{
    static const juce::StringArray names { "1/32", "1/16T", "1/16", "1/16D", "1/8T", "1/8",
                                           "1/8D", "1/4T",  "1/4",  "1/4D",  "1/2",  "1/1" };
    return names;
}

const juce::StringArray& syncDivisionNames()
{
    static const juce::StringArray names { "FREE", "1/32", "1/16T", "1/16", "1/16D", "1/8T", "1/8", "1/8D",
                                           "1/4T", "1/4",  "1/4D",  "1/2",  "1 BAR", "2 BARS", "4 BARS" };
    return names;
}

const juce::StringArray& modSourceNames()
{
    static const juce::StringArray names { "OFF", "LFO 1", "LFO 2", "FILTER ENV", "AMP ENV", "VELOCITY",
                                           "MOD WHEEL", "AFTERTOUCH", "KEY", "RANDOM", "PITCH BEND" };
    return names;
}

const juce::StringArray& modDestinationNames()
{
    // Append new names at the end; inserting one would change what stored indices mean.
    static const juce::StringArray names { "OFF", "PITCH", "OSC1 PITCH", "OSC2 PITCH", "OSC1 WAVE", "OSC2 WAVE",
                                           "PWM", "FM INDEX", "WT POSITION", "CUTOFF", "RESONANCE", "DRIVE",
                                           "VOLUME", "PAN", "LFO1 RATE", "LFO2 RATE", "NOISE", "OSC2 LEVEL" };
    return names;
}

} // namespace qor
