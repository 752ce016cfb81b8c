#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nvx
{

class Launcher;
class NuvaroProcessor;

// One slot of the modulation matrix in three columns: the source cell and the destination
// cell each open a menu of their choices, the amount bar is dragged sideways (SHIFT five times
// finer, a double-click sets 0). refresh() follows automation and sound changes.
class MatrixRow : public juce::Component
{
public:
    // row: the slot 0..7, whose parameters are m<row + 1>src, dst and amt.
    MatrixRow (NuvaroProcessor& processor, Launcher& launcher, int row);
    ~MatrixRow() override;

    // Reads the three parameters; repaints only when what is shown changes.
    void refresh();
    // Sets the amount (snapped, host notified) inside whatever gesture is open, then refreshes.
    void setAmount (float value);
    // The menu of one cell's choices; a choice gives an empty amount 0.35 to start from.
    void showChoiceMenu (const juce::String& id, const juce::StringArray& names);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    bool compact = false;           // the ADVANCED page's smaller cell font
    NuvaroProcessor& processor;
    Launcher& launcher;
    const int row;
    const juce::String sourceId, destinationId, amountId;
    int shownSource = -1;
    int shownDestination = -1;
    float shownAmount = 9.0f;       // outside -1..1: the first refresh always repaints
    float dragStartAmount = 0.0f;
    bool dragging = false;

private:
    float columnWidth() const { return ((float) getWidth() - 12.0f) / 3.0f; }
    void drawCell (juce::Graphics& g, juce::Rectangle<float> r, const juce::String& text, juce::Colour colour, bool active) const;
    void endDrag();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MatrixRow)
};

} // namespace nvx
