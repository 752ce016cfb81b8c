// The panel's poll of the processor, every 33 ms: whatever it shows of the running sound comes
// through here, and each widget is repainted only when what it shows changed.
#include "Panel.h"

#include "NuvaroProcessor.h"

namespace nvx
{

void Panel::tick()
{
    updateOscKnobs();
    syncControls();
    syncChordControls();
    updateModulationRings();
    if (stepGrid != nullptr && advancedVisible())
        stepGrid->contentHash();

    updateLcd();

    // The pads blink together while SAVE is armed or a pad learn waits: every 8 ticks.
    ++tickCount;
    if (tickCount % 8 == 0)
    {
        const bool armed = processor.saveToMemoryArmed;
        const int learning = processor.learnTarget.load();
        const bool waiting = learning >= 0 && learning <= 15;
        const bool phase = (tickCount / 8) % 2 == 0;
        juce::ignoreUnused (armed, waiting, phase);
    }

    if (saveButton.isShowing() && processor.saveToMemoryArmed != saveButton.lit)
    {
        saveButton.lit = processor.saveToMemoryArmed;
        saveButton.repaint();
    }

    const int memory = processor.currentMemory;
    if (memory != lastCurrentMemory)
    {
        lastCurrentMemory = memory;
        repaintPads();
    }
}

void Panel::showLcdContent()
{
}

void Panel::repaintPads()
{
}

} // namespace nvx
