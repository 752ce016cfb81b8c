// The launcher on screen.
#include "JuceLauncher.h"

#include <algorithm>

namespace nvx
{

JuceLauncher::JuceLauncher (juce::Component& ownerToUse) : owner (&ownerToUse) {}

JuceLauncher::~JuceLauncher()
{
    // Disarm every pending callback first: deleting a modal window makes JUCE's modal manager
    // report it dismissed later, and that report must find nothing to call.
    alive.reset();
    for (auto& dialog : dialogs)
        dialog.onResult = nullptr;
    dialogs.clear();
    fileChooser.reset();
    if (folderOpener != nullptr)
        folderOpener->isRunning();      // collects a finished xdg-open
}

void JuceLauncher::showMenu (juce::PopupMenu menu, juce::Component& target, std::function<void (int)> onResult)
{
    std::weak_ptr<bool> token = alive;
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target),
                        [token, onResult = std::move (onResult)] (int result)
                        {
                            if (! token.expired() && onResult)
                                onResult (result);
                        });
}

void JuceLauncher::showDialog (std::unique_ptr<juce::AlertWindow> window,
                               std::function<void (int, juce::AlertWindow&)> onResult)
{
    if (window == nullptr)
        return;
    auto* raw = window.get();
    dialogs.push_back ({ std::move (window), std::move (onResult) });

    std::weak_ptr<bool> token = alive;
    raw->enterModalState (true, juce::ModalCallbackFunction::create ([this, token, raw] (int result)
                                                                     {
                                                                         if (! token.expired())
                                                                             finishDialog (raw, result);
                                                                     }),
                          false);
}

void JuceLauncher::finishDialog (juce::AlertWindow* window, int result)
{
    auto found = std::find_if (dialogs.begin(), dialogs.end(), [window] (const OpenDialog& d) { return d.window.get() == window; });
    if (found == dialogs.end())
        return;
    auto dialog = std::move (*found);
    dialogs.erase (found);
    if (dialog.onResult)
        dialog.onResult (result, *dialog.window);
}

void JuceLauncher::chooseFile (const FileRequest& request, std::function<void (const juce::File&)> onResult)
{
    fileChooser = std::make_unique<juce::FileChooser> (request.title, request.startFolder, request.pattern, true, false,
                                                       owner.getComponent());
    std::weak_ptr<bool> token = alive;
    auto* chooser = fileChooser.get();
    fileChooser->launchAsync (request.flags, [this, token, chooser, onResult = std::move (onResult)] (const juce::FileChooser& fc)
                              {
                                  // Dropped when the launcher or this chooser was replaced meanwhile.
                                  if (token.expired() || fileChooser.get() != chooser || ! onResult)
                                      return;
                                  onResult (fc.getResult());
                              });
}

void JuceLauncher::openFolder (const juce::File& folder)
{
    if (folder.getFullPathName().isEmpty() || ! folder.isDirectory())
        return;
   #if JUCE_LINUX || JUCE_BSD
    // xdg-open alone (JUCE's own call would try web browsers after it); when it is missing the
    // child simply fails and nothing else happens.
    if (folderOpener != nullptr)
        folderOpener->isRunning();
    folderOpener = std::make_unique<juce::ChildProcess>();
    folderOpener->start (juce::StringArray { "xdg-open", folder.getFullPathName() }, 0);
   #else
    folder.startAsProcess();
   #endif
}

} // namespace nvx
