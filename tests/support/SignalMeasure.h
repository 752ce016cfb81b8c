#pragma once

#include <cstddef>
#include <vector>

namespace nvx::test
{

// Fundamental of a periodic signal from its rising zero crossings (interpolated between
// samples), in Hz; 0 when fewer than two crossings are found. Suits signals with one rising
// crossing per cycle: triangles, saws, squares, filtered tones.
double estimateFrequency (const float* signal, std::size_t length, double sampleRate);
double estimateFrequency (const std::vector<float>& signal, double sampleRate);

double rmsLevel (const float* signal, std::size_t length);
double rmsLevel (const std::vector<float>& signal);

// Cents from reference to measured (positive: measured is sharp).
double centsBetween (double measuredHz, double referenceHz);

} // namespace nvx::test
