// The modulation matrix row: menus, the amount drag and its painting.
#include "MatrixRow.h"

#include "Assets.h"
#include "Launcher.h"
#include "NuvaroProcessor.h"
#include "Palette.h"
#include "ParameterEdits.h"
#include "Patch.h"
#include "ValueTexts.h"

#include <cmath>

namespace nvx
{
namespace
{
// Edits and shows one matrix slot through three parameters whose ids are built from the row
// number. Each edit goes to the parameter first and comes back through refresh(), which copies the
// values into the shown fields that paint() and the next drag start from. Presses on the first two
// columns open a menu that answers later; a press on the third opens a host gesture that stays
// open until endDrag(). That gesture must be closed exactly once, which the dragging flag takes
// care of.
juce::String slotId (int row, const char* what) { return "m" + juce::String (row + 1) + what; }

// Value 0 reads OFF whatever the list calls its first entry; other values index the list directly.
juce::String nameOf (const juce::StringArray& names, int value) { return value == 0 ? juce::String ("OFF") : names[value]; }
} // namespace

MatrixRow::MatrixRow (NuvaroProcessor& processorToUse, Launcher& launcherToUse, int slot)
    : processor (processorToUse), launcher (launcherToUse), row (slot), sourceId (slotId (slot, "src")),
      destinationId (slotId (slot, "dst")), amountId (slotId (slot, "amt"))
{
    refresh();
}

// A row destroyed in the middle of a drag still closes its gesture, so the host is not left with
// one open.
MatrixRow::~MatrixRow() { endDrag(); }

void MatrixRow::refresh()
{
    auto& parameters = processor.parameters;
    const int source = (int) rawValue (parameters, sourceId);
    const int destination = (int) rawValue (parameters, destinationId);
    const float amount = rawValue (parameters, amountId);
    // The amount is compared with the last one shown, not the last one read, so a slow drift of
    // tiny steps still repaints once it adds up to more than 0.001.
    if (source == shownSource && destination == shownDestination && std::abs (amount - shownAmount) <= 0.001f)
        return;
    shownSource = source;
    shownDestination = destination;
    shownAmount = amount;
    repaint();
}

void MatrixRow::setAmount (float value)
{
    if (auto* parameter = findParameter (processor.parameters, amountId))
        setPlainValue (*parameter, value);
    // Reading back makes shownAmount the value the parameter really took, which may differ from
    // the one passed in.
    refresh();
}

void MatrixRow::showChoiceMenu (const juce::String& id, const juce::StringArray& names)
{
    const int current = (int) rawValue (processor.parameters, id);
    juce::PopupMenu menu;
    // Item ids are the index plus one, because a JUCE menu answers 0 when it is dismissed; the
    // callback subtracts the one again.
    for (int i = 0; i < names.size(); ++i)
        menu.addItem (i + 1, names[i], true, i == current);

    // The row can be deleted while the menu is open; the safe pointer then turns null and the
    // answer is dropped.
    juce::Component::SafePointer<MatrixRow> self (this);
    launcher.showMenu (std::move (menu), *this, [self, id] (int result)
                       {
                           if (self == nullptr || result < 1)
                               return;
                           auto& parameters = self->processor.parameters;
                           if (auto* parameter = findParameter (parameters, id))
                               setPlainValueInGesture (*parameter, (float) (result - 1));
                           if (std::abs (rawValue (parameters, self->amountId)) < 0.001f)
                               self->setAmount (0.35f);
                           self->refresh();
                       });
}

void MatrixRow::mouseDown (const juce::MouseEvent& e)
{
    const float cw = columnWidth();
    const float x = e.position.x;
    // At a width of 312 a column is 100 wide: x below 100 is the source, below 206 the
    // destination, the rest the amount. Each 6 point gap therefore belongs to the column on its
    // right.
    if (x < cw)
    {
        showChoiceMenu (sourceId, qor::modSourceNames());
        return;
    }
    if (x < 2.0f * cw + 6.0f)
    {
        showChoiceMenu (destinationId, qor::modDestinationNames());
        return;
    }
    endDrag();      // a press without a release before it (never from JUCE) closes the old gesture
    dragStartAmount = shownAmount;
    dragging = true;
    if (auto* parameter = findParameter (processor.parameters, amountId))
        parameter->beginChangeGesture();
    // The reset comes after beginChangeGesture(), so the host sees it as part of this press's
    // gesture.
    if (e.getNumberOfClicks() > 1)
        setAmount (0.0f);
}

void MatrixRow::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;
    const float halfColumn = columnWidth() / 2.0f;
    // A row 12 points wide or less has no column width to divide by.
    if (halfColumn <= 0.0f)
        return;
    const float d = std::nearbyint (e.position.x - e.mouseDownPosition.x);
    const float fine = e.mods.isShiftDown() ? 0.2f : 1.0f;
    // The value is worked out from the press each time, not added up move by move. With a column
    // of 100, 25 points to the right of a start at 0.1 gives 0.6, or 0.2 with SHIFT.
    setAmount (juce::jlimit (-1.0f, 1.0f, dragStartAmount + d / halfColumn * fine));
}

