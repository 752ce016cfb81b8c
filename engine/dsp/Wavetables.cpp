/*
 * Computes the wavetable bank by additive synthesis. A recipe turns a sweep position into signed
 * sine amplitudes; buildTable calls it once per frame, then transforms that spectrum once per
 * level, keeping fewer harmonics each time. buildWavetableBank does this for eight recipes, and
 * one gain per table is applied only after all its frames and levels exist.
 */
#include "Wavetables.h"

namespace nvx
{

// Radix-2 transform: the entries are put in bit-reversed order, then butterflies merge blocks of
// 2, 4, 8 and so on up to n. im must be at least as long as re.
void fftInPlace (std::vector<double>& re, std::vector<double>& im)
{
    const size_t n = re.size();
    const double pi = 3.14159265358979323846;

    // j is i with its bits reversed, kept by adding one from the top bit downwards: leading ones
    // are cleared, then the next zero is set. For n = 8 it runs 4, 2, 6, 1, 5, 3, 7.
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;

        // Each pair is met twice, so swapping only when i < j keeps the second visit from undoing
        // the first.
        if (i < j)
        {
            std::swap (re[i], re[j]);
            std::swap (im[i], im[j]);
        }
    }

    for (size_t len = 2; len <= n; len <<= 1)
    {
        const double angle = 2.0 * pi / (double) len;
        const double stepRe = std::cos (angle);
        const double stepIm = std::sin (angle);

        for (size_t start = 0; start < n; start += len)
        {
            // The twiddle restarts at 1 in each block, so rounding from the repeated rotation
            // builds up over at most len / 2 steps.
            double wRe = 1.0, wIm = 0.0;

            for (size_t k = 0; k < len / 2; ++k)
            {
                const size_t a = start + k;
                const size_t b = a + len / 2;
                const double tRe = re[b] * wRe - im[b] * wIm;
                const double tIm = re[b] * wIm + im[b] * wRe;
                re[b] = re[a] - tRe;
                im[b] = im[a] - tIm;
                re[a] += tRe;
                im[a] += tIm;

                const double nextRe = wRe * stepRe - wIm * stepIm;
                wIm = wRe * stepIm + wIm * stepRe;
                wRe = nextRe;
            }
        }
    }
}

