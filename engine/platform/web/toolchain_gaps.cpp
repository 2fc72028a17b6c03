/*
 * Supplies random words from getentropy and converts floating-point numbers to and from text with
 * snprintf and the strtod family. Writing finds the shortest text by reading each attempt back;
 * reading wraps strtod in the stricter rules of from_chars. The std functions at the end only pick
 * the float or double form of these helpers.
 */
#include "engine/platform/web/toolchain_gaps.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Words fetched from getentropy (crypto.getRandomValues underneath) at a time; it gives 256 bytes at most.
constexpr int kBatch = 64;
uint32_t batch[kBatch];
// The first `left` words of batch are still unused; starting at 0 makes the first call fetch.
int left = 0;

template <class T>
T parse(const char* text, char** end) {
  if constexpr (std::is_same_v<T, float>) {
    // 0.1f equals "1e-01" only when that is read as a float; read as a double it differs.
    return std::strtof(text, end);
  } else {
    return std::strtod(text, end);
  }
}

template <class T>
std::to_chars_result shortest(char* first, char* last, T value) {
  char text[64];
  if (!std::isfinite(value)) {
    std::snprintf(text, sizeof text, "%g", double(value));
  } else {
    // The fewest significant digits that read back exactly, then the shorter of the two forms.
    int digits = 1;
    // Ends at 17 without a test, since 17 digits always bring a double back.
    for (; digits < 17; ++digits) {
      std::snprintf(text, sizeof text, "%.*e", digits - 1, double(value));
      if (parse<T>(text, nullptr) == value) break;
    }
    std::snprintf(text, sizeof text, "%.*e", digits - 1, double(value));
    const int exponent = value == 0 ? 0 : std::atoi(std::strchr(text, 'e') + 1);
    // Holds the 309 digits of the largest double as well as the 324 decimals of the smallest.
    char fixed[400];
    // 1500 gives "1.5e+03" and "1500", so fixed wins; 100000 stays "1e+05", shorter than its six
    // digits.
    std::snprintf(fixed, sizeof fixed, "%.*f", std::max(0, digits - 1 - exponent), double(value));
    if (std::strlen(fixed) <= std::strlen(text)) std::strcpy(text, fixed);
  }
  const size_t length = std::strlen(text);
  if (length > size_t(last - first)) return {last, std::errc::value_too_large};
  std::memcpy(first, text, length);
  return {first + length, std::errc()};
}

template <class T>
std::from_chars_result read(const char* first, const char* last, T& value) {
  // Unlike strtod, from_chars takes no leading space and no plus sign.
  if (first == last || std::isspace(static_cast<unsigned char>(*first)) || *first == '+') {
    return {first, std::errc::invalid_argument};
  }
  // The range need not end in NUL, but strtod reads until something stops it.
  const std::string text(first, last);
  char* end = nullptr;
  // strtod never clears errno, so an old ERANGE would look like a failure here.
  errno = 0;
  const T parsed = parse<T>(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  // Leaves value as it was, though the pointer returned is already past the number.
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = parsed;
  return {stop, std::errc()};
}

}  // namespace

extern "C" uint32_t arc4random(void) {
  if (left == 0) {
    if (getentropy(batch, sizeof batch) != 0) std::abort();
    left = kBatch;
  }
  return batch[--left];
}

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
_LIBCPP_BEGIN_NAMESPACE_STD

to_chars_result to_chars(char* first, char* last, float value) { return shortest(first, last, value); }
to_chars_result to_chars(char* first, char* last, double value) { return shortest(first, last, value); }
from_chars_result from_chars(const char* first, const char* last, double& value, chars_format) {
  return read(first, last, value);
}
from_chars_result from_chars(const char* first, const char* last, float& value, chars_format) {
  return read(first, last, value);
}

_LIBCPP_END_NAMESPACE_STD
#endif
