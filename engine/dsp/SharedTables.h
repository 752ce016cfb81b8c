#pragma once

// Builds the process-wide tables of the engine (the band-limited step residual
// and the wavetable bank) so that no first note pays for them on the audio
// thread. Call before audio starts, e.g. when the processor is constructed;
// later calls return at once, and a table that was never prepared is still
// built by its first user.
namespace nvx
{
void prepareSharedTables();
}
