// The panel's chip factories.
#include "Panel.h"

#include "NuvaroProcessor.h"
#include "ParameterEdits.h"

namespace nvx
{

// With no parent given, the chip lands on the panel itself; here and in the factories below the
// panel's own arrays own the new component, so callers keep plain pointers.
Chip* Panel::addToggleChip (const juce::String& parameterId, const juce::String& label, juce::Component* parent)
{
    auto* chip = chips.add (new Chip (label, 15.0f));
    chip->getProperties().set ("pid", parameterId);
    chip->onClick = [this, parameterId]
    {
        // Looked up at each click; an unknown id changes nothing.
        if (auto* parameter = findParameter (parameters, parameterId))
        {
            parameter->beginChangeGesture();
            // The value is normalised, so above one half counts as on and flips to 0. The gesture
            // around it lets the host take the click as one edit.
            parameter->setValueNotifyingHost (parameter->getValue() > 0.5f ? 0.0f : 1.0f);
            parameter->endChangeGesture();
        }
        syncControls();     // relights the chip at once
    };
    (parent != nullptr ? parent : this)->addAndMakeVisible (chip);
    return chip;
}

Chip* Panel::addActionChip (const juce::String& label, std::function<void()> action, juce::Component* parent)
{
    auto* chip = chips.add (new Chip (label, 15.0f));
    chip->onClick = std::move (action);
    (parent != nullptr ? parent : this)->addAndMakeVisible (chip);
    return chip;
}

ChoiceChips* Panel::addChoiceChips (const juce::String& parameterId, const juce::StringArray& items, int valueOffset,
                                    juce::Component* parent)
{
    auto* row = choiceChipRows.add (new ChoiceChips (parameters, parameterId, valueOffset));
    row->addChips (items);
    // The chips must exist before one of them can be marked as selected.
    row->updateSelection();
    (parent != nullptr ? parent : this)->addAndMakeVisible (row);
    return row;
}

MenuChip* Panel::addMenuChip (const juce::String& parameterId, const juce::String& prefix, juce::Component* parent)
{
    auto* chip = menuChips.add (new MenuChip (processor, *launcher, parameterId, prefix));
    (parent != nullptr ? parent : this)->addAndMakeVisible (chip);
    return chip;
}

} // namespace nvx
