// The controller map: three tables of bound MIDI sources, their file "Controlador.xml" and the
// texts that show what is bound. Message thread only; the audio thread reads the cells lock-free.
#include "NuvaroProcessor.h"

#include "ParamTable.h"
#include "SafeXml.h"
#include "UserFolder.h"

#include <limits>

namespace nvx
{

namespace
{

constexpr int numCells = 16 * 128;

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

template <typename Visit>
void forEachCell (std::atomic<int16_t> (&table)[16][128], Visit&& visit)
{
    auto* cells = cellsOf (table);
    for (int cell = 0; cell < numCells; ++cell)
        visit (cells[cell]);
}

void clearTable (std::atomic<int16_t> (&table)[16][128])
{
    forEachCell (table, [] (std::atomic<int16_t>& cell) { cell.exchange (-1); });
}

void removeTarget (std::atomic<int16_t> (&table)[16][128], ControllerTarget target)
{
    forEachCell (table, [target] (std::atomic<int16_t>& cell)
    {
        if (cell.load() == target)
            cell.exchange (-1);
    });
}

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
    clearTable (noteMap);
    clearTable (ccMap);
    clearTable (programMap);
    for (auto& row : lastCcValue)
        std::fill (std::begin (row), std::end (row), (uint8_t) 0);

    // The file is hand-editable: read like any outside document, bounded and without a document type.
    const auto xml = readUntrustedXmlFile (getControllerMapFile());
    if (xml == nullptr)
        return;

    // Neither the root's name nor the children's names are checked: a hand-written file is read as it is.
    const auto tree = juce::ValueTree::fromXml (*xml);
    for (const auto& entry : tree)
    {
        const auto type = entry.getProperty ("type").toString();
        const int channel = juce::jlimit (1, 16, (int) entry.getProperty ("ch", 1));
        const int number = juce::jlimit (0, 127, (int) entry.getProperty ("num", 0));

        int target = -1;
        if (entry.hasProperty ("param"))
        {
            const int row = findParameterRow (entry.getProperty ("param").toString());
            target = row >= 0 ? firstParameterTarget + row : -1;
        }
        else
        {
            target = (int) entry.getProperty ("action", -1);
        }

        // A cell holds 16 bits: a larger action would wrap into some other control, so it is dropped.
        if (target < 0 || target > std::numeric_limits<int16_t>::max())
            continue;

        auto& table = type == "note" ? noteMap : type == "cc" ? ccMap : programMap;
        cellsOf (table)[(channel - 1) * 128 + number].exchange ((int16_t) target);
    }
}

void NuvaroProcessor::saveControllerMap()
{
    juce::ValueTree controller ("CONTROLLER");
    appendControllerMapEntries (controller, "note", cellsOf (noteMap));
    appendControllerMapEntries (controller, "cc", cellsOf (ccMap));
    appendControllerMapEntries (controller, "pc", cellsOf (programMap));

    // A failed write keeps the file's previous contents; the tables keep the change.
    if (const auto xml = controller.createXml())
        xml->writeTo (getControllerMapFile(), juce::XmlElement::TextFormat());
}

void NuvaroProcessor::assignSource (ControllerTarget target, ControllerSource source)
{
    removeTarget (noteMap, target);
    removeTarget (ccMap, target);
    removeTarget (programMap, target);

    const int kind = source >> 16;
    const int channel = (source >> 8) & 255;
    const int number = source & 255;
    auto& table = kind == (int) ControllerSourceKind::note ? noteMap
                : kind == (int) ControllerSourceKind::controller ? ccMap
                                                                 : programMap;
    // A source outside the tables, or a target that a 16-bit cell cannot hold, binds nothing:
    // the cell would lie outside the table or wrap into another control.
    if (channel < 16 && number < 128 && target >= 0 && target <= std::numeric_limits<int16_t>::max())
        table[channel][number].exchange ((int16_t) target);
    saveControllerMap();
}

void NuvaroProcessor::forgetTarget (ControllerTarget target)
{
    removeTarget (noteMap, target);
    removeTarget (ccMap, target);
    removeTarget (programMap, target);
    saveControllerMap();
}

void NuvaroProcessor::clearControllerMap()
{
    clearTable (noteMap);
    clearTable (ccMap);
    clearTable (programMap);
    saveControllerMap();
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
