#include "tools/common/program_options.h"

#include <charconv>
#include <filesystem>
#include <iostream>

namespace tools {

std::string defaultAssetRoot() { return SPRINKLE_ASSET_PACK_DIR; }

std::optional<uint64_t> parseUnsigned(std::string_view text) {
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<ScreenSize> parseScreenSize(std::string_view text) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto w = parseUnsigned(text.substr(0, x));
  const auto h = parseUnsigned(text.substr(x + 1));
  constexpr uint64_t kLargest = 1 << 16;
  if (!w || !h || *w == 0 || *h == 0 || *w > kLargest || *h > kLargest) return std::nullopt;
  return ScreenSize{int(*w), int(*h)};
}

std::optional<ProgramOptions> parseProgramOptions(const std::vector<std::string>& args, OptionSet accepted,
                                                  std::string_view usage) {
  ProgramOptions options;
  auto fail = [&](const std::string& message) -> std::optional<ProgramOptions> {
    std::cerr << message << "\nusage: " << usage << "\n";
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--fullscreen" && accepted.fullscreen) {
      options.fullscreen = true;
    } else if (arg == "--assets" || arg == "--size" || (arg == "--seed" && accepted.seed)) {
      if (!hasValue) return fail(arg + " needs a value");
      const std::string& value = args[++i];
      if (arg == "--assets") {
        std::error_code error;
        if (!std::filesystem::is_directory(value, error))
          return fail("--assets names no folder: \"" + value + "\"");
        options.assets = value;
      } else if (arg == "--size") {
        const auto size = parseScreenSize(value);
        if (!size) return fail("--size takes WIDTHxHEIGHT in positive whole numbers, not \"" + value + "\"");
        options.size = *size;
      } else {
        const auto seed = parseUnsigned(value);
        if (!seed) return fail("--seed takes a whole number, not \"" + value + "\"");
        options.seed = *seed;
      }
    } else {
      return fail("unknown option \"" + arg + "\"");
    }
  }
  return options;
}

}  // namespace tools
