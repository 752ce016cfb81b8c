#pragma once

#include <juce_core/juce_core.h>

namespace nvx::test
{

// A fresh, empty folder under the system's temporary folder, deleted with everything in it
// when the object goes. Tests write user files here instead of the real user folder.
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder (const TemporaryFolder&) = delete;
    TemporaryFolder& operator= (const TemporaryFolder&) = delete;

    const juce::File& get() const { return folder; }

private:
    juce::File folder;
};

} // namespace nvx::test
