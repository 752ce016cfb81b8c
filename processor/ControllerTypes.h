#pragma once

#include <cstdint>

namespace nvx
{

// What a bound MIDI source drives: 0..15 recall memory M1..M16, 100 next sound,
// 101 previous sound, 1000 + i parameter row i, -1 nothing.
using ControllerTarget = int;

// A packed MIDI source: (kind << 16) | (channel 0..15 << 8) | number 0..127; -1 none.
using ControllerSource = int;

enum class ControllerSourceKind : int { note = 1, controller = 2, programChange = 3 };

constexpr ControllerTarget nextSoundTarget = 100;
constexpr ControllerTarget previousSoundTarget = 101;
constexpr ControllerTarget firstParameterTarget = 1000;

constexpr ControllerSource makeControllerSource (ControllerSourceKind kind, int channel, int number)
{
    return ((int) kind << 16) | (channel << 8) | number;
}

} // namespace nvx
