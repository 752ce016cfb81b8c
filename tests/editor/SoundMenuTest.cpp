/*
 * Drives the sound menu of a panel from opening to outcome, with a recording launcher in place of
 * real menus, message windows and file choosers. A test opens the menu, answers by item id,
 * answers the dialog or file request that follows, and then checks the processor, the sound folder
 * and the next dialog. Ids carry the meaning: 0 dismisses, a factory program number plus 1 picks a
 * factory sound, 1000 upwards picks user sounds, 2001 to 2005 are file actions and 3001 to 3006
 * controller actions. Processor and launcher keep their state between the steps of a test, so the
 * order of the answers matters.
 */
#include "EditorFixtures.h"
#include "FactoryTable.h"
#include "RecordingLauncher.h"
#include "SoundMenu.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

namespace nvx::test
{
namespace
{

// Accented text has to come through here, because a juce::String made straight from a char pointer
// expects plain ASCII.
juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

// A panel whose menus and dialogs go to a recorder, on a processor of its own whose user
// folder lies in a temporary home.
class SoundMenuOnAPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The raw pointer is taken before the move, since the editor owns the recorder afterwards.
        // It stays usable only as long as the editor lives.
        auto recorder = std::make_unique<RecordingLauncher>();
        launcher = recorder.get();
        editor = std::make_unique<EditorStandIn> (processor, std::move (recorder));
    }

    Panel& panel() { return *editor->panel; }
    juce::File soundFolder() const { return NuvaroProcessor::getUserSoundFolder(); }

    // Leaves the menu unanswered, so a caller can still pass an id to the launcher. The lines of
    // submenus are in the result too, told apart by their path.
    std::vector<MenuLine> openMenu()
    {
        panel().showSoundMenu();
        return launcher->menuLines();
    }

    // Opens a fresh menu first, so the id is resolved against the present files and assignments.
    // The ASSERT leaves only this helper: after a failure here the calling test goes on.
    void choose (int id)
    {
        panel().showSoundMenu();
        ASSERT_TRUE (launcher->chooseMenuItem (id));
    }

    // An empty path selects the top level, and a submenu's title selects its lines. The menu is
    // opened again on each call, so results taken before and after a change of files may differ.
    std::vector<MenuLine> linesIn (const juce::String& path)
    {
        std::vector<MenuLine> found;
        for (const auto& line : openMenu())
            if (line.path == path)
                found.push_back (line);
        return found;
    }

    // A sound file as the processor writes it, under another name.
    juce::File writeSoundFile (const juce::String& fileName)
    {
        const auto file = soundFolder().getChildFile (fileName);
        const auto xml = processor.soundToTree().createXml();
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_TRUE (xml->writeTo (file));
        return file;
    }

    // Without an open dialog the result is empty, so a check for some expected text fails instead
    // of dereferencing null.
    juce::String dialogText() const
    {
        auto* window = launcher->dialog();
        return window != nullptr ? window->getDescription() : juce::String();     // "title. message"
    }

    // The order of these members matters. The home is built before the processor whose files go
    // into it and removed after it, and the editor, declared last, is destroyed before the
    // processor it was given.
    TemporaryHome home;
    NuvaroProcessor processor;
    RecordingLauncher* launcher = nullptr;
    std::unique_ptr<EditorStandIn> editor;
};

