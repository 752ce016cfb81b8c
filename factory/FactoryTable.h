#pragma once

#include "Patch.h"
#include <cstdint>
#include <functional>
#include <vector>

// The built-in sounds: the processor's program list, in program order.
namespace nvx
{

struct FactorySound
{
    const char* name;               // unique, plain ASCII, static storage
    const char* category;           // one of the thirteen category words
    float tempo;                    // BPM at which the recipe's delay time was chosen
    std::function<qor::Patch()> make;
    bool arpOn;
    int32_t arpMode;                // qor::ArpMode
    int32_t arpOctaves;
    int32_t arpRate;                // qor::NoteDivision
    float arpGate;                  // fraction of a step
    float arpSwing;
};

// The whole table, built on first use and never changed afterwards; safe to
// read from any thread once built.
const std::vector<FactorySound>& getFactorySounds();

} // namespace nvx
