// The room selector and the level selector on their real scenes and the real store: what each level button and
// room page shows for the stored states and for the levels and rooms the build does not have yet, which presses
// enter a room or start a level and which do nothing, where back leads, and the glide on to the next room after a
// room has been completed, and the arrows and dots that show there are other rooms.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/page_indicator.h"
#include "engine/ui/text.h"
#include "game/game.h"
#include "game/menus/level_selector_controller.h"
#include "game/menus/room_picture_holder.h"
#include "game/menus/room_selector_controller.h"
#include "game/shell/game_manager.h"
#include "game/shell/init_game.h"
#include "game/shell/services.h"
#include "game/shell/utils.h"
#include "tests/support/engine_harness.h"

using game::LevelSelectorController;
using game::LevelState;
using game::RoomSelectorController;
using game::RoomState;

namespace {

using testing_support::kSecond;

// Starts the whole game in a harness, opens a selector scene by name and checks what its objects
// show and where presses lead. Tests first write the stored states and the static room, because
// the screens take them up as they open, then call Open, send pointer or key events and step
// frames until the scene or page has changed. Find and Shown reach objects by their path and
// ClickElement by name, so the object names in the scenes are part of what the tests rely on.
// Times are given in seconds and turned into whole frames.
class SelectorScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game::StartRun(engine(), {}, std::nullopt));
    // The run has to reach its opening scene before a test loads another one. A failed assertion
    // here keeps the test body from running.
    ASSERT_TRUE(harness_.StepUntil([&] { return scene() == "_GDPR"; }, 5));
  }

  engine::Engine& engine() { return harness_.engine(); }
  engine::KeyValueStore& store() { return engine().store(); }
  const std::string& scene() { return engine().scenes().activeSceneName(); }
  // The cast cuts off the fraction, so half a frame is added first: a product of 11.99 gives 12
  // frames, not 11.
  void Seconds(float seconds) { harness_.Step(static_cast<int>(seconds * kSecond + 0.5f)); }

  // A failed assertion in here returns from this helper only; the test that called it carries on
  // in whatever scene is active.
  void Open(const std::string& name) {
    engine().scenes().Load(name);
    ASSERT_TRUE(harness_.StepUntil([&] { return scene() == name; }, 5));
    harness_.Step();  // Start
  }

  // A direct child path from a scene root, e.g. "LevelSelector/Panel20/3/Lock".
  engine::SceneObject* Find(const std::string& path) {
    const size_t slash = path.find('/');
    // Without a slash the position is npos, so the whole path is the root's name, the walk below
    // is skipped and the root itself is returned.
    const std::string rootName = path.substr(0, slash);
    for (engine::SceneObject* root : engine().world().SceneRoots()) {
      if (root->name() != rootName) continue;
      engine::SceneObject* o = root;
      // Here at stands on the slash before the next name. For "A/B/C" it is 1, which gives "B",
      // then 3, which gives "C", then npos, which ends the loop. A child that is not found ends it
      // too, and null is returned.
      for (size_t at = slash; o && at != std::string::npos;) {
        const size_t next = path.find('/', at + 1);
        o = o->FindChild(path.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
        at = next;
      }
      // The first root with the name decides; a later root of the same name is not searched.
      return o;
    }
    return nullptr;
  }
  // False for an object that is hidden, that sits under a hidden parent or that does not exist, so
  // a false result alone does not tell these apart.
  bool Shown(const std::string& path) {
    engine::SceneObject* o = Find(path);
    return o && o->activeInHierarchy();
  }

  // Press and release each get a frame of their own, so a click takes two frames, which count
  // towards the times in the tests. One of the two points is left empty: ClickElement gives only a
  // screen point, TapWorld only a world point.
  void ClickAt(std::optional<engine::Vec2> screen, std::optional<engine::Vec2> world) {
    engine().input().PointerDown(screen, world);
    harness_.Step();
    engine().input().PointerUp(screen, world);
    harness_.Step();
  }
  void ClickElement(const std::string& name) {
    // The place is looked up at the moment of the click, so an element that has moved is pressed
    // where it is now. A name that cannot be found fails before any input is sent.
    std::optional<engine::Vec2> at = engine().Get<engine::EventSystem>()->ScreenCenterOf(name);
    ASSERT_TRUE(at.has_value()) << name;
    ClickAt(at, std::nullopt);
  }
  void TapWorld(engine::Vec2 world) { ClickAt(std::nullopt, world); }

  RoomSelectorController* roomSelector() {
    engine::SceneObject* root = Find("RoomSelector");
    return root ? root->GetComponent<RoomSelectorController>() : nullptr;
  }
  engine::ScrollPager* pager() { return Find("RoomSelector/Pager")->GetComponent<engine::ScrollPager>(); }
  // The levels room 1 has in this build: the tiles past them read "coming soon".
  int RoomOneLevels() { return game::Utils::CountLevels(engine().scenes().buildScenes()).roomsWithLevelCount[1]; }

  testing_support::EngineHarness harness_;
};

