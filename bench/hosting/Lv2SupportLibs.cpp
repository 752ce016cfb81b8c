// The LV2 libraries (serd, sord, sratom, lilv) that JUCE's module carries, for the LV2 hosting.
#include <juce_audio_processors/juce_audio_processors_lv2_libs.cpp>
