#pragma once

#include "ChoiceChips.h"
#include "Knob.h"
#include "Launcher.h"
#include "MenuChip.h"
#include "StepGrid.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace nvx
{

class NuvaroProcessor;

// The front panel in its design space of 1600 x 1090 points: the painted body (cheeks, metal
// plate, screws, logo, section boxes, keyboard bed, wheel block), cached as one image per
// display resolution, with the live section glows over it; and the knobs it owns.
class Panel : public juce::Component
{
public:
    static constexpr int designWidth = 1600;
    static constexpr int designHeight = 1090;

    // One titled section of the main page.
    struct Section
    {
        juce::String title;
        juce::Rectangle<int> area;
        juce::Colour accent;
        std::vector<Knob*> knobs;
        juce::Colour glowColour;        // alpha 0: no glow
        juce::String glowLabel;
    };

    // launcher: where the panel's menus, dialogs and folders go; null gives the on-screen one.
    explicit Panel (NuvaroProcessor& processor, std::unique_ptr<Launcher> launcher = nullptr);
    ~Panel() override;

    void paint (juce::Graphics& g) override;

    // A knob on one of the processor's parameters, owned by the panel, shown in parent (the
    // panel when null); its bounds are left to the caller.
    Knob* addKnob (const juce::String& parameterId, const juce::String& label, float diameter,
                   juce::Component* parent = nullptr);
    // Chips owned by the panel, shown in parent (the panel when null); bounds are left to the
    // caller. A toggle chip flips a boolean parameter and carries its id in the property "pid";
    // an action chip runs its action; a row of choice chips selects values i + valueOffset; a
    // menu chip shows prefix + the choice's text and opens the menu of choices.
    Chip* addToggleChip (const juce::String& parameterId, const juce::String& label, juce::Component* parent = nullptr);
    Chip* addActionChip (const juce::String& label, std::function<void()> action, juce::Component* parent = nullptr);
    ChoiceChips* addChoiceChips (const juce::String& parameterId, const juce::StringArray& items, int valueOffset,
                                 juce::Component* parent = nullptr);
    MenuChip* addMenuChip (const juce::String& parameterId, const juce::String& prefix, juce::Component* parent = nullptr);

    // Knobs side by side in equal cells of an area, each centred in its cell.
    static void layoutKnobRow (juce::Rectangle<int> area, const std::vector<Knob*>& knobs);

    // The ADVANCED page (PanelAdvancedPage.cpp): built once, hidden, over the main page's body.
    void buildAdvanced();
    // Its chord and step buttons. A preset sets the chord and switches the chord memory on;
    // LEARN arms the capture of played notes, and pressed again makes the chord of them.
    void applyChordPreset (const std::vector<int>& intervals);
    void toggleChordLearn();
    void clearSteps();
    void showStepPage (int page);
    // The chord LEARN chip's lamp and caption and the chord label, from the processor.
    void syncChordControls();

    // Rings around the knobs that the newest sounding voice modulates, and the glow of the
    // section of the strongest one (PanelModulationRings.cpp); the timer calls it every tick.
    void updateModulationRings();

    // The sound menu and what its items do (PanelSoundMenu.cpp). Every dialog is asynchronous
    // and goes through the launcher; a failed save, load, export or import says so in a message.
    void showSoundMenu();
    juce::String learnMenuItemText (const juce::String& text, int target) const;
    void handleSoundMenuResult (int id, const juce::StringArray& userSoundPaths);
    void handleSoundFileChosen (const juce::File& chosen, int id);
    void handleSaveDialogResult (int result, juce::AlertWindow& window);

    NuvaroProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    std::unique_ptr<Launcher> launcher;        // owns the open dialogs; closed first when the panel goes
    std::vector<Section> sections;
    std::vector<std::unique_ptr<Knob>> knobs;
    juce::OwnedArray<Chip> chips;                   // toggle and action chips
    juce::OwnedArray<ChoiceChips> choiceChipRows;
    juce::OwnedArray<MenuChip> menuChips;
    std::unique_ptr<juce::Component> advancedPage;     // while it is visible no glow is painted
    juce::Image faceplate;
    float faceplateScale = 0.0f;
    int padLearnIndex = -1;         // the pad (0..15) of a pads-in-turn learn, -1 none

    // The ADVANCED page's own controls; its knobs and chips are in the lists above.
    std::unique_ptr<StepGrid> stepGrid;
    juce::OwnedArray<Chip> stepPageChips;
    juce::OwnedArray<Chip> chordPresetChips;
    std::unique_ptr<juce::Label> chordLabel;
    Chip* chordLearnChip = nullptr;
    std::vector<juce::uint32> lastGlow;     // the section glows last repainted

private:
    void openSaveDialog();
    void openFileDialog (int id);
    void saveSound (const juce::String& name, const juce::String& category);
    void exportMemories (const juce::File& file);
    // Asks before a file is replaced; onReplace runs only when the user agrees.
    void confirmReplace (const juce::String& title, const juce::File& file, std::function<void()> onReplace);
    void showNotice (const juce::String& title, const juce::String& text);
    void showAssignments();
    void refreshAfterSoundAction();
    void paintFaceplate (juce::Graphics& g);
    void paintWoodCheek (juce::Graphics& g, juce::Rectangle<float> area, const juce::Image& image, bool isLeft);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Panel)
};

} // namespace nvx