TEST_F (SoundMenuOnAPanel, CategoriesFilesAndControllerInOrder)
{
    const auto& factory = getFactorySounds();
    const char* const categories[] = { "BASS", "LEAD", "PAD", "STRINGS", "BRASS", "KEYS", "ORGAN",
                                       "BELLS", "ARP", "FX", "SYNTH", "MOTION", "ATMOS" };
    const auto menu = linesIn ({});
    EXPECT_EQ (launcher->menuTarget, &panel().browseButton);     // whichever control opened it
    // The 13 categories are followed by 10 more lines: three separators, two submenus and five
    // plain items, as listed in the table further down.
    ASSERT_EQ (menu.size(), 13u + 10u);
    for (size_t i = 0; i < 13; ++i)
    {
        EXPECT_TRUE (menu[i].isSubmenu) << i;
        EXPECT_EQ (menu[i].text, categories[i]);
    }

    // Every factory row under its category, in table order, with its program number + 1 as id.
    size_t listed = 0;
    for (const auto* category : categories)
    {
        // Starting at 0 forces the first id to be at least 1, so id - 1 cannot wrap when it
        // indexes the table. Strictly rising ids also rule out duplicates within a category.
        int previous = 0;
        for (const auto& line : linesIn (category))
        {
            ASSERT_GT (line.id, previous);
            previous = line.id;
            EXPECT_STREQ (factory[(size_t) line.id - 1].category, category);
            EXPECT_EQ (line.text, factory[(size_t) line.id - 1].name);
            ++listed;
        }
    }
    // Catches rows the loops cannot see: a factory sound whose category is not among the 13 would
    // be in no submenu visited here, and the count would fall short.
    EXPECT_EQ (listed, factory.size());

    struct Expected { bool separator; bool submenu; int id; const char* text; bool enabled; };
    // Id 0 stands for lines that cannot be chosen. The loop below skips the text of separators and
    // the ids of separators and submenus, but compares the enabled state of all ten.
    const Expected rest[] = {
        { true, false, 0, "", true },
        { false, true, 0, "MEUS SONS", false },     // an empty folder: present, disabled
        { true, false, 0, "", true },
        { false, false, 2001, "Salvar som...", true },
        { false, false, 2002, "Abrir arquivo de som...", true },
        { false, false, 2003, "Exportar as 16 memorias...", true },
        { false, false, 2004, "Importar memorias...", true },
        { false, false, 2005, "Abrir a pasta dos meus sons", true },
        { true, false, 0, "", true },
        { false, true, 0, "CONTROLADOR", true },
    };
    for (size_t i = 0; i < std::size (rest); ++i)
    {
        // The rest starts after the categories, so i = 1 is menu[14], the MEUS SONS submenu.
        const auto& line = menu[13 + i];
        SCOPED_TRACE (rest[i].text);
        EXPECT_EQ (line.separator, rest[i].separator);
        EXPECT_EQ (line.isSubmenu, rest[i].submenu);
        if (! line.separator)
        {
            EXPECT_EQ (line.text, rest[i].text);
        }
        if (! line.separator && ! line.isSubmenu)
        {
            EXPECT_EQ (line.id, rest[i].id);
        }
        EXPECT_EQ (line.enabled, rest[i].enabled);
    }

    const auto controller = linesIn ("CONTROLADOR");
    ASSERT_EQ (controller.size(), 6u);
    // In these literals a hex escape swallows every hex digit after it. They work because the next
    // character is o, X or a space; before a letter from a to f the literal would have to be
    // split.
    const juce::String texts[] = { utf8 ("Aprender bot\xc3\xa3o: PR\xc3\x93XIMO timbre"),
                                   utf8 ("Aprender bot\xc3\xa3o: timbre ANTERIOR"),
                                   "Aprender pads para M1 a M16 (um depois do outro)", "",
                                   utf8 ("Ver o que est\xc3\xa1 ligado ao controlador"), "Apagar tudo do controlador" };
    // The 0 marks the separator. Item 3006 is absent because no learn is armed yet.
    const int ids[] = { 3001, 3002, 3003, 0, 3004, 3005 };
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ (controller[i].separator, ids[i] == 0);
        if (ids[i] != 0)
        {
            EXPECT_EQ (controller[i].id, ids[i]);
            EXPECT_EQ (controller[i].text, texts[i]);
            EXPECT_TRUE (controller[i].enabled);
        }
    }
}

