#include "TemporaryFolder.h"

namespace nvx::test
{

TemporaryFolder::TemporaryFolder()
    // A random name: test programs run side by side, and a name that is merely free now can be
    // taken by another process before this one creates it.
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                  .getChildFile ("nvx-test-" + juce::Uuid().toString()))
{
    folder.createDirectory();
}

TemporaryFolder::~TemporaryFolder()
{
    folder.deleteRecursively();
}

} // namespace nvx::test
