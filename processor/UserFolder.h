#pragma once

#include <juce_core/juce_core.h>

// Where the user's own files live: the Music folder, then "Quorel" and "NUVARO X", holding the
// controller map and the "Sounds" folder.
namespace nvx
{

// The user's Music folder as the desktop names it; an invalid File when none can be found.
juce::File findMusicFolder();

// The "NUVARO X" folder, created when missing. Without a Music folder it lies under the home
// folder, and without a usable home under the temporary folder: never at the file system's root.
juce::File getUserFolder();

// The choice behind getUserFolder, without touching the disk beyond looking: the first of
// music and home that is an existing folder other than a root, else the temporary folder.
juce::File chooseUserFolder (const juce::File& musicFolder, const juce::File& homeFolder);

// The music entry of an XDG user-dirs.dirs text, read as xdg-user-dir reads it: "$HOME/..." or an
// absolute path; an invalid File when the text has no usable entry.
juce::File parseXdgMusicFolder (const juce::String& userDirsText, const juce::File& homeFolder);

} // namespace nvx
