// The modulation rings around the knobs and the glow of the section of the strongest one.
#include "Panel.h"

#include "NuvaroProcessor.h"
#include "Palette.h"
#include "ValueTexts.h"

#include <cmath>

namespace nvx
{

namespace
{

// Sizes the per-destination arrays, so valid destinations run from 1 to 17. Index 0 means no
// destination and is never filled.
constexpr int numDestinations = 18;
constexpr int cutoffDestination = 9;
constexpr int lfo1Source = 1;
constexpr int modWheelSource = 6;
constexpr float ringStep = 0.004f;      // ring ends closer than this count as unchanged

// The knobs whose parameter a live modulation moves, and by which destination.
struct RingDestination
{
    const char* parameterId;
    int destination;
};

// Several knobs may share one destination: both index knobs use 7 and both position knobs use 8,
// so they take the same offset and source.
constexpr RingDestination ringDestinations[] = {
    { "o1shape", 4 }, { "o2shape", 5 }, { "pwm", 6 },     { "fm1index", 7 }, { "fm2index", 7 },
    { "wt1pos", 8 },  { "wt2pos", 8 },  { "cutoff", 9 },  { "res", 10 },     { "drive", 11 },
    { "noise", 16 },  { "o2lvl", 17 },  { "lfo1rate", 14 }, { "lfo2rate", 15 },
};

// A linear search by parameter id. The 0 for an id that is not in the table tells
// updateModulationRings that the knob takes no ring.
int destinationOf (const juce::String& parameterId)
{
    for (const auto& row : ringDestinations)
        if (parameterId == row.parameterId)
            return row.destination;
    return 0;
}

// Cutoff and the LFO rates are modulated in octaves; the others in their own units.
bool inOctaves (int destination) { return destination == 9 || destination == 14 || destination == 15; }

// Works back from the exact ARGB value to a caption, so a source colour without a case here reads
// "ENV".
juce::String glowLabelFor (juce::Colour colour)
{
    switch (colour.getARGB())
    {
        case palette::sourceLfo: return "LFO";
        case palette::sourceWheel: return "MOD WHEEL";
        case palette::sourceVelocity: return "VELOCITY";
        case palette::sourceAftertouch: return "AFTERTOUCH";
        default: return "ENV";
    }
}

} // namespace

// Runs on each tick. It first finds the strongest matrix slot per destination, then works out each
// knob's ring, and finally the section glows, which depend on the knobs' results.
void Panel::updateModulationRings()
{
    // An unknown parameter id reads as 0, which the code below takes as an unused slot or no
    // amount.
    auto raw = [this] (const juce::String& id)
    {
        auto* value = parameters.getRawParameterValue (id);
        return value != nullptr ? value->load() : 0.0f;
    };
    auto& feed = processor.displayFeed;

    // The strongest matrix slot of each destination; the first slot wins a tie.
    float best[numDestinations] {};
    int bestSource[numDestinations] {};
    bool lfo1InMatrix = false;
    for (int k = 1; k <= 8; ++k)
    {
        const auto slot = juce::String (k);
        const int s = (int) raw ("m" + slot + "src");
        const int d = (int) raw ("m" + slot + "dst");
        const float a = std::abs (raw ("m" + slot + "amt"));
        // The comparison is strict and best starts at 0, so a slot with amount 0 never becomes a
        // source. Amounts count without their sign: -0.6 beats 0.5. The bound on d protects the
        // two arrays.
        if (s > 0 && d > 0 && d < numDestinations && a > best[d])
        {
            best[d] = a;
            bestSource[d] = s;
        }
        lfo1InMatrix = lfo1InMatrix || (s == lfo1Source && a > 0.001f);
    }

    const float e = raw ("lfo1filt");
    const float lfo = feed.voiceMonitor[18].load();
    const bool sounding = feed.activeVoiceCount.load() > 0;
    const float wheelPosition = feed.modWheel.load();
    // Cleared before the knobs are visited, so a section whose modulation has ended loses its
    // glow. Nothing is repainted yet, because the comparison with lastGlow comes last.
    for (auto& section : sections)
    {
        section.glowColour = {};
        section.glowLabel = {};
    }
    float sectionBest[32] {};

    for (auto& knobPointer : knobs)
    {
        auto& knob = *knobPointer;
        juce::Colour colour;
        float from = 0.0f, to = 0.0f;

        // A knob counts as shown only if it and every parent up to this panel are visible. The
        // walk must also end at the panel: a knob outside it ends at null and is not shown.
        bool shown = true;
        const juce::Component* c = &knob;
        for (; c != nullptr && c != this; c = c->getParentComponent())
            shown = shown && c->isVisible();
        shown = shown && c == this;

        const int destination = knob.parameter != nullptr ? destinationOf (knob.parameterId) : 0;
        if (sounding && shown && destination > 0)
        {
            const float o = feed.voiceMonitor[destination].load();
            const float f = lfo * e;
            int source = 0;
            float u = o;
            // The LFO's direct cutoff amount takes the ring once it is at least half the monitored
            // offset. With o = 1.0, f = 0.5 wins and u becomes 1.5, while f = 0.4 leaves the
            // choice to the matrix slots.
            if (destination == cutoffDestination && e > 0.001f && std::abs (f) >= std::abs (o) * 0.5f)
            {
                source = lfo1Source;
                u = o + f;
            }
            else
            {
                source = bestSource[destination];
                // With no matrix slot found, a raised wheel is taken as the source; otherwise
                // source stays 0 and no ring is drawn.
                if (source == 0 && wheelPosition > 0.01f)
                    source = modWheelSource;
            }

            if (std::abs (u) >= 0.0001f && source > 0)
            {
                const auto& range = knob.parameter->getNormalisableRange();
                const float normalised = juce::jlimit (0.0f, 1.0f, knob.parameter->getValue());
                const float base = range.snapToLegalValue (range.convertFrom0to1 (normalised));
                // For example, a cutoff of 1000 with u = 1 moves to 2000, and with u = -1 to 500.
                // The limit that follows keeps the value inside the range before it is converted
                // back to 0..1.
                float moved = inOctaves (destination) ? base * std::exp2 (u) : base + u;
                moved = juce::jlimit (range.start, range.end, moved);
                from = knob.parameter->getValue();
                to = juce::jlimit (0.0f, 1.0f, range.convertTo0to1 (moved));
                colour = sourceColour (source);
            }
        }

        auto& ring = knob.lnf;
        // A default colour is transparent, which here stands for no modulation found.
        if (! colour.isTransparent() && std::abs (to - from) > ringStep)
        {
            // Compared with the values last stored for drawing, not with the previous tick, so a
            // slow drift still repaints once it adds up to ringStep.
            const bool same = ring.ringActive && std::abs (from - ring.ringFrom) < ringStep
                              && std::abs (to - ring.ringTo) < ringStep && colour == ring.ringColour;
            if (! same)
            {
                ring.ringActive = true;
                ring.ringFrom = from;
                ring.ringTo = to;
                ring.ringColour = colour;
                knob.repaintRing();
            }
        }
        else if (ring.ringActive)
        {
            ring.ringActive = false;
            ring.ringFrom = from;
            ring.ringTo = to;
            ring.ringColour = colour;
            knob.repaintRing();
        }

        if (! colour.isTransparent())
            for (size_t j = 0; j < sections.size() && j < 32; ++j)
            {
                // The section takes the colour of its knob with the widest ring. The strict
                // comparison means a knob that does not move gives no glow, and the first one wins
                // a tie.
                auto& section = sections[j];
                if (std::find (section.knobs.begin(), section.knobs.end(), &knob) != section.knobs.end()
                    && std::abs (to - from) > sectionBest[j])
                {
                    sectionBest[j] = std::abs (to - from);
                    section.glowColour = colour;
                    section.glowLabel = glowLabelFor (colour);
                }
            }
    }

    // Runs after the knob loop on purpose: it replaces whatever glow the knobs gave the LFO 1
    // section.
    if (sounding && (e > 0.001f || lfo1InMatrix))
        for (auto& section : sections)
            if (section.title == "LFO 1")
            {
                section.glowColour = juce::Colour (palette::lfoCyan);
                section.glowLabel = "ON";
            }

    // The glow reaches 16 points beyond its box.
    lastGlow.resize (sections.size(), 0);
    for (size_t j = 0; j < sections.size(); ++j)
    {
        const auto argb = sections[j].glowColour.getARGB();
        if (argb != lastGlow[j])
        {
            lastGlow[j] = argb;
            const auto& a = sections[j].area;
            repaint (a.getX() - 16, a.getY() - 16, juce::jmax (0, a.getWidth() + 32), juce::jmax (0, a.getHeight() + 32));
        }
    }
}

} // namespace nvx
