#pragma once

#include "LiveControls.h"
#include "Patch.h"
#include "SynthEngine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nvx::test
{

// A key held from onSeconds to offSeconds (no note-off when offSeconds < 0).
struct TimedNote
{
    double onSeconds = 0.0;
    double offSeconds = -1.0;
    int32_t note = 60;
    float velocity = 0.8f;
};

struct StereoBuffer
{
    std::vector<float> left, right;
    double sampleRate = 48000.0;

    std::size_t size() const { return left.size(); }
};

struct OfflineSettings
{
    double sampleRate = 48000.0;
    int32_t blockSize = 512;            // the longest block handed to renderEngine
    LiveControls controls {};           // copied into the engine once, before the first block
    bool flushDenormals = true;         // as the processor's audio callback does
};

// One oscillator heard plainly: a triangle on oscillator 1 alone, no drift, no envelope on the
// cutoff, the filter wide open, the amplifier fully open while held.
qor::Patch plainPatch();

// An engine built as the processor builds it, with the patch copied in.
std::unique_ptr<SynthEngine> makeEngine (const qor::Patch& patch, double sampleRate = 48000.0);

// Renders seconds of audio from a fresh engine playing the notes. Notes start and
// end at the sample nearest their times: the render is cut there, note-offs before
// note-ons at the same sample, as the processor cuts its blocks at MIDI events.
StereoBuffer renderOffline (const qor::Patch& patch, const std::vector<TimedNote>& notes, double seconds,
                            const OfflineSettings& settings = {});

// The same on an engine the caller keeps (to inspect it or to continue); note
// times count from the start of this call. Uses the engine's own controls.
StereoBuffer renderOffline (SynthEngine& engine, const std::vector<TimedNote>& notes, double seconds,
                            int32_t blockSize = 512, bool flushDenormals = true);

// 32-bit float stereo WAV; false when the file cannot be written.
bool writeWav (const StereoBuffer& audio, const std::string& path);

// For listening: writes <name>.wav into the folder named by NVX_WAV_DIR when that
// variable is set, and does nothing otherwise.
void writeWavWhenAsked (const StereoBuffer& audio, const std::string& name);

// Level of both channels together between two times, in dB (full scale 0 dB).
double levelDb (const StereoBuffer& audio, double fromSeconds, double toSeconds);

} // namespace nvx::test