TEST_F (SoundMenuOnAPanel, TheCurrentFactorySoundIsTheOnlyTick)
{
    // Looks through the whole menu, submenus included, so a second tick anywhere would show up in
    // the result.
    auto ticks = [this]
    {
        std::vector<int> ticked;
        for (const auto& line : openMenu())
            if (line.ticked)
                ticked.push_back (line.id);
        return ticked;
    };
    // Id 101 is program number 100, as ids are one higher than the index into the factory table.
    choose (101);
    EXPECT_EQ (processor.currentFactory, 100);
    EXPECT_EQ (ticks(), std::vector<int> { 101 });
    EXPECT_TRUE (launcher->chooseMenuItem (0));

    // The memory holds the very sound that was ticked, yet once recalled it no longer counts as a
    // factory sound, so the tick has to go.
    processor.storeMemory (3);
    processor.recallMemory (3);
    EXPECT_TRUE (ticks().empty());
}

TEST_F (SoundMenuOnAPanel, UserSoundsByNameWithoutRegardToCase)
{
    writeSoundFile ("bass.nuvaro");
    writeSoundFile ("Acid.nuvaro");
    writeSoundFile ("lead.alt.nuvaro");
    // This file and the next two must stay out of the list: a different extension, a folder that
    // bears the right extension, and a sound file one level down.
    writeSoundFile ("notes.txt");
    soundFolder().getChildFile ("folder.nuvaro").createDirectory();
    soundFolder().getChildFile ("deeper").getChildFile ("hidden.nuvaro").create();

    const auto sounds = linesIn ("MEUS SONS");
    ASSERT_EQ (sounds.size(), 3u);
    // Only the last extension is dropped, so lead.alt.nuvaro is shown as lead.alt.
    const char* const names[] = { "Acid", "bass", "lead.alt" };     // names, not paths
    for (size_t k = 0; k < 3; ++k)
    {
        EXPECT_EQ (sounds[k].id, 1000 + (int) k);
        EXPECT_EQ (sounds[k].text, names[k]);
    }
    // The same line is disabled while the folder is empty, as the first test checks.
    const auto menu = linesIn ({});
    EXPECT_TRUE (menu[14].enabled);

    // Choosing one loads it: it is no longer a factory sound.
    processor.applyFactorySound (5);
    // Id 1001 is the second name, bass. The factory sound applied just before makes sure that the
    // -1 below comes from loading the file.
    choose (1001);
    EXPECT_EQ (processor.currentFactory, -1);
    EXPECT_EQ (launcher->dialog(), nullptr);
}

TEST_F (SoundMenuOnAPanel, FiveHundredListedAndEveryPathKept)
{
    const auto first = writeSoundFile ("s000.nuvaro");
    // Together with s000 this makes 600 files. The three-digit numbers make name order equal
    // number order, so position k in the list is file k.
    for (int i = 1; i < 600; ++i)
        ASSERT_TRUE (first.copyFileTo (soundFolder().getChildFile (juce::String::formatted ("s%03d.nuvaro", i))));
    const auto sounds = linesIn ("MEUS SONS");
    ASSERT_EQ (sounds.size(), 500u);
    EXPECT_EQ (sounds.front().id, 1000);
    EXPECT_EQ (sounds.back().id, 1499);
    EXPECT_EQ (sounds.back().text, "s499");

    // The answer's path list holds all 600: the last file loads through its id.
    processor.currentName = "Last";
    // Overwrites the copy with a sound named Last. The processor is then renamed, so the name can
    // only return by loading this very file.
    writeSoundFile ("s599.nuvaro");
    processor.currentName = "Other";
    // 1599 is 1000 + 599. No line of the menu carries this id, as the lines end at 1499, but the
    // answer is still looked up in the full path list.
    choose (1599);
    EXPECT_EQ (processor.currentName, "Last");
}

