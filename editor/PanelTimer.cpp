// The panel's poll of the processor, every 33 ms: whatever it shows of the running sound comes
// through here, and each widget is repainted only when what it shows changed.
#include "Panel.h"

#include "NuvaroProcessor.h"
#include "Palette.h"

#include <cmath>

namespace nvx
{

// Folds what the display depends on into one number, which updateDisplay compares with the last
// one drawn. A value missing here does not cause a redraw by itself, so anything new that the
// display shows must be added.
float displayChangeHash (const qor::Patch& p, float shownCutoff, int voices, double bpm)
{
    float s = p.osc2Shape * 7.0f + p.osc1Shape;
    s += (float) p.osc1Mode * 13.0f;
    s += (float) p.osc2Mode * 17.0f;
    s += p.osc1Supersaw ? 3.0f : 0.0f;
    s += p.wt1Position * 19.0f;
    s += (float) p.wt1Table * 23.0f;
    s += p.fm1Ratio * 29.0f;
    s += p.fm1Index * 31.0f;
    s += p.osc2Level * 37.0f;
    // The logarithm makes equal intervals count the same at any height: one octave always moves
    // the sum by 41. It needs a cutoff above 0.
    float h = std::log2 (shownCutoff) * 41.0f + s;
    h += p.resonance * 43.0f;
    h += (float) p.filterType * 47.0f;
    h += (float) p.filterPoles * 53.0f;
    h += (float) voices * 59.0f;
    h += (float) bpm * 0.01f;
    h += p.osc1Level * 61.0f;
    return h;
}

// Rebuilds the list on every call, in the fixed order in which the entries are added. ARP comes
// before the test for sound, so a running clock shows even in silence.
void fillActivities (juce::Array<Display::Activity>& list, const qor::Patch& p, bool soundActive, bool clockRunning,
                     float modWheel)
{
    list.clearQuick();
    if (clockRunning)
        list.add ({ "ARP", juce::Colour (palette::memoryOrange) });
    if (! soundActive)
        return;
    // The LFO counts as used through its direct cutoff amount, through sync on either LFO, or
    // through a matrix slot that has a destination and a noticeable amount of either sign.
    bool lfoInUse = p.lfo1ToCutoff > 0.001f || p.lfo1Sync > 0 || p.lfo2Sync > 0;
    for (const auto& slot : p.modSlots)
        lfoInUse = lfoInUse || ((slot.source == qor::ModSource::lfo1 || slot.source == qor::ModSource::lfo2)
                                && slot.destination != qor::ModDestination::off && std::abs (slot.amount) > 0.001f);
    const juce::Colour violet (palette::effectsViolet), cyan (palette::sourceLfo);
    const auto towardWhite = [] (juce::Colour c)
    {
        // Shortens the distance to 255 by a sixth: 0 becomes 42 and 85 becomes 113, while 255
        // stays. Alpha is left unchanged.
        const auto lift = [] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) * 0.8333333f); };
        return juce::Colour (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()), c.getAlpha());
    };
    if (lfoInUse)
        list.add ({ "LFO", cyan });
    if (modWheel > 0.02f)
        list.add ({ "WHEEL", juce::Colour (palette::sourceWheel) });
    if (p.motionDepth > 0.05f)
        list.add ({ "MOTION", violet });
    if (p.delayMix > 0.05f)
        list.add ({ "DELAY", towardWhite (violet) });
    if (p.chorusMode > 0)
        list.add ({ "CHORUS", cyan.interpolatedWith (violet, 0.5f) });
    if (p.windLevel > 0.02f)
        list.add ({ "WIND", juce::Colour (0xffbfe9ffu) });
    if (p.reverseMix > 0.05f)
        list.add ({ "REVERSE", juce::Colour (0xffff7ad9u) });
    if (p.reverbMix > 0.15f)
        list.add ({ "SPACE", juce::Colour (palette::matrixBlue) });
}

