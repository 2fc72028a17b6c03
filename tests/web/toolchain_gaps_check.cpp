// Checks the web build's stand-ins for what its C++ library lacks (engine/platform/web/toolchain_gaps.h)
// against what the native library gives: run under node by toolchain_gaps.test.mjs; exit status 1 and a
// line per difference when one differs.
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace {

// Counted by expect() and read once at the end of main, where any count above zero becomes exit
// status 1.
int failures = 0;

void expect(bool ok, const std::string& what) {
  if (ok) return;
  ++failures;
  std::printf("mismatch: %s\n", what.c_str());
}

// Passes no format or precision, so to_chars picks the shortest text that reads back as the same
// value. A failure becomes the word "error", which no table row holds, so it is reported as a
// mismatch.
template <class T>
std::string shortest(T value) {
  char text[400];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : "error";
}

struct DoubleText {
  double value;
  const char* text;  // what libstdc++'s to_chars writes
};
// Fixed notation stays unless scientific is shorter: 1e8 would take nine digits, so it becomes
// "1e+08", while 123456 stays as it is.
constexpr DoubleText kDoubles[] = {
    {0.0, "0"},
    {1.0, "1"},
    {0.1, "0.1"},
    {1200, "1200"},
    {1e8, "1e+08"},
    {123456, "123456"},
    {1e-5, "1e-05"},
    {-2.5, "-2.5"},
    {1e21, "1e+21"},
    {5e-324, "5e-324"},
    {1.0 / 3, "0.3333333333333333"},
    {1.7976931348623157e308, "1.7976931348623157e+308"},
};

struct FloatText {
  float value;
  const char* text;
};
// These need the float overload: 0.1f widened to double would print as 0.10000000149011612.
constexpr FloatText kFloats[] = {
    {616.80005f, "616.80005"},        {0.1f, "0.1"}, {152.00006f, "152.00006"}, {1e-45f, "1e-45"},
    {3.4028235e38f, "3.4028235e+38"},
};

struct Parse {
  const char* text;
  std::errc error;
  int used;      // characters read
  double value;  // when read
};
// A minus sign is accepted, but a leading plus or space is not. Reading stops at the first
// character that does not fit, so "7x" uses one character.
const Parse kParses[] = {
    {"12.5", std::errc(), 4, 12.5},
    {"-1", std::errc(), 2, -1},
    {"7x", std::errc(), 1, 7},
    {"1e3", std::errc(), 3, 1000},
    {"+3", std::errc::invalid_argument, 0, 0},
    {" 4", std::errc::invalid_argument, 0, 0},
    {"abc", std::errc::invalid_argument, 0, 0},
    {"", std::errc::invalid_argument, 0, 0},
    {"1e400", std::errc::result_out_of_range, 5, 0},
};

}  // namespace

int main() {
  for (const auto& c : kDoubles) expect(shortest(c.value) == c.text, shortest(c.value) + " for " + c.text);
  for (const auto& c : kFloats) expect(shortest(c.value) == c.text, shortest(c.value) + " for " + c.text);
  for (const auto& c : kParses) {
    // A marker that no row expects: after an error it must still be there, even for "1e400", where
    // all five characters are used.
    double value = -99;
    const auto [end, error] = std::from_chars(c.text, c.text + std::strlen(c.text), value);
    const bool read = c.error == std::errc();
    expect(error == c.error && end - c.text == c.used && value == (read ? c.value : -99),
           std::string("from_chars of \"") + c.text + "\"");
  }
  // The exponent field of 1.0f is 127 and its other bits are zero, and 127 shifted left by 23 is
  // 0x3F800000.
  expect(std::bit_cast<uint32_t>(1.0f) == 0x3F800000u, "bit_cast of 1.0f");
  std::printf("%d failed\n", failures);
  return failures == 0 ? 0 : 1;
}
