// Value texts, source colours and the user interface's language.
#include "ValueTexts.h"

#include "Palette.h"
#include "ParamTable.h"
#include "Wavetables.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#if JUCE_WINDOWS
 #include <windows.h>
#endif

namespace nvx
{

namespace
{

// Fixed notation with n decimals, independent of the C library's locale.
juce::String decimals (float value, int n) { return juce::String ((double) value, n); }

// Six significant digits without trailing zeros, as a stream prints a double.
juce::String general (float value) { return juce::String ((double) value, 0); }

juce::String rounded (float product) { return juce::String (juce::roundToInt (product)); }

// Halves to even, as the C library's nearbyint does in its default rounding mode.
int roundHalfEven (float v) { return (int) std::nearbyint (v); }

} // namespace

juce::String timeText (float seconds)
{
    // 0.25 gives "250 ms" and 1.5 gives "1.50 s".
    if (seconds < 1.0f)
        return rounded (seconds * 1000.0f) + " ms";
    return decimals (seconds, 2) + " s";
}

juce::String frequencyText (float hertz)
{
    // Low rates keep two decimals, the middle range shows only the digits it needs: 5.5 gives
    // "5.50 Hz", 440 gives "440 Hz" and 2500 gives "2.50 kHz".
    if (hertz < 1000.0f)
        return (hertz < 10.0f ? decimals (hertz, 2) : general (hertz)) + " Hz";
    return decimals (hertz / 1000.0f, 2) + " kHz";
}

juce::String valueText (const juce::String& id, juce::RangedAudioParameter& parameter)
{
    const auto& range = parameter.getNormalisableRange();
    // The parameter reports a normalised 0..1 value. It is converted to the parameter's own units
    // and snapped to its interval, so the text names a value the parameter can really take.
    const float v = range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter.getValue())));

    // The tests run from specific to general and the first match returns, so their order matters.
    // Choices and switches come first because they supply their own texts.
    if (dynamic_cast<juce::AudioParameterChoice*> (&parameter) != nullptr
        || dynamic_cast<juce::AudioParameterBool*> (&parameter) != nullptr)
        return parameter.getCurrentValueAsText();

    // Must precede the integer test, which would print a bare number for an integer parameter
    // instead of the table's name.
    if (id == "wt1table" || id == "wt2table")
    {
        const auto& bank = getWavetableBank();
        // The index is held inside the bank, which must have at least one entry or the upper limit
        // would be -1.
        return bank[(size_t) juce::jlimit (0, (int) bank.size() - 1, (int) v)].name;
    }
    // Ahead of the range test at the end, which would turn a small integer range such as 0..1 into
    // percent.
    if (dynamic_cast<juce::AudioParameterInt*> (&parameter) != nullptr)
        return juce::String ((int) v);

    static const juce::StringArray timeIds { "fa", "fd", "fr", "aa", "ad", "ar", "penvt", "vibdelay", "glide" };
    static const juce::StringArray frequencyIds { "lfo1rate", "lfo2rate", "pwmrate", "vibrate", "motrate", "cutoff", "hpf" };
    if (timeIds.contains (id))
        return timeText (v);
    if (frequencyIds.contains (id))
        return frequencyText (v);

    if (id == "o2fine")
        return rounded (v * 100.0f) + " cents";
    if (id == "penv" || id == "o2env")
        return decimals (v, 1) + " st";
    if (id == "envamt" || id == "lfo1filt")
        return decimals (v, 2) + " oct";
    if (id == "warmth" || id == "air")
        return decimals (v, 1) + " dB";
    if (id == "fm1ratio" || id == "fm2ratio")
        return decimals (v, 2) + " : 1";
    if (id == "fm1index" || id == "fm2index")
        return decimals (v, 2);
    if (id == "o1shape" || id == "o2shape")
    {
        static const char* const shapes[] = { "TRIANGLE", "SAW", "SQUARE", "PULSE" };
        // Near a whole number the shape's name is shown, in between the number itself: 1.03 is
        // within 0.04 of 1 and gives "SAW", 1.5 gives "1.50".
        const int i = juce::jlimit (0, 3, roundHalfEven (v));
        if (std::abs (v - (float) i) < 0.04f)
            return shapes[i];
        return decimals (v, 2);
    }
    // Only the plus sign is added here, as negative numbers bring their own: 0.25 gives "+25%" and
    // -0.25 gives "-25%".
    if (id.startsWith ("m") && id.endsWith ("amt"))
        return (v >= 0.0f ? "+" : "") + rounded (v * 100.0f) + "%";
    // Ids not handled above are judged by their range: within 0..1.5 the value is a share, so 0.42
    // gives "42%"; wider or negative ranges fall through to two decimals.
    if (range.start >= 0.0f && range.end <= 1.5f)
        return rounded (v * 100.0f) + "%";
    return decimals (v, 2);
}

