/*
 * Measures rendered audio in two ways: through windowed spectra and through plain sample loops.
 * The pitch searches first find a peak bin with a zero-padded FFT, then narrow it down by
 * evaluating the transform at freely chosen frequencies between the neighbouring bins. Level
 * readings of a single component use that same direct evaluation, so they do not depend on where
 * the bins fall.
 */
#include "Measure.h"

#include <algorithm>
#include <cmath>

namespace nvx::test
{
namespace
{
constexpr double pi = 3.14159265358979323846;

double windowAt (Window window, size_t i, size_t n)
{
    // Divides by n, not n - 1, which makes the window periodic over the signal's length.
    const double x = 2.0 * pi * (double) i / (double) n;
    switch (window)
    {
        case Window::hann:           return 0.5 - 0.5 * std::cos (x);
        case Window::blackmanHarris: return 0.35875 - 0.48829 * std::cos (x) + 0.14128 * std::cos (2 * x)
                                            - 0.01168 * std::cos (3 * x);
        case Window::rectangular:    break;
    }
    return 1.0;
}

size_t nextPowerOfTwo (size_t n)
{
    // 1000 gives 1024, 1024 stays 1024, and 0 gives 1.
    size_t p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

// A signal with its Hann window applied once, so that the transform can be
// evaluated at many frequencies cheaply.
struct Windowed
{
    explicit Windowed (const std::vector<float>& x) : samples (x.size())
    {
        for (size_t i = 0; i < x.size(); ++i)
        {
            const double w = windowAt (Window::hann, i, x.size());
            samples[i] = w * (double) x[i];
            windowSum += w;
        }
    }

    // Amplitude of the component at a frequency in cycles per sample.
    double magnitude (double cyclesPerSample) const
    {
        const std::complex<double> step = std::polar (1.0, -2.0 * pi * cyclesPerSample);
        std::complex<double> rotor (1.0, 0.0), sum (0.0, 0.0);

        for (size_t i = 0; i < samples.size(); ++i)
        {
            sum += samples[i] * rotor;
            rotor *= step;
            // Repeated multiplication lets rounding errors build up in the rotor, so it is
            // computed afresh after every 1024 samples.
            if ((i & 1023) == 1023)
                rotor = std::polar (1.0, -2.0 * pi * cyclesPerSample * (double) (i + 1));
        }

        // A real sine of amplitude A splits into two halves at plus and minus its frequency, each
        // summing to A / 2 times the window sum; the factor 2 brings A back. A constant offset
        // read at 0 Hz therefore comes out doubled.
        return 2.0 * std::abs (sum) / windowSum;
    }

    std::vector<double> samples;
    double windowSum = 0.0;
};

// Golden-section search for the magnitude maximum in [lo, hi] (cycles per sample).
double refinePeak (const std::vector<float>& x, double lo, double hi)
{
    // The range must hold a single maximum, since each step throws away the part beyond the lower
    // probe.
    const Windowed signal (x);
    // About 0.618, whose square is 1 minus itself; that is why one of the two probes can be reused
    // after each step and only one new magnitude is needed.
    const double ratio = (std::sqrt (5.0) - 1.0) / 2.0;
    double a = lo, b = hi;
    double c = b - ratio * (b - a), d = a + ratio * (b - a);
    double fc = signal.magnitude (c), fd = signal.magnitude (d);

    for (int i = 0; i < 60 && b - a > 1.0e-12; ++i)
    {
        if (fc > fd)
        {
            b = d; d = c; fd = fc;
            c = b - ratio * (b - a); fc = signal.magnitude (c);
        }
        else
        {
            a = c; c = d; fc = fd;
            d = a + ratio * (b - a); fd = signal.magnitude (d);
        }
    }

    return 0.5 * (a + b);
}

} // namespace

void fft (std::vector<std::complex<double>>& x)
{
    const size_t n = x.size();

    // Puts the samples in bit-reversed order, with j counting as i does but from the top bit down.
    // For n = 8, i = 1 gives j = 4 and i = 3 gives j = 6.
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        // Swaps each pair once; without the test the second visit would undo the first.
        if (i < j)
            std::swap (x[i], x[j]);
    }

