#pragma once

#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

#include <memory>

namespace nvx::test
{

// Timers and VST3 hosting need JUCE's message manager for the whole test program; a program
// that includes this header gets it for all its tests.
class JuceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { juce.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
};

inline ::testing::Environment* const juceEnvironment = ::testing::AddGlobalTestEnvironment (new JuceEnvironment);

} // namespace nvx::test
