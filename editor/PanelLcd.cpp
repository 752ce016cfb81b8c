// What the LCD shows, in order of priority: a learn in progress, a learn's result, a parameter
// a controller moved, the knob held, the SAVE prompt, where the sound comes from.
#include "Panel.h"

#include "FactoryTable.h"
#include "NuvaroProcessor.h"
#include "ParamTable.h"
#include "ParameterEdits.h"
#include "ValueTexts.h"

namespace nvx
{

void Panel::updateLcd()
{
    const auto rawOf = [this] (const char* id) { return rawValue (parameters, id); };
    const auto parameterLine = [this] (const juce::String& id, juce::String& status)
    {
        auto* parameter = parameters.getParameter (id);
        if (parameter == nullptr)
            return false;
        status = parameterLineText (parameter->getName (64), valueText (id, *parameter));
        return true;
    };

    LcdContent next;
    next.name = processor.currentName;
    next.status = soundSourceText (processor.currentMemory, processor.currentFactory, processor.currentCategory,
                                   (int) getFactorySounds().size());
    if (processor.saveToMemoryArmed)
        next.status = savePromptText();
    next.badge = modeBadgeText (rawOf ("seqon") > 0.5f, rawOf ("arpon") > 0.5f, rawOf ("mono") > 0.5f);

    for (auto& knob : knobs)
        if (knob->parameter != nullptr && knob->slider.isHeld())
        {
            touchedId = knob->parameterId;
            touchedTicks = lcdTicks::heldKnob;
        }
    if (touchedTicks >= 1 && parameters.getParameter (touchedId) != nullptr)
    {
        --touchedTicks;
        next.highlight = parameterLine (touchedId, next.status);
    }

    const int learned = processor.lastLearnedTarget.exchange (-1);
    if (learned >= 0)
    {
        learnedText = learnResultText (learnTargetName (learned), processor.describeSources (learned));
        learnedTicks = lcdTicks::learnResult;
        repaintPads();     // their bound-controller marks may have changed
        if (padLearnIndex >= 0 && learned == padLearnIndex && learned <= 14)
        {
            // The next pad is learned at once.
            padLearnIndex = learned + 1;
            processor.startLearn (learned + 1);
        }
        else
            padLearnIndex = -1;
    }

    // A map file that could not be kept says so on the learn-result line, once.
    if (processor.controllerMapNotice.isNotEmpty())
    {
        learnedText = processor.controllerMapNotice;
        learnedTicks = lcdTicks::learnResult;
        processor.controllerMapNotice = {};
    }

    const int moved = processor.lastTouchedParameter.exchange (-1);
    if (moved >= 0)
    {
        ccIndex = moved;
        ccTicks = lcdTicks::controllerMoved;
    }
    if (ccTicks > 0)
    {
        --ccTicks;
        const auto& specs = qor::getParamSpecs();
        if (ccIndex >= 0 && ccIndex < (int) specs.size() && parameterLine (specs[(size_t) ccIndex].id, next.status))
            next.highlight = true;
    }

    if (learnedTicks > 0)
    {
        --learnedTicks;
        next.status = learnedText;
        next.highlight = true;
    }

    const int learning = processor.learnTarget.load();
    if (learning >= 0)
    {
        next.status = learnPromptText (learning, learnTargetName (learning));
        next.highlight = true;
    }

    if (next != lcdContent)
    {
        lcdContent = next;
        showLcdContent();
    }
}

} // namespace nvx
