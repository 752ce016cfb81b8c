#pragma once

#include <complex>
#include <cstddef>
#include <functional>
#include <vector>

// Measurements of rendered audio for the tests: spectra, pitch, level.
// Everything is computed in double precision and independently of the engine.
namespace nvx::test
{

// Forward transform (e^-2 pi i k n / N) in place; the size must be a power of two.
void fft (std::vector<std::complex<double>>& x);

enum class Window { rectangular, hann, blackmanHarris };

// |X[k]|^2 for k = 0..size/2 of the windowed signal, zero-padded to fftSize
// (a power of two, at least the signal length).
std::vector<double> powerSpectrum (const std::vector<float>& x, size_t fftSize, Window window);

// Amplitude of the component at hz (a sine of amplitude A reads A), from the
// Hann-windowed transform evaluated at that exact frequency.
double amplitudeAt (const std::vector<float>& x, double hz, double sampleRate);

// Frequency of the strongest component between loHz and hiHz, refined far below one bin.
double peakFrequencyHz (const std::vector<float>& x, double sampleRate, double loHz, double hiHz);

// The lowest spectral peak above minHz within 20 dB of the strongest one: the
// fundamental of a harmonic tone, found without knowing what to expect.
double fundamentalHz (const std::vector<float>& x, double sampleRate, double minHz = 20.0);

// Power in bins farther than a few bins from every harmonic of f0 (up to maxHz),
// relative to the power of the harmonics, in dB: how much inharmonic content (aliasing) a tone carries.
double inharmonicLevelDb (const std::vector<float>& x, double sampleRate, double f0, double maxHz);

// Fundamental of a periodic signal from its rising zero crossings (interpolated between
// samples), in Hz; 0 when fewer than two crossings are found. Suits signals with one rising
// crossing per cycle: triangles, saws, squares, filtered tones.
double estimateFrequency (const float* signal, std::size_t length, double sampleRate);
double estimateFrequency (const std::vector<float>& signal, double sampleRate);

double centsBetween (double hz, double referenceHz);   // positive: hz is sharp
double rms (const std::vector<float>& x, size_t from = 0);
double peakAbs (const std::vector<float>& x, size_t from = 0);
double toDb (double gain);
double noteHz (double note);   // 69 = 440 Hz

// Steady-state gain in dB of a per-sample process for a sine of the given
// frequency and amplitude (the first half second settles and is skipped).
double sineGainDb (const std::function<float (float)>& process, double hz, double sampleRate,
                   double amplitude = 0.01, double seconds = 1.0);

} // namespace nvx::test
