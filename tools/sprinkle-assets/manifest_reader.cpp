/*
 * Turns tab-separated manifest text into an AssetManifest or a list of messages. Control runs from
 * readFile, which loads the whole file, to parse, which walks the lines and lets readEntry judge
 * each asset line with the small field parsers above it. A bad line does not stop the walk, so one
 * run reports the first problem of each bad line. A single error is enough to withhold the whole
 * manifest, so callers never work with a partial one.
 */
#include "tools/sprinkle-assets/manifest_reader.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

namespace assets {
namespace {

constexpr int kMaxPictureSide = 4096;
// Marks a column that does not apply to the asset's kind. An empty column is not accepted in its
// place.
constexpr std::string_view kNone = "-";

// The file extension each kind must carry, in AssetKind order.
constexpr std::array<std::string_view, 5> kKindExtensions = {".png", ".mp3", ".mp3", ".plist", ".ttf"};

// Keeps empty fields, so n tabs give n + 1 fields: "a\t\tb" yields "a", "" and "b". The fields are
// views into `line`, which must outlive them.
std::vector<std::string_view> splitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    size_t tab = line.find('\t', start);
    fields.push_back(
        line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// The position found is cast straight to an enum by readEntry, so the name tables must list their
// names in enum order.
template <size_t N>
std::optional<size_t> indexOf(const std::array<std::string_view, N>& names, std::string_view value) {
  auto it = std::find(names.begin(), names.end(), value);
  if (it == names.end()) return std::nullopt;
  return static_cast<size_t>(it - names.begin());
}

// from_chars skips no leading spaces, takes no plus sign and reports overflow through ec.
// Comparing `end` with the end of the text rejects trailing characters: "64px" stops at the p and
// is refused.
std::optional<int> parseSide(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > kMaxPictureSide)
    return std::nullopt;
  return value;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
std::optional<stage::Color4B> parseColour(std::string_view text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  uint8_t channels[4] = {0, 0, 0, 255};
  // Each step reads the two digits after position i, skipping the '#'. For "#FF8000", i = 0, 2, 4
  // fill channels 0, 1, 2 with 255, 128, 0, and alpha keeps its preset 255; nine characters add a
  // step at i = 6 for alpha.
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return stage::Color4B{channels[0], channels[1], channels[2], channels[3]};
}

bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Checks one asset line; returns the problem, or empty when the entry is good.
std::string readEntry(const std::vector<std::string_view>& f, AssetEntry& e) {
  // The column count is tested first because everything below indexes f[0] to f[7]. The checks
  // stop at the first problem, leaving `e` partly filled; parse drops such an entry.
  if (f.size() != 8) return "expected 8 tab-separated columns, found " + std::to_string(f.size());
  e.name = f[0];
  if (!isPlainFileName(e.name)) return "\"" + e.name + "\" is not a plain file name";
  e.folder = f[1];
  if (!isSearchFolder(e.folder)) return "unknown folder \"" + e.folder + "\"";
  auto kind = indexOf(kKindNames, f[2]);
  if (!kind) return "unknown kind \"" + std::string(f[2]) + "\"";
  e.kind = static_cast<AssetKind>(*kind);
  if (!endsWith(e.name, kKindExtensions[*kind]))
    return "a " + std::string(f[2]) + " must end in " + std::string(kKindExtensions[*kind]);
  if (e.kind == AssetKind::Picture) {
    auto w = parseSide(f[3]), h = parseSide(f[4]);
    if (!w || !h) return "picture size must be whole numbers from 1 to " + std::to_string(kMaxPictureSide);
    e.width = *w;
    e.height = *h;
    auto colour = parseColour(f[5]);
    if (!colour) return "colour must be #RRGGBB or #RRGGBBAA, not \"" + std::string(f[5]) + "\"";
    e.colour = *colour;
    auto shape = indexOf(kShapeNames, f[6]);
    if (!shape) return "unknown shape \"" + std::string(f[6]) + "\"";
    e.shape = static_cast<Shape>(*shape);
    if (f[7] != kNone) return "a picture takes no recipe";
    return {};
  }
  // Columns 3 to 6 are width, height, colour and shape.
  for (size_t i = 3; i <= 6; ++i)
    if (f[i] != kNone) return "only pictures have a size, colour and shape (write -)";
  if (f[7].empty() || f[7] == kNone) return "a " + std::string(f[2]) + " needs a recipe";
  e.recipe = f[7];
  return {};
}

}  // namespace

ManifestReadResult ManifestReader::parse(std::string_view text, std::string_view source) {
  ManifestReadResult result;
  std::vector<AssetEntry> entries;
  std::set<std::string, std::less<>> names;
  bool headerSeen = false;
  int lineNo = 0;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    // getline removes only the '\n', so a file with Windows line ends would otherwise keep a '\r'
    // in its last column and fail the header comparison.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    auto fail = [&](const std::string& why) {
      result.errors.push_back(std::string(source) + ":" + std::to_string(lineNo) + ": " + why);
    };
    // The flag is set even when the header is wrong, so that mistake is reported once and the
    // lines after it are still checked as assets.
    if (!headerSeen) {
      headerSeen = true;
      if (line != kHeader) fail("the first line must be the header naming the columns");
      continue;
    }
    AssetEntry entry;
    entry.line = lineNo;
    // The set holds bare names without folders, so the same name in two folders counts as a
    // duplicate. A name enters it only once its line has passed readEntry.
    if (std::string why = readEntry(splitTabs(line), entry); !why.empty()) {
      fail(why);
    } else if (!names.insert(entry.name).second) {
      fail("\"" + entry.name + "\" is listed twice");
    } else {
      entries.push_back(std::move(entry));
    }
  }
  if (!headerSeen) result.errors.push_back(std::string(source) + ": empty manifest");
  // A file with just the header has no errors and gives an empty manifest.
  if (result.errors.empty()) result.manifest.emplace(std::move(entries));
  return result;
}

ManifestReadResult ManifestReader::readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {std::nullopt, {path + ": cannot be read"}};
  std::ostringstream text;
  text << file.rdbuf();
  return parse(text.str(), path);
}

}  // namespace assets
