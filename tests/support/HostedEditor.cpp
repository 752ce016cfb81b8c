/*
 * Plays a host that opens a plug-in's editor in a window while it renders a chord, all on the
 * calling thread. Each opening creates the editor, shows it, alternates audio blocks with message
 * delivery, then takes everything down before the next one. The sizes, finiteness and level
 * gathered on the way are what the final checks compare.
 */
#include "HostedEditor.h"

#include "Measure.h"
#include "MessagePump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace nvx::test
{

namespace
{

// The host's window: JUCE's own title bar, since a bare X server has no window manager to
// draw one.
class HostWindow : public juce::DocumentWindow
{
public:
    HostWindow() : juce::DocumentWindow ("Host", juce::Colours::black, 0, true) { setUsingNativeTitleBar (false); }
    void closeButtonPressed() override {}
};

void pumpFor (int milliseconds)
{
    // Messages are delivered in short turns until the time is up, so timers and repaints run
    // although no message loop does.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
    {
        deliverPendingMessages();
        juce::Thread::sleep (5);
    }
}

} // namespace

juce::Rectangle<int> expectedFirstEditorSize()
{
    // Stands when no display is marked as the main one.
    float s = 0.8f;
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        if (display.isMain)
        {
            // A user area 1200 high gives 1110 / 1090, limited to 1, so 1600 x 1090; one 500 high
            // is raised to 0.5, so 800 x 545.
            s = juce::jlimit (0.5f, 1.0f, ((float) display.userArea.getHeight() - 90.0f) / 1090.0f);
            break;
        }
    return { (int) (s * 1600.0f), (int) (s * 1090.0f) };
}

HostedEditorRun openEditorWhilePlaying (juce::AudioPluginInstance& plugin, int openings)
{
    HostedEditorRun run;
    constexpr int blockSize = 512;
    plugin.setPlayConfigDetails (0, 2, 48000.0, blockSize);
    plugin.prepareToPlay (48000.0, blockSize);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    for (int opening = 0; opening < openings; ++opening)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
        if (editor == nullptr)
        {
            // Keeps one entry per opening, so the caller can still match the count.
            run.editorSizes.push_back ({});
            continue;
        }
        auto window = std::make_unique<HostWindow>();
        // The window only borrows the editor, which the unique_ptr owns; true makes the window fit
        // the editor's size.
        window->setContentNonOwned (editor.get(), true);
        window->setTopLeftPosition (20, 20);
        window->setVisible (true);
        pumpFor (300);

        // A C major chord while the editor is open, the messages delivered between blocks.
        std::vector<float> left;
        // 48 blocks of 512 samples are 0.512 s at 48 kHz: the notes are held for 36 blocks and
        // released for 12.
        for (int b = 0; b < 48; ++b)
        {
            midi.clear();
            if (b == 0)
                for (int note : { 60, 64, 67 })
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
            if (b == 36)
                for (int note : { 60, 64, 67 })
                    midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
            block.clear();
            plugin.processBlock (block, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    run.finite = run.finite && std::isfinite (block.getSample (c, i));
            if (b < 36)
                left.insert (left.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
            deliverPendingMessages();
        }
        // Leaves out the first 4096 samples, about 85 ms, so the attack weighs less in the level.
        run.chordRms = rms (left, 4096);
        // Drops the editor's position inside the window, which would spoil the comparison with a
        // size at the origin.
        run.editorSizes.push_back (editor->getBounds().withZeroOrigin());

        // The window lets go of the editor before either is destroyed, and the editor goes before
        // the next opening asks the plug-in for one.
        window->clearContentComponent();
        window.reset();
        editor.reset();
        pumpFor (100);
    }
    plugin.releaseResources();
    return run;
}

void expectEditorOpensAsThePanelWhileAChordPlays (juce::AudioPluginInstance& plugin)
{
    ASSERT_TRUE (plugin.hasEditor());
    const auto run = openEditorWhilePlaying (plugin, 4);
    ASSERT_EQ (run.editorSizes.size(), 4u);
    for (const auto& size : run.editorSizes)
        EXPECT_EQ (size, expectedFirstEditorSize());
    EXPECT_TRUE (run.finite);
    EXPECT_GT (run.chordRms, 0.01);
}

} // namespace nvx::test
