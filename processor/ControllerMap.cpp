// The controller map: three tables of bound MIDI sources, their file "Controlador.xml" and the
// texts that show what is bound. Message thread only; the audio thread reads the cells lock-free.
// Several instances share the file: each change is merged into the file as it is at that moment.
#include "NuvaroProcessor.h"

#include "ParamTable.h"
#include "SafeXml.h"
#include "TreeValues.h"
#include "UserFolder.h"

#include <array>
#include <limits>
#include <optional>

namespace nvx
{

namespace
{

constexpr int numCells = 16 * 128;

const char* const unreadableNotice = "Controlador.xml ILEGIVEL: MAPA NAO GRAVADO";
const char* const writeFailedNotice = "ERRO AO GRAVAR Controlador.xml";

juce::File& controllerMapFileOverride()
{
    static juce::File file;
    return file;
}

std::atomic<int16_t>* cellsOf (std::atomic<int16_t> (&table)[16][128])
{
    return &table[0][0];
}

const std::atomic<int16_t>* cellsOf (const std::atomic<int16_t> (&table)[16][128])
{
    return &table[0][0];
}

// The three tables as plain numbers: what a file holds, or a copy of the processor's cells.
struct MapTables
{
    std::array<int16_t, numCells> note, cc, program;

    MapTables() { clear(); }

    void clear()
    {
        note.fill (-1);
        cc.fill (-1);
        program.fill (-1);
    }

    void removeTarget (ControllerTarget target)
    {
        for (auto* table : { &note, &cc, &program })
            for (auto& cell : *table)
                if (cell == target)
                    cell = -1;
    }
};

enum class MapFile { missing, unreadable, read };

// Row of the parameter table whose id matches exactly; with equal ids the last row wins.
int findParameterRow (const juce::String& id)
{
    const auto& specs = qor::getParamSpecs();
    int row = -1;
    for (size_t i = 0; i < specs.size(); ++i)
        if (id == specs[i].id)
            row = (int) i;
    return row;
}

MapFile readMapFile (const juce::File& file, MapTables& tables)
{
    tables.clear();
    // Something else in the file's place is no file to keep: writing over it fails and is reported.
    if (! file.existsAsFile())
        return MapFile::missing;

    // The file is hand-editable: read like any outside document, bounded and without a document type.
    const auto xml = readUntrustedXmlFile (file);
    if (xml == nullptr)
        return MapFile::unreadable;

    // Neither the root's name nor the children's names are checked: a hand-written file is read as it is.
    const auto tree = juce::ValueTree::fromXml (*xml);
    for (const auto& entry : tree)
    {
        // A missing channel or number takes its default; one that is there but no whole number
        // ("2x", "abc") drops the entry rather than binding some other control.
        const auto wholeNumber = [&entry] (const char* name, int fallback) -> std::optional<int>
        {
            return entry.hasProperty (name) ? readInt (entry.getProperty (name)) : fallback;
        };
        const auto channelRead = wholeNumber ("ch", 1);
        const auto numberRead = wholeNumber ("num", 0);
        if (! channelRead || ! numberRead)
            continue;
        const auto type = entry.getProperty ("type").toString();
        const int channel = juce::jlimit (1, 16, *channelRead);
        const int number = juce::jlimit (0, 127, *numberRead);

        int target = -1;
        if (entry.hasProperty ("param"))
        {
            const int row = findParameterRow (entry.getProperty ("param").toString());
            target = row >= 0 ? firstParameterTarget + row : -1;
        }
        else
        {
            target = intOr (entry.getProperty ("action"), -1);
        }

        // A cell holds 16 bits: a larger action would wrap into some other control, so it is dropped.
        if (target < 0 || target > std::numeric_limits<int16_t>::max())
            continue;

        auto& table = type == "note" ? tables.note : type == "cc" ? tables.cc : tables.program;
        table[(size_t) ((channel - 1) * 128 + number)] = (int16_t) target;
    }
    return MapFile::read;
}

void copyCells (const std::atomic<int16_t> (&from)[16][128], std::array<int16_t, numCells>& to)
{
    for (int cell = 0; cell < numCells; ++cell)
        to[(size_t) cell] = cellsOf (from)[cell].load();
}

// Only cells that change are written, so the audio thread never sees a binding that stays come and go.
void storeCells (const std::array<int16_t, numCells>& from, std::atomic<int16_t> (&to)[16][128])
{
    for (int cell = 0; cell < numCells; ++cell)
        if (cellsOf (to)[cell].load() != from[(size_t) cell])
            cellsOf (to)[cell].exchange (from[(size_t) cell]);
}

MapTables tablesOf (const NuvaroProcessor& processor)
{
    MapTables tables;
    copyCells (processor.noteMap, tables.note);
    copyCells (processor.ccMap, tables.cc);
    copyCells (processor.programMap, tables.program);
    return tables;
}

void storeTables (const MapTables& tables, NuvaroProcessor& processor)
{
    storeCells (tables.note, processor.noteMap);
    storeCells (tables.cc, processor.ccMap);
    storeCells (tables.program, processor.programMap);
}

juce::String noteText (int note)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    return juce::String (names[note % 12]) + juce::String (note / 12 - 1);
}

} // namespace

