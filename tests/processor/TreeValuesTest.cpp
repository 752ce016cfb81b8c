// Numbers from states, banks, sound files and the controller map are read whole or count as
// missing: never as the digits a text starts with.
#include "ProcessorHarness.h"
#include "SoundFixtures.h"
#include "TemporaryHome.h"

#include "ParamTable.h"
#include "TreeValues.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <optional>

namespace nvx::test
{

namespace
{

constexpr double infinity = std::numeric_limits<double>::infinity();

juce::MemoryBlock blockOf (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    if (auto xml = juce::parseXML (xmlText))
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

void restore (NuvaroProcessor& processor, const juce::String& xmlText)
{
    const auto block = blockOf (xmlText);
    ASSERT_GT (block.getSize(), 0u) << xmlText;
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

// Texts that are no number, or no whole one, as a damaged or hand-edited document holds them.
const char* const unreadableWholeNumbers[] = {
    "abc", "12abc", "3x", "abc12", "", " ", "-", "+", ".", "e5", "1e", "1e+", "0x10", "1,5", "1 2", "--1",
    "nan", "NaN", "inf", "-Infinity", "1e999", "1.5", "-0.25", "\xd9\xa3", "\xef\xbc\x93",
};

} // namespace

TEST (TreeValues, NumbersAreReadWholeOrNotAtAll)
{
    struct Case { const char* text; std::optional<double> number; std::optional<int> whole; };
    const Case cases[] = {
        { "0", 0.0, 0 },
        { "-12", -12.0, -12 },
        { "+3", 3.0, 3 },
        { " 7\t\n", 7.0, 7 },
        { "3.0", 3.0, 3 },
        { "5.", 5.0, 5 },
        { "1.5e3", 1500.0, 1500 },
        { "1E2", 100.0, 100 },
        { "2e-1", 0.2, std::nullopt },
        { "1.5", 1.5, std::nullopt },
        { ".5", 0.5, std::nullopt },
        { "99999999999", 99999999999.0, INT_MAX },
        { "-99999999999", -99999999999.0, INT_MIN },
        { "1e999", infinity, std::nullopt },
        { "abc", std::nullopt, std::nullopt },
        { "12abc", std::nullopt, std::nullopt },
        { "abc12", std::nullopt, std::nullopt },
        { "", std::nullopt, std::nullopt },
        { " ", std::nullopt, std::nullopt },
        { "-", std::nullopt, std::nullopt },
        { ".", std::nullopt, std::nullopt },
        { "e5", std::nullopt, std::nullopt },
        { "1e", std::nullopt, std::nullopt },
        { "1e+", std::nullopt, std::nullopt },
        { "0x10", std::nullopt, std::nullopt },
        { "1,5", std::nullopt, std::nullopt },
        { "1 2", std::nullopt, std::nullopt },
        { "--1", std::nullopt, std::nullopt },
        { "nan", std::nullopt, std::nullopt },
        { "-Infinity", std::nullopt, std::nullopt },
        { "\xd9\xa3", std::nullopt, std::nullopt },          // ARABIC-INDIC DIGIT THREE
        { "\xef\xbc\x93", std::nullopt, std::nullopt },      // FULLWIDTH DIGIT THREE
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("\"") + juce::String::fromUTF8 (c.text) + "\"");
        const juce::var text (juce::String::fromUTF8 (c.text));
        EXPECT_EQ (readNumber (text), c.number);
        EXPECT_EQ (readInt (text), c.whole);
        EXPECT_EQ (intOr (text, -7), c.whole.value_or (-7));
        const bool finite = c.number && std::isfinite (*c.number);
        EXPECT_EQ (finiteOr (text, -7.0), finite ? *c.number : -7.0);
    }

    // Values a tree made in memory holds.
    EXPECT_EQ (intOr (juce::var (5), -1), 5);
    EXPECT_EQ (intOr (juce::var ((juce::int64) 1 << 40), -1), INT_MAX);
    EXPECT_EQ (intOr (juce::var (2.5), -1), -1);
    EXPECT_EQ (intOr (juce::var (std::nan ("")), -1), -1);
    EXPECT_EQ (intOr (juce::var (true), -1), 1);
    EXPECT_EQ (intOr (juce::var(), -1), -1);
    EXPECT_EQ (finiteOr (juce::var (juce::MemoryBlock ("12", 2)), -1.0), -1.0);

    const struct { const char* text; std::optional<bool> value; } flags[] = {
        { "1", true }, { "0", false }, { "true", true }, { "FALSE", false }, { "2", true },
        { "yes", std::nullopt }, { "1x", std::nullopt }, { "", std::nullopt },
    };
    for (const auto& f : flags)
    {
        SCOPED_TRACE (f.text);
        EXPECT_EQ (boolOr (juce::var (f.text), true), f.value.value_or (true));
        EXPECT_EQ (boolOr (juce::var (f.text), false), f.value.value_or (false));
    }
}

// Each index of a state, given a text that is no whole number, does what a missing one does.
TEST (TreeValues, UnreadableStateIndicesCountAsMissing)
{
    const auto outcome = [] (const juce::String& state)
    {
        NuvaroProcessor processor;
        processor.setCurrentProgram (30);       // the program shown before the state arrives
        restore (processor, state);
        juce::String filled;
        for (const auto& memory : processor.memories)
            filled << (memory.sound.isValid() ? memory.name : "-") << " ";
        return juce::String (processor.currentMemory.load()) + " " + juce::String (processor.currentFactory.load()) + " "
               + juce::String (processor.getCurrentProgram()) + " | " + filled;
    };

    // Sixteen memories, each with its own slot; memory 3 and factory sound 12 current.
    const auto valid = [] (const juce::String& memory, const juce::String& factory, const juce::String& program,
                           const juce::String& slotOf7)
    {
        juce::String memories;
        for (int k = 0; k < 16; ++k)
        {
            const auto slot = k == 7 ? slotOf7 : juce::String (k).quoted();
            memories << "<SOUND name=\"M" << k << "\"" << (slot.isEmpty() ? juce::String() : " slot=" + slot) << "/>";
        }
        const auto attribute = [] (const char* name, const juce::String& value)
        {
            return value.isEmpty() ? juce::String() : juce::String (" ") + name + "=" + value;
        };
        return "<NUVAROX version=\"1\"" + attribute ("memory", memory) + attribute ("factory", factory)
               + attribute ("program", program) + "><SOUND name=\"N\"/><MEMORIES>" + memories + "</MEMORIES></NUVAROX>";
    };

    for (const char* text : unreadableWholeNumbers)
    {
        const auto bad = juce::String::fromUTF8 (text).quoted();
        SCOPED_TRACE (bad);
        EXPECT_EQ (outcome (valid (bad, "\"12\"", "\"12\"", "\"7\"")), outcome (valid ({}, "\"12\"", "\"12\"", "\"7\"")));
        EXPECT_EQ (outcome (valid ("\"3\"", bad, "\"12\"", "\"7\"")), outcome (valid ("\"3\"", {}, "\"12\"", "\"7\"")));
        EXPECT_EQ (outcome (valid ("\"3\"", "\"-1\"", bad, "\"7\"")), outcome (valid ("\"3\"", "\"-1\"", {}, "\"7\"")));
        // Both the factory sound and the program shown unreadable: as when a state has neither.
        EXPECT_EQ (outcome (valid ("\"3\"", bad, bad, "\"7\"")), outcome (valid ("\"3\"", {}, {}, "\"7\"")));
        EXPECT_EQ (outcome (valid ("\"3\"", "\"12\"", "\"12\"", bad)), outcome (valid ("\"3\"", "\"12\"", "\"12\"", {})));
    }

    // The faults as they were met: 16 memories of slot "abc" folded into slot 0, and a factory
    // index of "1.5e3" read as 1.
    NuvaroProcessor processor;
    juce::String folded;
    for (int k = 0; k < 16; ++k)
        folded << "<SOUND slot=\"abc\" name=\"M" << k << "\"/>";
    restore (processor, "<NUVAROX version=\"1\" memory=\"0\" factory=\"1.5e3\"><MEMORIES>" + folded + "</MEMORIES></NUVAROX>");
    for (const auto& memory : processor.memories)
        EXPECT_FALSE (memory.sound.isValid());
    EXPECT_EQ (processor.currentFactory, -1);
}

// The numbers of a sound, wherever it comes from, count as missing when unreadable: parameters
// and steps take their defaults, a step without a readable index is no step.
TEST (TreeValues, UnreadableSoundNumbersTakeTheirDefaults)
{
    TemporaryHome home;
    const auto& cutoff = qor::getParamSpecs()[(size_t) qor::findParamIndex ("cutoff")];
    for (const char* text : unreadableWholeNumbers)
    {
        const auto bad = juce::String::fromUTF8 (text).quoted();
        // Fractions and exponents are numbers, whole or not: they are no unreadable parameter value.
        const bool number = readNumber (juce::String::fromUTF8 (text)).has_value();
        SCOPED_TRACE (bad);
        const auto sound = "<SOUND name=\"S\"><PARAMS cutoff=" + bad + " o2lvl=\"0.5\"/><SEQ>"
                           "<STEP i=" + bad + " semis=\"5\"/>"
                           "<STEP i=\"2\" semis=" + bad + " vel=" + bad + " gate=" + bad + " rest=" + bad + "/>"
                           "</SEQ></SOUND>";
        const auto file = home.home.getChildFile ("Hostile.nuvaro");
        ASSERT_TRUE (file.replaceWithText (sound));

        NuvaroProcessor processor;
        setDistinctSound (processor, 3);
        ASSERT_TRUE (processor.loadSoundFile (file));
        if (! number)
        {
            EXPECT_NEAR (plain (processor, "cutoff"), cutoff.defaultValue, 1e-3f);
        }
        EXPECT_EQ (plain (processor, "o2lvl"), 0.5f);
        const auto& steps = processor.steps;
        // The step without a readable index set nothing: every semitone is 0.
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ (steps[(size_t) i].semis, 0) << "step " << i;
        if (! number)
        {
            EXPECT_EQ (steps[2].vel, 0.85f);
            EXPECT_EQ (steps[2].gate, 0.6f);
            EXPECT_FALSE (steps[2].rest);
        }
    }
}

} // namespace nvx::test
