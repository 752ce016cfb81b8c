#include "ProcessorHarness.h"

#include "ParamTable.h"

#include <gtest/gtest.h>

namespace nvx::test
{

TEST (SoundTree, CapturedSoundComesBackWhole)
{
    NuvaroProcessor processor;
    processor.setCurrentProgram (77);
    processor.setParameterById ("mac3", 0.8f);
    processor.setParameterById ("seqon", 1.0f);
    processor.steps[9] = { -5, 0.4f, 1.5f, true, true };
    processor.chordIntervals = { 0, 3, 7 };
    processor.currentName = "Mine";
    processor.currentCategory = "PAD";
    const auto tree = processor.soundToTree();

    NuvaroProcessor other;
    other.applySoundTree (tree);
    EXPECT_EQ (other.currentName, "Mine");
    EXPECT_EQ (other.currentCategory, "PAD");
    EXPECT_EQ (other.chordIntervals, (std::vector<int> { 0, 3, 7 }));
    EXPECT_EQ (other.steps[9].semis, -5);
    EXPECT_FLOAT_EQ (other.steps[9].gate, 1.5f);
    EXPECT_TRUE (other.steps[9].tie);
    EXPECT_FLOAT_EQ (other.steps[10].vel, 0.85f);
    for (size_t i = 0; i < qor::getParamSpecs().size(); ++i)
        EXPECT_FLOAT_EQ (other.rawParameterValues[i]->load(), processor.rawParameterValues[i]->load())
            << qor::getParamSpecs()[i].id;
    EXPECT_TRUE (other.soundChanged.load());
    EXPECT_FALSE (other.applyingSound.load());
}

TEST (SoundTree, ChordTextIsReadTokenByToken)
{
    struct Case { const char* text; std::vector<int> intervals; };
    const Case cases[] = {
        { "0  4 7 40 -50 x", { 0, 4, 7, 36, -36, 0 } },
        { "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20", { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 } },
        { "", { 0, 7, 12 } },
        { "7a", { 7 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        NuvaroProcessor processor;
        juce::ValueTree sound ("SOUND");
        juce::ValueTree chord ("CHORD");
        chord.setProperty ("intervals", c.text, nullptr);
        sound.appendChild (chord, nullptr);
        processor.applySoundTree (sound);
        EXPECT_EQ (processor.chordIntervals, c.intervals);
        EXPECT_EQ (processor.currentName, "Untitled");
    }
}

TEST (SoundTree, ForeignTreesAndRowsOutsideTheTableChangeNothing)
{
    NuvaroProcessor processor;
    processor.setCurrentProgram (12);
    const auto name = processor.currentName;
    processor.soundChanged.exchange (false);
    processor.applySoundTree (juce::ValueTree ("NOTASOUND"));
    processor.applySoundTree ({});
    processor.applyFactorySound (-1);
    processor.applyFactorySound (684);
    EXPECT_EQ (processor.currentName, name);
    EXPECT_EQ (processor.currentFactory, 12);
    EXPECT_FALSE (processor.soundChanged.load());
}

} // namespace nvx::test
