#include "Assets.h"
#include "Display.h"
#include "EditorFixtures.h"
#include "Lcd.h"
#include "MouseEvents.h"
#include "Palette.h"
#include "Wavetables.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nvx::test
{
namespace
{

const juce::Colour mint (palette::phosphorMint);
const juce::Colour amber (0xffffcf4au);

// The nearest any pixel of a region (in pixels) comes to a colour.
int nearestIn (const juce::Image& image, juce::Rectangle<int> region, juce::Colour colour)
{
    int best = 255;
    region = region.getIntersection (image.getBounds());
    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            best = juce::jmin (best, colourDistance (image.getPixelAt (x, y), colour));
    return best;
}

TEST (Lcd, ArrowZonesStepAndTheCentreOpensTheMenu)
{
    Lcd lcd;
    lcd.setBounds (0, 0, 826, 58);
    juce::String log;
    lcd.onStep = [&] (int d) { log << (d > 0 ? "+" : "-"); };
    lcd.onClick = [&] { log << "m"; };

    struct Case { float x; juce::ModifierKeys button; const char* expected; };
    const Case cases[] = { { 0.0f, leftButton, "-" }, { 63.9f, leftButton, "-" }, { 64.0f, leftButton, "m" },
                           { 400.0f, rightButton, "m" }, { 762.0f, leftButton, "m" }, { 762.1f, leftButton, "+" },
                           { 825.0f, rightButton, "+" } };
    for (const auto& c : cases)
    {
        log.clear();
        const juce::Point<float> at (c.x, 30.0f);
        lcd.mouseUp (mouseEvent (lcd, at, at, c.button));
        EXPECT_EQ (log, c.expected) << c.x;
    }

    // Without callbacks nothing happens.
    Lcd bare;
    bare.setBounds (0, 0, 826, 58);
    const juce::Point<float> at (10.0f, 30.0f);
    bare.mouseUp (mouseEvent (bare, at, at, leftButton));
}

TEST (Lcd, TextsBadgeAndHighlight)
{
    const EditorStandIn editor (sharedProcessor());    // keeps the shared fonts alive
    Lcd lcd;
    lcd.setBounds (0, 0, 826, 58);
    lcd.topLine = juce::String::fromUTF8 ("FACTORY 012 / 684  \xc2\xb7  BASS");
    lcd.mainLine = "Deep Sub Bass";
    const auto plain = renderAtScale (lcd, 2.0f);
    saveScreenshot (plain, "lcd_2x");

    // The arrows' boxes at (16, 7) and (766, 7), 44 points square, the glyphs in mint.
    EXPECT_LT (nearestIn (plain, { 2 * 26, 2 * 18, 2 * 24, 2 * 24 }, mint), 40);
    EXPECT_LT (nearestIn (plain, { 2 * 776, 2 * 18, 2 * 24, 2 * 24 }, mint), 40);
    // The lines start at x 74; the upper line mint, not amber.
    EXPECT_LT (nearestIn (plain, { 2 * 74, 2 * 5, 2 * 100, 2 * 15 }, mint), 30);
    EXPECT_GT (nearestIn (plain, { 2 * 74, 2 * 5, 2 * 100, 2 * 15 }, amber), 60);

    lcd.highlight = true;
    lcd.badge = "POLY";
    lcd.mainLine = "A VERY LONG SOUND NAME THAT RUNS ON AND ON INTO THE BADGE AREA OF THE STRIP";
    const auto lit = renderAtScale (lcd, 2.0f);
    saveScreenshot (lit, "lcd_badge_highlight_2x");
    EXPECT_LT (nearestIn (lit, { 2 * 74, 2 * 5, 2 * 100, 2 * 15 }, amber), 30);
    EXPECT_GT (nearestIn (lit, { 2 * 74, 2 * 26, 2 * 300, 2 * 22 }, amber), 60);     // the main line stays mint

    // The badge sits right-aligned in the text area (which ends at 752); the lines stop 10
    // points before it.
    const float bw = textWidth (boldFont (15.0f, 0.1f), "POLY") + 20.0f;
    const int badgeLeft = (int) (752.0f - bw);
    EXPECT_LT (nearestIn (lit, { 2 * (badgeLeft + 6), 2 * 20, 2 * ((int) bw - 12), 2 * 18 }, mint), 30);
    EXPECT_GT (nearestIn (lit, { 2 * (badgeLeft - 9), 2 * 24, 2 * 8, 2 * 26 }, mint), 90);
    EXPECT_LT (nearestIn (lit, { 2 * (badgeLeft - 60), 2 * 24, 2 * 40, 2 * 26 }, mint), 40);
}

struct FilterCase { int type, poles; float cutoff; const char* text; };

TEST (Display, FilterTextsShowTypeSlopeAndCutoff)
{
    const FilterCase cases[] = {
        { 0, 4, 1200.0f, "LADDER 24 dB \xc2\xb7 1.2 kHz" },
        { 1, 2, 999.4f, "JUPITER 12 dB \xc2\xb7 999 Hz" },
        { 2, 1, 999.6f, "JUNO 6 dB \xc2\xb7 1000 Hz" },
        { 3, 4, 1000.0f, "SVF LP 12 dB \xc2\xb7 1.0 kHz" },
        { 4, 1, 20000.0f, "SVF HP 12 dB \xc2\xb7 20.0 kHz" },
        { 5, 3, 2500.0f, "SVF BP 12 dB \xc2\xb7 2.5 kHz" },
        { 9, 4, 20.0f, "SVF BP 12 dB \xc2\xb7 20 Hz" },
    };
    for (const auto& c : cases)
    {
        qor::Patch p;
        p.filterType = c.type;
        p.filterPoles = c.poles;
        EXPECT_EQ (Display::filterText (p, c.cutoff), juce::String::fromUTF8 (c.text));
    }
}

TEST (Display, OscillatorTraceFollowsModeAndShape)
{
    qor::Patch p;
    struct Case { const char* what; float shape, phase, expected; };
    const Case analog[] = { { "triangle top", 0.0f, 0.5f, 1.0f }, { "triangle start", 0.0f, 0.0f, -1.0f },
                            { "saw", 1.0f, 0.25f, -0.5f }, { "square high", 2.0f, 0.25f, 1.0f },
                            { "square low", 2.0f, 0.75f, -1.0f }, { "half way to square", 1.5f, 0.25f, 0.25f },
                            // Pulse at shape 3: width 0.08, the high part lifted by its mean.
                            { "pulse high", 3.0f, 0.05f, 0.16f }, { "pulse low", 3.0f, 0.5f, -1.84f } };
    for (const auto& c : analog)
    {
        p.osc1Shape = c.shape;
        EXPECT_NEAR (Display::traceValue (p, c.phase), c.expected, 1e-5) << c.what;
    }

    p.osc1Mode = qor::OscMode::fm;
    p.fm1Index = 0.0f;
    EXPECT_NEAR (Display::traceValue (p, 0.25f), 1.0f, 1e-5);
    p.fm1Index = 9.0f;      // depth limited to 3
    p.fm1Ratio = 1.2f;      // rounded to 1
    EXPECT_NEAR (Display::traceValue (p, 0.1f), std::sin (0.2 * M_PI + 3.0 * std::sin (0.2 * M_PI)), 1e-4);

    p.osc1Mode = qor::OscMode::wavetable;
    p.wt1Table = 12;        // clamped to the last table
    p.wt1Position = 1.0f;   // the last frame
    const auto& last = getWavetableBank()[7].samples;
    EXPECT_EQ (Display::traceValue (p, 0.5f), last[31 * 1024 + 511]);

    // The legacy supersaw switch wins over the stored mode: three saws, at phase 0 -1, 2*0.33-1, 2*0.66-1.
    p.osc1Supersaw = true;
    EXPECT_NEAR (Display::traceValue (p, 0.0f), (-1.0f + (0.66f - 1.0f) + (1.32f - 1.0f)) / 2.2f, 1e-5);
}

TEST (Display, FilterCurveSlopes)
{
    qor::Patch p;
    p.resonance = 0.0f;
    auto dbPerOctave = [&p] { return 20.0 * std::log10 (Display::filterMagnitude (p, 10.0f) / Display::filterMagnitude (p, 20.0f)); };
    struct Case { int type, poles; double slope; };
    const Case cases[] = { { 0, 1, 6.0 }, { 0, 2, 12.0 }, { 0, 4, 24.0 }, { 1, 3, 18.0 }, { 3, 4, 12.0 }, { 4, 4, -0.0 } };
    for (const auto& c : cases)
    {
        p.filterType = c.type;
        p.filterPoles = c.poles;
        EXPECT_NEAR (dbPerOctave(), c.slope, 0.3) << c.type << " " << c.poles;
        EXPECT_NEAR (Display::filterMagnitude (p, 0.001f), c.type == 4 ? 0.0 : 1.0, 0.01);
    }
    p.filterType = 5;       // band-pass: 0 dB at the cutoff
    EXPECT_NEAR (Display::filterMagnitude (p, 1.0f), 1.0, 1e-5);
}

constexpr double sixtyDaysMs = 60.0 * 86400.0 * 1000.0;

// The display on a clock of the test's, which starts at 60 days of the machine's uptime and
// moves only when the test moves it.
class EngineDisplay : public ::testing::Test
{
protected:
    void SetUp() override { display.setBounds (0, 0, 340, 222); }

    juce::Image draw() { return renderAtScale (display, 2.0f); }

    // The animated layer with two sources, as the panel's timer fills it while sound is made.
    static void animate (Display& d)
    {
        d.activity = 1.0f;
        d.activities.add ({ "LFO", juce::Colour (palette::sourceLfo) });
        d.activities.add ({ "DELAY", juce::Colour (palette::effectsViolet) });
        d.voiceCount = 16;
    }

    NuvaroProcessor& processor = sharedProcessor();
    EditorStandIn editor { processor };
    double nowMs = sixtyDaysMs;
    Display display { processor, [this] { return nowMs; } };
};

TEST_F (EngineDisplay, CurvesStayInThePlotAndZeroDecibelsLiesFortyPercentDown)
{
    display.patch.resonance = 1.0f;
    display.patch.osc1Shape = 3.0f;
    display.shownCutoff = 400.0f;
    const auto image = draw();
    saveScreenshot (image, "display_idle_2x");

    // Plot (16, 36, 308, 150): no amber outside its rows; the dashes start 40 % down (y 96).
    EXPECT_GT (nearestIn (image, { 2 * 16, 2 * 20, 2 * 308, 2 * 15 }, amber), 80);
    EXPECT_GT (nearestIn (image, { 2 * 16, 2 * 187, 2 * 308, 2 * 5 }, amber), 80);
    EXPECT_LT (nearestIn (image, { 2 * 16, 2 * 95, 2 * 4, 2 * 2 }, amber), 40);
    // Far above the cutoff the curve runs along the plot's bottom edge (y 186).
    EXPECT_LT (nearestIn (image, { 2 * 280, 2 * 184, 2 * 40, 2 * 3 }, amber), 40);
}

TEST_F (EngineDisplay, WithoutActivityNothingMovesAndWithItTheLayerAnimates)
{
    EXPECT_FALSE (display.isAnimating());
    const auto first = draw();
    nowMs += 120.0;
    const auto second = draw();
    EXPECT_TRUE (samePixels (first, second));
    // No label boxes: nothing in the source colour at the plot's top left.
    const juce::Colour lfo (palette::sourceLfo);
    EXPECT_GT (nearestIn (first, { 2 * 16, 2 * 37, 2 * 60, 2 * 18 }, lfo), 60);

    animate (display);
    EXPECT_TRUE (display.isAnimating());
    const auto moving = draw();
    nowMs += 120.0;
    const auto later = draw();
    saveScreenshot (moving, "display_active_2x");
    EXPECT_FALSE (samePixels (moving, later));
    EXPECT_LT (nearestIn (moving, { 2 * 16, 2 * 37, 2 * 40, 2 * 18 }, lfo), 30);

    // An empty list animates in mint without labels.
    display.activities.clear();
    const auto plain = draw();
    EXPECT_GT (nearestIn (plain, { 2 * 16, 2 * 37, 2 * 60, 2 * 18 }, lfo), 60);
}

// The animation counts from the display's start, so after 60 days of uptime it moves on every
// 33 ms tick, and exactly as on a machine started a moment ago.
TEST_F (EngineDisplay, AnimationStepsEveryTickAfterSixtyDaysOfUptime)
{
    double freshMs = 0.0;
    Display fresh (processor, [&freshMs] { return freshMs; });
    fresh.setBounds (display.getBounds());
    animate (display);
    animate (fresh);

    juce::Image previous;
    for (int tick = 0; tick < 30; ++tick)
    {
        SCOPED_TRACE (tick);
        EXPECT_NEAR (display.animationSeconds(), 0.033 * tick, 1.0e-9);
        if (tick < 8)
        {
            const auto image = draw();
            EXPECT_TRUE (samePixels (image, renderAtScale (fresh, 2.0f)));
            if (tick > 0)
            {
                EXPECT_FALSE (samePixels (image, previous));
            }
            previous = image;
        }
        nowMs += 33.0;
        freshMs += 33.0;
    }
}

TEST_F (EngineDisplay, WhileSixteenVoicesSound)
{
    // A real block with sixteen notes, then what the timer hands the display.
    for (auto* id : { "mono", "arpon", "seqon", "chordon" })
        processor.setParameterById (id, 0.0f);
    processor.setParameterById ("unison", 1.0f);
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int i = 0; i < 16; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1, 48 + i, 0.8f), 0);
    processor.processBlock (buffer, midi);
    display.patch = processor.snapshotParameters (processor.currentBpm.load());
    display.shownCutoff = display.patch.cutoff;
    display.voiceCount = processor.displayFeed.activeVoiceCount.load();
    display.activity = 1.0f;
    display.activities.add ({ "AMP ENV", juce::Colour (palette::sourceEnvelope) });
    const auto image = draw();
    saveScreenshot (image, "display_sixteen_voices_2x");
    EXPECT_EQ (display.voiceCount, 16);

    juce::MidiBuffer off;
    for (int i = 0; i < 16; ++i)
        off.addEvent (juce::MidiMessage::allNotesOff (1), 0);
    processor.processBlock (buffer, off);
    processor.releaseResources();
}

} // namespace
} // namespace nvx::test