TEST_F (SoundMenuOnAPanel, AFileGoneSinceTheMenuOpenedSaysSo)
{
    const auto file = writeSoundFile ("Gone.nuvaro");
    processor.applyFactorySound (7);
    panel().showSoundMenu();
    // The deletion has to fall between opening and answering. The choose helper would open a new
    // menu, in which the file is no longer listed.
    ASSERT_TRUE (file.deleteFile());
    ASSERT_TRUE (launcher->chooseMenuItem (1000));
    EXPECT_EQ (processor.currentFactory, 7);        // the sound stays
    EXPECT_TRUE (dialogText().contains ("Gone")) << dialogText();
}

TEST_F (SoundMenuOnAPanel, ControllerItemsShowTheirSourcesAndTheArmedLearn)
{
    // Channels count from 0 here and from 1 in the menu, so channel 0 with controller 20 reads "CC
    // 20 ch1".
    processor.assignSource (nextSoundTarget, makeControllerSource (ControllerSourceKind::controller, 0, 20));
    // Nothing is recorded before the first menu is opened, so the lookup finds no item.
    EXPECT_EQ (launcher->menuItem (3001), std::nullopt);
    openMenu();
    EXPECT_EQ (launcher->menuItem (3001)->text, utf8 ("Aprender bot\xc3\xa3o: PR\xc3\x93XIMO timbre   (CC 20 ch1)"));
    EXPECT_EQ (launcher->menuItem (3002)->text, utf8 ("Aprender bot\xc3\xa3o: timbre ANTERIOR"));
    EXPECT_FALSE (launcher->menuItem (3006).has_value());
    launcher->chooseMenuItem (0);

    choose (3001);
    EXPECT_EQ (processor.learnTarget.load(), nextSoundTarget);
    openMenu();
    EXPECT_EQ (launcher->menuItem (3006)->text, "Cancelar o aprender");
    launcher->chooseMenuItem (0);

    choose (3003);
    // Choosing the pads replaces the learn that was still armed for the next sound. The target is
    // now 0, the first pad, the same number as the pad index.
    EXPECT_EQ (panel().padLearnIndex, 0);
    EXPECT_EQ (processor.learnTarget.load(), 0);
    choose (3006);
    EXPECT_EQ (processor.learnTarget.load(), -1);
    EXPECT_EQ (processor.learnedSource.load(), -1);
    EXPECT_EQ (panel().padLearnIndex, -1);

    // The assignments, in a scrolling read-only box; then cleared, and the empty text.
    choose (3004);
    // With assignments present the text sits in a component inside the window, not in its message.
    // The empty case further down uses the plain message, which is why dialogText is enough there.
    ASSERT_NE (launcher->dialog(), nullptr);
    EXPECT_EQ (launcher->dialog()->getName(), "Controlador");
    auto* list = dynamic_cast<juce::TextEditor*> (launcher->dialog()->getCustomComponent (0));
    ASSERT_NE (list, nullptr);
    EXPECT_TRUE (list->isReadOnly());
    EXPECT_TRUE (list->isMultiLine());
    EXPECT_EQ (list->getText(), processor.describeAssignments().joinIntoString ("\n"));
    launcher->answerDialog (0);

    choose (3005);
    EXPECT_TRUE (processor.describeAssignments().isEmpty());
    choose (3004);
    EXPECT_EQ (dialogText(), utf8 ("Controlador. Nada ligado ainda.\n\nClique com o bot\xc3\xa3o direito numa mem\xc3\xb3ria ou num knob e escolha Aprender."));
    launcher->answerDialog (0);

    choose (2005);
    ASSERT_EQ (launcher->openedFolders.size(), 1);
    EXPECT_EQ (launcher->openedFolders[0], soundFolder());
}

