/*
 * Checks where a user's sounds are kept, how a sound or a bank of memories is written and read
 * back, and what a refused file leaves behind. The UserFolder tests call the folder functions with
 * made-up paths, then with a temporary home on disk. The SoundFiles tests drive a whole processor:
 * they give it a recognisable sound, save or load through it, and compare snapshots taken before
 * and after. Where nothing may change, the processor's host state is compared byte for byte, so
 * those tests capture it after their setup and before the call under test.
 */
#include "ProcessorHarness.h"
#include "SoundFixtures.h"
#include "TemporaryHome.h"

#include "FactoryTable.h"
#include "ParamTable.h"
#include "UserFolder.h"

#include <gtest/gtest.h>

namespace nvx::test
{

namespace
{

// Each test gets its own home, so files saved by one never meet another.
class SoundFiles : public ::testing::Test
{
protected:
    // Declared before the processor, so the home is in place when the processor is constructed and
    // outlives it on the way out.
    TemporaryHome temporaryHome;
    NuvaroProcessor processor;

    // Spelled out here instead of asking the processor, so a wrong folder there shows up. The
    // fixture's home has no Music folder, which makes the home itself the base.
    juce::File soundsFolder() const
    {
        return temporaryHome.home.getChildFile ("Quorel").getChildFile ("NUVARO X").getChildFile ("Sounds");
    }

    juce::File scratch (const juce::String& name) const { return temporaryHome.home.getChildFile (name); }

    // Writes UTF-8 without a byte order mark and with CRLF line ends, replacing a file of the same
    // name.
    juce::File writeScratch (const juce::String& name, const juce::String& text) const
    {
        const auto file = scratch (name);
        file.replaceWithText (text, false, false, "\r\n");
        return file;
    }

    // Looks in the sounds folder alone, not below it. Hidden files are not filtered out, so a
    // sound saved under a dotted name would be listed too.
    juce::Array<juce::File> savedSounds() const
    {
        return soundsFolder().findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no);
    }
};

// A default slot has no valid sound tree, which is what marks it as empty. The slot number indexes
// the array directly and must be in range.
void eraseMemory (NuvaroProcessor& processor, int slot)
{
    processor.memories[(size_t) slot] = MemorySlot {};
}

} // namespace

// Both candidates are passed in as arguments, so an empty path or the root can be tried whatever
// the machine's real folders are.
TEST (UserFolder, MusicFirstThenHomeNeverTheRoot)
{
    TemporaryHome temporaryHome;
    const auto music = temporaryHome.home.getChildFile ("Music");
    music.createDirectory();
    // Never created: a path that is set but leads nowhere must be treated like no path at all.
    const auto missing = temporaryHome.home.getChildFile ("Missing");
    const juce::File root ("/");
    const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);

    struct Case { const char* what; juce::File music, home, expectedBase; };
    const Case cases[] = {
        { "the Music folder", music, temporaryHome.home, music },
        { "no Music folder: home", juce::File(), temporaryHome.home, temporaryHome.home },
        { "a missing Music folder: home", missing, temporaryHome.home, temporaryHome.home },
        { "Music at the root: home", root, temporaryHome.home, temporaryHome.home },
        { "home at the root: temporary folder", juce::File(), root, temp },
        { "nothing at all: temporary folder", juce::File(), juce::File(), temp },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto folder = chooseUserFolder (c.music, c.home);
        EXPECT_EQ (folder, c.expectedBase.getChildFile ("Quorel").getChildFile ("NUVARO X"));
        // Two levels up from the result is the base that was chosen, which must not be the root
        // even when the root was offered.
        EXPECT_FALSE (folder.getParentDirectory().getParentDirectory().isRoot());
    }
}

