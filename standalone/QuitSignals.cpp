#include "QuitSignals.h"

#include <juce_events/juce_events.h>

#if JUCE_LINUX || JUCE_BSD
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace nvx
{

#if JUCE_LINUX || JUCE_BSD

namespace
{

constexpr int quitSignals[] = { SIGTERM, SIGINT, SIGHUP };

// The pipe's write end for the handler, which can reach nothing else.
std::atomic<int> signalPipe { -1 };

// Async-signal-safe: one write(), errno kept for the interrupted code.
void onSignal (int signalNumber)
{
    const int savedErrno = errno;
    const int fd = signalPipe.load();
    const auto byte = (unsigned char) signalNumber;
    if (fd >= 0)
    {
        // A full pipe already holds a request; nothing more to do then.
        const auto written = ::write (fd, &byte, 1);
        (void) written;
    }
    errno = savedErrno;
}

} // namespace

QuitSignals::QuitSignals (std::function<void()> onQuitRequested)
    : onQuit (std::move (onQuitRequested))
{
    int ends[2];
    if (::pipe2 (ends, O_NONBLOCK | O_CLOEXEC) != 0)
        return;
    readEnd = ends[0];
    writeEnd = ends[1];
    signalPipe = writeEnd;

    juce::LinuxEventLoop::registerFdCallback (readEnd, [this] (int fd)
    {
        unsigned char drained[64];
        while (::read (fd, drained, sizeof (drained)) > 0)
        {
        }
        if (onQuit)
            onQuit();
    });

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int s : quitSignals)
    {
        // A signal the program was started with ignored (nohup) stays ignored. SIGINT always
        // carries JUCE's own handler by now, which quits without saving: it is replaced.
        struct sigaction previous {};
        if (s != SIGINT && sigaction (s, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        sigaction (s, &action, nullptr);
        caught |= 1u << s;
    }
}

QuitSignals::~QuitSignals()
{
    if (readEnd < 0)
        return;
    // From here on a signal ends the program as it would without us.
    for (const int s : quitSignals)
        if ((caught & (1u << s)) != 0)
            std::signal (s, SIG_DFL);
    signalPipe = -1;
    juce::LinuxEventLoop::unregisterFdCallback (readEnd);
    ::close (readEnd);
    ::close (writeEnd);
}

#else

QuitSignals::QuitSignals (std::function<void()> onQuitRequested) : onQuit (std::move (onQuitRequested)) {}
QuitSignals::~QuitSignals() = default;

#endif

} // namespace nvx
