#pragma once
// The room selector screen: one page per room in a snapping pager, each page showing its room's stored state; a tap
// on the picture of an open room enters it, back leads to the main menu, a passed room can replay its boss video, and
// after a room has been completed the screen opens on it and glides on to the next room by itself.
//
// Scene changes go only through the game manager's notifications. The component destroys itself as soon as it has
// posted one, so a second tap during the fade finds nothing to press. It must never let a tap through while its input
// is off (rc), while the pager glides or during the first PAUSE_BEFORE_ACTIVE_SCREEN seconds. A room the build has
// no levels for says it is coming soon and cannot be entered, whatever the store holds for it.
//
// Two arrow buttons beside the picture step to the previous and the next room, with the room-change sound; each is
// shown only where there is a room to go to, so the screen says there is more to see without a swipe.
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_pager.h"
#include "engine/ui/text.h"
#include "game/shell/game_enums.h"

namespace game {

class RoomSelectorController : public engine::Component {
 public:
  static bool needShiftToNextRoom;          // open on the room just completed and move on to the next one
  static bool openingRoomSelectorFromMenu;  // shown from the main menu rather than from a level selector
  static bool openingFromVideo;             // reopened after a boss video this screen started
  static int roomNeedToOpenFromVideo;       // the page to show then

  engine::Ref<engine::ScrollPager> pager;
  engine::Ref<engine::SceneObject> containerWithMonsters;  // the pages: "1" ... "7" and "newLevelsComing"
  engine::Ref<engine::Text> sculls;
  engine::Ref<engine::Text> pechats;
  engine::Ref<engine::Canvas> rc;  // its receivesInput is the screen's input switch
  engine::Ref<engine::SceneObject> buttonVideoBoss;
  engine::Ref<engine::AudioSource> roomControllerAS;
  engine::Ref<engine::SceneObject> previousRoomButton;
  engine::Ref<engine::SceneObject> nextRoomButton;
  bool hasNewLevelsComing = false;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void BackButtonPressed();
  void RoomPressed();
  void PlayBossVideo();
  void PreviousRoomPressed();
  void NextRoomPressed();
  // Shows a room page (a child of containerWithMonsters) in the state.
  void SetRoomState(engine::SceneObject* room, RoomState roomState);
  void InitRoomsHandler(engine::SceneObject* sender);

  bool canEnterARoom() const { return _canEnterARoom; }
  bool selfMoving() const { return _selfMoving; }

 private:
  void ShowComing(engine::SceneObject* room);
  bool InputEnabled() const;
  void SetInput(bool enabled);
  int CurrentPage() const;
  bool TapOnPicture() const;
  void NextScreen();
  void PlayChangingRoomSound();
  // Glides `by` pages on, with the room-change sound; nothing while input is off or the screen moves itself.
  void StepRoom(int by);
  void ShowArrows();

  bool _canEnterARoom = false;
  bool _selfMoving = false;
  bool _backing = false;
  bool _pagerInited = false;
  // The build has the boss video scene: without it the button would lead nowhere, so it is never shown.
  bool _videoInBuild = false;
};

}  // namespace game
