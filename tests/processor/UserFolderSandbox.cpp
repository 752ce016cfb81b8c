// Every processor reads the controller map from the user folder when it is constructed, and the
// hosted plug-in does too from its own copy of the code. HOME points at a temporary folder for
// the whole program and XDG_CONFIG_HOME is unset, so no test finds, reads or writes the real
// user's files.
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nvx::test
{

namespace
{

class UserFolderSandbox : public ::testing::Environment
{
public:
    void SetUp() override
    {
        home = std::make_unique<TemporaryFolder>();
        setVariable ("HOME", home->get().getFullPathName().toStdString());
        setVariable ("XDG_CONFIG_HOME", std::nullopt);
    }

    void TearDown() override
    {
        for (const auto& [name, value] : saved)
            if (value)
                setenv (name.c_str(), value->c_str(), 1);
            else
                unsetenv (name.c_str());
        saved.clear();
        home.reset();
    }

private:
    void setVariable (const std::string& name, const std::optional<std::string>& value)
    {
        const char* current = std::getenv (name.c_str());
        saved.emplace_back (name, current != nullptr ? std::optional<std::string> (current) : std::nullopt);
        if (value)
            setenv (name.c_str(), value->c_str(), 1);
        else
            unsetenv (name.c_str());
    }

    std::unique_ptr<TemporaryFolder> home;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new UserFolderSandbox);

} // namespace

} // namespace nvx::test
