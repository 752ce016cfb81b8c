/*
 * Computes the two step-correction tables once each: a double-precision running sum becomes the
 * float residual, which is then repacked as value-and-slope pairs in the order blepAdd reads them.
 */
#include "Blep.h"

#include <cmath>

namespace nvx
{

std::vector<float> buildBlepResidual()
{
    constexpr int points = blepResidualSize - 1;   // the last entry stays 0
    constexpr int centre = blepHalfSpan * blepPointsPerSample;
    const double pi = 3.14159265358979323846;

    // Blackman-windowed sinc at 0.8 of Nyquist over the 32-sample span.
    std::vector<double> impulse ((size_t) points);
    double sum = 0.0;

    for (int i = 0; i < points; ++i)
    {
        const double d = (double) (i - centre) / (double) blepPointsPerSample;
        // At the centre d is 0 and the quotient would be 0/0; 0.8 is its limit.
        const double sinc = i == centre ? 0.8 : std::sin (0.8 * pi * d) / (pi * d);
        const double window = 0.42 + 0.5 * std::cos (pi * d / 16.0) + 0.08 * std::cos (2.0 * pi * d / 16.0);
        impulse[(size_t) i] = sinc * window;
        sum += impulse[(size_t) i];
    }

    // Integrated impulse minus the ideal step.
    std::vector<float> residual ((size_t) blepResidualSize, 0.0f);
    double running = 0.0;

    for (int i = 0; i < points; ++i)
    {
        // Dividing by the sum brings the running total to 1, so the residual ends near 0 after the
        // step.
        running += impulse[(size_t) i] / sum;
        residual[(size_t) i] = (float) (running - (i >= centre ? 1.0 : 0.0));
    }

    return residual;
}

std::vector<BlepTap> buildBlepTaps (const std::vector<float>& residual)
{
    constexpr uint32_t points = 2 * blepHalfSpan * blepPointsPerSample;
    constexpr uint32_t step = blepHalfSpan * blepPointsPerSample - 1;   // the last point before the jump
    std::vector<BlepTap> taps (points);
    for (uint32_t i = 0; i < points; ++i)
    {
        // Point 32767 is near +0.5 and 32768 near -0.5, so a forward slope there would be about
        // -1.
        const float slope = i == step ? residual[i] - residual[i - 1] : residual[i + 1] - residual[i];
        taps[blepTapIndex (i)] = { residual[i], slope };
    }
    return taps;
}

} // namespace nvx
