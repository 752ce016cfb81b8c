/*
 * Plays timed notes through a SynthEngine faster or slower than real time and returns the audio as
 * a stereo buffer to measure or save. A patch goes through makeEngine into a fresh engine; the
 * notes become events stamped with sample positions, and the render loop alternates between
 * delivering the events that are due and rendering up to the next one. An engine kept by the
 * caller carries its state from one call to the next, while event positions start again at zero.
 * The WAV and level functions work on the finished buffer alone.
 */
#include "OfflineRender.h"

#include "Measure.h"
#include "SharedTables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

namespace nvx::test
{

namespace
{

// Flush-to-zero and denormals-are-zero for the scope, restoring the previous mode.
class FlushDenormals
{
public:
    // The old mode is saved even when inactive, since the destructor writes it back in either
    // case. On x86, 0x8040 sets bit 15 (results flushed to zero) and bit 6 (denormal inputs read
    // as zero); on 64-bit ARM, bit 24 of FPCR turns flushing on.
    explicit FlushDenormals (bool active)
    {
#if defined(__SSE__) || defined(_M_X64)
        saved = _mm_getcsr();
        if (active)
            _mm_setcsr (saved | 0x8040u);
#elif defined(__aarch64__)
        asm volatile ("mrs %0, fpcr" : "=r"(saved));
        if (active)
            asm volatile ("msr fpcr, %0" : : "r"(saved | (1ull << 24)));
#endif
    }

    ~FlushDenormals()
    {
#if defined(__SSE__) || defined(_M_X64)
        _mm_setcsr (saved);
#elif defined(__aarch64__)
        asm volatile ("msr fpcr, %0" : : "r"(saved));
#endif
    }

