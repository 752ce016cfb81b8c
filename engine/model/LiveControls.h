#pragma once

namespace nvx
{

// Performance values that are not part of the sound. The processor keeps the master copy and
// copies it whole into both engines before every rendered piece; the engine advances its own
// song position while it renders.
struct LiveControls
{
    float modWheel = 0.0f;              // 0..1
    float aftertouch = 0.0f;            // channel or polyphonic pressure, 0..1
    float pitchBend = 0.0f;             // -1..1
    double songPositionBeats = 0.0;     // beat of the first sample of the piece being rendered
    float beatsPerSecond = 2.0f;
};

} // namespace nvx
