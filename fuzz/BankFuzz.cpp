// Memory banks (".nuvarobank"): an import fills memories, and a recall of each puts it on.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace nvx::fuzz;
    auto& p = processor();
    const auto file = scratchFileHolding ("input.nuvarobank", data, size);
    if (! p.importMemoryBank (file))
    {
        requireUnchanged (p, "a refused bank changes nothing");
        return 0;
    }
    for (int slot = 0; slot < nvx::NuvaroProcessor::numMemories; ++slot)
    {
        p.recallMemory (slot);
        requireSoundInRange (p);
    }
    restoreStartingState (p);
    return 0;
}
