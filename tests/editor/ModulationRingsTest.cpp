#include "EditorFixtures.h"
#include "MessagePump.h"
#include "Palette.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nvx::test
{
namespace
{

// Counts the paints of the component it covers: a repaint of that component paints it.
struct PaintProbe : public juce::Component
{
    PaintProbe() { setInterceptsMouseClicks (false, false); }
    void paint (juce::Graphics&) override { ++paints; }
    int paints = 0;
};

// A panel with a few knobs in sections of their own, and the voice monitor written as the
// audio thread would.
class ModulationRings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int k = 1; k <= 8; ++k)
            setSlot (k, 0, 0, 0.0f);
        processor.setParameterById ("lfo1filt", 0.0f);
        processor.setParameterById ("cutoff", 1000.0f);
        cutoff = panel().addKnob ("cutoff", "CUTOFF", 44.0f);
        resonance = panel().addKnob ("res", "RES", 44.0f);
        level = panel().addKnob ("o1lvl", "LEVEL", 44.0f);      // not a ring destination
        cutoff->setBounds (100, 200, 72, 88);
        resonance->setBounds (200, 200, 72, 88);
        level->setBounds (300, 200, 72, 88);
        panel().sections.push_back ({ "FILTER", { 80, 180, 320, 140 }, juce::Colour (palette::filterYellow), { cutoff, resonance, level }, {}, {} });
        panel().sections.push_back ({ "LFO 1", { 500, 180, 200, 140 }, juce::Colour (palette::lfoCyan), {}, {}, {} });
        setVoices (1);
    }

    Panel& panel() { return *editor.panel; }
    Panel::Section& filter() { return panel().sections[0]; }
    Panel::Section& lfoSection() { return panel().sections[1]; }

    void setSlot (int k, int source, int destination, float amount)
    {
        processor.setParameterById ("m" + juce::String (k) + "src", (float) source);
        processor.setParameterById ("m" + juce::String (k) + "dst", (float) destination);
        processor.setParameterById ("m" + juce::String (k) + "amt", amount);
    }

    void setVoices (int count) { processor.displayFeed.activeVoiceCount = count; }
    void setMonitor (int word, float value) { processor.displayFeed.voiceMonitor[word] = value; }

    TemporaryHome home;
    NuvaroProcessor processor;
    EditorStandIn editor { processor };
    Knob* cutoff = nullptr;
    Knob* resonance = nullptr;
    Knob* level = nullptr;
};

TEST_F (ModulationRings, StrongestSlotGivesTheColourAndTheFirstWinsATie)
{
    setMonitor (9, 0.5f);       // half an octave up
    struct Case { const char* what; int sourceA; float amountA; int sourceB; float amountB; juce::uint32 colour; };
    const Case cases[] = {
        { "a tie: the first slot", 2, -0.6f, 5, 0.6f, palette::sourceLfo },
        { "the second is stronger", 2, -0.4f, 5, 0.6f, palette::sourceVelocity },
        { "the first is stronger", 6, 0.9f, 7, -0.3f, palette::sourceWheel },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setSlot (1, c.sourceA, 9, c.amountA);
        setSlot (2, c.sourceB, 9, c.amountB);
        panel().updateModulationRings();
        EXPECT_TRUE (cutoff->lnf.ringActive);
        EXPECT_EQ (cutoff->lnf.ringColour, juce::Colour (c.colour));
        EXPECT_EQ (filter().glowColour, juce::Colour (c.colour));
    }
}

TEST_F (ModulationRings, SourceColoursAndGlowLabels)
{
    setMonitor (10, 0.3f);
    struct Case { int source; juce::uint32 colour; const char* label; };
    const Case cases[] = {
        { 1, 0xff29f0ff, "LFO" },        { 2, 0xff29f0ff, "LFO" },        { 3, 0xffffcf4a, "ENV" },
        { 4, 0xffffcf4a, "ENV" },        { 5, 0xff7dff5a, "VELOCITY" },   { 6, 0xffff3df2, "MOD WHEEL" },
        { 7, 0xffffb02e, "AFTERTOUCH" }, { 8, 0xffffcf4a, "ENV" },        { 9, 0xffffcf4a, "ENV" },
        { 10, 0xffffcf4a, "ENV" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.source);
        setSlot (3, c.source, 10, 0.5f);
        panel().updateModulationRings();
        EXPECT_EQ (resonance->lnf.ringColour, juce::Colour (c.colour));
        EXPECT_EQ (filter().glowColour, juce::Colour (c.colour));
        EXPECT_EQ (filter().glowLabel, c.label);
        EXPECT_FALSE (level->lnf.ringActive);
    }
}

