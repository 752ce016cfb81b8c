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
    struct Row { const char* title; juce::Rectangle<int> area; juce::uint32 accent; size_t listed; };
    const Row rows[] = {
        { "OSC 1", { 82, 102, 259, 222 }, 0xffff8a3d, 4 },        { "OSC 2", { 353, 102, 259, 222 }, 0xffff8a3d, 5 },
        { "MIXER", { 624, 102, 177, 222 }, 0xffff8a3d, 5 },       { "FILTER", { 813, 102, 353, 222 }, 0xffffd166, 7 },
        { "FILTER ENV", { 82, 338, 265, 186 }, 0xff7fe08a, 4 },   { "AMP ENV", { 359, 338, 265, 186 }, 0xff7fe08a, 4 },
        { "LFO 1", { 636, 338, 226, 186 }, 0xff29f0ff, 3 },       { "EFFECTS", { 874, 338, 332, 186 }, 0xffc79bff, 5 },
        { "MOD MATRIX", { 1218, 338, 300, 186 }, 0xff62b8ff, 0 }, { "PERFORMANCE", { 82, 538, 240, 254 }, 0xffff8a3d, 3 },
        { "LIVE MEMORIES", { 334, 538, 722, 254 }, 0xffef6f33, 0 }, { "MACROS", { 1068, 538, 450, 254 }, 0xffef6f33, 0 },
    };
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
        for (auto* k : section.knobs)
            EXPECT_TRUE (section.area.contains (k->getBounds().getCentre())) << k->parameterId;
    }
    EXPECT_EQ (Panel::contentArea ({ 82, 102, 259, 222 }), juce::Rectangle<int> (96, 114, 231, 198));
    EXPECT_EQ (Panel::contentArea ({ 0, 0, 20, 10 }), juce::Rectangle<int> (14, 12, 0, 0));
}

TEST_F (MainPage, KnobsWhereTheLayoutPutsThem)
{
    // OSC 1: four 44-point knobs in cells of 57 from x = 96.
    const int osc1X[] = { 88, 145, 202, 259 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (panel->osc1Knobs[(size_t) i]->getBounds(), juce::Rectangle<int> (osc1X[i], 222, 72, 88));
    // OSC 2: five 34-point knobs in cells of 46 from x = 367.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (panel->osc2Knobs[(size_t) i]->getBounds(), juce::Rectangle<int> (367 + 46 * i + 23 - 31, 232, 62, 78));

    // Each knob max(cell, diameter + 28) wide and diameter + 44 high, centred in its cell.
    struct Place { const char* id; juce::Rectangle<int> bounds; };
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
        EXPECT_EQ (k->getParentComponent(), panel);
    }
    const char* macroCaptions[] = { "BRIGHT", "WARMTH", "MOTION", "SPACE", "ATTACK", "WIDTH", "GRIT", "DEPTH" };
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ (knob ("mac" + juce::String (n + 1))->label, macroCaptions[n]);
    EXPECT_EQ (knob ("wind")->getTooltip(), "Vento que aparece e some no tempo (tom, movimento e reverse no ADVANCED)");
}

TEST_F (MainPage, ButtonsOfTheHeaderAndTheKeyboardBlock)
{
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
        EXPECT_TRUE (p.button->onClick != nullptr);
    }
}

TEST_F (MainPage, OscillatorKnobsFollowTheirModes)
{
    const auto row1 = [this]
    {
        juce::StringArray r;
        for (auto* k : panel->osc1Knobs)
            r.add (k->parameterId + ":" + k->label);
        return r.joinIntoString (" ");
    };
    EXPECT_EQ (row1(), "o1shape:WAVE o1oct:OCTAVE pwm:PWM o1lvl:LEVEL");

    auto* levelAttachment = panel->osc1Knobs[3]->attachment.get();
    processor.setParameterById ("o1mode", 2.0f);
    panel->updateOscKnobs();
    EXPECT_EQ (row1(), "fm1ratio:RATIO fm1index:INDEX fm1fb:FEEDBK o1lvl:LEVEL");
    EXPECT_EQ (panel->osc1Knobs[3]->attachment.get(), levelAttachment);     // not bound again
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
    held->slider.mouseDown (mouseEvent (held->slider, at, at, leftButton));
    processor.setParameterById ("o1mode", 2.0f);
    panel->updateOscKnobs();
    EXPECT_EQ (row1(), "o1shape:WAVE o1oct:OCTAVE pwm:PWM o1lvl:LEVEL");
    held->slider.mouseUp (mouseEvent (held->slider, at, at, leftButton));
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