// The oscillator knobs are rebound first, because updateModulationRings looks up each knob's
// destination by its current parameter id.
void Panel::tick()
{
    updateOscKnobs();
    syncControls();
    updateModulationRings();

    updateDisplay();
    updateLcd();
    keys.updateKeyLamps();
    updateMatrixRows();

    // The wheels follow the synthesizer's wheels while the mouse leaves them alone.
    const auto follow = [] (Wheel& wheel, float value)
    {
        if (! wheel.dragging && std::abs (value - wheel.value) >= 0.002f)
        {
            wheel.value = value;
            wheel.repaint();
        }
    };
    follow (modWheel, processor.displayFeed.modWheel.load());
    follow (pitchWheel, processor.displayFeed.pitchBend.load());

    // The pads blink together while SAVE is armed or a pad learn waits: every 8 ticks.
    ++tickCount;
    // At 33 ms per tick the phase flips about every 264 ms, so a full blink takes a little over
    // half a second.
    if (tickCount % 8 == 0)
    {
        const bool armed = processor.saveToMemoryArmed;
        const int learning = processor.learnTarget.load();
        // Targets 0 to 15 are the pads; learning any other target does not make them blink.
        const bool waiting = learning >= 0 && learning <= 15;
        const bool phase = (tickCount / 8) % 2 == 0;
        for (auto& pad : pads)
            if (pad != nullptr
                && (armed != pad->armed || ((armed || waiting) && pad->blinkOn != phase) || (! armed && ! waiting && pad->blinkOn)))
            {
                pad->armed = armed;
                pad->blinkOn = (armed || waiting) && phase;
                pad->repaint();
            }
    }

    if (saveButton.isShowing() && processor.saveToMemoryArmed != saveButton.lit)
    {
        saveButton.lit = processor.saveToMemoryArmed;
        saveButton.repaint();
    }

    // The memory can change without a click on the panel, so it is compared here on each tick.
    const int memory = processor.currentMemory;
    if (memory != lastCurrentMemory)
    {
        lastCurrentMemory = memory;
        repaintPads();
    }
}

// Redraws the display when its content hash moves or while its activity level is fading, and
// otherwise leaves it alone.
void Panel::updateDisplay()
{
    const double bpm = processor.currentBpm.load();
    const auto p = processor.snapshotParameters (bpm);
    auto& feed = processor.displayFeed;
    const int voices = feed.activeVoiceCount.load();

    // Modulation in octaves, with the LFO part counted only while voices sound. An LFO value of
    // 0.5 with depth 2 and a monitored offset of 0.5 gives 1.5 octaves, about 2.83 times the
    // cutoff.
    const float m = (voices > 0 ? feed.voiceMonitor[18].load() * p.lfo1ToCutoff : 0.0f) + feed.voiceMonitor[9].load();
    const float cutoff = std::exp2 (m) * p.cutoff;
    const float hash = displayChangeHash (p, cutoff, voices, bpm);

    const float peak = feed.outputPeak.load();
    // Sound counts as active beyond the last voice while the output peak stays above 0.002, as in
    // an effect tail.
    fillActivities (display.activities, p, voices > 0 || peak > 0.002f, feed.clockRunning.load(), feed.modWheel.load());

    const float target = display.activities.isEmpty() ? 0.0f : juce::jlimit (0.0f, 1.0f, peak * 2.2f + 0.4f);
    // Rises by a quarter of the remaining distance per tick but falls by only 6 percent, so the
    // level jumps up quickly and fades slowly. From 0 towards 1 it goes 0.25, then about 0.44.
    float a = display.activity + (target - display.activity) * (target > display.activity ? 0.25f : 0.06f);
    // The fade only approaches 0; without this cut the display would keep repainting long after
    // the sound has ended.
    if (a < 0.003f)
        a = 0.0f;
    display.activity = a;
    // The previous level is included so that one last frame is drawn when the level has just
    // reached 0.
    const bool animated = a > 0.0f || display.previousActivity > 0.0f;
    display.previousActivity = a;

    if (std::abs (hash - display.lastHash) >= 0.01f || animated)
    {
        display.lastHash = hash;
        display.patch = p;
        display.voiceCount = voices;
        display.shownCutoff = juce::jmin (cutoff, 20000.0f);
        display.repaint();
    }
}

void Panel::updateMatrixRows()
{
    for (auto* row : matrixRows)
        row->refresh();
    // The ADVANCED page's rows and step grid catch up when it is shown.
    if (! advancedVisible())
        return;
    for (auto* row : advancedMatrixRows)
        row->refresh();
    if (stepGrid != nullptr)
        stepGrid->contentHash();
}

// Copies the prepared content to the LCD and repaints without comparing, so callers should use it
// only when the content has changed.
void Panel::showLcdContent()
{
    lcd.topLine = lcdContent.status;
    lcd.mainLine = lcdContent.name;
    lcd.badge = lcdContent.badge;
    lcd.highlight = lcdContent.highlight;
    lcd.repaint();
}

void Panel::repaintPads()
{
    for (auto& pad : pads)
        if (pad != nullptr)
            pad->repaint();
}

} // namespace nvx
