/*
 * Checks which values BoundedCache keeps when its byte budget runs out, and how it counts their
 * bytes. A table of puts and lookups is replayed on a new cache per case, then the surviving keys
 * and the bytes used are compared. Sizes are simply claimed in put, so the short strings stored
 * can stand for large values.
 */
#include "engine/render/bounded_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stage {
namespace {

// What a cache of `budget` bytes holds after a series of puts (and finds, written as negative keys).
struct EvictionCase {
  const char* name;
  size_t budget;
  std::vector<std::pair<int, size_t>> steps;  // (key, bytes) puts; (-key, 0) looks the key up
  // In ascending order, not by recent use, because the test collects keys from 1 to 4.
  std::vector<int> kept;
  size_t bytesUsed;
};

const EvictionCase kCases[] = {
    {"fits", 100, {{1, 40}, {2, 60}}, {1, 2}, 100},
    {"oldest goes first", 100, {{1, 40}, {2, 40}, {3, 40}}, {2, 3}, 80},
    {"a lookup makes a value recent", 100, {{1, 40}, {2, 40}, {-1, 0}, {3, 40}}, {1, 3}, 80},
    {"as many go as the newcomer needs", 100, {{1, 30}, {2, 30}, {3, 30}, {4, 90}}, {4}, 90},
    {"one value larger than the budget stays alone", 100, {{1, 30}, {2, 500}}, {2}, 500},
    {"replacing a key counts its bytes once", 100, {{1, 60}, {1, 50}, {2, 50}}, {1, 2}, 100},
};

TEST(BoundedCache, KeepsTheMostRecentlyUsedWithinItsBudget) {
  for (const EvictionCase& c : kCases) {
    BoundedCache<int, std::string> cache(c.budget);
    for (const auto& [key, bytes] : c.steps) {
      if (key < 0) {
        ASSERT_NE(cache.find(-key), nullptr) << c.name;
      } else {
        EXPECT_EQ(cache.put(key, std::to_string(key), bytes), std::to_string(key)) << c.name;
      }
    }
    std::vector<int> kept;
    // These lookups also change which value is recent, but no put follows, so nothing is evicted
    // by them.
    for (int key = 1; key <= 4; ++key) {
      if (const std::string* value = cache.find(key)) {
        EXPECT_EQ(*value, std::to_string(key)) << c.name;
        kept.push_back(key);
      }
    }
    EXPECT_EQ(kept, c.kept) << c.name;
    EXPECT_EQ(cache.bytesUsed(), c.bytesUsed) << c.name;
  }
}

TEST(BoundedCache, TakeHandsTheValueOverAndFreesItsBytes) {
  BoundedCache<int, std::string> cache(100);
  cache.put(1, "one", 40);
  cache.put(2, "two", 30);
  EXPECT_EQ(cache.take(1), "one");
  EXPECT_EQ(cache.take(1), std::nullopt);
  EXPECT_EQ(cache.find(1), nullptr);
  EXPECT_EQ(cache.bytesUsed(), 30u);
  // 30 + 70 fills the budget of 100 exactly; if the 40 bytes taken still counted, key 2 would have
  // to go.
  cache.put(3, "three", 70);
  EXPECT_NE(cache.find(2), nullptr) << "the taken bytes no longer count against the budget";
}

}  // namespace
}  // namespace stage
