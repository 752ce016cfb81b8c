/*
 * Checks the built VST3 from the host's side: what a scan reports, which parameters and buses an
 * instance offers, the pitch and silence of rendered notes, and where its user folder lands. The
 * scan test queries the format directly, while the others each load an instance of their own, so
 * no plug-in state passes between tests.
 */
#include "HostedPlugin.h"
#include "Measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace nvx::test
{

namespace
{

// Copies the range, which must lie wholly inside the buffer.
std::vector<float> segment (const juce::AudioBuffer<float>& buffer, int channel, int from, int length)
{
    const float* p = buffer.getReadPointer (channel, from);
    return { p, p + length };
}

} // namespace

TEST (WindowsPluginHost, ScanFindsOneInstrumentWithItsIdentity)
{
    ASSERT_TRUE (vst3Module().existsAsFile()) << vst3Module().getFullPathName();
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, vst3Module().getFullPathName());
    // Must stop the test on failure, because found[0] is dereferenced next.
    ASSERT_EQ (found.size(), 1);
    const auto& d = *found[0];
    EXPECT_EQ (d.name, "NUVARO X");
    EXPECT_EQ (d.manufacturerName, "Quorel");
    EXPECT_EQ (d.version, "1.0.0");
    EXPECT_EQ (d.category, "Instrument|Synth");
    EXPECT_TRUE (d.isInstrument);
    EXPECT_EQ (d.numInputChannels, 0);
    EXPECT_EQ (d.numOutputChannels, 2);
}

TEST (WindowsPluginHost, InstanceOffersTheSoundParametersAndOneStereoOutput)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getName(), "NUVARO X");
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 0);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);

    const auto params = soundParameters (*plugin);
    // An exact count, so adding or removing an automatable parameter means changing it here and in
    // the uniqueness check below. Unique names matter because parameterNamed returns the first
    // match.
    EXPECT_EQ (params.size(), 139u);
    juce::StringArray names;
    for (auto* p : params)
        names.addIfNotAlreadyThere (p->getName (64));
    EXPECT_EQ (names.size(), 139) << "parameter names are not unique";
    for (const char* name : { "Osc 1 Wave", "Cutoff", "Amp Release", "Volume", "Arp On", "Poly Glide" })
        EXPECT_TRUE (names.contains (name)) << name;
}

TEST (WindowsPluginHost, NoteOnPlaysItsPitchAfterSilence)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    constexpr double rate = 48000.0;
    // The channel layout and rate are set before preparing, and 512 matches the largest block that
    // render sends.
    plugin->setPlayConfigDetails (0, 2, rate, 512);
    plugin->prepareToPlay (rate, 512);
    setPlainTone (*plugin);

    struct Case { const char* what; int note; double expectedHz; };
    // E5 lies seven semitones above A4, so it is expected at about 659.26 Hz.
    const Case cases[] = { { "A4", 69, 440.0 }, { "A2", 45, 110.0 }, { "E5", 76, 440.0 * std::pow (2.0, 7.0 / 12.0) } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        constexpr int noteAt = 3000;
        const auto out = render (*plugin, 30000, { { noteAt, juce::MidiMessage::noteOn (1, c.note, 0.8f) },
                                                   { 24000, juce::MidiMessage::noteOff (1, c.note) } });
        for (int ch = 0; ch < 2; ++ch)
        {
            // The instance is shared by all cases, so from the second one on this also shows that
            // the previous note has died away.
            EXPECT_LT (rms (segment (out, ch, 0, noteAt)), 1.0e-5) << "sound before the note";
            // The window covers samples 6000 to 18000: it starts 3000 samples after the note-on,
            // past the onset, and ends well before the note-off at 24000. Its quarter second holds
            // 27.5 cycles of the lowest note, 110 Hz.
            const auto held = segment (out, ch, 6000, 12000);
            const double level = rms (held);
            EXPECT_GT (level, 0.01) << "note is silent";
            const double hz = estimateFrequency (held, rate);
            // Cents make the tolerance equal for all pitches: 5 cents is about 1.3 Hz at 440 Hz
            // but 0.3 Hz at 110 Hz.
            EXPECT_NEAR (centsBetween (hz, c.expectedHz), 0.0, 5.0) << hz << " Hz";
            // Measured from 2000 samples after the note-off to the end of the render, against the
            // held level, so the limit of one hundredth follows the note's loudness.
            EXPECT_LT (rms (segment (out, ch, 26000, 4000)), 0.01 * level) << "note goes on after its release";
        }
        // Let the release and any effect tail die before the next case.
        render (*plugin, (int) (5.0 * rate), {});
    }
    plugin->releaseResources();
}

// The plug-in makes its user folder (Music, then "Quorel", then "NUVARO X") when it loads.
// Each run of this program gets a wine prefix of its own under a temporary HOME (see
// cmake/wine-run.sh), whose Music folder lies inside that HOME: the folder must appear
// there, and nothing reaches the real user's files.
TEST (WindowsPluginHost, UserFolderResolvesInsideTheTestHome)
{
    const char* home = std::getenv ("NVX_TEST_HOME");
    ASSERT_NE (home, nullptr) << "run through wine-run.sh --own-home";
    const auto testHome = unixPathOnWine (home);
    ASSERT_TRUE (testHome.isDirectory()) << testHome.getFullPathName();

    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    const auto userFolder = juce::File::getSpecialLocation (juce::File::userMusicDirectory)
                                .getChildFile ("Quorel").getChildFile ("NUVARO X");
    ASSERT_TRUE (userFolder.isDirectory()) << "no user folder at " << userFolder.getFullPathName();

    // Searches the whole test home, so the folder is found wherever the Music folder sits within
    // it.
    const auto found = testHome.findChildFiles (juce::File::findDirectories, true, "NUVARO X");
    ASSERT_EQ (found.size(), 1) << "the user folder is not inside " << testHome.getFullPathName();
    EXPECT_EQ (found[0].getParentDirectory().getFileName(), "Quorel");

    // One folder, seen through the Windows path and through the test's HOME.
    ASSERT_TRUE (userFolder.getChildFile ("probe.txt").replaceWithText ("probe"));
    EXPECT_EQ (found[0].getChildFile ("probe.txt").loadFileAsString(), "probe");
    // The comparison above does not end the test when it fails, so the probe is still removed.
    userFolder.getChildFile ("probe.txt").deleteFile();
}

} // namespace nvx::test
