// The FM lanes' loop for one to four blocks, on SSE2 pairs or AVX quads of doubles.
#include "FmLanes.h"

namespace nvx
{

namespace
{

template <typename Sine>
void runBlocks (FmLanes& s, int32_t blocks, float feedback, int32_t count, float* out, int32_t stride)
{
    switch (blocks)
    {
        case 1: fmLanesRun<1, Sine> (s, feedback, count, out, stride); break;
        case 2: fmLanesRun<2, Sine> (s, feedback, count, out, stride); break;
        case 3: fmLanesRun<3, Sine> (s, feedback, count, out, stride); break;
        default: fmLanesRun<4, Sine> (s, feedback, count, out, stride); break;
    }
}

#if NVX_LANES_AVX
// The whole loop compiled for AVX: flatten inlines the generic helpers into it.
NVX_AVX __attribute__ ((flatten, noinline)) void runBlocksAvx (FmLanes& s, int32_t blocks, float feedback,
                                                                int32_t count, float* out, int32_t stride)
{
    runBlocks<SineOnQuads> (s, blocks, feedback, count, out, stride);
}
#endif

} // namespace

void fmLanesRun (FmLanes& s, int32_t blocks, float feedback, int32_t count, float* out, int32_t stride)
{
#if NVX_LANES_AVX
    if (lanesAvxEnabled())
    {
        runBlocksAvx (s, blocks, feedback, count, out, stride);
        return;
    }
#endif
    runBlocks<SineOnPairs> (s, blocks, feedback, count, out, stride);
}

} // namespace nvx
