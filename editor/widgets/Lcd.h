#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace nvx
{

// The LCD's text style: a faint copy one point off in each of the four directions under the
// text itself, centred-left in r.
void drawGlowText (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Rectangle<float> r,
                   juce::Colour colour);

// The wide LCD strip of the header: a small upper line, a large lower line, an optional mode
// badge and an arrow zone at each end. It draws what it is given; a release on an arrow zone
// steps the sound (onStep with -1 or +1), anywhere else it opens the sound menu (onClick).
class Lcd : public juce::Component
{
public:
    static constexpr float arrowZone = 64.0f;

    Lcd();
    ~Lcd() override;

    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    std::function<void (int)> onStep;
    std::function<void()> onClick;
    juce::String topLine;
    juce::String mainLine;
    juce::String badge;             // none when empty
    bool highlight = false;         // the upper line in amber

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lcd)
};

} // namespace nvx
