// Whole sounds kept and moved: live memories, stepping, the timer's requests, host state and
// programs, user sound files and memory banks.
#include "NuvaroProcessor.h"

#include "FactoryTable.h"
#include "SafeXml.h"
#include "TreeValues.h"
#include "UserFolder.h"

namespace nvx
{

namespace
{

const juce::Identifier stateType ("NUVAROX");
const juce::Identifier memoriesType ("MEMORIES");
const juce::Identifier soundType ("SOUND");

// The non-empty slots as SOUND trees carrying their "slot", as states and banks hold them.
juce::ValueTree memoriesToTree (const std::array<MemorySlot, NuvaroProcessor::numMemories>& memories)
{
    juce::ValueTree tree (memoriesType);
    for (int slot = 0; slot < NuvaroProcessor::numMemories; ++slot)
    {
        const auto& sound = memories[(size_t) slot].sound;
        if (! sound.isValid())
            continue;
        auto copy = sound.createCopy();
        copy.setProperty ("slot", slot, nullptr);
        tree.appendChild (copy, nullptr);
    }
    return tree;
}

// SOUND children whose "slot" is 0..15 fill that slot; a later child of the same slot wins.
// Gives the number of children taken. A slot keeps only what recalling it reads, never the rest
// of the child: whatever a state or bank held, saving it again gives a state that reads again.
int readMemories (const juce::ValueTree& tree, std::array<MemorySlot, NuvaroProcessor::numMemories>& memories)
{
    int taken = 0;
    for (const auto& child : tree)
    {
        const int slot = intOr (child.getProperty ("slot"), -1);
        if ((unsigned) slot >= (unsigned) NuvaroProcessor::numMemories || ! child.hasType (soundType))
            continue;
        auto sound = readableSound (child);
        sound.setProperty ("slot", slot, nullptr);
        memories[(size_t) slot].name = soundText (child.getProperty ("name"));
        memories[(size_t) slot].sound = sound;
        ++taken;
    }
    return taken;
}

int indexOrNone (int index, int count)
{
    return index >= 0 && index < count ? index : -1;
}

} // namespace

void NuvaroProcessor::storeMemory (int slot)
{
    const juce::ScopedLock lock (stateLock);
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
    const juce::ScopedLock lock (stateLock);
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
        // k = 16 comes back to the current slot, so a lone memory is recalled again.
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
    const int factory = currentFactory;
    const int base = factory >= 0 ? factory + direction : 0;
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

    serviceLearn();
    notifyControllerMoves();
    tellHostOfSoundChanges();
}

void NuvaroProcessor::tellHostOfSoundChanges()
{
    // Taken before the rows: a sound applied meanwhile marks itself again for the next tick.
    const bool sound = soundUntold.exchange (false);
    for (size_t row = 0; row < rowsUntold.size(); ++row)
    {
        if (! rowsUntold[row].exchange (false))
            continue;
        // What the parameter holds now: a later sound or the host may have set it since.
        auto* parameter = rowParameters[row];
        parameter->setValueNotifyingHost (parameter->getValue());
    }
    // After the values, so that a host reading every parameter on hearing of the change reads
    // the new ones. The steps, the chord and the name are no parameters.
    if (sound)
        updateHostDisplay (ChangeDetails().withProgramChanged (true).withNonParameterStateChanged (true));
}

void NuvaroProcessor::forgetUntoldSounds()
{
    soundUntold.store (false);
    for (auto& row : rowsUntold)
        row.store (false);
}

// JUCE's VST3 wrapper keeps a program parameter over the factory sounds and sets it from this
// answer whenever the host restores a state. A -1 for a memory or file sound would reach the host
// as a value below the range, and a host that clamps it and sends it back would select program 0
// and replace the restored sound. So the host is always shown a real program: the current factory
// sound, or else the one it was last shown, which the wrapper then takes as no change.
int NuvaroProcessor::getCurrentProgram()
{
    const int factory = currentFactory;
    return factory >= 0 ? factory : reportedProgram.load();
}

void NuvaroProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // One whole sound whatever thread asks; the tree holds copies, so the text is made unlocked.
    juce::ValueTree state (stateType);
    {
        const juce::ScopedLock lock (stateLock);
        state.setProperty ("version", 1, nullptr);
        state.setProperty ("memory", currentMemory.load(), nullptr);
        state.setProperty ("factory", currentFactory.load(), nullptr);
        // What the host was shown, so that a host restoring its own copy of the program parameter
        // after the state hands back the same program and changes nothing.
        state.setProperty ("program", getCurrentProgram(), nullptr);
        state.appendChild (soundToTree(), nullptr);
        state.appendChild (memoriesToTree (memories), nullptr);
    }

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void NuvaroProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = readUntrustedXmlBlock (data, sizeInBytes);
    if (xml == nullptr)
        return;
    const auto state = juce::ValueTree::fromXml (*xml);
    if (! state.hasType (stateType))
        return;

