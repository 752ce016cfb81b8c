/*
 * Checks the two launchers through which menus, dialogs and folders are opened. The recording one
 * keeps the menu as readable lines and answers when the test picks an item. The JUCE one shows
 * real windows whose answers come through the message queue, so the tests deliver pending messages
 * before they look at a result. Two tests destroy the launcher while something is still open and
 * count the calls, to see that no answer comes after it is gone.
 */
#include "JuceLauncher.h"
#include "RecordingLauncher.h"
#include "EnvironmentVariable.h"
#include "MessagePump.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

namespace nvx::test
{
namespace
{

// Return ends the dialog with 1 and escape with 0. The field is registered as "name", the key by
// which the callback reads its text back.
std::unique_ptr<juce::AlertWindow> nameDialog()
{
    auto window = std::make_unique<juce::AlertWindow> ("Salvar som", "Nome e categoria do som", juce::MessageBoxIconType::NoIcon);
    window->addTextEditor ("name", "Init", "Nome");
    window->addButton ("Salvar", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancelar", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    return window;
}


TEST (RecordingLauncher, ReadsTheMenuAndAnswersWithTheChosenId)
{
    juce::PopupMenu sub;
    sub.addItem (11, "Bass One", true, true);
    sub.addItem (12, "Bass Two");
    juce::PopupMenu menu;
    menu.addSubMenu ("BASS", sub);
    menu.addSubMenu ("MEUS SONS", {}, false);
    menu.addSeparator();
    menu.addItem (2, "Apagar", false, false);

    RecordingLauncher launcher;
    juce::Component target;
    int answer = -1;
    launcher.showMenu (menu, target, [&] (int id) { answer = id; });

    const auto lines = launcher.menuLines();
    // Submenus are flattened in depth-first order, with lines for headers and separators too:
    // BASS, its two items, MEUS SONS, the separator and Apagar make six.
    ASSERT_EQ (lines.size(), 6u);
    EXPECT_TRUE (lines[0].isSubmenu);
    EXPECT_EQ (lines[0].text, "BASS");
    EXPECT_EQ (lines[1].path, "BASS");
    EXPECT_TRUE (lines[1].ticked);
    EXPECT_FALSE (lines[2].ticked);
    EXPECT_TRUE (lines[3].isSubmenu);
    EXPECT_FALSE (lines[3].enabled);
    EXPECT_TRUE (lines[4].separator);
    EXPECT_FALSE (lines[5].enabled);
    EXPECT_EQ (launcher.menuItem (12)->text, "Bass Two");
    EXPECT_FALSE (launcher.menuItem (99).has_value());
    EXPECT_EQ (launcher.menuTarget, &target);

    EXPECT_TRUE (launcher.chooseMenuItem (12));
    EXPECT_EQ (answer, 12);
    EXPECT_FALSE (launcher.menuIsOpen());
    // The choice above closed the menu, so a further one is refused; id 1 was not in it either.
    EXPECT_FALSE (launcher.chooseMenuItem (1));
}

TEST (JuceLauncher, AnsweredDialogReportsItsFieldsAndIsDeleted)
{
    juce::Component owner;
    JuceLauncher launcher (owner);
    auto window = nameDialog();
    // Taken before the move, since the test gives the window away there. It turns null once the
    // component is deleted, which is how the last check sees the deletion.
    juce::Component::SafePointer<juce::Component> shown (window.get());
    int result = -1;
    juce::String name;
    launcher.showDialog (std::move (window), [&] (int r, juce::AlertWindow& w)
                         {
                             result = r;
                             name = w.getTextEditorContents ("name");
                         });
    ASSERT_NE (shown.getComponent(), nullptr);
    EXPECT_TRUE (shown->isCurrentlyModal());

    // JUCE calls back from the message queue, so result stays -1 until the messages are delivered.
    // The callback reads the field from the window, which therefore has to be deleted after it and
    // not before.
    shown->exitModalState (1);
    deliverPendingMessages();
    EXPECT_EQ (result, 1);
    EXPECT_EQ (name, "Init");
    EXPECT_EQ (shown.getComponent(), nullptr);
}

TEST (JuceLauncher, DialogsCloseWithTheLauncherAndAnswerNobody)
{
    juce::Component::SafePointer<juce::Component> shown;
    int calls = 0;
    {
        juce::Component owner;
        // Declared after its owner and so destroyed before it, at the closing brace, with the
        // dialog still open.
        JuceLauncher launcher (owner);
        auto window = nameDialog();
        shown = window.get();
        launcher.showDialog (std::move (window), [&] (int, juce::AlertWindow&) { ++calls; });
    }
    // Gives a late answer the chance to arrive before the count is read.
    deliverPendingMessages();
    EXPECT_EQ (shown.getComponent(), nullptr);
    EXPECT_EQ (calls, 0);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST (JuceLauncher, MenuAnswersReachOnlyALiveLauncher)
{
    juce::PopupMenu menu;
    menu.addItem (1, "One");
    int calls = 0, answer = -1;
    {
        juce::Component owner;
        owner.setSize (100, 100);
        JuceLauncher launcher (owner);
        launcher.showMenu (menu, owner, [&] (int id) { ++calls; answer = id; });
        // Dismissing a menu without a choice answers 0, once.
        juce::PopupMenu::dismissAllActiveMenus();
        deliverPendingMessages();
        EXPECT_EQ (calls, 1);
        EXPECT_EQ (answer, 0);

        // Still open when the launcher is destroyed; its answer must not add to the 1 counted
        // above.
        launcher.showMenu (menu, owner, [&] (int) { ++calls; });
    }
    juce::PopupMenu::dismissAllActiveMenus();
    deliverPendingMessages();
    EXPECT_EQ (calls, 1);
}

TEST (JuceLauncher, OpeningAFolderWithoutAFileBrowserDoesNothing)
{
    juce::Component owner;
    JuceLauncher launcher (owner);
    TemporaryFolder folder;
    launcher.openFolder (folder.get().getChildFile ("missing"));
    launcher.openFolder ({});
   #if ! JUCE_WINDOWS
    // A system without xdg-open: the child finds nothing to run and the editor carries on.
    const juce::String path = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    // The search path names just the temporary folder, where the test put no xdg-open. The old
    // value is put back right after the call, because the environment belongs to the whole test
    // process.
    setEnvironmentVariable ("PATH", folder.get().getFullPathName().toRawUTF8());
    launcher.openFolder (folder.get());
    setEnvironmentVariable ("PATH", path.toRawUTF8());
   #endif
    EXPECT_TRUE (folder.get().isDirectory());
}

} // namespace
} // namespace nvx::test
