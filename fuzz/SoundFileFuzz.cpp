// Sound files (".nuvaro") as a user may pick them.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace nvx::fuzz;
    auto& p = processor();
    const auto file = scratchFileHolding ("input.nuvaro", data, size);
    if (! p.loadSoundFile (file))
    {
        requireUnchanged (p, "a refused sound file changes nothing");
        return 0;
    }
    requireSoundInRange (p);
    restoreStartingState (p);
    return 0;
}