namespace
{

constexpr double pi = 3.14159265358979323846;
constexpr int maxHarmonic = 512;

using Harmonics = std::vector<double>;     // index h = 1..512, entry 0 unused

// Each recipe fills the harmonic amplitudes of the frame at sweep position u (0..1).
void analogMorph (Harmonics& c, double u)
{
    auto wave = [] (int which, int h)
    {
        const bool odd = (h & 1) != 0;
        switch (which)
        {
            case 0:  return h == 1 ? 1.0 : 0.0;
            case 1:  return odd ? (h % 4 == 1 ? 1.0 : -1.0) * 8.0 / (pi * pi * h * h) : 0.0;
            case 2:  return 2.0 / (pi * h);
            default: return odd ? 4.0 / (pi * h) : 0.0;
        }
    };

    // Blends two neighbouring waves: u = 0.5 gives x = 1.5, so half of wave 1 and half of wave 2.
    // At u = 1 the clamp gives s = 2 and f = 1, purely wave 3.
    const double x = 3.0 * u;
    const int s = std::min ((int) std::floor (x), 2);
    const double f = x - s;

    for (int h = 1; h <= maxHarmonic; ++h)
        c[(size_t) h] = (1.0 - f) * wave (s, h) + f * wave (s + 1, h);
}

void harmonicSweep (Harmonics& c, double u)
{
    const double t = 1.0 + 40.0 * u;

    for (int h = 1; h <= maxHarmonic; ++h)
        c[(size_t) h] = h <= t ? std::min (t - h + 1.0, 1.0) / std::sqrt ((double) h) : 0.0;
}

void vocal (Harmonics& c, double u)
{
    static constexpr double vowels[5][3] = { { 800, 1150, 2900 }, { 400, 1600, 2700 }, { 270, 2140, 2950 },
                                             { 450, 800, 2830 }, { 325, 700, 2530 } };
    const double x = 4.0 * u;
    // The clamp keeps row s + 1 inside the five rows: at u = 1, s is 3 and f is 1.
    const int s = std::min ((int) std::floor (x), 3);
    const double f = x - s;
    double formant[3];
    for (int i = 0; i < 3; ++i)
        formant[i] = (1.0 - f) * vowels[s][i] + f * vowels[s + 1][i];

    auto peak = [] (double p, double centre, double width)
    {
        const double d = (p - centre) / width;
        return 1.0 / (1.0 + d * d);
    };

    for (int h = 1; h <= maxHarmonic; ++h)
    {
        const double p = 130.0 * h;   // harmonic frequency on a 130 Hz fundamental
        // A 1 / h slope weighted by three resonances, each falling to half its height one width
        // away from its centre.
        c[(size_t) h] = 2.0 * (peak (p, formant[0], 80.0) + 0.6 * peak (p, formant[1], 120.0)
                               + 0.3 * peak (p, formant[2], 160.0)) / (pi * h);
    }
}

void digitalSync (Harmonics& c, double u)
{
    const double r = 1.0 + 7.0 * u;   // sync ratio

    for (int h = 1; h <= maxHarmonic; ++h)
    {
        const double d = h - r;
        const double v = std::fabs (d) < 1.0e-6 ? 0.5 * r : r * std::sin (pi * d) / (pi * d);
        c[(size_t) h] = 2.0 / pi * (v / h) * ((h & 1) != 0 ? 1.0 : 0.85);
    }
}

void pulseWidth (Harmonics& c, double u)
{
    // The width runs from 0.5, where sin (pi h / 2) cancels the even harmonics, to 0.03, short of
    // the zero that would silence everything.
    const double w = 0.5 - 0.47 * u;

    for (int h = 1; h <= maxHarmonic; ++h)
        c[(size_t) h] = 4.0 / (pi * h) * std::sin (pi * h * w);
}

void glassSpectra (Harmonics& c, double u)
{
    const double p = 3.0 + 28.0 * u;

    for (int h = 1; h <= maxHarmonic; ++h)
    {
        const double d = (h - p) / 2.2;
        // The extra 0.5 keeps the fundamental audible once the bump, centred on harmonic 3 to 31,
        // has moved away from it.
        c[(size_t) h] = 1.0 / (1.0 + d * d) + (h == 1 ? 0.5 : 0.0);
    }
}

void organFold (Harmonics& c, double u)
{
    for (int h = 1; h <= maxHarmonic; ++h)
    {
        const bool drawbar = h == 1 || h == 2 || h == 3 || h == 4 || h == 6 || h == 8;
        // Six harmonics stay fixed; the other odd ones grow with u and the other even ones stay
        // silent.
        c[(size_t) h] = drawbar ? 1.0 / h : ((h & 1) != 0 ? 1.2 * std::pow (u, 1.5) / h : 0.0);
    }
}

void bitGrit (Harmonics& c, double u)
{
    // m is a whole number from 2 to 16, so the spectrum changes in steps between frames.
    const int m = 2 + (int) std::floor (14.0 * u);

    for (int h = 1; h <= maxHarmonic; ++h)
        c[(size_t) h] = (h == 1 || h % m == 0) ? 1.0 / std::sqrt ((double) h) : 0.12 / h;
}

Wavetable buildTable (const char* name, void (*recipe) (Harmonics&, double))
{
    Wavetable table { name, std::vector<float> ((size_t) wavetableSize, 0.0f) };
    // Shared by all frames, so a recipe must write every entry from 1 to 512 or the previous
    // frame's value remains.
    Harmonics c ((size_t) maxHarmonic + 1, 0.0);
    std::vector<double> re ((size_t) wavetableFrameSize), im ((size_t) wavetableFrameSize);
    double peak = 0.0;

    for (int frame = 0; frame < wavetableFrames; ++frame)
    {
        recipe (c, (double) frame / (double) (wavetableFrames - 1));

        for (int level = 0; level < wavetableLevels; ++level)
        {
            // The transform overwrote both arrays, so the last level's output must be cleared
            // first.
            std::fill (re.begin(), re.end(), 0.0);
            std::fill (im.begin(), im.end(), 0.0);

            // Conjugate pair of imaginary bins: the transform yields a sum of sines.
            for (int h = 1; h <= wavetableHighestHarmonic (level); ++h)
            {
                // The two bins add up to c[h] * sin (2 pi h s / 1024). Level 0 stops at harmonic
                // 511, below bin 512 where the pair would collide.
                im[(size_t) h] = -0.5 * c[(size_t) h];
                im[(size_t) (wavetableFrameSize - h)] = 0.5 * c[(size_t) h];
            }

            fftInPlace (re, im);

            float* out = table.samples.data() + level * wavetableLevelSize + frame * wavetableFrameSize;
            for (int s = 0; s < wavetableFrameSize; ++s)
            {
                out[s] = (float) re[(size_t) s];
                if (level == 0)
                    peak = std::max (peak, std::fabs (re[(size_t) s]));
            }
        }
    }

    // One gain for the whole table brings level 0 to a peak of 1 and keeps the balance between
    // frames and levels; an all-zero table is left alone.
    const float factor = peak > 0.0 ? (float) (1.0 / peak) : 1.0f;
    for (auto& s : table.samples)
        s *= factor;

    return table;
}

} // namespace

std::vector<Wavetable> buildWavetableBank()
{
    // The order is the table number wavetableRead looks up, so moving an entry changes what a
    // given number plays.
    std::vector<Wavetable> bank;
    bank.reserve (8);
    bank.push_back (buildTable ("Analog Morph", analogMorph));
    bank.push_back (buildTable ("Harmonic Sweep", harmonicSweep));
    bank.push_back (buildTable ("Vocal", vocal));
    bank.push_back (buildTable ("Digital Sync", digitalSync));
    bank.push_back (buildTable ("Pulse Width", pulseWidth));
    bank.push_back (buildTable ("Glass Spectra", glassSpectra));
    bank.push_back (buildTable ("Organ Fold", organFold));
    bank.push_back (buildTable ("Bit Grit", bitGrit));
    return bank;
}

} // namespace nvx
