#pragma once
// The root object's sound tables: which track plays for which kind of screen, and which sound for which
// interface event. Set in the boot scene.
#include <array>
#include <string_view>
#include <utility>

#include "engine/scene/field_types.h"

namespace game {

enum class MusicType { MainMenu = 0, CommonLevel = 1, BossLevel = 2 };
enum class UISoundType { ButtonClick = 0 };

struct MusicAudioClip {
  MusicType name = MusicType::MainMenu;
  engine::AssetPath audioClip;
  static void Describe(engine::RecordTable<MusicAudioClip>& t);
};

struct UIAudioClip {
  UISoundType name = UISoundType::ButtonClick;
  engine::AssetPath audioClip;
  static void Describe(engine::RecordTable<UIAudioClip>& t);
};

}  // namespace game

template <>
struct engine::EnumNames<game::MusicType> {
  static constexpr std::array<std::pair<std::string_view, game::MusicType>, 3> values{
      {{"MainMenu", game::MusicType::MainMenu},
       {"CommonLevel", game::MusicType::CommonLevel},
       {"BossLevel", game::MusicType::BossLevel}}};
};

template <>
struct engine::EnumNames<game::UISoundType> {
  static constexpr std::array<std::pair<std::string_view, game::UISoundType>, 1> values{
      {{"ButtonClick", game::UISoundType::ButtonClick}}};
};
