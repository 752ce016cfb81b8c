/*
 * Exercises how a processor saves its state, takes it back and moves between sounds. The usual
 * path is to fill a processor with distinct sounds, take its state as a block, hand that block or
 * a damaged one to a processor, then compare sounds, memories and indices. Two indices run through
 * the tests: the current memory (0 to 15) and the current factory sound (0 to 683), each -1 when
 * there is none. Later tests drive storing, recalling and stepping directly, and call the timer
 * callback by hand to see pending requests carried out.
 */
#include "HostState.h"
#include "ProcessorHarness.h"
#include "SoundFixtures.h"

#include "FactoryTable.h"
#include "ParamTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace nvx::test
{

namespace
{

// Text that does not parse gives an empty block, so a slip in a test's XML turns the restore into
// one of zero bytes instead of failing here.
juce::MemoryBlock blockOf (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    auto xml = juce::parseXML (xmlText);
    if (xml != nullptr)
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}



void restore (NuvaroProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

// Writes the slot directly, without a range check, so the slot must be 0 to 15. When the erased
// slot is the current memory the index goes back to -1, so that it does not point at an empty
// slot.
void eraseMemory (NuvaroProcessor& processor, int slot)
{
    processor.memories[(size_t) slot] = MemorySlot {};
    if (processor.currentMemory == slot)
        processor.currentMemory = -1;
}

// Memories filled with distinct sounds, one slot left empty, and an unsaved edit on top of the
// recalled memory 3.
void fillMemories (NuvaroProcessor& processor)
{
    for (int slot = 0; slot < 16; ++slot)
    {
        setDistinctSound (processor, 10 + slot);
        processor.storeMemory (slot);
    }
    // Storing made slot 15 current, so erasing 6 leaves the current index alone.
    eraseMemory (processor, 6);
    // The program is chosen before the recall on purpose: the recall sets the current factory
    // sound to -1, while the program shown to the host stays 77. TheHostIsAlwaysShownARealProgram
    // relies on both.
    processor.setCurrentProgram (77);
    processor.recallMemory (3);
    // After this edit the current sound differs from memory 3, so a restore that merely reloaded
    // the memory would not match.
    processor.setParameterById ("cutoff", 1234.0f);
}


} // namespace

TEST (HostState, SurvivesIntoAFreshProcessor)
{
    NuvaroProcessor source;
    fillMemories (source);
    const auto sound = captureSound (source);
    const auto memories = captureMemories (source);
    const auto block = stateOf (source);

    NuvaroProcessor restored;
    restore (restored, block);
    expectSameSound (sound, captureSound (restored));
    expectSameMemories (memories, captureMemories (restored));
    EXPECT_EQ (restored.currentMemory, 3);
    EXPECT_EQ (restored.currentFactory, -1);
    // An empty slot has an invalid tree, whose property lookup falls back to -1. The filled ones
    // must carry their own number.
    for (int slot = 0; slot < 16; ++slot)
        EXPECT_EQ (restored.memories[(size_t) slot].sound.getProperty ("slot", -1), slot == 6 ? juce::var (-1) : juce::var (slot));

    // A factory sound and a memory current together.
    source.setCurrentProgram (200);
    // Storing leaves the current factory sound as it is, which is how both indices come to be set
    // at once.
    source.storeMemory (9);
    // This processor already holds the earlier state, so the second restore also shows that old
    // indices are replaced.
    restore (restored, stateOf (source));
    EXPECT_EQ (restored.currentFactory, 200);
    EXPECT_EQ (restored.currentMemory, 9);
    EXPECT_EQ (restored.currentName, juce::String (getFactorySounds()[200].name));
}

TEST (HostState, BlockIsTheWrappedNuvaroxElement)
{
    NuvaroProcessor processor;
    fillMemories (processor);
    const auto block = stateOf (processor);
    // The block is four magic bytes, a four-byte little-endian text length, the text and a closing
    // zero. That makes 9 bytes around the text: a block of 1000 bytes must state a length of 991.
    ASSERT_GT (block.getSize(), 9u);
    const auto* bytes = static_cast<const uint8_t*> (block.getData());
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 4), "VC2!");
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto xml = juce::parseXML (xmlTextOf (block));
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("NUVAROX"));
    EXPECT_EQ (xml->getAttributeName (0), "version");
    EXPECT_EQ (xml->getAttributeName (1), "memory");
    EXPECT_EQ (xml->getAttributeName (2), "factory");
    EXPECT_EQ (xml->getIntAttribute ("version"), 1);
    EXPECT_EQ (xml->getIntAttribute ("memory"), 3);
    EXPECT_EQ (xml->getIntAttribute ("factory"), -1);
    ASSERT_EQ (xml->getNumChildElements(), 2);
    EXPECT_TRUE (xml->getChildElement (0)->hasTagName ("SOUND"));
    const auto* memories = xml->getChildElement (1);
    ASSERT_TRUE (memories->hasTagName ("MEMORIES"));
    // Sixteen slots less the erased 6. An empty slot is left out of the state, not written as an
    // empty element.
    ASSERT_EQ (memories->getNumChildElements(), 15);
    int expectedSlot = 0;
    for (const auto* child : memories->getChildIterator())
    {
        // Children come in rising slot order, so the expected number goes from 5 straight to 7.
        if (expectedSlot == 6)
            ++expectedSlot;
        EXPECT_TRUE (child->hasTagName ("SOUND"));
        EXPECT_EQ (child->getIntAttribute ("slot"), expectedSlot++);
    }
}

