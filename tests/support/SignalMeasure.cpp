/*
 * Measures pitch and level of a mono signal in plain double arithmetic, keeping no state between
 * calls. The vector overloads pass their data and size to the pointer versions.
 */
#include "SignalMeasure.h"

#include <cmath>

namespace nvx::test
{

double estimateFrequency (const float* signal, std::size_t length, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;

    // A small hysteresis keeps noise around zero from counting twice.
    bool armed = false;
    // Starts disarmed, so a signal that begins at zero counts no crossing until it has dipped
    // below the threshold.
    for (std::size_t i = 1; i < length; ++i)
    {
        if (signal[i - 1] < -1.0e-4f)
            armed = true;
        if (armed && signal[i - 1] < 0.0f && signal[i] >= 0.0f)
        {
            // Straight line between the two samples: -0.25 then 0.75 crosses 0.25 of a sample
            // after i - 1. One value is negative and the other is not, so the divisor cannot be
            // zero.
            const double t = (double) (i - 1) + (double) signal[i - 1] / ((double) signal[i - 1] - (double) signal[i]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
            armed = false;
        }
    }

    if (crossings < 2)
        return 0.0;
    // N crossings enclose N - 1 periods: 11 crossings from 100 to 1100 at 48 kHz give 10 * 48000 /
    // 1000 = 480 Hz.
    return (double) (crossings - 1) * sampleRate / (last - first);
}

double estimateFrequency (const std::vector<float>& signal, double sampleRate)
{
    return estimateFrequency (signal.data(), signal.size(), sampleRate);
}

double rmsLevel (const float* signal, std::size_t length)
{
    if (length == 0)
        return 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < length; ++i)
        sum += (double) signal[i] * (double) signal[i];
    return std::sqrt (sum / (double) length);
}

double rmsLevel (const std::vector<float>& signal) { return rmsLevel (signal.data(), signal.size()); }

// Both frequencies must be above zero; 441 against 440 Hz gives about 3.9 cents.
double centsBetween (double measuredHz, double referenceHz) { return 1200.0 * std::log2 (measuredHz / referenceHz); }

} // namespace nvx::test
