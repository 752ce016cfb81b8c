#pragma once

#include "Patch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace nvx
{

class NuvaroProcessor;

// The engine display of the header: oscillator mode and filter as text, a grid, the waveform
// of oscillator 1, the filter's magnitude curve, voices and tempo, and while sound is being
// made an animated layer (waves, particles, a beat ring, labels of the active sources). The
// panel timer fills its data and repaints it; the display only paints.
class Display : public juce::Component
{
public:
    // One active modulation or effect source shown on the animated layer.
    struct Activity
    {
        const char* label;          // a static text such as "LFO" or "DELAY"
        juce::Colour colour;
    };

    // A clock in milliseconds; the animation counts from its reading when the display is made.
    using MillisecondClock = std::function<double()>;

    // clock: the animation's clock (JUCE's high-resolution counter when empty).
    explicit Display (NuvaroProcessor& processor, MillisecondClock clock = {});
    ~Display() override;

    // The animation's time: seconds since the display was made (with the editor), so that the
    // phases step as finely after any uptime of the machine.
    double animationSeconds() const { return (millisecondClock() - startMs) / 1000.0; }

    void paint (juce::Graphics& g) override;

    // True while the animated layer shows: only then does each paint differ from the last,
    // so only then does the timer need to repaint the display on every tick.
    bool isAnimating() const { return activity > 0.0f; }

    // The top row's filter text ("LADDER 24 dB · 1200 Hz").
    static juce::String filterText (const qor::Patch& patch, float cutoffHz);
    // The oscillator 1 trace's value at phase p (0..1) of a cycle, before the ±1.1 limit.
    static float traceValue (const qor::Patch& patch, float p);
    // The filter curve's magnitude at frequency ratio x = f / cutoff.
    static float filterMagnitude (const qor::Patch& patch, float x);

    NuvaroProcessor& processor;
    qor::Patch patch;               // the snapshot of the sound shown
    float shownCutoff = 1000.0f;    // Hz, modulation included
    float lastHash = -1.0f;         // the timer's change detection
    int voiceCount = 0;
    juce::Array<Activity> activities;
    float activity = 0.0f;          // 0..1, smoothed; 0 = no animated layer
    float previousActivity = 0.0f;

private:
    MillisecondClock millisecondClock;
    double startMs;

    void paintAnimatedLayer (juce::Graphics& g, float y0, float pw, float ph);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Display)
};

} // namespace nvx
