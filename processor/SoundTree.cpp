// The SOUND tree, the one serialised form of a sound: capturing it, applying it, and building
// one from a factory recipe.
#include "NuvaroProcessor.h"

#include "FactoryTable.h"
#include "ParamTable.h"
#include "TreeValues.h"

#include <cmath>
#include <cstdlib>

namespace nvx
{

namespace
{

const juce::Identifier soundType ("SOUND");
const juce::Identifier paramsType ("PARAMS");
const juce::Identifier seqType ("SEQ");
const juce::Identifier stepType ("STEP");
const juce::Identifier chordType ("CHORD");

constexpr int maxChordIntervals = 16;

} // namespace

// The divisions are not sorted by length, so "earlier" is index order, not the shorter one.
int nearestNoteDivision (float beats)
{
    int best = 0;
    for (int i = 1; i < qor::NoteDivision::count; ++i)
        if (std::abs (qor::noteDivisionBeats[i] - beats) < std::abs (qor::noteDivisionBeats[best] - beats))
            best = i;
    return best;
}

juce::ValueTree paramsToTree (juce::AudioProcessorValueTreeState& parameters)
{
    juce::ValueTree params (paramsType);
    for (const auto& spec : qor::getParamSpecs())
    {
        const auto* raw = parameters.getRawParameterValue (spec.id);
        params.setProperty (spec.id, raw != nullptr ? (double) raw->load() : 0.0, nullptr);
    }
    return params;
}

void applyParamsTree (NuvaroProcessor& processor, const juce::ValueTree& params)
{
    // Off the message thread JUCE's VST3 wrapper keeps a change for the next audio block instead
    // of telling the host's controller; the rows that moved are told from the timer.
    const bool offMessageThread = ! juce::MessageManager::existsAndIsCurrentThread();
    const auto& specs = qor::getParamSpecs();
    for (size_t row = 0; row < specs.size(); ++row)
    {
        const auto& spec = specs[row];
        const juce::Identifier id (spec.id);
        const float value = params.isValid() ? finiteFloatOr (params.getProperty (id), spec.defaultValue)
                                             : spec.defaultValue;
        const auto* parameter = row < processor.rowParameters.size() ? processor.rowParameters[row] : nullptr;
        const float before = parameter != nullptr ? parameter->getValue() : 0.0f;
        processor.setParameterById (spec.id, value);
        if (offMessageThread && parameter != nullptr && parameter->getValue() != before)
            processor.rowsUntold[row].store (true);
    }
}

juce::ValueTree NuvaroProcessor::soundToTree()
{
    juce::ValueTree sound (soundType);
    sound.setProperty ("name", currentName, nullptr);
    sound.setProperty ("category", currentCategory, nullptr);
    sound.setProperty ("format", 1, nullptr);
    sound.appendChild (paramsToTree (parameters), nullptr);

    juce::ValueTree seq (seqType);
    juce::ValueTree chord (chordType);
    {
        const juce::SpinLock::ScopedLockType lock (performanceLock);
        for (int i = 0; i < numSteps; ++i)
        {
            const auto& step = steps[(size_t) i];
            juce::ValueTree child (stepType);
            child.setProperty ("i", i, nullptr);
            child.setProperty ("semis", step.semis, nullptr);
            child.setProperty ("vel", (double) step.vel, nullptr);
            child.setProperty ("gate", (double) step.gate, nullptr);
            child.setProperty ("rest", step.rest, nullptr);
            child.setProperty ("tie", step.tie, nullptr);
            seq.appendChild (child, nullptr);
        }

        juce::StringArray intervals;
        for (const int interval : chordIntervals)
            intervals.add (juce::String (interval));
        chord.setProperty ("intervals", intervals.joinIntoString (" "), nullptr);
    }
    sound.appendChild (seq, nullptr);
    sound.appendChild (chord, nullptr);
    return sound;
}

void NuvaroProcessor::applySoundTree (const juce::ValueTree& sound)
{
    if (! sound.isValid() || ! sound.hasType (soundType))
        return;

    const juce::ScopedLock lock (stateLock);
    soundSequence.fetch_add (1);
    currentName = sound.getProperty ("name", "Untitled").toString();
    currentCategory = sound.getProperty ("category", "USER").toString();

    applyParamsTree (*this, sound.getChildWithName (paramsType));

    // Parsed before the lock so the spinning section only copies.
    std::array<SeqStep, numSteps> newSteps {};
    const auto seq = sound.getChildWithName (seqType);
    for (const auto& child : seq)
    {
        const int i = intOr (child.getProperty ("i"), -1);
        if ((unsigned) i >= (unsigned) numSteps)
            continue;
        auto& step = newSteps[(size_t) i];
        step.semis = intOr (child.getProperty ("semis"), 0);
        step.vel = finiteFloatOr (child.getProperty ("vel"), 0.85f);
        step.gate = finiteFloatOr (child.getProperty ("gate"), 0.6f);
        step.rest = child.getProperty ("rest", false);
        step.tie = child.getProperty ("tie", false);
    }

    std::vector<int> newIntervals;
    newIntervals.reserve ((size_t) maxChordIntervals);
    const auto chord = sound.getChildWithName (chordType);
    if (chord.isValid())
    {
        juce::StringArray tokens;
        tokens.addTokens (chord.getProperty ("intervals").toString(), " ", "");
        for (const auto& token : tokens)
        {
            if (token.isEmpty())
                continue;
            if ((int) newIntervals.size() >= maxChordIntervals)
                break;
            // strtol reads a token as atoi does ("7a" is 7, "x" is 0) but saturates instead of overflowing.
            const long semitones = std::strtol (token.toRawUTF8(), nullptr, 10);
            newIntervals.push_back ((int) juce::jlimit (-36L, 36L, semitones));
        }
    }

    {
        const juce::SpinLock::ScopedLockType spin (performanceLock);
        steps = newSteps;
        if (! newIntervals.empty())
            chordIntervals = std::move (newIntervals);
    }

    soundChanged.exchange (true);
    soundUntold.store (true);
    soundSequence.fetch_add (1);
}

void NuvaroProcessor::applyFactorySound (int index)
{
    const auto& table = getFactorySounds();
    if ((size_t) (unsigned) index >= table.size())
        return;

    const auto& row = table[(size_t) index];
    const qor::Patch patch = row.make();

    juce::ValueTree params (paramsType);
    for (const auto& spec : qor::getParamSpecs())
    {
        float value = spec.defaultValue;
        if (spec.get)
        {
            const float read = spec.get (patch);
            value = read < spec.minValue ? spec.minValue : std::min (spec.maxValue, read);
        }
        params.setProperty (spec.id, (double) value, nullptr);
    }

    const float beats = patch.delayTime * (float) row.tempo / 60.0f;
    params.setProperty ("dlytime", nearestNoteDivision (beats), nullptr);
    params.setProperty ("arpon", row.arpOn ? 1 : 0, nullptr);
    params.setProperty ("arpmode", (int) row.arpMode, nullptr);
    params.setProperty ("arpoct", (int) row.arpOctaves, nullptr);
    params.setProperty ("arprate", (int) row.arpRate, nullptr);
    params.setProperty ("arpgate", (double) row.arpGate, nullptr);
    params.setProperty ("arpswing", (double) row.arpSwing, nullptr);

    juce::ValueTree sound (soundType);
    sound.setProperty ("name", juce::String (row.name), nullptr);
    sound.setProperty ("category", juce::String (row.category), nullptr);
    sound.appendChild (params, nullptr);
    juce::ValueTree chord (chordType);
    chord.setProperty ("intervals", "0 7 12", nullptr);
    sound.appendChild (chord, nullptr);

    const juce::ScopedLock lock (stateLock);
    applySoundTree (sound);
    currentFactory = index;
    currentMemory = -1;
    reportedProgram = index;
}

} // namespace nvx
