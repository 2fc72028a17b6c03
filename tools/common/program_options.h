#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// A device screen size in pixels.
struct ScreenSize {
  int width = 1024;
  int height = 768;
};

// Reads "WxH" with two positive whole numbers (the fit value divides by them); nullopt otherwise.
std::optional<ScreenSize> parseScreenSize(std::string_view text);
// Reads a whole number that fits 64 bits unsigned; nullopt otherwise.
std::optional<uint64_t> parseUnsigned(std::string_view text);

// The placeholder asset pack the build generated.
std::string defaultAssetRoot();

// The options the game programs share.
struct ProgramOptions {
  std::string assets = defaultAssetRoot();
  ScreenSize size;
  uint64_t seed = 1;
  bool fullscreen = false;
  // --help was given: the help is printed and the program exits with status 0.
  bool help = false;
};

// Which options a program accepts besides --assets, --size and --help.
struct OptionSet {
  bool seed = false;
  bool fullscreen = false;
};

// A program as its help presents it.
struct ProgramDescription {
  const char* name;
  const char* summary;  // what it does, in a line or two
  OptionSet accepted;
};

// Parses argv. On --help prints the help (usage and what each option does) to stdout; on a bad option
// prints a clear message and the usage to stderr and returns nullopt (the caller exits with status 2).
std::optional<ProgramOptions> parseProgramOptions(const std::vector<std::string>& args,
                                                  const ProgramDescription& program);
// The usage line and one paragraph per option the program accepts.
std::string helpText(const ProgramDescription& program);

}  // namespace tools
