/*
 * Reads one field at a time across a span of factory rows and compares it with a
 * default-constructed Patch, so tests can state which rows depart from the default and with what
 * values. The row queries share one walk, forEachRow, and differ only in what their visitor
 * collects. expectTemplate builds on them to account for every field of a category, listed or not.
 * The parameter range check instead reads finished patches through the parameter specs. Nothing is
 * cached: each query makes its patches again.
 */
#include "CategoryChecks.h"

#include "FactoryTable.h"
#include "ParamTable.h"
#include "PatchFields.h"

#include <algorithm>
#include <sstream>

namespace nvx::test
{

namespace
{
// Both ends must be valid table indices; when first is above last, nothing is visited. The visitor
// gets the row, the value and whether it differs from the default.
template <typename Visit>
void forEachRow (Rows rows, Field field, Visit&& visit)
{
    const auto& table = getFactorySounds();
    const auto defaultValue = readField (qor::Patch(), field);
    for (int row = rows.first; row <= rows.last; ++row)
    {
        const auto value = readField (table[(size_t) row].make(), field);
        visit (row, value, value != defaultValue);
    }
}

std::string printed (float value)
{
    // Nine significant digits tell any two floats apart, so a value just past a limit doesn't
    // print as the limit itself: 0.1f appears as 0.100000001.
    std::ostringstream out;
    out.precision (9);
    out << value;
    return out.str();
}
} // namespace

std::set<int> rowSpan (int first, int last)
{
    std::set<int> rows;
    for (int r = first; r <= last; ++r)
        rows.insert (r);
    return rows;
}

std::set<int> join (std::initializer_list<std::set<int>> parts)
{
    std::set<int> rows;
    for (const auto& part : parts)
        rows.insert (part.begin(), part.end());
    return rows;
}

std::set<int> without (std::set<int> rows, const std::set<int>& removed)
{
    // Erasing a row that isn't in the set does nothing, so removed may name rows outside it.
    for (int r : removed)
        rows.erase (r);
    return rows;
}

qor::Patch factorySound (int row)
{
    // A negative row becomes a huge index in the cast, so at() throws for it just as for a row
    // past the end.
    return getFactorySounds().at ((size_t) row).make();
}

void expectWholeSound (int row, const qor::Patch& expected)
{
    SCOPED_TRACE (std::to_string (row) + " " + getFactorySounds().at ((size_t) row).name);
    for (const auto& difference : patchDifferences (expected, factorySound (row)))
        ADD_FAILURE() << difference;
}

void expectWholeSounds (const std::vector<WholeSound>& rows)
{
    for (const auto& c : rows)
        expectWholeSound (c.row, c.expected());
}

// patchFieldNames lists the fields in Patch order, which is the order of Field.
std::string fieldName (Field field)
{
    return patchFieldNames().at ((size_t) field);
}

std::set<int> rowsChanging (Rows rows, Field field)
{
    std::set<int> found;
    forEachRow (rows, field, [&] (int row, float, bool changed) { if (changed) found.insert (row); });
    return found;
}

std::set<int> rowsStoring (Rows rows, Field field, float value)
{
    std::set<int> found;
    // Exact comparison, with no tolerance. Rows that hold the default count too when value is the
    // default, unlike in rowsChanging.
    forEachRow (rows, field, [&] (int row, float v, bool) { if (v == value) found.insert (row); });
    return found;
}

int rowsChanged (Rows rows, Field field)
{
    return (int) rowsChanging (rows, field).size();
}

ValueCounts changedValueCounts (Rows rows, Field field)
{
    ValueCounts counts;
    forEachRow (rows, field, [&] (int, float v, bool changed) { if (changed) ++counts[v]; });
    return counts;
}

testing::AssertionResult changedValuesWithin (Rows rows, Field field, float lowest, float highest)
{
    std::string outside;
    forEachRow (rows, field, [&] (int row, float v, bool changed)
    {
        // Written as a negated range test so that NaN, which fails both comparisons, is reported
        // as outside.
        if (changed && ! (v >= lowest && v <= highest))
            outside += " row " + std::to_string (row) + " (" + printed (v) + ")";
    });

    if (outside.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << fieldName (field) << " outside " << printed (lowest) << ".."
                                       << printed (highest) << ":" << outside;
}

testing::AssertionResult outsideTheirParameterRange (Rows rows, const std::set<RowParameter>& expected)
{
    std::string unexpected, missing;
    std::set<RowParameter> found;
    for (int row = rows.first; row <= rows.last; ++row)
    {
        const auto patch = factorySound (row);
        for (const auto& spec : qor::getParamSpecs())
        {
            // A spec without a getter has no value to read from a patch.
            if (! spec.get)
                continue;
            const float value = spec.get (patch);
            if (value >= spec.minValue && value <= spec.maxValue)
                continue;
            found.insert ({ row, spec.id });
            if (expected.count ({ row, spec.id }) == 0)
                unexpected += " row " + std::to_string (row) + " " + spec.id + " (" + printed (value) + ")";
        }
    }
    // The reverse pass catches stale entries, including any whose row is outside rows or whose id
    // no spec has, since those never enter found.
    for (const auto& [row, id] : expected)
        if (found.count ({ row, id }) == 0)
            missing += " row " + std::to_string (row) + " " + id;

    if (unexpected.empty() && missing.empty())
        return testing::AssertionSuccess();
    auto failure = testing::AssertionFailure();
    if (! unexpected.empty())
        failure << "outside their range, not listed:" << unexpected << ". ";
    if (! missing.empty())
        failure << "listed, yet inside their range:" << missing;
    return failure;
}

TemplateLine::TemplateLine (Field f, int changedRows, float lo, float hi)
    : field (f), setIn (changedRows), lowest (lo), highest (hi)
{
}

// Members initialise in declaration order, so the map's ends are read before counts takes it over.
// The map is sorted by value: { {1, 3}, {2, 5} } gives lowest 1, highest 2 and setIn 8.
TemplateLine::TemplateLine (Field f, ValueCounts valueCounts)
    : field (f), setIn (0), lowest (valueCounts.empty() ? 0.0f : valueCounts.begin()->first),
      highest (valueCounts.empty() ? 0.0f : valueCounts.rbegin()->first), counts (std::move (valueCounts))
{
    // Sums the member, because the parameter has already been moved from.
    for (const auto& [value, n] : counts)
        setIn += n;
}

void expectTemplate (Rows rows, const std::vector<TemplateLine>& lines)
{
    std::vector<bool> listed ((size_t) fieldCount, false);

    for (const auto& line : lines)
    {
        const auto name = fieldName (line.field);
        EXPECT_FALSE (listed[(size_t) line.field]) << name << " listed twice";
        listed[(size_t) line.field] = true;

        const auto counts = changedValueCounts (rows, line.field);
        int changed = 0;
        for (const auto& [value, n] : counts)
            changed += n;
        EXPECT_EQ (changed, line.setIn) << name << ": rows that change it";

        // An empty map marks a line given by its limits. If no row changes the field there are no
        // limits to compare, and the row count above is the whole check.
        if (! line.counts.empty())
        {
            EXPECT_EQ (counts, line.counts) << name << ": values and their counts";
        }
        else if (! counts.empty())
        {
            EXPECT_EQ (counts.begin()->first, line.lowest) << name << ": lowest value";
            EXPECT_EQ (counts.rbegin()->first, line.highest) << name << ": highest value";
        }
    }

    for (int f = 0; f < fieldCount; ++f)
    {
        if (! listed[(size_t) f])
        {
            // Comparing sets instead of sizes makes the failure print the rows that change the
            // unlisted field.
            EXPECT_EQ (rowsChanging (rows, static_cast<Field> (f)), std::set<int>())
                << fieldName (static_cast<Field> (f)) << " is not in the template";
        }
    }
}

} // namespace nvx::test
