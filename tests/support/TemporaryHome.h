#pragma once

#include <juce_core/juce_core.h>

// Points HOME and XDG_CONFIG_HOME at a fresh temporary folder while it lives, so that nothing a
// test does (user sounds, controller map, the Music folder lookup) reaches the real user's files.
namespace nvx::test
{

class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();

    juce::File home;        // what HOME names
    juce::File config;      // what XDG_CONFIG_HOME names, inside home

    // Writes config/user-dirs.dirs; an empty text removes it.
    void writeUserDirs (const juce::String& text) const;

private:
    juce::File root;
    juce::String previousHome, previousConfig;
    bool hadHome = false, hadConfig = false;

    JUCE_DECLARE_NON_COPYABLE (TemporaryHome)
};

} // namespace nvx::test
