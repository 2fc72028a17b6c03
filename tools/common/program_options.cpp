/*
 * Turns command-line words into ProgramOptions and builds the help text. One table of options
 * drives both the usage line and the help, filtered by what the program accepts. The parser tests
 * the option names itself, so a new option needs a table row and a branch there. Numbers and sizes
 * pass through strict readers that refuse partly numeric text, and the first bad word ends the
 * parsing with a message and no result.
 */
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
  // from_chars stops quietly at the first character that is not a digit, so ptr must also reach
  // the end: "12x" is refused. A minus sign or a value above 64 bits is reported in ec.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<ScreenSize> parseScreenSize(std::string_view text) {
  // Splits at the first 'x': "1024x768" gives 1024 and 768, while "1x2x3" fails because "2x3" is
  // not a whole number.
  const auto x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto w = parseUnsigned(text.substr(0, x));
  const auto h = parseUnsigned(text.substr(x + 1));
  // At most 65536 a side, which also keeps the casts to int below in range.
  constexpr uint64_t kLargest = 1 << 16;
  if (!w || !h || *w == 0 || *h == 0 || *w > kLargest || *h > kLargest) return std::nullopt;
  return ScreenSize{int(*w), int(*h)};
}

namespace {

struct OptionHelp {
  const char* name;
  const char* value;  // null for a flag
  const char* what;
  bool OptionSet::*only;  // null: every program takes it
};

constexpr OptionHelp kOptionHelp[] = {
    {"--assets", "DIR",
     "plays from the asset pack in DIR, laid out as DIR/<search folder>/<file> (check one with "
     "`sprinkle-assets check DIR`); default: the placeholder pack the build generated",
     nullptr},
    {"--size", "WxH",
     "the device screen in pixels, positive whole numbers; start-up fits the 1024 x 768 design area to "
     "it; default 1024x768",
     nullptr},
    {"--seed", "N",
     "seeds the game's random choices (such as the customers and their orders) so that a run repeats; "
     "default 1",
     &OptionSet::seed},
    {"--fullscreen", nullptr, "fills the screen instead of opening a resizable window",
     &OptionSet::fullscreen},
    {"--help", nullptr, "prints this help and exits", nullptr},
};

// Words of `text` in lines of at most `width` columns, each line after `indent`.
std::string wrapped(std::string_view text, size_t width, std::string_view indent) {
  std::string out, line;
  size_t start = 0;
  while (start < text.size()) {
    const size_t space = text.find(' ', start);
    // With no space left, npos as the length takes the rest of the text.
    const std::string_view word = text.substr(start, space == std::string_view::npos ? space : space - start);
    // The 1 is the space that would join the word to the line. A word too long for the width is
    // not split: it starts its own line and runs over.
    if (!line.empty() && indent.size() + line.size() + 1 + word.size() > width) {
      out += std::string(indent) + line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + std::string(word);
    start = space == std::string_view::npos ? text.size() : space + 1;
  }
  if (!line.empty()) out += std::string(indent) + line + "\n";
  return out;
}

constexpr size_t kHelpWidth = 100;

// The member pointer picks the flag out of this program's OptionSet, so the --seed row shows only
// where accepted.seed is true.
bool accepts(const ProgramDescription& program, const OptionHelp& option) {
  return !option.only || program.accepted.*option.only;
}

std::string usageLine(const ProgramDescription& program) {
  std::string line = std::string("usage: ") + program.name;
  for (const OptionHelp& option : kOptionHelp) {
    if (!accepts(program, option)) continue;
    // Gives " [--size WxH]" for an option with a value and " [--help]" for a flag.
    line += std::string(" [") + option.name + (option.value ? std::string(" ") + option.value : "") + "]";
  }
  return line;
}

}  // namespace

std::string helpText(const ProgramDescription& program) {
  std::string text = usageLine(program) + "\n\n" + program.summary + "\n\noptions:\n";
  for (const OptionHelp& option : kOptionHelp) {
    if (!accepts(program, option)) continue;
    text += std::string("  ") + option.name + (option.value ? std::string(" ") + option.value : "") + "\n" +
            wrapped(option.what, kHelpWidth, "      ");
  }
  return text;
}

std::optional<ProgramOptions> parseProgramOptions(const std::vector<std::string>& args,
                                                  const ProgramDescription& program) {
  ProgramOptions options;
  const OptionSet accepted = program.accepted;
  auto fail = [&](const std::string& message) -> std::optional<ProgramOptions> {
    std::cerr << message << "\n" << usageLine(program) << "\n";
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    // Returns at once, so words after --help are not checked, while a bad word before it has
    // already failed.
    if (arg == "--help" || arg == "-h") {
      std::cout << helpText(program);
      options.help = true;
      return options;
    } else if (arg == "--fullscreen" && accepted.fullscreen) {
      options.fullscreen = true;
    } else if (arg == "--assets" || arg == "--size" || (arg == "--seed" && accepted.seed)) {
      if (!hasValue) return fail(arg + " needs a value");
      // Steps past the value so that the loop does not read it as an option. It is taken whatever
      // it looks like: "--assets --help" looks for a folder named "--help".
      const std::string& value = args[++i];
      if (arg == "--assets") {
        // With an error code, is_directory returns false on a file system error instead of
        // throwing.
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
      // Also reached by --seed and --fullscreen when the program does not accept them.
      return fail("unknown option \"" + arg + "\"");
    }
  }
  return options;
}

}  // namespace tools