TEST_F(SelectorScreensTest, LevelButtonsShowTheirStoredStates) {
  struct Case {
    int level;
    std::optional<LevelState> stored;  // nothing: never written
    bool label, done, lock, pressable;
    int empties, skulls;
    bool medal, coming;
  };
  // A passed level shows all three empty skulls together with one skull per grade, up to three:
  // PASSED_2 gives 3 and 2. PASSED_4 adds no fourth skull but the medal.
  const Case table[] = {
      {2, LevelState::CLOSED, false, false, true, false, 0, 0, false, false},
      {3, LevelState::OPENED, true, false, false, true, 0, 0, false, false},
      {4, LevelState::PASSED_1, true, true, false, true, 3, 1, false, false},
      {5, LevelState::PASSED_2, true, true, false, true, 3, 2, false, false},
      {6, LevelState::PASSED_3, true, true, false, true, 3, 3, false, false},
      {7, LevelState::PASSED_4, true, true, false, true, 3, 3, true, false},
      {1, std::nullopt, true, false, false, true, 0, 0, false, false},  // the first level of a room is always open
      // Past the room's levels: coming soon, never locked for good nor pressable, whatever the store says.
      {20, LevelState::PASSED_4, false, false, false, false, 0, 0, false, true},
  };
  std::vector<Case> cases(std::begin(table), std::end(table));
  const int built = RoomOneLevels();
  ASSERT_GE(built, 7) << "the stored states above are of built levels";
  ASSERT_LT(built, 20) << "the boss level is not built yet, so its tile is coming soon";
  // Adds the first level past the built ones, with nothing stored for it: 9 built levels add a row
  // for level 10. With 19 built that would be level 20, which already has its row.
  if (built + 1 < 20) cases.push_back({built + 1, std::nullopt, false, false, false, false, 0, 0, false, true});
  LevelSelectorController::room = 1;
  for (const Case& c : cases) {
    // Written before the scene opens. Rows without a state leave their key alone, so that the
    // screen has to deal with a missing value.
    if (c.stored) store().SetInt(game::Constants::LevelKey(1, c.level), static_cast<int>(*c.stored));
  }
  Open("_levelSelector");
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    const std::string button = "LevelSelector/Panel20/" + std::to_string(c.level);
    engine::Text* label = Find(button + "/Label")->GetComponent<engine::Text>();
    EXPECT_EQ(label->enabled(), c.label);
    // The text is compared only where the label is enabled; what a hidden label holds does not
    // matter.
    if (c.label) {
      EXPECT_EQ(label->text, "1-" + std::to_string(c.level));
    }
    EXPECT_EQ(Shown(button + "/Done"), c.done);
    EXPECT_EQ(Shown(button + "/Lock"), c.lock);
    EXPECT_EQ(Find(button)->GetComponent<engine::Button>()->IsInteractable(), c.pressable);
    int empties = 0, skulls = 0;
    for (int k = 1; k <= 3; ++k) {
      // Shown adds 0 or 1, so these are counts: they tell how many skulls are visible, not which
      // ones.
      empties += Shown(button + "/EmptySkull" + std::to_string(k));
      skulls += Shown(button + "/Skull" + std::to_string(k));
    }
    EXPECT_EQ(empties, c.empties);
    EXPECT_EQ(skulls, c.skulls);
    EXPECT_EQ(Shown(button + "/Medal"), c.medal);
    EXPECT_EQ(Shown(button + "/Coming"), c.coming);
  }
  EXPECT_EQ(store().GetInt("c1-1"), 1) << "written open";
  EXPECT_TRUE(store().HasKey("c1-20")) << "every button's key is written";
  EXPECT_EQ(game::GameManager::Instance().gameState, game::GameState::LEVEL_SELECTOR);
}

TEST_F(SelectorScreensTest, TheLevelsOfEachRoomShowThatRoomsBackdrop) {
  for (int room = 1; room <= 4; ++room) {
    SCOPED_TRACE("room " + std::to_string(room));
    // The room is static and has to be set before the scene opens, since the backdrop is chosen
    // from it.
    LevelSelectorController::room = room;
    Open("_levelSelector");
    const engine::SpriteRef& back = Find("LevelSelector/Background")->GetComponent<engine::Image>()->sprite();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->name, "selector_back_room" + std::to_string(room));
  }
}

