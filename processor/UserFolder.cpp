// The user folder: finding the Music folder on each desktop and placing our folder under it.
#include "UserFolder.h"

#include <cstdlib>

namespace nvx
{

namespace
{

// A default File, a path that is missing or is a plain file, and a file system root all fail, so
// callers can pass a lookup's result straight in.
bool isUsableBase (const juce::File& folder)
{
    return folder != juce::File() && folder.isDirectory() && ! folder.isRoot();
}

#if JUCE_LINUX || JUCE_BSD
juce::File environmentFolder (const char* name)
{
    const char* value = std::getenv (name);
    if (value == nullptr || *value == 0)
        return {};
    const juce::String path = juce::CharPointer_UTF8 (value);
    // JUCE counts a path starting with "~" as absolute and expands it, so the tilde needs its own
    // test; relative values are dropped too.
    return juce::File::isAbsolutePath (path) && ! path.startsWithChar ('~') ? juce::File (path) : juce::File();
}

// JUCE's own lookup falls back to "~/Music" whether it exists or not, and to the root when
// there is no home: both are replaced here by the rules of chooseUserFolder.
juce::File findXdgMusicFolder()
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    auto config = environmentFolder ("XDG_CONFIG_HOME");
    if (config == juce::File() && isUsableBase (home))
        config = home.getChildFile (".config");

    if (config != juce::File())
    {
        const auto userDirs = config.getChildFile ("user-dirs.dirs");
        // A file of 65536 bytes or more is not read at all, and the search goes on to the plain
        // "Music" folder under home.
        if (userDirs.existsAsFile() && userDirs.getSize() < 65536)
        {
            const auto music = parseXdgMusicFolder (userDirs.loadFileAsString(), home);
            if (isUsableBase (music))
                return music;
        }
    }

    if (isUsableBase (home) && home.getChildFile ("Music").isDirectory())
        return home.getChildFile ("Music");
    return {};
}
#endif

} // namespace

juce::File parseXdgMusicFolder (const juce::String& userDirsText, const juce::File& homeFolder)
{
    juce::StringArray lines;
    lines.addLines (userDirsText);

    juce::File found;
    // There is no early exit, so the last usable entry wins; an unusable one after it leaves the
    // earlier result in place.
    for (const auto& rawLine : lines)
    {
        const auto line = rawLine.trim();
        if (! line.startsWith ("XDG_MUSIC_DIR"))
            continue;
        auto value = line.fromFirstOccurrenceOf ("=", false, false).trim().unquoted();

        if (value.startsWith ("$HOME"))
        {
            const auto rest = value.substring (5);
            // Only "$HOME" itself or "$HOME/..." counts: "$HOME2/Music" leaves "2/Music" here and
            // is skipped.
            if (rest.isNotEmpty() && ! rest.startsWithChar ('/'))
                continue;
            if (homeFolder == juce::File())
                continue;
            // getChildFile takes a path with a leading slash as absolute and would ignore the home
            // folder. "$HOME/Music" gives "/Music", then "Music", which lands under home.
            const auto relative = rest.trimCharactersAtStart ("/");
            // "$HOME/" alone means the desktop has no Music folder of its own.
            found = relative.isEmpty() ? homeFolder : homeFolder.getChildFile (relative);
        }
        else if (value.startsWithChar ('/'))
        {
            found = juce::File (value);
        }
    }
    return found;
}

juce::File findMusicFolder()
{
#if JUCE_LINUX || JUCE_BSD
    return findXdgMusicFolder();
#else
    const auto music = juce::File::getSpecialLocation (juce::File::userMusicDirectory);
    // An invalid File here makes chooseUserFolder move on to the home folder.
    return isUsableBase (music) ? music : juce::File();
#endif
}

juce::File chooseUserFolder (const juce::File& musicFolder, const juce::File& homeFolder)
{
    auto base = juce::File::getSpecialLocation (juce::File::tempDirectory);
    if (isUsableBase (musicFolder))
        base = musicFolder;
    else if (isUsableBase (homeFolder))
        base = homeFolder;
    return base.getChildFile ("Quorel").getChildFile ("NUVARO X");
}

juce::File getUserFolder()
{
    const auto folder = chooseUserFolder (findMusicFolder(),
                                          juce::File::getSpecialLocation (juce::File::userHomeDirectory));
    // Creation runs on every call and its result is not passed on, so the returned path alone does
    // not prove that the folder exists.
    folder.createDirectory();
    return folder;
}

} // namespace nvx