// The parser gets the text and the home as arguments and answers with a path, or with an empty
// File when there is no usable entry. The test creates none of these folders, so the answer cannot
// depend on their being there.
TEST (UserFolder, ReadsTheMusicEntryAsXdgUserDirDoes)
{
    const juce::File home ("/home/someone");
    struct Case { const char* what; const char* text; juce::File expected; };
    // Only an absolute path or one under $HOME counts. "$HOMEX/Music" starts with the same letters
    // as $HOME but names another variable, so it must not become a folder under home.
    const Case cases[] = {
        { "under home", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_MUSIC_DIR=\"$HOME/Musica\"\n", home.getChildFile ("Musica") },
        { "absolute", "XDG_MUSIC_DIR=\"/data/music\"", juce::File ("/data/music") },
        { "home itself", "XDG_MUSIC_DIR=\"$HOME/\"", home },
        { "without quotes", "  XDG_MUSIC_DIR=$HOME/Plain", home.getChildFile ("Plain") },
        { "relative", "XDG_MUSIC_DIR=\"Music\"", juce::File() },
        { "another variable", "XDG_MUSIC_DIR=\"$HOMEX/Music\"", juce::File() },
        { "commented out", "# XDG_MUSIC_DIR=\"/data/music\"", juce::File() },
        { "no entry", "XDG_VIDEOS_DIR=\"$HOME/Videos\"", juce::File() },
        { "empty", "", juce::File() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (parseXdgMusicFolder (c.text, home), c.expected);
    }
}

// The steps build on each other in one home: nothing there, then a Music folder, then an entry
// that names another folder, then an entry that leads nowhere. The answer has to change from call
// to call, so the folder must be looked up afresh each time.
TEST (UserFolder, FollowsTheDesktopInsideATemporaryHome)
{
    TemporaryHome temporaryHome;
    const auto& home = temporaryHome.home;
    auto sounds = [] (const juce::File& base) { return base.getChildFile ("Quorel/NUVARO X/Sounds"); };

    EXPECT_EQ (findMusicFolder(), juce::File());
    EXPECT_EQ (NuvaroProcessor::getUserSoundFolder(), sounds (home));
    // Asking for the folder is enough to create it; nothing in the test does so itself.
    EXPECT_TRUE (sounds (home).isDirectory());

    home.getChildFile ("Music").createDirectory();
    EXPECT_EQ (NuvaroProcessor::getUserSoundFolder(), sounds (home.getChildFile ("Music")));

    // Music still exists here, so this shows that the desktop's entry goes before the plain Music
    // folder.
    home.getChildFile ("Musik").createDirectory();
    temporaryHome.writeUserDirs ("XDG_MUSIC_DIR=\"$HOME/Musik\"\n");
    EXPECT_EQ (NuvaroProcessor::getUserSoundFolder(), sounds (home.getChildFile ("Musik")));
    EXPECT_EQ (getUserFolder(), home.getChildFile ("Musik/Quorel/NUVARO X"));

    // Gone is never created, so the entry is passed over and the Music folder made earlier is
    // found again.
    temporaryHome.writeUserDirs ("XDG_MUSIC_DIR=\"$HOME/Gone\"\n");
    EXPECT_EQ (findMusicFolder(), home.getChildFile ("Music"));
}

TEST_F (SoundFiles, SavedUnderALegalVisibleNameInTheSoundsFolder)
{
    // The processor and the XML keep the name as typed, less the outer spaces; only the file name
    // loses characters. "  My: Pad?  " stays "My: Pad?" as a name but is saved as "My Pad.nuvaro".
    // An empty category becomes USER.
    struct Case { const char* name; const char* category; const char* fileName; const char* category2; };
    const Case cases[] = {
        { "  My: Pad?  ", "", "My Pad.nuvaro", "USER" },
        { "Lead", "LEAD", "Lead.nuvaro", "LEAD" },
        { "~Pad", "", "Pad.nuvaro", "USER" },
        { ".hidden", "KEYS", "hidden.nuvaro", "KEYS" },
        { "~/Bass", "", "Bass.nuvaro", "USER" },
        { ". ~ .x", "", "x.nuvaro", "USER" },
    };
    int seed = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new seed for each case, so that each save writes a different sound.
        setDistinctSound (processor, ++seed);
        ASSERT_TRUE (processor.saveUserSound (c.name, c.category));
        EXPECT_EQ (processor.currentName, juce::String (c.name).trim());
        EXPECT_EQ (processor.currentCategory, c.category2);

        const auto file = soundsFolder().getChildFile (c.fileName);
        ASSERT_TRUE (file.existsAsFile());
        const auto text = file.loadFileAsString();
        EXPECT_TRUE (text.contains ("\r\n"));
        const auto xml = juce::parseXML (text);
        ASSERT_NE (xml, nullptr);
        EXPECT_TRUE (xml->hasTagName ("SOUND"));
        EXPECT_EQ (xml->getStringAttribute ("name"), juce::String (c.name).trim());
        EXPECT_EQ (xml->getStringAttribute ("category"), c.category2);
    }
    // "~/Bass" and ".hidden" are the risky ones: neither may end up outside the folder or as a
    // hidden file.
    for (const auto& file : savedSounds())
    {
        EXPECT_FALSE (file.getFileName().startsWithChar ('.')) << file.getFullPathName();
        EXPECT_EQ (file.getParentDirectory(), soundsFolder());
    }
    // Six cases with six different file names: a larger count would mean that a save left
    // something extra behind.
    EXPECT_EQ (savedSounds().size(), (int) std::size (cases));
}

