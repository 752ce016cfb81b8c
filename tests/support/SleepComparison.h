#pragma once

#include "OfflineRender.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nvx::test
{

// Two engines on one Patch, one allowed to sleep through silence and one kept awake, rendered
// side by side: every render is compared bit for bit and the first differing sample is a
// test failure.
class SleepingAndAwake
{
public:
    explicit SleepingAndAwake (const qor::Patch& patch);

    void render (const std::vector<TimedNote>& notes, double seconds, const std::string& what);

    // Silence, second by second, until the sleeping engine has slept through a whole second;
    // a failure when it has not within limitSeconds.
    void renderUntilAsleep (const std::string& what, double limitSeconds = 90.0);

    // The same change to both Patches.
    void change (const std::function<void (qor::Patch&)>& edit);

    std::unique_ptr<SynthEngine> sleeping, awake;
};

} // namespace nvx::test
