// NUVARO X beside a peer instrument in one run, both hosted from outside as a host would:
// ours through JUCE's VST3 hosting (the built bundle), Debian's synthv1 through JUCE's LV2
// hosting, 48 kHz, stereo. Prints real-time factors (audio seconds per second of processing,
// the best of many short runs, ours and the peer's taken by turns so both meet the same load):
// idle at blocks of 512, 16 and 1; 16 held keys of the peer's default sound and of ours (sound 0)
// at 512; and every factory sound of ours at 16 voices (slowest, median) against the peer's.
// bench/peer-bench.sh runs it pinned to one core.
//
//   nvx_peer_bench [runs per figure, default 15] [first-last factory sounds, default all; "idle": the idle figures only]
//
// NVX_PEER_LIST=1 also prints every sound's figures row by row.
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include "NuvaroProcessor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr double sampleRate = 48000.0;
constexpr int maxBlock = 512;
const char* const peerUri = "http://synthv1.sourceforge.net/lv2";

std::unique_ptr<juce::AudioPluginInstance> load (juce::AudioPluginFormat& format, const juce::String& identifier)
{
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, identifier);
    if (found.isEmpty())
    {
        std::fprintf (stderr, "not found: %s\n", identifier.toRawUTF8());
        return nullptr;
    }
    juce::String error;
    auto instance = format.createInstanceFromDescription (*found[0], sampleRate, maxBlock, error);
    if (instance == nullptr)
        std::fprintf (stderr, "cannot load %s: %s\n", identifier.toRawUTF8(), error.toRawUTF8());
    return instance;
}

// A stereo output, the instance's own input count, prepared for blocks of up to 512.
struct Hosted
{
    const char* name;
    std::unique_ptr<juce::AudioProcessor> instance;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;

    Hosted (const char* label, std::unique_ptr<juce::AudioProcessor> plugin) : name (label), instance (std::move (plugin))
    {
        instance->enableAllBuses();
        instance->setRateAndBufferSizeDetails (sampleRate, maxBlock);
        instance->prepareToPlay (sampleRate, maxBlock);
        const int channels = std::max ({ 2, instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels() });
        buffer.setSize (channels, maxBlock);
    }
    ~Hosted() { instance->releaseResources(); }

    void block (int samples)
    {
        buffer.setSize (buffer.getNumChannels(), samples, false, false, true);
        buffer.clear();
        instance->processBlock (buffer, midi);
        midi.clear();
    }

    void keys (bool on)
    {
        for (int i = 0; i < 16; ++i)
            midi.addEvent (on ? juce::MidiMessage::noteOn (1, 36 + 3 * i, (juce::uint8) 100) : juce::MidiMessage::noteOff (1, 36 + 3 * i), 0);
    }

    void seconds (double s, int samples = maxBlock)
    {
        for (int i = 0; i < (int) (s * sampleRate / samples); ++i)
            block (samples);
    }

    float peak() const { return buffer.getMagnitude (0, buffer.getNumSamples()); }

    void setByName (const char* parameterName, float normalised)
    {
        for (auto* parameter : instance->getParameters())
            if (parameter->getName (100) == parameterName)
                parameter->setValueNotifyingHost (normalised);
    }
};

// Kept a function of its own so that callgrind can count what it runs (--toggle-collect=*timedRun*).
[[gnu::noinline]] double timedRun (Hosted& h, int samples, int blocks)
{
    const auto start = std::chrono::steady_clock::now();
    for (int b = 0; b < blocks; ++b)
        h.block (samples);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return blocks * samples / sampleRate / took.count();
}

// The best of `runs` runs for each, taken by turns.
std::vector<double> bestByTurns (std::vector<Hosted*>& all, int samples, int blocks, int runs)
{
    std::vector<double> best (all.size(), 0.0);
    for (int r = 0; r < runs; ++r)
        for (size_t i = 0; i < all.size(); ++i)
            best[i] = std::max (best[i], timedRun (*all[i], samples, blocks));
    return best;
}

// One key played and released, then its tails left to end.
void makeIdle (Hosted& h)
{
    h.midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    h.block (maxBlock);
    h.midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    h.seconds (30.0);
}

