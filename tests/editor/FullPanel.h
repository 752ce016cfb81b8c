#pragma once

#include "EditorFixtures.h"
#include "RecordingLauncher.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

namespace nvx::test
{

// The whole panel on the shared processor, with its menus answered by a RecordingLauncher and
// a controller map of its own; the processor starts at factory sound 0 with both oscillators
// ANALOG, no memories, nothing armed and no learn, and goes back to that afterwards. The
// panel's timer is not left to run: tests call tick() themselves.
class FullPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NuvaroProcessor::setControllerMapFileOverride (mapFolder.get().getChildFile ("map.xml"));
        resetProcessor();
        auto recording = std::make_unique<RecordingLauncher>();
        launcher = recording.get();
        editor = std::make_unique<EditorStandIn> (processor, std::move (recording), Panel::Contents::everything);
        panel = editor->panel.get();
    }

    void TearDown() override
    {
        editor.reset();
        resetProcessor();
        NuvaroProcessor::setControllerMapFileOverride ({});
    }

    void resetProcessor()
    {
        // Every parameter back to its default (a factory sound leaves the macros as they are).
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
        processor.applyFactorySound (0);
        processor.setParameterById ("o1mode", 0.0f);
        processor.setParameterById ("o2mode", 0.0f);
        clearMemoriesAndLearn (processor);
        processor.lastTouchedParameter = -1;
        // Keys played on the keyboard state would reach the next test's audio block.
        processor.onScreenKeys.reset();
        processor.currentBpm = 120.0;
        auto& feed = processor.displayFeed;
        for (auto& word : feed.voiceMonitor)
            word = 0.0f;
        feed.modWheel = 0.0f;
        feed.pitchBend = 0.0f;
        feed.outputPeak = 0.0f;
        feed.activeVoiceCount = 0;
        feed.clockRunning = false;
    }

    Knob* knob (const juce::String& id) const
    {
        for (auto& k : panel->knobs)
            if (k->parameterId == id)
                return k.get();
        return nullptr;
    }

    float raw (const char* id) const { return processor.parameters.getRawParameterValue (id)->load(); }

    NuvaroProcessor& processor = sharedProcessor();
    TemporaryFolder mapFolder;
    std::unique_ptr<EditorStandIn> editor;
    RecordingLauncher* launcher = nullptr;
    Panel* panel = nullptr;
};

} // namespace nvx::test
