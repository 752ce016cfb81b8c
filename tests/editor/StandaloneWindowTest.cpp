// The built standalone program on a display of its own: its main window shows the panel at its
// first size, keeps running, and resizes within the editor's limits when its corner is dragged.
#include "EditorFixtures.h"
#include "NuvaroEditor.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#if JUCE_LINUX
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace nvx::test
{
namespace
{

struct WindowPlace
{
    Window id = 0;
    juce::Rectangle<int> bounds;    // on the screen
};

WindowPlace findWindow (::Display* x, Window parent, const char* name)
{
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (x, parent, &root, &up, &children, &count) == 0)
        return {};
    WindowPlace found;
    for (unsigned int i = 0; i < count && found.id == 0; ++i)
    {
        // JUCE names its windows in UTF-8, which XFetchName does not read.
        XTextProperty title {};
        XWindowAttributes a {};
        const bool named = XGetWMName (x, children[i], &title) != 0 && title.value != nullptr
                           && juce::String::fromUTF8 ((const char*) title.value, (int) title.nitems) == name;
        if (title.value != nullptr)
            XFree (title.value);
        if (named && XGetWindowAttributes (x, children[i], &a) != 0 && a.map_state == IsViewable)
        {
            int sx = 0, sy = 0;
            Window ignored = 0;
            XTranslateCoordinates (x, children[i], root, 0, 0, &sx, &sy, &ignored);
            found = { children[i], { sx, sy, a.width, a.height } };
        }
        if (found.id == 0)
            found = findWindow (x, children[i], name);
    }
    if (children != nullptr)
        XFree (children);
    return found;
}

WindowPlace waitForWindow (::Display* x, int milliseconds, std::function<bool (const WindowPlace&)> ready)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    WindowPlace place;
    do
    {
        XSync (x, False);
        place = findWindow (x, DefaultRootWindow (x), "NUVARO X");
        if (place.id != 0 && ready (place))
            return place;
        juce::Thread::sleep (100);
    } while (juce::Time::getMillisecondCounter() < end);
    return place;
}

juce::Image grab (::Display* x, const WindowPlace& place)
{
    juce::Image image (juce::Image::RGB, place.bounds.getWidth(), place.bounds.getHeight(), true);
    if (auto* shot = XGetImage (x, place.id, 0, 0, (unsigned) place.bounds.getWidth(), (unsigned) place.bounds.getHeight(),
                                AllPlanes, ZPixmap))
    {
        for (int py = 0; py < place.bounds.getHeight(); ++py)
            for (int px = 0; px < place.bounds.getWidth(); ++px)
            {
                const auto p = XGetPixel (shot, px, py);
                image.setPixelAt (px, py, juce::Colour ((juce::uint8) ((p >> 16) & 0xff), (juce::uint8) ((p >> 8) & 0xff),
                                                        (juce::uint8) (p & 0xff)));
            }
        XDestroyImage (shot);
    }
    return image;
}

// Whether the lock file of display n names a server that is still running (a killed one leaves
// its lock behind).
bool displayInUse (int n)
{
    const juce::File lock ("/tmp/.X" + juce::String (n) + "-lock");
    if (! lock.exists())
        return false;
    const int pid = lock.loadFileAsString().trim().getIntValue();
    return pid <= 0 || juce::File ("/proc/" + juce::String (pid)).exists();
}

// A display of the test's own, so that its pointer drags reach only the program it starts and
// no window of another test lies over it. Xvfb picks a free display itself and writes its number
// to -displayfd once it listens: a guess from the lock files in /tmp fails where /tmp is private
// but the X sockets are shared (a chroot, a container), and the test would talk to another
// server. The server ends with its last client (-terminate), so that it removes its own lock
// file; one that does not is killed and its lock removed.
class PrivateDisplay
{
public:
    PrivateDisplay()
    {
        if (! server.start (juce::StringArray { "Xvfb", "-displayfd", "1", "-screen", "0", "1920x1200x24", "-nolisten", "tcp",
                                                "-terminate" }, juce::ChildProcess::wantStdOut))
            return;
        // Read until the line ends; a server that fails ends its output, and the read with it.
        juce::String written;
        char c = 0;
        while (! written.endsWithChar ('\n') && server.readProcessOutput (&c, 1) == 1)
            written += juce::String::charToString ((juce::juce_wchar) (juce::uint8) c);
        if (! written.endsWithChar ('\n') || written.trim().isEmpty() || ! written.trim().containsOnly ("0123456789"))
        {
            server.kill();
            return;
        }
        number = written.trim().getIntValue();
        const auto candidate = ":" + juce::String (number);
        if ((x = XOpenDisplay (candidate.toRawUTF8())) != nullptr)
            name = candidate;
    }
    ~PrivateDisplay()
    {
        if (x != nullptr)
            XCloseDisplay (x);
        if (number >= 0)
            stop (number);
    }

