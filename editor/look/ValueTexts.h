#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The short texts of parameter values (with their units), the colours of modulation sources,
// and the one choice of the user interface's language.
namespace nvx
{

// The text the LCD shows for a parameter's current value ("1.20 kHz", "+25%", "SAW").
juce::String valueText (const juce::String& parameterId, juce::RangedAudioParameter& parameter);
juce::String frequencyText (float hertz);    // "5.20 Hz", "800 Hz", "1.20 kHz"
juce::String timeText (float seconds);       // "12 ms", "1.00 s"

juce::Colour sourceColour (int source);      // by ModSource value

// The item texts of a choice parameter, as the parameter table holds them; none for an unknown id.
const juce::StringArray& choiceTexts (const char* parameterId);

// True for a language text that names Portuguese: "pt", "pt_BR.UTF-8", "pt-BR",
// "Portuguese (Brazil)", any case, blanks around it ignored.
bool isPortugueseLanguageText (const juce::String& language);
// The user's interface language from the environment, as Linux programs read it: LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG, the first that is set and is not "C" or "POSIX"; empty when none.
juce::String languageFromEnvironment();
// Asks the system every call; never changes the process locale.
bool isPortugueseSystemLanguage();
// The first answer of isPortugueseSystemLanguage, kept for the life of the process.
bool uiIsPortuguese();

} // namespace nvx
