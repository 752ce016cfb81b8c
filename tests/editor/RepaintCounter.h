#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace nvx::test
{

// Counts the repaints that reach a component, its children's included (each arrives as an
// area in the component's coordinates). It takes the place of the component's cached image,
// which owns it, and lets no repaint travel further up.
class RepaintCounter : public juce::CachedComponentImage
{
public:
    static RepaintCounter& attachTo (juce::Component& component)
    {
        auto* counter = new RepaintCounter();
        component.setCachedComponentImage (counter);
        return *counter;
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        areas.push_back ({ 0, 0, 1 << 20, 1 << 20 });
        return false;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return false;
    }
    void releaseResources() override {}

    // Repaints that touched the rectangle.
    int countWithin (juce::Rectangle<int> r) const
    {
        int n = 0;
        for (const auto& a : areas)
            n += a.intersects (r);
        return n;
    }
    int count() const { return (int) areas.size(); }
    void reset() { areas.clear(); }

    std::vector<juce::Rectangle<int>> areas;
};

} // namespace nvx::test