    const juce::ScopedLock lock (stateLock);

    std::array<MemorySlot, numMemories> restored;
    readMemories (state.getChildWithName (memoriesType), restored);
    memories = restored;

    applySoundTree (state.getChildWithName (soundType));

    const int numPrograms = (int) getFactorySounds().size();
    currentMemory = indexOrNone (intOr (state.getProperty ("memory"), -1), numMemories);
    currentFactory = indexOrNone (intOr (state.getProperty ("factory"), -1), numPrograms);
    const int program = indexOrNone (intOr (state.getProperty ("program"), -1), numPrograms);
    if (currentFactory >= 0)
        reportedProgram = currentFactory.load();
    else if (program >= 0)
        reportedProgram = program;

    // A host that restores a state reads every parameter and the program from the instance
    // (JUCE's VST3 wrapper does it for the host's controller); told again, it could take the
    // restored values for edits.
    forgetUntoldSounds();
}

bool NuvaroProcessor::importMemoryBank (const juce::File& file)
{
    const auto xml = readUntrustedXmlFile (file);
    if (xml == nullptr)
        return false;
    const auto bank = juce::ValueTree::fromXml (*xml);
    if (! bank.hasType (memoriesType))
        return false;

    const juce::ScopedLock lock (stateLock);
    // A bank without a single usable memory changes nothing and is a failed import.
    return readMemories (bank, memories) > 0;
}

bool NuvaroProcessor::exportMemoryBank (const juce::File& file)
{
    const auto xml = memoriesToTree (memories).createXml();
    return xml != nullptr && xml->writeTo (file, juce::XmlElement::TextFormat());
}

bool NuvaroProcessor::loadSoundFile (const juce::File& file)
{
    const auto xml = readUntrustedXmlFile (file);
    if (xml == nullptr)
        return false;
    const auto sound = juce::ValueTree::fromXml (*xml);
    if (! sound.hasType (soundType))
        return false;

    const juce::ScopedLock lock (stateLock);
    applySoundTree (sound);
    currentFactory = -1;
    currentMemory = -1;
    return true;
}

juce::File NuvaroProcessor::userSoundFile (const juce::String& name)
{
    // A leading "." would hide the file and a leading "~" would send it to a home folder.
    const auto fileName = juce::File::createLegalFileName (name.trim()).trimCharactersAtStart (".~ ");
    if (fileName.isEmpty())
        return {};

    const auto folder = getUserSoundFolder();
    const auto file = folder.getChildFile (fileName + ".nuvaro");
    return file.getParentDirectory() == folder ? file : juce::File();
}

bool NuvaroProcessor::saveUserSound (const juce::String& name, const juce::String& category)
{
    const auto file = userSoundFile (name);
    if (file == juce::File())
        return false;

    const juce::ScopedLock lock (stateLock);
    currentName = soundText (name.trim());
    currentCategory = soundText (category.isNotEmpty() ? category : juce::String ("USER"));

    const auto xml = soundToTree().createXml();
    return xml != nullptr && xml->writeTo (file, juce::XmlElement::TextFormat());
}

juce::File NuvaroProcessor::getUserSoundFolder()
{
    const auto folder = getUserFolder().getChildFile ("Sounds");
    folder.createDirectory();
    return folder;
}

} // namespace nvx