void printRow (const char* name, const std::vector<double>& x)
{
    std::printf ("%-40s", name);
    for (const double v : x)
        std::printf (" %12.1f", v);
    std::printf ("   ratio %.2f\n", x.front() / x.back());
}

// Every factory sound at 16 voices in each of `builds`, timed by turns with the peer's default
// sound, whose 16 keys are struck again for every sound so that it too is timed a quarter of a
// second after its attack. Per build the speeds, sorted slowest first; per sound the peer's.
struct Speed
{
    int row;
    double x;
};

// A fresh instance of a build for every sound: the last sound's release tails (long in pads, and
// played on by the second engine while a new sound starts) would otherwise be timed with it.
using Maker = std::function<std::unique_ptr<Hosted>()>;

std::vector<std::vector<Speed>> factorySounds (const std::vector<Maker>& builds, Hosted& peer, int first, int last,
                                               std::vector<double>& peerSpeeds)
{
    std::vector<std::vector<Speed>> speeds (builds.size());
    for (int r = first; r <= last; ++r)
    {
        std::vector<std::unique_ptr<Hosted>> fresh;
        std::vector<Hosted*> all;
        for (const auto& make : builds)
        {
            fresh.push_back (make());
            auto* h = fresh.back().get();
            h->instance->setCurrentProgram (r);
            h->block (maxBlock);
            h->setByName ("Mono", 0.0f);
            h->setByName ("Arp On", 0.0f);
            h->block (maxBlock);
            h->keys (true);
            all.push_back (h);
        }
        peer.keys (false);
        peer.block (maxBlock);
        peer.keys (true);
        all.push_back (&peer);
        for (auto* h : all)
            h->seconds (0.25);
        const auto best = bestByTurns (all, maxBlock, 6, 16);
        for (size_t i = 0; i < builds.size(); ++i)
            speeds[i].push_back ({ r, best[i] });
        peerSpeeds.push_back (best.back());
    }
    for (auto& list : speeds)
        std::sort (list.begin(), list.end(), [] (const Speed& a, const Speed& b) { return a.x < b.x; });
    return speeds;
}

} // namespace