    // Joins transforms of half the length into ones of length len, doubling until the whole array
    // is one transform.
    for (size_t len = 2; len <= n; len <<= 1)
    {
        for (size_t k = 0; k < len / 2; ++k)
        {
            const std::complex<double> w = std::polar (1.0, -2.0 * pi * (double) k / (double) len);
            for (size_t start = 0; start < n; start += len)
            {
                const std::complex<double> t = w * x[start + k + len / 2];
                x[start + k + len / 2] = x[start + k] - t;
                x[start + k] += t;
            }
        }
    }
}

std::vector<double> powerSpectrum (const std::vector<float>& x, size_t fftSize, Window window)
{
    std::vector<std::complex<double>> bins (fftSize);
    // The window spans the signal, not the padded length, so it falls towards zero where the
    // padding begins.
    for (size_t i = 0; i < x.size() && i < fftSize; ++i)
        bins[i] = windowAt (window, i, x.size()) * (double) x[i];

    fft (bins);

    // The input is real, so the upper half of the bins only mirrors the lower one.
    std::vector<double> power (fftSize / 2 + 1);
    for (size_t k = 0; k < power.size(); ++k)
        power[k] = std::norm (bins[k]);
    return power;
}

double amplitudeAt (const std::vector<float>& x, double hz, double sampleRate)
{
    return Windowed (x).magnitude (hz / sampleRate);
}

double peakFrequencyHz (const std::vector<float>& x, double sampleRate, double loHz, double hiHz)
{
    // Doubling after rounding up puts the bins at most half as far apart as the signal's own
    // length would: 1000 samples give 2048 bins.
    const size_t size = nextPowerOfTwo (x.size()) * 2;
    const auto power = powerSpectrum (x, size, Window::hann);
    const double binHz = sampleRate / (double) size;

    // Both limits keep off the ends of the spectrum, so the best bin has a neighbour on each side
    // to bound the refinement.
    const size_t first = std::max<size_t> (1, (size_t) std::ceil (loHz / binHz));
    const size_t last = std::min (power.size() - 2, (size_t) std::floor (hiHz / binHz));
    size_t best = first;
    for (size_t k = first; k <= last; ++k)
        if (power[k] > power[best])
            best = k;

    // Bin over size is cycles per sample, which the sample rate turns into Hz.
    return refinePeak (x, ((double) best - 1.0) / (double) size, ((double) best + 1.0) / (double) size) * sampleRate;
}

double fundamentalHz (const std::vector<float>& x, double sampleRate, double minHz)
{
    const size_t size = nextPowerOfTwo (x.size()) * 2;
    const auto power = powerSpectrum (x, size, Window::hann);
    const double binHz = sampleRate / (double) size;
    const size_t first = std::max<size_t> (2, (size_t) std::ceil (minHz / binHz));

    double strongest = 0.0;
    for (size_t k = first; k + 1 < power.size(); ++k)
        strongest = std::max (strongest, power[k]);

    // The first local peak going upwards wins, even if a harmonic is stronger. A power ratio of
    // 0.01 is 20 dB, which passes over the Hann window's side lobes, about 31 dB down.
    for (size_t k = first; k + 1 < power.size(); ++k)
        if (power[k] >= 0.01 * strongest && power[k] >= power[k - 1] && power[k] >= power[k + 1])
            return refinePeak (x, ((double) k - 1.0) / (double) size, ((double) k + 1.0) / (double) size) * sampleRate;

    return 0.0;
}

double inharmonicLevelDb (const std::vector<float>& x, double sampleRate, double f0, double maxHz)
{
    // Padding to the next power of two stretches the main lobe by less than twice, so its 4 bins
    // each side stay within the 8 guard bins.
    const size_t size = nextPowerOfTwo (x.size());
    const auto power = powerSpectrum (x, size, Window::blackmanHarris);
    const double binHz = sampleRate / (double) size;
    const double guardBins = 8.0;   // the Blackman-Harris main lobe is 4 bins each side

    double harmonic = 0.0, other = 0.0;
    for (size_t k = 1; k < power.size() && (double) k * binHz <= maxHz; ++k)
    {
        const double hz = (double) k * binHz;
        // At least the first harmonic, so content near 0 Hz counts as inharmonic: with f0 = 100, a
        // bin at 30 Hz is compared with 100, not 0.
        const double nearest = std::max (1.0, std::round (hz / f0)) * f0;
        (std::fabs (hz - nearest) / binHz <= guardBins ? harmonic : other) += power[k];
    }

    // The floor keeps the logarithm finite when nothing lies outside the harmonics.
    return 10.0 * std::log10 (std::max (other, 1.0e-300) / harmonic);
}

double centsBetween (double hz, double referenceHz)
{
    return 1200.0 * std::log2 (hz / referenceHz);
}

double rms (const std::vector<float>& x, size_t from)
{
    double sum = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        sum += (double) x[i] * x[i];
    // A start at or past the end gives 0 instead of a division by zero.
    return x.size() > from ? std::sqrt (sum / (double) (x.size() - from)) : 0.0;
}

double peakAbs (const std::vector<float>& x, size_t from)
{
    double peak = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        peak = std::max (peak, (double) std::fabs (x[i]));
    return peak;
}

double toDb (double gain)
{
    return 20.0 * std::log10 (gain);
}

double noteHz (double note)
{
    // Twelve notes double the frequency: 81 gives 880 Hz.
    return 440.0 * std::pow (2.0, (note - 69.0) / 12.0);
}

double sineGainDb (const std::function<float (float)>& process, double hz, double sampleRate, double amplitude,
                   double seconds)
{
    const size_t total = (size_t) (seconds * sampleRate);
    // By default at 48 kHz, 24000 samples settle and 24000 are measured.
    const size_t settle = total / 2;
    std::vector<float> out;
    out.reserve (total - settle);

    for (size_t i = 0; i < total; ++i)
    {
        const float y = process ((float) (amplitude * std::sin (2.0 * pi * hz * (double) i / sampleRate)));
        if (i >= settle)
            out.push_back (y);
    }

    return toDb (amplitudeAt (out, hz, sampleRate) / amplitude);
}


double estimateFrequency (const float* signal, std::size_t length, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;

    // A small hysteresis keeps noise around zero from counting twice.
    bool armed = false;
    for (std::size_t i = 1; i < length; ++i)
    {
        if (signal[i - 1] < -1.0e-4f)
            armed = true;
        if (armed && signal[i - 1] < 0.0f && signal[i] >= 0.0f)
        {
            // Where the straight line between the two samples meets zero: from -0.2 to 0.3 it is
            // 0.4 of a sample after the first.
            const double t = (double) (i - 1) + (double) signal[i - 1] / ((double) signal[i - 1] - (double) signal[i]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
            // The signal must fall below -0.0001 again before another crossing counts.
            armed = false;
        }
    }

    if (crossings < 2)
        return 0.0;
    // The crossings enclose one period fewer than their number: 11 of them over 1000 samples at 48
    // kHz give 10 * 48000 / 1000 = 480 Hz.
    return (double) (crossings - 1) * sampleRate / (last - first);
}

double estimateFrequency (const std::vector<float>& signal, double sampleRate)
{
    return estimateFrequency (signal.data(), signal.size(), sampleRate);
}

} // namespace nvx::test
