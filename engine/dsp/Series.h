#pragma once

#include "DoubleLanes.h"

// The sine and tangent series, each written once for a double, a pair or a quad of doubles
// (DoubleLanes.h): the scalar code and the lanes run the same operations in the same order,
// so each lane gives the scalar result bit for bit.
namespace nvx
{

// sin x for |x| < 1e6: x is brought into [-pi/2, pi/2], then the odd series to x^15, whose rest
// is below 1e-11. The float of the result is then almost always the correctly rounded sine,
// as the library's is.
template <typename D>
NVX_SERIES_INLINE D sineSeriesOf (const D& x)
{
    constexpr double twoPi = 6.283185307179586;
    constexpr double pi = 3.141592653589793;
    constexpr double halfPi = 1.5707963267948966;

    const D scaled = x * (1.0 / twoPi);
    const D k = doublesTruncate (scaled + doublesSelect (scaled >= 0.0, 0.5, -0.5));
    D r = x - k * twoPi;
    r = doublesSelect (r > halfPi, pi - r, doublesSelect (r < -halfPi, -pi - r, r));

    const D r2 = r * r;
    return r * (1.0 + r2 * (-1.0 / 6.0 + r2 * (1.0 / 120.0 + r2 * (-1.0 / 5040.0 + r2 * (1.0 / 362880.0
                + r2 * (-1.0 / 39916800.0 + r2 * (1.0 / 6227020800.0 + r2 * (-1.0 / 1307674368000.0))))))));
}

// tan y for 0 <= y <= 1.42 (a cutoff up to 0.45 of the rate) as the ratio of the sine's and
// cosine's series, cut where their rest is below 1e-12: the float of the result is then almost
// always the correctly rounded tangent, as the library's is.
template <typename D>
NVX_SERIES_INLINE D tanSeriesOf (const D& y)
{
    const D y2 = y * y;
    const D sine = y * (1.0 + y2 * (-1.0 / 6.0 + y2 * (1.0 / 120.0 + y2 * (-1.0 / 5040.0
                   + y2 * (1.0 / 362880.0 + y2 * (-1.0 / 39916800.0 + y2 * (1.0 / 6227020800.0
                   + y2 * (-1.0 / 1307674368000.0))))))));
    const D cosine = 1.0 + y2 * (-0.5 + y2 * (1.0 / 24.0 + y2 * (-1.0 / 720.0 + y2 * (1.0 / 40320.0
                     + y2 * (-1.0 / 3628800.0 + y2 * (1.0 / 479001600.0 + y2 * (-1.0 / 87178291200.0
                     + y2 * (1.0 / 20922789888000.0))))))));
    return sine / cosine;
}

} // namespace nvx
