/*
 * Forces both tables into being by calling their getters and discarding the results.
 */
#include "SharedTables.h"

#include "Blep.h"
#include "Wavetables.h"

namespace nvx
{

void prepareSharedTables()
{
    getBlepTaps();
    getWavetableBank();
}

} // namespace nvx
