#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace nvx
{

// The panel's rotary control for one parameter: a slider attached to the parameter, its own
// look (ticks, modulation ring, cached body, pointer) and a caption under it.
class Knob : public juce::Component,
             public juce::SettableTooltipClient
{
public:
    class KnobLnf : public juce::LookAndFeel_V4
    {
    public:
        ~KnobLnf() override;
        void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

        bool ringActive = false;
        float ringFrom = 0.0f;      // positions on the travel, 0 = minimum end; either may be larger
        float ringTo = 0.0f;
        juce::Colour ringColour;
        float diameter = 44.0f;
    };

    // JUCE's slider drags with any mouse button; the right one belongs to the panel's menu, so
    // this one leaves it alone (no drag, no host gesture). The drag runs from where the knob is
    // at each move: SHIFT makes it finer at any moment without a jump.
    class KnobSlider : public juce::Slider
    {
    public:
        void mouseDown (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;
        void mouseDoubleClick (const juce::MouseEvent& e) override;

        // True while a button other than the right one is down on the slider: a drag, a plain
        // press, or an ALT+click reset (which JUCE does not count as a drag).
        bool isHeld() const { return held; }

    private:
        bool rightButtonHeld = false;
        bool held = false;
        double dragProportion = 0.0;        // where the drag has the knob, 0..1 of its travel
        juce::Point<float> lastDragPosition;
    };

    static constexpr float startAngle = 3.9269907f;     // 1.25 pi, down left
    static constexpr float endAngle = 8.6393795f;       // 2.75 pi, down right
    static constexpr int dragPointsForFullRange = 260;
    static constexpr int fineDragFactor = 5;            // SHIFT: that many times the distance

    Knob (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId,
          const juce::String& label, float diameter);
    ~Knob() override;

    // Binds the knob to another parameter; the same id again does nothing.
    void setParameterId (const juce::String& id);

    // The ring's glow reaches past the slider's square, which is all a slider repaints by itself:
    // after a ring change, repaint this instead (the knob and the glow around its slider).
    void repaintRing();

    void paint (juce::Graphics& g) override;
    void resized() override;

    KnobSlider slider;
    juce::AudioProcessorValueTreeState& parameters;
    juce::String parameterId;
    juce::String label;
    // Width the caption may take, centred under the knob; 0 gives the knob's width plus 4 points.
    int captionWidth = 0;
    float diameter;
    juce::RangedAudioParameter* parameter = nullptr;
    KnobLnf lnf;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};

// Knob bodies are cached per whole-number diameter and per drawing resolution (quarter steps of
// the pixel scale, rounded up, 0.5 to 3): drawn at the size they were rendered at, they keep the
// knurled rim crisp, where a bilinear shrink of a larger body would alias it.
int knobBodyKey (float diameter, float pixelScale);
float knobBodyScale (float pixelScale);
// The body (shadow, knurled rim, shading, cap) of a knob of diameter k in a box of k + 12 by
// k + 14 points, at `scale` pixels per point.
juce::Image renderKnobBody (int k, float scale);

} // namespace nvx
