/*
 * Checks the editor's value texts, source colours and language detection against tables of inputs
 * and exact results. Parameter cases go through parameterAt, which writes the value into the
 * shared processor before valueText reads it back, so each case sets what it needs and does not
 * depend on the order of the tests. The time, frequency, colour and language text cases call their
 * functions directly. The last two tests work on the real environment of the process, which their
 * fixture saves before and restores after each test.
 */
#include "EditorFixtures.h"
#include "EnvironmentVariable.h"
#include "ValueTexts.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace nvx::test
{
namespace
{

// Sets a parameter of the shared processor from its plain value and returns it. The host interface
// takes values from 0 to 1, hence the conversion, and the text under test is made from what
// survives that round trip. The value stays set until something writes it again.
juce::RangedAudioParameter& parameterAt (const char* id, float plainValue)
{
    auto* parameter = sharedProcessor().parameters.getParameter (id);
    EXPECT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    return *parameter;
}

TEST (ValueTexts, EachKindOfParameterShowsItsUnit)
{
    struct Case { const char* id; float value; const char* expected; };
    // The unit follows the parameter's id, not the size of the number: cutoff at 1200 turns into
    // kHz, while windtone at 2500 stays a bare number. Percentages round halves to even, so 0.125
    // gives 12.5 and then 12%, and 0.135 gives 13.5 and then 14%. A signed amount of exactly 0
    // shows +0%, but -0.004 rounds to zero and shows no sign.
    const Case cases[] = {
        // choices and switches show their own texts
        { "ftype", 0.0f, "LADDER" }, { "dlytime", 6.0f, "1/8D" }, { "lfo1sync", 9.0f, "1/4" },
        { "windsync", 12.0f, "1 BAR" }, { "m1src", 6.0f, "MOD WHEEL" }, { "sync", 1.0f, "On" }, { "floop", 0.0f, "Off" },
        // wavetables by name, whole numbers plain
        { "wt1table", 0.0f, "Analog Morph" }, { "wt2table", 7.0f, "Bit Grit" },
        { "o1oct", -1.0f, "-1" }, { "o2semi", 12.0f, "12" }, { "unison", 4.0f, "4" },
        // times and frequencies
        { "fa", 0.25f, "250 ms" }, { "ar", 2.5f, "2.50 s" }, { "glide", 0.0f, "0 ms" },
        { "cutoff", 1200.0f, "1.20 kHz" }, { "cutoff", 800.0f, "800 Hz" }, { "lfo1rate", 5.2f, "5.20 Hz" },
        { "hpf", 0.0f, "0.00 Hz" }, { "motrate", 8.0f, "8.00 Hz" },
        // the units of single parameters
        { "o2fine", -0.5f, "-50 cents" }, { "penv", -24.0f, "-24.0 st" }, { "o2env", 12.5f, "12.5 st" },
        { "envamt", 2.5f, "2.50 oct" }, { "warmth", 0.0f, "0.0 dB" }, { "air", -3.5f, "-3.5 dB" },
        { "fm1ratio", 2.0f, "2.00 : 1" }, { "fm2index", 2.0f, "2.00" }, { "windtone", 2500.0f, "2500.00" },
        // oscillator shapes: a name only near a corner
        { "o1shape", 1.0f, "SAW" }, { "o2shape", 3.0f, "PULSE" }, { "o1shape", 1.5f, "1.50" }, { "o2shape", 2.5f, "2.50" },
        { "o1shape", 0.0f, "TRIANGLE" },
        // signed and plain percentages, halves to even
        { "m1amt", 0.0f, "+0%" }, { "m3amt", -0.004f, "0%" }, { "m8amt", -0.25f, "-25%" }, { "m2amt", 1.0f, "+100%" },
        { "volume", 0.5f, "50%" }, { "veltof", 1.5f, "150%" }, { "o1lvl", 0.125f, "12%" }, { "o1lvl", 0.135f, "14%" },
        { "mac1", 1.0f, "100%" },
    };
    for (const auto& c : cases)
    {
        // Several ids occur more than once in the table, so the trace carries the value as well.
        SCOPED_TRACE (juce::String (c.id) + " = " + juce::String (c.value));
        EXPECT_EQ (valueText (c.id, parameterAt (c.id, c.value)), juce::String (c.expected));
    }
}

TEST (ValueTexts, TimeAndFrequencyThresholds)
{
    struct Case { float value; const char* expected; };
    // The unit is chosen before rounding: 0.9996 s is under a second, so it becomes 999.6 ms and
    // shows 1000 ms instead of 1.00 s. 0.0125 s is 12.5 ms, and the half goes to the even 12.
    const Case times[] = { { 0.9996f, "1000 ms" }, { 1.0f, "1.00 s" }, { 0.001f, "1 ms" }, { 0.0125f, "12 ms" }, { 10.0f, "10.00 s" } };
    for (const auto& c : times)
        EXPECT_EQ (timeText (c.value), juce::String (c.expected)) << c.value;

    // Here too the unit comes before the rounding, so 999.9999 shows 1000 Hz and not 1.00 kHz. A
    // fraction that matters is kept, as in 523.25 Hz, and low values keep two decimals even when
    // whole.
    const Case frequencies[] = { { 1200.0f, "1.20 kHz" }, { 800.0f, "800 Hz" }, { 20.0f, "20 Hz" }, { 0.0f, "0.00 Hz" },
                                 { 5.2f, "5.20 Hz" }, { 999.9999f, "1000 Hz" }, { 523.25f, "523.25 Hz" },
                                 { 9.999f, "10.00 Hz" }, { 20000.0f, "20.00 kHz" } };
    for (const auto& c : frequencies)
        EXPECT_EQ (frequencyText (c.value), juce::String (c.expected)) << c.value;
}

TEST (ValueTexts, ShapeNamesOnlyWithinReachOfACorner)
{
    // The single-precision distance decides: 1.04 and 2.96 lie just inside, 0.04 exactly on the edge.
    struct Case { float value; const char* expected; };
    // The reach is 0.04 and the comparison is strict. As a float 1.04 is about 1.03999996, which
    // leaves a distance just under 0.04 and gives the name; 0.04 itself is not less than 0.04 and
    // stays a number.
    const Case cases[] = { { 1.04f, "SAW" }, { 2.96f, "PULSE" }, { 2.95f, "2.95" }, { 0.04f, "0.04" }, { 1.96f, "SQUARE" } };
    for (const auto& c : cases)
        EXPECT_EQ (valueText ("o1shape", parameterAt ("o1shape", c.value)), juce::String (c.expected)) << c.value;
}

TEST (ValueTexts, SourceColours)
{
    struct Case { int source; juce::uint32 colour; };
    // The indices -1 and 11 lie outside the list and must give the same fallback colour as 3
    // instead of failing.
    const Case cases[] = { { 0, 0xffc4bba4 }, { 1, 0xff29f0ff }, { 2, 0xff29f0ff }, { 3, 0xffffcf4a }, { 4, 0xffffcf4a },
                           { 5, 0xff7dff5a }, { 6, 0xffff3df2 }, { 7, 0xffffb02e }, { 8, 0xffffcf4a }, { 9, 0xffffcf4a },
                           { 10, 0xffffcf4a }, { -1, 0xffffcf4a }, { 11, 0xffffcf4a } };
    for (const auto& c : cases)
        EXPECT_EQ (sourceColour (c.source).getARGB(), c.colour) << c.source;
}

TEST (UiLanguage, PortugueseFromALanguageText)
{
    struct Case { const char* text; bool portuguese; };
    // Case, surrounding spaces and whatever follows the language code must not matter, and both
    // codes and written-out names count. An empty text and "C" name no language and so are not
    // Portuguese.
    const Case cases[] = { { "pt", true }, { "pt_BR.UTF-8", true }, { "pt-BR", true }, { "pt_PT@euro", true },
                           { "PT-BR ", true }, { "  Portuguese (Brazil) ", true }, { "PORTUGUESE (BRAZIL)", true },
                           { "English (United States)", false }, { "en_US.UTF-8", false }, { "es", false },
                           { "", false }, { "C", false } };
    for (const auto& c : cases)
        EXPECT_EQ (isPortugueseLanguageText (c.text), c.portuguese) << "\"" << c.text << "\"";
}

// Sets the four locale variables for one test and puts the old values back afterwards.
class LanguageVariables : public ::testing::Test
{
protected:
    // The order is the order of precedence, and setAll relies on these indices.
    static constexpr const char* names[] = { "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG" };

    void SetUp() override
    {
        // The text is copied because the pointer from getenv may become invalid once the
        // environment changes. A variable that is not set leaves its entry empty.
        for (int i = 0; i < 4; ++i)
            if (const char* value = std::getenv (names[i]))
                saved[i] = value;
    }

    void TearDown() override
    {
        for (int i = 0; i < 4; ++i)
            set (i, saved[i] ? saved[i]->c_str() : nullptr);
    }

    // A null value removes the variable, while an empty string is passed on as a value, since the
    // tests need both states.
    static void set (int i, const char* value)
    {
        if (value == nullptr)
            unsetEnvironmentVariable (names[i]);
        else
            setEnvironmentVariable (names[i], value);
    }

    // Writes all four variables, so nothing from the machine or from the previous case shows
    // through.
    static void setAll (const char* language, const char* all, const char* messages, const char* lang)
    {
        set (0, language);
        set (1, all);
        set (2, messages);
        set (3, lang);
    }

    // Optional, so that a variable that was unset is removed again instead of coming back as an
    // empty one.
    std::optional<std::string> saved[4];
};

TEST_F (LanguageVariables, FirstSetVariableThatNamesALanguageDecides)
{
    struct Case { const char* language; const char* all; const char* messages; const char* lang; const char* expected; };
    // With "en_GB:pt" the search ends at en_GB: neither the later pt in the same list nor the
    // Portuguese LANG is considered.
    const Case cases[] = {
        { nullptr, nullptr, nullptr, "pt_BR.UTF-8", "pt_BR.UTF-8" },
        { nullptr, "C", nullptr, "pt_BR.UTF-8", "pt_BR.UTF-8" },          // "C" says nothing
        { nullptr, "POSIX", "pt", "en_US.UTF-8", "pt" },
        { "en_GB:pt", nullptr, nullptr, "pt_BR.UTF-8", "en_GB" },          // LANGUAGE first, its first entry
        { "", "", nullptr, "pt-BR", "pt-BR" },                             // empty counts as unset
        { nullptr, nullptr, nullptr, nullptr, "" },
        { nullptr, "C", "C", "C", "" },
    };
    for (const auto& c : cases)
    {
        setAll (c.language, c.all, c.messages, c.lang);
        EXPECT_EQ (languageFromEnvironment(), juce::String (c.expected));
#if ! JUCE_WINDOWS
        // The yes or no answer must rest on the same deciding text, so en_GB above means not
        // Portuguese here.
        EXPECT_EQ (isPortugueseSystemLanguage(), isPortugueseLanguageText (c.expected));
#endif
    }
}

TEST_F (LanguageVariables, DecidingLeavesTheProcessLocaleAlone)
{
    // A null locale argument only queries. The result is copied because later setlocale calls may
    // overwrite the returned string.
    const std::string before = std::setlocale (LC_ALL, nullptr);
    // std::to_string follows the C locale, so a switch to a Portuguese one could turn the decimal
    // point into a comma.
    const std::string numberBefore = std::to_string (0.5);

    setAll (nullptr, "pt_BR.UTF-8", "pt_BR.UTF-8", "pt_BR.UTF-8");
    // The answers are ignored: these calls are made for their possible side effects.
    isPortugueseSystemLanguage();
    uiIsPortuguese();

    EXPECT_EQ (std::string (std::setlocale (LC_ALL, nullptr)), before);
    EXPECT_EQ (std::to_string (0.5), numberBefore);
}

} // namespace
} // namespace nvx::test
