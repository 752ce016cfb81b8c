#pragma once

#include <cstdlib>

// Sets or removes an environment variable of the test process, on every platform.
namespace nvx::test
{

inline void setEnvironmentVariable (const char* name, const char* value)
{
#ifdef _WIN32
    _putenv_s (name, value);
#else
    setenv (name, value, 1);
#endif
}

inline void unsetEnvironmentVariable (const char* name)
{
#ifdef _WIN32
    _putenv_s (name, "");   // an empty value removes the variable there
#else
    unsetenv (name);
#endif
}

} // namespace nvx::test
