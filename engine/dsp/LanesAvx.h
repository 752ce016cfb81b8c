#pragma once

#include "Lanes.h"

// Double-precision series of four lanes in one AVX register instead of two SSE2 pairs. The
// AVX code is chosen at run time (lanesAvxEnabled, once per call of a whole loop) and lives in
// functions marked NVX_AVX only; generic inline helpers may be inlined into those, never the
// other way round. Plain multiplies, adds and subtractions only (AVX has no fused multiply-add),
// so each lane gives the bits of the SSE2 path. Left out of Windows builds, where the
// compiler cannot keep the stack aligned for 32-byte spills.
#if NVX_LANES_SSE2 && ! defined(_WIN32) && defined(__GNUC__)
#include <immintrin.h>
#define NVX_LANES_AVX 1
#define NVX_AVX __attribute__ ((target ("avx")))
#endif

namespace nvx
{

// Whether the AVX paths run: the processor has AVX and they are not switched off.
bool lanesAvxEnabled();

// Switches the AVX paths off (tests compare them with the SSE2 paths) or on again where the
// processor has AVX. Not while anything renders.
void setLanesAvxEnabled (bool on);

} // namespace nvx
