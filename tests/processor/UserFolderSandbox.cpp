// Every processor reads the controller map from the user's Music folder when it is constructed,
// and the hosted plug-in does too from its own copy of the code. HOME points at a temporary
// folder for the whole program, so no test reads or writes the real user's files.
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace nvx::test
{

namespace
{

class UserFolderSandbox : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (const char* current = std::getenv ("HOME"))
            previousHome = std::string (current);
        home = std::make_unique<TemporaryFolder>();
        setenv ("HOME", home->get().getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        if (previousHome)
            setenv ("HOME", previousHome->c_str(), 1);
        else
            unsetenv ("HOME");
        home.reset();
    }

private:
    std::unique_ptr<TemporaryFolder> home;
    std::optional<std::string> previousHome;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new UserFolderSandbox);

} // namespace

} // namespace nvx::test
