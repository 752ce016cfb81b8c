// MIDI learn and bound controls on the audio thread: capturing a source during a learn,
// and acting on messages whose source is bound in the controller map.
#include "NuvaroProcessor.h"

#include "ParamTable.h"

namespace nvx
{

void NuvaroProcessor::startLearn (ControllerTarget target)
{
    learnedSource.exchange (-1);
    learnTarget.exchange (target);
    learnStartMs = juce::Time::getMillisecondCounter();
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
    if (message.getRawDataSize() < 2)
        return false;

    const auto* data = message.getRawData();
    const int status = data[0] & 0xf0;
    const int channel = data[0] & 0x0f;
    const int d1 = data[1] & 0x7f;
    const int d2 = message.getRawDataSize() > 2 ? data[2] & 0x7f : 0;
    const bool noteOn = status == 0x90 && d2 > 0;
    const bool noteOff = status == 0x80 || (status == 0x90 && d2 == 0);

    if (! noteOn && ! noteOff && status != 0xb0 && status != 0xc0)
        return false;

    const int target = learnTarget.load();
    if (target >= 0)
    {
        if (noteOn)
        {
            learnedSource.exchange (makeControllerSource (ControllerSourceKind::note, channel, d1));
            return true;
        }
        if (noteOff)
            return true;
        if (status == 0xb0)
        {
            // Bank select, sustain and the all-off controllers keep working during a learn.
            if (d1 == 0 || d1 == 32 || d1 == 64 || d1 == 120 || d1 == 121 || d1 == 123)
                return false;
            if (target < firstParameterTarget && d2 == 0)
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

    if (status == 0xb0)
    {
        const int bound = ccMap[channel][d1].load();
        if (bound < 0)
            return false;
        if (bound >= firstParameterTarget)
        {
            // The tree holds the parameters in table order, so the row index finds it without a lookup by name.
            const int index = bound - firstParameterTarget;
            const auto& list = getParameters();
            if (index < qor::numParams && index < list.size())
            {
                list.getUnchecked (index)->setValueNotifyingHost ((float) d2 / 127.0f);
                lastTouchedParameter.exchange (index);
            }
        }
        else if (d2 != 0 && lastCcValue[channel][d1] == 0)
        {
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
    else if (juce::Time::getMillisecondCounter() - learnStartMs > 20000u)
    {
        learnTarget.exchange (-1);
        learnedSource.exchange (-1);
    }
}

} // namespace nvx
