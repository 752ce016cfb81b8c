#pragma once

#include <atomic>

namespace nvx
{

// Values the audio thread publishes after every block for the editor. Fields are
// written one after another, so a reader may mix two consecutive blocks.
struct DisplayFeed
{
    static constexpr int monitorSize = 20;

    // [0..17] modulation totals per destination of the newest held voice, [18] and [19] its LFOs.
    std::atomic<float> voiceMonitor[monitorSize] {};
    std::atomic<float> modWheel { 0.0f };
    std::atomic<float> pitchBend { 0.0f };
    std::atomic<float> outputPeak { 0.0f };
    std::atomic<int> activeVoiceCount { 0 };
    std::atomic<double> songPositionBeats { 0.0 };
    std::atomic<bool> clockRunning { false };
};

} // namespace nvx