void appendControllerMapEntries (juce::ValueTree& controller, const char* kindWord, const std::atomic<int16_t>* table)
{
    const auto& specs = qor::getParamSpecs();
    for (int cell = 0; cell < numCells; ++cell)
    {
        const int target = table[cell].load();
        if (target < 0)
            continue;

        juce::ValueTree entry ("MAP");
        entry.setProperty ("type", kindWord, nullptr);
        entry.setProperty ("ch", cell / 128 + 1, nullptr);
        entry.setProperty ("num", cell % 128, nullptr);
        // A hand-written file may hold an action beyond the parameter table: it names no id,
        // so it goes back as the action it was read from.
        const int row = target - firstParameterTarget;
        if (row >= 0 && row < (int) specs.size())
            entry.setProperty ("param", specs[(size_t) row].id, nullptr);
        else
            entry.setProperty ("action", target, nullptr);
        controller.appendChild (entry, nullptr);
    }
}

void NuvaroProcessor::setControllerMapFileOverride (const juce::File& file)
{
    controllerMapFileOverride() = file;
}

juce::File NuvaroProcessor::getControllerMapFile()
{
    const auto& testFile = controllerMapFileOverride();
    if (testFile != juce::File())
    {
        testFile.getParentDirectory().createDirectory();
        return testFile;
    }

    return getUserFolder().getChildFile ("Controlador.xml");
}

void NuvaroProcessor::loadControllerMap()
{
    for (auto& row : lastCcValue)
        std::fill (std::begin (row), std::end (row), (uint8_t) 0);

    // A file that cannot be read gives an empty map; saving leaves it as it is (saveControllerMap).
    MapTables tables;
    readMapFile (getControllerMapFile(), tables);
    storeTables (tables, *this);
}

bool NuvaroProcessor::saveControllerMap()
{
    // The user's hand-edited file may hold bindings this instance could not read: it is never
    // replaced. The user hears of it once, where learn results are shown.
    const auto file = getControllerMapFile();
    MapTables unused;
    if (readMapFile (file, unused) == MapFile::unreadable)
    {
        if (! controllerMapUnreadableNoticed)
            controllerMapNotice = unreadableNotice;
        controllerMapUnreadableNoticed = true;
        return false;
    }

    juce::ValueTree controller ("CONTROLLER");
    appendControllerMapEntries (controller, "note", cellsOf (noteMap));
    appendControllerMapEntries (controller, "cc", cellsOf (ccMap));
    appendControllerMapEntries (controller, "pc", cellsOf (programMap));

    // A failed write keeps the file's previous contents and the tables keep the change, which
    // then lasts only as long as this instance: the user is told.
    const auto xml = controller.createXml();
    if (xml != nullptr && xml->writeTo (file, juce::XmlElement::TextFormat()))
        return true;
    controllerMapNotice = writeFailedNotice;
    return false;
}

// Every change starts from the file as it is now, so a binding another instance saved since this
// one read the map is kept, and this instance takes it up too. Without a readable file the
// instance's own tables are the map.
template <typename Change>
static void changeControllerMap (NuvaroProcessor& processor, Change&& change)
{
    MapTables tables;
    if (readMapFile (NuvaroProcessor::getControllerMapFile(), tables) != MapFile::read)
        tables = tablesOf (processor);
    change (tables);
    storeTables (tables, processor);
    processor.saveControllerMap();
}

void NuvaroProcessor::assignSource (ControllerTarget target, ControllerSource source)
{
    changeControllerMap (*this, [target, source] (MapTables& tables)
    {
        tables.removeTarget (target);

        const int kind = source >> 16;
        const int channel = (source >> 8) & 255;
        const int number = source & 255;
        auto& table = kind == (int) ControllerSourceKind::note ? tables.note
                    : kind == (int) ControllerSourceKind::controller ? tables.cc
                                                                     : tables.program;
        // A source outside the tables, or a target that a 16-bit cell cannot hold, binds nothing:
        // the cell would lie outside the table or wrap into another control.
        if (source >= 0 && channel < 16 && number < 128 && target >= 0 && target <= std::numeric_limits<int16_t>::max())
            table[(size_t) (channel * 128 + number)] = (int16_t) target;
    });
}

void NuvaroProcessor::forgetTarget (ControllerTarget target)
{
    changeControllerMap (*this, [target] (MapTables& tables) { tables.removeTarget (target); });
}

void NuvaroProcessor::clearControllerMap()
{
    changeControllerMap (*this, [] (MapTables& tables) { tables.clear(); });
}

juce::String NuvaroProcessor::describeSources (ControllerTarget target) const
{
    const auto* notes = cellsOf (noteMap);
    const auto* controllers = cellsOf (ccMap);
    const auto* programs = cellsOf (programMap);
    for (int cell = 0; cell < numCells; ++cell)
    {
        const int number = cell % 128;
        const auto channelText = [cell] { return " ch" + juce::String (cell / 128 + 1); };
        if (notes[cell].load() == target)
            return "PAD " + noteText (number) + channelText();
        if (controllers[cell].load() == target)
            return "CC " + juce::String (number) + channelText();
        if (programs[cell].load() == target)
            return "PROGRAM " + juce::String (number + 1) + channelText();
    }
    return {};
}

juce::StringArray NuvaroProcessor::describeAssignments() const
{
    juce::StringArray lines;
    const auto addLine = [this, &lines] (const juce::String& control, ControllerTarget target)
    {
        const auto sources = describeSources (target);
        if (sources.isNotEmpty())
            lines.add (control + "  <-  " + sources);
    };

    for (int slot = 0; slot < numMemories; ++slot)
        addLine ("M" + juce::String (slot + 1), slot);
    addLine ("PROXIMO TIMBRE", nextSoundTarget);
    addLine ("TIMBRE ANTERIOR", previousSoundTarget);
    const auto& specs = qor::getParamSpecs();
    for (size_t row = 0; row < specs.size(); ++row)
        addLine (juce::String (specs[row].name).toUpperCase(), firstParameterTarget + (int) row);
    return lines;
}

} // namespace nvx
