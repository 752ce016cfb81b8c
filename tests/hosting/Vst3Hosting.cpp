// JUCE's VST3 hosting (juce::VST3PluginFormat and the VST3 SDK code it needs), compiled
// here for the tests alone: the shipped plug-in and standalone program are built from
// JUCE modules without it. The rest of juce_audio_processors comes from nvx_juce, which
// is compiled with hosting off; the format's sources are written to be part of that
// module's unity file, so this file gives them what it would.
#define JUCE_CORE_INCLUDE_NATIVE_HEADERS 1
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#define JUCE_GUI_BASICS_INCLUDE_SCOPED_THREAD_DPI_AWARENESS_SETTER 1

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#if JUCE_LINUX || JUCE_BSD
 #include <X11/Xlib.h>
 #include <X11/Xutil.h>
 #include <sys/utsname.h>
 #undef KeyPress
#endif

#if ! JUCE_PLUGINHOST_VST3
 #error "the hosting library is built with JUCE_PLUGINHOST_VST3=1"
#endif

namespace juce
{
// Runs `callback` on the message thread and returns once it has run (the plug-in
// instance's clean-up must happen there).
template <typename Callback>
void callOnMessageThread (Callback&& callback)
{
    auto* messageManager = MessageManager::getInstance();
    if (messageManager->existsAndIsLockedByCurrentThread())
    {
        callback();
        return;
    }
    WaitableEvent done;
    MessageManager::callAsync ([&callback, &done]
    {
        callback();
        done.signal();
    });
    done.wait();
}
} // namespace juce

#include <juce_audio_processors/utilities/juce_FlagCache.h>
#include <juce_audio_processors/format_types/juce_VST3PluginFormat.cpp>
