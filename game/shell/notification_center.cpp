#include "game/shell/notification_center.h"

#include <algorithm>

#include "engine/core/log.h"

namespace game {

bool NotificationCenter::Callback::operator==(const Callback& other) const {
  if (identity_ != other.identity_ || tracked_ != other.tracked_ || methodType_ != other.methodType_) return false;
  if (tracked_ && slot_ != other.slot_) return false;
  return sameMethod_(*this, other);
}

NotificationCenter& NotificationCenter::getI() {
  static NotificationCenter mgr;
  return mgr;
}

void NotificationCenter::addCallback(std::string_view notificationName, const Callback& method_in) {
  auto it = callback_storage.find(notificationName);
  if (it == callback_storage.end()) {
    it = callback_storage.emplace(std::string(notificationName), std::vector<Callback>{}).first;
  }
  std::vector<Callback>& list = it->second;
  if (std::find(list.begin(), list.end(), method_in) != list.end()) return;
  list.push_back(method_in);
}

void NotificationCenter::removeCallback(std::string_view notificationName, const Callback& method_in) {
  auto it = callback_storage.find(notificationName);
  if (it == callback_storage.end()) return;
  std::vector<Callback>& list = it->second;
  auto found = std::find(list.begin(), list.end(), method_in);
  if (found != list.end()) list.erase(found);
}

void NotificationCenter::postNotification(std::string_view notificationName, engine::SceneObject* arg) {
  auto it = callback_storage.find(notificationName);
  if (it == callback_storage.end()) return;
  // The list may grow (and reallocate) or shrink under us; only the node is stable, so hold the list by its
  // node, read the length afresh each turn, and call a copy of the entry.
  const std::vector<Callback>& list = it->second;
  for (size_t i = 0; i < list.size(); ++i) {
    const Callback callback = list[i];
    if (!callback.targetAlive()) {
      engine::log::WarnOnce("a notification \"" + std::string(notificationName) +
                            "\" reached a destroyed listener that never removed its callback; it was skipped");
      continue;
    }
    callback(arg);
  }
}

void NotificationCenter::clearCallbacks() {
  // Lists are emptied, not erased: a post running now still holds its list.
  for (auto& entry : callback_storage)
    entry.second.clear();
}

}  // namespace game