void MatrixRow::mouseUp (const juce::MouseEvent&) { endDrag(); }

void MatrixRow::endDrag()
{
    // The release, the destructor and a new press all call this, so a call with no drag running
    // must do nothing.
    if (! dragging)
        return;
    dragging = false;
    if (auto* parameter = findParameter (processor.parameters, amountId))
        parameter->endChangeGesture();
}

void MatrixRow::drawCell (juce::Graphics& g, juce::Rectangle<float> r, const juce::String& text, juce::Colour colour, bool active) const
{
    g.setColour (juce::Colour (palette::screen));
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (r, 4.0f, 1.0f);
    g.setFont (boldFont (compact ? 14.0f : 15.0f, 0.02f));
    const float w = juce::jmax (r.getWidth() - 12.0f, 0.0f), h = juce::jmax (r.getHeight(), 0.0f);
    if (active)
    {
        // A translucent copy shifted 0.6 points to the right gives an active cell's text a slight
        // glow.
        g.setColour (colour.withAlpha ((juce::uint8) 76));
        g.drawText (text, juce::Rectangle<float> (r.getX() + 6.6f, r.getY(), w, h), juce::Justification::centredLeft, true);
    }
    g.setColour (colour);
    // One line, squeezed to no less than 80 percent of its width before it is shortened.
    g.drawFittedText (text, juce::Rectangle<int> ((int) std::nearbyint (r.getX() + 6.0f), (int) std::nearbyint (r.getY()),
                                                 (int) std::nearbyint (w), (int) std::nearbyint (h)),
                      juce::Justification::centredLeft, 1, 0.8f);
}

void MatrixRow::paint (juce::Graphics& g)
{
    const float cw = columnWidth(), H = (float) getHeight();
    const auto source = sourceColour (shownSource);
    drawCell (g, { 0.0f, 0.0f, juce::jmax (cw, 0.0f), H }, nameOf (qor::modSourceNames(), shownSource), source, shownSource != 0);
    drawCell (g, { cw + 6.0f, 0.0f, juce::jmax (cw, 0.0f), H }, nameOf (qor::modDestinationNames(), shownDestination),
              juce::Colour (shownDestination != 0 ? palette::phosphorMint : palette::faded), false);

    const float x0 = 2.0f * cw + 12.0f, y0 = (H - 6.0f) / 2.0f, c = x0 + cw / 2.0f;
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (x0, y0, cw, 6.0f, 3.0f);
    g.setColour (juce::Colour (palette::tickGrey).withAlpha ((juce::uint8) 153));
    g.fillRect (c - 0.5f, y0 - 2.0f, 1.0f, 10.0f);

    // The bar needs both ends of the route set; otherwise only the track and its centre mark show,
    // even if an amount is stored.
    if (shownSource != 0 && shownDestination != 0 && std::abs (shownAmount) > 0.001f)
    {
        // The bar grows from the centre c, half a column for a full amount: with cw = 100, an
        // amount of -0.5 runs from c - 25 to c.
        const float e = c + shownAmount * cw / 2.0f;
        const float left = juce::jmin (e, c), f = std::abs (e - c);
        g.setColour (source.withAlpha ((juce::uint8) 36));
        // Three translucent layers reach 4.5, 3 and 1.5 points past the bar; they overlap, so the
        // glow is strongest next to it.
        for (int n = 3; n >= 1; --n)
        {
            const float grow = 1.5f * (float) n;
            g.fillRoundedRectangle (left - grow, y0 - grow, juce::jmax (f + 2.0f * grow, 0.0f), juce::jmax (6.0f + 2.0f * grow, 0.0f),
                                    (float) n + 3.0f);
        }
        g.setColour (source);
        g.fillRoundedRectangle (left, y0, f, 6.0f, 3.0f);
    }
}

} // namespace nvx
