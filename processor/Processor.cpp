// Construction, preparation, the parameter layout and the processor's answers to the host.
#include "NuvaroProcessor.h"

#include "FactoryTable.h"
#include "ParamTable.h"
#include "SharedTables.h"
#include "SynthEngine.h"

#include <cmath>
#include <limits>

namespace nvx
{

namespace
{

// Mid-travel lands on the row's skew centre; a centre of 0 or outside the open range stays linear.
juce::NormalisableRange<float> rangeOf (const qor::ParamSpec& spec)
{
    // JUCE raises the normalised value to this power, so the skew solves ratio^skew = 0.5. For
    // 0..10 with its centre at 1 the ratio is 0.1 and the skew about 0.301, and 0.1^0.301 gives
    // 0.5. The strict bounds keep the ratio between 0 and 1, away from log (0) and from a division
    // by log (1) = 0.
    float skew = 1.0f;
    if (spec.minValue < spec.skewCentre && spec.skewCentre < spec.maxValue)
        skew = std::log (0.5f) / std::log ((spec.skewCentre - spec.minValue) / (spec.maxValue - spec.minValue));
    // An interval of 0 leaves the value continuous.
    return { spec.minValue, spec.maxValue, 0.0f, skew, false };
}

} // namespace

// Called from the constructor's initialiser list, before its body has run, so it may rest on the
// parameter table alone and on no member.
juce::AudioProcessorValueTreeState::ParameterLayout NuvaroProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (const auto& spec : qor::getParamSpecs())
    {
        const juce::ParameterID id { spec.id, 1 };
        switch (spec.kind)
        {
            case qor::ParamKind::floatKind:
                layout.add (std::make_unique<juce::AudioParameterFloat> (id, spec.name, rangeOf (spec), spec.defaultValue));
                break;
            case qor::ParamKind::intKind:
                layout.add (std::make_unique<juce::AudioParameterInt> (id, spec.name, (int) spec.minValue,
                                                                       (int) spec.maxValue, (int) spec.defaultValue));
                break;
            case qor::ParamKind::boolKind:
                layout.add (std::make_unique<juce::AudioParameterBool> (id, spec.name, spec.defaultValue > 0.5f));
                break;
            // The default of a choice is an index into its list.
            case qor::ParamKind::choiceKind:
                layout.add (std::make_unique<juce::AudioParameterChoice> (id, spec.name, spec.choices,
                                                                          (int) spec.defaultValue));
                break;
        }
    }
    return layout;
}

NuvaroProcessor::NuvaroProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "PARAMS", createParameterLayout())
{
    // Wavetables and step tables are built here, never on the audio thread.
    prepareSharedTables();

    for (int channel = 0; channel < 16; ++channel)
        for (int number = 0; number < 128; ++number)
        {
            noteMap[channel][number].store (0);
            ccMap[channel][number].store (0);
            programMap[channel][number].store (0);
        }

    chordCaptureNotes.reserve ((size_t) maxChordNotes);

    // Both lists follow the table's order, so one row number finds the spec, the raw value and the
    // parameter alike; parameterValue depends on that.
    const auto& specs = qor::getParamSpecs();
    rawParameterValues.reserve (specs.size());
    for (const auto& spec : specs)
        rawParameterValues.push_back (parameters.getRawParameterValue (spec.id));
    rowParameters.reserve (specs.size());
    for (const auto& spec : specs)
        rowParameters.push_back (parameters.getParameter (spec.id));
    // NaN marks a row with no controller move waiting: parameterValue then reads the raw value,
    // and for any other number the parameter itself.
    controllerMoves = std::vector<std::atomic<float>> (specs.size());
    for (auto& move : controllerMoves)
        move.store (std::numeric_limits<float>::quiet_NaN());
    // One slot per row, as recordSoundInputs compares and writes them by row.
    soundCache.rawBits.assign (specs.size(), 0u);
    rowsUntold = std::vector<std::atomic<bool>> (specs.size());

    loadControllerMap();

    applyFactorySound (0);
    const int numSounds = (int) getFactorySounds().size();
    // Spreads the memories evenly over the factory sounds: with 8 memories and 100 sounds, memory
    // 3 gets sound 3 * 100 / 8 = 37. The product is taken in 64 bits so it can't overflow.
    for (int i = 0; i < numMemories && i < numSounds; ++i)
    {
        applyFactorySound ((int) ((int64_t) i * numSounds / numMemories));
        storeMemory (i);
    }
    // The loop leaves its last sound applied, so the first is applied again.
    applyFactorySound (0);
    currentMemory = -1;
    // Left set, the flag would make the first sound handed over swap the engines.
    soundChanged.exchange (false);
    // The host reads the first sound from the instance it made.
    forgetUntoldSounds();

    // Last, so that no callback meets a half-built processor.
    startTimer (timerPeriodMs);
}

