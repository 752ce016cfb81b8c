/*
 * Pins down the main page's geometry and captions by comparing the built panel with literal
 * tables, then checks how the oscillator knobs change parameters with the mode. Bounds are in
 * panel coordinates unless a control sits inside a chip row. Sums such as 638 + 24 - 29 are left
 * unsolved to show their parts: the cell's left edge, plus half the cell, minus half the knob's
 * width. The mode test sets a parameter and then calls updateOscKnobs(), the step after which the
 * knobs are expected to show the new set. A layout change therefore has to be made in these tables
 * too.
 */
#include "FullPanel.h"
#include "MouseEvents.h"

#include <gtest/gtest.h>

namespace nvx::test
{
namespace
{

using MainPage = FullPanel;

TEST_F (MainPage, TwelveSectionsInOrderWithTheirKnobs)
{
    // "listed" is how many knobs the section itself holds in its list. It is 0 for MACROS although
    // eight macro knobs lie in that area, so a zero does not mean an area without knobs.
    struct Row { const char* title; juce::Rectangle<int> area; juce::uint32 accent; size_t listed; };
    const Row rows[] = {
        { "OSC 1", { 82, 102, 259, 222 }, 0xffff8a3d, 4 },        { "OSC 2", { 353, 102, 259, 222 }, 0xffff8a3d, 5 },
        { "MIXER", { 624, 102, 177, 222 }, 0xffff8a3d, 5 },       { "FILTER", { 813, 102, 353, 222 }, 0xffffd166, 7 },
        { "FILTER ENV", { 82, 338, 265, 186 }, 0xff7fe08a, 4 },   { "AMP ENV", { 359, 338, 265, 186 }, 0xff7fe08a, 4 },
        { "LFO 1", { 636, 338, 226, 186 }, 0xff29f0ff, 3 },       { "EFFECTS", { 874, 338, 332, 186 }, 0xffc79bff, 5 },
        { "MOD MATRIX", { 1218, 338, 300, 186 }, 0xff62b8ff, 0 }, { "PERFORMANCE", { 82, 538, 240, 254 }, 0xffff8a3d, 3 },
        { "LIVE MEMORIES", { 334, 538, 722, 254 }, 0xffef6f33, 0 }, { "MACROS", { 1068, 538, 450, 254 }, 0xffef6f33, 0 },
    };
    // Stops the test on a different count, because the loop indexes the panel's sections by the
    // table's rows.
    ASSERT_EQ (panel->sections.size(), std::size (rows));
    for (size_t i = 0; i < std::size (rows); ++i)
    {
        const auto& section = panel->sections[i];
        SCOPED_TRACE (rows[i].title);
        EXPECT_EQ (section.title, rows[i].title);
        EXPECT_EQ (section.area, rows[i].area);
        EXPECT_EQ (section.accent, juce::Colour (rows[i].accent));
        EXPECT_EQ (section.knobs.size(), rows[i].listed);
        EXPECT_EQ (section.glowColour.getAlpha(), 0);
        // Only the centre of a knob has to lie inside its section, as its bounds include a margin
        // round the dial and may be wider than its cell.
        for (auto* k : section.knobs)
            EXPECT_TRUE (section.area.contains (k->getBounds().getCentre())) << k->parameterId;
    }
    // The content area is the section less 14 points at each side and 12 at top and bottom: 82 +
    // 14 = 96, 102 + 12 = 114, 259 - 28 = 231 and 222 - 24 = 198.
    EXPECT_EQ (Panel::contentArea ({ 82, 102, 259, 222 }), juce::Rectangle<int> (96, 114, 231, 198));
    // A section smaller than its margins gets an empty area, not a negative one: 20 - 28 and 10 -
    // 24 both become 0, while the origin still moves in by the margins.
    EXPECT_EQ (Panel::contentArea ({ 0, 0, 20, 10 }), juce::Rectangle<int> (14, 12, 0, 0));
}

TEST_F (MainPage, KnobsWhereTheLayoutPutsThem)
{
    // OSC 1: four 44-point knobs in cells of 57 from x = 96.
    const int osc1X[] = { 88, 145, 202, 259 };
    // A 44-point knob is 44 + 28 = 72 wide and 44 + 44 = 88 high. Half a 57-point cell is 28 in
    // whole numbers, so the first one starts at 96 + 28 - 36 = 88. Being wider than their cells,
    // neighbours overlap by 15 points.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (panel->osc1Knobs[(size_t) i]->getBounds(), juce::Rectangle<int> (osc1X[i], 222, 72, 88));
    // OSC 2: five 34-point knobs in cells of 46 from x = 367.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (panel->osc2Knobs[(size_t) i]->getBounds(), juce::Rectangle<int> (367 + 46 * i + 23 - 31, 232, 62, 78));

    // Each knob max(cell, diameter + 28) wide and diameter + 44 high, centred in its cell.
    struct Place { const char* id; juce::Rectangle<int> bounds; };
    // Both sides of the max() occur here. "xmod" has a 30-point dial needing 58, so its 64-point
    // cell sets the width; "mac1" has a 36-point dial needing 64, more than its 52-point cell, so
    // the dial sets it. The height depends on the dial alone: 74 and 80.
    const Place places[] = {
        { "cutoff", { 865, 184, 98, 106 } },
        { "sub", { 638 + 24 - 29, 174, 58, 74 } },  { "xmod", { 648 + 64, 242, 64, 74 } },
        { "res", { 963, 172, 63, 74 } },  { "veltof", { 963 + 126, 242, 63, 74 } },
        { "fa", { 96 + 29 - 33, 412, 66, 82 } },    { "ar", { 373 + 177 + 29 - 33, 412, 66, 82 } },
        { "lfo1rate", { 650 + 33 - 33, 412, 66, 82 } }, { "wind", { 888 + 240 + 30 - 31, 414, 62, 78 } },
        { "glide", { 96 + 35 - 35, 684, 70, 80 } }, { "wheelamt", { 96 + 140 + 35 - 35, 684, 70, 80 } },
        { "mac1", { 1076, 624, 64, 80 } },          { "mac8", { 1076 + 52 * 7, 624, 64, 80 } },
    };
    for (const auto& p : places)
    {
        SCOPED_TRACE (p.id);
        auto* k = knob (p.id);
        ASSERT_NE (k, nullptr);
        EXPECT_EQ (k->getBounds(), p.bounds);
        // Knobs are direct children of the panel, not of a section component, which is why their
        // bounds compare with the section areas without conversion.
        EXPECT_EQ (k->getParentComponent(), panel);
    }
    const char* macroCaptions[] = { "BRIGHT", "WARMTH", "MOTION", "SPACE", "ATTACK", "WIDTH", "GRIT", "DEPTH" };
    // The macro parameters count from 1 and the caption table from 0, hence n + 1.
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ (knob ("mac" + juce::String (n + 1))->label, macroCaptions[n]);
    EXPECT_EQ (knob ("wind")->getTooltip(), "Vento que aparece e some no tempo (tom, movimento e reverse no ADVANCED)");
}

TEST_F (MainPage, ButtonsOfTheHeaderAndTheKeyboardBlock)
{
    // The button is held by pointer, because it is a member of the panel and the table must refer
    // to the live object, not to a copy.
    struct Place { PanelButton* button; const char* caption; juce::Rectangle<int> bounds; juce::uint32 colour; };
    const Place places[] = {
        { &panel->browseButton, "BROWSE", { 1280, 32, 104, 48 }, 0xffefe7d2 },
        { &panel->advancedButton, "ADVANCED", { 1394, 32, 124, 48 }, 0xffefe7d2 },
        { &panel->saveButton, "SAVE", { 946, 546, 96, 34 }, 0xffef6f33 },
        { &panel->octaveDownButton, "OCT -", { 70, 846, 64, 38 }, 0xffefe7d2 },
        { &panel->octaveUpButton, "OCT +", { 140, 846, 64, 38 }, 0xffefe7d2 },
    };
    for (const auto& p : places)
    {
        SCOPED_TRACE (p.caption);
        EXPECT_EQ (p.button->label, p.caption);
        EXPECT_EQ (p.button->getBounds(), p.bounds);
        EXPECT_EQ (p.button->textColour, juce::Colour (p.colour));
        EXPECT_TRUE (p.button->isVisible());
        // Checks only that a handler has been set; it is not called here.
        EXPECT_TRUE (p.button->onClick != nullptr);
    }
}

TEST_F (MainPage, PadsKeysWheelsScreensAndChipsWhereTheLayoutPutsThem)
{
    // Pads: 79 x 91, 87 apart, M1-M8 above M9-M16.
    for (int i = 0; i < 16; ++i)
    {
        // An assertion that ends the test, since the lines after it dereference the pad.
        ASSERT_NE (panel->pads[(size_t) i], nullptr);
        EXPECT_EQ (panel->pads[(size_t) i]->slot, i);
        EXPECT_EQ (panel->pads[(size_t) i]->getBounds(), juce::Rectangle<int> (348 + (i % 8) * 87, i < 8 ? 590 : 689, 79, 91)) << i;
    }
    // The first and last pads of the lower row are repeated as plain numbers, as a check on the
    // formula above: 348 + 7 * 87 = 957, and 590 + 91 + 8 = 689.
    EXPECT_EQ (panel->pads[8]->getBounds(), juce::Rectangle<int> (348, 689, 79, 91));
    EXPECT_EQ (panel->pads[15]->getBounds(), juce::Rectangle<int> (957, 689, 79, 91));

    EXPECT_EQ (panel->keys.getBounds(), juce::Rectangle<int> (222, 834, 1326, 220));
    EXPECT_TRUE (panel->keys.isOpaque());
    EXPECT_EQ (panel->keys.baseNote, 36);
    EXPECT_EQ (panel->pitchWheel.getBounds(), juce::Rectangle<int> (89, 894, 40, 168));
    EXPECT_TRUE (panel->pitchWheel.bipolar);
    EXPECT_EQ (panel->pitchWheel.label, "PITCH");
    EXPECT_EQ (panel->modWheel.getBounds(), juce::Rectangle<int> (147, 894, 40, 168));
    EXPECT_FALSE (panel->modWheel.bipolar);
    EXPECT_EQ (panel->modWheel.label, "MOD");
    EXPECT_EQ (panel->lcd.getBounds(), juce::Rectangle<int> (428, 26, 826, 58));
    EXPECT_EQ (panel->display.getBounds(), juce::Rectangle<int> (1178, 102, 340, 222));

    // Single chips and whole chip rows are different types, so the table holds them as their
    // common base, juce::Component.
    struct Place { juce::Component* c; juce::Rectangle<int> bounds; };
    const Place places[] = {
        { panel->osc1ModeChips, { 96, 146, 231, 56 } },  { panel->osc2ModeChips, { 367, 146, 169, 56 } },
        { panel->syncChip, { 540, 147, 58, 25 } },       { panel->subOctaveChips, { 638, 146, 149, 27 } },
        { panel->filterTypeChips, { 827, 146, 325, 27 } }, { panel->polesChips, { 827, 180, 34, 112 } },
        { panel->loopChip, { 96, 382, 62, 25 } },        { panel->velocityChip, { 373, 382, 92, 25 } },
        { panel->lfo1WaveChips, { 650, 382, 198, 27 } }, { panel->chorus1Chip, { 888, 382, 82, 25 } },
        { panel->chorus2Chip, { 974, 382, 88, 25 } },    { panel->matrixPageChip, { 1452, 348, 52, 25 } },
        { panel->polyChip, { 96, 580, 66, 28 } },        { panel->monoChip, { 168, 580, 66, 28 } },
        { panel->legatoChip, { 240, 580, 66, 28 } },     { panel->arpChip, { 96, 614, 66, 28 } },
        { panel->seqChip, { 168, 614, 66, 28 } },        { panel->chordChip, { 240, 614, 66, 28 } },
        { panel->centreChip, { 1424, 548, 80, 25 } },
    };
    for (const auto& p : places)
    {
        ASSERT_NE (p.c, nullptr);
        EXPECT_EQ (p.c->getBounds(), p.bounds) << p.c->getBounds().toString();
    }
    // The poles: a column of four chips 28 points apart, whatever the row's own layout made.
    ASSERT_EQ (panel->polesChips->chips.size(), 4);
    // These bounds are relative to polesChips, not to the panel. Each chip is 24 high with 4 free
    // below it, and the last ends at 84 + 24 = 108, inside the column's 112.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (panel->polesChips->chips[i]->getBounds(), juce::Rectangle<int> (0, 28 * i, 34, 24));
    EXPECT_EQ (panel->polesChips->rowHeight, 24);
    EXPECT_TRUE (panel->filterTypeChips->equalWidths);
    EXPECT_FALSE (panel->osc1ModeChips->equalWidths);

    // The main page's menu chips, made before the ADVANCED page's: LFO sync in the section's
    // title strip, delay time, wheel destination.
    ASSERT_GE (panel->menuChips.size(), 3);
    // The chips are found by their order of creation. Another menu chip made ahead of these three
    // would shift the indices and fail the checks below.
    EXPECT_EQ (panel->menuChips[0]->getBounds(), juce::Rectangle<int> (718, 347, 64, 25));
    EXPECT_EQ (panel->menuChips[1]->getBounds(), juce::Rectangle<int> (1066, 382, 126, 25));
    EXPECT_EQ (panel->menuChips[1]->prefix, "DELAY ");
    EXPECT_EQ (panel->menuChips[2]->getBounds(), juce::Rectangle<int> (96, 650, 212, 27));
    EXPECT_EQ (panel->menuChips[2]->prefix, "MOD WHEEL: ");
}

TEST_F (MainPage, OscillatorKnobsFollowTheirModes)
{
    // Writes the row as "parameter:caption" pairs in knob order, so one comparison catches a wrong
    // binding, a stale caption or a swapped position.
    const auto row1 = [this]
    {
        juce::StringArray r;
        for (auto* k : panel->osc1Knobs)
            r.add (k->parameterId + ":" + k->label);
        return r.joinIntoString (" ");
    };
    EXPECT_EQ (row1(), "o1shape:WAVE o1oct:OCTAVE pwm:PWM o1lvl:LEVEL");

    // Remembers the address of the LEVEL knob's attachment. LEVEL is the last knob in each of the
    // modes tried, so a mode change has no reason to replace its binding, and an unchanged address
    // shows that it did not.
    auto* levelAttachment = panel->osc1Knobs[3]->attachment.get();
    processor.setParameterById ("o1mode", 2.0f);
    panel->updateOscKnobs();
    EXPECT_EQ (row1(), "fm1ratio:RATIO fm1index:INDEX fm1fb:FEEDBK o1lvl:LEVEL");
    EXPECT_EQ (panel->osc1Knobs[3]->attachment.get(), levelAttachment);     // not bound again
    // "o1oct" sits on the second knob in mode 0 and on the third in modes 1 and 3, so a parameter
    // may move to another knob, not just appear or vanish.
    processor.setParameterById ("o1mode", 1.0f);
    panel->updateOscKnobs();
    EXPECT_EQ (row1(), "ssdet:DETUNE ssmix:MIX o1oct:OCTAVE o1lvl:LEVEL");
    processor.setParameterById ("o1mode", 3.0f);
    panel->updateOscKnobs();
    EXPECT_EQ (row1(), "wt1table:TABLE wt1pos:POSITION o1oct:OCTAVE o1lvl:LEVEL");
    processor.setParameterById ("o1mode", 0.0f);
    panel->updateOscKnobs();
    EXPECT_EQ (row1(), "o1shape:WAVE o1oct:OCTAVE pwm:PWM o1lvl:LEVEL");

    // A knob being dragged keeps its parameter (and its host gesture) until it is let go.
    auto* held = panel->osc1Knobs[0];
    const juce::Point<float> at (20, 20);
    // Pressed without a release, which leaves the knob in the middle of a drag while the mode
    // changes under it. The whole row stays as it was, including the knobs nobody is holding.
    held->slider.mouseDown (mouseEvent (held->slider, at, at, leftButton));
    processor.setParameterById ("o1mode", 2.0f);
    panel->updateOscKnobs();
    EXPECT_EQ (row1(), "o1shape:WAVE o1oct:OCTAVE pwm:PWM o1lvl:LEVEL");
    held->slider.mouseUp (mouseEvent (held->slider, at, at, leftButton));
    // The postponed change is picked up by the next updateOscKnobs() after the release, with the
    // mode still at 2.
    panel->updateOscKnobs();
    EXPECT_EQ (row1(), "fm1ratio:RATIO fm1index:INDEX fm1fb:FEEDBK o1lvl:LEVEL");
    processor.setParameterById ("o1mode", 0.0f);
    panel->updateOscKnobs();

    const auto row2 = [this]
    {
        juce::StringArray r;
        for (auto* k : panel->osc2Knobs)
            r.add (k->parameterId + ":" + k->label);
        return r.joinIntoString (" ");
    };
    EXPECT_EQ (row2(), "o2shape:WAVE o2oct:OCT o2semi:SEMI o2fine:FINE o2lvl:LEVEL");
    // The mode numbers differ between the oscillators: the fm2 knobs come at mode 1 and the wt2
    // knobs at mode 2, where oscillator 1 has its counterparts at 2 and 3.
    processor.setParameterById ("o2mode", 1.0f);
    panel->updateOscKnobs();
    EXPECT_EQ (row2(), "fm2ratio:RATIO fm2index:INDEX fm2fb:FEEDBK o2oct:OCT o2lvl:LEVEL");
    processor.setParameterById ("o2mode", 2.0f);
    panel->updateOscKnobs();
    EXPECT_EQ (row2(), "wt2table:TABLE wt2pos:POS o2oct:OCT o2semi:SEMI o2lvl:LEVEL");
    processor.setParameterById ("o2mode", 0.0f);
    panel->updateOscKnobs();
}

} // namespace
} // namespace nvx::test
