/*
 * Keeps one processor alive for the whole run and gives each input the same ground to start from.
 * The first call that needs it builds a Run, which settles a starting state that survives a
 * restore byte for byte. Inputs are then judged against that state and the soundChanged flag, so
 * an input that changes the sound has to end with restoreStartingState, or the next one is
 * measured wrongly.
 */
#include "FuzzSupport.h"

#include "ParamTable.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace nvx::fuzz
{

namespace
{

juce::File scratchFolder()
{
    static const juce::File folder = []
    {
        // Time plus a random number keeps fuzz processes running side by side out of each other's
        // folder.
        auto f = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("nvx-fuzz-" + juce::String (juce::Time::currentTimeMillis()) + "-"
                                    + juce::String (juce::Random::getSystemRandom().nextInt()));
        f.createDirectory();
        return f;
    }();
    return folder;
}

struct Run
{
    Run()
    {
        // Set before the processor exists, since getControllerMapFile otherwise falls back to the
        // user's own folder.
        NuvaroProcessor::setControllerMapFileOverride (scratchFolder().getChildFile ("Controlador.xml"));
        p = std::make_unique<NuvaroProcessor>();
        // Two memories are enough to see one overwritten; a small state keeps every input quick.
        for (int slot = 0; slot < NuvaroProcessor::numMemories; ++slot)
            if (slot != 0 && slot != 5)
                p->memories[(size_t) slot] = MemorySlot {};
        // A state read back may differ in the last bit of a skewed parameter: start from the
        // state that a restore gives back unchanged.
        starting = stateOf (*p);
        // Stops at the first state that reads back identical; otherwise the latest reading becomes
        // the next candidate, for at most four rounds.
        for (int round = 0; round < 4; ++round)
        {
            p->setStateInformation (starting.getData(), (int) starting.getSize());
            const auto again = stateOf (*p);
            if (again == starting)
                break;
            starting = again;
        }
        p->soundChanged.exchange (false);
    }

    ~Run()
    {
        // The processor goes before the folder, because a late getControllerMapFile would create
        // the folder again.
        p.reset();
        scratchFolder().deleteRecursively();
    }

    // Declared first, so JUCE is up before the processor is made and outlives it.
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<NuvaroProcessor> p;
    juce::MemoryBlock starting;
};

Run& run()
{
    static Run instance;
    return instance;
}

} // namespace

NuvaroProcessor& processor() { return *run().p; }

const juce::MemoryBlock& startingState() { return run().starting; }

juce::MemoryBlock stateOf (NuvaroProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

void restoreStartingState (NuvaroProcessor& p)
{
    const auto& state = startingState();
    p.setStateInformation (state.getData(), (int) state.getSize());
    p.soundChanged.exchange (false);
    require (stateOf (p) == state, "the starting state comes back");
}

juce::File scratchFileHolding (const char* name, const uint8_t* data, size_t size)
{
    const auto file = scratchFolder().getChildFile (name);
    // Zero bytes delete the file, so an empty input never meets the previous input's contents.
    file.replaceWithData (data, size);
    return file;
}

void require (bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf (stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

void requireSoundInRange (NuvaroProcessor& p)
{
    for (const auto& spec : qor::getParamSpecs())
    {
        const auto* raw = p.parameters.getRawParameterValue (spec.id);
        require (raw != nullptr, "every parameter exists");
        const float value = raw->load();
        // NaN compares false with both limits, hence the separate finite test; the limits
        // themselves are allowed.
        if (! std::isfinite (value) || value < spec.minValue || value > spec.maxValue)
        {
            std::fprintf (stderr, "parameter %s = %g outside %g..%g\n", spec.id, (double) value,
                          (double) spec.minValue, (double) spec.maxValue);
            require (false, "every parameter inside its range");
        }
    }

    const juce::SpinLock::ScopedLockType lock (p.performanceLock);
    for (const auto& step : p.steps)
        require (std::isfinite (step.vel) && std::isfinite (step.gate), "steps are finite");
    require (p.chordIntervals.size() <= (size_t) NuvaroProcessor::maxChordNotes, "at most 16 chord intervals");
    for (const int interval : p.chordIntervals)
        require (interval >= -36 && interval <= 36, "chord intervals within three octaves");
}

void requireUnchanged (NuvaroProcessor& p, const char* what)
{
    // The flag also catches a change that was undone again, which equal states would hide.
    require (! p.soundChanged.load(), what);
    require (stateOf (p) == startingState(), what);
}

} // namespace nvx::fuzz
