// The LCD's texts.
#include "LcdTexts.h"

#include "ControllerTypes.h"
#include "NuvaroProcessor.h"
#include "ParamTable.h"

namespace nvx
{

namespace
{

// The separator is given as UTF-8 bytes through CharPointer_UTF8, since juce::String takes a plain
// char literal as ASCII only.
const juce::String dot (juce::CharPointer_UTF8 (" \xc2\xb7 "));

// Pads to at least three digits: 7 gives "007", while a longer number such as 1234 is not cut.
juce::String threeDigits (int n)
{
    return juce::String (n).paddedLeft ('0', 3);
}

} // namespace

juce::String soundSourceText (int currentMemory, int currentFactory, const juce::String& category, int factoryCount)
{
    // A memory wins over a factory index when both are set. Both count from zero and a negative
    // one means none, so currentMemory 2 reads "M3".
    if (currentMemory >= 0)
        return "MEMORY M" + juce::String (currentMemory + 1) + dot + category;
    if (currentFactory < 0)
        return category + dot + "USER";
    return category + dot + "FACTORY" + dot + threeDigits (currentFactory + 1) + " / " + threeDigits (factoryCount);
}

juce::String savePromptText()
{
    return "SAVE: TOQUE NUMA MEMORIA (M1-M16)";
}

juce::String modeBadgeText (bool seqOn, bool arpOn, bool mono)
{
    // The order of the tests is the priority: a sounding sequencer hides the arpeggiator, and
    // either hides MONO.
    return seqOn ? "SEQ" : arpOn ? "ARP" : mono ? "MONO" : "POLY";
}

juce::String parameterLineText (const juce::String& name, const juce::String& value)
{
    // Only the name is shortened; the value is appended whole.
    return name.substring (0, 40).toUpperCase() + "   " + value;
}

juce::String learnResultText (const juce::String& targetName, const juce::String& sources)
{
    return "APRENDIDO: " + targetName + "  =  " + sources;
}

juce::String learnPromptText (int target, const juce::String& targetName)
{
    return "APRENDER " + targetName
           + (target < 1000 ? juce::String (juce::CharPointer_UTF8 (": toque o pad / bot\xc3\xa3o"))
                            : juce::String (": gire o knob do controlador"));
}

juce::String learnTargetName (int target)
{
    if (target >= 0 && target < NuvaroProcessor::numMemories)
        return "M" + juce::String (target + 1);
    if (target == nextSoundTarget)
        return juce::String (juce::CharPointer_UTF8 ("PR\xc3\x93XIMO TIMBRE"));
    if (target == previousSoundTarget)
        return "TIMBRE ANTERIOR";
    // A parameter target is an offset plus a row of the specs table. Both ends are checked before
    // indexing, so a target past the last row falls through to the empty string.
    const auto& specs = qor::getParamSpecs();
    if (target >= firstParameterTarget && target - firstParameterTarget < (int) specs.size())
        return juce::String (specs[(size_t) (target - firstParameterTarget)].name).toUpperCase();
    return {};
}

} // namespace nvx
