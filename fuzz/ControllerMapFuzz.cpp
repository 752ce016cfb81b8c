// The controller map file "Controlador.xml", hand-editable and read by every instance.
#include "FuzzSupport.h"

#include "SafeXml.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace nvx::fuzz;
    auto& p = processor();
    // An empty input leaves no file at all, which is simply no map.
    const auto file = scratchFileHolding ("Controlador.xml", data, size);
    const bool unreadable = file.existsAsFile() && nvx::readUntrustedXmlFile (file) == nullptr;

    p.loadControllerMap();
    for (const auto* table : { &p.noteMap, &p.ccMap, &p.programMap })
        for (const auto& row : *table)
            for (const auto& cell : row)
                require (cell.load() >= -1, "a cell holds a target or nothing");
    p.describeAssignments();

    // A learn on top: an unreadable file stays as it was, a readable one keeps the new binding.
    juce::MemoryBlock before;
    file.loadFileAsData (before);
    p.assignSource (3, nvx::makeControllerSource (nvx::ControllerSourceKind::note, 0, 60));
    require (p.noteMap[0][60].load() == 3, "the learn binds in this instance");
    juce::MemoryBlock after;
    file.loadFileAsData (after);
    if (unreadable)
        require (after == before && p.controllerMapNotice.isNotEmpty(), "an unreadable map file is left untouched, and said so");
    else
        require (nvx::readUntrustedXmlFile (file) != nullptr, "a saved map reads back");

    p.controllerMapNotice = {};
    p.controllerMapUnreadableNoticed = false;
    p.clearControllerMap();
    return 0;
}
