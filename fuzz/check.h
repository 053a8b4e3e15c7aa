#pragma once

#include <cstdio>
#include <cstdlib>

namespace korvane::fuzz {

/// Stops the run when a property of the code under test does not hold, so that
/// libFuzzer keeps the input as a finding like any crash.
inline void require(bool holds, const char* property)
{
    if (!holds) {
        std::fprintf(stderr, "property does not hold: %s\n", property);
        std::abort();
    }
}

} // namespace korvane::fuzz