TEST_F (ModulationRings, RingRunsFromTheSetValueToTheModulatedOne)
{
    auto* parameter = processor.parameters.getParameter ("cutoff");
    const auto& range = parameter->getNormalisableRange();

    // LFO 1 to cutoff at 2 octaves, the LFO at its peak, no matrix slot: cyan, two octaves up.
    processor.setParameterById ("lfo1filt", 2.0f);
    setMonitor (18, 1.0f);
    setMonitor (9, 0.0f);
    panel().updateModulationRings();
    ASSERT_TRUE (cutoff->lnf.ringActive);
    EXPECT_EQ (cutoff->lnf.ringColour, juce::Colour (palette::sourceLfo));
    EXPECT_NEAR (cutoff->lnf.ringFrom, range.convertTo0to1 (1000.0f), 1.0e-4f);
    EXPECT_NEAR (cutoff->lnf.ringTo, range.convertTo0to1 (4000.0f), 1.0e-3f);
    // The LFO 1 section shows "ON" while a voice sounds.
    EXPECT_EQ (lfoSection().glowColour, juce::Colour (palette::lfoCyan));
    EXPECT_EQ (lfoSection().glowLabel, "ON");

    // Far beyond the range: the ring stops at 20 kHz.
    processor.setParameterById ("cutoff", 12000.0f);
    panel().updateModulationRings();
    EXPECT_NEAR (cutoff->lnf.ringTo, 1.0f, 1.0e-4f);

    // A live modulation with no slot on it shows in the mod wheel's colour only while the
    // wheel is up.
    processor.setParameterById ("lfo1filt", 0.0f);
    setMonitor (9, 0.0f);
    setMonitor (10, 0.2f);
    processor.displayFeed.modWheel = 0.5f;
    panel().updateModulationRings();
    EXPECT_TRUE (resonance->lnf.ringActive);
    EXPECT_EQ (resonance->lnf.ringColour, juce::Colour (palette::sourceWheel));
    EXPECT_EQ (filter().glowLabel, "MOD WHEEL");
    processor.displayFeed.modWheel = 0.0f;
    panel().updateModulationRings();
    EXPECT_FALSE (resonance->lnf.ringActive);
    EXPECT_TRUE (filter().glowColour.isTransparent());
}

// Rings and glows repaint only on a change: shown on the screen, a knob's repaint paints the
// probe laid over it.
TEST_F (ModulationRings, RingsGoOnceWhenNoVoiceSounds)
{
    PaintProbe probe;
    cutoff->addAndMakeVisible (probe);
    probe.setBounds (cutoff->getLocalBounds());
    // Nothing the rings do repaints this corner; only the window system exposing the window.
    PaintProbe elsewhere;
    panel().addAndMakeVisible (elsewhere);
    elsewhere.setBounds (10, 10, 20, 20);
    panel().addToDesktop (0);
    panel().setVisible (true);
    // Paints what is pending until nothing more has come for half a second: the display
    // acknowledges each finished paint through a message, the window paints nothing more until
    // it has, and a busy machine can hold an expose back for a while.
    auto flush = [this, &probe, &elsewhere]
    {
        probe.paints = 0;
        elsewhere.paints = 0;
        for (int waitedMs = 0, quietMs = 0; waitedMs < 5000 && quietMs < 500; waitedMs += 5)
        {
            const int before = probe.paints;
            deliverPendingMessages();
            if (auto* peer = panel().getPeer())
                peer->performAnyPendingRepaintsNow();
            juce::Thread::sleep (5);
            quietMs = probe.paints == before ? quietMs + 5 : 0;
        }
        return probe.paints;
    };
    // The knob's paints after a change, where an expose of the whole window, which a busy
    // machine may send at any time, may add one paint of its own.
    const auto expectPaints = [&flush, &elsewhere] (int expected)
    {
        const int paints = flush();
        if (elsewhere.paints == 0)
            EXPECT_EQ (paints, expected);
        else
            EXPECT_TRUE (paints >= expected && paints <= expected + elsewhere.paints) << paints;
    };
    ASSERT_NE (panel().getPeer(), nullptr);
    // The window's first exposure, however late it comes.
    for (int waitedMs = 0; flush() == 0 && waitedMs < 5000; waitedMs += 250) {}
    flush();

    setSlot (1, 3, 9, 0.8f);
    setMonitor (9, 1.0f);
    panel().updateModulationRings();
    expectPaints (1);
    EXPECT_EQ (panel().lastGlow.size(), 2u);
    EXPECT_EQ (panel().lastGlow[0], palette::sourceEnvelope);

    // Moving less than 0.004 of the travel: nothing repaints.
    setMonitor (9, 1.001f);
    panel().updateModulationRings();
    expectPaints (0);

    setVoices (0);
    panel().updateModulationRings();
    EXPECT_FALSE (cutoff->lnf.ringActive);
    EXPECT_EQ (panel().lastGlow[0], 0u);
    expectPaints (1);
    panel().updateModulationRings();
    expectPaints (0);

    // The LFO 1 glow needs a sounding voice too.
    processor.setParameterById ("lfo1filt", 1.0f);
    panel().updateModulationRings();
    EXPECT_TRUE (lfoSection().glowColour.isTransparent());

    cutoff->removeChildComponent (&probe);
    panel().removeChildComponent (&elsewhere);
    panel().removeFromDesktop();
}

TEST_F (ModulationRings, KnobsOfTheHiddenAdvancedPageHaveNone)
{
    EditorStandIn whole { processor, nullptr, Panel::Contents::everything };
    auto& panel = *whole.panel;
    Knob* lfo2Rate = nullptr;
    for (auto& k : panel.knobs)
        if (k->parameterId == "lfo2rate")
            lfo2Rate = k.get();
    ASSERT_NE (lfo2Rate, nullptr);
    setSlot (1, 3, 15, 0.5f);
    setMonitor (15, 1.0f);

    panel.updateModulationRings();
    EXPECT_FALSE (lfo2Rate->lnf.ringActive);
    panel.advancedPage->setVisible (true);
    panel.updateModulationRings();
    EXPECT_TRUE (lfo2Rate->lnf.ringActive);
    panel.advancedPage->setVisible (false);
    panel.updateModulationRings();
    EXPECT_FALSE (lfo2Rate->lnf.ringActive);
}

} // namespace
} // namespace nvx::test
