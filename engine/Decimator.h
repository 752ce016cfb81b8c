#pragma once

#include <cmath>

namespace nvx
{

constexpr int decimatorTapCount = 127;

// Blackman-windowed sinc cut at 0.43 of the voice rate's Nyquist frequency (about
// 20.6 kHz for a 48 kHz output), normalised to unity gain at DC. Single precision
// throughout, so the taps are the same wherever they are built.
inline void makeDecimatorTaps (float (&taps)[decimatorTapCount])
{
    constexpr float pi = 3.14159265358979f;
    float sum = 0.0f;
    for (int n = 0; n < decimatorTapCount; ++n)
    {
        const int k = n - 63;
        const float sinc = k == 0 ? 0.43f : std::sin (1.3508849f * (float) k) / (pi * (float) k);
        const float window = 0.42f - 0.5f * std::cos (2.0f * pi * (float) n / 126.0f)
                             + 0.08f * std::cos (4.0f * pi * (float) n / 126.0f);
        taps[n] = sinc * window;
        sum += taps[n];
    }
    for (auto& t : taps)
        t /= sum;
}

// history is circular with oldest at index `oldest`: tap 0 meets the oldest sample,
// tap 126 the newest. Split in two straight runs so the compiler can vectorise them.
inline float decimatorOutput (const float (&taps)[decimatorTapCount], const float (&history)[decimatorTapCount],
                              int oldest)
{
    const int firstRun = decimatorTapCount - oldest;
    float sum = 0.0f;
    for (int i = 0; i < firstRun; ++i)
        sum += taps[i] * history[oldest + i];
    for (int i = firstRun; i < decimatorTapCount; ++i)
        sum += taps[i] * history[i - firstRun];
    return sum;
}

} // namespace nvx
