#pragma once

#include <span>
#include <string>
#include <vector>

namespace stage::testing {

// A damaged file in place of one the game loads between its launch and the level map, as a hostile
// art pack may bring it.
struct HostileAsset {
  // What the game makes of it: refuses it (as if missing), caps what it asks for, or takes it as it is.
  enum class Outcome { Refused, Capped, Taken };

  const char* what;
  const char* file;  // "<search folder>/<name>" inside a pack
  Outcome outcome;
  // Writes the damaged file at `path`, given the bytes of the pack's own file.
  void (*write)(const std::string& path, const std::vector<uint8_t>& original);
};

// Descriptions with a NUL inside a string, huge counts, deep nesting, numbers that overflow on their
// way to the drawing; pictures that are too large or no PNG.
std::span<const HostileAsset> hostileAssets();

// A copy of an asset pack made of links to its files, so that a test may replace a few of them.
class LinkedPack {
 public:
  explicit LinkedPack(const std::string& source);
  ~LinkedPack();
  LinkedPack(const LinkedPack&) = delete;
  LinkedPack& operator=(const LinkedPack&) = delete;

  const std::string& dir() const { return dir_; }
  // Replaces `file` ("<folder>/<name>") with what `asset` writes.
  void damage(const HostileAsset& asset);

 private:
  std::string source_;
  std::string dir_;
};

void PrintTo(const HostileAsset& asset, std::ostream* os);

}  // namespace stage::testing
