#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/color.h"

namespace assets {

// The folders the game searches for assets, in its search order.
inline constexpr std::array<std::string_view, 11> kSearchFolders = {
    "Resources",     "Common",  "DressupView", "MainScreen",    "MakeupView", "CandyDecoration",
    "VanDecoration", "FaceSpa", "EatingView",  "TruckCleaning", "CandyMaking"};

// What an asset file is.
enum class AssetKind { Picture, Sound, Music, Particles, Font };

// How a placeholder picture is drawn.
enum class Shape { Rect, RoundRect, Round, Pair, Frame, Lower, Upper, Star, Stars, Soft, Hand, Face };

// Manifest spelling of each kind and shape, in enum order.
inline constexpr std::array<std::string_view, 5> kKindNames = {"picture", "sound", "music", "particles",
                                                               "font"};
inline constexpr std::array<std::string_view, 12> kShapeNames = {
    "rect", "roundrect", "round", "pair", "frame", "lower", "upper", "star", "stars", "soft", "hand", "face"};

// One asset file the game names, with what the placeholder pack makes for it.
struct AssetEntry {
  std::string name;    // bare file name, e.g. "MVthumb310.png"
  std::string folder;  // one of kSearchFolders
  AssetKind kind = AssetKind::Picture;
  int width = 0;  // pictures only
  int height = 0;
  stage::Color4B colour;  // pictures only; straight alpha
  Shape shape = Shape::Rect;
  std::string recipe;  // sounds, particles and the font: how to make the file
  int line = 0;        // where the manifest gives it, for messages

  // "<folder>/<name>", the file's place inside a pack.
  std::string relativePath() const { return folder + "/" + name; }
};

// Every asset the game names, in manifest order; looked up by bare file name.
class AssetManifest {
 public:
  explicit AssetManifest(std::vector<AssetEntry> entries);

  const std::vector<AssetEntry>& entries() const { return entries_; }
  // The entry for a bare file name, or null when the game never names it.
  const AssetEntry* find(std::string_view name) const;
  bool contains(std::string_view name) const { return find(name) != nullptr; }
  // The entries of one kind, in manifest order.
  std::vector<const AssetEntry*> ofKind(AssetKind kind) const;

 private:
  std::vector<AssetEntry> entries_;
  std::vector<size_t> byName_;  // indices into entries_, sorted by name
};

// True for one of kSearchFolders.
bool isSearchFolder(std::string_view folder);
// True for a plain file name that stays inside its folder: not empty, no '/', '\\' or NUL, not "." or "..".
bool isPlainFileName(std::string_view name);

}  // namespace assets
