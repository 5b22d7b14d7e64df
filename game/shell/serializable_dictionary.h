#pragma once
// A map that a serializer which only knows lists can store: the map itself plus two parallel lists, keys and
// values.
//
// Before saving, OnBeforeSerialize() refills both lists from the map in its order, which is the order the
// keys were first added (so a saved file never depends on hashing). After loading, OnAfterDeserialize()
// rebuilds the map from the lists, pairing the n-th key with the n-th value. Lists of different lengths are
// an error that is logged and returned, never thrown: the map is then left empty rather than half-filled from
// data that does not pair up. The lists are the serializer's scratch space: read the map, not the lists.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace game {

template <class K, class V>
class SerializableDictionary {
 public:
  std::vector<K> keys;
  std::vector<V> values;

  // The value under key, created default when missing (appended at the end of the order).
  V& operator[](const K& key) {
    if (V* v = Find(key)) return *v;
    return entries_.emplace_back(key, V{}).second;
  }
  V* Find(const K& key) {
    auto it = Position(entries_, key);
    return it == entries_.end() ? nullptr : &it->second;
  }
  const V* Find(const K& key) const {
    auto it = Position(entries_, key);
    return it == entries_.end() ? nullptr : &it->second;
  }
  bool Contains(const K& key) const { return Position(entries_, key) != entries_.end(); }
  // Removes the key; the others keep their order. False when it was not there.
  bool Erase(const K& key) {
    auto it = Position(entries_, key);
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
  }
  void Clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // The entries in order, as (key, value) pairs.
  const std::vector<std::pair<K, V>>& entries() const { return entries_; }

  void OnBeforeSerialize() {
    keys.clear();
    values.clear();
    keys.reserve(entries_.size());
    values.reserve(entries_.size());
    for (const auto& [k, v] : entries_) {
      keys.push_back(k);
      values.push_back(v);
    }
  }

  // Returns false, with the map empty, when the lists do not pair up. A key listed twice keeps its first
  // value and is reported too: the rest of the map still loads.
  bool OnAfterDeserialize() {
    entries_.clear();
    if (keys.size() != values.size()) {
      engine::log::Error(
          "there are {} keys and {} values after deserialization. Make sure that both key and value types "
          "are "
          "serializable.",
          keys.size(), values.size());
      return false;
    }
    bool ok = true;
    entries_.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
      if (Contains(keys[i])) {
        engine::log::Error("key {} of {} repeats an earlier key after deserialization; its value is ignored", i,
                           keys.size());
        ok = false;
        continue;
      }
      entries_.emplace_back(keys[i], values[i]);
    }
    return ok;
  }

 private:
  template <class Entries>
  static auto Position(Entries& entries, const K& key) {
    return std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == key; });
  }

  // Few entries, kept in insertion order; a linear search is the right cost at this size.
  std::vector<std::pair<K, V>> entries_;
};

}  // namespace game
