// A row of choice chips: selection, lamps and the two layouts.
#include "ChoiceChips.h"

#include "Assets.h"
#include "ParameterEdits.h"

#include <cmath>

namespace nvx
{

// Maps chip indices to plain parameter values and back. A click writes index + valueOffset through
// select, and updateSelection then sets the lamps from the parameter itself, so it must also run
// after changes made elsewhere. Chips get their bounds in resized, which has to run once they have
// been added.
ChoiceChips::ChoiceChips (juce::AudioProcessorValueTreeState& parametersToUse, juce::String id, int offset)
    : parameters (parametersToUse), parameterId (std::move (id)), valueOffset (offset)
{
}

ChoiceChips::~ChoiceChips() = default;

void ChoiceChips::addChips (const juce::StringArray& items)
{
    for (const auto& item : items)
    {
        auto* chip = chips.add (new Chip (item, 15.0f));
        const int index = chips.size() - 1;
        chip->onClick = [this, index] { select (index); };
        addAndMakeVisible (chip);
    }
}

void ChoiceChips::select (int index)
{
    if (auto* parameter = findParameter (parameters, parameterId))
        setPlainValueInGesture (*parameter, (float) (index + valueOffset));
    updateSelection();
}

void ChoiceChips::updateSelection()
{
    const int value = (int) std::round (rawValue (parameters, parameterId));
    for (int i = 0; i < chips.size(); ++i)
    {
        auto* chip = chips[i];
        // With valueOffset 1 and value 3, chip 2 is lit; a value outside the row lights none.
        const bool lit = value == i + valueOffset;
        if (chip->lit != lit)
        {
            chip->lit = lit;
            chip->repaint();
        }
    }
}

void ChoiceChips::resized()
{
    const int n = chips.size();
    if (equalWidths)
    {
        if (n == 0)
            return;
        // Leaves n - 1 gaps of 4: three chips in 201 are 64 wide, with one pixel over.
        const int w = (getWidth() - 4 * n + 4) / juce::jmax (n, 1);
        for (int i = 0; i < n; ++i)
            chips[i]->setBounds (i * (w + 4), 0, w, rowHeight);
        return;
    }

    const auto font = boldFont (15.0f, 0.04f);
    int x = 0, y = 0;
    for (auto* chip : chips)
    {
        const int c = juce::jmax ((int) textWidth (font, chip->label) + 12, 30);
        // Testing x > 0 keeps a chip wider than the row from leaving an empty row above it.
        if (x > 0 && x + c > getWidth())
        {
            x = 0;
            y += rowHeight + 5;
        }
        chip->setBounds (x, y, c, rowHeight);
        x += c + 5;
    }
}

} // namespace nvx
