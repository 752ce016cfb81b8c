// The plug-in's entry, above both the processor and the editor: the hosts' factory of the
// processor, and the processor's createEditor, the one place the processor meets its editor.
#include "NuvaroEditor.h"
#include "NuvaroProcessor.h"

juce::AudioProcessorEditor* nvx::NuvaroProcessor::createEditor()
{
    return new NuvaroEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new nvx::NuvaroProcessor();
}
