#pragma once
// What the cannon and bomb tests share: a level controller that only publishes itself (so these tests do not
// depend on what the level hub does in its own Start and Update), and a listener that records the senders of one
// notification for as long as it lives.
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "game/level/level_controller.h"
#include "game/shell/notification_center.h"
#include "tests/support/quiet_level.h"

namespace level_test {

using testing_support::QuietLevel;

class Listener {
 public:
  explicit Listener(std::string name) : name_(std::move(name)) {
    game::NotificationCenter::getI().addCallback(name_, Callback());
  }
  ~Listener() { game::NotificationCenter::getI().removeCallback(name_, Callback()); }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  std::vector<engine::SceneObject*> senders;
  void On(engine::SceneObject* sender) { senders.push_back(sender); }

 private:
  game::NotificationCenter::Callback Callback() {
    return game::NotificationCenter::Callback::Bind(this, &Listener::On);
  }
  std::string name_;
};

}  // namespace level_test
