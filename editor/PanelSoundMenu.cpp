// The panel's sound menu: building and showing it, and what each of its items does, with the
// "Salvar som" dialog, the file dialogs, the controller functions and their messages.
#include "Panel.h"

#include "FactoryTable.h"
#include "NuvaroProcessor.h"
#include "SafeXml.h"
#include "SoundMenu.h"

namespace nvx
{

namespace
{

// The Portuguese texts spell their accented letters as UTF-8 bytes, so they must be decoded here;
// a plain juce::String from char data expects ASCII.
juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

juce::KeyPress returnKey() { return juce::KeyPress (juce::KeyPress::returnKey); }
juce::KeyPress escapeKey() { return juce::KeyPress (juce::KeyPress::escapeKey); }

// The assignment list can be longer than the screen is high: it scrolls in a read-only text
// box inside the alert window, which owns the box.
class AssignmentsWindow : public juce::AlertWindow
{
public:
    // The box grows with the list, from three lines up to 400 points. With a line height of 17,
    // ten lines give 182 points, and thirty would give 522 and are held at 400, where the
    // scrollbar takes over.
    AssignmentsWindow (const juce::StringArray& lines, juce::Component* associated)
        : juce::AlertWindow ("Controlador", {}, juce::MessageBoxIconType::NoIcon, associated)
    {
        list.setMultiLine (true, false);
        list.setReadOnly (true);
        list.setScrollbarsShown (true);
        list.setCaretVisible (false);
        list.setText (lines.joinIntoString ("\n"), false);
        const int lineHeight = juce::roundToInt (list.getFont().getHeight()) + 2;
        list.setSize (560, juce::jlimit (3 * lineHeight, 400, lines.size() * lineHeight + 12));
        addCustomComponent (&list);
        addButton ("OK", 0, returnKey(), escapeKey());
    }

    // addCustomComponent does not take ownership, and list is destroyed before the base class.
    // Removing it first keeps the alert window from holding a pointer to a dead component. Index 0
    // is right as long as list is the only custom component.
    ~AssignmentsWindow() override { removeCustomComponent (0); }