// These names have no character left once the illegal ones and the leading dots, tildes and spaces
// are gone. The save must be refused before the name or category of the current sound is touched,
// which the state comparison would show.
TEST_F (SoundFiles, ANameWithNothingLegalSavesNothing)
{
    setDistinctSound (processor, 3);
    const auto before = stateOf (processor);
    for (const char* name : { "???", "", "   ", "..", "~", ". ~ .", "\"*<>|" })
    {
        SCOPED_TRACE (name);
        EXPECT_FALSE (processor.saveUserSound (name, "BASS"));
        EXPECT_TRUE (sameState (processor, before));
    }
    EXPECT_TRUE (savedSounds().isEmpty());
    // A name stripped to nothing would leave just the extension as a file name. The home is
    // checked separately because savedSounds() does not look there.
    EXPECT_FALSE (temporaryHome.home.getChildFile (".nuvaro").exists());
}

TEST_F (SoundFiles, LoadGivesBackTheSavedSoundAndClearsTheIndices)
{
    setDistinctSound (processor, 4);
    ASSERT_TRUE (processor.saveUserSound ("Round Trip", "PAD"));
    setDistinctSound (processor, 5);
    ASSERT_TRUE (processor.saveUserSound ("Round Trip", "PAD"));     // replaces the first file
    const auto replaced = captureSound (processor);

    // Moves the processor to a factory sound, so a load that did nothing could not pass for the
    // saved one, and the factory index has something to clear.
    processor.setCurrentProgram (3);
    processor.storeMemory (2);
    const auto memories = captureMemories (processor);
    ASSERT_TRUE (processor.loadSoundFile (soundsFolder().getChildFile ("Round Trip.nuvaro")));
    expectSameSound (replaced, captureSound (processor));
    EXPECT_EQ (processor.currentFactory, -1);
    EXPECT_EQ (processor.currentMemory, -1);
    const auto after = captureMemories (processor);
    // Loading replaces the current sound and no memory. The comparison needs a full set of
    // parameter values on both sides, so it also requires a sound in each slot.
    for (size_t slot = 0; slot < memories.size(); ++slot)
        expectSameSound (memories[slot], after[slot]);
    EXPECT_EQ (savedSounds().size(), 1);
}

