/*
 * Checks how MIDI notes, controllers and program changes are bound to targets, and how those
 * bindings travel between a processor's three tables and a shared XML file. The fixture points
 * processors at a file in a temporary folder before any is built, since a new processor loads the
 * map as it is constructed. Tests then write the file or assign sources, and look at the table
 * cells, at the file, or at a second processor that has nothing but the file to go by. A cell
 * holds its target's number, or -1 when free. Memories, sound steps and parameters share one range
 * of target numbers.
 */
#include "NuvaroProcessor.h"
#include "ParamTable.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace nvx::test
{

namespace
{

int parameterRow (const char* id) { return qor::findParamIndex (id); }

// Parameter targets follow the other targets, so a parameter's number is its table row plus an
// offset.
int parameterTarget (const char* id) { return firstParameterTarget + parameterRow (id); }

// Channels count from 0 here and in the tables, but from 1 in the file and in descriptions:
// noteSource (2, 10) is written as ch 3.
ControllerSource noteSource (int channel, int note) { return makeControllerSource (ControllerSourceKind::note, channel, note); }
ControllerSource ccSource (int channel, int cc) { return makeControllerSource (ControllerSourceKind::controller, channel, cc); }
ControllerSource programSource (int channel, int program) { return makeControllerSource (ControllerSourceKind::programChange, channel, program); }

// Taking the array by reference keeps its 16 by 128 shape for the loops and avoids copying
// atomics, which can't be copied. Target 0 is valid, so a bound cell is one at or above zero.
int boundCells (const std::atomic<int16_t> (&table)[16][128])
{
    int count = 0;
    for (const auto& row : table)
        for (const auto& cell : row)
            count += cell.load() >= 0 ? 1 : 0;
    return count;
}

int boundCells (const NuvaroProcessor& p)
{
    return boundCells (p.noteMap) + boundCells (p.ccMap) + boundCells (p.programMap);
}

// Every processor here reads and writes a map file in a folder of its own.
class ControllerMapFile : public ::testing::Test
{
protected:
    // The override is static and outlives a test, so TearDown must take it away again; otherwise
    // the location test at the end would see a leftover path.
    void SetUp() override { NuvaroProcessor::setControllerMapFileOverride (mapFile); }
    void TearDown() override { NuvaroProcessor::setControllerMapFileOverride ({}); }

    // ASSERT_TRUE returns from this function alone and needs it to be void; the calling test
    // carries on after a failed write.
    void writeMap (const juce::String& xml) { ASSERT_TRUE (mapFile.replaceWithText (xml)); }

    // A map file with the given MAP elements under a CONTROLLER root.
    void writeEntries (const juce::String& entries)
    {
        writeMap ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CONTROLLER>" + entries + "</CONTROLLER>\n");
    }

    std::unique_ptr<NuvaroProcessor> makeProcessor() { return std::make_unique<NuvaroProcessor>(); }

    // Gives null when the file is missing or isn't XML.
    std::unique_ptr<juce::XmlElement> readBack() const { return juce::parseXML (mapFile); }

    // Declared before mapFile, whose path is built from it; members are initialised in this order.
    TemporaryFolder folder;
    juce::File mapFile = folder.get().getChildFile ("Controlador.xml");
};

} // namespace

TEST_F (ControllerMapFile, BindingsOfEveryKindSurviveTheFile)
{
    const int cutoff = parameterTarget ("cutoff");
    // A negative row would put the target below the parameter range, among the other targets, and
    // the test would check something else.
    ASSERT_GE (cutoff, firstParameterTarget);
    struct Binding { ControllerTarget target; ControllerSource source; };
    const Binding bindings[] = {
        { 2, noteSource (0, 60) },                 // M3
        { 15, programSource (9, 0) },              // M16
        { nextSoundTarget, ccSource (3, 20) },
        { previousSoundTarget, noteSource (15, 127) },
        { cutoff, ccSource (0, 74) },
        { parameterTarget ("res"), programSource (1, 5) },
    };
    {
        // This processor is destroyed before the next one is built, so the bindings found
        // afterwards can have come from the file alone.
        auto p = makeProcessor();
        for (const auto& b : bindings)
            p->assignSource (b.target, b.source);
    }

    auto p = makeProcessor();
    // The total shows that no binding was written to a second cell as well as its own.
    EXPECT_EQ (boundCells (*p), 6);
    EXPECT_EQ (p->noteMap[0][60].load(), 2);
    EXPECT_EQ (p->programMap[9][0].load(), 15);
    EXPECT_EQ (p->ccMap[3][20].load(), nextSoundTarget);
    EXPECT_EQ (p->noteMap[15][127].load(), previousSoundTarget);
    EXPECT_EQ (p->ccMap[0][74].load(), cutoff);
    EXPECT_EQ (p->programMap[1][5].load(), parameterTarget ("res"));
}

TEST_F (ControllerMapFile, FileListsNotesThenControllersThenProgramsInCellOrder)
{
    {
        auto p = makeProcessor();
        p->assignSource (101, programSource (0, 3));
        p->assignSource (parameterTarget ("cutoff"), ccSource (0, 74));
        p->assignSource (4, noteSource (2, 10));
        p->assignSource (5, noteSource (0, 64));
    }
    const auto text = mapFile.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml"));
    EXPECT_TRUE (text.contains ("\r\n"));
    // With the CRLF pairs taken out no line feed may remain, so a lone one anywhere in the file
    // fails.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));

    const auto xml = readBack();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "CONTROLLER");
    struct Expected { const char* type; int ch; int num; const char* key; const char* value; };
    // The order is note, cc, pc, then channel, then number, whatever the order of assignment: note
    // 64 on channel 1 was assigned last but comes first. A parameter is written by its id, so the
    // binding doesn't depend on its row in the table. Program numbers stay counted from 0.
    const Expected expected[] = {
        { "note", 1, 64, "action", "5" },
        { "note", 3, 10, "action", "4" },
        { "cc", 1, 74, "param", "cutoff" },
        { "pc", 1, 3, "action", "101" },
    };
    ASSERT_EQ (xml->getNumChildElements(), 4);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        const auto* map = xml->getChildElement (i);
        const auto& e = expected[i];
        EXPECT_EQ (map->getTagName(), "MAP");
        ASSERT_EQ (map->getNumAttributes(), 4);
        EXPECT_EQ (map->getAttributeName (0), "type");
        EXPECT_EQ (map->getAttributeName (1), "ch");
        EXPECT_EQ (map->getAttributeName (2), "num");
        EXPECT_EQ (map->getAttributeName (3), e.key);
        EXPECT_EQ (map->getStringAttribute ("type"), e.type);
        EXPECT_EQ (map->getIntAttribute ("ch"), e.ch);
        EXPECT_EQ (map->getIntAttribute ("num"), e.num);
        EXPECT_EQ (map->getStringAttribute (e.key), e.value);
    }
}

