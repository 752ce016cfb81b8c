#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace nvx::test
{

namespace
{

// Every processor reads and writes the user folder, so the whole program runs in a temporary
// home. The variables are set during static initialisation, before any thread starts.
class TemporaryHomeEnvironment : public ::testing::Environment
{
public:
    TemporaryHomeEnvironment() : home (std::make_unique<TemporaryHome>()) {}
    void TearDown() override { home.reset(); }

private:
    std::unique_ptr<TemporaryHome> home;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment);

} // namespace

} // namespace nvx::test
