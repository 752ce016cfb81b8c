#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

// Numbers read from trees that may have come from a file or a host state, where a property is
// whatever text the document held: NaN, infinities and numbers beyond any range included.
namespace nvx
{

// A non-finite number counts as missing.
inline double finiteOr (const juce::var& value, double fallback)
{
    if (value.isVoid() || value.isUndefined())
        return fallback;
    const double number = value;
    return std::isfinite (number) ? number : fallback;
}

// Narrowed to float without leaving its range: the parameter or the engine limits it further.
inline float finiteFloatOr (const juce::var& value, float fallback)
{
    const double number = finiteOr (value, (double) fallback);
    return (float) juce::jlimit ((double) -FLT_MAX, (double) FLT_MAX, number);
}

// Whole numbers saturate at the ends of int instead of wrapping; text that reads as a non-finite
// number ("nan", "inf") counts as missing.
inline int intOr (const juce::var& value, int fallback)
{
    if (value.isVoid() || value.isUndefined())
        return fallback;
    if (value.isString())
    {
        if (! std::isfinite (value.toString().getDoubleValue()))
            return fallback;
        const long long number = std::strtoll (value.toString().toRawUTF8(), nullptr, 10);
        return (int) juce::jlimit ((long long) INT_MIN, (long long) INT_MAX, number);
    }
    if (value.isDouble())
    {
        const double number = value;
        if (! std::isfinite (number))
            return fallback;
        return (int) juce::jlimit ((double) INT_MIN, (double) INT_MAX, number);
    }
    if (value.isInt64())
        return (int) juce::jlimit ((juce::int64) INT_MIN, (juce::int64) INT_MAX, (juce::int64) value);
    return (int) value;
}

} // namespace nvx