    juce::String name;
    ::Display* x = nullptr;

private:
    void stop (int n)
    {
        if (server.waitForProcessToFinish (3000))
            return;
        server.kill();
        server.waitForProcessToFinish (3000);
        if (! displayInUse (n))
        {
            juce::File ("/tmp/.X" + juce::String (n) + "-lock").deleteFile();
            juce::File ("/tmp/.X11-unix/X" + juce::String (n)).deleteFile();
        }
    }

    juce::ChildProcess server;
    int number = -1;
};

juce::String displayName;

bool drag (juce::Point<int> from, juce::Point<int> to)
{
    juce::ChildProcess xdotool;
    const juce::StringArray args { "env", "DISPLAY=" + displayName, "xdotool", "mousemove", juce::String (from.x), juce::String (from.y), "sleep", "0.3",
                                   "mousedown", "1", "sleep", "0.2", "mousemove", juce::String ((from.x + to.x) / 2),
                                   juce::String ((from.y + to.y) / 2), "sleep", "0.2", "mousemove", juce::String (to.x),
                                   juce::String (to.y), "sleep", "0.3", "mouseup", "1" };
    return xdotool.start (args) && xdotool.waitForProcessToFinish (10000) && xdotool.getExitCode() == 0;
}

TEST (StandaloneProgram, MainWindowShowsThePanelKeepsRunningAndResizesWithinItsLimits)
{
    PrivateDisplay display;
    ASSERT_NE (display.x, nullptr) << "no private display (Xvfb)";
    auto* x = display.x;
    displayName = display.name;
    const int screenHeight = DisplayHeight (x, DefaultScreen (x));
    const auto first = NuvaroEditor::firstSize (screenHeight);

    // Its settings and sounds go to a home of its own.
    TemporaryFolder home;
    juce::ChildProcess program;
    ASSERT_TRUE (program.start (juce::StringArray { "env", "DISPLAY=" + display.name, "HOME=" + home.get().getFullPathName(),
                                                    "XDG_CONFIG_HOME=" + home.get().getChildFile (".config").getFullPathName(),
                                                    NVX_STANDALONE_PATH },
                                0));

    auto window = waitForWindow (x, 30000, [&] (const WindowPlace& w) { return w.bounds.getWidth() >= first.getWidth(); });
    ASSERT_NE (window.id, 0u) << "no window \"NUVARO X\"; the program runs: " << program.isRunning();
    juce::Thread::sleep (1500);
    window = waitForWindow (x, 1000, [] (const WindowPlace&) { return true; });
    EXPECT_TRUE (program.isRunning());

    // The window is the editor in JUCE's frame: a thin resizable border and the title bar.
    const int frameWidth = window.bounds.getWidth() - first.getWidth();
    const int frameHeight = window.bounds.getHeight() - first.getHeight();
    EXPECT_GE (frameWidth, 0);
    EXPECT_LE (frameWidth, 16);
    EXPECT_GE (frameHeight, frameWidth);
    EXPECT_LE (frameHeight, 60);
    const auto editorSize = [&] (const WindowPlace& w)
    {
        return juce::Point<int> (w.bounds.getWidth() - frameWidth, w.bounds.getHeight() - frameHeight);
    };

    const auto shot = grab (x, window);
    saveScreenshot (shot, "standalone_window");
    // The wood cheek at the left edge of the panel, below the title bar.
    const auto wood = shot.getPixelAt (frameWidth / 2 + 26, frameHeight - frameWidth / 2 + 500);
    EXPECT_GT (wood.getRed(), wood.getBlue() + 10);

    // Dragged by its bottom-right corner far towards the top left: the half-size minimum holds.
    const auto corner = window.bounds.getBottomRight() - juce::Point<int> (frameWidth / 2 + 3, frameWidth / 2 + 3);
    ASSERT_TRUE (drag (corner, window.bounds.getTopLeft() + juce::Point<int> (200, 150))) << "xdotool failed";
    window = waitForWindow (x, 3000, [&] (const WindowPlace& w) { return w.bounds.getWidth() < first.getWidth(); });
    EXPECT_EQ (editorSize (window).x, NuvaroEditor::minWidth);
    EXPECT_NEAR (editorSize (window).y, NuvaroEditor::minHeight, 1);

    // Dragged out again: larger, at the panel's ratio, never beyond the maximum.
    const auto small = window.bounds;
    ASSERT_TRUE (drag (small.getBottomRight() - juce::Point<int> (frameWidth / 2 + 3, frameWidth / 2 + 3),
                       small.getBottomRight() + juce::Point<int> (250, 120)));
    window = waitForWindow (x, 3000, [&] (const WindowPlace& w) { return w.bounds.getWidth() > small.getWidth(); });
    const auto grown = editorSize (window);
    EXPECT_GT (grown.x, NuvaroEditor::minWidth);
    EXPECT_LE (grown.x, NuvaroEditor::maxWidth);
    EXPECT_NEAR ((double) grown.x / grown.y, 1600.0 / 1090.0, 0.01);
    saveScreenshot (grab (x, window), "standalone_window_resized");

    EXPECT_TRUE (program.isRunning());
    program.kill();
}

} // namespace
} // namespace nvx::test
#endif
