// The run-time choice of the AVX series paths.
#include "LanesAvx.h"

namespace nvx
{

namespace
{

bool processorHasAvx()
{
#if NVX_LANES_AVX
    __builtin_cpu_init();   // may run before the constructor that fills in the processor's features
    return __builtin_cpu_supports ("avx") != 0;   // also asks whether the system saves the AVX registers
#else
    return false;
#endif
}

const bool hasAvx = processorHasAvx();
bool avxEnabled = hasAvx;

} // namespace

bool lanesAvxEnabled() { return avxEnabled; }

void setLanesAvxEnabled (bool on) { avxEnabled = on && hasAvx; }

} // namespace nvx
