// Sound files (".nuvaro") as a user may pick them.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace nvx::fuzz;
    if (! loadFromScratchFile ("input.nuvaro", data, size,
                               [] (nvx::NuvaroProcessor& p, const juce::File& file) { return p.loadSoundFile (file); }))
        return 0;
    requireSoundInRange (processor());
    restoreStartingState (processor());
    return 0;
}