TEST_F (SoundMenuOnAPanel, ALongAssignmentListScrollsInsideTheWindow)
{
    // Gives 120 targets a source each, all different: i = 99 is controller 99 on channel 0, i =
    // 100 is controller 0 on channel 1, and i = 119 is controller 19 on channel 1.
    for (int i = 0; i < 120; ++i)
        processor.assignSource (firstParameterTarget + i, makeControllerSource (ControllerSourceKind::controller, i / 100, i % 100));
    choose (3004);
    ASSERT_NE (launcher->dialog(), nullptr);
    auto* list = dynamic_cast<juce::TextEditor*> (launcher->dialog()->getCustomComponent (0));
    ASSERT_NE (list, nullptr);
    // Both limits are needed: the window stays within 600 pixels while the text is taller than its
    // box, so the rest can only be reached by scrolling.
    EXPECT_LE (launcher->dialog()->getHeight(), 600);
    EXPECT_GT (list->getTextHeight(), list->getHeight());
    launcher->answerDialog (0);
    processor.clearControllerMap();
}

TEST_F (SoundMenuOnAPanel, SaveDialogOffersTheCategoryOfTheSound)
{
    struct Case { const char* what; const char* category; const char* shown; int selectedId; };
    // INIT is offered as USER, the twelfth entry. ATMOS is not in the list but is kept as free
    // text, for which a JUCE combo box reports the selected id 0.
    const Case cases[] = {
        { "the initial sound", "INIT", "USER", 12 },
        { "a factory category in the list", "KEYS", "KEYS", 6 },
        { "one that is not", "ATMOS", "ATMOS", 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        processor.currentName = "My Pad";
        processor.currentCategory = c.category;
        choose (2001);
        auto* window = launcher->dialog();
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getName(), "Salvar som");
        EXPECT_EQ (window->getDescription(), "Salvar som. Nome e categoria do som");
        EXPECT_EQ (window->getTextEditorContents ("name"), "My Pad");
        auto* box = window->getComboBoxComponent ("cat");
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getNumItems(), 12);
        EXPECT_EQ (box->getText(), c.shown);
        EXPECT_EQ (box->getSelectedId(), c.selectedId);
        launcher->answerDialog (0);     // Cancelar: nothing written
        EXPECT_FALSE (soundFolder().getChildFile ("My Pad.nuvaro").exists());
    }

    // Saved under the shown name and category: ATMOS stays ATMOS.
    choose (2001);
    // Name and category are still those of the last case in the loop. The file does not exist yet,
    // so the save goes through without a question.
    launcher->answerDialog (1);
    const auto saved = soundFolder().getChildFile ("My Pad.nuvaro");
    ASSERT_TRUE (saved.existsAsFile());
    EXPECT_EQ (processor.currentCategory, "ATMOS");
    EXPECT_TRUE (saved.loadFileAsString().contains ("category=\"ATMOS\""));
    EXPECT_EQ (launcher->dialog(), nullptr);

    // Spaces only: nothing written, and the user is told.
    choose (2001);
    launcher->dialog()->getTextEditor ("name")->setText ("   ");
    launcher->answerDialog (1);
    // The one file is My Pad.nuvaro from the save above.
    EXPECT_EQ (soundFolder().findChildFiles (juce::File::findFiles, false, "*").size(), 1);
    EXPECT_NE (launcher->dialog(), nullptr);
    launcher->answerDialog (0);
}

TEST_F (SoundMenuOnAPanel, SavingOverAnExistingSoundAsksFirst)
{
    const auto file = soundFolder().getChildFile ("Keep.nuvaro");
    // A minimal text the processor would not write itself: if it is still there, nothing was
    // written, and the category attribute appears only after a real save.
    file.replaceWithText ("<SOUND name=\"Keep\"/>");
    processor.currentName = "Keep";
    processor.currentCategory = "BASS";

    choose (2001);
    // The first answer accepts the save dialog. The question about replacing is a second dialog
    // and needs an answer of its own.
    launcher->answerDialog (1);
    ASSERT_NE (launcher->dialog(), nullptr);
    EXPECT_TRUE (launcher->dialog()->getDescription().contains ("Keep.nuvaro"));
    launcher->answerDialog (0);         // not replaced
    EXPECT_EQ (file.loadFileAsString(), "<SOUND name=\"Keep\"/>");

    choose (2001);
    launcher->answerDialog (1);
    launcher->answerDialog (1);         // Substituir
    EXPECT_TRUE (file.loadFileAsString().contains ("category=\"BASS\""));
    EXPECT_EQ (launcher->dialog(), nullptr);
}

