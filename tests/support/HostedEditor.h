#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace nvx::test
{

// What a host saw while it opened a plug-in's editor in a window of its own, played a chord
// with the editor open, and closed it again, a number of times over.
struct HostedEditorRun
{
    std::vector<juce::Rectangle<int>> editorSizes;     // one per opening; empty rectangle: no editor
    bool finite = true;                                 // every output sample
    double chordRms = 0.0;                              // the last opening's output
};

HostedEditorRun openEditorWhilePlaying (juce::AudioPluginInstance& plugin, int openings);

// The checks of a host's test: four openings (closed and opened again three times), each an
// editor of the panel's first size, finite output, and the chord heard.
void expectEditorOpensAsThePanelWhileAChordPlays (juce::AudioPluginInstance& plugin);

// The editor's first size as its window rule gives it for the main display of this process:
// the panel scaled to leave 90 points of the user area's height, between half and full size.
juce::Rectangle<int> expectedFirstEditorSize();

} // namespace nvx::test
