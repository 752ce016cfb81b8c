// NUVARO X beside a peer instrument in one run, both hosted from outside as a host would: ours
// through JUCE's VST3 hosting (the built bundle) and, when built, as an LV2 through JUCE's LV2
// hosting, which is how Debian's synthv1 is hosted; 48 kHz, stereo, denormals flushed as a host
// does. Prints real-time factors (audio seconds per second of processing, the best of many
// short runs, ours and the peer's taken by turns so both meet the same load):
// idle at blocks of 512, 16 and 1; 16 held keys of the peer's default sound and of ours (sound 0)
// at 512; and every factory sound of ours at 16 voices against the peer's default sound, timed by
// turns with it (the lowest and the median ratio).
// bench/peer-bench.sh runs it pinned to one core.
//
//   nvx_peer_bench [runs per figure, default 15] [factory sounds: first-last or a list 136,145,...,
//                  default all; "idle": the idle figures only]
//
// NVX_PEER_LIST=1 also prints every sound's figures row by row.
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include "FactoryTable.h"
#include "NuvaroProcessor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#ifndef NVX_LV2_BUNDLE_PATH
 #define NVX_LV2_BUNDLE_PATH ""
 #define NVX_LV2_URI ""
#endif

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

    // Our factory sound r. JUCE's LV2 hosting lists an LV2's presets in an order of its own, so
    // there the sound's program is the one of its name.
    void chooseSound (int r)
    {
        const juce::String soundName (nvx::getFactorySounds()[(size_t) r].name);
        if (instance->getProgramName (r) != soundName)
        {
            if (programOfSound.empty())
            {
                std::map<juce::String, int> byName;
                for (int i = 0; i < instance->getNumPrograms(); ++i)
                    byName.emplace (instance->getProgramName (i), i);
                for (const auto& sound : nvx::getFactorySounds())
                    programOfSound.push_back (byName.count (sound.name) != 0 ? byName[sound.name] : -1);
            }
            r = programOfSound[(size_t) r];
        }
        instance->setCurrentProgram (r);
    }

    std::vector<int> programOfSound;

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

// One key played and released, then its tails left to end: 30 s, and on until the output has
// been exact silence for 5 s (at most 5 minutes more).
void makeIdle (Hosted& h)
{
    h.midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    h.block (maxBlock);
    h.midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    h.seconds (30.0);
    const int blocksIn5s = (int) (5.0 * sampleRate / maxBlock);
    for (int silent = 0, b = 0; silent < blocksIn5s && b < 60 * blocksIn5s; ++b)
    {
        h.block (maxBlock);
        silent = h.peak() == 0.0f ? silent + 1 : 0;
    }
}

// A row of speeds, each build's and the peer's (the last), and each build's ratio to the peer's.
void printRow (const char* name, const std::vector<Hosted*>& all, const std::vector<double>& x)
{
    std::printf ("%-40s", name);
    for (const double v : x)
        std::printf (" %12.1f", v);
    std::printf ("   ratio to the peer:");
    for (size_t i = 0; i + 1 < x.size(); ++i)
        std::printf (" %s %.2f", all[i]->name, x[i] / x.back());
    std::printf ("\n");
}

// Every factory sound at 16 voices in each of `builds`, timed by turns with the peer's default
// sound. Every instance is fresh for every sound, the peer's too, and each is timed a quarter of
// a second after its 16 keys' attack: release tails of the last sound (long in pads, played on by
// the second engine while a new sound starts; in the peer, voices of the last keys still
// releasing) would otherwise be timed with it. Only a ratio taken by turns compares the two:
// this machine's speed can halve from one sound to the next, and the peer slows down more than
// ours then, so the lowest ratios come from the machine's fast spells.
struct SoundTiming
{
    int row;
    std::vector<double> x;  // per build
    double peer;
};

using Maker = std::function<std::unique_ptr<Hosted>()>;

