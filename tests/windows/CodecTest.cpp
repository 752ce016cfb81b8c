// The codecs a Windows build links from its static prefix (libjpeg-turbo with its Windows
// boolean type, libpng with zlib, FLAC, Ogg Vorbis), driven through JUCE's own image and
// audio formats: a wrong ABI or a missing piece shows up as a failed or garbled round trip.
#include "Measure.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace nvx::test
{

namespace
{

// Smooth colour ramps, which JPEG keeps close to the original.
juce::Image makeGradient (int width, int height)
{
    // The pixels start uncleared, as the loops write each one. Both sides must be at least 2 long
    // because of the division by width - 1 and height - 1; at width 64, red runs from 0 at x = 0
    // to 255 at x = 63.
    juce::Image image (juce::Image::RGB, width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 255 / (width - 1)), (juce::uint8) (y * 255 / (height - 1)),
                                                  (juce::uint8) 128));
    return image;
}

// An encoder failure gives an invalid image, which the tests catch with isValid.
juce::Image roundTrip (juce::ImageFileFormat& format, const juce::Image& image)
{
    juce::MemoryOutputStream out;
    if (! format.writeImageToStream (image, out))
        return {};
    // Reads straight from the memory of out without copying it, so out has to outlive in.
    juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
    return format.decodeImage (in);
}

// Loops over the size of a, so the caller checks first that the bounds match. Alpha is not
// compared.
int largestChannelError (const juce::Image& a, const juce::Image& b)
{
    int worst = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            worst = std::max ({ worst, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                std::abs (p.getBlue() - q.getBlue()) });
        }
    return worst;
}

constexpr double rate = 48000.0;

// The right channel is the left one inverted, which lets the test see whether a codec keeps the
// channels apart.
juce::AudioBuffer<float> sine (double hz, int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        const float v = 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / rate);
        buffer.setSample (0, i, v);
        buffer.setSample (1, i, -v);
    }
    return buffer;
}

// Failures return a buffer with no samples, so the length checks in the test catch them.
juce::AudioBuffer<float> roundTrip (juce::AudioFormat& format, const juce::AudioBuffer<float>& buffer, int bits, int quality)
{
    juce::MemoryBlock encoded;
    {
        // The writer owns its stream; the stream writes into encoded, which stays here.
        auto* stream = new juce::MemoryOutputStream (encoded, false);
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream, rate, 2, bits, {}, quality));
        if (writer == nullptr)
        {
            // The writer takes the stream over only when it is created; otherwise the stream must
            // be deleted here.
            delete stream;
            return {};
        }
        if (! writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()))
            return {};
    }
    // The writer is gone by now: its destructor finishes the file and the stream trims encoded to
    // the bytes written. Reading inside the block above could meet an incomplete file.
    std::unique_ptr<juce::AudioFormatReader> reader (
        format.createReaderFor (new juce::MemoryInputStream (encoded, false), true));
    if (reader == nullptr || reader->numChannels != 2)
        return {};
    juce::AudioBuffer<float> decoded (2, (int) reader->lengthInSamples);
    reader->read (&decoded, 0, decoded.getNumSamples(), 0, true, true);
    return decoded;
}

// The range from to from + length must lie inside the buffer.
std::vector<float> channel (const juce::AudioBuffer<float>& buffer, int ch, int from, int length)
{
    const float* p = buffer.getReadPointer (ch, from);
    return { p, p + length };
}

} // namespace

TEST (WindowsCodecs, JpegAndPngImagesSurviveARoundTrip)
{
    const auto original = makeGradient (64, 48);

    juce::PNGImageFormat png;
    const auto fromPng = roundTrip (png, original);
    ASSERT_TRUE (fromPng.isValid());
    ASSERT_EQ (fromPng.getBounds(), original.getBounds());
    // PNG is lossless, so not even one step of difference is allowed; JPEG below gets 12 of 255.
    EXPECT_EQ (largestChannelError (original, fromPng), 0);

    juce::JPEGImageFormat jpeg;
    jpeg.setQuality (0.95f);
    const auto fromJpeg = roundTrip (jpeg, original);
    ASSERT_TRUE (fromJpeg.isValid());
    ASSERT_EQ (fromJpeg.getBounds(), original.getBounds());
    EXPECT_LE (largestChannelError (original, fromJpeg), 12);
}

TEST (WindowsCodecs, FlacIsLosslessAndOggVorbisKeepsPitchLevelAndStereo)
{
    const auto original = sine (440.0, 48000);

    juce::FlacAudioFormat flac;
    const auto fromFlac = roundTrip (flac, original, 24, 5);
    ASSERT_EQ (fromFlac.getNumSamples(), original.getNumSamples());
    float worst = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < original.getNumSamples(); ++i)
            worst = std::max (worst, std::abs (fromFlac.getSample (ch, i) - original.getSample (ch, i)));
    EXPECT_LT (worst, 1.0e-6f);   // 24-bit steps are 1.2e-7

    juce::OggVorbisAudioFormat ogg;
    // Takes the last entry of the format's quality list, whose indices start at 0.
    const auto fromOgg = roundTrip (ogg, original, 16, ogg.getQualityOptions().size() - 1);
    // Ensures that the window read below, samples 4800 to 28799, lies inside the decoded audio
    // without demanding an exact length.
    ASSERT_GE (fromOgg.getNumSamples(), 40000);
    for (int ch = 0; ch < 2; ++ch)
    {
        SCOPED_TRACE (ch);
        // Skips the first 0.1 s, then takes half a second, which holds 220 cycles of 440 Hz.
        const auto decoded = channel (fromOgg, ch, 4800, 24000);
        EXPECT_NEAR (centsBetween (estimateFrequency (decoded, rate), 440.0), 0.0, 2.0);
        // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt (2), about 0.354. Channels cancelled by
        // a mono fold would fall to zero and fail here.
        EXPECT_NEAR (rms (decoded), 0.5 / std::sqrt (2.0), 0.02);
    }
    // The two channels are inverted copies: a codec that folds them to mono cancels them.
    double sum = 0.0;
    for (int i = 4800; i < 28800; ++i)
        sum += std::abs (fromOgg.getSample (0, i) + fromOgg.getSample (1, i));
    // Inverted channels add up to nearly zero. Had both carried the same sine, the mean would be
    // about 2 * 0.5 * 0.637 = 0.64.
    EXPECT_LT (sum / 24000.0, 0.02);
}

} // namespace nvx::test