TEST_F (ControllerMapFile, EntriesAreReadByTheirRules)
{
    const int cutoff = parameterTarget ("cutoff");
    struct Case
    {
        const char* what;
        const char* entry;
        int table;          // 0 note, 1 cc, 2 program; -1: nothing bound
        int channel;        // 0..15
        int number;
        int target;
    };
    // An entry fills one cell or none. ch is held to 1..16 and then lowered by one, so 40 becomes
    // row 15; num is held to 0..127. The type is matched exactly, so "CC" goes to the program
    // table. An unusable action or param drops the entry, and a param that is present decides
    // alone, even when an action beside it would be valid.
    const Case cases[] = {
        { "ch 0 means channel 1", "type=\"note\" ch=\"0\" num=\"5\" action=\"1\"", 0, 0, 5, 1 },
        { "ch 40 means channel 16", "type=\"note\" ch=\"40\" num=\"5\" action=\"1\"", 0, 15, 5, 1 },
        { "num 200 means 127", "type=\"cc\" ch=\"2\" num=\"200\" action=\"100\"", 1, 1, 127, 100 },
        { "negative num means 0", "type=\"cc\" ch=\"2\" num=\"-4\" action=\"100\"", 1, 1, 0, 100 },
        { "missing ch and num", "type=\"note\" action=\"7\"", 0, 0, 0, 7 },
        { "param id", "type=\"cc\" ch=\"1\" num=\"74\" param=\"cutoff\"", 1, 0, 74, cutoff },
        { "param wins over action", "type=\"cc\" ch=\"1\" num=\"74\" param=\"cutoff\" action=\"3\"", 1, 0, 74, cutoff },
        { "param in the wrong case", "type=\"cc\" ch=\"1\" num=\"74\" param=\"Cutoff\"", -1, 0, 0, 0 },
        { "unknown param with an action", "type=\"cc\" ch=\"1\" num=\"74\" param=\"nothing\" action=\"3\"", -1, 0, 0, 0 },
        { "missing action", "type=\"cc\" ch=\"1\" num=\"74\"", -1, 0, 0, 0 },
        { "negative action", "type=\"cc\" ch=\"1\" num=\"74\" action=\"-2\"", -1, 0, 0, 0 },
        { "CC in upper case is a program", "type=\"CC\" ch=\"1\" num=\"9\" action=\"3\"", 2, 0, 9, 3 },
        { "no type is a program", "ch=\"1\" num=\"9\" action=\"3\"", 2, 0, 9, 3 },
        { "action naming no control is kept", "type=\"pc\" ch=\"1\" num=\"9\" action=\"50\"", 2, 0, 9, 50 },
        // 65541 would wrap to 5 in a 16-bit cell and recall M6.
        { "action too large for a cell", "type=\"note\" ch=\"1\" num=\"9\" action=\"65541\"", -1, 0, 0, 0 },
        // Numbers beyond int saturate instead of wrapping (4294967297 would wrap to 1).
        { "huge ch means channel 16", "type=\"note\" ch=\"4294967297\" num=\"5\" action=\"1\"", 0, 15, 5, 1 },
        { "huge num means 127", "type=\"note\" ch=\"1\" num=\"4294967297\" action=\"1\"", 0, 0, 127, 1 },
        { "huge negative num means 0", "type=\"note\" ch=\"1\" num=\"-4294967295\" action=\"1\"", 0, 0, 0, 1 },
        { "huge action is dropped", "type=\"note\" ch=\"1\" num=\"9\" action=\"4294967297\"", -1, 0, 0, 0 },
        { "action wrapping below zero is dropped", "type=\"note\" ch=\"1\" num=\"9\" action=\"4294967295\"", -1, 0, 0, 0 },
        { "action that is not a number", "type=\"note\" ch=\"1\" num=\"9\" action=\"nan\"", -1, 0, 0, 0 },
        // A number is read whole or not at all: unreadable is never the digits it starts with,
        // nor the default cell of a missing one.
        { "action with letters after it", "type=\"note\" ch=\"1\" num=\"9\" action=\"3x\"", -1, 0, 0, 0 },
        { "action with a fraction", "type=\"note\" ch=\"1\" num=\"9\" action=\"3.5\"", -1, 0, 0, 0 },
        { "num with letters after it", "type=\"cc\" ch=\"1\" num=\"7O\" action=\"3\"", -1, 0, 0, 0 },
        { "num that is a word", "type=\"cc\" ch=\"1\" num=\"abc\" action=\"3\"", -1, 0, 0, 0 },
        { "empty num", "type=\"cc\" ch=\"1\" num=\"\" action=\"3\"", -1, 0, 0, 0 },
        { "ch in hexadecimal", "type=\"cc\" ch=\"0x2\" num=\"9\" action=\"3\"", -1, 0, 0, 0 },
        { "whole numbers written otherwise", "type=\"cc\" ch=\" 2.0 \" num=\"1.2e1\" action=\"+3\"", 1, 1, 12, 3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        writeEntries (juce::String ("<MAP ") + c.entry + "/>");
        auto p = makeProcessor();
        if (c.table < 0)
        {
            // All three tables must be empty. The zeros in the case's other fields are fillers, so
            // the loop goes on before they are used as indices.
            EXPECT_EQ (boundCells (*p), 0);
            continue;
        }
        EXPECT_EQ (boundCells (*p), 1);
        // The three tables have one type, so the choice binds a reference and copies nothing.
        const auto& table = c.table == 0 ? p->noteMap : c.table == 1 ? p->ccMap : p->programMap;
        EXPECT_EQ (table[c.channel][c.number].load(), c.target);
    }
}

TEST_F (ControllerMapFile, AnyRootAndRepeatedTargetsAreReadAsTheyAre)
{
    writeMap ("<SOMETHING><MAP type=\"note\" ch=\"1\" num=\"60\" action=\"2\"/>"
              "<OTHER type=\"note\" ch=\"1\" num=\"62\" action=\"2\"/>"
              "<MAP type=\"note\" ch=\"1\" num=\"60\" action=\"4\"/></SOMETHING>");
    auto p = makeProcessor();
    EXPECT_EQ (p->noteMap[0][60].load(), 4);     // the later entry for one cell wins
    // The element's name plays no part, as OTHER is read like MAP. Losing note 60 to target 4
    // leaves target 2 with this cell.
    EXPECT_EQ (p->noteMap[0][62].load(), 2);
    EXPECT_EQ (boundCells (*p), 2);
}

TEST_F (ControllerMapFile, UnreadableFilesGiveAnEmptyMapAndStayUntouched)
{
    // Far below the size limit, and deep enough to overflow the stack of a recursive parser.
    const juce::String deep = "<CONTROLLER><MAP type=\"note\" ch=\"1\" num=\"60\" action=\"2\"/>"
                              + juce::String::repeatedString ("<MAP>", 200000) + juce::String::repeatedString ("</MAP>", 200000)
                              + "</CONTROLLER>";
    struct Case { const char* what; const char* text; };
    // A null text stands for no file at all. The last case points into deep, which must therefore
    // outlive the loop.
    const Case cases[] = {
        { "missing", nullptr },
        { "empty", "" },
        { "not XML", "MAP type=note ch=1" },
        { "cut off", "<CONTROLLER><MAP type=\"note\" ch=\"1\" num=\"60\" action=\"2\"" },
        { "control bytes", "\x01\x02<<>>" },
        { "document type", "<!DOCTYPE CONTROLLER [<!ENTITY other SYSTEM \"other.xml\">]>"
                           "<CONTROLLER>&other;<MAP type=\"note\" ch=\"1\" num=\"60\" action=\"2\"/></CONTROLLER>" },
        { "nested deeper than any map", deep.toRawUTF8() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Without this the previous case's text would still be there for a case that writes none.
        mapFile.deleteFile();
        if (c.text != nullptr)
            writeMap (c.text);
        auto p = makeProcessor();
        // Nothing is salvaged from a bad file: the deeply nested one opens with a complete, valid
        // entry, and even that stays unbound.
        EXPECT_EQ (boundCells (*p), 0);
        for (const auto& row : p->lastCcValue)
            for (auto value : row)
                EXPECT_EQ (value, 0);

        // A learn works in this instance, but the user's file, which may hold bindings that
        // could not be read, is never replaced; that is said once.
        p->assignSource (3, noteSource (0, 61));
        p->assignSource (4, noteSource (0, 62));
        EXPECT_EQ (p->noteMap[0][61].load(), 3);
        EXPECT_EQ (p->noteMap[0][62].load(), 4);
        // A missing file has nothing to protect, so it is created with both new bindings and no
        // notice is given.
        if (c.text == nullptr)
        {
            EXPECT_TRUE (p->controllerMapNotice.isEmpty());
            EXPECT_EQ (readBack()->getNumChildElements(), 2);
            continue;
        }
        EXPECT_EQ (mapFile.loadFileAsString(), juce::String (c.text));
        EXPECT_EQ (p->controllerMapNotice, "Controlador.xml ILEGIVEL: MAPA NAO GRAVADO");
        // Emptied by hand to see whether the notice returns. It must not, although the save keeps
        // failing and says so by its result.
        p->controllerMapNotice = {};
        p->forgetTarget (4);
        EXPECT_TRUE (p->controllerMapNotice.isEmpty());
        EXPECT_FALSE (p->saveControllerMap());
        EXPECT_EQ (mapFile.loadFileAsString(), juce::String (c.text));
    }
}

TEST_F (ControllerMapFile, EachChangeIsMergedIntoTheFileAsItIsNow)
{
    auto first = makeProcessor();
    // Both processors load before any file exists, so neither starts out knowing what the other
    // will bind.
    auto second = makeProcessor();
    first->assignSource (3, noteSource (0, 60));
    second->assignSource (5, ccSource (1, 7));

    // Neither instance's binding is lost, and the later one now knows the earlier one's too.
    auto fresh = makeProcessor();
    EXPECT_EQ (fresh->noteMap[0][60].load(), 3);
    EXPECT_EQ (fresh->ccMap[1][7].load(), 5);
    EXPECT_EQ (boundCells (*fresh), 2);
    EXPECT_EQ (second->noteMap[0][60].load(), 3);

    // A learn elsewhere moves a target: the change follows the file, not this instance's old copy.
    second->assignSource (3, programSource (2, 9));
    // This instance still has target 3 on note 60. Writing out its own table would bring that
    // binding back, so the change has to start from the file, where target 3 is now on program 9.
    first->forgetTarget (5);
    auto last = makeProcessor();
    EXPECT_EQ (last->programMap[2][9].load(), 3);
    EXPECT_EQ (last->noteMap[0][60].load(), -1);
    EXPECT_EQ (boundCells (*last), 1);
    EXPECT_EQ (boundCells (*first), 1);
}

TEST_F (ControllerMapFile, TargetBeyondTheParameterTableIsWrittenBackAsRead)
{
    // The first number past the last parameter, so no parameter id exists for it. 32767, used
    // below, is the largest value a 16-bit cell can hold.
    const int beyond = firstParameterTarget + (int) qor::getParamSpecs().size();
    writeEntries ("<MAP type=\"cc\" ch=\"3\" num=\"7\" action=\"" + juce::String (beyond) + "\"/>"
                  "<MAP type=\"note\" ch=\"1\" num=\"1\" action=\"32767\"/>"
                  "<MAP type=\"note\" ch=\"1\" num=\"2\" action=\"9\"/>");
    {
        auto p = makeProcessor();
        p->forgetTarget (9);      // any change writes the whole map
    }
    const auto xml = readBack();
    ASSERT_NE (xml, nullptr);
    // Target 9 is gone and two entries remain. The note is written first, so the controller is
    // child 1.
    ASSERT_EQ (xml->getNumChildElements(), 2);
    // With no id to write, the number itself goes back into action, and the binding survives the
    // rewrite.
    EXPECT_FALSE (xml->getChildElement (1)->hasAttribute ("param"));
    EXPECT_EQ (xml->getChildElement (1)->getIntAttribute ("action"), beyond);

    auto p = makeProcessor();
    EXPECT_EQ (p->ccMap[2][7].load(), beyond);
    EXPECT_EQ (p->noteMap[0][1].load(), 32767);
    EXPECT_EQ (boundCells (*p), 2);
}

TEST_F (ControllerMapFile, AssignForgetAndClearRewriteTheFile)
{
    auto p = makeProcessor();
    writeEntries ("<MAP type=\"note\" ch=\"1\" num=\"60\" action=\"5\"/>"
                  "<MAP type=\"cc\" ch=\"2\" num=\"20\" action=\"5\"/>"
                  "<MAP type=\"pc\" ch=\"3\" num=\"1\" action=\"5\"/>"
                  "<MAP type=\"note\" ch=\"1\" num=\"61\" action=\"6\"/>");
    // The processor was built before the file was written, so it has to be told to read it.
    p->loadControllerMap();
    ASSERT_EQ (boundCells (*p), 4);

    // Assigning leaves exactly one source for the target.
    p->assignSource (5, ccSource (4, 99));
    // Target 5 gave up three cells for one, and target 6 keeps its own, which makes two.
    EXPECT_EQ (boundCells (*p), 2);
    EXPECT_EQ (p->ccMap[4][99].load(), 5);
    EXPECT_EQ (p->noteMap[0][61].load(), 6);
    EXPECT_EQ (readBack()->getNumChildElements(), 2);

    p->assignSource (6, noteSource (0, 62));
    p->assignSource (7, programSource (0, 0));
    p->forgetTarget (6);
    EXPECT_EQ (p->noteMap[0][62].load(), -1);
    // Note 61 was freed when target 6 moved to note 62, and note 62 when the target was forgotten.
    EXPECT_EQ (p->noteMap[0][61].load(), -1);
    EXPECT_EQ (boundCells (*p), 2);
    EXPECT_EQ (readBack()->getNumChildElements(), 2);

    p->lastCcValue[4][99] = 127;
    p->clearControllerMap();
    EXPECT_EQ (boundCells (*p), 0);
    EXPECT_EQ (p->lastCcValue[4][99], 127);      // the edge memory belongs to the audio thread
    const auto xml = readBack();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "CONTROLLER");
    // Clearing leaves a file with an empty root rather than deleting it.
    EXPECT_EQ (xml->getNumChildElements(), 0);
}

TEST_F (ControllerMapFile, AssigningWhatNoCellCanHoldBindsNothing)
{
    auto p = makeProcessor();
    p->assignSource (3, noteSource (0, 60));
    struct Case { const char* what; ControllerTarget target; ControllerSource source; };
    const Case cases[] = {
        { "no source", 3, -1 },
        { "channel 17", 3, noteSource (16, 5) },
        { "number 200", 3, ccSource (0, 200) },
        { "channel 255", 3, makeControllerSource (ControllerSourceKind::programChange, 255, 255) },
        { "target wider than a cell", 65541, noteSource (0, 61) },
    };
    // Each case starts with target 3 on note 60 and tries to bind something that fits no cell. For
    // target 3 that leaves no cells bound; for 65541, which would wrap to 5 in 16 bits, the
    // binding of target 3 is untouched and one remains.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        p->assignSource (c.target, c.source);
        // The target's old binding goes, as with any assignment; nothing new arrives.
        EXPECT_EQ (boundCells (*p), c.target == 3 ? 0 : 1);
        EXPECT_EQ (p->noteMap[0][61].load(), -1);
        // Puts the starting binding back for the next case.
        p->assignSource (3, noteSource (0, 60));
    }
}