SoundTiming timeSound (const std::vector<Maker>& builds, const Maker& makePeer, int row)
{
    std::vector<std::unique_ptr<Hosted>> fresh;
    std::vector<Hosted*> all;
    for (const auto& make : builds)
    {
        fresh.push_back (make());
        auto* h = fresh.back().get();
        h->chooseSound (row);
        h->block (maxBlock);
        h->setByName ("Mono", 0.0f);
        h->setByName ("Arp On", 0.0f);
        h->block (maxBlock);
        all.push_back (h);
    }
    fresh.push_back (makePeer());
    all.push_back (fresh.back().get());
    for (auto* h : all)
    {
        h->keys (true);
        h->seconds (0.25);
    }
    auto best = bestByTurns (all, maxBlock, 6, 16);
    const double peer = best.back();
    best.pop_back();
    return { row, best, peer };
}

} // namespace

int main (int argc, char** argv)
{
    std::setvbuf (stdout, nullptr, _IOLBF, 0);   // each line as it is made, into a file as well
    const juce::ScopedJuceInitialiser_GUI juce;
    // Denormals flushed to zero, as JUCE's own audio player (AudioProcessorPlayer) and hosts like
    // Ardour do for every plug-in they run.
    const juce::ScopedNoDenormals noDenormals;
    const int runs = argc > 1 ? std::max (1, std::atoi (argv[1])) : 15;
    const bool idleOnly = argc > 2 && juce::String (argv[2]) == "idle";
    const juce::String chosen = argc > 2 && ! idleOnly ? juce::String (argv[2]) : juce::String();

    juce::VST3PluginFormat vst3;
    juce::LV2PluginFormat lv2;
    // The builds of ours timed: the VST3; NVX_BEFORE_VST3, a bundle built from an earlier state of
    // the code; and, once built (target NuvaroXLv2_LV2), the same plug-in as an LV2, which meets
    // the very host code the peer meets.
    struct Build
    {
        const char* name;
        juce::AudioPluginFormat* format;
        juce::String identifier;
    };
    std::vector<Build> builds { { "VST3", &vst3, NVX_VST3_BUNDLE_PATH } };
    if (const char* before = std::getenv ("NVX_BEFORE_VST3"))
        builds.push_back ({ "VST3 before", &vst3, before });
    if (const juce::File lv2Bundle (NVX_LV2_BUNDLE_PATH); lv2Bundle.isDirectory())
    {
        lv2.searchPathsForPlugins (juce::FileSearchPath (lv2Bundle.getParentDirectory().getFullPathName()), false, false);
        builds.push_back ({ "LV2", &lv2, NVX_LV2_URI });
    }

    std::vector<std::unique_ptr<Hosted>> owned;
    for (const auto& build : builds)
    {
        auto plugin = load (*build.format, build.identifier);
        if (plugin == nullptr)
            return 1;
        owned.push_back (std::make_unique<Hosted> (build.name, std::move (plugin)));
    }
    // The same processor called directly, without a plug-in wrapper or a host: what the
    // instrument itself costs.
    owned.push_back (std::make_unique<Hosted> ("in process", std::make_unique<nvx::NuvaroProcessor>()));
    auto peerPlugin = load (lv2, peerUri);
    if (peerPlugin == nullptr)
        return 1;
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

    // NVX_PEER_ONLY="peer LV2" (say) times that instance alone, for a callgrind count of its blocks
    // (bench/peer-idle-cost.sh).
    std::vector<Hosted*> timed = all;
    if (const char* only = std::getenv ("NVX_PEER_ONLY"))
        timed.erase (std::remove_if (timed.begin(), timed.end(), [only] (Hosted* h) { return juce::String (h->name) != only; }),
                     timed.end());
    for (auto* h : timed)
    {
        if (h != &peer)
            h->chooseSound (0);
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
        const auto best = bestByTurns (timed, samples, blocks, runs);
        if (timed.size() == all.size())
            printRow (name, all, best);
        else
            std::printf ("%-40s %12.1f (%s alone)\n", name, best.front(), timed.front()->name);
    }
    if (idleOnly || timed.size() != all.size())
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
    printRow ("16 voices, sound 0 / peer default, 512", all, held);
    for (auto* h : all)
        if (h != &peer)
        {
            h->keys (false);
            h->seconds (0.05);
        }

    std::vector<int> rows;
    const int sounds = ours.instance->getNumPrograms();
    if (chosen.contains (","))
        for (const auto& row : juce::StringArray::fromTokens (chosen, ",", ""))
            rows.push_back (std::clamp (row.getIntValue(), 0, sounds - 1));
    else
    {
        int first = 0, last = sounds - 1;
        if (chosen.isNotEmpty() && std::sscanf (chosen.toRawUTF8(), "%d-%d", &first, &last) < 2)
            last = first;
        for (int r = std::max (0, first); r <= std::min (last, sounds - 1); ++r)
            rows.push_back (r);
    }
    std::vector<Maker> makers;
    for (const auto& build : builds)
        makers.push_back ([&build] { return std::make_unique<Hosted> (build.name, load (*build.format, build.identifier)); });
    const Maker makePeer = [&lv2] { return std::make_unique<Hosted> ("peer LV2", load (lv2, peerUri)); };
    // NVX_PEER_LIST=1: every sound's speed in each build, its ratio, and the peer's, as timed.
    const bool list = std::getenv ("NVX_PEER_LIST") != nullptr;
    std::vector<SoundTiming> timings;
    for (const int row : rows)
    {
        timings.push_back (timeSound (makers, makePeer, row));
        if (list)
        {
            const auto& t = timings.back();
            std::printf ("  sound %3d", row);
            for (size_t b = 0; b < builds.size(); ++b)
                std::printf ("  %s %.1fx (%.2f)", builds[b].name, t.x[b], t.x[b] / t.peer);
            std::printf ("  peer %.1fx\n", t.peer);
        }
    }

    std::vector<double> peerSpeeds;
    for (const auto& t : timings)
        peerSpeeds.push_back (t.peer);
    std::sort (peerSpeeds.begin(), peerSpeeds.end());
    std::printf ("%d factory sounds at 16 voices, 512, each timed by turns with the peer's default sound "
                 "(the peer: slowest %.1fx, median %.1fx, best %.1fx)\n",
                 (int) rows.size(), peerSpeeds.front(), peerSpeeds[peerSpeeds.size() / 2], peerSpeeds.back());
    for (size_t b = 0; b < builds.size(); ++b)
    {
        auto byRatio = timings;
        std::sort (byRatio.begin(), byRatio.end(),
                   [b] (const SoundTiming& p, const SoundTiming& q) { return p.x[b] / p.peer < q.x[b] / q.peer; });
        const auto slowest = *std::min_element (timings.begin(), timings.end(),
                                                [b] (const SoundTiming& p, const SoundTiming& q) { return p.x[b] < q.x[b]; });
        const auto& lowest = byRatio.front();
        const auto& median = byRatio[byRatio.size() / 2];
        std::printf ("  %-12s ratio to the peer: lowest %.2f (sound %d, %.1fx against %.1fx), median %.2f; "
                     "slowest %.1fx (sound %d, ratio %.2f)\n", builds[b].name, lowest.x[b] / lowest.peer, lowest.row,
                     lowest.x[b], lowest.peer, median.x[b] / median.peer, slowest.x[b], slowest.row, slowest.x[b] / slowest.peer);
        std::printf ("    lowest twenty:");
        for (size_t i = 0; i < std::min<size_t> (20, byRatio.size()); ++i)
            std::printf (" %d (%.2f)", byRatio[i].row, byRatio[i].x[b] / byRatio[i].peer);
        std::printf ("\n");
    }
    return 0;
}
