// Prints one hash per factory sound of a chord rendered through the engine (16 keys held,
// then released into the effect tails), so that a change meant to keep every sample can be
// checked against the build before it: run it before and after and compare the lists.
//
//   nvx_sound_hashes [first-last] [sse2]
//
// "sse2" switches the AVX series paths off, so that both paths can be checked.
#include "SampleHash.h"
#include "FactoryTable.h"
#include "LanesAvx.h"
#include "SharedTables.h"
#include "SynthEngine.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>
#include <xmmintrin.h>

namespace
{

constexpr float sampleRate = 48000.0f;
constexpr int blockSize = 512;

uint64_t soundHash (qor::Patch patch)
{
    patch.mono = false;   // all sixteen keys sound
    nvx::SynthEngine engine (sampleRate);
    engine.patch = patch;
    engine.controls.modWheel = 0.4f;
    engine.controls.aftertouch = 0.2f;

    std::vector<float> left (blockSize), right (blockSize);
    SampleHash hash;
    for (int block = 0; block < 60; ++block)
    {
        if (block == 0)
            for (int i = 0; i < 16; ++i)
                engine.noteOn (36 + 3 * i, 0.3f + 0.04f * (float) i);
        if (block == 30)
            for (int i = 0; i < 16; ++i)
                engine.noteOff (36 + 3 * i);
        const int n = block % 3 == 0 ? blockSize : 100 + 37 * (block % 5);   // long and odd blocks
        engine.renderEngine (left.data(), right.data(), n);
        hash.add (left.data(), n);
        hash.add (right.data(), n);
    }
    return hash.value;
}

} // namespace

int main (int argc, char** argv)
{
    _mm_setcsr (_mm_getcsr() | 0x8040);   // flush denormals, as the processor's audio callback does
    nvx::prepareSharedTables();
    const auto& sounds = nvx::getFactorySounds();
    int first = 0, last = (int) sounds.size() - 1;
    for (int a = 1; a < argc; ++a)
    {
        if (std::strcmp (argv[a], "sse2") == 0)
            nvx::setLanesAvxEnabled (false);
        else if (std::sscanf (argv[a], "%d-%d", &first, &last) < 2)
            last = first;
    }
    for (int row = first; row <= last && row < (int) sounds.size(); ++row)
        std::printf ("%3d %016llx\n", row, (unsigned long long) soundHash (sounds[(size_t) row].make()));
    return 0;
}
