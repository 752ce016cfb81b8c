#pragma once

#include "Launcher.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace nvx::test
{

// One line of a menu as a person would see it. Items of submenus carry the submenu names in
// `path` ("CONTROLADOR", "BASS"); a submenu itself is a line with isSubmenu set.
struct MenuLine
{
    juce::String path;
    int id = 0;
    juce::String text;
    bool ticked = false;
    bool enabled = true;
    bool separator = false;
    bool isSubmenu = false;
};

// The lines of a menu and its submenus, depth first, in the order they are shown.
std::vector<MenuLine> describeMenu (const juce::PopupMenu& menu);

// A launcher for tests: it shows nothing, remembers what it was asked to show, and answers
// for the user when the test says so.
class RecordingLauncher final : public Launcher
{
public:
    void showMenu (juce::PopupMenu menu, juce::Component& target, std::function<void (int)> onResult) override;
    void showDialog (std::unique_ptr<juce::AlertWindow> window,
                     std::function<void (int, juce::AlertWindow&)> onResult) override;
    void chooseFile (const FileRequest& request, std::function<void (const juce::File&)> onResult) override;
    void openFolder (const juce::File& folder) override;

    // The menu waiting for an answer, as lines; empty when none is open.
    std::vector<MenuLine> menuLines() const;
    // The line with that id, searched through the submenus; nullopt when there is none.
    std::optional<MenuLine> menuItem (int id) const;
    bool menuIsOpen() const { return menuResult != nullptr; }
    // Answers the open menu with id (0 dismisses it); false when no menu is open.
    bool chooseMenuItem (int id);

    juce::AlertWindow* dialog() const { return openDialog.get(); }
    // Answers the open dialog with a button's result; false when none is open.
    bool answerDialog (int result);

    std::optional<FileRequest> fileRequest;
    // Answers the open file dialog (File() cancels); false when none is open.
    bool chooseFileResult (const juce::File& file);

    juce::Array<juce::File> openedFolders;
    int menusShown = 0;
    juce::Component* menuTarget = nullptr;

private:
    std::unique_ptr<juce::PopupMenu> openMenu;
    std::function<void (int)> menuResult;
    std::unique_ptr<juce::AlertWindow> openDialog;
    std::function<void (int, juce::AlertWindow&)> dialogResult;
    std::function<void (const juce::File&)> fileResult;
};

} // namespace nvx::test
