// Costs of the editor's widgets, in microseconds: one paint of the engine display while 16
// voices sound (animated layer, labels, trace and filter curve) at display scales 1 and 1.5,
// and the widget updates of one idle tick of the panel timer (nothing changed, nothing
// repainted): the parameter snapshot and change hash of the display, the 128 key lamps, four
// matrix rows, the wheels, the sixteen pads' blink check, a few choice-chip rows and menu-chip
// captions.
#include "Display.h"
#include "EditorBench.h"
#include "Keys.h"
#include "MatrixRow.h"
#include "MemButton.h"
#include "Palette.h"
#include "Panel.h"
#include "Wheel.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{

// Sixteen notes of the default sound, sounding after one block.
void startSixteenVoices (nvx::NuvaroProcessor& processor)
{
    // The processor is shared by the benchmarks of this program, so whatever an earlier one left
    // in the parameters is put back to the defaults first.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int i = 0; i < 16; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1, 40 + i * 2, 0.8f), 0);
    // The notes start inside this block, so it has to run before the caller reads
    // activeVoiceCount.
    processor.processBlock (buffer, midi);
}

void paintEngineDisplay (benchmark::State& state)
{
    const float scale = (float) state.range (0) / 100.0f;
    auto& processor = benchProcessor();
    startSixteenVoices (processor);

    nvx::Display display (processor);
    display.setBounds (0, 0, 340, 222);
    // The display is filled by hand with the patch, voice count and activity labels, so each paint
    // draws the same state.
    display.patch = processor.snapshotParameters (processor.currentBpm.load());
    display.shownCutoff = display.patch.cutoff;
    display.voiceCount = processor.displayFeed.activeVoiceCount.load();
    display.activity = 1.0f;
    display.activities.add ({ "LFO", juce::Colour (nvx::palette::lfoCyan) });
    display.activities.add ({ "DELAY", juce::Colour (0xffd0abffu) });
    display.activities.add ({ "SPACE", juce::Colour (nvx::palette::matrixBlue) });

    // Rounded up so that a fractional scaled size would not lose its last row or column; at 1.5
    // the image is 510 x 333.
    juce::Image image (juce::Image::ARGB, (int) std::ceil (340 * scale), (int) std::ceil (222 * scale), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        display.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (100, 100));
    }
    state.counters["voices"] = (double) display.voiceCount;
    // Pairs with the prepareToPlay in startSixteenVoices, since the shared processor outlives this
    // benchmark.
    processor.releaseResources();
}

void idleWidgetTick (benchmark::State& state)
{
    auto& processor = benchProcessor();
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
    // Rows and pads are built with a reference to this panel's launcher. Declaring the panel first
    // means that they are destroyed before it.
    nvx::Panel panel (processor);
    nvx::Display display (processor);
    nvx::Keys keys (processor.onScreenKeys);
    nvx::Wheel modWheel (false, "MOD"), pitchWheel (true, "PITCH");
    juce::OwnedArray<nvx::MatrixRow> rows;
    juce::OwnedArray<nvx::MemButton> pads;
    for (int i = 0; i < 4; ++i)
        rows.add (new nvx::MatrixRow (processor, *panel.launcher, i));
    for (int i = 0; i < 16; ++i)
        pads.add (new nvx::MemButton (processor, *panel.launcher, i, {}));
    const char* chipRows[] = { "o1mode", "o2mode", "ftype", "poles", "lfo1wave", "chorus" };
    for (auto* id : chipRows)
        panel.addChoiceChips (id, { "A", "B", "C", "D" }, juce::String (id) == "poles" ? 1 : 0);
    for (auto* id : { "lfo1sync", "dlytime", "wheeldst" })
        panel.addMenuChip (id, "X ");
    // One update ahead of the loop, so the first lamp refresh is not part of the timing.
    keys.updateKeyLamps();
    int tick = 0;

    for (auto _ : state)
    {
        const auto bpm = processor.currentBpm.load();
        const auto patch = processor.snapshotParameters (bpm);
        const int voices = processor.displayFeed.activeVoiceCount.load();
        // Folds the watched values into one number, so a single comparison detects a change. One
        // more voice moves it by 59, and a cutoff raised by 0.1 % moves it by log2(1.001) * 41 =
        // 0.059, still above the 0.01 threshold. With nothing changing, the stored hash stays as
        // it is after the first pass.
        const float hash = std::log2 (patch.cutoff) * 41.0f + patch.osc1Shape + patch.resonance * 43.0f + (float) voices * 59.0f;
        if (std::abs (hash - display.lastHash) >= 0.01f)
            display.lastHash = hash;
        keys.updateKeyLamps();
        for (auto* row : rows)
            row->refresh();
        for (auto* row : panel.choiceChipRows)
            row->updateSelection();
        for (auto* chip : panel.menuChips)
            chip->updateCaption();
        for (auto* wheel : { &modWheel, &pitchWheel })
        {
            // Both wheels share the loop, so the address decides which feed value belongs to which
            // wheel.
            const float feed = wheel == &modWheel ? processor.displayFeed.modWheel.load() : processor.displayFeed.pitchBend.load();
            // A wheel being dragged keeps its own value, and differences under 0.002 are ignored.
            if (! wheel->dragging && std::abs (feed - wheel->value) >= 0.002f)
                wheel->value = feed;
        }
        // The pads are checked on every eighth pass only, so the reported time per tick holds an
        // eighth of that check's cost.
        if (++tick % 8 == 0)
        {
            const bool armed = processor.saveToMemoryArmed.load();
            for (auto* pad : pads)
                if (pad->armed != armed)
                    pad->armed = armed;
        }
        benchmark::DoNotOptimize (display.lastHash);
    }
}

} // namespace

// Benchmark arguments are integers, so the scale is passed in percent: 150 becomes 1.5.
BENCHMARK (paintEngineDisplay)->Arg (100)->Arg (150)->Unit (benchmark::kMicrosecond);
BENCHMARK (idleWidgetTick)->Unit (benchmark::kMicrosecond);