TEST_F(SelectorScreensTest, AnOpenLevelStartsAfterTheScreenSettlesAndALockedOneNever) {
  LevelSelectorController::room = 1;
  store().SetInt("c1-2", static_cast<int>(LevelState::PASSED_2));
  store().SetInt("c1-3", static_cast<int>(LevelState::CLOSED));
  Open("_levelSelector");

  // Two presses right after opening, one on an open level and one on a locked level; neither may
  // have an effect.
  ClickElement("2");  // within the first 0.37 s
  ClickElement("3");
  // Long enough for the screen to settle, so the checks also show that an early press is dropped,
  // not kept and carried out later.
  Seconds(0.5f);
  EXPECT_EQ(scene(), "_levelSelector");
  EXPECT_NE(store().GetInt("currentLevelKey"), 2);

  ClickElement("3");
  Seconds(0.5f);
  EXPECT_EQ(scene(), "_levelSelector") << "a locked level cannot be pressed";

  ClickElement("2");
  // The room and level are stored by the press itself: they are checked before any waiting for the
  // level's scene.
  EXPECT_EQ(store().GetInt("currentRoom"), 1);
  EXPECT_EQ(store().GetInt("currentLevelKey"), 2);
  EXPECT_TRUE(harness_.StepUntil([&] { return scene() == "1-2"; }, 3 * kSecond)) << "ended in " << scene();
}

TEST_F(SelectorScreensTest, BackLeadsFromTheLevelsToTheRoomsAndFromTheRoomsToTheMenu) {
  LevelSelectorController::room = 1;
  Open("_levelSelector");
  ClickElement("BackButton");
  ASSERT_TRUE(harness_.StepUntil([&] { return scene() == "_roomSelector"; }, 3 * kSecond)) << scene();
  Seconds(1);
  // Pages count from zero and rooms from one, so room 1 is page 0.
  EXPECT_EQ(pager()->currentPage(), 0) << "back on the room it came from";

  engine().input().KeyDown("Escape");
  EXPECT_TRUE(harness_.StepUntil([&] { return scene() == "_mainMenu"; }, 3 * kSecond)) << scene();
}

TEST_F(SelectorScreensTest, RoomPagesShowTheStoredRoomStatesAndTheTotals) {
  store().SetInt("room_1", static_cast<int>(RoomState::PASSED));
  store().SetInt("room_2", static_cast<int>(RoomState::OPENED));
  store().SetInt("room_3", static_cast<int>(RoomState::CLOSED));
  // Room 4 gets no value at all, unlike room 3, which is stored as closed; its page must look the
  // same for the same build.
  store().DeleteKey("room_4");
  const int roomOne = RoomOneLevels();
  for (int level = 1; level <= roomOne; ++level)
    store().SetInt(game::Constants::LevelKey(1, level), static_cast<int>(LevelState::PASSED_4));
  Open("_roomSelector");

  // Rooms grow levels one by one: which rooms are still coming is read from the build, not assumed.
  const std::map<int, int>& built = game::InitGame::Instance->roomsWithLevelCount;
  // The totals shown are out of the levels in the build, summed over its rooms. With 7 levels in
  // room 1 and 10 altogether, the texts checked below would be "21/30" for skulls and "7/10" for
  // medals.
  int builtLevels = 0;
  for (const auto& [room, count] : built)
    builtLevels += count;
  struct Case {
    const char* page;
    RoomState state;
    bool medal;
  };
  for (const Case& c : {Case{"1", RoomState::PASSED, true}, Case{"2", RoomState::OPENED, false},
                        Case{"3", RoomState::CLOSED, false}, Case{"4", RoomState::CLOSED, false}}) {
    SCOPED_TRACE(c.page);
    const auto count = built.find(std::stoi(c.page));
    // A room missing from the map and a room listed with no levels both count as still coming.
    const bool coming = count == built.end() || count->second == 0;  // the build has no levels for the room
    engine::SceneObject* page = Find(std::string("RoomSelector/Pager/Rooms/") + c.page);
    const auto* pictures = page->GetComponent<game::RoomPictureHolder>();
    const auto* image = page->GetComponent<engine::Image>();
    // Coming is asked first because it outranks the stored state: a room stored as open but
    // without levels still shows the coming picture.
    const engine::SpriteRef& expected = coming                         ? pictures->comingSprite
                                        : c.state == RoomState::PASSED ? pictures->completedSprite
                                        : c.state == RoomState::OPENED ? pictures->openedSprite
                                                                       : pictures->closedSprite;
    EXPECT_EQ(image->sprite(), expected);
    // Only a closed room that has levels is dimmed. A coming room keeps full opacity even when it
    // is stored as closed.
    EXPECT_FLOAT_EQ(image->color().a, c.state == RoomState::CLOSED && !coming ? 0.51f : 1.0f);
    EXPECT_EQ(Shown(std::string("RoomSelector/Pager/Rooms/") + c.page + "/medal"), c.medal);
    EXPECT_EQ(Shown(std::string("RoomSelector/Pager/Rooms/") + c.page + "/ComingSoon"), coming);
  }
  EXPECT_TRUE(store().HasKey("room_4")) << "a missing room is written closed";
  EXPECT_EQ(Find("RoomSelector/Pager/Rooms/newLevelsComing"), nullptr);
  // Room 1's levels hold the medal; the other built levels hold nothing yet.
  EXPECT_EQ(Find("RoomSelector/Totals/Skulls")->GetComponent<engine::Text>()->text,
            std::to_string(3 * roomOne) + "/" + std::to_string(3 * builtLevels));
  EXPECT_EQ(Find("RoomSelector/Totals/Medals")->GetComponent<engine::Text>()->text,
            std::to_string(roomOne) + "/" + std::to_string(builtLevels));

  // On the passed room's page, but this build has no boss video: the button would lead nowhere.
  EXPECT_FALSE(Shown("RoomSelector/VideoBossButton"));
  // Called directly because the button is hidden and cannot be clicked. The static flag must stay
  // false, or it would still be set when a later screen reads it.
  roomSelector()->PlayBossVideo();
  EXPECT_FALSE(RoomSelectorController::openingFromVideo) << "nothing is left set for a video that never plays";
  Seconds(1);
  EXPECT_EQ(scene(), "_roomSelector");
  EXPECT_FALSE(game::InitGame::Instance->dontStartMusicWhenValidation);
}

