// sprinkle-assets: writes the placeholder asset pack, checks a pack against the manifest, and draws a
// contact sheet of a pack's pictures.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/sprinkle-assets/contact_sheet.h"
#include "tools/sprinkle-assets/manifest_reader.h"
#include "tools/sprinkle-assets/pack_checker.h"
#include "tools/sprinkle-assets/pack_generator.h"

namespace {

// Font for the names under or on the pictures; the sheet and generate commands pass it on, while
// check has no use for it.
constexpr const char* kLabelFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

constexpr const char* kUsage =
    "usage: sprinkle-assets generate DIR [--manifest FILE]   write the placeholder pack into DIR\n"
    "       sprinkle-assets check DIR [--manifest FILE]      list what DIR lacks or has in excess\n"
    "       sprinkle-assets sheet DIR FILE                   write a contact sheet of DIR's pictures\n";

// Returns the exit code so that main can write `return usage(...)`. Code 2 means the command could
// not start (bad arguments, bad manifest, no such folder), while 1 means it ran and failed or
// found problems.
int usage(const char* problem) {
  std::fprintf(stderr, "sprinkle-assets: %s\n%s", problem, kUsage);
  return 2;
}

// Prints every parse error and hands on the optional, which is empty when there was at least one
// error; main then exits without a further message.
std::optional<assets::AssetManifest> loadManifest(const std::string& path) {
  assets::ManifestReadResult read = assets::ManifestReader::readFile(path);
  for (const std::string& error : read.errors) std::fprintf(stderr, "%s\n", error.c_str());
  return std::move(read.manifest);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string manifestPath = SPRINKLE_ASSET_MANIFEST;
  // The option and its value are cut out before the positional arguments are counted, so they may
  // stand anywhere: `check --manifest m.txt DIR` becomes `check DIR`. The search ends after one
  // pair; a second pair stays in the list and trips the argument count below.
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--manifest") continue;
    if (i + 1 == args.size()) return usage("--manifest needs a file");
    manifestPath = args[i + 1];
    args.erase(args.begin() + i, args.begin() + i + 2);
    break;
  }
  if (args.empty()) return usage("no command given");
  const std::string& command = args[0];

  // Handled before the manifest is loaded, because a sheet shows whatever pictures the folder
  // holds and must work without a valid manifest.
  if (command == "sheet") {
    if (args.size() != 3) return usage("sheet takes DIR and FILE");
    return assets::ContactSheet(kLabelFont).write(args[1], args[2]) ? 0 : 1;
  }
  if (command != "generate" && command != "check")
    return usage(("unknown command \"" + command + "\"").c_str());
  if (args.size() != 2) return usage((command + " takes one DIR").c_str());
  auto manifest = loadManifest(manifestPath);
  if (!manifest) return 2;

  if (command == "generate") return assets::PackGenerator(*manifest, kLabelFont).generate(args[1]) ? 0 : 1;

  // With the error_code overload a path that cannot be examined yields false instead of an
  // exception, and ends in the same message.
  std::error_code ec;
  if (!std::filesystem::is_directory(args[1], ec)) {
    std::fprintf(stderr, "sprinkle-assets: %s is not a folder\n", args[1].c_str());
    return 2;
  }
  assets::CheckReport report = assets::PackChecker::check(*manifest, args[1]);
  assets::PackChecker::print(report, stdout);
  return report.passed() ? 0 : 1;
}