TEST_F (ControllerMapFile, UnwritableFileKeepsTheChangeInTheTables)
{
    auto p = makeProcessor();
    // A folder that is not empty in the file's place makes every write fail.
    ASSERT_TRUE (mapFile.getChildFile ("keep").create());
    p->assignSource (3, noteSource (0, 60));
    EXPECT_EQ (p->noteMap[0][60].load(), 3);
    EXPECT_TRUE (mapFile.isDirectory());
    // The learn would be gone after a restart: the user is told, at every failed write.
    EXPECT_EQ (p->controllerMapNotice, "ERRO AO GRAVAR Controlador.xml");
    p->controllerMapNotice = {};
    // Unlike the unreadable file, which is reported once, a failed write sets the notice again.
    EXPECT_FALSE (p->saveControllerMap());
    EXPECT_EQ (p->controllerMapNotice, "ERRO AO GRAVAR Controlador.xml");
}

TEST_F (ControllerMapFile, SourcesAreDescribedByNoteNameControllerOrProgram)
{
    struct Case { ControllerSource source; const char* text; };
    // A note's octave is its number divided by 12, less one: 60 gives C4, and 127 gives 10 - 1 = 9
    // with remainder 7, so G9. Programs are shown counted from 1, controllers as they are.
    const Case cases[] = {
        { noteSource (0, 60), "PAD C4 ch1" },
        { noteSource (1, 61), "PAD C#4 ch2" },
        { noteSource (0, 0), "PAD C-1 ch1" },
        { noteSource (4, 70), "PAD A#4 ch5" },
        { noteSource (15, 127), "PAD G9 ch16" },
        { ccSource (0, 74), "CC 74 ch1" },
        { ccSource (11, 0), "CC 0 ch12" },
        { programSource (9, 0), "PROGRAM 1 ch10" },
        { programSource (0, 127), "PROGRAM 128 ch1" },
    };
    auto p = makeProcessor();
    EXPECT_EQ (p->describeSources (3), "");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        p->assignSource (3, c.source);
        // Assigning replaces the target's earlier source, so no case sees the one before it.
        EXPECT_EQ (p->describeSources (3), c.text);
    }
}

