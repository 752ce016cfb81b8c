#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace nvx
{

class Launcher;
class NuvaroProcessor;

// One live-memory pad (M1..M16). A click recalls its memory, or stores the current sound
// into it while SAVE is armed; the right button opens the pad menu (store, erase, learn a
// controller, forget it). The pad shows whether the memory holds a sound, whether it is
// current, a lamp for a bound controller, and blinking rings while SAVE is armed or a learn
// for the pad waits.
class MemButton : public juce::Component
{
public:
    // The pad menu's item ids.
    enum MenuItem { storeHere = 1, erase = 2, learnController = 3, forgetController = 4 };

    MemButton (NuvaroProcessor& processor, Launcher& launcher, int slot, std::function<void()> onChange);
    ~MemButton() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    void showPadMenu();
    void handleMenuResult (int result);

    bool armed = false;         // the panel timer copies the processor's SAVE arming here
    bool blinkOn = false;       // the lit phase of the blink, set by the panel timer
    NuvaroProcessor& processor;
    Launcher& launcher;
    int slot;
    std::function<void()> onChange;     // after every click and every menu answer
    bool pressed = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MemButton)
};

} // namespace nvx
