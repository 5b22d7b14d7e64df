#pragma once
// The game's named constants: every key of the save store, every notification name, and the fixed numbers and
// colours several subsystems share.
//
// The string values are what the save files and the bus actually use: a key's text is part of every player's
// save, so never change a value here, even to fix its spelling ("ELIMINATTOR_WAS_OPENED",
// "LANGUAGE_CHOOSEN_KEY" stay as they are). Keys built from numbers use decimal without leading zeros,
// through the helpers below only. The texts are plain C strings so that they pass straight to the store
// (std::string keys) and to the bus (string_view names).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace game::Constants {

// ---- Save store keys (int unless noted) ----
inline constexpr const char* INITED = "inited";  // 1 once the first-start initialisation has run
inline constexpr const char* INIT_FOR_VERSION_48_OR_HIGHER = "initForVersion_48_orHigher";
inline constexpr const char* CURRENT_ROOM = "currentRoom";
inline constexpr const char* CURRENT_LEVEL_KEY = "currentLevelKey";
inline constexpr const char* CURRENT_LEVEL_ELIMINATOR_KEY = "currentLevelEliminatorKey";
inline constexpr const char* ELIMINATTOR_WAS_OPENED = "ELIMINATTOR_WAS_OPENED";
inline constexpr const char* OPENED_ELIMINATOR_LEVELS_KEY = "OPENED_ELIMINATOR_LEVELS_KEY";
inline constexpr const char* NO_NEED_TO_CHECK_ELIMINATOR_MESSAGE_KEY = "NO_NEED_TO_CHECK_ELIMINATOR_MESSAGE_KEY";
inline constexpr const char* COLLECTED_ELIMINATOR_BOMBS_KEY = "COLLECTED_ELIMINATOR_BOMBS_KEY";
// Bonus bombs collected in won Eliminator levels; the odd name is what existing saves hold.
inline constexpr const char* ERR_ERR_99112_SYS_KEY = "ERR_ERR_99112_SYS_KEY";
inline constexpr const char* TOTAL_BOMBS_SPENT_KEY = "TOTAL_BOMBS_SPENT_KEY";
inline constexpr const char* TOTAL_MONSTERS_KILLED_KEY = "TOTAL_MONSTERS_KILLED_KEY";
inline constexpr const char* START_COUNT_KEY = "START_COUNT_KEY";
inline constexpr const char* TIMES_GAME_STARTED_KEY = "TIMES_GAME_STARTED_KEY";
inline constexpr const char* GAME_WAS_STARTED_SECOND_TIME_KEY = "GAME_WAS_STARTED_SECOND_TIME_KEY";
inline constexpr const char* LEVEL_PASSED_WHEN_GAME_WAS_STARTED_SECOND_TIME_KEY =
    "LEVEL_PASSED_WHEN_GAME_WAS_STARTED_SECOND_TIME_KEY";
inline constexpr const char* LEVELS_PASSED_KEY = "LEVELS_PASSED_KEY";
inline constexpr const char* RATING_WAS_DONE_KEY = "RATING_WAS_DONE_KEY";
inline constexpr const char* RATING_WAS_SKIPPED = "RATING_WAS_SKIPPED";
inline constexpr const char* SOUND_SETTING_KEY = "SOUND_SETTING_KEY";
inline constexpr const char* MUSIC_SETTING_KEY = "MUSIC_SETTING_KEY";
inline constexpr const char* LANGUAGE_CHOOSEN_KEY = "LANGUAGE_CHOOSEN_KEY";
inline constexpr const char* CONSENT_PANEL_SHOWN_KEY = "CONSENT_PANEL_SHOWN_KEY";
inline constexpr const char* NOTIFICATIONS_ENABLED = "NOTIFICATIONS_ENABLED";
inline constexpr const char* HASH_DEVICE_KEY = "HASH_DEVICE_KEY";                  // string
inline constexpr const char* HOURS_SINCE_INSTALL_KEY = "HOURS_SINCE_INSTALL_KEY";  // float, seconds

inline constexpr const char* ROOM_KEY_PREFIX = "room_";
inline constexpr const char* LEVEL_KEY_PREFIX = "c";
inline constexpr const char* ELIMINATOR_LEVEL_KEY_PREFIX = "e";
inline constexpr const char* EVENT_KEY_PREFIX = "EVENT_";

// "room_3": the RoomState of a room.
inline std::string RoomKey(int room) {
  return std::string(ROOM_KEY_PREFIX) + std::to_string(room);
}
// "c3-7": the LevelState of a room level.
inline std::string LevelKey(int room, int level) {
  return std::string(LEVEL_KEY_PREFIX) + std::to_string(room) + "-" + std::to_string(level);
}
// "e12": the LevelState of an Eliminator level.
inline std::string EliminatorLevelKey(int level) {
  return std::string(ELIMINATOR_LEVEL_KEY_PREFIX) + std::to_string(level);
}
// "EVENT_GDPR_ACCEPTED": set once a one-time analytics event has been sent.
inline std::string EventKey(std::string_view eventName) {
  return std::string(EVENT_KEY_PREFIX) + std::string(eventName);
}

