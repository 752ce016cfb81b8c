// MIDI learn and bound controls: the audio thread captures a source during a learn and acts on
// messages whose source is bound; the timer commits or cancels the learn on the message thread.
#include "NuvaroProcessor.h"

#include "ParamTable.h"

#include <cmath>
#include <limits>

namespace nvx
{

namespace
{

constexpr juce::uint32 learnTimeoutMs = 20000;

// Controllers a learn never captures, so bank select, the pedal and the panic messages keep working.
bool isExcludedFromLearn (int controller)
{
    return controller == 0 || controller == 32 || controller == 64
        || controller == 120 || controller == 121 || controller == 123;
}

} // namespace

void NuvaroProcessor::startLearn (ControllerTarget target)
{
    // The source is cleared before the target is published, so no stale capture can be committed.
    learnedSource.exchange (-1);
    learnTarget.exchange (target);
    learnStartMs = millisecondClock();
}

void NuvaroProcessor::postControllerAction (ControllerTarget target)
{
    if (target >= 0 && target < numMemories)
        pendingMemoryRecall.exchange (target);
    else if (target == nextSoundTarget)
        pendingSoundStep.exchange (1);
    else if (target == previousSoundTarget)
        pendingSoundStep.exchange (-1);
}

bool NuvaroProcessor::filterControllerMessage (const juce::MidiMessage& message)
{
    // Table lookups, atomics and one store into lastCcValue only: this runs for every incoming message.
    if (message.getRawDataSize() < 2)
        return false;

    const auto* data = message.getRawData();
    const int status = data[0] & 0xf0;
    const int channel = data[0] & 0x0f;
    const int d1 = data[1] & 0x7f;
    const int d2 = message.getRawDataSize() > 2 ? data[2] & 0x7f : 0;
    const bool noteOn = status == 0x90 && d2 > 0;
    const bool noteOff = status == 0x80 || (status == 0x90 && d2 == 0);
    const bool controller = status == 0xb0;
    const bool programChange = status == 0xc0;

    if (! noteOn && ! noteOff && ! controller && ! programChange)
        return false;

    const int learning = learnTarget.load();
    if (learning >= 0)
    {
        if (noteOn)
        {
            learnedSource.exchange (makeControllerSource (ControllerSourceKind::note, channel, d1));
            return true;
        }
        if (noteOff)
            return true;
        if (controller)
        {
            if (isExcludedFromLearn (d1))
                return false;
            // A pad or sound step learns from a button press, not from the release that sends 0.
            if (learning < firstParameterTarget && d2 == 0)
                return true;
            learnedSource.exchange (makeControllerSource (ControllerSourceKind::controller, channel, d1));
            return true;
        }
        learnedSource.exchange (makeControllerSource (ControllerSourceKind::programChange, channel, d1));
        return true;
    }

    if (noteOn || noteOff)
    {
        const int bound = noteMap[channel][d1].load();
        if (bound < 0)
            return false;
        if (noteOn)
            postControllerAction (bound);
        return true;
    }

    if (controller)
    {
        const int bound = ccMap[channel][d1].load();
        if (bound < 0)
            return false;
        if (bound >= firstParameterTarget)
        {
            // Set here and heard from this block on; the host hears of it from the timer
            // (notifyControllerMoves): notifying here would take JUCE's listener lock and run the
            // host's listeners on the audio thread.
            const int row = bound - firstParameterTarget;
            if (row < (int) rowParameters.size() && rowParameters[(size_t) row] != nullptr)
            {
                const float normalised = (float) d2 / 127.0f;
                rowParameters[(size_t) row]->setValue (normalised);
                if (std::isnan (controllerMoves[(size_t) row].exchange (normalised)))
                    pendingControllerMoves.fetch_add (1);
                lastTouchedParameter.exchange (row);
            }
        }
        else if (d2 != 0 && lastCcValue[channel][d1] == 0)
        {
            // Memories and sound steps act on the rising edge from 0 only, like a button.
            postControllerAction (bound);
        }
        lastCcValue[channel][d1] = (uint8_t) d2;
        return true;
    }

    const int bound = programMap[channel][d1].load();
    if (bound < 0)
        return false;
    postControllerAction (bound);
    return true;
}

void NuvaroProcessor::notifyControllerMoves()
{
    for (size_t row = 0; row < controllerMoves.size(); ++row)
    {
        float moved = controllerMoves[row].load();
        if (std::isnan (moved))
            continue;
        // What the parameter holds now: a sound, a knob or the host may have set it since.
        auto* parameter = rowParameters[row];
        parameter->setValueNotifyingHost (parameter->getValue());
        // A move made meanwhile stays for the next tick.
        if (controllerMoves[row].compare_exchange_strong (moved, std::numeric_limits<float>::quiet_NaN()))
            pendingControllerMoves.fetch_sub (1);
    }
}

void NuvaroProcessor::serviceLearn()
{
    const int target = learnTarget.load();
    const int source = learnedSource.load();
    if (target < 0)
        return;

    if (source >= 0)
    {
        assignSource (target, source);
        lastLearnedTarget.exchange (target);
        learnTarget.exchange (-1);
        learnedSource.exchange (-1);
    }
    else if (millisecondClock() - learnStartMs > learnTimeoutMs)   // unsigned: the counter may wrap during a learn
    {
        learnTarget.exchange (-1);
        learnedSource.exchange (-1);
    }
}

} // namespace nvx