    juce::TextEditor list;
};

} // namespace

// Appends the controller sources already assigned to the target, in brackets; without any, the
// text stays as it is.
juce::String Panel::learnMenuItemText (const juce::String& text, int target) const
{
    const auto sources = processor.describeSources (target);
    return sources.isEmpty() ? text : text + "   (" + sources + ")";
}

// Takes a snapshot of the user sounds and the learn state, builds the menu from it and leaves the
// choice to handleSoundMenuResult.
void Panel::showSoundMenu()
{
    const auto files = findUserSounds (NuvaroProcessor::getUserSoundFolder());
    // Filled in the order of files, from which the menu is built as well. The chosen id is later
    // turned into an index into this list, so the two must not be sorted or filtered apart.
    juce::StringArray paths;
    for (const auto& file : files)
        paths.add (file.getFullPathName());

    SoundMenuState state;
    state.currentFactory = processor.currentFactory;
    state.learnNextText = learnMenuItemText (utf8 ("Aprender bot\xc3\xa3o: PR\xc3\x93XIMO timbre"), nextSoundTarget);
    state.learnPreviousText = learnMenuItemText (utf8 ("Aprender bot\xc3\xa3o: timbre ANTERIOR"), previousSoundTarget);
    // A negative learnTarget means that no learn is waiting.
    state.learnArmed = processor.learnTarget.load() >= 0;

    // The answer may come after the panel has been deleted, so the callback holds a safe pointer.
    // It copies the paths, since the local list is gone by then.
    juce::Component::SafePointer<Panel> safe (this);
    // Against BROWSE, whichever control opened it.
    launcher->showMenu (buildSoundMenu (getFactorySounds(), files, state), browseButton,
                        [safe, paths] (int id)
                        {
                            if (safe != nullptr && id > 0)
                                safe->handleSoundMenuResult (id, paths);
                        });
}

// Ids are tested in rising order: factory sounds, then user sounds, then the fixed items. The
// first two branches are ranges, so the order of the tests matters.
void Panel::handleSoundMenuResult (int id, const juce::StringArray& userSoundPaths)
{
    if (id <= 0)
        return;

    // Factory ids start at 1 because 0 means the menu was closed without a choice: id 1 is factory
    // sound 0.
    if (id < soundMenu::firstUserSound)
        processor.applyFactorySound (id - 1);
    else if (id < soundMenu::saveSound)
    {
        // The first user sound has k = 0. An index past the list gives an empty path, and from it
        // an empty File, so loading fails with the notice below instead of reading outside the
        // array.
        const int k = id - soundMenu::firstUserSound;
        const juce::String path = k < userSoundPaths.size() ? userSoundPaths[k] : juce::String();
        // juce::File expects an absolute path and asserts in debug builds on any other, hence the
        // test before constructing it.
        const juce::File file = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
        if (! processor.loadSoundFile (file))
            showNotice ("Abrir", utf8 ("N\xc3\xa3o foi poss\xc3\xadvel abrir \"") + file.getFileNameWithoutExtension()
                                     + utf8 ("\": o arquivo n\xc3\xa3o existe mais ou n\xc3\xa3o \xc3\xa9 um som."));
    }
    else if (id == soundMenu::saveSound)
        openSaveDialog();
    else if (id == soundMenu::openSoundFile || id == soundMenu::exportMemories || id == soundMenu::importMemories)
        openFileDialog (id);
    else if (id == soundMenu::openSoundFolder)
    {
        const auto folder = NuvaroProcessor::getUserSoundFolder();
        // The folder may not exist on disk yet; then the item does nothing.
        if (folder.getFullPathName().isNotEmpty() && folder.isDirectory())
            launcher->openFolder (folder);
    }
    else if (id == soundMenu::learnNextSound)
        processor.startLearn (nextSoundTarget);
    else if (id == soundMenu::learnPreviousSound)
        processor.startLearn (previousSoundTarget);
    else if (id == soundMenu::learnPads)
    {
        // Learning all pads begins with pad 0, so the index and the learn target both start at 0.
        // Cancelling sets the index back to -1.
        padLearnIndex = 0;
        processor.startLearn (0);
    }
    else if (id == soundMenu::showAssignments)
        showAssignments();
    else if (id == soundMenu::clearController)
        processor.clearControllerMap();
    else if (id == soundMenu::cancelLearn)
    {
        // Withdraws both the waiting target and any source already caught for it, so that neither
        // is left over after the cancel.
        processor.learnTarget.exchange (-1);
        processor.learnedSource.exchange (-1);
        padLearnIndex = -1;
    }

    // Reached for every id above 0, also when the item only opened a dialog whose result arrives
    // through its own callback.
    refreshAfterSoundAction();
}

// Builds the dialog with the current name and category filled in and hands it to the launcher.
// Nothing is saved here; handleSaveDialogResult reads the fields when the dialog closes.
void Panel::openSaveDialog()
{
    auto window = std::make_unique<juce::AlertWindow> ("Salvar som", "Nome e categoria do som",
                                                       juce::MessageBoxIconType::NoIcon, this);
    window->addTextEditor ("name", processor.currentName, "Nome", false);
    // MOTION and ATMOS are not offered; a sound of theirs keeps its category as the box's text.
    window->addComboBox ("cat", { "BASS", "LEAD", "PAD", "STRINGS", "BRASS", "KEYS", "ORGAN", "BELLS", "ARP", "FX", "SYNTH", "USER" },
                         "Categoria");
    auto* category = window->getComboBoxComponent ("cat");
    category->setSelectedItemIndex (0, juce::dontSendNotification);
    // setText selects the item of the same name if there is one, otherwise it only shows the text.
    // The result handler reads the text and not the item id, so an unlisted category survives
    // saving. INIT is replaced by USER.
    category->setText (processor.currentCategory == "INIT" ? juce::String ("USER") : processor.currentCategory,
                       juce::dontSendNotification);
    window->addButton ("Salvar", 1, returnKey());
    window->addButton ("Cancelar", 0, escapeKey());

    // The name field takes the keyboard focus when the window gets it (the alert window's
    // buttons come first in its focus order otherwise): typing replaces the selected name,
    // Return saves under it.
    auto* name = window->getTextEditor ("name");
    // JUCE visits lower explicit orders first, so the buttons at 2 come after the name field at 1.
    for (auto* child : window->getChildren())
        if (dynamic_cast<juce::Button*> (child) != nullptr)
            child->setExplicitFocusOrder (2);
    name->setExplicitFocusOrder (1);

    // The window's ownership moves to the launcher below, and the window may be gone when
    // showDialog returns. The safe pointer then reads null, where the plain one would dangle.
    juce::Component::SafePointer<juce::TextEditor> nameField (name);
    juce::Component::SafePointer<Panel> safe (this);
    launcher->showDialog (std::move (window), [safe] (int result, juce::AlertWindow& w)
                          {
                              if (safe != nullptr)
                                  safe->handleSaveDialogResult (result, w);
                          });
    // Shown by now when on screen; when its window is not yet focused, the focus comes here
    // as soon as it is.
    if (nameField != nullptr && nameField->isShowing())
    {
        nameField->grabKeyboardFocus();
        nameField->selectAll();
    }
}

// Checks the name and a possible overwrite before anything is written. Any result but 1, the
// Salvar button, leaves without saving.
void Panel::handleSaveDialogResult (int result, juce::AlertWindow& window)
{
    if (result != 1)
        return;
    auto* box = window.getComboBoxComponent ("cat");
    const auto category = box != nullptr ? box->getText() : juce::String();
    const auto name = window.getTextEditorContents ("name");

    // An empty File means that the name gives no file to save to; the user is told so and the
    // dialog's input is dropped.
    const auto file = NuvaroProcessor::userSoundFile (name);
    if (file == juce::File())
    {
        showNotice ("Salvar som", utf8 ("D\xc3\xaa um nome ao som: nada foi salvo."));
        return;
    }
    if (file.exists())
    {
        // The question is answered later, so name and category are captured as copies and do not
        // depend on this dialog's window.
        juce::Component::SafePointer<Panel> safe (this);
        confirmReplace ("Salvar som", file, [safe, name, category]
                        {
                            if (safe != nullptr)
                                safe->saveSound (name, category);
                        });
        return;
    }
    saveSound (name, category);
}

// Reached either directly or after the user agreed to replace a file, so it does not ask again. It
// speaks up only on failure, naming the sound and the folder.
void Panel::saveSound (const juce::String& name, const juce::String& category)
{
    if (! processor.saveUserSound (name, category))
        showNotice ("Salvar som", utf8 ("N\xc3\xa3o foi poss\xc3\xadvel salvar \"") + name.trim() + utf8 ("\" em ")
                                      + NuvaroProcessor::getUserSoundFolder().getFullPathName() + ".");
}

void Panel::openFileDialog (int id)
{
    using Browser = juce::FileBrowserComponent;
    FileRequest request;
    request.startFolder = NuvaroProcessor::getUserSoundFolder();
    // Each branch builds a complete new request before assigning it, so reading
    // request.startFolder on the right-hand side is fine. The last branch serves importMemories,
    // the only other id that handleSoundMenuResult passes on.
    if (id == soundMenu::openSoundFile)
        request = { "Abrir", request.startFolder, "*.nuvaro", Browser::openMode | Browser::canSelectFiles };
    else if (id == soundMenu::exportMemories)
        request = { "Exportar memorias", request.startFolder, "*.nuvarobank",
                    Browser::saveMode | Browser::canSelectFiles | Browser::warnAboutOverwriting };
    else
        request = { "Abrir", request.startFolder, "*.nuvarobank", Browser::openMode | Browser::canSelectFiles };

    // The id travels with the callback, because handleSoundFileChosen serves all three dialogs and
    // has only the id to tell them apart.
    juce::Component::SafePointer<Panel> safe (this);
    launcher->chooseFile (request, [safe, id] (const juce::File& chosen)
                          {
                              if (safe != nullptr)
                                  safe->handleSoundFileChosen (chosen, id);
                          });
}

void Panel::handleSoundFileChosen (const juce::File& chosen, int id)
{
    if (chosen == juce::File())
        return;     // cancelled: nothing happens

    if (id == soundMenu::openSoundFile)
    {
        if (! processor.loadSoundFile (chosen))
            showNotice ("Abrir", utf8 ("N\xc3\xa3o foi poss\xc3\xadvel abrir \"") + chosen.getFileName()
                                     + utf8 ("\": o arquivo n\xc3\xa3o \xc3\xa9 um som ou n\xc3\xa3o p\xc3\xb4" "de ser lido."));
    }
    else if (id == soundMenu::exportMemories)
    {
        // The chooser warned about the name as typed; the bank extension can name another file.
        const auto bank = chosen.withFileExtension ("nuvarobank");
        // Choosing "set1" gives "set1.nuvarobank"; if that exists, the user is asked here. A name
        // typed with the extension is unchanged and is not asked about twice.
        if (bank != chosen && bank.exists())
        {
            juce::Component::SafePointer<Panel> safe (this);
            confirmReplace ("Exportar memorias", bank, [safe, bank]
                            {
                                if (safe != nullptr)
                                    safe->exportMemories (bank);
                            });
        }
        else
            exportMemories (bank);
    }
    else if (! processor.importMemoryBank (chosen))
        showNotice ("Abrir", utf8 ("N\xc3\xa3o foi poss\xc3\xadvel importar \"") + chosen.getFileName()
                                 + (chosen.getSize() > maxDocumentBytes
                                        ? utf8 ("\": o arquivo tem mais de 4 MB, mais do que um banco de mem\xc3\xb3rias pode ter.")
                                        : utf8 ("\": o arquivo n\xc3\xa3o \xc3\xa9 um banco de mem\xc3\xb3rias ou n\xc3\xa3o p\xc3\xb4" "de ser lido."))
                                 + utf8 (" As mem\xc3\xb3rias ficam como estavam."));

    // Importing can change the memories that the pads show, so they are drawn again after each
    // finished choice.
    repaintPads();
}

void Panel::exportMemories (const juce::File& file)
{
    if (! processor.exportMemoryBank (file))
        showNotice ("Exportar memorias", utf8 ("N\xc3\xa3o foi poss\xc3\xadvel gravar \"") + file.getFullPathName() + "\".");
}

// Runs onReplace only when Substituir is chosen. Cancelar and Escape both give 0, so the file is
// left alone. Callers must capture what they need by value or through safe pointers, since the
// callback is kept until the dialog closes.
void Panel::confirmReplace (const juce::String& title, const juce::File& file, std::function<void()> onReplace)
{
    auto window = std::make_unique<juce::AlertWindow> (
        title, "\"" + file.getFileName() + utf8 ("\" j\xc3\xa1 existe. Substituir?"), juce::MessageBoxIconType::NoIcon, this);
    window->addButton ("Substituir", 1, returnKey());
    window->addButton ("Cancelar", 0, escapeKey());
    launcher->showDialog (std::move (window), [onReplace = std::move (onReplace)] (int result, juce::AlertWindow&)
                          {
                              if (result == 1 && onReplace)
                                  onReplace();
                          });
}

void Panel::showNotice (const juce::String& title, const juce::String& text)
{
    auto window = std::make_unique<juce::AlertWindow> (title, text, juce::MessageBoxIconType::NoIcon, this);
    // Return and Escape both close the notice, and its result is ignored.
    window->addButton ("OK", 0, returnKey(), escapeKey());
    launcher->showDialog (std::move (window), [] (int, juce::AlertWindow&) {});
}

void Panel::showAssignments()
{
    const auto lines = processor.describeAssignments();
    // An empty list would show an empty box, so the user gets a hint on how to assign a control
    // instead.
    if (lines.isEmpty())
    {
        showNotice ("Controlador", utf8 ("Nada ligado ainda.\n\nClique com o bot\xc3\xa3o direito numa mem\xc3\xb3ria ou num knob e escolha Aprender."));
        return;
    }
    launcher->showDialog (std::make_unique<AssignmentsWindow> (lines, this), [] (int, juce::AlertWindow&) {});
}

void Panel::refreshAfterSoundAction()
{
    updateLcd();
    repaintPads();
}

} // namespace nvx