TEST_F (SoundFiles, FailedLoadsChangeNothing)
{
    setDistinctSound (processor, 6);
    ASSERT_TRUE (processor.saveUserSound ("Valid", "PAD"));
    // A file the processor wrote itself is the starting point for the damaged ones, so each of
    // those differs from a good file in one known way.
    const auto valid = soundsFolder().getChildFile ("Valid.nuvaro").loadFileAsString();

    // Lies beside entity.nuvaro, where the relative name in that file's DOCTYPE would find it.
    writeScratch ("secret.dtd", "<!ENTITY x \"Secret\">");
    // Takes off the closing tag, adds 5 MiB of spaces and closes the element again. The XML stays
    // well formed, so size is the reason left for refusing it.
    juce::String oversized = valid.upToLastOccurrenceOf ("</SOUND>", false, false);
    oversized << juce::String::repeatedString (" ", 5 * 1024 * 1024) << "</SOUND>\r\n";
    scratch ("folder.nuvaro").createDirectory();
    // Far below the size limit, and deep enough to overflow the stack of a recursive parser.
    const auto deep = juce::String::repeatedString ("<a>", 200000) + juce::String::repeatedString ("</a>", 200000);

    // Each file is refused as a sound; all but the two of the other kind as a bank too.
    struct Case { const char* what; juce::File file; bool bankToo; };
    // The unusable bank has slot 16, one past the last slot 15, a sound without a slot, and a
    // valid slot on a tag that is not SOUND. Dropping three characters from the end turns the last
    // "</SOUND>" into "</SOU".
    const Case cases[] = {
        { "missing", scratch ("missing.nuvaro"), true },
        { "a folder", scratch ("folder.nuvaro"), true },
        { "empty", writeScratch ("empty.nuvaro", ""), true },
        { "not XML", writeScratch ("text.nuvaro", "just some words"), true },
        { "a bank", writeScratch ("bank.nuvaro", "<MEMORIES><SOUND slot=\"1\" name=\"x\"/></MEMORIES>"), false },
        { "a sound", writeScratch ("sound.nuvarobank", valid), false },
        { "a bank with no usable slot", writeScratch ("unusable.nuvarobank", "<MEMORIES><SOUND slot=\"16\" name=\"x\"/>"
                                                      "<SOUND name=\"y\"/><PARAMS slot=\"2\"/></MEMORIES>"), true },
        { "cut in half", writeScratch ("half.nuvaro", valid.substring (0, valid.length() / 2)), true },
        { "cut inside the last tag", writeScratch ("cut.nuvaro", valid.trimEnd().dropLastCharacters (3)), true },
        { "external entity", writeScratch ("entity.nuvaro", "<!DOCTYPE SOUND SYSTEM \"secret.dtd\"><SOUND name=\"&x;\"/>"), true },
        { "internal entity", writeScratch ("internal.nuvaro", "<!DOCTYPE MEMORIES [<!ENTITY x \"Secret\">]><MEMORIES><SOUND slot=\"1\" name=\"&x;\"/></MEMORIES>"), true },
        { "larger than any sound", writeScratch ("big.nuvaro", oversized), true },
        { "nested deeper than any sound", writeScratch ("deep.nuvaro", "<SOUND name=\"Deep\">" + deep + "</SOUND>"), true },
        { "nested deeper than any bank", writeScratch ("deep.nuvarobank", "<MEMORIES><SOUND slot=\"1\">" + deep + "</SOUND></MEMORIES>"), true },
    };

    // Gives the processor a factory sound and a stored memory to lose, before the state is
    // captured.
    processor.setCurrentProgram (11);
    processor.storeMemory (4);
    const auto before = stateOf (processor);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Reset for each case, so a flag found set afterwards comes from this file and not from
        // the setup.
        processor.soundChanged = false;
        if (c.file.getFileExtension() == ".nuvaro")
        {
            EXPECT_FALSE (processor.loadSoundFile (c.file));
        }
        // Compared once after the sound load and again after the bank import, so a failure tells
        // which of the two changed something.
        EXPECT_TRUE (sameState (processor, before));
        EXPECT_FALSE (processor.soundChanged.load());
        if (c.bankToo)
        {
            EXPECT_FALSE (processor.importMemoryBank (c.file));
        }
        EXPECT_TRUE (sameState (processor, before));
    }
    EXPECT_EQ (processor.currentName, juce::String (getFactorySounds()[11].name));
}

