// The panel: construction, destruction and its widget factories.
#include "Panel.h"

#include "JuceLauncher.h"
#include "NuvaroProcessor.h"

namespace nvx
{

Panel::Panel (NuvaroProcessor& processorToUse, std::unique_ptr<Launcher> launcherToUse, Contents contents)
    : processor (processorToUse), parameters (processorToUse.parameters), launcher (std::move (launcherToUse)),
      keys (processorToUse.onScreenKeys)
{
    // The default launcher is made in the body because it takes the panel itself as the owner of
    // its file chooser.
    if (launcher == nullptr)
        launcher = std::make_unique<JuceLauncher> (*this);
    setOpaque (true);
    setSize (designWidth, designHeight);
    if (contents == Contents::bodyOnly)
        return;
    buildMainPage();
    tooltipWindow = std::make_unique<juce::TooltipWindow> (this, 900);
    startTimer (timerIntervalMs);
}

Panel::~Panel()
{
    // No tick may run on a panel that is partly gone.
    stopTimer();
    // Dialogs are desktop windows of their own: close them before anything they might reach.
    launcher.reset();
}

// The list holds each knob through its own unique_ptr, so the returned pointer stays valid when
// later calls make the vector grow.
Knob* Panel::addKnob (const juce::String& parameterId, const juce::String& label, float diameter, juce::Component* parent)
{
    knobs.push_back (std::make_unique<Knob> (parameters, parameterId, label, diameter));
    auto* knob = knobs.back().get();
    (parent != nullptr ? parent : this)->addAndMakeVisible (knob);
    return knob;
}

void Panel::layoutKnobRow (juce::Rectangle<int> area, const std::vector<Knob*>& row)
{
    if (row.empty())
        return;
    // Whole-number division leaves any remainder at the right end. A knob needing more than its
    // cell keeps its full width and overlaps its neighbours: four knobs of diameter 60 in a width
    // of 300 get cells of 75 but are 88 wide, and the first starts 7 left of the area.
    const int cell = area.getWidth() / (int) row.size();
    for (size_t i = 0; i < row.size(); ++i)
    {
        auto* knob = row[i];
        const int w = juce::jmax (0, juce::jmax (cell, (int) knob->diameter + 28));
        const int x = area.getX() + (int) i * cell + cell / 2 - w / 2;
        const int h = juce::jmax (0, (int) (knob->diameter + 28.0f + 16.0f));
        knob->setBounds (x, area.getY(), w, h);
    }
}

// The pointer leads into the vector itself, so finish with it before the next addSection, which
// may move every section.
Panel::Section* Panel::addSection (const juce::String& title, juce::Rectangle<int> area, juce::Colour accent)
{
    sections.push_back ({ title, area, accent, {}, {}, {} });
    return &sections.back();
}

juce::Rectangle<int> Panel::contentArea (juce::Rectangle<int> area)
{
    // The insets are 14 at each side and 12 above and below, so 300 x 200 leaves 272 x 176. An
    // area smaller than the insets gives a zero size, never a negative one.
    return { area.getX() + 14, area.getY() + 12, juce::jmax (0, area.getWidth() - 28), juce::jmax (0, area.getHeight() - 24) };
}

} // namespace nvx
