// The sound menu as JUCE shows it on the display: a real popup menu window against BROWSE.
#include "EditorFixtures.h"
#include "MessagePump.h"
#include "SoundMenu.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

namespace nvx::test
{
namespace
{

// The desktop windows other than the panel's: menus, their open submenus and dialogs.
std::vector<juce::Component*> menuWindows (const juce::Component& panel)
{
    std::vector<juce::Component*> found;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != &panel && c->isVisible())
            found.push_back (c);
    return found;
}

template <typename Condition>
bool waitFor (Condition condition, int tries = 200)
{
    for (int i = 0; i < tries && ! condition(); ++i)
    {
        deliverPendingMessages();
        juce::Thread::sleep (5);
    }
    return condition();
}

TEST (SoundMenuOnScreen, OpensAgainstBrowseShowsItsSubmenuAndCloses)
{
    TemporaryHome home;
    NuvaroProcessor processor;
    processor.applyFactorySound (3);
    EditorStandIn editor { processor, nullptr, Panel::Contents::everything };
    auto& panel = *editor.panel;
    panel.setTopLeftPosition (0, 0);
    panel.addToDesktop (0);
    panel.setVisible (true);

    panel.showSoundMenu();
    ASSERT_TRUE (waitFor ([&] { return menuWindows (panel).size() == 1; }));
    auto* menu = menuWindows (panel).front();
    // Just below BROWSE, its left edge at the button's.
    const auto browse = panel.browseButton.getScreenBounds();
    EXPECT_NEAR (menu->getScreenX(), browse.getX(), 8);
    EXPECT_GE (menu->getScreenY(), browse.getBottom() - 8);

    // The last item, CONTROLADOR, opened from the keyboard.
    menu->keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
    ASSERT_TRUE (waitFor ([&] { return menuWindows (panel).size() == 2; }));

    // Both windows side by side, as they stand on the screen.
    juce::Rectangle<int> area;
    for (auto* window : menuWindows (panel))
        area = area.isEmpty() ? window->getScreenBounds() : area.getUnion (window->getScreenBounds());
    juce::Image shot (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    {
        juce::Graphics g (shot);
        g.fillAll (juce::Colours::black);
        for (auto* window : menuWindows (panel))
        {
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (window->getScreenPosition() - area.getPosition());
            g.reduceClipRegion (window->getLocalBounds());      // a menu's background fills its whole clip
            window->paintEntireComponent (g, false);
        }
    }
    saveScreenshot (shot, "sound-menu");

    // Dismissed: the windows go and nothing was chosen.
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (waitFor ([&] { return menuWindows (panel).empty(); }));
    EXPECT_EQ (processor.currentFactory, 3);
    panel.removeFromDesktop();
}


// Dialogs are desktop windows of their own: the panel closes its open "Salvar som" when it
// goes, and no answer reaches it afterwards.
TEST (SoundMenuOnScreen, AnOpenSaveDialogGoesWithThePanel)
{
    TemporaryHome home;
    NuvaroProcessor processor;
    processor.currentName = "Left Open";
    auto editor = std::make_unique<EditorStandIn> (processor, nullptr, Panel::Contents::everything);
    auto& panel = *editor->panel;
    panel.addToDesktop (0);
    panel.setVisible (true);
    panel.handleSoundMenuResult (2001, {});
    ASSERT_TRUE (waitFor ([&] { return menuWindows (panel).size() == 1; }));
    EXPECT_EQ (menuWindows (panel).front()->getName(), "Salvar som");

    editor.reset();
    deliverPendingMessages();
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
    EXPECT_FALSE (NuvaroProcessor::userSoundFile ("Left Open").exists());
}

// Key presses through the X server to one window (xdotool's sent events: the window of
// another program on the display, which may hold the keyboard focus for a moment, gets none of
// them), while this thread goes on delivering the program's messages. Inside the window JUCE
// hands them to the component with the keyboard focus.
bool typeOnTheDisplay (juce::Component& window, const juce::StringArray& xdotoolArguments)
{
    juce::StringArray command { "xdotool" };
    command.add (xdotoolArguments[0]);
    command.add ("--window");
    command.add (juce::String ((juce::uint64) (juce::pointer_sized_uint) window.getWindowHandle()));
    for (int i = 1; i < xdotoolArguments.size(); ++i)
        command.add (xdotoolArguments[i]);
    juce::ChildProcess xdotool;
    if (! xdotool.start (command))
        return false;
    for (int i = 0; i < 4000 && xdotool.isRunning(); ++i)
    {
        deliverPendingMessages();
        juce::Thread::sleep (5);
    }
    deliverPendingMessages();
    return ! xdotool.isRunning() && xdotool.getExitCode() == 0;
}

// "Salvar som" opens with its name field focused and the current name selected: typing replaces
// the name and Return saves under the typed one, without a click into the field.
TEST (SoundMenuOnScreen, SaveDialogTakesTheTypedNameAtOnce)
{
    TemporaryHome home;
    NuvaroProcessor processor;
    processor.currentName = "808 Glide Sub";
    EditorStandIn editor { processor, nullptr, Panel::Contents::everything };
    auto& panel = *editor.panel;
    panel.addToDesktop (0);
    panel.setVisible (true);

    panel.handleSoundMenuResult (soundMenu::saveSound, {});
    ASSERT_TRUE (waitFor ([&] { return menuWindows (panel).size() == 1; }));
    auto* dialog = dynamic_cast<juce::AlertWindow*> (menuWindows (panel).front());
    ASSERT_NE (dialog, nullptr);
    auto* name = dialog->getTextEditor ("name");
    ASSERT_NE (name, nullptr);
    // The window is focused once the server has mapped it; then the field has the focus.
    ASSERT_TRUE (waitFor ([&] { return name->hasKeyboardFocus (false); }, 2000));
    EXPECT_EQ (name->getText(), "808 Glide Sub");
    EXPECT_EQ (name->getHighlightedRegion(), juce::Range<int> (0, name->getTotalNumChars()));

    ASSERT_TRUE (typeOnTheDisplay (*dialog, { "type", "--delay", "20", "Meu Baixo" }));
    EXPECT_TRUE (waitFor ([&] { return name->getText() == "Meu Baixo"; }, 2000)) << name->getText();

    juce::Image shot (juce::Image::ARGB, dialog->getWidth(), dialog->getHeight(), true);
    {
        juce::Graphics g (shot);
        dialog->paintEntireComponent (g, false);
    }
    saveScreenshot (shot, "save-dialog-typed-name");

    ASSERT_TRUE (typeOnTheDisplay (*dialog, { "key", "Return" }));
    EXPECT_TRUE (waitFor ([&] { return menuWindows (panel).empty(); }, 2000));
    EXPECT_TRUE (NuvaroProcessor::userSoundFile ("Meu Baixo").existsAsFile());
    EXPECT_FALSE (NuvaroProcessor::userSoundFile ("808 Glide Sub").exists());
    panel.removeFromDesktop();
}

} // namespace
} // namespace nvx::test
