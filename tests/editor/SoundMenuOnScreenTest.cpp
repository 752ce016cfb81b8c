// The sound menu as JUCE shows it on the display: a real popup menu window against BROWSE.
#include "EditorFixtures.h"
#include "MessagePump.h"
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
bool waitFor (Condition condition)
{
    for (int i = 0; i < 200 && ! condition(); ++i)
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

} // namespace
} // namespace nvx::test
