/*
 * Loads PNG pictures by name and keeps them in two stores: textures_ for those in use and idle_
 * for those dropUnused sets aside. get looks in both before it reads and decodes the file. A
 * failed name gets an empty texture in textures_ and an entry in missing_, so it is not tried
 * again until clear.
 */
#include "engine/render/texture_cache.h"

#include <cstdio>

#include "engine/render/png_codec.h"

namespace stage {

TextureCache::TextureCache(const FileUtils& files) : files_(files) {}

RefPtr<Texture> TextureCache::get(const std::string& name) {
  if (auto found = textures_.find(name); found != textures_.end()) return found->second;
  if (std::optional<RefPtr<Texture>> kept = idle_.take(name))
    return textures_.emplace(name, *kept).first->second;
  requested_.insert(name);
  RefPtr<Texture> texture;
  std::string problem;
  if (const auto bytes = files_.readAsset(name, kMaxPngFileBytes, &problem); !bytes) {
    std::fprintf(stderr, "stage: picture \"%s\" %s\n", name.c_str(),
                 problem == "is missing" ? "not found" : problem.c_str());
  } else if (texture = decodePng(*bytes); !texture) {
    std::fprintf(stderr, "stage: picture \"%s\" is not a readable PNG\n", name.c_str());
  }
  if (!texture) {
    missing_.insert(name);
    texture = makeRef<Texture>(0, 0);
  }
  textures_.emplace(name, texture);
  return texture;
}

bool TextureCache::isLoaded(const std::string& name) {
  get(name);
  return !missing_.contains(name);
}

void TextureCache::dropUnused() {
  std::erase_if(textures_, [&](const auto& entry) {
    const Texture& texture = *entry.second;
    // A count of 1 is the map's own reference, so nobody else holds the picture.
    if (texture.referenceCount() > 1 || missing_.contains(entry.first)) return false;
    // The cost is four bytes per pixel: 100 x 50 counts as 20000.
    idle_.put(entry.first, entry.second, size_t(texture.width()) * size_t(texture.height()) * 4);
    return true;
  });
}

void TextureCache::clear() {
  // requested_ is kept, so it still lists names from before the clear.
  textures_.clear();
  idle_ = BoundedCache<std::string, RefPtr<Texture>>(kIdleBudgetBytes);
  missing_.clear();
}

}  // namespace stage