TEST_F(SelectorScreensTest, ATapOnAnOpenRoomEntersItAndOnAClosedOneDoesNothing) {
  store().SetInt("room_1", static_cast<int>(RoomState::OPENED));
  store().SetInt("room_2", static_cast<int>(RoomState::CLOSED));
  // Makes the selector open on room 2, the closed one, which is page 1.
  LevelSelectorController::room = 2;
  Open("_roomSelector");
  Seconds(0.5f);
  ASSERT_EQ(pager()->currentPage(), 1);
  EXPECT_FALSE(Shown("RoomSelector/VideoBossButton"));
  TapWorld({0, 1});
  Seconds(0.5f);
  EXPECT_EQ(scene(), "_roomSelector") << "room 2 is closed";

  pager()->GoToPage(0);
  // Gives the pager time to reach room 1, so the taps below meet a page at rest.
  Seconds(1);
  TapWorld({6, 1});  // beside the picture
  Seconds(0.5f);
  EXPECT_EQ(scene(), "_roomSelector");
  TapWorld({0, 1});
  // The tap itself changes the room from 2 to 1, before the level selector has loaded, so that
  // scene opens with the right room.
  EXPECT_EQ(LevelSelectorController::room, 1);
  EXPECT_TRUE(harness_.StepUntil([&] { return scene() == "_levelSelector"; }, 3 * kSecond)) << scene();
}

