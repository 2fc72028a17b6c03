#pragma once

#include <set>
#include <string>
#include <unordered_map>

#include "engine/platform/file_utils.h"
#include "engine/render/bounded_cache.h"
#include "engine/render/texture.h"

namespace stage {

// Loads pictures by file name once and shares them. A missing or corrupt picture gives an empty
// (0 x 0) texture and one warning line on stderr per name.
class TextureCache {
 public:
  explicit TextureCache(const FileUtils& files);

  // The picture named `name`; never null.
  RefPtr<Texture> get(const std::string& name);
  // True when `name` was found and decoded.
  bool isLoaded(const std::string& name);
  // Every name asked for so far, and those that were not found or not readable.
  const std::set<std::string>& requested() const { return requested_; }
  const std::set<std::string>& missing() const { return missing_; }
  // Forgets every picture (a new asset pack).
  void clear();
  // Sets aside the pictures nothing but the cache holds (a scene that used them has gone): the most
  // recently set aside, up to kIdleBudgetBytes, come back without decoding; the rest are freed. Missing
  // names stay known, so they still warn once.
  void dropUnused();

  // Decoded bytes of pictures no scene uses that are kept for a return to their scene.
  static constexpr size_t kIdleBudgetBytes = 16u << 20;

 private:
  const FileUtils& files_;
  std::unordered_map<std::string, RefPtr<Texture>> textures_;
  BoundedCache<std::string, RefPtr<Texture>> idle_{kIdleBudgetBytes};
  std::set<std::string> requested_;
  std::set<std::string> missing_;
};

}  // namespace stage
