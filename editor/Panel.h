#pragma once

#include "ChoiceChips.h"
#include "Display.h"
#include "Keys.h"
#include "Knob.h"
#include "Launcher.h"
#include "Lcd.h"
#include "LcdTexts.h"
#include "MemButton.h"
#include "MatrixRow.h"
#include "MenuChip.h"
#include "Palette.h"
#include "StepGrid.h"
#include "PanelButton.h"
#include "Wheel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

namespace nvx
{

class NuvaroProcessor;

// What the engine display draws of a sound, as one number: a change of 0.01 or more repaints it.
float displayChangeHash (const qor::Patch& patch, float shownCutoff, int voices, double bpm);
// The sources the display's animated layer names, in their order; only the clock's while the
// sound is silent.
void fillActivities (juce::Array<Display::Activity>& list, const qor::Patch& patch, bool soundActive,
                     bool clockRunning, float modWheel);

// The front panel in its design space of 1600 x 1090 points: the painted body (cheeks, metal
// plate, screws, logo, section boxes, keyboard bed, wheel block), cached as one image per
// display resolution, with the live section glows over it; the header, the twelve sections of
// the main page with their controls, the memory pads, the keyboard and wheels, and the ADVANCED
// page over the main page when shown. Its 33 ms timer mirrors the processor's state on screen.
// It never lays out its children again: the editor scales it as a whole.
class Panel : public juce::Component,
              private juce::Timer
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

    static constexpr int timerIntervalMs = 33;

    // What a panel is made with: the whole instrument, or only its painted body (for tests of
    // single widgets, which add what they need; no pages and no timer).
    enum class Contents { everything, bodyOnly };

    // launcher: where the panel's menus, dialogs and folders go; null gives the on-screen one.
    explicit Panel (NuvaroProcessor& processor, std::unique_ptr<Launcher> launcher = nullptr,
                    Contents contents = Contents::everything);
    ~Panel() override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;     // the knob menu (right button on a knob)
    void resized() override {}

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

    // The ADVANCED page's chord and step buttons (PanelAdvancedPage.cpp). A preset sets the
    // chord and switches the chord memory on; LEARN arms the capture of played notes, and
    // pressed again makes the chord of them.
    void applyChordPreset (const std::vector<int>& intervals);
    void toggleChordLearn();
    void clearSteps();
    void showStepPage (int page);

    // Rings around the knobs that the newest sounding voice modulates, and the glow of the
    // section of the strongest one (PanelModulationRings.cpp); the timer calls it every tick.
    void updateModulationRings();

    Section* addSection (const juce::String& title, juce::Rectangle<int> area, juce::Colour accent);
    // Where a section's controls go: inside its frame and below its title.
    static juce::Rectangle<int> contentArea (juce::Rectangle<int> area);

    // The ADVANCED page over the main page, or the main page again; lights the ADVANCED button.
    void setAdvancedVisible (bool show);
    bool advancedVisible() const { return advancedPage != nullptr && advancedPage->isVisible(); }
    // The LCD arrows: the next (+1) or previous (-1) sound.
    void onSoundStep (int step);

    // Brings the controls in line with the parameters: the oscillator knobs bound to the
    // current modes, the lamps and captions of the chips.
    void updateOscKnobs();
    void syncControls();
    // Works out what the LCD shows and writes it when it changed; advances the pads-in-turn learn.
    void updateLcd();
    // One poll of the processor; the timer calls it every 33 ms.
    void tick();

    // The actions of the main page's buttons and chips.
    void toggleSaveArmed();
    void shiftOctave (int octaves);
    void toggleVelocity();
    void toggleChorusBit (int bit);
    void setMono (bool mono);
    void toggleArp();
    void toggleSeq();
    void centreMacros();
    void flipMatrixPage();
    void addMatrixRows();
    void padsChanged();
    // The knob's menu: learn a controller for it, forget its controller, back to its default.
    void showKnobMenu (Knob& knob);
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
    juce::OwnedArray<MatrixRow> matrixRows;             // the main page's four: slots matrixPage + 1 ..
    juce::OwnedArray<MatrixRow> advancedMatrixRows;     // slots 1-8
    std::vector<juce::uint32> lastGlow;     // the section glows last repainted
    Lcd lcd;
    Display display { processor };
    std::array<std::unique_ptr<MemButton>, 16> pads;    // M1 at index 0
    Keys keys;
    Wheel pitchWheel { true, "PITCH" };
    Wheel modWheel { false, "MOD" };

    // The header and keyboard buttons.
    PanelButton browseButton { "BROWSE", 16.0f, juce::Colour (palette::cream) };
    PanelButton advancedButton { "ADVANCED", 16.0f, juce::Colour (palette::cream) };
    PanelButton octaveDownButton { "OCT -", 15.0f, juce::Colour (palette::cream) };
    PanelButton octaveUpButton { "OCT +", 15.0f, juce::Colour (palette::cream) };
    PanelButton saveButton { "SAVE", 16.0f, juce::Colour (palette::memoryOrange) };

    // The oscillator knobs that follow their oscillator's mode.
    std::array<Knob*, 4> osc1Knobs {};
    std::array<Knob*, 5> osc2Knobs {};
    int lastOsc1Mode = -1, lastOsc2Mode = -1;

    // Single controls that the actions and the lamps address.
    ChoiceChips* osc1ModeChips = nullptr;
    ChoiceChips* osc2ModeChips = nullptr;
    ChoiceChips* filterTypeChips = nullptr;
    ChoiceChips* polesChips = nullptr;
    ChoiceChips* lfo1WaveChips = nullptr;
    ChoiceChips* subOctaveChips = nullptr;
    Chip* syncChip = nullptr;
    Chip* loopChip = nullptr;
    Chip* legatoChip = nullptr;
    Chip* chordChip = nullptr;
    Chip* velocityChip = nullptr;
    Chip* chorus1Chip = nullptr;
    Chip* chorus2Chip = nullptr;
    Chip* polyChip = nullptr;
    Chip* monoChip = nullptr;
    Chip* arpChip = nullptr;
    Chip* seqChip = nullptr;
    Chip* matrixPageChip = nullptr;
    Chip* centreChip = nullptr;
    int matrixPage = 0;                 // 0: the matrix rows show slots 1-4, 4: slots 5-8
    int lastCurrentMemory = -2;         // -2: the first tick repaints the pads

    int tickCount = 0;
    // The LCD: what it shows, and the lines that stay a while (in ticks).
    LcdContent lcdContent;
    juce::String touchedId;
    int touchedTicks = 0;
    int learnedTicks = 0, ccTicks = 0;
    juce::String learnedText;
    int ccIndex = -1;

    // Last, so that it goes first: tips after 900 ms (the whole instrument only).
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;

private:
    void buildMainPage();
    void buildAdvanced();
    // The lamps and captions of the ADVANCED page that syncControls keeps in line.
    void syncAdvancedControls();
    void showLcdContent();
    void updateDisplay();
    void updateMatrixRows();
    void repaintPads();
    void timerCallback() override { tick(); }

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
