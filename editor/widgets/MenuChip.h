#pragma once

#include "Chip.h"

namespace nvx
{

class Launcher;
class NuvaroProcessor;

// A chip that reads a prefix and the current text of a choice parameter ("RATE 1/16"); a
// click opens the menu of all choices, with the current one ticked.
class MenuChip : public Chip
{
public:
    MenuChip (NuvaroProcessor& processor, Launcher& launcher, juce::String parameterId, juce::String prefix);
    ~MenuChip() override;

    // prefix + the parameter's current text; a missing parameter keeps the caption.
    void updateCaption();
    // The menu of the choices (only a choice parameter has one).
    void showChoiceMenu();

    NuvaroProcessor& processor;
    Launcher& launcher;
    juce::String parameterId;
    juce::String prefix;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuChip)
};

} // namespace nvx
