// JUCE's LV2 hosting (juce::LV2PluginFormat), compiled here for the peer benchmark alone: the
// shipped plug-in and the tests are built from JUCE modules without it. Like the VST3 hosting
// library of the tests, this file gives the format's sources what the module's unity file would.
#define JUCE_CORE_INCLUDE_NATIVE_HEADERS 1
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#if ! JUCE_PLUGINHOST_LV2
 #error "the LV2 hosting library is built with JUCE_PLUGINHOST_LV2=1"
#endif

#include <juce_audio_processors/utilities/juce_FlagCache.h>
#include <juce_audio_processors/format_types/juce_LV2PluginFormat.cpp>
