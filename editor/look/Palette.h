#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's colours (ARGB), shared by the painting routines and the widgets.
namespace nvx::palette
{

inline constexpr juce::uint32 backdrop = 0xff0a0908;
inline constexpr juce::uint32 cream = 0xffefe7d2;           // text
inline constexpr juce::uint32 memoryOrange = 0xffef6f33;    // SAVE, memories, macros, lit chips
inline constexpr juce::uint32 faded = 0xffc4bba4;
inline constexpr juce::uint32 tickGrey = 0xff8f877a;
inline constexpr juce::uint32 pointer = 0xfff6ecd4;
inline constexpr juce::uint32 phosphorMint = 0xff86f2cc;
inline constexpr juce::uint32 screen = 0xff06120e;
inline constexpr juce::uint32 dimScreenGreen = 0xff173a2c;
inline constexpr juce::uint32 plainMetal = 0xff26241f;      // a texture that failed to load

// Section accents
inline constexpr juce::uint32 oscillatorOrange = 0xffff8a3d;
inline constexpr juce::uint32 filterYellow = 0xffffd166;
inline constexpr juce::uint32 envelopeGreen = 0xff7fe08a;
inline constexpr juce::uint32 lfoCyan = 0xff29f0ff;
inline constexpr juce::uint32 effectsViolet = 0xffc79bff;
inline constexpr juce::uint32 matrixBlue = 0xff62b8ff;

// Modulation sources
inline constexpr juce::uint32 sourceLfo = 0xff29f0ff;
inline constexpr juce::uint32 sourceEnvelope = 0xffffcf4a;
inline constexpr juce::uint32 sourceVelocity = 0xff7dff5a;
inline constexpr juce::uint32 sourceWheel = 0xffff3df2;
inline constexpr juce::uint32 sourceAftertouch = 0xffffb02e;

} // namespace nvx::palette
