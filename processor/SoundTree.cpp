// The SOUND tree, the one serialised form of a sound: capturing it, applying it, and building
// one from a factory recipe.
#include "NuvaroProcessor.h"

#include "FactoryTable.h"
#include "ParamTable.h"
#include "TreeValues.h"

#include <cmath>

namespace nvx
{

namespace
{

const juce::Identifier soundType ("SOUND");
const juce::Identifier paramsType ("PARAMS");
const juce::Identifier seqType ("SEQ");
const juce::Identifier stepType ("STEP");
const juce::Identifier chordType ("CHORD");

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

namespace
{

// The normalised value that gives `plain` back exactly as the parameter's raw value, when one
// lies within a few float steps of the nearest: each conversion of a skewed range may move the
// last bits, and a state saved after loading one would then not be the one loaded.
float normalisedKeeping (const juce::RangedAudioParameter& parameter, float plain)
{
    // The raw value the parameter holds once set to n, as the value tree state reads it.
    const auto rawOf = [&parameter] (float n)
    {
        return parameter.convertFrom0to1 (parameter.convertTo0to1 (parameter.convertFrom0to1 (n)));
    };
    const float nearest = parameter.convertTo0to1 (plain);
    if (rawOf (nearest) == plain)
        return nearest;
    float below = nearest, above = nearest;
    for (int step = 0; step < 16; ++step)
    {
        below = std::nextafter (below, 0.0f);
        above = std::nextafter (above, 1.0f);
        if (rawOf (below) == plain)
            return below;
        if (rawOf (above) == plain)
            return above;
    }
    return nearest;
}

} // namespace

void applyParamValues (NuvaroProcessor& processor, const std::vector<float>& values)
{
    // Off the message thread JUCE's VST3 wrapper keeps a change for the next audio block instead
    // of telling the host's controller; the rows that moved are told from the timer.
    const bool offMessageThread = ! juce::MessageManager::existsAndIsCurrentThread();
    const auto& specs = qor::getParamSpecs();
    for (size_t row = 0; row < specs.size() && row < values.size(); ++row)
    {
        auto* parameter = row < processor.rowParameters.size() ? processor.rowParameters[row] : nullptr;
        if (parameter == nullptr)
            continue;
        const float before = parameter->getValue();
        // Clamped to the range, whole steps snapped, as setParameterById does.
        const float plain = parameter->getNormalisableRange().snapToLegalValue (values[row]);
        parameter->setValueNotifyingHost (normalisedKeeping (*parameter, plain));
        if (offMessageThread && parameter->getValue() != before)
            processor.rowsUntold[row].store (true);
    }
}

juce::String soundText (const juce::var& value)
{
    return value.toString().substring (0, maxSoundTextLength);
}

ReadSound readSound (const juce::ValueTree& sound)
{
    ReadSound read;
    read.params.reserve (qor::getParamSpecs().size());
    read.intervals.reserve ((size_t) NuvaroProcessor::maxChordNotes);
    if (sound.hasProperty ("name"))
        read.name = soundText (sound.getProperty ("name"));
    if (sound.hasProperty ("category"))
        read.category = soundText (sound.getProperty ("category"));

    const auto params = sound.getChildWithName (paramsType);
    for (const auto& spec : qor::getParamSpecs())
        read.params.push_back (finiteFloatOr (params.getProperty (spec.id), spec.defaultValue));

    // Every child of the pattern is a step by its index; a later one of the same index wins.
    for (const auto& child : sound.getChildWithName (seqType))
    {
        const int i = intOr (child.getProperty ("i"), -1);
        if ((unsigned) i >= (unsigned) NuvaroProcessor::numSteps)
            continue;
        auto& step = read.steps[(size_t) i];
        step.semis = intOr (child.getProperty ("semis"), 0);
        step.vel = finiteFloatOr (child.getProperty ("vel"), 0.85f);
        step.gate = finiteFloatOr (child.getProperty ("gate"), 0.6f);
        step.rest = boolOr (child.getProperty ("rest"), false);
        step.tie = boolOr (child.getProperty ("tie"), false);
    }

    juce::StringArray tokens;
    tokens.addTokens (sound.getChildWithName (chordType).getProperty ("intervals").toString(), " ", "");
    for (const auto& token : tokens)
    {
        if ((int) read.intervals.size() >= NuvaroProcessor::maxChordNotes)
            break;
        // A token that is no whole number ("7a", "x") is no interval.
        if (const auto semitones = readInt (token))
            read.intervals.push_back (juce::jlimit (-36, 36, *semitones));
    }
    return read;
}

namespace
{

// One step of the pattern as the SOUND tree holds it.
juce::ValueTree stepTree (int i, const SeqStep& step)
{
    juce::ValueTree child (stepType);
    child.setProperty ("i", i, nullptr);
    child.setProperty ("semis", step.semis, nullptr);
    child.setProperty ("vel", (double) step.vel, nullptr);
    child.setProperty ("gate", (double) step.gate, nullptr);
    child.setProperty ("rest", step.rest, nullptr);
    child.setProperty ("tie", step.tie, nullptr);
    return child;
}

} // namespace

juce::ValueTree soundTreeOf (const ReadSound& read)
{
    juce::ValueTree sound (soundType);
    if (read.name)
        sound.setProperty ("name", *read.name, nullptr);
    if (read.category)
        sound.setProperty ("category", *read.category, nullptr);
    sound.setProperty ("format", 1, nullptr);

    juce::ValueTree params (paramsType);
    const auto& specs = qor::getParamSpecs();
    for (size_t row = 0; row < specs.size() && row < read.params.size(); ++row)
        params.setProperty (specs[row].id, (double) read.params[row], nullptr);
    sound.appendChild (params, nullptr);

    juce::ValueTree seq (seqType);
    for (int i = 0; i < NuvaroProcessor::numSteps; ++i)
    {
        seq.appendChild (stepTree (i, read.steps[(size_t) i]), nullptr);
    }
    sound.appendChild (seq, nullptr);

    // No intervals is no chord: applying the sound keeps the one playing.
    if (! read.intervals.empty())
    {
        juce::StringArray intervals;
        for (const int interval : read.intervals)
            intervals.add (juce::String (interval));
        juce::ValueTree chord (chordType);
        chord.setProperty ("intervals", intervals.joinIntoString (" "), nullptr);
        sound.appendChild (chord, nullptr);
    }
    return sound;
}

juce::ValueTree readableSound (const juce::ValueTree& sound)
{
    return sound.hasType (soundType) ? soundTreeOf (readSound (sound)) : juce::ValueTree();
}

juce::ValueTree NuvaroProcessor::soundToTree()
{
    juce::ValueTree sound (soundType);
    sound.setProperty ("name", soundText (currentName), nullptr);
    sound.setProperty ("category", soundText (currentCategory), nullptr);
    sound.setProperty ("format", 1, nullptr);
    sound.appendChild (paramsToTree (parameters), nullptr);

    juce::ValueTree seq (seqType);
    juce::ValueTree chord (chordType);
    {
        const juce::SpinLock::ScopedLockType lock (performanceLock);
        for (int i = 0; i < numSteps; ++i)
        {
            seq.appendChild (stepTree (i, steps[(size_t) i]), nullptr);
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

    // Read before the lock so the spinning section only copies.
    auto read = readSound (sound);

    const juce::ScopedLock lock (stateLock);
    soundSequence.fetch_add (1);
    currentName = read.name.value_or ("Untitled");
    currentCategory = read.category.value_or ("USER");

    applyParamValues (*this, read.params);

    {
        const juce::SpinLock::ScopedLockType spin (performanceLock);
        steps = read.steps;
        if (! read.intervals.empty())
            chordIntervals = std::move (read.intervals);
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
