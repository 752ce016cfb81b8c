// The controller map: three tables of bound MIDI sources and their file.
#include "NuvaroProcessor.h"

namespace nvx
{

namespace
{

template <typename Visit>
void forEachCell (std::atomic<int16_t> (&table)[16][128], Visit&& visit)
{
    for (auto& row : table)
        for (auto& cell : row)
            visit (cell);
}

} // namespace

void NuvaroProcessor::loadControllerMap()
{
    for (auto* table : { &noteMap, &ccMap, &programMap })
        forEachCell (*table, [] (std::atomic<int16_t>& cell) { cell.exchange (-1); });
    for (auto& row : lastCcValue)
        std::fill (std::begin (row), std::end (row), (uint8_t) 0);
    // The map file is not read yet: the map starts empty.
}

void NuvaroProcessor::saveControllerMap() {}

juce::File NuvaroProcessor::getControllerMapFile()
{
    return {};
}

void NuvaroProcessor::assignSource (ControllerTarget target, ControllerSource source)
{
    for (auto* table : { &noteMap, &ccMap, &programMap })
        forEachCell (*table, [target] (std::atomic<int16_t>& cell)
        {
            if (cell.load() == target)
                cell.exchange (-1);
        });

    const int kind = source >> 16;
    const int channel = (source >> 8) & 255;
    const int number = source & 255;
    auto& table = kind == (int) ControllerSourceKind::note ? noteMap
                : kind == (int) ControllerSourceKind::controller ? ccMap
                                                                 : programMap;
    if (channel < 16 && number < 128)
        table[channel][number].exchange ((int16_t) target);
    saveControllerMap();
}

void NuvaroProcessor::forgetTarget (ControllerTarget target)
{
    for (auto* table : { &noteMap, &ccMap, &programMap })
        forEachCell (*table, [target] (std::atomic<int16_t>& cell)
        {
            if (cell.load() == target)
                cell.exchange (-1);
        });
    saveControllerMap();
}

void NuvaroProcessor::clearControllerMap()
{
    for (auto* table : { &noteMap, &ccMap, &programMap })
        forEachCell (*table, [] (std::atomic<int16_t>& cell) { cell.exchange (-1); });
    saveControllerMap();
}

juce::String NuvaroProcessor::describeSources (ControllerTarget) const
{
    return {};
}

juce::StringArray NuvaroProcessor::describeAssignments() const
{
    return {};
}

} // namespace nvx
