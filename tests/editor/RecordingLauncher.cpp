/*
 * Stands in for the user in front of menus, dialogs and file choosers. Each show call stores the
 * request with its callback and returns at once; the test inspects it and later answers, which
 * runs the callback synchronously. Answers clear the stored state before the callback runs, so a
 * callback can open the next menu or dialog without having it wiped.
 */
#include "RecordingLauncher.h"

namespace nvx::test
{
namespace
{

void appendLines (std::vector<MenuLine>& lines, const juce::PopupMenu& menu, const juce::String& path)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        MenuLine line;
        line.path = path;
        line.id = item.itemID;
        line.text = item.text;
        line.ticked = item.isTicked;
        line.enabled = item.isEnabled;
        line.separator = item.isSeparator;
        line.isSubmenu = item.subMenu != nullptr;
        lines.push_back (line);
        // The submenu's own line is added before its items. An item two levels down gets both
        // names, such as "CONTROLADOR > BASS".
        if (item.subMenu != nullptr)
            appendLines (lines, *item.subMenu, path.isEmpty() ? item.text : path + " > " + item.text);
    }
}

} // namespace

std::vector<MenuLine> describeMenu (const juce::PopupMenu& menu)
{
    std::vector<MenuLine> lines;
    appendLines (lines, menu, {});
    return lines;
}

void RecordingLauncher::showMenu (juce::PopupMenu menu, juce::Component& target, std::function<void (int)> onResult)
{
    // A menu still unanswered is replaced, and its callback is dropped without being called.
    openMenu = std::make_unique<juce::PopupMenu> (std::move (menu));
    menuResult = std::move (onResult);
    menuTarget = &target;
    ++menusShown;
}

void RecordingLauncher::showDialog (std::unique_ptr<juce::AlertWindow> window,
                                    std::function<void (int, juce::AlertWindow&)> onResult)
{
    openDialog = std::move (window);
    dialogResult = std::move (onResult);
}

void RecordingLauncher::chooseFile (const FileRequest& request, std::function<void (const juce::File&)> onResult)
{
    // Having a value here is what marks a file dialog as open.
    fileRequest = request;
    fileResult = std::move (onResult);
}

void RecordingLauncher::openFolder (const juce::File& folder) { openedFolders.add (folder); }

std::vector<MenuLine> RecordingLauncher::menuLines() const
{
    return openMenu != nullptr ? describeMenu (*openMenu) : std::vector<MenuLine>();
}

std::optional<MenuLine> RecordingLauncher::menuItem (int id) const
{
    // Separators and submenu lines are passed over even when their id matches; of several items
    // with one id the first wins.
    for (const auto& line : menuLines())
        if (! line.separator && ! line.isSubmenu && line.id == id)
            return line;
    return std::nullopt;
}

bool RecordingLauncher::chooseMenuItem (int id)
{
    if (menuResult == nullptr)
        return false;
    auto callback = std::move (menuResult);
    menuResult = nullptr;
    openMenu.reset();
    // The id is passed on unchecked, whether or not the menu holds such an item.
    callback (id);
    return true;
}

bool RecordingLauncher::answerDialog (int result)
{
    if (openDialog == nullptr)
        return false;
    // The local owner keeps the window alive while the callback reads it; it is destroyed on
    // return, so the callback must not keep the reference.
    auto window = std::move (openDialog);
    auto callback = std::move (dialogResult);
    dialogResult = nullptr;
    if (callback)
        callback (result, *window);
    return true;
}

bool RecordingLauncher::chooseFileResult (const juce::File& file)
{
    if (! fileRequest.has_value())
        return false;
    auto callback = std::move (fileResult);
    fileResult = nullptr;
    fileRequest.reset();
    if (callback)
        callback (file);
    return true;
}

} // namespace nvx::test
