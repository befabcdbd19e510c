// The non-finite floats that tests feed in where a host or a signal may carry them.
#pragma once

#include <limits>

namespace kesta::test
{
inline constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
inline constexpr float infinity = std::numeric_limits<float>::infinity();
} // namespace kesta::test
