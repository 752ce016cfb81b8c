// The menu chip: its caption and its menu of choices.
#include "MenuChip.h"

#include "Launcher.h"
#include "NuvaroProcessor.h"
#include "ParameterEdits.h"

#include <cmath>

namespace nvx
{

// Shows one parameter's value as the chip's caption and lets the user pick another from a menu.
// The parameter is looked up by id at each use, and updateCaption() rereads its text at
// construction and after a choice.
MenuChip::MenuChip (NuvaroProcessor& processorToUse, Launcher& launcherToUse, juce::String id, juce::String captionPrefix)
    : Chip ({}, 15.0f), processor (processorToUse), launcher (launcherToUse), parameterId (std::move (id)),
      prefix (std::move (captionPrefix))
{
    onClick = [this] { showChoiceMenu(); };
    updateCaption();
}

MenuChip::~MenuChip() = default;

void MenuChip::updateCaption()
{
    if (auto* parameter = findParameter (processor.parameters, parameterId))
        setText (prefix + parameter->getCurrentValueAsText());
}

void MenuChip::showChoiceMenu()
{
    // The cast gives null both for an unknown id and for a parameter that is not a choice; neither
    // opens a menu.
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (findParameter (processor.parameters, parameterId));
    if (choice == nullptr)
        return;

    const int current = (int) std::round (rawValue (processor.parameters, parameterId));
    juce::PopupMenu menu;
    // Ids run from 1, as 0 means dismissed: the third choice has id 3 and is stored as 2.
    for (int i = 0; i < choice->choices.size(); ++i)
        menu.addItem (i + 1, choice->choices[i], true, i == current);

    juce::Component::SafePointer<MenuChip> self (this);
    launcher.showMenu (std::move (menu), *this, [self] (int result)
                       {
                           if (self == nullptr || result <= 0)
                               return;
                           if (auto* parameter = findParameter (self->processor.parameters, self->parameterId))
                               setPlainValueInGesture (*parameter, (float) (result - 1));
                           self->updateCaption();
                       });
}

} // namespace nvx
