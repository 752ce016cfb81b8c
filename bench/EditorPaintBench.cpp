// Painting costs of the editor, in microseconds per paint, at display scales 1 and 1.5:
// one knob with its modulation ring (body from the cache), and the panel's whole static body
// (cheeks, plate, screws, logo, ten section boxes, keyboard bed, wheel block) rendered afresh,
// and an ordinary paint of the whole panel: the cached body's blit and one section glow.
#include "Assets.h"
#include "EditorBench.h"
#include "Palette.h"
#include "Panel.h"

#include <benchmark/benchmark.h>

namespace
{

nvx::NuvaroProcessor& processor() { return benchProcessor(); }

float scaleOf (const benchmark::State& state) { return (float) state.range (0) / 100.0f; }

void paintOneKnob (benchmark::State& state)
{
    const float scale = scaleOf (state);
    nvx::Knob knob (processor().parameters, "cutoff", "CUTOFF", 52.0f);
    knob.setBounds (0, 0, 80, 96);
    knob.lnf.ringActive = true;
    knob.lnf.ringFrom = 0.2f;
    knob.lnf.ringTo = 0.6f;
    knob.lnf.ringColour = juce::Colour (nvx::palette::lfoCyan);

    juce::Image image (juce::Image::ARGB, (int) (80 * scale), (int) (96 * scale), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        knob.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
    nvx::getKnobImageCache().clear();
}

void addSections (nvx::Panel& panel)
{
    const juce::uint32 accents[] = { nvx::palette::oscillatorOrange, nvx::palette::filterYellow, nvx::palette::envelopeGreen,
                                     nvx::palette::lfoCyan, nvx::palette::effectsViolet };
    for (int i = 0; i < 10; ++i)
        panel.sections.push_back ({ "SECTION " + juce::String (i + 1), { 70 + (i % 5) * 292, 110 + (i / 5) * 340, 280, 320 },
                                    juce::Colour (accents[i % 5]), {}, {}, {} });
}

void paintFaceplate (benchmark::State& state)
{
    const float scale = scaleOf (state);
    nvx::Panel panel (processor(), nullptr, nvx::Panel::Contents::bodyOnly);
    addSections (panel);

    juce::Image image (juce::Image::ARGB, 40, 40, true);   // the paint renders the body at the context's scale
    for (auto _ : state)
    {
        panel.faceplate = {};
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        panel.paint (g);
        benchmark::DoNotOptimize (panel.faceplate.getPixelAt (100, 100));
    }
    nvx::getPanelImages().reset();
    nvx::resetTypefaces (nullptr);
}

void paintPanelFromCache (benchmark::State& state)
{
    const float scale = scaleOf (state);
    nvx::Panel panel (processor(), nullptr, nvx::Panel::Contents::bodyOnly);
    addSections (panel);
    panel.sections[3].glowColour = juce::Colour (nvx::palette::lfoCyan);
    panel.sections[3].glowLabel = "LFO 1";

    juce::Image image (juce::Image::RGB, (int) (1600 * scale), (int) (1090 * scale), false);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        panel.paint (g);
        benchmark::DoNotOptimize (image.getPixelAt (100, 100));
    }
    nvx::getPanelImages().reset();
    nvx::resetTypefaces (nullptr);
}

} // namespace

BENCHMARK (paintOneKnob)->Arg (100)->Arg (150)->Unit (benchmark::kMicrosecond);
BENCHMARK (paintFaceplate)->Arg (100)->Arg (150)->Unit (benchmark::kMicrosecond);
BENCHMARK (paintPanelFromCache)->Arg (100)->Arg (150)->Unit (benchmark::kMicrosecond);
