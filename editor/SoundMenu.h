#pragma once

#include "FactoryTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The sound menu: its item ids (the whole protocol between the menu and what the panel does
// with a choice), the user's sound files it lists and the menu itself.
namespace nvx
{

namespace soundMenu
{
// Factory sound i has the id i + 1 (1 .. 999); user sound file k has firstUserSound + k.
inline constexpr int firstUserSound = 1000;
inline constexpr int maxListedUserSounds = 500;
inline constexpr int saveSound = 2001;
inline constexpr int openSoundFile = 2002;
inline constexpr int exportMemories = 2003;
inline constexpr int importMemories = 2004;
inline constexpr int openSoundFolder = 2005;
inline constexpr int learnNextSound = 3001;
inline constexpr int learnPreviousSound = 3002;
inline constexpr int learnPads = 3003;
inline constexpr int showAssignments = 3004;
inline constexpr int clearController = 3005;
inline constexpr int cancelLearn = 3006;
} // namespace soundMenu

// Every "*.nuvaro" file directly in the folder (no folders, no recursion), sorted by full
// path without regard to case.
juce::Array<juce::File> findUserSounds (const juce::File& folder);

// The category words of the table in order of first appearance.
juce::StringArray factoryCategories (const std::vector<FactorySound>& factory);

// What the menu shows of the moment it opens.
struct SoundMenuState
{
    int currentFactory = -1;            // the ticked factory item; -1 none
    juce::String learnNextText;         // items 3001 and 3002, with their bound sources
    juce::String learnPreviousText;
    bool learnArmed = false;            // offers "Cancelar o aprender"
};

// The category submenus, "MEUS SONS" (the first 500 user sounds; disabled when there are
// none), the file items and the "CONTROLADOR" submenu.
juce::PopupMenu buildSoundMenu (const std::vector<FactorySound>& factory, const juce::Array<juce::File>& userSounds,
                                const SoundMenuState& state);

} // namespace nvx