int main (int argc, char** argv)
{
    std::setvbuf (stdout, nullptr, _IOLBF, 0);   // each line as it is made, into a file as well
    const juce::ScopedJuceInitialiser_GUI juce;
    const int runs = argc > 1 ? std::max (1, std::atoi (argv[1])) : 15;
    const bool idleOnly = argc > 2 && juce::String (argv[2]) == "idle";
    int first = 0, last = 1 << 20;
    if (argc > 2 && ! idleOnly && std::sscanf (argv[2], "%d-%d", &first, &last) < 2)
        last = first;

    juce::VST3PluginFormat vst3;
    juce::LV2PluginFormat lv2;
    auto oursPlugin = load (vst3, NVX_VST3_BUNDLE_PATH);
    auto peerPlugin = load (lv2, peerUri);
    if (oursPlugin == nullptr || peerPlugin == nullptr)
        return 1;
    // NVX_BEFORE_VST3: a bundle built from an earlier state of the code, timed in the same run.
    std::unique_ptr<juce::AudioPluginInstance> beforePlugin;
    if (const char* before = std::getenv ("NVX_BEFORE_VST3"))
        beforePlugin = load (vst3, before);

    std::vector<std::unique_ptr<Hosted>> owned;
    owned.push_back (std::make_unique<Hosted> ("VST3", std::move (oursPlugin)));
    if (beforePlugin != nullptr)
        owned.push_back (std::make_unique<Hosted> ("VST3 before", std::move (beforePlugin)));
    // The same processor called directly, without the VST3 wrapper and JUCE's VST3 host: what the
    // instrument itself costs.
    owned.push_back (std::make_unique<Hosted> ("in process", std::make_unique<nvx::NuvaroProcessor>()));
    owned.push_back (std::make_unique<Hosted> ("peer LV2", std::move (peerPlugin)));
    std::vector<Hosted*> all;
    for (auto& h : owned)
        all.push_back (h.get());
    Hosted& ours = *all.front();
    Hosted& peer = *all.back();

    std::printf ("NUVARO X beside %s (Debian's synthv1, its default sound), 48 kHz; host-visible parameters:",
                 peer.instance->getName().toRawUTF8());
    for (auto* h : all)
        std::printf (" %s %d", h->name, (int) h->instance->getParameters().size());
    std::printf ("\n%-40s", "x real time, best of runs, by turns");
    for (auto* h : all)
        std::printf (" %12s", h->name);
    std::printf ("\n");

    for (auto* h : all)
    {
        if (h != &peer)
            h->instance->setCurrentProgram (0);
        h->seconds (0.1);
        makeIdle (*h);
    }
    // NVX_PEER_IDLE_SIZES=16 (say) times only those block sizes, for a callgrind count of one size.
    std::vector<int> sizes { 512, 16, 1 };
    if (const char* only = std::getenv ("NVX_PEER_IDLE_SIZES"))
    {
        sizes.clear();
        for (const auto& size : juce::StringArray::fromTokens (only, ",", ""))
            sizes.push_back (std::clamp (size.getIntValue(), 1, maxBlock));
    }
    for (const int samples : sizes)
    {
        const int blocks = std::max (1, 24000 / samples);   // half a second of audio per run
        char name[64];
        std::snprintf (name, sizeof name, "idle, blocks of %d", samples);
        printRow (name, bestByTurns (all, samples, blocks, runs));
    }
    if (idleOnly)
        return 0;

    // 16 held keys: ours sound 0, the peer's default sound, at blocks of 512.
    for (auto* h : all)
    {
        h->setByName ("Mono", 0.0f);
        h->setByName ("Arp On", 0.0f);
        h->keys (true);
        h->seconds (0.25);
    }
    const auto held = bestByTurns (all, maxBlock, 6, runs * 4);
    printRow ("16 voices, sound 0 / peer default, 512", held);
    for (auto* h : all)
        if (h != &peer)
        {
            h->keys (false);
            h->seconds (0.05);
        }

    last = std::min (last, ours.instance->getNumPrograms() - 1);
    std::vector<Hosted*> builds;
    std::vector<Maker> makers;
    for (auto* h : all)
        if (h != &peer && std::string (h->name) != "in process")
        {
            builds.push_back (h);
            const juce::String path = h == &ours ? juce::String (NVX_VST3_BUNDLE_PATH) : juce::String (std::getenv ("NVX_BEFORE_VST3"));
            const char* name = h->name;
            makers.push_back ([&vst3, path, name] { return std::make_unique<Hosted> (name, load (vst3, path)); });
        }
    std::vector<double> peerSpeeds;
    const auto speeds = factorySounds (makers, peer, first, last, peerSpeeds);
    // NVX_PEER_LIST=1: every sound's speed in each build and the peer's beside it, row by row.
    if (std::getenv ("NVX_PEER_LIST") != nullptr)
        for (int r = first; r <= last; ++r)
        {
            std::printf ("  sound %3d", r);
            for (size_t b = 0; b < builds.size(); ++b)
                for (const auto& speed : speeds[b])
                    if (speed.row == r)
                        std::printf ("  %s %.1fx", builds[b]->name, speed.x);
            std::printf ("  peer %.1fx\n", peerSpeeds[(size_t) (r - first)]);
        }
    std::sort (peerSpeeds.begin(), peerSpeeds.end());
    const double peerMedian = peerSpeeds[peerSpeeds.size() / 2];
    std::printf ("factory sounds %d-%d at 16 voices, 512; the peer's default sound timed with each: median %.1fx, "
                 "best %.1fx\n", first, last, peerMedian, peerSpeeds.back());
    for (size_t b = 0; b < builds.size(); ++b)
    {
        const auto& list = speeds[b];
        std::printf ("  %-12s slowest %.1fx (sound %d, %.2f of the peer's median), median %.1fx (%.2f)\n", builds[b]->name,
                     list.front().x, list.front().row, list.front().x / peerMedian, list[list.size() / 2].x,
                     list[list.size() / 2].x / peerMedian);
        std::printf ("    slowest twenty:");
        for (size_t i = 0; i < std::min<size_t> (20, list.size()); ++i)
            std::printf (" %d (%.1fx)", list[i].row, list[i].x);
        std::printf ("\n");
    }
    return 0;
}
