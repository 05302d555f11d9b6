#pragma once
// Reading the process environment.

#include <cstdlib>
#include <string>

namespace platform {

// The value of an environment variable; empty when it is not set.
inline std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace platform
