#pragma once

#include "Patch.h"
#include <cstdint>
#include <initializer_list>

// A factory recipe as data: the row's fields that differ from the Patch
// defaults, each with the constant it stores. One generic builder turns any
// recipe into its Patch, so a category file holds nothing but rows.
namespace nvx
{

// Every Patch field a recipe can set, in Patch order (made from the Patch's field list);
// each modulation slot is three fields, mod1Source, mod1Destination, mod1Amount and so on.
#define NVX_MOD_SLOT_FIELDS \
    mod1Source, mod1Destination, mod1Amount, mod2Source, mod2Destination, mod2Amount, \
    mod3Source, mod3Destination, mod3Amount, mod4Source, mod4Destination, mod4Amount, \
    mod5Source, mod5Destination, mod5Amount, mod6Source, mod6Destination, mod6Amount, \
    mod7Source, mod7Destination, mod7Amount, mod8Source, mod8Destination, mod8Amount,

enum class Field : std::uint8_t
{
#define QOR_PATCH_FIELD(type, name, defaultValue) name,
#define QOR_PATCH_SLOTS(name, count) NVX_MOD_SLOT_FIELDS
#include "PatchFieldList.inc"
};

#undef NVX_MOD_SLOT_FIELDS

static_assert (static_cast<int> (Field::mod8Amount) - static_cast<int> (Field::mod1Source) + 1
                   == 3 * static_cast<int> (sizeof (qor::Patch::modSlots) / sizeof (qor::ModSlot)),
               "one source, destination and amount field per modulation slot");

// The number of fields; Field values run from 0 to fieldCount - 1.
constexpr int fieldCount = 0
#define QOR_PATCH_FIELD(type, name, defaultValue) + 1
#define QOR_PATCH_SLOTS(name, count) + 3 * (count)
#include "PatchFieldList.inc"
    ;

// One stored constant. Integer fields (enumerations, counts, switches) are
// small whole numbers, exact in a float; switches store on or off.
struct FieldValue
{
    Field field;
    float value;
};

constexpr float on = 1.0f;
constexpr float off = 0.0f;

// One factory row's recipe. The row number travels with the data so that a
// block of rows can be checked for gaps and order.
struct Recipe
{
    int row;
    std::initializer_list<FieldValue> values;
};

// The recipes of consecutive rows, as one category file defines them.
struct RecipeBlock
{
    const Recipe* begin;
    const Recipe* end;
};

// Stores one value into its field exactly as given: no clamping, so a value
// outside its parameter's range (or a negative zero) survives until the sound
// is applied.
void assignField (qor::Patch& patch, Field field, float value);

// A field's value as a float: switches 0 or 1, integers and enumerations their value.
// readField (patch, f) after assignField (patch, f, v) gives v back for every v the field
// holds exactly (for integers, whole v; for switches, 0 or 1).
float readField (const qor::Patch& patch, Field field);

// The Patch defaults with the recipe's values assigned in order.
qor::Patch buildPatch (const Recipe& recipe);

} // namespace nvx
