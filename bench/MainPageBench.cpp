// The main page as the window shows it, in microseconds: a full repaint of the editor at its
// design size (1600 x 1090) and at its largest (2400 x 1635), with the body and knob images
// already cached as they are after the first paint; and one tick of the panel's timer while
// nothing changes (no voice, silent output, no parameter moving). No message loop runs here,
// so the timer itself never fires: the benchmark calls its tick.
#include "EditorBench.h"
#include "NuvaroEditor.h"

#include <benchmark/benchmark.h>

namespace
{

std::unique_ptr<nvx::NuvaroEditor> makeEditor()
{
    auto& processor = benchProcessor();
    processor.applyFactorySound (0);
    return std::make_unique<nvx::NuvaroEditor> (processor, [] { return std::optional<int> (1440); });
}

void repaintMainPage (benchmark::State& state)
{
    auto editor = makeEditor();
    const int width = (int) state.range (0);
    editor->setSize (width, width * 1090 / 1600);
    juce::Image image (juce::Image::RGB, editor->getWidth(), editor->getHeight(), false);
    {
        juce::Graphics warm (image);
        editor->paintEntireComponent (warm, false);
    }
    for (auto _ : state)
    {
        juce::Graphics g (image);
        editor->paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (100, 100));
    }
}

void idleTimerTick (benchmark::State& state)
{
    auto editor = makeEditor();
    auto& panel = *editor->panel;
    for (int i = 0; i < 40; ++i)
        panel.tick();
    for (auto _ : state)
        panel.tick();
}

} // namespace

BENCHMARK (repaintMainPage)->Arg (1600)->Arg (2400)->Unit (benchmark::kMicrosecond);
BENCHMARK (idleTimerTick)->Unit (benchmark::kMicrosecond);