TEST_F (ControllerMapFile, LowestCellDescribesATargetWithSeveralSources)
{
    writeEntries ("<MAP type=\"pc\" ch=\"1\" num=\"5\" action=\"8\"/>"
                  "<MAP type=\"cc\" ch=\"1\" num=\"5\" action=\"8\"/>"
                  "<MAP type=\"note\" ch=\"2\" num=\"0\" action=\"8\"/>"
                  "<MAP type=\"pc\" ch=\"1\" num=\"9\" action=\"9\"/>"
                  "<MAP type=\"note\" ch=\"1\" num=\"9\" action=\"9\"/>");
    auto p = makeProcessor();
    // Channel and number are compared before the kind: controller 5 on channel 1 comes before note
    // 0 on channel 2. Where two kinds share a cell position, the note comes before the controller
    // and the controller before the program, as with target 9 below.
    EXPECT_EQ (p->describeSources (8), "CC 5 ch1");
    EXPECT_EQ (p->describeSources (9), "PAD A-1 ch1");
}

TEST_F (ControllerMapFile, AssignmentsListMemoriesThenStepsThenKnobs)
{
    auto p = makeProcessor();
    EXPECT_TRUE (p->describeAssignments().isEmpty());

    const int cutoffRow = parameterRow ("cutoff");
    const int resRow = parameterRow ("res");
    // The expected list names cutoff before res, which holds only while their table rows are in
    // that order.
    ASSERT_LT (cutoffRow, resRow);
    p->assignSource (firstParameterTarget + resRow, ccSource (0, 71));
    p->assignSource (firstParameterTarget + cutoffRow, ccSource (0, 74));
    p->assignSource (previousSoundTarget, programSource (0, 1));
    p->assignSource (nextSoundTarget, noteSource (0, 36));
    p->assignSource (15, noteSource (0, 50));
    p->assignSource (2, noteSource (0, 60));

    const auto& specs = qor::getParamSpecs();
    // The list follows the targets, not the assignments, which were made in the opposite order.
    // Memories are shown counted from 1, so target 2 reads M3 and target 15 reads M16; parameters
    // appear under their table name in capitals.
    const juce::StringArray expected {
        "M3  <-  PAD C4 ch1",
        "M16  <-  PAD D3 ch1",
        "PROXIMO TIMBRE  <-  PAD C2 ch1",
        "TIMBRE ANTERIOR  <-  PROGRAM 2 ch1",
        "CUTOFF  <-  CC 74 ch1",
        juce::String (specs[(size_t) resRow].name).toUpperCase() + "  <-  CC 71 ch1",
    };
    EXPECT_EQ (p->describeAssignments(), expected);
}

TEST (ControllerMapLocation, FileLiesInTheUserFolderBesideTheSounds)
{
    // A plain TEST, without the fixture's override, so this is the default location.
    const auto file = NuvaroProcessor::getControllerMapFile();
    EXPECT_EQ (file.getFileName(), "Controlador.xml");
    EXPECT_EQ (file.getParentDirectory(), NuvaroProcessor::getUserSoundFolder().getParentDirectory());
    EXPECT_EQ (file.getParentDirectory().getFileName(), "NUVARO X");
    EXPECT_EQ (file.getParentDirectory().getParentDirectory().getFileName(), "Quorel");
    EXPECT_TRUE (file.getParentDirectory().isDirectory());
    // The tests' HOME is a temporary folder: the real user's map is never touched.
    EXPECT_TRUE (file.isAChildOf (juce::File::getSpecialLocation (juce::File::tempDirectory)));
}

} // namespace nvx::test