TEST_F (SoundMenuOnAPanel, FileDialogsAndTheirResults)
{
    using Browser = juce::FileBrowserComponent;
    struct Case { int id; const char* title; const char* pattern; int flags; };
    const Case cases[] = {
        { 2002, "Abrir", "*.nuvaro", Browser::openMode | Browser::canSelectFiles },
        { 2003, "Exportar memorias", "*.nuvarobank", Browser::saveMode | Browser::canSelectFiles | Browser::warnAboutOverwriting },
        { 2004, "Abrir", "*.nuvarobank", Browser::openMode | Browser::canSelectFiles },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // Applied anew for every case, so that the 9 checked after cancelling is a known starting
        // point.
        processor.applyFactorySound (9);
        choose (c.id);
        ASSERT_TRUE (launcher->fileRequest.has_value());
        EXPECT_EQ (launcher->fileRequest->title, c.title);
        EXPECT_EQ (launcher->fileRequest->pattern, c.pattern);
        EXPECT_EQ (launcher->fileRequest->flags, c.flags);
        EXPECT_EQ (launcher->fileRequest->startFolder, soundFolder());
        // Cancelling changes nothing and says nothing.
        EXPECT_TRUE (launcher->chooseFileResult ({}));
        EXPECT_EQ (processor.currentFactory, 9);
        EXPECT_EQ (launcher->dialog(), nullptr);
        EXPECT_TRUE (soundFolder().findChildFiles (juce::File::findFiles, false, "*.nuvarobank").isEmpty());
    }

    // A sound file that is not one: the sound stays and the user is told.
    const auto broken = soundFolder().getChildFile ("Broken.nuvaro");
    // Well-formed XML, but with the root element of a bank, so the refusal comes from the content
    // and not from the parser.
    broken.replaceWithText ("<MEMORIES/>");
    choose (2002);
    launcher->chooseFileResult (broken);
    EXPECT_EQ (processor.currentFactory, 9);
    EXPECT_TRUE (dialogText().contains ("Broken.nuvaro"));
    launcher->answerDialog (0);
    // Holds the same sound the processor has now, so the change of currentFactory from 9 to -1 is
    // the sign that the file was loaded.
    const auto good = writeSoundFile ("Good.nuvaro");
    choose (2002);
    launcher->chooseFileResult (good);
    EXPECT_EQ (processor.currentFactory, -1);
    EXPECT_EQ (launcher->dialog(), nullptr);
}

