// What the main page does when it is played: the buttons, the chips' actions, the sound
// steps, the page switch and the knob menu. Lamps follow through syncControls and the timer.
#include "Panel.h"

#include "NuvaroProcessor.h"
#include "ParamTable.h"
#include "ParameterEdits.h"

namespace nvx
{

void Panel::setAdvancedVisible (bool show)
{
    if (advancedPage != nullptr)
        advancedPage->setVisible (show);
    // The lamp doubles as the record of the last state, so the button repaints only on a change.
    // The panel always repaints, because section glows are left out while the page shows.
    if (show != advancedButton.lit)
    {
        advancedButton.lit = show;
        advancedButton.repaint();
    }
    repaint();
}

void Panel::onSoundStep (int step)
{
    // The sound changes first; the LCD and pads are then brought up to date at once instead of at
    // the next tick.
    processor.stepSound (step);
    updateLcd();
    repaintPads();
}

void Panel::toggleSaveArmed()
{
    const bool armed = ! processor.saveToMemoryArmed;
    processor.saveToMemoryArmed = armed;
    if (armed != saveButton.lit)
    {
        saveButton.lit = armed;
        saveButton.repaint();
    }
}

void Panel::shiftOctave (int octaves)
{
    keys.setBaseNote (keys.baseNote + 12 * octaves);
}

// Anything above 0.01 counts as on and goes to 0; otherwise the value becomes 0.5. The earlier
// amount is not remembered: 0.8 goes to 0, then to 0.5.
void Panel::toggleVelocity()
{
    if (auto* parameter = parameters.getParameter ("veltoa"))
    {
        const auto& range = parameter->getNormalisableRange();
        const float v = range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter->getValue())));
        setPlainValueInGesture (*parameter, v > 0.01f ? 0.0f : 0.5f);
    }
    syncControls();
}

void Panel::toggleChorusBit (int bit)
{
    // The parameter holds a bit mask, and the exclusive or flips one chorus without touching the
    // other: 1 with bit 2 becomes 3, and the same bit again brings back 1.
    const int c = (int) rawValue (parameters, "chorus");
    processor.setParameterById ("chorus", (float) (c ^ bit));
    syncControls();
}

void Panel::setMono (bool mono)
{
    processor.setParameterById ("mono", mono ? 1.0f : 0.0f);
    syncControls();
}

// Switching the arpeggiator on switches the sequencer off, as toggleSeq does the other way round.
// Switching it off leaves the sequencer alone, so both can be off.
void Panel::toggleArp()
{
    if (rawValue (parameters, "arpon") > 0.5f)
        processor.setParameterById ("arpon", 0.0f);
    else
    {
        processor.setParameterById ("arpon", 1.0f);
        processor.setParameterById ("seqon", 0.0f);
    }
    syncControls();
}

void Panel::toggleSeq()
{
    if (rawValue (parameters, "seqon") > 0.5f)
        processor.setParameterById ("seqon", 0.0f);
    else
    {
        processor.setParameterById ("seqon", 1.0f);
        processor.setParameterById ("arpon", 0.0f);
    }
    syncControls();
}

void Panel::centreMacros()
{
    for (int n = 1; n <= 8; ++n)
        processor.setParameterById ("mac" + juce::String (n), 0.5f);
}

void Panel::flipMatrixPage()
{
    // The page is the offset of its first slot, 0 or 4. A row gets its slot when it is
    // constructed, so the four are deleted and built again instead of being redirected.
    matrixPage = matrixPage == 0 ? 4 : 0;
    matrixPageChip->setText (matrixPage == 4 ? "5-8" : "1-4");
    for (auto* row : matrixRows)
        removeChildComponent (row);
    matrixRows.clear();
    addMatrixRows();
}

void Panel::addMatrixRows()
{
    for (int i = 0; i < 4; ++i)
    {
        // Slots are passed counting from zero: with matrixPage 4, the row at i = 2 gets 6, which
        // is slot 7, and sits at y = 450.
        auto* row = matrixRows.add (new MatrixRow (processor, *launcher, i + matrixPage));
        addAndMakeVisible (row);
        // Rows rebuilt by a page switch stay under the ADVANCED page, which covers the main
        // page and takes its clicks.
        if (advancedPage != nullptr)
            row->toBehind (advancedPage.get());
        row->setBounds (1232, 384 + 33 * i, 272, 25);
        row->refresh();
    }
}

void Panel::padsChanged()
{
    // The armed flag is read back from the processor, not toggled, so the SAVE lamp also goes out
    // when the flag was cleared elsewhere.
    const bool armed = processor.saveToMemoryArmed;
    if (armed != saveButton.lit)
    {
        saveButton.lit = armed;
        saveButton.repaint();
    }
    repaintPads();
    updateLcd();
}

void Panel::mouseDown (const juce::MouseEvent& e)
{
    // A mouse listener also receives the events of other components, so the test is on the
    // component that was clicked: a slider whose direct parent is a Knob.
    auto* slider = dynamic_cast<juce::Slider*> (e.eventComponent);
    if (slider == nullptr || ! e.mods.isRightButtonDown())
        return;
    if (auto* knob = dynamic_cast<Knob*> (slider->getParentComponent()))
        showKnobMenu (*knob);
}

void Panel::showKnobMenu (Knob& knob)
{
    if (knob.parameter == nullptr)
        return;
    const int row = qor::findParamIndex (knob.parameterId.toRawUTF8());
    if (row < 0)
        return;
    // Parameter targets start at 1000, the limit that learnPromptText uses to ask for a knob
    // instead of a pad; table row 12 becomes target 1012.
    const int target = 1000 + row;
    const auto sources = processor.describeSources (target);

    juce::PopupMenu menu;
    menu.addItem (1, "Aprender knob do controlador (gire o knob depois)");
    menu.addItem (2, "Esquecer o controlador" + (sources.isEmpty() ? juce::String() : " (" + sources + ")"),
                  sources.isNotEmpty());
    menu.addSeparator();
    menu.addItem (3, "Voltar ao valor original");

    // The answer comes later, when the panel or the knob may be gone. Learning and forgetting need
    // only the target number, so the knob is checked just for the reset. A dismissed menu gives 0,
    // which matches no branch.
    juce::Component::SafePointer<Panel> self (this);
    juce::Component::SafePointer<Knob> knobPointer (&knob);
    launcher->showMenu (std::move (menu), knob, [self, knobPointer, target] (int chosen)
    {
        if (self == nullptr)
            return;
        if (chosen == 1)
            self->processor.startLearn (target);
        else if (chosen == 2)
            self->processor.forgetTarget (target);
        else if (chosen == 3 && knobPointer != nullptr && knobPointer->parameter != nullptr)
        {
            auto& parameter = *knobPointer->parameter;
            // JUCE gives the default as a normalised 0 to 1 value, so it is converted to the
            // parameter's own range before it is set.
            setPlainValueInGesture (parameter, parameter.convertFrom0to1 (parameter.getDefaultValue()));
        }
    });
}

} // namespace nvx
