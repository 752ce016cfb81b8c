// Whole sounds kept and moved: live memories, stepping, the timer's requests, host state and files.
#include "NuvaroProcessor.h"

#include "FactoryTable.h"

namespace nvx
{

void NuvaroProcessor::storeMemory (int slot)
{
    if ((unsigned) slot >= (unsigned) numMemories)
        return;
    const auto name = currentName;
    auto sound = soundToTree();
    memories[(size_t) slot].name = name;
    memories[(size_t) slot].sound = sound;
    currentMemory = slot;
    saveToMemoryArmed = false;
}

void NuvaroProcessor::recallMemory (int slot)
{
    if ((unsigned) slot >= (unsigned) numMemories || ! memories[(size_t) slot].sound.isValid())
        return;
    applySoundTree (memories[(size_t) slot].sound);
    currentMemory = slot;
    currentFactory = -1;
}

void NuvaroProcessor::stepSound (int direction)
{
    if (currentMemory >= 0 && currentFactory < 0)
    {
        for (int k = 1; k <= numMemories; ++k)
        {
            const int slot = ((currentMemory + k * direction) % numMemories + numMemories) % numMemories;
            if (memories[(size_t) slot].sound.isValid())
            {
                recallMemory (slot);
                return;
            }
        }
        return;
    }

    const int count = (int) getFactorySounds().size();
    if (count == 0)
        return;
    const int base = currentFactory >= 0 ? currentFactory + direction : 0;
    applyFactorySound ((count + base % count) % count);
}

void NuvaroProcessor::timerCallback()
{
    const int recall = pendingMemoryRecall.exchange (-1);
    if (recall >= 0 && recall < numMemories)
        recallMemory (recall);

    const int step = pendingSoundStep.exchange (0);
    if (step != 0)
        stepSound (step > 0 ? 1 : -1);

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

// Host state, sound files and banks are not kept yet: the host stores nothing and files are refused.
void NuvaroProcessor::getStateInformation (juce::MemoryBlock&) {}
void NuvaroProcessor::setStateInformation (const void*, int) {}
bool NuvaroProcessor::loadSoundFile (const juce::File&) { return false; }
bool NuvaroProcessor::saveUserSound (const juce::String&, const juce::String&) { return false; }
bool NuvaroProcessor::importMemoryBank (const juce::File&) { return false; }
bool NuvaroProcessor::exportMemoryBank (const juce::File&) { return false; }
juce::File NuvaroProcessor::getUserSoundFolder() { return {}; }

} // namespace nvx
