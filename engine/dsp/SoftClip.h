#pragma once

#include <cmath>

namespace nvx
{

// Linear up to 0.7, then a soft knee with unit slope at 0.7 approaching 0.977.
inline float softClip (float x)
{
    const float magnitude = std::fabs (x);
    if (magnitude <= 0.7f)
        return x;
    const float a = (magnitude - 0.7f) / 0.277f;
    return std::copysign (0.7f + 0.277f * a / (a + 1.0f), x);
}

} // namespace nvx
