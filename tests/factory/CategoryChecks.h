#pragma once

#include "RecipeForm.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Checks over the rows of one category of the factory table, reading any field
// by its recipe-form name (F::cutoff, F::mod1Source, ...) through nvx::readField.
// A field "changes" in a row when its value compares unequal to the Patch default,
// so a stored -0.0 counts as the default.
namespace nvx::test
{

// Rows first to last of the factory table, both included.
struct Rows
{
    int first;
    int last;
};

// Sets of row numbers: first to last (both included), the union of several, and a
// set with some rows taken out.
std::set<int> rowSpan (int first, int last);
std::set<int> join (std::initializer_list<std::set<int>> parts);
std::set<int> without (std::set<int> rows, const std::set<int>& removed);

// The sound of a factory row.
qor::Patch factorySound (int row);

// A row written out in full: its sound equals this Patch field by field.
struct WholeSound
{
    int row;
    qor::Patch (*expected)();
};

// One failure per differing field, traced with the row's number and name.
void expectWholeSound (int row, const qor::Patch& expected);
void expectWholeSounds (const std::vector<WholeSound>& rows);

// The field's name as the Patch spells it ("cutoff", "modSlots[0].source").
std::string fieldName (Field field);

// The rows that change the field, and those that store exactly this value.
std::set<int> rowsChanging (Rows rows, Field field);
std::set<int> rowsStoring (Rows rows, Field field, float value);
int rowsChanged (Rows rows, Field field);

// The values of the rows that change the field, each with the number of rows storing it.
using ValueCounts = std::map<float, int>;
ValueCounts changedValueCounts (Rows rows, Field field);

// Success when every row that changes the field stores a value in [lowest, highest];
// otherwise the message names the rows outside.
testing::AssertionResult changedValuesWithin (Rows rows, Field field, float lowest, float highest);

// A factory row and the id of one of its parameters.
using RowParameter = std::pair<int, std::string>;

// Success when, of the rows' values as their parameters read them, exactly the listed
// ones lie outside (or are not a number) the parameter's range; otherwise the message
// names each value outside that is not listed and each listed one that is inside.
testing::AssertionResult outsideTheirParameterRange (Rows rows, const std::set<RowParameter>& expected);

// One line of a category's template: how many rows change the field, and either the
// lowest and highest of their values or (whole numbers, switches, enumerations) the
// values with their counts.
struct TemplateLine
{
    TemplateLine (Field f, int changedRows, float lo, float hi);
    TemplateLine (Field f, ValueCounts valueCounts);

    Field field;
    int setIn;
    float lowest, highest;
    ValueCounts counts;     // empty for a continuous field
};

// The whole template: each line's count and exact lowest and highest value (or its
// value counts), and every field the template leaves out at its default in all rows.
// Each mismatch is a separate failure naming the field.
void expectTemplate (Rows rows, const std::vector<TemplateLine>& lines);

} // namespace nvx::test
