// Memory banks (".nuvarobank"): an import fills memories, and a recall of each puts it on.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace nvx::fuzz;
    if (! loadFromScratchFile ("input.nuvarobank", data, size,
                               [] (nvx::NuvaroProcessor& p, const juce::File& file) { return p.importMemoryBank (file); }))
        return 0;
    auto& p = processor();
    for (int slot = 0; slot < nvx::NuvaroProcessor::numMemories; ++slot)
    {
        p.recallMemory (slot);
        requireSoundInRange (p);
    }
    restoreStartingState (p);
    return 0;
}
