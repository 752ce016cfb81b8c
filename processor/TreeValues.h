#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <optional>

// Numbers read from trees that may have come from a file or a host state, where a property is
// whatever text the document held: NaN, infinities, numbers beyond any range and text that is
// no number at all included. A text is read whole or not at all: "12abc", "abc", "0x10" and ""
// are no numbers, so they count as missing rather than as whatever digits they start with.
namespace nvx
{

// The number a property holds: a number, or a text that is one whole decimal number (a sign,
// digits with an optional fraction and an optional exponent, blanks around it allowed).
// Nothing for anything else; a text too large for a double reads as an infinity.
inline std::optional<double> readNumber (const juce::var& value)
{
    if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
        return (double) value;
    if (! value.isString())
        return std::nullopt;

    const auto text = value.toString().trim();
    auto p = text.getCharPointer();
    const auto digits = [&p]
    {
        int count = 0;
        while (*p >= '0' && *p <= '9')     // ASCII digits only, whatever the locale
        {
            ++p;
            ++count;
        }
        return count;
    };

    if (*p == '+' || *p == '-')
        ++p;
    int mantissaDigits = digits();
    if (*p == '.')
    {
        ++p;
        mantissaDigits += digits();
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (*p == 'e' || *p == 'E')
    {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        if (digits() == 0)
            return std::nullopt;
    }
    if (! p.isEmpty())
        return std::nullopt;
    // JUCE's reader ignores the C locale, so a decimal point is a point in any language.
    return text.getDoubleValue();
}

// A number that is not finite, or no number, counts as missing.
inline double finiteOr (const juce::var& value, double fallback)
{
    const auto number = readNumber (value);
    return number && std::isfinite (*number) ? *number : fallback;
}

// Narrowed to float without leaving its range: the parameter or the engine limits it further.
inline float finiteFloatOr (const juce::var& value, float fallback)
{
    const double number = finiteOr (value, (double) fallback);
    return (float) juce::jlimit ((double) -FLT_MAX, (double) FLT_MAX, number);
}

// Whole numbers saturate at the ends of int instead of wrapping. One with a fraction ("1.5")
// is no index, count or step, so it is no whole number, like any text that is no number or no
// finite one; a whole number written with a fraction or an exponent ("3.0", "1.5e3") is that
// number.
inline std::optional<int> readInt (const juce::var& value)
{
    if (value.isBool() || value.isInt())
        return (int) value;
    if (value.isInt64())
        return (int) juce::jlimit ((juce::int64) INT_MIN, (juce::int64) INT_MAX, (juce::int64) value);
    const auto number = readNumber (value);
    if (! number || ! std::isfinite (*number) || std::floor (*number) != *number)
        return std::nullopt;
    return (int) juce::jlimit ((double) INT_MIN, (double) INT_MAX, *number);
}

// A missing or unreadable whole number gives the fallback.
inline int intOr (const juce::var& value, int fallback)
{
    return readInt (value).value_or (fallback);
}

// "1" and "0", as JUCE writes a bool, any other number (non-zero is true), or "true" and
// "false" in any case; anything else counts as missing.
inline bool boolOr (const juce::var& value, bool fallback)
{
    if (const auto number = readNumber (value); number && ! std::isnan (*number))
        return *number != 0.0;
    if (value.isString())
    {
        const auto text = value.toString().trim();
        if (text.equalsIgnoreCase ("true"))
            return true;
        if (text.equalsIgnoreCase ("false"))
            return false;
    }
    return fallback;
}

} // namespace nvx
