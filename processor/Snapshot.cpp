// Parameters into the engine: the per-block Patch snapshot with delay time and macros,
// the performance settings, and setting one parameter as if the user had moved it.
#include "NuvaroProcessor.h"

#include "ParamTable.h"
#include "SynthEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace nvx
{

namespace
{

// Rows read by id rather than through a writer; found once, -1 where an id has no row.
struct NamedRows
{
    int delayTime = qor::findParamIndex ("dlytime");
    int macros[8] {};
    int arpOn = qor::findParamIndex ("arpon");
    int arpMode = qor::findParamIndex ("arpmode");
    int arpOctaves = qor::findParamIndex ("arpoct");
    int arpRate = qor::findParamIndex ("arprate");
    int arpGate = qor::findParamIndex ("arpgate");
    int arpSwing = qor::findParamIndex ("arpswing");
    int arpLatch = qor::findParamIndex ("arplatch");
    int arpAccent = qor::findParamIndex ("arpaccent");
    int seqOn = qor::findParamIndex ("seqon");
    int seqLength = qor::findParamIndex ("seqlen");
    int seqRate = qor::findParamIndex ("seqrate");
    int seqSwing = qor::findParamIndex ("seqswing");
    int chordOn = qor::findParamIndex ("chordon");

    NamedRows()
    {
        for (int k = 0; k < 8; ++k)
            macros[k] = qor::findParamIndex (juce::String ("mac" + juce::String (k + 1)).toRawUTF8());
    }
};

const NamedRows& namedRows()
{
    static const NamedRows rows;
    return rows;
}

// The rows the macros move, found once: a macro keeps each within its row's range.
struct MacroTargets
{
    int cutoff = qor::findParamIndex ("cutoff");
    int air = qor::findParamIndex ("air");
    int warmth = qor::findParamIndex ("warmth");
    int lfo1ToCutoff = qor::findParamIndex ("lfo1filt");
    int motionDepth = qor::findParamIndex ("motdepth");
    int reverbMix = qor::findParamIndex ("revmix");
    int delayMix = qor::findParamIndex ("dlymix");
    int ampAttack = qor::findParamIndex ("aa");
    int filterAttack = qor::findParamIndex ("fa");
    int unisonWidth = qor::findParamIndex ("unispread");
    int unisonDetune = qor::findParamIndex ("unidet");
    int filterDrive = qor::findParamIndex ("drive");
    int multidrive = qor::findParamIndex ("mdrive");
    int filterEnvAmount = qor::findParamIndex ("envamt");
    int resonance = qor::findParamIndex ("res");
};

const MacroTargets& macroTargets()
{
    static const MacroTargets rows;
    return rows;
}

// value clamped to the range of a row that exists.
float withinRow (int row, float value)
{
    jassert (row >= 0);
    const auto& spec = qor::getParamSpecs()[(size_t) row];
    return juce::jlimit (spec.minValue, spec.maxValue, value);
}

float divisionBeats (float rawIndex)
{
    return qor::noteDivisionBeats[juce::jlimit (0, qor::NoteDivision::count - 1, (int) rawIndex)];
}

// The performance half of a block's sound, read whole before any of it is handed over.
struct PerformanceRead
{
    bool arpOn = false, arpLatch = false, seqOn = false, chordOn = false;
    int32_t arpMode = 0, arpOctaves = 1, seqLength = 16;
    float arpStepBeats = 0.25f, arpGate = 0.6f, arpSwing = 0.0f, arpAccent = 0.0f, seqStepBeats = 0.25f,
          seqSwing = 0.0f;
    bool listsRead = false;     // the steps and intervals, read only when the try-lock was had
    std::array<SeqStep, NuvaroProcessor::numSteps> steps {};
    int32_t intervals[PerformanceSettings::chordIntervalCapacity] {};
    int32_t intervalCount = 0;
};

void readPerformanceLists (NuvaroProcessor& processor, PerformanceRead& r);
void handOverPerformanceLists (const PerformanceRead& r, PerformanceSettings& s);

uint32_t bitsOf (float value)
{
    uint32_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

void readPerformance (NuvaroProcessor& processor, PerformanceRead& r)
{
    const auto& rows = namedRows();
    const auto raw = [&processor] (int index) { return index >= 0 ? processor.parameterValue (index) : 0.0f; };

    r.arpOn = raw (rows.arpOn) > 0.5f;
    r.arpMode = (int) raw (rows.arpMode);
    r.arpOctaves = (int) raw (rows.arpOctaves);
    r.arpStepBeats = divisionBeats (raw (rows.arpRate));
    r.arpGate = raw (rows.arpGate);
    r.arpSwing = raw (rows.arpSwing);
    r.arpLatch = raw (rows.arpLatch) > 0.5f;
    r.arpAccent = raw (rows.arpAccent);
    r.seqOn = raw (rows.seqOn) > 0.5f;
    r.seqLength = (int) raw (rows.seqLength);
    r.seqStepBeats = divisionBeats (raw (rows.seqRate));
    r.seqSwing = raw (rows.seqSwing);
    r.chordOn = raw (rows.chordOn) > 0.5f;
    readPerformanceLists (processor, r);
}

// The steps and intervals, read only when the try-lock is had.
void readPerformanceLists (NuvaroProcessor& processor, PerformanceRead& r)
{
    const juce::SpinLock::ScopedTryLockType lock (processor.performanceLock);
    r.listsRead = lock.isLocked();
    if (! r.listsRead)
        return;
    r.steps = processor.steps;
    r.intervalCount = (int32_t) std::min (processor.chordIntervals.size(), std::size (r.intervals));
    std::copy_n (processor.chordIntervals.begin(), r.intervalCount, r.intervals);
}

// True when the steps and intervals already are the settings' ones, bit for bit (a copy keeps every
// bit, so after one hand-over they compare equal), or when the try-lock was not had: then, as in
// a block that reads them, nothing of them is handed over.
bool performanceListsMatch (NuvaroProcessor& processor, const PerformanceSettings& s)
{
    const juce::SpinLock::ScopedTryLockType lock (processor.performanceLock);
    if (! lock.isLocked())
        return true;
    static_assert (std::is_trivially_copyable_v<SeqStep> && sizeof (processor.steps) == sizeof (s.steps));
    const size_t count = std::min (processor.chordIntervals.size(), (size_t) PerformanceSettings::chordIntervalCapacity);
    return std::memcmp (processor.steps.data(), s.steps, sizeof s.steps) == 0
        && s.chordIntervals.size() == count
        && std::equal (s.chordIntervals.begin(), s.chordIntervals.end(), processor.chordIntervals.begin());
}

void handOverPerformance (const PerformanceRead& r, PerformanceSettings& s)
{
    s.arpOn = r.arpOn;
    s.arpMode = r.arpMode;
    s.arpOctaves = r.arpOctaves;
    s.arpStepBeats = r.arpStepBeats;
    s.arpGate = r.arpGate;
    s.arpSwing = r.arpSwing;
    s.arpLatch = r.arpLatch;
    s.arpAccent = r.arpAccent;
    s.seqOn = r.seqOn;
    s.seqLength = r.seqLength;
    s.seqStepBeats = r.seqStepBeats;
    s.seqSwing = r.seqSwing;
    s.seqLatch = r.arpLatch;
    s.chordOn = r.chordOn;
    handOverPerformanceLists (r, s);
}

void handOverPerformanceLists (const PerformanceRead& r, PerformanceSettings& s)
{
    if (! r.listsRead)
        return;
    static_assert (std::tuple_size_v<decltype (r.steps)> == std::extent_v<decltype (PerformanceSettings::steps)>,
                   "the pattern fills the settings' steps");
    std::copy (r.steps.begin(), r.steps.end(), s.steps);
    // Both hold at most 16 intervals and the settings' list was reserved for them, so the
    // assignment never allocates.
    if (s.chordIntervals.size() != (size_t) r.intervalCount
        || ! std::equal (r.intervals, r.intervals + r.intervalCount, s.chordIntervals.begin()))
        s.chordIntervals.assign (r.intervals, r.intervals + r.intervalCount);
}

enum class SoundRead { nothing, lists, everything };

// The block's sound handed over, when no sound was applied while it was read: the cached Patch
// (built anew unless `what` is nothing or lists) and what was read of the performance settings.
bool handOverSound (NuvaroProcessor& p, uint32_t before, SoundRead what, const PerformanceRead* read, bool movesPending)
{
    const bool sameInputs = what != SoundRead::everything;
    const bool changed = p.soundChanged.load (std::memory_order_relaxed) && p.soundChanged.exchange (false);
    if (p.soundSequence.load() != before)
    {
        if (changed)
            p.soundChanged.exchange (true);
        p.soundCache.valid = p.soundCache.valid && sameInputs;
        return false;
    }

    if (changed)
        p.engines.swapEngines();
    if (changed || ! sameInputs)
        p.engines.engines[p.engines.current]->patch = p.soundCache.patch;
    if (what == SoundRead::everything)
        handOverPerformance (*read, p.performance->settings);
    else if (what == SoundRead::lists)
        handOverPerformanceLists (*read, p.performance->settings);
    p.soundCache.valid = ! movesPending;
    return true;
}

} // namespace

float NuvaroProcessor::parameterValue (int row) const
{
    const auto& spec = qor::getParamSpecs()[(size_t) row];
    // A controller's move is played at once, from the parameter itself, before the timer has
    // told the host and with it the raw value.
    const auto* parameter = rowParameters[(size_t) row];
    const float value = std::isnan (controllerMoves[(size_t) row].load())
                          ? rawParameterValues[(size_t) row]->load()
                          : parameter->convertFrom0to1 (parameter->getValue());
    if (std::isnan (value))
        return spec.defaultValue;
    return value < spec.minValue ? spec.minValue : std::min (value, spec.maxValue);
}

qor::Patch NuvaroProcessor::snapshotParameters (double bpm) const
{
    const auto& specs = qor::getParamSpecs();
    const auto& rows = namedRows();
    const auto raw = [this] (int index) { return index >= 0 ? parameterValue (index) : 0.0f; };

    qor::Patch p;
    for (size_t i = 0; i < specs.size(); ++i)
        if (specs[i].set)
            specs[i].set (p, parameterValue ((int) i));

    const double delaySeconds = (double) divisionBeats (raw (rows.delayTime)) * 60.0 / std::max (bpm, 20.0);
    const float t = (float) delaySeconds;
    p.delayTime = t < 0.01f ? 0.01f : std::min (t, 2.0f);

    float b[8];
    for (int k = 0; k < 8; ++k)
        b[k] = (raw (rows.macros[k]) - 0.5f) * 2.0f;

    const auto& m = macroTargets();
    p.cutoff = withinRow (m.cutoff, p.cutoff * exp2f (2.0f * b[0]));
    p.air = withinRow (m.air, p.air + 4.0f * b[0]);

    p.warmth = withinRow (m.warmth, p.warmth + 6.0f * b[1]);

    const float lfoScale = b[2] < 0.0f ? 1.0f + b[2] : 1.0f;
    p.lfo1ToCutoff = lfoScale * withinRow (m.lfo1ToCutoff, p.lfo1ToCutoff + 1.5f * std::max (b[2], 0.0f));
    p.motionDepth = withinRow (m.motionDepth, p.motionDepth + 0.5f * b[2]);

    p.reverbMix = withinRow (m.reverbMix, p.reverbMix + 0.35f * b[3]);
    p.delayMix = withinRow (m.delayMix, p.delayMix + 0.25f * b[3]);

    const float attackScale = exp2f (3.0f * b[4]);
    p.ampAttack = withinRow (m.ampAttack, p.ampAttack * attackScale);
    p.filterAttack = withinRow (m.filterAttack, p.filterAttack * attackScale);

    p.unisonWidth = withinRow (m.unisonWidth, p.unisonWidth + 0.5f * b[5]);
    p.unisonDetune = withinRow (m.unisonDetune, p.unisonDetune * exp2f (b[5]));

    p.filterDrive = withinRow (m.filterDrive, p.filterDrive + 0.4f * b[6]);
    p.multidrive = withinRow (m.multidrive, p.multidrive + 0.4f * b[6]);

    p.filterEnvAmount = withinRow (m.filterEnvAmount, p.filterEnvAmount * exp2f (b[7]));
    p.resonance = withinRow (m.resonance, p.resonance + 0.2f * b[7]);
    return p;
}

void NuvaroProcessor::updatePerformanceSettings()
{
    PerformanceRead read;
    readPerformance (*this, read);
    handOverPerformance (read, performance->settings);
}

bool NuvaroProcessor::takeSoundSnapshot (double bpm)
{
    // A sound applied meanwhile changes parameters one by one: what was read while the count
    // moved may mix two sounds, so the engines keep what they have and the next block tries again.
    const uint32_t before = soundSequence.load();
    if ((before & 1u) != 0)
        return false;

    // The inputs are recorded before the sound is built from them, so a change made during the
    // build is still a change next block. A controller's move plays from the parameter itself
    // rather than its raw value, so while one waits for the timer every block is built.
    const bool movesPending = pendingControllerMoves.load() != 0;
    const bool sameInputs = recordSoundInputs (bpm) && soundCache.valid && ! movesPending;

    // The steps and intervals are the editor's, not parameters: a quiet block only compares them,
    // and makes no PerformanceRead (its lists alone are a kilobyte to set up).
    if (sameInputs && performanceListsMatch (*this, performance->settings))
        return handOverSound (*this, before, SoundRead::nothing, nullptr, movesPending);
    PerformanceRead read;
    if (sameInputs)
        readPerformanceLists (*this, read);
    else
    {
        soundCache.patch = snapshotParameters (bpm);
        readPerformance (*this, read);
    }
    return handOverSound (*this, before, sameInputs ? SoundRead::lists : SoundRead::everything, &read, movesPending);
}

bool NuvaroProcessor::recordSoundInputs (double bpm)
{
    // Bit patterns, so that a NaN a host sends compares equal to itself and a change from -0 to +0
    // still counts. Compared first and recorded only when something differs: a quiet block only reads.
    auto* const* values = rawParameterValues.data();
    uint32_t* const bits = soundCache.rawBits.data();
    const size_t rows = rawParameterValues.size();
    jassert (soundCache.rawBits.size() == rows);
    const auto rowBits = [values] (size_t row) { return bitsOf (values[row]->load (std::memory_order_relaxed)); };

    uint32_t difference = 0;
    size_t row = 0;
    for (; row + 8 <= rows; row += 8)
        difference |= (rowBits (row) ^ bits[row]) | (rowBits (row + 1) ^ bits[row + 1])
                    | (rowBits (row + 2) ^ bits[row + 2]) | (rowBits (row + 3) ^ bits[row + 3])
                    | (rowBits (row + 4) ^ bits[row + 4]) | (rowBits (row + 5) ^ bits[row + 5])
                    | (rowBits (row + 6) ^ bits[row + 6]) | (rowBits (row + 7) ^ bits[row + 7]);
    for (; row < rows; ++row)
        difference |= rowBits (row) ^ bits[row];

    uint64_t bpmBits;
    std::memcpy (&bpmBits, &bpm, sizeof bpmBits);
    if (difference == 0 && bpmBits == soundCache.bpmBits)
        return true;
    for (row = 0; row < rows; ++row)
        bits[row] = rowBits (row);
    soundCache.bpmBits = bpmBits;
    return false;
}

void NuvaroProcessor::setParameterById (const juce::String& id, float plainValue)
{
    auto* parameter = parameters.getParameter (id);
    if (parameter == nullptr)
        return;

    // A NaN has no nearest legal value: the parameter keeps what it has.
    if (std::isnan (plainValue))
        return;

    // Clamped to the range; int, bool and choice ranges snap to their whole steps.
    const auto& range = parameter->getNormalisableRange();
    const float value = range.snapToLegalValue (plainValue);
    parameter->setValueNotifyingHost (range.convertTo0to1 (value));
}

} // namespace nvx
