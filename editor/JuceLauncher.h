#pragma once

#include "Launcher.h"

#include <memory>
#include <vector>

namespace nvx
{

// The launcher on screen: JUCE's asynchronous popup menus, alert windows and native file
// choosers. It owns its open dialogs and its file chooser and closes them when it is
// destroyed; callbacks that arrive after that are dropped.
class JuceLauncher final : public Launcher
{
public:
    // owner: the component the file chooser belongs to (the panel).
    explicit JuceLauncher (juce::Component& owner);
    ~JuceLauncher() override;

    void showMenu (juce::PopupMenu menu, juce::Component& target, std::function<void (int)> onResult) override;
    void showDialog (std::unique_ptr<juce::AlertWindow> window,
                     std::function<void (int, juce::AlertWindow&)> onResult) override;
    void chooseFile (const FileRequest& request, std::function<void (const juce::File&)> onResult) override;
    void openFolder (const juce::File& folder) override;

private:
    void finishDialog (juce::AlertWindow* window, int result);

    struct OpenDialog
    {
        std::unique_ptr<juce::AlertWindow> window;
        std::function<void (int, juce::AlertWindow&)> onResult;
    };

    juce::Component::SafePointer<juce::Component> owner;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);    // callbacks hold it weakly
    std::vector<OpenDialog> dialogs;
    std::unique_ptr<juce::FileChooser> fileChooser;
    std::unique_ptr<juce::ChildProcess> folderOpener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JuceLauncher)
};

} // namespace nvx