NuvaroProcessor::~NuvaroProcessor()
{
    // Stopped while the members a callback may use still exist.
    stopTimer();
}

void NuvaroProcessor::prepareToPlay (double newSampleRate, int samplesPerBlock)
{
    sampleRate = newSampleRate;
    const int renderCapacity = juce::jmax (samplesPerBlock, minRenderSamples);

    engines.prepareToPlay ((float) newSampleRate, renderCapacity);

    // Made after the engines are prepared, since it is handed them; each call replaces the layer,
    // and its settings start afresh.
    performance = std::make_unique<PerformanceLayer> (engines, (float) newSampleRate);
    performance->settings.chordIntervals.reserve ((size_t) PerformanceSettings::chordIntervalCapacity);

    filteredMidi.ensureSize ((size_t) midiCapacityBytes);
    monoScratch.assign ((size_t) (2 * renderCapacity), 0.0f);

    sustainedNotes.clear();
    // Clearing drops notes left from an earlier run; reserving lets later ones be added without
    // allocating, up to this capacity.
    sustainedNotes.reserve ((size_t) heldNoteCapacity);
    heldNotes.clear();
    heldNotes.reserve ((size_t) heldNoteCapacity);
    sustainDown = false;
    soundChanged.exchange (false);
    // An invalid cache makes the next takeSoundSnapshot read everything, so the new settings are
    // filled even when no parameter has moved.
    soundCache.valid = false;   // the performance layer is new

    // Both engines get the patch, so whichever is current starts with the present sound.
    const auto patch = snapshotParameters (currentBpm.load());
    engines.engines[0]->patch = patch;
    engines.engines[1]->patch = patch;
}

// Buffers stay allocated until the next prepareToPlay.
void NuvaroProcessor::releaseResources() {}

const juce::String NuvaroProcessor::getName() const { return "NUVARO X"; }
double NuvaroProcessor::getTailLengthSeconds() const { return 4.0; }
bool NuvaroProcessor::acceptsMidi() const { return true; }
bool NuvaroProcessor::producesMidi() const { return false; }
bool NuvaroProcessor::hasEditor() const { return true; }

int NuvaroProcessor::getNumPrograms() { return (int) getFactorySounds().size(); }
void NuvaroProcessor::setCurrentProgram (int index) { applyFactorySound (index); }

const juce::String NuvaroProcessor::getProgramName (int index)
{
    const auto& sounds = getFactorySounds();
    // A negative index turns into a huge unsigned one (-1 becomes 4294967295), so one comparison
    // refuses both ends.
    if ((size_t) (unsigned) index < sounds.size())
        return juce::String (sounds[(size_t) index].name);
    return {};
}

void NuvaroProcessor::changeProgramName (int, const juce::String&) {}

bool NuvaroProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    // A disabled main output is neither set, so it is refused.
    return output == juce::AudioChannelSet::stereo() || output == juce::AudioChannelSet::mono();
}

} // namespace nvx
