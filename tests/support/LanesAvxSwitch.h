#pragma once

#include "LanesAvx.h"

namespace nvx::test
{

// Whether the processor has AVX (switching the AVX paths on where it has).
inline bool processorHasAvx()
{
    setLanesAvxEnabled (true);
    return lanesAvxEnabled();
}

// The AVX paths switched on or off for the life of a scope, then on again where the processor
// has AVX.
struct LanesAvxSwitch
{
    explicit LanesAvxSwitch (bool on) { setLanesAvxEnabled (on); }
    ~LanesAvxSwitch() { setLanesAvxEnabled (true); }
    LanesAvxSwitch (const LanesAvxSwitch&) = delete;
    LanesAvxSwitch& operator= (const LanesAvxSwitch&) = delete;
};

} // namespace nvx::test
