/*
 * Shows one page per room, lets the player swipe or step between them, and leaves for a room, the
 * main menu or the boss video. Start dresses the pages from the stored room states, sets the
 * pager's first page and fills in the totals; Update then handles taps, the back key and the
 * buttons that depend on the page. Pages count from 0 and rooms from 1, so the code keeps
 * converting between them. Static fields carry requests from one visit to the next, and the
 * canvas's input flag holds back presses while the screen moves by itself or is leaving.
 */
#include "game/menus/room_selector_controller.h"

#include <charconv>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "game/menus/level_selector_controller.h"
#include "game/menus/room_picture_holder.h"
#include "game/shell/constants.h"
#include "game/shell/game_manager.h"
#include "game/shell/init_game.h"
#include "game/shell/notification_center.h"
#include "game/shell/services.h"

namespace game {

// These are static because they must outlive the screen: they are set before it loads and used up
// while it starts.
bool RoomSelectorController::needShiftToNextRoom = false;
bool RoomSelectorController::openingRoomSelectorFromMenu = true;
bool RoomSelectorController::openingFromVideo = false;
int RoomSelectorController::roomNeedToOpenFromVideo = 0;

namespace {

constexpr const char* kNewLevelsComing = "newLevelsComing";
constexpr const char* kVideoBoss = "_videoBoss";
// Levels in rooms above this number are left out of the totals.
constexpr int kLastCountedRoom = 7;
// The room picture's box in world units around the screen's centre: taps elsewhere (the back button, the totals,
// the edges a swipe starts from) never enter a room.
constexpr float kPictureLeft = -4, kPictureRight = 4, kPictureBottom = -2, kPictureTop = 4;
// Counted from Start, the sound plays at 0.55, the page moves at 2, input returns at 4 and the
// music flag clears at 6.1 (0.55 + 5.55).
constexpr float kNextScreenDelay = 2, kEnableDragDelay = 4, kChangingRoomSoundDelay = 0.55f, kMusicAfterSound = 5.55f;

void ButtonClick() {
  if (InitGame* root = InitGame::Instance.get()) root->PlayUISound(UISoundType::ButtonClick);
}

void SetDontStartMusic(bool value) {
  if (InitGame* root = InitGame::Instance.get()) root->dontStartMusicWhenValidation = value;
}

RoomState StoredRoomState(int room) {
  return static_cast<RoomState>(Store().GetInt(Constants::RoomKey(room)));
}

// Pages are named by room number, so "3" gives 3. A name that doesn't start with a number leaves
// the result at 0.
int RoomNumberOf(const engine::SceneObject& page) {
  int number = 0;
  const std::string& name = page.name();
  std::from_chars(name.data(), name.data() + name.size(), number);
  return number;
}

}  // namespace

void RoomSelectorController::Start() {
  GameManager& manager = GameManager::Instance();
  manager.bossLevelWasReseted = false;
  _videoInBuild = Scenes().Exists(kVideoBoss);
  // Must run before needShiftToNextRoom is cleared below, since it reads the flag to choose the
  // first page.
  InitRoomsHandler(nullptr);
  SetDontStartMusic(false);
  Store().Save();

  // Taps on a picture are ignored until this fires, so a press left over from the previous screen
  // can't enter a room.
  CallLater("_CanEnterARoom", Constants::PAUSE_BEFORE_ACTIVE_SCREEN, [this] { _canEnterARoom = true; });

  if (needShiftToNextRoom) {
    SetDontStartMusic(true);
    _selfMoving = true;
    if (engine::ScrollPager* p = pager.get()) p->selfMoving = true;
    SetInput(false);
    CallLater("_NextScreen", kNextScreenDelay, [this] { NextScreen(); });
    CallLater("enableDrag", kEnableDragDelay, [this] { SetInput(true); });
    CallLater("_PlayChangingRoomSound", kChangingRoomSoundDelay, [this] { PlayChangingRoomSound(); });
    needShiftToNextRoom = false;
  }

  manager.gameState = GameState::ROOM_SELECTOR;

  int levels = 0;
  const LevelTables tables =
      InitGame::Instance ? InitGame::Instance->levelTables() : Utils::CountLevels(Scenes().buildScenes());
  for (const auto& [room, count] : tables.roomsWithLevelCount) {
    if (room <= kLastCountedRoom) levels += count;
  }
  // A level is worth up to three skulls and one medal: 100 counted levels give totals of 300 and
  // 100.
  const auto [skulls, medals] = Utils::HowMuchScullsAndPechatsEarned();
  if (engine::Text* label = sculls.get()) label->text = std::to_string(skulls) + "/" + std::to_string(3 * levels);
  if (engine::Text* label = pechats.get()) label->text = std::to_string(medals) + "/" + std::to_string(levels);
}

void RoomSelectorController::InitRoomsHandler(engine::SceneObject*) {
  engine::SceneObject* container = containerWithMonsters.get();
  if (!container) {
    engine::log::Error("RoomSelectorController on \"{}\": containerWithMonsters is not set", object().name());
    return;
  }
  int pages = 0;
  bool shownRoom = false;
  // Copied: destroying a child below changes the container's list.
  const std::vector<engine::SceneObject*> children = container->children();
  for (engine::SceneObject* page : children) {
    // Inactive pages are neither counted nor given a stored state.
    if (!page->activeSelf()) continue;
    ++pages;
    if (page->name() == kNewLevelsComing) continue;
    const std::string key = Constants::ROOM_KEY_PREFIX + page->name();
    // A room seen for the first time is stored as closed, so later reads of its key find a value.
    if (!Store().HasKey(key)) Store().SetInt(key, static_cast<int>(RoomState::CLOSED));
    SetRoomState(page, static_cast<RoomState>(Store().GetInt(key)));
    // Has to follow SetRoomState, whose picture, colour and medal it overrides.
    if (!GameManager::RoomInBuild(RoomNumberOf(*page))) ShowComing(page);
    shownRoom = true;
  }
  // The pager lays out active pages: the one that goes is deactivated now, not at the end of the frame.
  if (engine::SceneObject* gone = container->FindChild(shownRoom ? kNewLevelsComing : "7")) {
    gone->SetActive(false);
    Engine().Destroy(gone);
  }

  // Later cases win: the selector's room, then the room just finished (NextScreen moves on from
  // it), then the return from the video. The last is already a page index, so nothing is
  // subtracted.
  int start = LevelSelectorController::room - 1;
  if (needShiftToNextRoom) start = GameManager::Instance().tempPreviousRoomNum - 1;
  if (openingFromVideo) {
    start = roomNeedToOpenFromVideo;
    openingFromVideo = false;
    roomNeedToOpenFromVideo = 0;
  }
  // The pager is set up once; a later call refreshes the pages without moving the player. The
  // count still includes the page removed above: seven rooms and the teaser count as 8, so Init
  // gets 7.
  if (engine::ScrollPager* p = pager.get(); p && !_pagerInited) {
    _pagerInited = true;
    p->startingPage = start;
    p->Init(pages - 1);
  }
}

void RoomSelectorController::SetRoomState(engine::SceneObject* room, RoomState roomState) {
  if (!room) return;
  engine::Image* image = room->GetComponent<engine::Image>();
  RoomPictureHolder* pictures = room->GetComponent<RoomPictureHolder>();
  if (image && pictures) {
    switch (roomState) {
      case RoomState::PASSED:
        image->SetSprite(pictures->completedSprite);
        break;
      case RoomState::OPENED:
        image->SetSprite(pictures->openedSprite);
        break;
      case RoomState::CLOSED:
        image->SetSprite(pictures->closedSprite);
        break;
    }
    // A closed room is dimmed and half transparent. The others get full white, which also undoes
    // an earlier dimming.
    image->SetColor(roomState == RoomState::CLOSED ? engine::Color{0.5f, 0.5f, 0.5f, 0.51f}
                                                   : engine::Color{1, 1, 1, 1});
    image->SetNativeSize();
  } else {
    engine::log::Error("room page \"{}\" needs an Image and a RoomPictureHolder", room->name());
  }
  if (engine::SceneObject* medal = room->FindChild("medal"))
    medal->SetActive(Utils::CheckStateLevelsOfRoom(room->name(), LevelState::PASSED_4));
}

void RoomSelectorController::ShowComing(engine::SceneObject* room) {
  engine::Image* image = room->GetComponent<engine::Image>();
  const RoomPictureHolder* pictures = room->GetComponent<RoomPictureHolder>();
  if (image && pictures && pictures->comingSprite) {
    image->SetSprite(pictures->comingSprite);
    // SetRoomState may have dimmed this page as closed, so the colour is put back to full.
    image->SetColor({1, 1, 1, 1});
    image->SetNativeSize();
  }
  if (pictures) {
    if (engine::SceneObject* label = pictures->comingLabel.get()) label->SetActive(true);
  }
  if (engine::SceneObject* medal = room->FindChild("medal")) medal->SetActive(false);
}

// A screen without a canvas counts as enabled.
bool RoomSelectorController::InputEnabled() const {
  const engine::Canvas* canvas = rc.get();
  return !canvas || canvas->receivesInput;
}

void RoomSelectorController::SetInput(bool enabled) {
  if (engine::Canvas* canvas = rc.get()) canvas->receivesInput = enabled;
}

int RoomSelectorController::CurrentPage() const {
  const engine::ScrollPager* p = pager.get();
  return p ? p->currentPage() : 0;
}

// Acts on release, not on press. The bounds are exclusive: a release at (0, 3) counts, one at (4,
// 0) does not.
bool RoomSelectorController::TapOnPicture() const {
  const engine::Input& input = Engine().input();
  if (!input.pointerUp()) return false;
  std::optional<engine::Vec2> world;
  const engine::Camera* camera = InitGame::cameraGame.get();
  if (camera && input.pointerScreen()) {
    world = camera->ScreenToWorld(*input.pointerScreen());
  } else {
    world = input.pointerWorld();
  }
  if (!world) return false;
  return world->x > kPictureLeft && world->x < kPictureRight && world->y > kPictureBottom && world->y < kPictureTop;
}

void RoomSelectorController::Update() {
  const engine::ScrollPager* p = pager.get();
  // A release that ends a swipe, or comes while a page is gliding, must not enter a room.
  const bool pagerStill = !p || (!p->isGliding() && !p->isDragging());
  if (pagerStill && !_selfMoving && InputEnabled() && TapOnPicture() && _canEnterARoom) {
    const engine::SceneObject* container = containerWithMonsters.get();
    const bool onTeaser = hasNewLevelsComing && container && container->childCount() > 0 &&
                          CurrentPage() == static_cast<int>(container->childCount()) - 1;
    const RoomState state = StoredRoomState(CurrentPage() + 1);
    if (!onTeaser && (state == RoomState::OPENED || state == RoomState::PASSED) &&
        GameManager::RoomInBuild(CurrentPage() + 1)) {
      // Returns at once because RoomPressed has asked for this component's destruction.
      RoomPressed();
      return;
    }
  }
  if (Engine().input().backPressed() && GameManager::Instance().gameState == GameState::ROOM_SELECTOR &&
      InputEnabled()) {
    BackButtonPressed();
    return;
  }
  // Follows the page in view: the button shows only for a passed room, and only if the build has
  // the video scene.
  if (engine::SceneObject* button = buttonVideoBoss.get())
    button->SetActive(_videoInBuild && StoredRoomState(CurrentPage() + 1) == RoomState::PASSED);
  ShowArrows();
}

void RoomSelectorController::ShowArrows() {
  const engine::ScrollPager* p = pager.get();
  const int page = CurrentPage(), pages = p ? p->pageCount() : 1;
  if (engine::SceneObject* arrow = previousRoomButton.get()) arrow->SetActive(page > 0);
  if (engine::SceneObject* arrow = nextRoomButton.get()) arrow->SetActive(page + 1 < pages);
}

void RoomSelectorController::PreviousRoomPressed() {
  StepRoom(-1);
}

void RoomSelectorController::NextRoomPressed() {
  StepRoom(1);
}

// With 7 pages, a step forward from page 6 gives 7 and is refused. The arrows are refreshed here
// as well, without waiting for the next Update.
void RoomSelectorController::StepRoom(int by) {
  engine::ScrollPager* p = pager.get();
  if (!p || !InputEnabled() || _selfMoving || p->selfMoving) return;
  const int target = CurrentPage() + by;
  if (target < 0 || target >= p->pageCount()) return;
  p->GoToPage(target);
  GameManager::PlaySound(roomControllerAS.get());
  ShowArrows();
}

void RoomSelectorController::RoomPressed() {
  if (!InputEnabled()) return;
  ButtonClick();
  NotificationCenter::getI().postNotification(Constants::ROOM_OPENED_NOTIFY, &object());
  Store().Save();
  LevelSelectorController::room = CurrentPage() + 1;
  // Removes only this component, so the page stays visible but no longer reacts to taps or the
  // back key.
  Engine().Destroy(this);
}

void RoomSelectorController::BackButtonPressed() {
  // Destruction is not immediate, so _backing stops a second press from posting the notification
  // again.
  if (!InputEnabled() || _backing) return;
  _backing = true;
  ButtonClick();
  NotificationCenter::getI().postNotification(Constants::BACK_TO_MAIN_MENU_NOTIFY, &object());
  Engine().Destroy(this);
}

void RoomSelectorController::PlayBossVideo() {
  // Without the video the statics below would be left set for a screen that never comes back.
  if (!InputEnabled() || !_videoInBuild) return;
  SetDontStartMusic(true);
  ButtonClick();
  GameManager& manager = GameManager::Instance();
  manager.gameState = GameState::VIDEO_BOSS;
  if (InitGame* root = InitGame::Instance.get()) {
    // Stops the music now playing and also cancels a delayed start, which could otherwise come in
    // over the video.
    if (engine::AudioSource* music = root->musicAS.get()) music->Stop();
    root->StopMusicDelay();
  }
  openingFromVideo = true;
  needShiftToNextRoom = false;
  // Stored as a page index, the form InitRoomsHandler expects when the screen returns.
  roomNeedToOpenFromVideo = CurrentPage();
  // Input goes off rather than the component away: the screen must still clear the music flag when it unloads.
  SetInput(false);
  manager.FadeInAndLoadScene(kVideoBoss, true);
}

void RoomSelectorController::NextScreen() {
  _selfMoving = false;
  if (engine::ScrollPager* p = pager.get()) p->GoToPage(p->currentPage() + 1);
}

void RoomSelectorController::PlayChangingRoomSound() {
  GameManager::PlaySound(roomControllerAS.get());
  // The flag clears after the same delay that is given to the menu music, so the room sound plays
  // without music under it.
  CallLater("_ClearDontStartMusic", kMusicAfterSound, [] { SetDontStartMusic(false); });
  if (InitGame* root = InitGame::Instance.get()) root->PlayMenuMusicAfterPause(kMusicAfterSound);
}

void RoomSelectorController::OnDestroy() {
  // The flag lives on the root, which outlasts this screen. Leaving before the delayed clear has
  // run would otherwise keep it set.
  SetDontStartMusic(false);
}

}  // namespace game
