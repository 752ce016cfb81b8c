// Desktop windows (alert windows, hosted editors) on a bare Xvfb. Without a window manager
// some of the X properties JUCE asks for do not exist, and Xlib's default error handler then
// ends the whole program; JUCE installs a forgiving handler only in stand-alone applications,
// so the test programs that open windows install one like it.
#include <juce_core/system/juce_TargetPlatform.h>

#if JUCE_LINUX
#include <X11/Xlib.h>

namespace
{

int ignoreXError (Display*, XErrorEvent*) { return 0; }

const bool installed = (XSetErrorHandler (ignoreXError), true);

} // namespace
#endif
