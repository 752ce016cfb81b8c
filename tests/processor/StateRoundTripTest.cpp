// Whatever the plug-in saves it loads again: names JUCE escapes when it writes them, states and
// banks near the size a document may have, and the largest state the plug-in can make.
#include "HostState.h"
#include "ProcessorHarness.h"
#include "SoundFixtures.h"
#include "TemporaryHome.h"

#include "SafeXml.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace nvx::test
{

namespace
{



// The text with every `mark` replaced, in one pass: JUCE's replace would take the square of
// the length of a text of megabytes.
std::string withMarksReplaced (const juce::String& text, const std::string& mark, const std::string& with)
{
    const auto bytes = text.toStdString();
    std::string result;
    for (size_t at = 0;;)
    {
        const auto found = bytes.find (mark, at);
        result += bytes.substr (at, found == std::string::npos ? std::string::npos : found - at);
        if (found == std::string::npos)
            return result;
        result += with;
        at = found + mark.size();
    }
}

juce::MemoryBlock savedAfterLoading (const juce::MemoryBlock& state)
{
    NuvaroProcessor processor;
    processor.setStateInformation (state.getData(), (int) state.getSize());
    return stateOf (processor);
}

// Every memory and the current sound named from `name`, each a little differently.
void nameEverything (NuvaroProcessor& processor, const juce::String& name, const juce::String& category)
{
    for (int slot = 0; slot < 16; ++slot)
    {
        setDistinctSound (processor, 90 + slot);
        processor.currentName = name + juce::String (slot);
        processor.currentCategory = category;
        processor.storeMemory (slot);
    }
    processor.recallMemory (5);
    processor.currentName = name;
}

// Saved, loaded into a fresh instance and saved again: the second save is the first, byte for
// byte, and it carries every name whole.
void expectRoundTrip (NuvaroProcessor& source, const juce::String& name, const juce::String& category)
{
    const auto first = savedAfterLoading (stateOf (source));
    const auto second = savedAfterLoading (first);
    EXPECT_LE ((int64_t) first.getSize(), maxDocumentBytes);
    EXPECT_TRUE (first == second) << first.getSize() << " then " << second.getSize() << " bytes";

    NuvaroProcessor loaded;
    loaded.setStateInformation (first.getData(), (int) first.getSize());
    EXPECT_EQ (loaded.currentName, name);
    EXPECT_EQ (loaded.currentCategory, category);
    EXPECT_EQ (loaded.currentMemory, 5);
    for (int slot = 0; slot < 16; ++slot)
    {
        SCOPED_TRACE (slot);
        EXPECT_EQ (loaded.memories[(size_t) slot].name, name + juce::String (slot));
        loaded.recallMemory (slot);
        EXPECT_EQ (loaded.currentName, name + juce::String (slot));
        EXPECT_EQ (loaded.currentCategory, category);
    }
    expectSameMemories (captureMemories (source), captureMemories (loaded));
}

} // namespace

TEST (StateRoundTrip, NamesJuceEscapesComeBackWhole)
{
    const struct { const char* what; juce::String name, category; } cases[] = {
        { "markup characters", ">>> <b>&amp;\"quoted\" 'single' >", "<&>" },
        { "accents, symbols and characters beyond 16 bits",
          juce::String::fromUTF8 ("\xc3\x93rg\xc3\xa3o \xc3\x91" "and\xc3\xba \xe2\x98\x83 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8e\xb9 \xf0\x9d\x84\x9e"),
          juce::String::fromUTF8 ("C\xc3\x93RDAS") },
        { "tab and line breaks", "one\ttwo\nthree\r\nfour", "A\nB" },
        { "as long as a name may be, all escaped", juce::String::repeatedString (">", 250), juce::String::repeatedString ("\xc3\xa9", 1) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        NuvaroProcessor source;
        nameEverything (source, c.name, c.category);
        expectRoundTrip (source, c.name, c.category);
    }
}

// Loading a state sets each parameter to the value that gives back the raw value saved, though
// the skewed ranges' conversions could each move the last bits: saved again, it is the same.
TEST (StateRoundTrip, EverySoundSavesAsItWasLoaded)
{
    NuvaroProcessor source, loaded;
    const auto savesAsLoaded = [&]
    {
        const auto saved = stateOf (source);
        loaded.setStateInformation (saved.getData(), (int) saved.getSize());
        return saved == stateOf (loaded);
    };
    // One factory sound in five, the last included: every kind of range and skew is among them.
    for (int program = 0; program < source.getNumPrograms(); program += program + 5 < source.getNumPrograms() ? 5 : 1)
    {
        source.setCurrentProgram (program);
        EXPECT_TRUE (savesAsLoaded()) << "program " << program;
    }
    for (int seed = 0; seed < 20; ++seed)
    {
        setDistinctSound (source, seed);
        EXPECT_TRUE (savesAsLoaded()) << "seed " << seed;
    }
    // Whatever a host sets, the ends of the ranges (where a skew is steepest) included.
    juce::Random random (7);
    for (int round = 0; round < 60; ++round)
    {
        for (auto* parameter : source.rowParameters)
        {
            const float n = random.nextFloat();
            parameter->setValueNotifyingHost (round % 3 == 0 ? n : round % 3 == 1 ? n * 1.0e-3f : 1.0f - n * 1.0e-3f);
        }
        EXPECT_TRUE (savesAsLoaded()) << "host values " << round;
    }
}

// A name beyond maxSoundTextLength is cut once, on the way in, and then stays as it is.
TEST (StateRoundTrip, OverlongNamesAreCutOnceAndThenKept)
{
    const auto longName = juce::String::repeatedString (juce::String::fromUTF8 ("\xe2\x98\x83>"), 400);
    NuvaroProcessor source;
    nameEverything (source, longName.substring (0, 120), longName);
    source.currentName = longName;
    const auto first = savedAfterLoading (stateOf (source));
    EXPECT_TRUE (first == savedAfterLoading (first));

    NuvaroProcessor loaded;
    loaded.setStateInformation (first.getData(), (int) first.getSize());
    EXPECT_EQ (loaded.currentName, longName.substring (0, maxSoundTextLength));
    loaded.recallMemory (0);
    EXPECT_EQ (loaded.currentCategory, longName.substring (0, maxSoundTextLength));
}

// A hand-made state just below the size limit, its bulk in what no sound reads: memory names far
// beyond any name (">" takes one byte here and four once written), unknown attributes and
// children, thousands of steps. It loads, and what it saves loads again to the same state.
TEST (StateRoundTrip, StateNearTheLimitSavesAStateThatLoads)
{
    NuvaroProcessor source;
    nameEverything (source, "Seed", "USER");
    const auto seed = juce::parseXML (xmlTextOf (stateOf (source)));
    ASSERT_NE (seed, nullptr);

    // Written as a hand would: ">" left raw in the attributes, so the text is at its smallest.
    auto* memories = seed->getChildByName ("MEMORIES");
    ASSERT_NE (memories, nullptr);
    for (auto* memory : memories->getChildIterator())
    {
        memory->setAttribute ("name", "Heavy " + memory->getStringAttribute ("slot") + "@FILL@");
        memory->setAttribute ("unknown", "@FILL@");
        memory->createNewChildElement ("EXTRA")->setAttribute ("data", "@FILL@");
        auto* seq = memory->getChildByName ("SEQ");
        ASSERT_NE (seq, nullptr);
        for (int i = 0; i < 400; ++i)
            seq->createNewChildElement ("STEP")->setAttribute ("i", i % 64);
    }
    auto text = withMarksReplaced (seed->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
                                   "@FILL@", std::string (20000, '>'));
    const auto room = (int64_t) maxDocumentBytes - (int64_t) text.size() - 100;
    ASSERT_GT (room, 0) << "the seed is already larger than a state may be";
    const auto end = text.rfind ("</NUVAROX>");
    ASSERT_NE (end, std::string::npos);
    text.insert (end, "<PAD data=\"" + std::string ((size_t) room, 'x') + "\"/>");
    ASSERT_GT ((int64_t) text.size(), maxDocumentBytes - 200);
    ASSERT_LE ((int64_t) text.size(), maxDocumentBytes);

    NuvaroProcessor loaded;
    const auto block = rawBlockOf (juce::String::fromUTF8 (text.data(), (int) text.size()));
    loaded.setStateInformation (block.getData(), (int) block.getSize());
    ASSERT_TRUE (loaded.memories[3].name.startsWith ("Heavy 3>>>"));
    EXPECT_EQ (loaded.memories[3].name.length(), maxSoundTextLength);

    const auto first = stateOf (loaded);
    EXPECT_LT ((int64_t) first.getSize(), maxDocumentBytes / 8);
    const auto second = savedAfterLoading (first);
    EXPECT_TRUE (first == second);
    NuvaroProcessor again;
    again.setStateInformation (second.getData(), (int) second.getSize());
    expectSameMemories (captureMemories (loaded), captureMemories (again));
    for (int slot = 0; slot < 16; ++slot)
        EXPECT_EQ (again.memories[(size_t) slot].name, loaded.memories[(size_t) slot].name);
}

// The issue as a standalone user met it: a bank of 4.19 MB was imported, saved with the settings
// and refused on the next start. Imported, it now saves a state that loads with its memories.
TEST (StateRoundTrip, BankNearTheLimitImportsIntoAStateThatLoads)
{
    TemporaryHome home;
    NuvaroProcessor source;
    nameEverything (source, juce::String::fromUTF8 ("Banco \xc3\xa9 >"), "USER");
    const auto bankFile = home.home.getChildFile ("Heavy.nuvarobank");
    ASSERT_TRUE (source.exportMemoryBank (bankFile));
    auto bank = juce::parseXML (bankFile);
    ASSERT_NE (bank, nullptr);
    // Left raw, as a hand would write it: two bytes a character here, eight once JUCE writes them.
    for (auto* memory : bank->getChildIterator())
        memory->setAttribute ("comment", "@FILL@");
    std::string comment;
    for (int i = 0; i < 125600; ++i)
        comment += "\xc3\xa9";
    const auto text = withMarksReplaced (bank->toString(), "@FILL@", comment);
    ASSERT_TRUE (bankFile.replaceWithData (text.data(), text.size()));
    ASSERT_GT (bankFile.getSize(), (juce::int64) 4150000);
    ASSERT_LE (bankFile.getSize(), (juce::int64) maxDocumentBytes);

    NuvaroProcessor standalone;
    ASSERT_TRUE (standalone.importMemoryBank (bankFile));
    const auto saved = stateOf (standalone);
    EXPECT_LT ((int64_t) saved.getSize(), maxDocumentBytes / 8);

    NuvaroProcessor reopened;
    reopened.setStateInformation (saved.getData(), (int) saved.getSize());
    expectSameMemories (captureMemories (source), captureMemories (reopened));
    EXPECT_TRUE (saved == stateOf (reopened));
}

// The largest state the plug-in can make: every name and category as long as it may be, in the
// character that takes the most bytes escaped, and every memory full.
TEST (StateRoundTrip, LargestStateStaysFarBelowTheLimit)
{
    const auto widest = juce::String::charToString ((juce::juce_wchar) 0x10ffff);
    const auto longest = juce::String::repeatedString (widest, maxSoundTextLength + 10);
    NuvaroProcessor source;
    for (int slot = 0; slot < 16; ++slot)
    {
        setDistinctSound (source, 30 + slot);
        source.currentName = longest;
        source.currentCategory = longest;
        source.storeMemory (slot);
    }
    const auto state = stateOf (source);
    std::cout << "largest state: " << state.getSize() << " bytes" << std::endl;
    EXPECT_LT ((int64_t) state.getSize(), maxDocumentBytes / 8);
    EXPECT_TRUE (savedAfterLoading (state) == savedAfterLoading (savedAfterLoading (state)));
}

} // namespace nvx::test

