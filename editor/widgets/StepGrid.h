#pragma once

#include "SeqStep.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace nvx
{

class NuvaroProcessor;

// The editor of the 64-step pattern, one page of 16 steps at a time: pitch in the tall note
// area, velocity in the thin strip under it, the step's mode (normal, tie, rest) in the bottom
// strip. The pattern lives in the processor and is touched only under its performanceLock,
// which the audio thread only ever tries; the grid repaints when contentHash sees a change.
class StepGrid : public juce::Component
{
public:
    explicit StepGrid (NuvaroProcessor& processor);
    ~StepGrid() override;

    // Repaints the grid when what it draws (page, length, each step's pitch, velocity, tie and
    // rest) changed since the last repaint; the panel timer calls it on every tick.
    void contentHash();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    int page = 0;                       // 0..3, steps page*16 .. page*16 + 15
    NuvaroProcessor& processor;
    uint64_t lastHash = 0;
    int dragColumn = 0;
    int dragZone = 0;                   // 0 note area, 1 velocity strip, 2 mode strip
    int dragStartSemis = 0;
    float dragStartVelocity = 0.85f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepGrid)
};

// The texts the grid draws for a step: its pitch offset ("--" for a rest, "+7", "0", "-5") and
// its mode strip ("REST", "TIE", else the step number index + 1).
juce::String stepSemitoneText (const SeqStep& step);
juce::String stepModeText (const SeqStep& step, int index);

} // namespace nvx
