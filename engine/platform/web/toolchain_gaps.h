#pragma once

// What the web build's C and C++ libraries (emscripten 3.1.6: musl and libc++ 13) lack of what the engine
// and the programs use: arc4random, std::bit_cast and the floating-point to_chars and from_chars. The
// web build includes this header ahead of every C++ source; toolchain_gaps.cpp defines the functions.
#include <charconv>
#include <cstdint>
#include <type_traits>

extern "C" uint32_t arc4random(void);

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
_LIBCPP_BEGIN_NAMESPACE_STD

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

// The shortest text that reads back as the same number, fixed or scientific, whichever is shorter.
to_chars_result to_chars(char* first, char* last, float value);
to_chars_result to_chars(char* first, char* last, double value);
from_chars_result from_chars(const char* first, const char* last, double& value,
                             chars_format format = chars_format::general);
from_chars_result from_chars(const char* first, const char* last, float& value,
                             chars_format format = chars_format::general);

_LIBCPP_END_NAMESPACE_STD
#endif
