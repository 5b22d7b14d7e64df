/*
 * Turns the JSON summary of a level run into a plain LevelSnapshot. FromSummary reads the keys in
 * a fixed order and stops at the first one that is missing or malformed, so a caller gets a filled
 * snapshot or an exception. Key checks that a value is present, Value adds the type check for
 * plain values, and PointOf checks coordinate pairs.
 */
#include "app/levels/level_snapshot.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace levels {

namespace {

const nlohmann::json& Key(const nlohmann::json& j, const char* key) {
  if (!j.is_object() || !j.contains(key))
    throw std::runtime_error(std::string("the run's summary has no \"") + key + "\" (did it end inside a level?)");
  return j[key];
}

template <class T>
T Value(const nlohmann::json& j, const char* key) {
  // The runtime_error that Key throws for a missing key is not a JSON exception, so it passes this
  // catch with its own message; only a failed conversion is reworded.
  try {
    return Key(j, key).get<T>();
  } catch (const nlohmann::json::exception&) {
    throw std::runtime_error(std::string("the run's summary has a \"") + key + "\" of the wrong type");
  }
}

// [1.5, 2] becomes x 1.5 and y 2, while [1.5] or [1.5, null] throws; what serves only to label the
// message.
Point PointOf(const nlohmann::json& j, const char* what) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
    throw std::runtime_error(std::string("the run's summary has a bad point in \"") + what + "\"");
  return {j[0].get<double>(), j[1].get<double>()};
}

}  // namespace

LevelSnapshot LevelSnapshot::FromSummary(const nlohmann::json& summary) {
  LevelSnapshot s;
  s.won = Value<bool>(summary, "won");
  s.bombsFired = Value<int>(summary, "bombsFired");
  s.monstersLeft = Value<int>(summary, "monstersLeft");
  s.levelState = Value<int>(summary, "levelState");
  s.canShoot = Value<bool>(summary, "canShoot");
  s.tutorial = Value<bool>(summary, "tutorial");
  for (const nlohmann::json& m : Key(summary, "monsters"))
    s.monsters.push_back(PointOf(m, "monsters"));
  for (const nlohmann::json& t : Key(summary, "targets"))
    s.targets.push_back({Value<std::string>(t, "kind"), PointOf(Key(t, "at"), "targets")});
  const nlohmann::json& cannon = Key(summary, "cannon");
  s.pivot = PointOf(Key(cannon, "pivot"), "cannon");
  s.muzzle = PointOf(Key(cannon, "muzzle"), "cannon");
  s.gravity = PointOf(Key(summary, "gravity"), "gravity");
  const auto view = Value<std::vector<double>>(summary, "view");
  // The numbers are taken by position as left, bottom, right, top, so the count must hold before
  // the indexing.
  if (view.size() != 4) throw std::runtime_error("the run's summary has a \"view\" that is not 4 numbers");
  s.viewLeft = view[0];
  s.viewBottom = view[1];
  s.viewRight = view[2];
  s.viewTop = view[3];
  const nlohmann::json& t = Key(summary, "thresholds");
  s.thresholds = {Value<int>(t, "bombsMedal"), Value<int>(t, "bombs3Sculls"), Value<int>(t, "bombs2Sculls")};
  const nlohmann::json& d = Key(summary, "damage");
  s.monstersKilled = Value<int>(d, "monstersKilled");
  s.actorsBroken = Value<int>(d, "actorsBroken");
  s.cracks = Value<int>(d, "cracks");
  s.livesLost = Value<int>(d, "livesLost");
  return s;
}

}  // namespace levels