TEST (HostState, CorruptBlocksChangeNothing)
{
    NuvaroProcessor other;
    setDistinctSound (other, 40);
    other.storeMemory (2);
    const auto valid = stateOf (other);
    const auto validText = xmlTextOf (valid);

    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    juce::Random random (1234);
    juce::MemoryBlock noise (4000);
    for (size_t i = 0; i < noise.getSize(); ++i)
        noise[i] = (char) random.nextInt (256);
    juce::MemoryBlock magicAndNoise (noise);
    // Only the magic is made right; the length field and the text remain noise.
    magicAndNoise.copyFrom (valid.getData(), 0, 4);

    // Overwrites bytes 4 to 7, lowest byte first, and leaves the text whole, so that only the
    // stated length is wrong. 0x80000000 becomes 0, 0, 0, 128, which is negative when read as a
    // signed 32-bit number.
    auto withLength = [&valid] (juce::uint32 length)
    {
        juce::MemoryBlock b (valid);
        for (size_t k = 0; k < 4; ++k)
            b[4 + k] = (char) ((length >> (8 * k)) & 255);
        return b;
    };
    // The header is kept as it was, so it states more text than the shortened block holds.
    auto truncated = [&valid] (size_t size) { return juce::MemoryBlock (valid.getData(), size); };
    juce::MemoryBlock wrongMagic (valid);
    wrongMagic[0] = 'X';

    const juce::String doctype = "<?xml version=\"1.0\"?><!DOCTYPE NUVAROX [<!ENTITY e \"Injected\">]>"
                                 "<NUVAROX version=\"1\" memory=\"-1\" factory=\"5\"><SOUND name=\"&e;\"/></NUVAROX>";
    const juce::String external = "<!DOCTYPE NUVAROX SYSTEM \"/etc/hostname\"><NUVAROX><SOUND name=\"&x;\"/></NUVAROX>";
    // The closing tag is taken off, 4 MiB of spaces are added and the tag is put back. The
    // document stays well formed, which leaves its size as the only reason to refuse it.
    juce::String oversized = validText.upToLastOccurrenceOf ("</NUVAROX>", false, false);
    oversized << juce::String::repeatedString (" ", 4 * 1024 * 1024) << "</NUVAROX>";

    struct Case { const char* what; juce::MemoryBlock block; };
    const Case cases[] = {
        { "empty", {} },
        { "eight bytes", truncated (8) },
        { "nine bytes", truncated (9) },
        { "header and a little", truncated (40) },
        { "a third", truncated (valid.getSize() / 3) },
        { "inside the last closing tag", truncated (valid.getSize() - 3) },
        { "after a closing tag's slash", truncated (valid.getSize() - 11) },
        { "wrong magic", wrongMagic },
        { "random bytes", noise },
        { "magic then random bytes", magicAndNoise },
        { "zero length", withLength (0) },
        { "negative length", withLength (0x80000000u) },
        { "wrong root", blockOf ("<NUVARO version=\"1\" memory=\"2\"><SOUND name=\"x\"/><MEMORIES/></NUVARO>") },
        { "sound as root", blockOf ("<SOUND name=\"x\"/>") },
        { "document type with entities", rawBlockOf (doctype) },
        { "external document type", rawBlockOf (external) },
        { "larger than any state", rawBlockOf (oversized) },
        { "nested deeper than any state", rawBlockOf ("<NUVAROX version=\"1\"><SOUND name=\"Deep\">"
                                                   + juce::String::repeatedString ("<a>", 200000)
                                                   + juce::String::repeatedString ("</a>", 200000) + "</SOUND></NUVAROX>") },
    };

    // The processor is filled with sounds other than those in the valid block, so even a partial
    // read would show as a difference.
    NuvaroProcessor processor;
    fillMemories (processor);
    const auto before = stateOf (processor);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Cleared before each case, since a refused block must not raise the flag either, not just
        // leave the values alone.
        processor.soundChanged = false;
        restore (processor, c.block);
        EXPECT_TRUE (sameState (processor, before));
        EXPECT_FALSE (processor.soundChanged.load());
    }
    // Cut anywhere, the state is refused whole rather than read in part.
    for (size_t size = 9; size + 1 < valid.getSize(); size += size < valid.getSize() - 64 ? valid.getSize() / 97 : 1)
    {
        // Sizes start at 9, the header and one more byte. They stop short of the full size less
        // one, because a block that lacks only the closing zero still holds the whole text.
        restore (processor, truncated (size));
        ASSERT_TRUE (sameState (processor, before)) << "cut at " << size << " of " << valid.getSize();
    }

    // A null pointer with a positive size and good data with a negative size must both be refused.
    processor.setStateInformation (nullptr, 100);
    processor.setStateInformation (valid.getData(), -5);
    EXPECT_TRUE (sameState (processor, before));
}

