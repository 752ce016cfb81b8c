#pragma once

#include "RecipeForm.h"

#include <vector>

// One line of a category's sound sheet, its cells copied as the sound designer
// wrote them, and the field values those cells give. A note that a cell leaves
// out is the Patch default (an osc 2 cell without lvl is level 0.8, a row
// without a delay keeps 0.375 s at mix 0, unused modulation slots are empty).
namespace nvx::test
{

struct SheetRow
{
    int row;
    const char* osc1;       // "FM 1:0.655, oct 1", "WT Organ Fold 0.035", "ANALOG 0.39, sub 0.206, noise 0.02"
    const char* osc2;       // the same notation, or "off" (level 0)
    const char* filter;     // "JUNO 4p 2206.1 Hz, res 0, env 0"
    const char* amp;        // "attack/decay/sustain/release"
    const char* voice;      // "POLY", "MONO", "MONO LEGATO", then glide and unison
    const char* effects;    // "chorus I+II, delay 0.179 (1/8D), reverb 0.455, motion 0.564" or "-"
    const char* mod;        // "FILTER ENV > FM INDEX 0.4; LFO 1 > PITCH 0.003" or "-"
    float volume;
};

// The fields the row's cells give, each with the value they give it. A delay
// written as a note division is that division's length at the tempo, in single
// precision. Text the sheet notation doesn't have is reported as a test failure.
std::vector<FieldValue> sheetValues (const SheetRow& row, float tempo);

} // namespace nvx::test
