#pragma once

#include <cstdint>

#include "engine/base/color.h"
#include "engine/render/bounded_cache.h"
#include "engine/render/texture.h"

namespace stage {

// Tinted copies of pictures (each channel multiplied by the tint), one per picture content and tint.
class TintCache {
 public:
  // A new copy of `source` with its colour channels multiplied by `tint`.
  static RefPtr<Texture> makeTinted(const Texture& source, Color3B tint);
  // The cached tinted copy of `source`, made on first use.
  const RefPtr<Texture>& tinted(const Texture& source, Color3B tint);

 private:
  struct Key {
    uint64_t generation;
    uint32_t tint;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<uint64_t>()(k.generation * 0x100000001b3ull ^ k.tint);
    }
  };
  static constexpr size_t kBudgetBytes = 32u << 20;
  BoundedCache<Key, RefPtr<Texture>, KeyHash> copies_{kBudgetBytes};
};

}  // namespace stage