TEST (HostState, IndicesAndNumbersFromOutsideAreChecked)
{
    struct Case { const char* memory; const char* factory; int expectedMemory; int expectedFactory; };
    // 15 and 683 are the last valid indices, 16 and 684 the first beyond them. An index out of
    // range becomes -1; it is not pulled to the nearest valid one.
    const Case cases[] = {
        { "3", "12", 3, 12 },   { "15", "683", 15, 683 }, { "16", "684", -1, -1 },
        { "-5", "-2", -1, -1 }, { "99999999999", "-99999999999", -1, -1 }, { "NaN", "inf", -1, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.memory) + " " + c.factory);
        NuvaroProcessor processor;
        restore (processor, blockOf (juce::String ("<NUVAROX version=\"1\" memory=\"") + c.memory + "\" factory=\""
                                     + c.factory + "\"/>"));
        EXPECT_EQ (processor.currentMemory, c.expectedMemory);
        EXPECT_EQ (processor.currentFactory, c.expectedFactory);
        // Even with both indices at -1 the host must get a program number it can use.
        EXPECT_GE (processor.getCurrentProgram(), 0);
        EXPECT_LT (processor.getCurrentProgram(), processor.getNumPrograms());
    }

    // Texts that are not finite numbers count as missing, so those parameters take their defaults.
    NuvaroProcessor processor;
    // Starting from a distinct sound means that defaults seen afterwards were set by the restore
    // and not left over from construction.
    setDistinctSound (processor, 41);
    restore (processor, blockOf ("<NUVAROX version=\"1\" memory=\"2\" factory=\"-1\"><SOUND name=\"N\">"
                                 "<PARAMS cutoff=\"nan\" res=\"-inf\" drive=\"1e999\" o2lvl=\"0.5\"/>"
                                 "<SEQ><STEP i=\"2\" vel=\"NaN\" gate=\"inf\"/></SEQ></SOUND></NUVAROX>"));
    const auto& specs = qor::getParamSpecs();
    for (const char* id : { "cutoff", "res", "drive" })
    {
        const auto& spec = specs[(size_t) qor::findParamIndex (id)];
        // The tolerance scales with the parameter's range, as one absolute figure would not suit
        // them all: a span of 100 allows a difference of 0.001.
        EXPECT_NEAR (processor.parameters.getRawParameterValue (id)->load(), spec.defaultValue,
                     1e-5f * (spec.maxValue - spec.minValue)) << id;
    }
    // The readable value beside the unreadable ones is still applied. 0.5 is exact in binary, so
    // it can be compared for equality.
    EXPECT_EQ (processor.parameters.getRawParameterValue ("o2lvl")->load(), 0.5f);
    EXPECT_EQ (processor.steps[2].vel, 0.85f);
    EXPECT_EQ (processor.steps[2].gate, 0.6f);
    EXPECT_EQ (processor.currentName, "N");
}

