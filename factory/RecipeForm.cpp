/*
 * Turns recipe data into patches and reads single patch fields back as floats. Building starts
 * from a default Patch and passes each listed value to the field writer, which sends modulation
 * slot fields to the slot array by arithmetic and everything else through a switch generated from
 * the Patch field list. The reader takes the same two routes, so both sides agree on where a field
 * lives. Nothing here keeps state between calls.
 */
#include "RecipeForm.h"

namespace nvx
{

namespace
{
// Which modulation slot a slot field belongs to, and which of its three members it is.
struct SlotMember
{
    // Counts from 0, so the mod1 fields give slot 0 and the mod8 fields give slot 7.
    int slot;
    int member;     // 0 source, 1 destination, 2 amount
};

// This range test depends on the slot fields standing together in the enumeration, from mod1Source
// to mod8Amount, with no other field between them.
bool isSlotField (Field field) { return field >= Field::mod1Source && field <= Field::mod8Amount; }

// Valid only for a field that passes isSlotField: an earlier field would give a negative index and
// a later one a slot past the end of modSlots.
SlotMember slotMemberOf (Field field)
{
    // Three fields per slot make this a division with remainder. For mod3Amount the index is 8, so
    // the slot is 8 / 3 = 2 and the member is 8 % 3 = 2, the amount.
    const int index = static_cast<int> (field) - static_cast<int> (Field::mod1Source);
    return { index / 3, index % 3 };
}

// The overload is picked by the type of the Patch member, so the generated switch needs no type
// information of its own. The targets are non-const references, so a member of a type without an
// overload fails to compile instead of being converted silently.
void store (float& target, float value)   { target = value; }
// The cast drops any fraction toward zero: 2.9 is stored as 2 and -1.0 as -1.
void store (int32_t& target, float value) { target = static_cast<int32_t> (value); }
// Any value other than zero switches on, negative ones included; negative zero compares equal to
// zero and switches off.
void store (bool& target, float value)    { target = value != 0.0f; }
} // namespace

void assignField (qor::Patch& patch, Field field, float value)
{
    // Slot fields must be handled before the switch, which has no cases for them.
    if (isSlotField (field))
    {
        const auto [slot, member] = slotMemberOf (field);
        auto& s = patch.modSlots[slot];
        switch (member)
        {
            case 0:  store (s.source, value); break;
            case 1:  store (s.destination, value); break;
            default: store (s.amount, value); break;
        }
        return;
    }

    switch (field)
    {
// Each plain field in the list becomes one case, so a field added to the list is covered here
// without an edit. The slot macro expands to nothing because the branch above has already dealt
// with those fields.
#define QOR_PATCH_FIELD(type, name, defaultValue) case Field::name: store (patch.name, value); break;
#define QOR_PATCH_SLOTS(name, count)
#include "PatchFieldList.inc"
        // A value that names no field leaves the patch untouched.
        default: break;
    }
}

float readField (const qor::Patch& patch, Field field)
{
    if (isSlotField (field))
    {
        const auto [slot, member] = slotMemberOf (field);
        const auto& s = patch.modSlots[slot];
        // Source and destination are converted to float so that all three members share one return
        // type; the amount is returned as it is.
        return member == 0 ? static_cast<float> (s.source)
             : member == 1 ? static_cast<float> (s.destination)
                           : s.amount;
    }

    switch (field)
    {
#define QOR_PATCH_FIELD(type, name, defaultValue) case Field::name: return static_cast<float> (patch.name);
#define QOR_PATCH_SLOTS(name, count)
#include "PatchFieldList.inc"
        // A value that names no field reads as zero, which a caller can't tell apart from a field
        // that holds zero.
        default: return 0.0f;
    }
}

// Values are assigned in list order, so a field listed twice ends with its later value, and an
// empty list gives the plain defaults.
qor::Patch buildPatch (const Recipe& recipe)
{
    qor::Patch patch;

    for (const auto& v : recipe.values)
        assignField (patch, v.field, v.value);

    return patch;
}

} // namespace nvx