const juce::StringArray& choiceTexts (const char* parameterId)
{
    // The function returns a reference, so the empty list for an unknown id has to outlive the
    // call. Debug builds also stop at the assertion.
    static const juce::StringArray none;
    const int row = qor::findParamIndex (parameterId);
    jassert (row >= 0);
    return row >= 0 ? qor::getParamSpecs()[(size_t) row].choices : none;
}

juce::Colour sourceColour (int source)
{
    switch (source)
    {
        case 0: return juce::Colour (palette::faded);
        case 1: case 2: return juce::Colour (palette::sourceLfo);
        case 5: return juce::Colour (palette::sourceVelocity);
        case 6: return juce::Colour (palette::sourceWheel);
        case 7: return juce::Colour (palette::sourceAftertouch);
        // Sources 3 and 4 take this colour, and so does any number outside 0..7.
        default: return juce::Colour (palette::sourceEnvelope);
    }
}

bool isPortugueseLanguageText (const juce::String& language)
{
    // Prefixes in lower case accept tags such as "pt-BR" and "pt_BR" as well as names such as
    // "Portuguese (Brazil)".
    return language.trim().toLowerCase().startsWith ("pt") || language.trim().toLowerCase().startsWith ("portuguese");
}

juce::String languageFromEnvironment()
{
    // The first variable that names a language wins. "C" and "POSIX" name none and are passed
    // over: with LC_ALL=C and LANG=pt_BR.UTF-8, and the other two unset, the result is
    // "pt_BR.UTF-8".
    for (const char* name : { "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG" })
    {
        const char* value = std::getenv (name);
        if (value == nullptr)
            continue;
        const auto text = juce::String::fromUTF8 (value).trim();
        if (text.isEmpty() || text == "C" || text == "POSIX")
            continue;
        // LANGUAGE may list several languages ("pt_BR:en"); the first is the user's choice.
        return text.upToFirstOccurrenceOf (":", false, false);
    }
    // An empty text matches neither prefix, so an environment without a language counts as not
    // Portuguese.
    return {};
}

bool isPortugueseSystemLanguage()
{
#if JUCE_WINDOWS
    auto language = juce::SystemStats::getDisplayLanguage().trim().toLowerCase();
    if (language.isEmpty())
    {
        wchar_t buffer[256] = {};
        // The call returns 0 on failure, and English then stands in.
        if (GetLocaleInfoW (LOCALE_USER_DEFAULT, LOCALE_SISO639LANGNAME, buffer, 255) > 0)
            language = juce::String (buffer).trim().toLowerCase();
        else
            language = "en";
    }
    return isPortugueseLanguageText (language);
#else
    // JUCE's display-language query sets the whole process's C locale and never restores it,
    // and answers with a language name rather than a tag; the environment says the same safely.
    return isPortugueseLanguageText (languageFromEnvironment());
#endif
}

bool uiIsPortuguese()
{
    // Asked once per process; a language changed while it runs has no effect until the next start.
    static const bool portuguese = isPortugueseSystemLanguage();
    return portuguese;
}

} // namespace nvx
