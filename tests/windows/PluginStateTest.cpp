#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace nvx::test
{

TEST (WindowsPluginHost, StateRestoresEveryParameterInANewInstance)
{
    auto first = loadPlugin();
    ASSERT_NE (first, nullptr);
    // A distinct value for every parameter, put on the plug-in's own grid by way of its value
    // texts (the host cannot tell which parameters are whole numbers, and the plug-in rounds those).
    const auto params = soundParameters (*first);
    std::vector<float> expected;
    for (size_t i = 0; i < params.size(); ++i)
    {
        const float wanted = (float) ((i * 37 + 11) % 100) / 99.0f;
        const float legal = params[i]->getValueForText (params[i]->getText (wanted, 64));
        params[i]->setValueNotifyingHost (legal);
        expected.push_back (legal);
    }
    juce::MemoryBlock state;
    first->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto second = loadPlugin();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (state.getData(), (int) state.getSize());
    const auto restored = soundParameters (*second);
    ASSERT_EQ (restored.size(), params.size());
    for (size_t i = 0; i < restored.size(); ++i)
        EXPECT_NEAR (restored[i]->getValue(), expected[i], 1.0e-4) << restored[i]->getName (64);
}

} // namespace nvx::test