// One bad number must not spoil the rest of the file: o2lvl and semis are read as written beside
// attributes that fall back. 1e999 is too large for a floating-point number and so counts as
// infinite.
TEST_F (SoundFiles, NumbersThatAreNotFiniteLoadAsTheirDefaults)
{
    // Moves the values off their defaults first, so the defaults must come from the load. With
    // seed 7, step 9 starts at semis -10, vel 0.217 and gate 0.386, and has to end at 3, 0.85 and
    // 0.6.
    setDistinctSound (processor, 7);
    const auto file = writeScratch ("odd.nuvaro", "<?xml version=\"1.0\"?>\r\n<SOUND name=\"Odd\" category=\"FX\">"
                                                  "<PARAMS cutoff=\"NaN\" res=\"-Infinity\" o2lvl=\"0.75\"/>"
                                                  "<SEQ><STEP i=\"9\" semis=\"3\" vel=\"nan\" gate=\"1e999\"/></SEQ>"
                                                  "</SOUND>\r\n");
    ASSERT_TRUE (processor.loadSoundFile (file));
    const auto& specs = qor::getParamSpecs();
    for (const char* id : { "cutoff", "res" })
    {
        const auto& spec = specs[(size_t) qor::findParamIndex (id)];
        // Compared within a hundred-thousandth of the range, as the value passes through its
        // normalised form; 0.75 below is compared exactly.
        EXPECT_NEAR (processor.parameters.getRawParameterValue (id)->load(), spec.defaultValue,
                     1e-5f * (spec.maxValue - spec.minValue)) << id;
    }
    EXPECT_EQ (processor.parameters.getRawParameterValue ("o2lvl")->load(), 0.75f);
    EXPECT_EQ (processor.steps[9].semis, 3);
    EXPECT_EQ (processor.steps[9].vel, 0.85f);
    EXPECT_EQ (processor.steps[9].gate, 0.6f);
    EXPECT_EQ (processor.currentName, "Odd");
}

TEST_F (SoundFiles, WritesThatFailReportFalse)
{
    // A path below an ordinary file can never be created, whatever rights the test runs with.
    const auto blocker = writeScratch ("blocker", "a file where a folder should be");
    EXPECT_FALSE (processor.exportMemoryBank (blocker.getChildFile ("bank.nuvarobank")));

    // The sounds folder's place taken by a file: nothing can be saved there.
    soundsFolder().getParentDirectory().createDirectory();
    soundsFolder().replaceWithText ("not a folder");
    EXPECT_FALSE (processor.saveUserSound ("Nowhere", "PAD"));
    // The save must not clear the file away to make room for its folder.
    EXPECT_EQ (soundsFolder().loadFileAsString(), "not a folder");
}