TEST_F (SoundMenuOnAPanel, BankExportTakesTheBankExtensionAndImportReadsItBack)
{
    processor.applyFactorySound (3);
    processor.storeMemory (2);
    const auto name = processor.memories[2].name;
    // The bank extension replaces the typed one, so bank.txt is never created and the export lands
    // in bank.nuvarobank.
    const auto typed = soundFolder().getChildFile ("bank.txt");
    const auto bank = soundFolder().getChildFile ("bank.nuvarobank");

    choose (2003);
    launcher->chooseFileResult (typed);
    EXPECT_FALSE (typed.exists());
    ASSERT_TRUE (bank.existsAsFile());
    const auto written = bank.loadFileAsString();
    EXPECT_TRUE (written.contains ("MEMORIES"));

    // Another export under a name whose bank file exists asks before replacing it.
    processor.storeMemory (5);
    // The memory stored just before makes the new bank differ from the old one; otherwise the
    // comparisons with the old text could not tell a refused export from a completed one.
    choose (2003);
    launcher->chooseFileResult (typed);
    // The file chooser can only warn about the name that was typed, and bank.txt does not exist.
    // The question about the final name therefore has to come from the menu code.
    ASSERT_NE (launcher->dialog(), nullptr);
    EXPECT_TRUE (launcher->dialog()->getDescription().contains ("bank.nuvarobank"));
    launcher->answerDialog (0);
    EXPECT_EQ (bank.loadFileAsString(), written);
    choose (2003);
    launcher->chooseFileResult (typed);
    launcher->answerDialog (1);
    EXPECT_NE (bank.loadFileAsString(), written);

    // Import: the memories come back; a file that is no bank keeps them and says so.
    processor.memories[2] = {};
    // Memory 2 was emptied just before, so its name and sound can only come back from the bank.
    choose (2004);
    launcher->chooseFileResult (bank);
    EXPECT_EQ (processor.memories[2].name, name);
    EXPECT_TRUE (processor.memories[2].sound.isValid());

    const auto notABank = soundFolder().getChildFile ("other.nuvarobank");
    notABank.replaceWithText ("not xml");
    choose (2004);
    launcher->chooseFileResult (notABank);
    EXPECT_EQ (processor.memories[2].name, name);
    EXPECT_TRUE (dialogText().contains ("other.nuvarobank"));
    launcher->answerDialog (0);

    // A bank larger than any document is read says why it is refused.
    const auto huge = soundFolder().getChildFile ("huge.nuvarobank");
    // Puts 4,200,000 characters into an otherwise valid bank, leaving size as the only ground for
    // refusal. That is above 4 MB even when counted as 4 * 1024 * 1024 = 4,194,304 bytes.
    huge.replaceWithText (written.replace ("</MEMORIES>", "<PAD data=\"" + juce::String::repeatedString ("x", 4200000)
                                                            + "\"/></MEMORIES>"));
    choose (2004);
    launcher->chooseFileResult (huge);
    EXPECT_EQ (processor.memories[2].name, name);
    EXPECT_TRUE (dialogText().contains ("huge.nuvarobank"));
    EXPECT_TRUE (dialogText().contains ("mais de 4 MB")) << dialogText();
    EXPECT_TRUE (dialogText().contains (juce::String::fromUTF8 ("As mem\xc3\xb3rias ficam como estavam."))) << dialogText();
}


TEST_F (SoundMenuOnAPanel, FailedWritesSaySoAndKeepWhatWasThere)
{
    // A folder (not empty) where the sound file would go: the save fails and says so.
    processor.currentName = "Blocked";
    const auto blocker = soundFolder().getChildFile ("Blocked.nuvaro");
    // Creating a file also creates its parent folders, so this line turns Blocked.nuvaro into a
    // folder with something in it.
    ASSERT_TRUE (blocker.getChildFile ("inside").create());
    choose (2001);
    // The folder counts as existing, so the question about replacing comes first. The write fails
    // only after the second answer, and the dialog checked next is the error message.
    launcher->answerDialog (1);
    launcher->answerDialog (1);         // Substituir
    ASSERT_NE (launcher->dialog(), nullptr);
    EXPECT_TRUE (dialogText().startsWith ("Salvar som.")) << dialogText();
    EXPECT_TRUE (blocker.isDirectory());
    launcher->answerDialog (0);

    // A bank into a folder that does not exist: the export fails and says so.
    choose (2003);
    // Only the parent folder is missing, so the export has to report the failure.
    launcher->chooseFileResult (soundFolder().getChildFile ("missing").getChildFile ("bank.nuvarobank"));
    ASSERT_NE (launcher->dialog(), nullptr);
    EXPECT_TRUE (dialogText().startsWith ("Exportar memorias.")) << dialogText();
}

} // namespace
} // namespace nvx::test
