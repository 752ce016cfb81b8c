/*
 * Swaps two environment variables for paths in a temporary folder and puts them back on
 * destruction. The environment belongs to the whole process, so objects whose lives overlap must
 * end in reverse order of creation.
 */
#include "TemporaryHome.h"

#include <cstdlib>

namespace nvx::test
{

namespace
{

// Returns false for an unset variable, which restoreVariable then unsets again; one set to an
// empty text comes back as empty.
bool readVariable (const char* name, juce::String& value)
{
    const char* text = std::getenv (name);
    if (text == nullptr)
        return false;
    value = juce::CharPointer_UTF8 (text);
    return true;
}

void restoreVariable (const char* name, bool had, const juce::String& value)
{
    if (had)
        setenv (name, value.toRawUTF8(), 1);
    else
        unsetenv (name);
}

} // namespace

TemporaryHome::TemporaryHome()
{
    hadHome = readVariable ("HOME", previousHome);
    hadConfig = readVariable ("XDG_CONFIG_HOME", previousConfig);

    root = juce::File::getSpecialLocation (juce::File::tempDirectory)
               .getNonexistentChildFile ("nvx-home-" + juce::String (juce::Random::getSystemRandom().nextInt64()), {});
    home = root.getChildFile ("home");
    config = home.getChildFile (".config");
    // Creates the missing parent folders too, so root and home exist from here on.
    config.createDirectory();

    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", config.getFullPathName().toRawUTF8(), 1);
}

TemporaryHome::~TemporaryHome()
{
    // The variables are restored first, so they do not name a folder that has already been
    // deleted.
    restoreVariable ("HOME", hadHome, previousHome);
    restoreVariable ("XDG_CONFIG_HOME", hadConfig, previousConfig);
    root.deleteRecursively();
}

void TemporaryHome::writeUserDirs (const juce::String& text) const
{
    const auto file = config.getChildFile ("user-dirs.dirs");
    if (text.isEmpty())
        file.deleteFile();
    else
        file.replaceWithText (text);
}

} // namespace nvx::test
