#include "EnginePair.h"

#include "SharedTables.h"
#include "SynthEngine.h"

#include <algorithm>

namespace nvx
{

EnginePair::EnginePair() = default;
EnginePair::~EnginePair() = default;

void EnginePair::prepareToPlay (float sampleRate, int32_t maxBlockSize)
{
    prepareSharedTables();   // else the first note would build them on the audio thread

    for (auto& engine : engines)
    {
        auto fresh = std::make_unique<SynthEngine> (sampleRate);
        engine = std::move (fresh);     // the old engine goes only once the new one stands
    }

    current = 0;
    noteOwners.clear();
    noteOwners.reserve ((size_t) noteOwnerCapacity);
    const auto scratchCapacity = (size_t) std::max (maxBlockSize, minScratchSamples);
    scratchLeft.reserve (scratchCapacity);
    scratchRight.reserve (scratchCapacity);
}

bool EnginePair::isSounding (int32_t engineIndex) const
{
    const auto& engine = engines[engineIndex & 1];
    if (engine == nullptr)
        return false;
    for (const auto& voice : engine->voices)
        if (voice.ampEnv.stage != EnvStage::idle)
            return true;
    return false;
}

void EnginePair::renderEnginePair (float* left, float* right, int32_t numSamples)
{
    if (engines[current] == nullptr)
    {
        std::fill (left, left + std::max (numSamples, 0), 0.0f);
        std::fill (right, right + std::max (numSamples, 0), 0.0f);
        return;
    }

    engines[current]->renderEngine (left, right, numSamples);

    // A silent previous engine is not rendered at all: its clock and effect tails stand still.
    const int32_t other = 1 - current;
    if (numSamples < 1 || ! isSounding (other))
        return;

    // In slices of the scratch reserved at prepare: a block longer than the one prepared for
    // then allocates nothing either.
    const auto slice = (int32_t) std::max<std::size_t> (std::min (scratchLeft.capacity(), scratchRight.capacity()), 1);
    for (int32_t start = 0; start < numSamples; start += slice)
    {
        const int32_t length = std::min (slice, numSamples - start);
        scratchLeft.resize ((size_t) length);
        scratchRight.resize ((size_t) length);
        engines[other]->renderEngine (scratchLeft.data(), scratchRight.data(), length);
        for (int32_t i = 0; i < length; ++i)
        {
            left[start + i] += scratchLeft[(size_t) i];
            right[start + i] += scratchRight[(size_t) i];
        }
    }
}

void EnginePair::swapEngines()
{
    const int32_t next = 1 - current;
    if (engines[next] != nullptr)
    {
        if (isSounding (next))
            engines[next]->releaseAllVoices();
        // The new sound starts at its own levels, not gliding from those of two sounds ago.
        engines[next]->startGlidesAfresh();
    }
    current = next;
}

bool EnginePair::startNote (int32_t note, float velocity)
{
    // A note that cannot be remembered could not be ended on its own engine: not started.
    if (engines[current] == nullptr || noteOwners.size() >= (size_t) noteOwnerCapacity)
        return false;

    engines[current]->noteOn (note, velocity);
    noteOwners.push_back ({ note, current });
    return true;
}

void EnginePair::endNote (int32_t note)
{
    const auto owner = std::find_if (noteOwners.begin(), noteOwners.end(), [note] (const NoteOwner& o) { return o.note == note; });
    if (owner != noteOwners.end())
    {
        const int32_t engineIndex = owner->engineIndex & 1;
        noteOwners.erase (owner);
        if (engines[engineIndex] != nullptr)
            engines[engineIndex]->noteOff (note);
        return;
    }

    if (engines[current] != nullptr)
        engines[current]->noteOff (note);
}

void EnginePair::releaseAllNotes()
{
    for (auto& engine : engines)
        if (engine != nullptr)
            engine->releaseAllVoices();
    noteOwners.clear();
}

} // namespace nvx
