#pragma once

#include <juce_core/juce_core.h>

// The texts of the header's LCD: which sound is current, the mode badge, and the lines that
// for a while replace the status (a held knob, a moved controller, a learn and its result).
namespace nvx
{

// What the strip shows: the status line above, the sound's name, the mode badge, and whether
// the status is highlighted (amber).
struct LcdContent
{
    juce::String status, name, badge;
    bool highlight = false;

    bool operator== (const LcdContent& other) const
    {
        return status == other.status && name == other.name && badge == other.badge && highlight == other.highlight;
    }
    bool operator!= (const LcdContent& other) const { return ! operator== (other); }
};

namespace lcdTicks
{
inline constexpr int heldKnob = 30;         // about a second after the knob is let go
inline constexpr int controllerMoved = 30;
inline constexpr int learnResult = 60;      // about two seconds
} // namespace lcdTicks

// Where the current sound comes from: "MEMORY M3 · BASS", "BASS · USER",
// "BASS · FACTORY · 007 / 684".
juce::String soundSourceText (int currentMemory, int currentFactory, const juce::String& category, int factoryCount);
juce::String savePromptText();
// "SEQ", "ARP", "MONO" or "POLY", the first that is on.
juce::String modeBadgeText (bool seqOn, bool arpOn, bool mono);
// A parameter's line: its name (at most 40 characters) in capitals, three spaces, its value.
juce::String parameterLineText (const juce::String& name, const juce::String& value);
// "APRENDIDO: CUTOFF  =  CC 74 ch1"
juce::String learnResultText (const juce::String& targetName, const juce::String& sources);
// "APRENDER M5: toque o pad / botão" for a pad or a sound step (targets below 1000),
// "APRENDER CUTOFF: gire o knob do controlador" for a parameter.
juce::String learnPromptText (int target, const juce::String& targetName);
// The name of a controller target: "M1".."M16", "PRÓXIMO TIMBRE", "TIMBRE ANTERIOR", a
// parameter's name in capitals; empty for anything else.
juce::String learnTargetName (int target);

} // namespace nvx
