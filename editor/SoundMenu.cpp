// The sound menu: the user's sound files and the menu built from them and the factory table.
#include "SoundMenu.h"

namespace nvx
{

// Lists the user's sound files and combines them with the factory table into one popup menu whose
// item ids say what was chosen. A user item's id carries nothing but its position in the file
// array, so a choice has to be looked up in the same array, in the same order, that built the
// menu. Nothing is kept between calls: the tick and the learn texts arrive in the state argument.
juce::Array<juce::File> findUserSounds (const juce::File& folder)
{
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*.nuvaro");
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0; });
    return files;
}

juce::StringArray factoryCategories (const std::vector<FactorySound>& factory)
{
    // Words that differ only in case count as two categories and get two submenus.
    juce::StringArray categories;
    for (const auto& sound : factory)
        if (! categories.contains (sound.category))     // exact comparison
            categories.add (sound.category);
    return categories;
}

juce::PopupMenu buildSoundMenu (const std::vector<FactorySound>& factory, const juce::Array<juce::File>& userSounds,
                                const SoundMenuState& state)
{
    juce::PopupMenu menu;
    for (const auto& category : factoryCategories (factory))
    {
        juce::PopupMenu sounds;
        // The id comes from the row in the whole table, not the place in the submenu: row 4 gets
        // id 5 in whichever category it falls. The added 1 keeps row 0 away from id 0, which JUCE
        // returns for a dismissed menu.
        for (size_t j = 0; j < factory.size(); ++j)
            if (category == factory[j].category)
                sounds.addItem ((int) j + 1, factory[j].name, true, (int) j == state.currentFactory);
        menu.addSubMenu (category, sounds);
    }

    juce::PopupMenu mySounds;
    // The cap bounds the ids to 1000..1499, clear of the command ids that start at 2001.
    const int listed = juce::jmin (userSounds.size(), soundMenu::maxListedUserSounds);
    for (int k = 0; k < listed; ++k)
        mySounds.addItem (soundMenu::firstUserSound + k, userSounds[k].getFileNameWithoutExtension());

    menu.addSeparator();
    menu.addSubMenu ("MEUS SONS", mySounds, ! userSounds.isEmpty());
    menu.addSeparator();
    menu.addItem (soundMenu::saveSound, "Salvar som...");
    menu.addItem (soundMenu::openSoundFile, "Abrir arquivo de som...");
    menu.addItem (soundMenu::exportMemories, "Exportar as 16 memorias...");
    menu.addItem (soundMenu::importMemories, "Importar memorias...");
    menu.addItem (soundMenu::openSoundFolder, "Abrir a pasta dos meus sons");
    menu.addSeparator();

    juce::PopupMenu controller;
    controller.addItem (soundMenu::learnNextSound, state.learnNextText);
    controller.addItem (soundMenu::learnPreviousSound, state.learnPreviousText);
    controller.addItem (soundMenu::learnPads, juce::CharPointer_UTF8 ("Aprender pads para M1 a M16 (um depois do outro)"));
    controller.addSeparator();
    // The escaped bytes are UTF-8, and a juce::String made from a plain char pointer expects
    // ASCII, hence the explicit wrapper.
    controller.addItem (soundMenu::showAssignments, juce::CharPointer_UTF8 ("Ver o que est\xc3\xa1 ligado ao controlador"));
    controller.addItem (soundMenu::clearController, "Apagar tudo do controlador");
    if (state.learnArmed)
        controller.addItem (soundMenu::cancelLearn, "Cancelar o aprender");
    menu.addSubMenu ("CONTROLADOR", controller);
    return menu;
}

} // namespace nvx
