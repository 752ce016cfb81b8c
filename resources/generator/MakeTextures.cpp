// Writes the panel's four textures into a folder: two wood cheeks (104 x 2180, vertical grain)
// and two brushed-metal plates (640 x 640, horizontal brushing, seamless when tiled).
// Deterministic: the same seeds give the same pixels on every run, so the committed JPEGs can
// be made again with `nvx_make_textures <folder>` (target nvx_make_textures, not built by default).

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <cstdint>
#include <iostream>
#include <vector>

namespace
{

constexpr double twoPi = 6.283185307179586;

// xorshift64*: portable, so the images do not depend on the standard library's distributions.
struct Random
{
    uint64_t state;

    explicit Random (uint64_t seed) : state (seed * 0x9E3779B97F4A7C15ull + 1) {}

    double uniform()   // [0, 1)
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return (double) ((state * 0x2545F4914F6CDD1Dull) >> 11) * (1.0 / 9007199254740992.0);
    }

    double normal()
    {
        const double u = juce::jmax (1.0e-12, uniform());
        return std::sqrt (-2.0 * std::log (u)) * std::cos (twoPi * uniform());
    }
};

// Smooth random curve over [0, length): random knots every `spacing` samples, cosine-blended.
// With `periodic` the curve wraps, so its end meets its start.
std::vector<double> smoothNoise (Random& random, int length, int spacing, bool periodic)
{
    const int knots = length / spacing + 2;
    std::vector<double> knot ((size_t) knots);
    for (auto& k : knot)
        k = random.normal();
    if (periodic)
        knot[(size_t) (length / spacing)] = knot[0];

    std::vector<double> curve ((size_t) length);
    for (int i = 0; i < length; ++i)
    {
        const int k = i / spacing;
        const double f = (double) (i % spacing) / spacing;
        const double w = 0.5 - 0.5 * std::cos (f * twoPi * 0.5);
        curve[(size_t) i] = knot[(size_t) k] * (1.0 - w) + knot[(size_t) k + 1] * w;
    }
    return curve;
}

// Circular box blur, applied three times (close to a Gaussian), keeping the signal periodic.
void blurWrapped (std::vector<double>& values, int radius)
{
    const int n = (int) values.size();
    std::vector<double> out ((size_t) n);
    for (int pass = 0; pass < 3; ++pass)
    {
        double sum = 0.0;
        for (int k = -radius; k <= radius; ++k)
            sum += values[(size_t) ((k % n + n) % n)];
        for (int i = 0; i < n; ++i)
        {
            out[(size_t) i] = sum / (2 * radius + 1);
            sum += values[(size_t) ((i + radius + 1) % n)] - values[(size_t) ((i - radius + n) % n)];
        }
        values.swap (out);
    }
}

juce::uint8 toByte (double v) { return (juce::uint8) juce::jlimit (0, 255, (int) std::lround (v)); }

// Wood: growth rings as a profile across the board, bent by a slow sideways drift down its
// length, with fine fibres running along the grain.
juce::Image makeWood (uint64_t seed, juce::Colour early, juce::Colour late)
{
    constexpr int width = 104, height = 2180, margin = 64;
    Random random (seed);

    // Ring profile across x: each ring a soft earlywood band ending in a darker latewood line.
    const int profileLength = width + 2 * margin;
    std::vector<double> profile ((size_t) profileLength);
    for (int x = 0; x < profileLength;)
    {
        const int ringWidth = 5 + (int) (random.uniform() * 16.0);
        const double lateShare = 0.25 + 0.2 * random.uniform();
        const double darkness = 0.6 + 0.4 * random.uniform();
        for (int i = 0; i < ringWidth && x < profileLength; ++i, ++x)
        {
            const double f = (double) i / ringWidth;
            const double t = f < 1.0 - lateShare ? std::pow (f / (1.0 - lateShare), 3.0) * 0.35
                                                 : 0.35 + 0.65 * std::sin ((f - (1.0 - lateShare)) / lateShare * twoPi * 0.5);
            profile[(size_t) x] = juce::jlimit (0.0, 1.0, t * darkness);
        }
    }

    const auto drift = smoothNoise (random, height, 420, false);
    const auto wobble = smoothNoise (random, height, 90, false);
    const auto shade = smoothNoise (random, height, 260, false);

    // Fibres: per column a streak value that changes slowly along y.
    std::vector<std::vector<double>> fibres ((size_t) width);
    for (auto& column : fibres)
        column = smoothNoise (random, height, 24 + (int) (random.uniform() * 40.0), false);

    juce::Image image (juce::Image::RGB, width, height, false);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
    {
        const double offset = margin + 10.0 * drift[(size_t) y] + 1.6 * wobble[(size_t) y];
        for (int x = 0; x < width; ++x)
        {
            const double u = juce::jlimit (0.0, (double) profileLength - 2.0, x + offset);
            const int i = (int) u;
            const double f = u - i;
            const double ring = profile[(size_t) i] * (1.0 - f) + profile[(size_t) i + 1] * f;
            const double light = 1.0 + 0.05 * shade[(size_t) y] + 0.045 * fibres[(size_t) x][(size_t) y]
                                 + 0.02 * random.normal();
            const auto mix = [&] (float a, float b) { return (a + (b - a) * ring) * 255.0 * light; };
            pixels.setPixelColour (x, y, juce::Colour (toByte (mix (early.getFloatRed(), late.getFloatRed())),
                                                       toByte (mix (early.getFloatGreen(), late.getFloatGreen())),
                                                       toByte (mix (early.getFloatBlue(), late.getFloatBlue()))));
        }
    }
    return image;
}

