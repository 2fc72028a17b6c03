#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sprinkle-assets/asset_manifest.h"

namespace assets {

// A manifest, or the reasons it could not be read (one message per bad line, "source:line: ...").
struct ManifestReadResult {
  std::optional<AssetManifest> manifest;
  std::vector<std::string> errors;
};

// Reads the tab-separated manifest: a header line naming the columns, then one asset per line;
// lines starting with '#' and blank lines are skipped.
class ManifestReader {
 public:
  // The header line every manifest starts with.
  static constexpr std::string_view kHeader = "name\tfolder\tkind\twidth\theight\tcolour\tshape\trecipe";

  // Parses manifest text; `source` names it in messages.
  static ManifestReadResult parse(std::string_view text, std::string_view source);
  // Reads and parses a manifest file.
  static ManifestReadResult readFile(const std::string& path);
};

}  // namespace assets
