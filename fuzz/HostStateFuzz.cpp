// Host states: anything a host may hand to setStateInformation.
#include "FuzzSupport.h"

#include "SafeXml.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace nvx::fuzz;
    auto& p = processor();

    // What the processor takes as a state: a readable block holding a NUVAROX tree.
    const auto xml = nvx::readUntrustedXmlBlock (data, (int) size);
    const bool accepted = xml != nullptr && xml->hasTagName ("NUVAROX");

    p.setStateInformation (data, (int) size);
    if (! accepted)
    {
        requireUnchanged (p, "a refused state changes nothing");
        return 0;
    }
    requireSoundInRange (p);
    restoreStartingState (p);
    return 0;
}
