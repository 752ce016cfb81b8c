#pragma once

#include <functional>

namespace nvx
{

// SIGTERM, SIGINT and SIGHUP (a kill, Ctrl+C, a closed terminal or session) as a request to quit,
// served on the message thread: the handler only writes the signal to a pipe, which the message
// loop watches. A second signal of the same kind ends the program at once, so that one whose
// message thread no longer answers can still be stopped. SIGTERM and SIGHUP ignored at start
// (nohup) stay ignored. Linux only; elsewhere nothing is caught.
class QuitSignals
{
public:
    // Message thread; onQuitRequested runs there, once per signal caught.
    explicit QuitSignals (std::function<void()> onQuitRequested);
    ~QuitSignals();

    QuitSignals (const QuitSignals&) = delete;
    QuitSignals& operator= (const QuitSignals&) = delete;

private:
    std::function<void()> onQuit;
    int readEnd = -1;
    int writeEnd = -1;
    unsigned int caught = 0;    // bit per signal number
};

} // namespace nvx
