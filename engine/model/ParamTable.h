#pragma once

#include "Patch.h"

#include <functional>
#include <vector>

// The one list of everything the host and the user can set. The row index is
// the parameter index everywhere (raw value lists, controller targets 1000 + i).
namespace qor
{

enum class ParamKind : int32_t { floatKind = 0, intKind = 1, boolKind = 2, choiceKind = 3 };

using ParamReader = std::function<float (const Patch&)>;
using ParamWriter = std::function<void (Patch&, float)>;

struct ParamSpec
{
    const char* id;             // host parameter id and PARAMS attribute name
    const char* name;           // display name
    ParamKind kind;
    float minValue;
    float maxValue;
    float defaultValue;
    float skewCentre;           // value at mid travel; 0 (or outside the range) means linear
    juce::StringArray choices;  // choice rows only
    ParamReader get;            // empty in the 22 rows with no Patch field
    ParamWriter set;            // empty exactly where get is
};

// Built on first use, immutable afterwards; safe to read from any thread.
const std::vector<ParamSpec>& getParamSpecs();

void buildParamSpecs (std::vector<ParamSpec>& specs);

void addFloatParam (std::vector<ParamSpec>& specs, const char* id, const char* name, float minValue,
                    float maxValue, float defaultValue, float skewCentre, ParamReader get, ParamWriter set);
void addIntParam (std::vector<ParamSpec>& specs, const char* id, const char* name, int minValue, int maxValue,
                  int defaultValue, ParamReader get, ParamWriter set);
void addBoolParam (std::vector<ParamSpec>& specs, const char* id, const char* name, bool defaultValue,
                   ParamReader get, ParamWriter set);
void addChoiceParam (std::vector<ParamSpec>& specs, const char* id, const char* name, juce::StringArray choices,
                     int defaultIndex, ParamReader get, ParamWriter set);

// Row index of a parameter id, -1 when no row has it.
int findParamIndex (const char* id);

constexpr int numParams = 139;

} // namespace qor