// Two processors take part: the source writes the bank and the fixture's processor reads it, so
// nothing can survive merely by staying in memory.
TEST_F (SoundFiles, BankExportAndImportCarryTheStoredMemories)
{
    NuvaroProcessor source;
    for (int slot = 0; slot < 16; ++slot)
    {
        setDistinctSound (source, 20 + slot);
        source.storeMemory (slot);
    }
    // Leaves a gap in the middle. The bank must skip the slot rather than write an empty sound,
    // hence 15 children for 16 slots.
    eraseMemory (source, 6);
    const auto memories = captureMemories (source);
    const auto bankFile = scratch ("Set.nuvarobank");
    ASSERT_TRUE (source.exportMemoryBank (bankFile));

    const auto text = bankFile.loadFileAsString();
    EXPECT_TRUE (text.contains ("\r\n"));
    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("MEMORIES"));
    ASSERT_EQ (xml->getNumChildElements(), 15);
    for (const auto* child : xml->getChildIterator())
    {
        EXPECT_TRUE (child->hasTagName ("SOUND"));
        EXPECT_NE (child->getIntAttribute ("slot", -1), 6);
    }

    // Slot 6 gets a sound of its own because the bank has none for it: an import overwrites the
    // slots it names and leaves the others.
    setDistinctSound (processor, 70);
    processor.storeMemory (6);
    // Comes after the store, so the current sound differs from slot 6 and has a factory index that
    // the import must leave alone.
    processor.setCurrentProgram (40);
    const auto sound = captureSound (processor);
    const auto kept = captureMemories (processor)[6];
    ASSERT_TRUE (processor.importMemoryBank (bankFile));

    const auto imported = captureMemories (processor);
    for (int slot = 0; slot < 16; ++slot)
    {
        SCOPED_TRACE (slot);
        expectSameSound (slot == 6 ? kept : memories[(size_t) slot], imported[(size_t) slot]);
    }
    expectSameSound (sound, captureSound (processor));
    EXPECT_EQ (processor.currentFactory, 40);
    EXPECT_EQ (processor.currentMemory, -1);

    // No stored memory: an empty bank, which is exported but imports as a failure that changes nothing.
    NuvaroProcessor empty;
    // The slots are erased one by one, since a new processor's memories are not taken to be empty.
    for (int slot = 0; slot < 16; ++slot)
        eraseMemory (empty, slot);
    const auto emptyFile = scratch ("Empty.nuvarobank");
    ASSERT_TRUE (empty.exportMemoryBank (emptyFile));
    const auto emptyXml = juce::parseXML (emptyFile);
    ASSERT_NE (emptyXml, nullptr);
    EXPECT_TRUE (emptyXml->hasTagName ("MEMORIES"));
    EXPECT_EQ (emptyXml->getNumChildElements(), 0);
    const auto before = stateOf (processor);
    EXPECT_FALSE (processor.importMemoryBank (emptyFile));
    EXPECT_TRUE (sameState (processor, before));
}

// Slot 3 appears twice and the second sound stays. Slots 16 and -1, a missing slot and "nan" are
// passed over, and so is the PARAMS element despite its valid slot 5. Skipping entries does not
// fail the import as long as one sound is usable.
TEST_F (SoundFiles, BankImportTakesSoundsWithAValidSlotLaterOnesWinning)
{
    const auto file = writeScratch ("Hand.nuvarobank",
                                    "<?xml version=\"1.0\"?>\r\n<MEMORIES>"
                                    "<SOUND slot=\"3\" name=\"First\"/><SOUND slot=\"3\" name=\"Second\"/>"
                                    "<SOUND slot=\"16\" name=\"Beyond\"/><SOUND name=\"NoSlot\"/>"
                                    "<SOUND slot=\"-1\" name=\"Negative\"/><SOUND slot=\"nan\" name=\"NaN\"/>"
                                    "<PARAMS slot=\"5\" name=\"NotASound\"/><SOUND slot=\"15\"/>"
                                    "</MEMORIES>\r\n");
    const auto memories = captureMemories (processor);
    ASSERT_TRUE (processor.importMemoryBank (file));
    EXPECT_EQ (processor.memories[3].name, "Second");
    // A sound without name or parameters still fills its slot; the name is simply empty.
    EXPECT_TRUE (processor.memories[15].sound.isValid());
    EXPECT_TRUE (processor.memories[15].name.isEmpty());
    const auto after = captureMemories (processor);
    // Slot 0 is among those compared, so "nan" read as zero would be noticed. Slot 15 is left out
    // because the bank replaced it.
    for (int slot = 0; slot < 15; ++slot)
    {
        if (slot == 3)
            continue;
        SCOPED_TRACE (slot);
        expectSameSound (memories[(size_t) slot], after[(size_t) slot]);
    }
}

} // namespace nvx::test