// ---- Notification names ----
inline constexpr const char* PLAY_GAME_NOTIFY = "PLAY_GAME_NOTIFY";
inline constexpr const char* OPEN_ROOM_SELECTOR_NOTIFY = "OPEN_ROOM_SELECTOR_NOTIFY";
inline constexpr const char* BACK_TO_MAIN_MENU_NOTIFY = "BACK_TO_MAIN_MENU_NOTIFY";
inline constexpr const char* BACK_TO_ROOM_SELECTOR_NOTIFY = "BACK_TO_ROOM_SELECTOR_NOTIFY";
inline constexpr const char* ROOM_OPENED_NOTIFY = "ROOM_OPENED_NOTIFY";
inline constexpr const char* START_LEVEL_NOTIFY = "START_LEVEL_NOTIFY";  // argument: the level button
inline constexpr const char* BACK_TO_LEVEL_SELECTOR_NOTIFY = "BACK_TO_LEVEL_SELECTOR_NOTIFY";
inline constexpr const char* BACK_TO_LEVEL_SELECTOR_FROM_LEVEL = "BACK_TO_LEVEL_SELECTOR_FROM_LEVEL";
inline constexpr const char* NEXT_LEVEL_NOTIFY = "NEXT_LEVEL_NOTIFY";
inline constexpr const char* LEVEL_PAUSE_NOTIFY = "LEVEL_PAUSE_NOTIFY";
inline constexpr const char* LEVEL_RESUME_NOTIFY = "LEVEL_RESUME_NOTIFY";
inline constexpr const char* PAUSE_COUNTER_NOTIFY = "PAUSE_COUNTER_NOTIFY";
inline constexpr const char* RESUME_COUNTER_NOTIFY = "RESUME_COUNTER_NOTIFY";
inline constexpr const char* SHOOT_CANNON_NOTIFY = "SHOOT_CANNON_NOTIFY";
inline constexpr const char* MONSTER_DEAD_NOTIFY = "MONSTER_DEAD_NOTIFY";  // argument: the dying monster
inline constexpr const char* EXPLOSION_NOTIFY = "EXPLOSION_NOTIFY";
inline constexpr const char* UPDATE_ONE_PIECE_OF_LIVE_NOTIFY = "UPDATE_ONE_PIECE_OF_LIVE_NOTIFY";
inline constexpr const char* LEVEL_COMPLETED_NOTIFY = "LEVEL_COMPLETED_NOTIFY";
inline constexpr const char* PAUSE_DECOR_SOUND_NOTIFY = "PAUSE_DECOR_SOUND_NOTIFY";
inline constexpr const char* FADE_LEAVES_NOTIFY = "FadeLeavesNotify";  // the one name not in upper case
inline constexpr const char* FADE_MESSAGE_NOTIFY = "FADE_MESSAGE_NOTIFY";
inline constexpr const char* GOAWAY_FLY_NOTIFY = "GOAWAY_FLY_NOTIFY";
inline constexpr const char* SUPERBOSSLEVEL_ROTATING_PLANK_ANIMATION_END =
    "SUPERBOSSLEVEL_ROTATING_PLANK_ANIMATION_END";
inline constexpr const char* CLOSE_INFO_PANEL_NOTIFY = "CLOSE_INFO_PANEL_NOTIFY";
// Kept with the others though nothing posts or listens to them.
inline constexpr const char* RESET_LEVEL_NOTIFY = "RESET_LEVEL_NOTIFY";
inline constexpr const char* CLOSE_OPTIONS_NOTIFY = "CLOSE_OPTIONS_NOTIFY";
inline constexpr const char* OPEN_INFO_PANEL_NOTIFY = "OPEN_INFO_PANEL_NOTIFY";
inline constexpr const char* UPDATE_GLOBAL_TIME_COUNTER = "UPDATE_GLOBAL_TIME_COUNTER";

// ---- Numbers ----
inline constexpr int SCULLS_FOR_OPEN_ELIMINATOR = 50;  // skulls that unlock Eliminator mode
inline constexpr int lastCannonRoom = 7;
inline constexpr int winScreenAfterRoom = 7;         // the final win screen follows this room's boss video
inline constexpr int winScreenEliminatorLevel = 80;  // ... and this Eliminator level when it is the last one
inline constexpr int LOW_DEVICE_FRONTIER = 960;      // pixels; both screen sides below it make a low device
inline constexpr float MIN_FOR_CAMERA = 4.61f;       // bounds of the game camera's orthographic size
inline constexpr float MAX_FOR_CAMERA = 6.15f;
inline constexpr float AUDIO_TRANSITION_TIME = 0.5f;        // seconds of a non-instant sound-state change
inline constexpr float MUSIC_FADE_SPEED = 0.02f;            // music volume lost per frame while fading
inline constexpr float FADE_SPEED = 0.1f;                   // alpha per frame of the black cover
inline constexpr float PAUSE_BEFORE_ACTIVE_SCREEN = 0.37f;  // seconds before a selector screen takes a press

inline constexpr const char* NAME_BLOOD_POSTFIX = "_bloodPart";  // sprites tinted with the blood colour
inline constexpr const char* NAME_ONLY_ONE_ANIMATION = "onlyOneAnimation";

// ---- Colours ----
struct Color32 {
  uint8_t r, g, b, a;
  constexpr engine::Color ToColor() const { return engine::Color::FromBytes(r, g, b, a); }
};

inline constexpr engine::Color ENABLED_COLOR{1.0f, 1.0f, 1.0f, 1.0f};        // a sound or music switch that is on
inline constexpr engine::Color HALF_ENABLED_COLOR{1.0f, 1.0f, 1.0f, 0.92f};  // ... and off
inline constexpr Color32 BLOOD_COLOR{0, 255, 0, 255};                        // the default tint of blood

}  // namespace game::Constants
