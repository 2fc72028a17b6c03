#pragma once

#include <cstddef>
#include <list>
#include <optional>
#include <unordered_map>
#include <utility>

namespace stage {

// Keeps values up to a total size in bytes, dropping the least recently used first.
template <class Key, class Value, class Hash = std::hash<Key>>
class BoundedCache {
 public:
  explicit BoundedCache(size_t budgetBytes) : budget_(budgetBytes) {}

  // The value for `key`, now the most recently used; null when absent.
  Value* find(const Key& key) {
    auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    entries_.splice(entries_.begin(), entries_, found->second);
    return &found->second->value;
  }
  // Stores a value of `bytes` bytes (replacing any under the same key) and returns it.
  Value& put(const Key& key, Value value, size_t bytes) {
    if (auto found = index_.find(key); found != index_.end()) erase(found);
    entries_.push_front({key, std::move(value), bytes});
    index_[key] = entries_.begin();
    used_ += bytes;
    while (used_ > budget_ && entries_.size() > 1) erase(index_.find(entries_.back().key));
    return entries_.front().value;
  }
  // Removes the value for `key` and hands it over; empty when absent.
  std::optional<Value> take(const Key& key) {
    auto found = index_.find(key);
    if (found == index_.end()) return std::nullopt;
    std::optional<Value> value = std::move(found->second->value);
    erase(found);
    return value;
  }
  // The bytes of every value held now.
  size_t bytesUsed() const { return used_; }

 private:
  struct Entry {
    Key key;
    Value value;
    size_t bytes;
  };
  using Iterator = typename std::list<Entry>::iterator;

  void erase(typename std::unordered_map<Key, Iterator, Hash>::iterator found) {
    used_ -= found->second->bytes;
    entries_.erase(found->second);
    index_.erase(found);
  }

  size_t budget_;
  size_t used_ = 0;
  std::list<Entry> entries_;
  std::unordered_map<Key, Iterator, Hash> index_;
};

}  // namespace stage
