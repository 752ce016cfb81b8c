/*
 * Visits the fields of two Patches in one fixed order and hands each pair to a callback.
 * compareFields is the single walk, generated from PatchFieldList.inc; the functions that list
 * differences, names or values, or test equality, differ only in the callback they pass. Names and
 * values therefore line up index by index.
 */
#include "PatchFields.h"

#include "ParamTable.h"

#include <iomanip>
#include <iterator>
#include <sstream>

namespace nvx::test
{

namespace
{
// The unary plus promotes small integers and bools, so a char-sized field prints as a number and
// not as a character. Nine significant digits are enough to tell any two different floats apart.
template <typename T>
std::string printed (T value)
{
    std::ostringstream out;
    out << std::setprecision (9) << +value;
    return out.str();
}

// "modSlots[2].amount" and the like, made once.
const std::vector<std::string>& slotMemberNames()
{
    // Callbacks receive c_str() pointers into these strings, so the vector must stay unchanged
    // once built.
    static const std::vector<std::string> names = []
    {
        std::vector<std::string> built;
        for (size_t i = 0; i < std::size (qor::Patch().modSlots); ++i)
            for (const char* member : { "source", "destination", "amount" })
                built.push_back ("modSlots[" + std::to_string (i) + "]." + member);
        return built;
    }();
    return names;
}

// Relies on the three names per slot being in the order source, destination, amount: slot index 2
// uses names 6, 7 and 8. Both arrays must have the same count, or the template does not match.
template <typename Check, size_t count>
void compareSlots (const qor::ModSlot (&expected)[count], const qor::ModSlot (&actual)[count], Check& check)
{
    const auto& names = slotMemberNames();
    for (size_t i = 0; i < count; ++i)
    {
        check (names[3 * i].c_str(), expected[i].source, actual[i].source);
        check (names[3 * i + 1].c_str(), expected[i].destination, actual[i].destination);
        check (names[3 * i + 2].c_str(), expected[i].amount, actual[i].amount);
    }
}

// Calls check (name, expected, actual) for every field, in Patch order; the eight
// modulation slots member by member.
template <typename Check>
void compareFields (const qor::Patch& expected, const qor::Patch& actual, Check&& check)
{
// The included list expands to one check call per field. The field types vary, so check has to
// accept any of them, as the generic lambdas below do.
#define QOR_PATCH_FIELD(type, name, defaultValue) check (#name, expected.name, actual.name);
#define QOR_PATCH_SLOTS(name, count) compareSlots (expected.name, actual.name, check);
#include "PatchFieldList.inc"
}
} // namespace

std::vector<std::string> patchDifferences (const qor::Patch& expected, const qor::Patch& actual)
{
    std::vector<std::string> differences;

    // Plain ==: a stored negative zero equals the default 0.
    compareFields (expected, actual, [&differences] (const char* name, auto e, auto a)
    {
        // A NaN is reported even when both sides hold one, since it never equals itself; samePatch
        // agrees.
        if (! (e == a))
            differences.push_back (std::string (name) + ": expected " + printed (e) + ", got " + printed (a));
    });

    return differences;
}

std::vector<std::string> patchFieldNames()
{
    std::vector<std::string> names;
    const qor::Patch p;
    compareFields (p, p, [&names] (const char* name, auto, auto) { names.emplace_back (name); });
    return names;
}

std::vector<float> patchFieldValues (const qor::Patch& patch)
{
    std::vector<float> values;
    compareFields (patch, patch, [&values] (const char*, auto value, auto) { values.push_back (static_cast<float> (value)); });
    return values;
}

bool samePatch (const qor::Patch& a, const qor::Patch& b)
{
    bool same = true;
    compareFields (a, b, [&same] (const char*, auto x, auto y) { same = same && x == y; });
    return same;
}

// The index is used as it comes back, so id must be one that the table holds.
float parameterValue (const qor::Patch& patch, const char* id)
{
    return qor::getParamSpecs()[(size_t) qor::findParamIndex (id)].get (patch);
}

// Slots count from 1 here but from 0 in the field names: slot 1 appears as modSlots[0] in
// patchDifferences.
void setSlot (qor::Patch& patch, int slot, int source, int destination, float amount)
{
    patch.modSlots[slot - 1] = { source, destination, amount };
}

} // namespace nvx::test
