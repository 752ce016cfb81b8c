// The memory pad: recall and store by click, the pad menu, and its face.
#include "MemButton.h"

#include "Assets.h"
#include "Launcher.h"
#include "NuvaroProcessor.h"
#include "Painting.h"
#include "Palette.h"

namespace nvx
{
namespace
{
// Turns clicks and menu answers into store, recall, erase and learn operations on one of the
// processor's memories, and paints that memory's state. The sound, the current index and the learn
// target stay in the processor and are read afresh at each paint, while the pad itself keeps only
// the press and the two flags set from outside. A left press only marks the pad and the release
// acts; a right press goes through showPadMenu() to handleMenuResult(). Both routes end in
// onChange, so the owner can update whatever else depends on the memories.
constexpr juce::uint32 cyan = palette::lfoCyan;
constexpr juce::uint32 dark = 0xff141210;
constexpr juce::uint32 fadedText = 0x99c4bba4;
} // namespace

MemButton::MemButton (NuvaroProcessor& processorToUse, Launcher& launcherToUse, int slotToShow, std::function<void()> changed)
    : processor (processorToUse), launcher (launcherToUse), slot (slotToShow), onChange (std::move (changed))
{
}

MemButton::~MemButton() { onChange = nullptr; }

void MemButton::mouseDown (const juce::MouseEvent& e)
{
    // Returns before pressed is set, so the release of a right click finds nothing to do in
    // mouseUp().
    if (e.mods.isRightButtonDown())
    {
        showPadMenu();
        return;
    }
    pressed = true;
    repaint();
}

void MemButton::mouseUp (const juce::MouseEvent& e)
{
    if (! pressed)
        return;
    pressed = false;
    const auto at = e.getPosition();
    // Only a release inside the pad acts; dragging off it before letting go cancels the click,
    // while pressed is cleared either way.
    if (at.x >= 0 && at.x < getWidth() && at.y >= 0 && at.y < getHeight())
    {
        if (processor.saveToMemoryArmed)
            processor.storeMemory (slot);      // also ends the arming
        else
            processor.recallMemory (slot);     // nothing for an empty memory
        if (onChange)
            onChange();
    }
    repaint();
}

void MemButton::showPadMenu()
{
    // Erase is offered only for a memory that holds a sound, and forget only when the processor
    // describes a source bound to this slot.
    const bool holdsSound = processor.memories[(size_t) slot].sound.isValid();
    const auto sources = processor.describeSources (slot);
    juce::PopupMenu menu;
    menu.addItem (storeHere, juce::String::fromUTF8 ("Guardar o som atual aqui"));
    menu.addItem (erase, juce::String::fromUTF8 ("Apagar esta memória"), holdsSound);
    menu.addSeparator();
    menu.addItem (learnController, juce::String::fromUTF8 ("Aprender pad / botão do controlador..."));
    menu.addItem (forgetController, juce::String::fromUTF8 ("Esquecer o controlador")
                                        + (sources.isNotEmpty() ? " (" + sources + ")" : juce::String()),
                  sources.isNotEmpty());

    // The menu answers later, when the pad may already be gone; the answer is then ignored.
    juce::Component::SafePointer<MemButton> self (this);
    launcher.showMenu (std::move (menu), *this, [self] (int result)
                       {
                           if (self != nullptr)
                               self->handleMenuResult (result);
                       });
}

// A dismissed menu arrives here as 0, matches no case and still reaches onChange.
void MemButton::handleMenuResult (int result)
{
    switch (result)
    {
        case storeHere:
            processor.storeMemory (slot);
            break;
        case erase:
        {
            // Memories and the current index change only under the state lock (a host may be
            // reading the state on a thread of its own).
            const juce::ScopedLock lock (processor.stateLock);
            processor.memories[(size_t) slot] = MemorySlot();
            // Slots count from 0, so -1 matches no pad and none is painted as current after its
            // memory is erased.
            if (processor.currentMemory == slot)
                processor.currentMemory = -1;
            // Leaving this block releases the lock, so onChange below runs without this function
            // holding it.
            break;
        }
        case learnController:
            processor.startLearn (slot);
            break;
        case forgetController:
            processor.forgetTarget (slot);
            break;
        default:
            break;
    }
    if (onChange)
        onChange();
}

void MemButton::paint (juce::Graphics& g)
{
    const float w = (float) juce::jmax (getWidth() - 2, 0);
    // The 4 points taken off the height leave room under the face for the black copy, which sits 2
    // points lower when the pad is current.
    const float h = (float) juce::jmax (getHeight() - 4, 0);
    const juce::Rectangle<float> face (1.0f, 1.0f, w, h);
    const juce::Colour orange (palette::memoryOrange);
    const auto& memory = processor.memories[(size_t) slot];
    const bool current = processor.currentMemory == slot;
    const bool holdsSound = memory.sound.isValid();

    if (current)
    {
        g.setColour (orange.withAlpha ((juce::uint8) 0x1a));
        // Four layers reach 8, 6, 4 and 2 points past the face; their faint alphas add up towards
        // its edge.
        for (int n = 4; n >= 1; --n)
        {
            const float grow = 2.0f * (float) n;
            g.fillRoundedRectangle (1.0f - grow, 1.0f - grow, juce::jmax (w + 2.0f * grow, 0.0f),
                                    juce::jmax (h + 2.0f * grow, 0.0f), 5.0f + grow);
        }
        g.setColour (juce::Colours::black);
        g.fillRoundedRectangle (1.0f, 3.0f, w, h, 5.0f);
        g.setColour (orange);
        g.fillRoundedRectangle (face, 5.0f);
        // The highlight is w - 8 wide, so this draws it only when that is above zero.
        if (w - 3.0f > 5.0f)
        {
            g.setColour (juce::Colour (0x40ffffffu));
            g.fillRect (5.0f, 2.0f, w - 8.0f, 1.0f);
        }
    }
    else
    {
        paintButtonFace (g, face, 5.0f, pressed);
    }

    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (face, 5.0f, 1.0f);

    const juce::Rectangle<float> ring (2.5f, 2.5f, juce::jmax (w - 3.0f, 0.0f), juce::jmax (h - 3.0f, 0.0f));
    if (armed && blinkOn)
    {
        g.setColour (orange);
        g.drawRoundedRectangle (ring, 4.0f, 2.0f);
    }
    // Uses the same rectangle as the SAVE ring but is drawn later and thicker, so when both are
    // lit the cyan one covers the orange.
    if (processor.learnTarget.load() == slot && blinkOn)
    {
        g.setColour (juce::Colour (cyan));
        g.drawRoundedRectangle (ring, 4.0f, 2.5f);
    }

    if (processor.describeSources (slot).isNotEmpty())
    {
        // Halo and lamp share the centre (w - 8, 10): the halo is 12 across from w - 14, the lamp
        // 8 across from w - 12.
        const float x = w - 12.0f;
        g.setColour (juce::Colour (0x4029f0ffu));
        g.fillEllipse (x - 2.0f, 4.0f, 12.0f, 12.0f);
        g.setColour (juce::Colour (cyan));
        g.fillEllipse (x, 6.0f, 8.0f, 8.0f);
    }

    // Being current comes first, since the face is then orange and takes dark text; otherwise
    // cream marks a stored sound and the faded tone an empty memory.
    g.setColour (juce::Colour (current ? dark : holdsSound ? palette::cream : fadedText));
    g.setFont (boldFont (20.0f, 0.0f));
    // The number sits at the bottom of the upper 58 percent and the name at the top of the rest,
    // so they meet at one line: with h = 50, at y = 30.
    g.drawText ("M" + juce::String (slot + 1), juce::Rectangle<float> (1.0f, 1.0f, w, juce::jmax (0.58f * h, 0.0f)),
                juce::Justification::centredBottom, true);
    g.setFont (boldFont (15.5f, 0.0f));
    g.drawFittedText (holdsSound ? memory.name : juce::String ("Empty"),
                      juce::Rectangle<int> (5, juce::roundToInt (1.0f + 0.58f * h), juce::roundToInt (juce::jmax (w - 8.0f, 0.0f)),
                                            juce::roundToInt (0.42f * h)),
                      juce::Justification::centredTop, 1, 0.75f);
}

} // namespace nvx
