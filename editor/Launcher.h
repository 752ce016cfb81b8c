#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace nvx
{

// What a file dialog asks for: the chooser's title, starting folder, wildcard pattern and
// juce::FileBrowserComponent flags (open or save, files, overwrite warning).
struct FileRequest
{
    juce::String title;
    juce::File startFolder;
    juce::String pattern;
    int flags = 0;
};

// Every popup menu, dialog and "open this folder" of the editor goes through one launcher,
// owned by the panel: JuceLauncher shows them on screen, the tests put a recorder in its place
// that reads the menu and answers for the user. Everything is asynchronous and runs on the
// message thread; each call returns at once and its callback runs later, or never once the
// launcher is gone (its destructor closes the dialogs it still holds, so no answer reaches a
// deleted panel).
class Launcher
{
public:
    virtual ~Launcher() = default;

    // Shows the menu against target; onResult gets the chosen item id, 0 when dismissed.
    virtual void showMenu (juce::PopupMenu menu, juce::Component& target,
                           std::function<void (int)> onResult) = 0;

    // Shows an alert window (built by the caller, its buttons included, with the panel as its
    // associated component) modally without blocking. The launcher owns it until it is
    // answered; onResult then gets the button's result and the window, whose fields can still
    // be read, and the window is deleted after onResult returns.
    virtual void showDialog (std::unique_ptr<juce::AlertWindow> window,
                             std::function<void (int, juce::AlertWindow&)> onResult) = 0;

    // Opens the system's file dialog; onResult gets the chosen file, or File() when cancelled.
    // A new request replaces (and closes) the previous one.
    virtual void chooseFile (const FileRequest& request, std::function<void (const juce::File&)> onResult) = 0;

    // Opens a folder in the system's file browser; does nothing when it cannot.
    virtual void openFolder (const juce::File& folder) = 0;
};

} // namespace nvx