// Hosts save from threads of their own (autosave) while the timer may be recalling a memory.
TEST (HostState, ReadFromAnotherThreadIsOneWholeSound)
{
    NuvaroProcessor processor;
    // With a different sound in each slot, name and cutoff are enough to tell which memory a sound
    // came from.
    for (int slot = 0; slot < 16; ++slot)
    {
        setDistinctSound (processor, 60 + slot);
        processor.storeMemory (slot);
    }
    processor.recallMemory (0);

    std::atomic<bool> done { false };
    std::atomic<int> states { 0 }, mixed { 0 };
    std::thread host ([&]
    {
        while (! done.load())
        {
            juce::MemoryBlock block;
            processor.getStateInformation (block);
            const auto xml = juce::parseXML (xmlTextOf (block));
            if (xml == nullptr)
            {
                // Text that does not parse counts as a failure but not as a state read.
                ++mixed;
                continue;
            }
            const int memory = xml->getIntAttribute ("memory", -1);
            const auto* sound = xml->getChildByName ("SOUND");
            const auto* memories = xml->getChildByName ("MEMORIES");
            // Finds the stored sound that the state itself names as current. No edit follows a
            // recall in this test, so the current sound and this one must agree.
            const juce::XmlElement* stored = nullptr;
            if (memories != nullptr)
                for (const auto* child : memories->getChildIterator())
                    if (child->getIntAttribute ("slot", -1) == memory)
                        stored = child;
            const auto cutoffOf = [] (const juce::XmlElement* s)
            {
                const auto* params = s != nullptr ? s->getChildByName ("PARAMS") : nullptr;
                return params != nullptr ? params->getDoubleAttribute ("cutoff", -1.0) : -1.0;
            };
            // A save caught halfway through a recall would pair the index of one memory with the
            // name or cutoff of another. Cutoffs may differ by less than a thousandth: for 1000
            // that is less than 1.
            const bool whole = sound != nullptr && stored != nullptr
                            && sound->getStringAttribute ("name") == stored->getStringAttribute ("name")
                            && std::abs (cutoffOf (sound) - cutoffOf (stored)) < 1e-3 * std::abs (cutoffOf (stored));
            mixed += whole ? 0 : 1;
            ++states;
        }
    });
    // The timer recalls at most once a tick; the pauses let the host thread in between recalls.
    for (int round = 0; round < 300 || states.load() < 20; ++round)
    {
        // The loop runs at least 300 rounds and goes on until 20 states have been read, so a slow
        // host thread cannot let the test pass without having looked at anything.
        processor.recallMemory (round % 16);
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }
    done = true;
    // The thread uses the processor and the counters by reference, so it must have ended before
    // the totals are read and these locals go away.
    host.join();
    EXPECT_EQ (mixed.load(), 0) << "of " << states.load() << " states";
}

