// Controls in line with the parameters: the oscillator knobs follow their mode, the lamps and
// captions of the chips follow their parameters.
#include "Panel.h"

#include "NuvaroProcessor.h"
#include "ParameterEdits.h"

namespace nvx
{

namespace
{

// One knob position in one oscillator mode: the parameter it controls and the caption under it.
struct KnobBinding
{
    const char* id;
    const char* caption;
};

// The first index is the value of o1mode, the second the knob's place in the row. A parameter may
// change place between modes: o1oct is the second knob in mode 0 and the third in mode 1.
const KnobBinding osc1Bindings[4][4] = {
    { { "o1shape", "WAVE" }, { "o1oct", "OCTAVE" }, { "pwm", "PWM" }, { "o1lvl", "LEVEL" } },
    { { "ssdet", "DETUNE" }, { "ssmix", "MIX" }, { "o1oct", "OCTAVE" }, { "o1lvl", "LEVEL" } },
    { { "fm1ratio", "RATIO" }, { "fm1index", "INDEX" }, { "fm1fb", "FEEDBK" }, { "o1lvl", "LEVEL" } },
    { { "wt1table", "TABLE" }, { "wt1pos", "POSITION" }, { "o1oct", "OCTAVE" }, { "o1lvl", "LEVEL" } },
};

const KnobBinding osc2Bindings[3][5] = {
    { { "o2shape", "WAVE" }, { "o2oct", "OCT" }, { "o2semi", "SEMI" }, { "o2fine", "FINE" }, { "o2lvl", "LEVEL" } },
    { { "fm2ratio", "RATIO" }, { "fm2index", "INDEX" }, { "fm2fb", "FEEDBK" }, { "o2oct", "OCT" }, { "o2lvl", "LEVEL" } },
    { { "wt2table", "TABLE" }, { "wt2pos", "POS" }, { "o2oct", "OCT" }, { "o2semi", "SEMI" }, { "o2lvl", "LEVEL" } },
};

// A knob being dragged keeps its parameter until it is let go: rebinding it would leave the old
// parameter's host gesture open. False when the row waits for that.
template <size_t count>
bool rowIsFree (const std::array<Knob*, count>& row)
{
    // getThumbBeingDragged gives -1 while no thumb is held, so a result of 0 or more means a drag
    // is going on.
    for (auto* knob : row)
        if (knob != nullptr && knob->slider.getThumbBeingDragged() >= 0)
            return false;
    return true;
}

// The row and its bindings share one count, so a table row of the wrong length does not compile.
template <size_t count>
void bindKnobs (const std::array<Knob*, count>& row, const KnobBinding (&bindings)[count])
{
    for (size_t i = 0; i < count; ++i)
    {
        auto* knob = row[i];
        if (knob == nullptr)
            continue;
        knob->setParameterId (bindings[i].id);
        if (knob->label != bindings[i].caption)
        {
            knob->label = bindings[i].caption;
            knob->repaint();
        }
    }
}

} // namespace

// The last mode is stored only when the row is really rebound. If a drag blocks it, the modes
// still differ on the next tick and it is tried again. A mode outside the table is ignored, and
// each oscillator is handled separately.
void Panel::updateOscKnobs()
{
    const auto modeOf = [this] (const char* id) { return (int) rawValue (parameters, id); };
    const int m1 = modeOf ("o1mode");
    if (m1 != lastOsc1Mode && m1 >= 0 && m1 < 4 && rowIsFree (osc1Knobs))
    {
        lastOsc1Mode = m1;
        bindKnobs (osc1Knobs, osc1Bindings[m1]);
    }
    const int m2 = modeOf ("o2mode");
    if (m2 != lastOsc2Mode && m2 >= 0 && m2 < 3 && rowIsFree (osc2Knobs))
    {
        lastOsc2Mode = m2;
        bindKnobs (osc2Knobs, osc2Bindings[m2]);
    }
}

void Panel::syncControls()
{
    const auto raw = [this] (const juce::String& id) { return rawValue (parameters, id); };
    // Accepts a null chip and repaints only on a change, so calling it for every chip on every
    // tick costs little.
    const auto light = [] (Chip* chip, bool on)
    {
        if (chip != nullptr && chip->lit != on)
        {
            chip->lit = on;
            chip->repaint();
        }
    };

    for (auto* row : choiceChipRows)
        row->updateSelection();
    for (auto* chip : menuChips)
        chip->updateCaption();
    // Chips that carry a "pid" property follow that parameter as an on/off switch. The named chips
    // below need rules of their own.
    for (auto* chip : chips)
        if (chip->getProperties().contains ("pid"))
            light (chip, raw (chip->getProperties()["pid"].toString()) > 0.5f);

    const bool mono = raw ("mono") > 0.5f;
    light (polyChip, ! mono);
    light (monoChip, mono);
    light (arpChip, raw ("arpon") > 0.5f);
    light (seqChip, raw ("seqon") > 0.5f);
    light (velocityChip, raw ("veltoa") > 0.01f);
    // The value is read as two bits: 1 lights the first chip, 2 the second, 3 both and 0 neither.
    const int chorus = (int) raw ("chorus");
    light (chorus1Chip, (chorus & 1) != 0);
    light (chorus2Chip, (chorus & 2) != 0);
    syncAdvancedControls();
}

} // namespace nvx