TEST_F(SelectorScreensTest, AfterACompletedRoomTheSelectorGlidesOnToTheNextRoom) {
  store().SetInt("room_1", static_cast<int>(RoomState::PASSED));
  store().SetInt("room_2", static_cast<int>(RoomState::OPENED));
  game::GameManager::Instance().tempPreviousRoomNum = 1;
  RoomSelectorController::needShiftToNextRoom = true;
  // The room is already the next one, yet the selector has to open on the completed room, which
  // tempPreviousRoomNum gives.
  LevelSelectorController::room = 2;
  Open("_roomSelector");
  // The flag is static, so opening the screen must clear it; left set, the next visit would glide
  // again.
  EXPECT_FALSE(RoomSelectorController::needShiftToNextRoom);
  // The serial grows with each play, so comparing it later shows that the sound was started even
  // if it has ended by then.
  const uint64_t soundsBefore =
      Find("RoomSelector/RoomChangeSound")->GetComponent<engine::AudioSource>()->playSerial();
  EXPECT_EQ(pager()->currentPage(), 0) << "opens on the completed room";
  engine::Canvas* input = Find("RoomSelector")->GetComponent<engine::Canvas>();
  // Input stays off from the opening until the glide is over, so a tap cannot enter a room while
  // the screen moves by itself.
  EXPECT_FALSE(input->receivesInput);
  EXPECT_TRUE(game::InitGame::Instance->dontStartMusicWhenValidation);

  Seconds(0.6f);
  EXPECT_GT(Find("RoomSelector/RoomChangeSound")->GetComponent<engine::AudioSource>()->playSerial(), soundsBefore);
  TapWorld({0, 1});  // input is off
  Seconds(1.2f);
  EXPECT_EQ(scene(), "_roomSelector");
  EXPECT_EQ(pager()->currentPage(), 0) << "still on the completed room at 1.8 s";
  // The two frames of the tap above count as well, so 0.6 + 1.2 + 0.2 s ends a little past the 2 s
  // mark and not right on it.
  Seconds(0.2f);
  // The current page changes as soon as the glide begins, not when it arrives, so this alone does
  // not mean that the screen is at rest.
  EXPECT_EQ(pager()->currentPage(), 1) << "the glide began at 2 s";
  EXPECT_FALSE(input->receivesInput);
  Seconds(2);
  EXPECT_TRUE(input->receivesInput) << "taps are taken again at 4 s";
  // Brings the time to just over 6.2 s, past the moment at which the music is released.
  Seconds(2.2f);
  EXPECT_FALSE(game::InitGame::Instance->dontStartMusicWhenValidation) << "the music may start again at 6.1 s";

  // Room 2 is open in the store: a tap enters it when the build has its levels, and does nothing while it has none.
  TapWorld({0, 1});
  Seconds(0.5f);
  EXPECT_EQ(scene(), game::GameManager::RoomInBuild(2) ? "_levelSelector" : "_roomSelector");
}

TEST_F(SelectorScreensTest, ArrowsStepThroughTheRoomsWithTheRoomChangeSoundAndTheDotsFollow) {
  LevelSelectorController::room = 1;
  Open("_roomSelector");
  Seconds(0.5f);
  const engine::AudioSource* sound = Find("RoomSelector/RoomChangeSound")->GetComponent<engine::AudioSource>();
  const engine::PageIndicator* dots = Find("RoomSelector/PageDots")->GetComponent<engine::PageIndicator>();
  const int pages = pager()->pageCount();
  // The steps below go as far as page 2 and expect a next arrow there, so there should be a page
  // after it.
  ASSERT_GT(pages, 2);
  EXPECT_EQ(dots->dotCount(), pages) << "one dot per room page";
  struct Step {
    const char* press;  // nullptr: none
    int page;
    bool previousShown, nextShown;
    bool sounded;
  };
  // Each row starts from the page the row before it ended on, so their order matters. The first
  // presses nothing and shows the screen as it opened, with no sound.
  const Step steps[] = {
      {nullptr, 0, false, true, false},        // the first room: nothing before it
      {"NextRoom", 1, true, true, true},       // on to room 2
      {"NextRoom", 2, true, true, true},       // and room 3
      {"PreviousRoom", 1, true, true, true},   // back to room 2
      {"PreviousRoom", 0, false, true, true},  // and room 1 again
  };
  for (const Step& step : steps) {
    // Taken before the press, so only a sound started by this step counts.
    const uint64_t before = sound->playSerial();
    if (step.press) ClickElement(step.press);
    Seconds(1);  // the glide
    SCOPED_TRACE(step.press ? step.press : "opened");
    EXPECT_EQ(pager()->currentPage(), step.page);
    EXPECT_EQ(dots->shownPage(), step.page);
    EXPECT_EQ(Shown("RoomSelector/PreviousRoom"), step.previousShown);
    EXPECT_EQ(Shown("RoomSelector/NextRoom"), step.nextShown);
    EXPECT_EQ(sound->playSerial() > before, step.sounded);
    EXPECT_EQ(scene(), "_roomSelector") << "an arrow never enters a room";
  }

  // On the last page the next arrow goes; while the screen moves itself the arrows do nothing.
  pager()->GoToPage(pages - 1);
  // The pager was moved directly here, and the arrows must still follow the page it ends on.
  Seconds(1);
  EXPECT_FALSE(Shown("RoomSelector/NextRoom"));
  EXPECT_TRUE(Shown("RoomSelector/PreviousRoom"));
  // Switches input off by hand, as the glide after a completed room does. The handler is then
  // called directly, so it has to check for this itself and not rely on the click being held back.
  Find("RoomSelector")->GetComponent<engine::Canvas>()->receivesInput = false;
  roomSelector()->PreviousRoomPressed();
  Seconds(1);
  EXPECT_EQ(pager()->currentPage(), pages - 1) << "input is off";
}

}  // namespace