TEST (HostState, MemoriesComeFromTheStateAlone)
{
    NuvaroProcessor processor;
    // A new processor starts with filled memories. Without this check, finding them empty after
    // the restore would prove nothing.
    ASSERT_TRUE (processor.memories[4].sound.isValid());
    const auto sound = captureSound (processor);

    // No MEMORIES element empties every slot, whereas no SOUND element leaves the current sound
    // untouched.
    restore (processor, blockOf ("<NUVAROX version=\"1\" memory=\"-1\" factory=\"-1\"/>"));
    for (const auto& slot : processor.memories)
    {
        EXPECT_FALSE (slot.sound.isValid());
        EXPECT_TRUE (slot.name.isEmpty());
    }
    expectSameSound (sound, captureSound (processor));

    // Of two sounds for slot 3 the later one wins. Slot 16, slot -1 and the sound without a slot
    // are dropped, and slot 0 is filled although it has no name. That leaves two filled slots, 3
    // and 0.
    restore (processor, blockOf ("<NUVAROX version=\"1\" memory=\"3\" factory=\"-1\"><MEMORIES>"
                                 "<SOUND slot=\"3\" name=\"First\"/><SOUND slot=\"3\" name=\"Second\"/>"
                                 "<SOUND slot=\"16\" name=\"Beyond\"/><SOUND name=\"NoSlot\"/>"
                                 "<SOUND slot=\"-1\" name=\"Negative\"/><SOUND slot=\"0\"/>"
                                 "</MEMORIES></NUVAROX>"));
    EXPECT_EQ (processor.memories[3].name, "Second");
    EXPECT_TRUE (processor.memories[0].sound.isValid());
    EXPECT_TRUE (processor.memories[0].name.isEmpty());
    int filled = 0;
    for (const auto& slot : processor.memories)
        filled += slot.sound.isValid() ? 1 : 0;
    EXPECT_EQ (filled, 2);

    processor.recallMemory (3);
    EXPECT_EQ (processor.currentName, "Second");
}

TEST (HostState, TheHostIsAlwaysShownARealProgram)
{
    NuvaroProcessor source;
    fillMemories (source);
    ASSERT_EQ (source.currentFactory, -1);
    EXPECT_EQ (source.getCurrentProgram(), 77);

    NuvaroProcessor restored;
    restore (restored, stateOf (source));
    EXPECT_EQ (restored.currentMemory, 3);
    EXPECT_EQ (restored.currentFactory, -1);
    EXPECT_EQ (restored.getCurrentProgram(), 77);

    // A state without the shown program still answers with one in range.
    auto xml = juce::parseXML (xmlTextOf (stateOf (source)));
    // The program shown is saved in an attribute of its own, because it cannot be worked out from
    // a factory index of -1.
    xml->removeAttribute ("program");
    NuvaroProcessor older;
    // Gives the processor a program of its own to fall back on: with the attribute gone, 30 must
    // survive the restore.
    older.setCurrentProgram (30);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    restore (older, block);
    EXPECT_EQ (older.getCurrentProgram(), 30);

    // A program really chosen applies its factory sound.
    restored.setCurrentProgram (5);
    EXPECT_EQ (restored.currentFactory, 5);
    EXPECT_EQ (restored.currentMemory, -1);
    EXPECT_EQ (restored.currentName, juce::String (getFactorySounds()[5].name));
    EXPECT_EQ (restored.getCurrentProgram(), 5);
}

TEST (LiveMemories, StoreAndRecallWithinSixteenSlots)
{
    NuvaroProcessor processor;
    processor.setCurrentProgram (50);
    setDistinctSound (processor, 50);
    const auto sound = captureSound (processor);
    processor.saveToMemoryArmed = true;
    processor.storeMemory (7);
    EXPECT_EQ (processor.currentMemory, 7);
    // Storing makes the slot current, keeps the factory index and disarms saving, all in one call.
    EXPECT_EQ (processor.currentFactory, 50);
    EXPECT_FALSE (processor.saveToMemoryArmed);
    EXPECT_EQ (processor.memories[7].name, sound.name);

    // The slot keeps the sound as it was stored.
    processor.currentName = "Renamed";
    EXPECT_EQ (processor.memories[7].name, sound.name);
    processor.currentName = sound.name;

    // Slot 2 is in range but empty, so recalling it below tests a different refusal from the slots
    // out of range.
    eraseMemory (processor, 2);
    const auto before = stateOf (processor);
    for (const int slot : { -1, 16, 1000 })
    {
        processor.storeMemory (slot);
        processor.recallMemory (slot);
    }
    processor.recallMemory (2);
    EXPECT_TRUE (sameState (processor, before));

    // Moves away from the stored sound first, so that the recall has something to bring back.
    processor.setCurrentProgram (1);
    processor.recallMemory (7);
    expectSameSound (sound, captureSound (processor));
    EXPECT_EQ (processor.currentMemory, 7);
    EXPECT_EQ (processor.currentFactory, -1);
}