    // A copy would write the saved mode back a second time, when its own scope ends.
    FlushDenormals (const FlushDenormals&) = delete;
    FlushDenormals& operator= (const FlushDenormals&) = delete;

private:
#if defined(__aarch64__)
    uint64_t saved = 0;
#else
    unsigned int saved = 0;
#endif
};

struct Event
{
    int64_t sample;
    bool on;
    int32_t note;
    float velocity;
};

// Lowest byte first, whatever the machine's own order: 0x0102 with bytes = 2 gives 02, then 01.
void putLittleEndian (std::ofstream& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put ((char) ((value >> (8 * i)) & 0xffu));
}

} // namespace

// Fields not set here keep the defaults of qor::Patch, so a changed default also changes this
// sound.
qor::Patch plainPatch()
{
    qor::Patch p;
    p.osc1Shape = 0.0f;
    p.osc1Level = 1.0f;
    p.osc2Level = 0.0f;
    p.osc2Shape = 0.0f;
    p.osc2Fine = 0.0f;
    p.analogDrift = 0.0f;
    p.filterEnvAmount = 0.0f;
    p.keyTrack = 0.0f;
    p.cutoff = 16000.0f;
    p.resonance = 0.0f;
    p.ampAttack = 0.001f;
    p.ampSustain = 1.0f;
    return p;
}

std::unique_ptr<SynthEngine> makeEngine (const qor::Patch& patch, double sampleRate)
{
    prepareSharedTables();
    auto engine = std::make_unique<SynthEngine> ((float) sampleRate);
    engine->patch = patch;
    return engine;
}

StereoBuffer renderOffline (const qor::Patch& patch, const std::vector<TimedNote>& notes, double seconds,
                            const OfflineSettings& settings)
{
    auto engine = makeEngine (patch, settings.sampleRate);
    engine->controls = settings.controls;
    return renderOffline (*engine, notes, seconds, settings.blockSize, settings.flushDenormals);
}

StereoBuffer renderOffline (SynthEngine& engine, const std::vector<TimedNote>& notes, double seconds,
                            int32_t blockSize, bool flushDenormals)
{
    const FlushDenormals flush (flushDenormals);
    const double rate = (double) engine.sampleRate;
    // A negative length counts as zero and gives an empty buffer.
    const auto total = (int64_t) std::llround (std::max (seconds, 0.0) * rate);
    blockSize = std::max (blockSize, 1);

    std::vector<Event> events;
    for (const auto& n : notes)
    {
        events.push_back ({ std::llround (n.onSeconds * rate), true, n.note, n.velocity });
        if (n.offSeconds >= 0.0)
            events.push_back ({ std::llround (n.offSeconds * rate), false, n.note, 0.0f });
    }
    // When a key is released and struck again at the same sample, the release must come first, or
    // it would follow the new note-on. The stable sort keeps other ties in the order of the notes
    // list.
    std::stable_sort (events.begin(), events.end(), [] (const Event& a, const Event& b)
                      { return a.sample != b.sample ? a.sample < b.sample : (! a.on && b.on); });

    StereoBuffer out;
    out.sampleRate = rate;
    out.left.assign ((size_t) total, 0.0f);
    out.right.assign ((size_t) total, 0.0f);

    std::size_t next = 0;
    for (int64_t position = 0; position < total;)
    {
        // The test with <= also takes notes with a negative start, which are played before sample
        // 0. Events at or past total are not delivered, as the outer loop has ended by then.
        for (; next < events.size() && events[next].sample <= position; ++next)
        {
            if (events[next].on)
                engine.noteOn (events[next].note, events[next].velocity);
            else
                engine.noteOff (events[next].note);
        }
        // With blocks of 512 and a note at sample 960, the renders cover 0 to 512, 512 to 960 and
        // 960 to 1472. Events still waiting lie after position, so end is always greater than
        // position and the loop advances.
        int64_t end = std::min (total, position + blockSize);
        if (next < events.size())
            end = std::min (end, events[next].sample);
        engine.renderEngine (out.left.data() + position, out.right.data() + position, (int32_t) (end - position));
        position = end;
    }
    return out;
}

bool writeWav (const StereoBuffer& audio, const std::string& path)
{
    std::ofstream out (path, std::ios::binary);
    if (! out)
        return false;

    const auto frames = (uint32_t) audio.size();
    const uint32_t dataBytes = frames * 2u * 4u;
    out.write ("RIFF", 4);
    // The size counts what follows this field: 4 bytes for WAVE, 24 for the fmt chunk, 8 for the
    // data header, then the samples. One second at 48 kHz has 48000 * 8 = 384000 data bytes, so
    // 384036 is written.
    putLittleEndian (out, 36u + dataBytes, 4);
    out.write ("WAVEfmt ", 8);
    putLittleEndian (out, 16, 4);
    putLittleEndian (out, 3, 2);                         // IEEE float
    putLittleEndian (out, 2, 2);                         // channels
    putLittleEndian (out, (uint32_t) audio.sampleRate, 4);
    putLittleEndian (out, (uint32_t) audio.sampleRate * 8u, 4);
    putLittleEndian (out, 8, 2);                         // bytes per frame
    putLittleEndian (out, 32, 2);
    out.write ("data", 4);
    putLittleEndian (out, dataBytes, 4);
    for (uint32_t i = 0; i < frames; ++i)
        for (float x : { audio.left[i], audio.right[i] })
        {
            // The sample goes out as its bit pattern; a cast to uint32_t would convert the value
            // instead.
            uint32_t bits;
            std::memcpy (&bits, &x, sizeof bits);
            putLittleEndian (out, bits, 4);
        }
    return (bool) out;
}

void writeWavWhenAsked (const StereoBuffer& audio, const std::string& name)
{
    const char* folder = std::getenv ("NVX_WAV_DIR");
    if (folder == nullptr || *folder == 0)
        return;
    writeWav (audio, std::string (folder) + "/" + name + ".wav");
}

// Takes the root of the mean square over both channels, so equal channels give the level of one
// alone. The window includes its first frame and excludes its last: 0.5 to 1.0 s at 48 kHz is
// frames 24000 to 47999. It must hold at least one frame, because the mean divides by last -
// first.
double levelDb (const StereoBuffer& audio, double fromSeconds, double toSeconds)
{
    const auto first = (size_t) (fromSeconds * audio.sampleRate);
    const auto last = std::min (audio.size(), (size_t) (toSeconds * audio.sampleRate));
    double sum = 0.0;
    for (size_t i = first; i < last; ++i)
        sum += 0.5 * ((double) audio.left[i] * audio.left[i] + (double) audio.right[i] * audio.right[i]);
    return toDb (std::sqrt (sum / (double) (last - first)));
}

} // namespace nvx::test
