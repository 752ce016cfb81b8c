#pragma once

#include "Patch.h"
#include <string>
#include <vector>

// Field-by-field comparison of two sounds, naming each field that differs.
namespace nvx::test
{

// One line per differing field ("cutoff: expected 420, got 421"); the eight
// modulation slots are compared member by member.
std::vector<std::string> patchDifferences (const qor::Patch& expected, const qor::Patch& actual);

// The names that patchDifferences uses, in Patch order.
std::vector<std::string> patchFieldNames();

bool samePatch (const qor::Patch& a, const qor::Patch& b);

// Fills modulation slot 1..8 of a sound written out by hand.
void setSlot (qor::Patch& patch, int slot, int source, int destination, float amount);

// The value the parameter with this id shows for a stored sound (its table row's get).
float parameterValue (const qor::Patch& patch, const char* id);

// Every field's value as a float (switches 0 or 1, enumerations their index), in
// the order of patchFieldNames.
std::vector<float> patchFieldValues (const qor::Patch& patch);

} // namespace nvx::test