TEST (SoundStepping, GoesThroughTheStoredMemoriesWithWrapAround)
{
    NuvaroProcessor processor;
    for (int slot = 0; slot < 16; ++slot)
        if (slot != 1 && slot != 8)
            eraseMemory (processor, slot);
    // Stepping goes through the memories only while a memory is current and no factory sound is;
    // this recall sets up both.
    processor.recallMemory (1);

    // Each step starts where the last one ended: 1 to 8 over the empty slots, 8 past 15 and 0
    // round to 1, then the same two moves backwards.
    const struct { int direction; int expected; } steps[] = { { 1, 8 }, { 1, 1 }, { -1, 8 }, { -1, 1 } };
    for (const auto& s : steps)
    {
        processor.stepSound (s.direction);
        EXPECT_EQ (processor.currentMemory, s.expected);
        EXPECT_EQ (processor.currentFactory, -1);
        EXPECT_EQ (processor.currentName, processor.memories[(size_t) s.expected].name);
    }

    // A lone memory is recalled again, with its stored sound.
    eraseMemory (processor, 8);
    processor.setParameterById ("cutoff", 321.0f);
    // With only slot 1 filled the search comes all the way round to it, and the recall throws away
    // the edited cutoff.
    processor.stepSound (1);
    EXPECT_EQ (processor.currentMemory, 1);
    EXPECT_NE (processor.parameters.getRawParameterValue ("cutoff")->load(), 321.0f);

    // A current memory whose slots are all empty: nothing happens.
    processor.memories[1] = MemorySlot {};
    // The slot was cleared directly and not with eraseMemory, which would have set the current
    // memory to -1 and sent the step into the factory table instead.
    const auto before = stateOf (processor);
    processor.stepSound (-1);
    EXPECT_TRUE (sameState (processor, before));
}

TEST (SoundStepping, GoesThroughTheFactoryTableWithWrapAround)
{
    struct Case { const char* what; int factory; int memory; int direction; int expected; };
    // The factory index decides first, so a memory that is also current is ignored and then
    // cleared. With neither set, both directions land on sound 0.
    const Case cases[] = {
        { "last to first", 683, -1, 1, 0 },
        { "first to last", 0, -1, -1, 683 },
        { "factory wins over a stored memory", 683, 4, 1, 0 },
        { "nothing current, forward", -1, -1, 1, 0 },
        { "nothing current, back", -1, -1, -1, 0 },
        { "middle", 300, -1, -1, 299 },
    };
    NuvaroProcessor processor;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The indices are set by hand without applying a sound, so the name checked below can only
        // come from the step.
        processor.currentFactory = c.factory;
        processor.currentMemory = c.memory;
        processor.stepSound (c.direction);
        EXPECT_EQ (processor.currentFactory, c.expected);
        EXPECT_EQ (processor.currentMemory, -1);
        EXPECT_EQ (processor.currentName, juce::String (getFactorySounds()[(size_t) c.expected].name));
    }
}

TEST (SoundTimer, CarriesOutEachRequestOnceRecallFirst)
{
    NuvaroProcessor processor;
    // With the timer stopped, requests are taken only by the calls made here, and the checks in
    // between see a settled state.
    processor.stopTimer();
    eraseMemory (processor, 5);

    // -1 stands for no recall pending and 0 for no step pending; the callback must put both back
    // so that a request is not carried out twice.
    processor.pendingMemoryRecall = 4;
    processor.pendingSoundStep = 1;
    processor.timerCallback();
    EXPECT_EQ (processor.currentMemory, 6);     // recalled 4, then stepped past the empty 5
    EXPECT_EQ (processor.pendingMemoryRecall.load(), -1);
    EXPECT_EQ (processor.pendingSoundStep.load(), 0);

    // The state must survive three callbacks: one with nothing pending, one asking for an empty
    // slot and one for a slot out of range.
    const auto before = stateOf (processor);
    processor.timerCallback();
    processor.pendingMemoryRecall = 5;          // empty
    processor.timerCallback();
    processor.pendingMemoryRecall = 16;
    processor.timerCallback();
    EXPECT_TRUE (sameState (processor, before));

    // Only the sign of a step counts. From 6, one step back skips the empty 5 and gives 4, while
    // seven steps back through the filled slots would end at 14.
    processor.pendingSoundStep = -7;
    processor.timerCallback();
    EXPECT_EQ (processor.currentMemory, 4);
}

} // namespace nvx::test