// Brushed metal: every row its own streaks along x; rows, streaks and the slow sheen are all
// periodic over the image, so tiles meet without a seam in either direction.
juce::Image makeMetal (uint64_t seed, double grey, double warmth)
{
    constexpr int size = 640;
    Random random (seed);

    std::vector<double> sheenX ((size_t) size), sheenY ((size_t) size);
    const double phaseX = random.uniform() * twoPi, phaseY = random.uniform() * twoPi;
    for (int i = 0; i < size; ++i)
    {
        sheenX[(size_t) i] = std::sin (twoPi * i / size + phaseX) + 0.5 * std::sin (2.0 * twoPi * i / size + phaseY);
        sheenY[(size_t) i] = std::sin (twoPi * i / size + phaseY);
    }

    // Row brightness: mostly independent, with a little blur so neighbouring rows share streaks.
    std::vector<double> rowLevel ((size_t) size);
    for (auto& r : rowLevel)
        r = random.normal();
    blurWrapped (rowLevel, 1);

    juce::Image image (juce::Image::RGB, size, size, false);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < size; ++y)
    {
        std::vector<double> streak ((size_t) size), fine ((size_t) size);
        for (int x = 0; x < size; ++x)
        {
            streak[(size_t) x] = random.normal();
            fine[(size_t) x] = random.normal();
        }
        blurWrapped (streak, 40);
        blurWrapped (fine, 3);

        for (int x = 0; x < size; ++x)
        {
            const double v = grey * (1.0 + 0.05 * rowLevel[(size_t) y] + 0.6 * streak[(size_t) x]
                                     + 0.06 * fine[(size_t) x] + 0.035 * sheenX[(size_t) x] + 0.02 * sheenY[(size_t) y])
                             + 1.4 * random.normal();
            pixels.setPixelColour (x, y, juce::Colour (toByte (v + warmth), toByte (v + 0.4 * warmth), toByte (v - 0.6 * warmth)));
        }
    }
    return image;
}

bool writeJpeg (const juce::Image& image, const juce::File& file)
{
    juce::JPEGImageFormat jpeg;
    jpeg.setQuality (0.86f);
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && jpeg.writeImageToStream (image, out);
}

// A 2 x 2 tiling of an image as PNG, to look at the seams.
bool writeTiledPreview (const juce::Image& image, const juce::File& file)
{
    juce::Image tiled (juce::Image::RGB, image.getWidth() * 2, image.getHeight() * 2, false);
    {
        juce::Graphics g (tiled);
        for (int i = 0; i < 4; ++i)
            g.drawImageAt (image, (i % 2) * image.getWidth(), (i / 2) * image.getHeight());
    }
    juce::PNGImageFormat png;
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && png.writeImageToStream (tiled, out);
}

} // namespace

int main (int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::cerr << "usage: nvx_make_textures <resources folder> [folder for PNG previews]\n";
        return 2;
    }
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const juce::File folder (cwd.getChildFile (argv[1]));
    folder.createDirectory();

    const juce::Colour early (0xff9a643c), late (0xff5e3519);
    struct Texture { const char* name; juce::Image image; };
    const Texture textures[] = { { "wood", makeWood (11, early, late) },
                                 { "wood_r", makeWood (23, early, late) },
                                 { "metal", makeMetal (37, 92.0, 3.0) },
                                 { "metal_dark", makeMetal (41, 46.0, 2.0) } };
    for (const auto& t : textures)
    {
        if (! writeJpeg (t.image, folder.getChildFile (juce::String (t.name) + ".jpg")))
            return 1;
        if (argc == 3)
        {
            const juce::File previews (cwd.getChildFile (argv[2]));
            previews.createDirectory();
            writeTiledPreview (t.image, previews.getChildFile (juce::String (t.name) + "_tiled.png"));
        }
    }
    return 0;
}
