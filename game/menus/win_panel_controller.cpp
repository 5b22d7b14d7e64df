/*
 * Rates a won level by the bombs fired and plays the result out as a timed count: skulls one after
 * another, each with a shake and a burst of bones, then perhaps a medal. Start fixes the rating,
 * the jingle and the pool of bones before anything shows; after that each step schedules the next
 * through a named delayed call. SkipCountOut cancels those calls by name and jumps to the final
 * picture. The three exit buttons share TakeInteraction, so only one press gets through, and each
 * exit ends by destroying this component.
 */
#include "game/menus/win_panel_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"
#include "game/actors/piece_controller.h"
#include "game/level/level_controller.h"
#include "game/menus/level_selector_controller.h"
#include "game/shell/constants.h"
#include "game/shell/game_manager.h"
#include "game/shell/init_game.h"
#include "game/shell/notification_center.h"
#include "game/shell/services.h"

namespace game {

namespace {

// The pool covers three bursts, one per skull: 3 x 50 = 150, or 3 x 20 = 60 on a low device.
// Change these together with the burst sizes below, or the last skulls run short of bones.
constexpr int kBones = 150, kBonesLow = 60;
constexpr int kBonesPerBurst = 50, kBonesPerBurstLow = 20;
// Bones wait here, out of every level's view, until a skull throws them.
constexpr engine::Vec3 kBonesParking{50, 60, 0};
// These must match the names given to CallLater below; a step missing here would still fire after
// a skip.
constexpr const char* kCountOutCalls[] = {"_StartSculls", "_ShowSecondScull", "_ShowThirdScull", "_ShowMedal"};

void Show(engine::RectTransform* part, bool shown) {
  if (part) part->object().SetActive(shown);
}

void DestroyObject(engine::SceneObject* object) {
  if (object) engine::Engine::Current().Destroy(object);
}

}  // namespace

void WinPanelController::Start() {
  InitPanel();
  if (engine::Text* label = numLevel.get()) label->text = Scenes().activeSceneName();
  // Without a level there is nothing to rate, so the panel keeps only its label: no count, no
  // bones and no change to the store.
  LevelController* level = LevelController::levelController.get();
  if (!level) return;

  const int shots = level->GetShotedBombs();
  const bool boss = level->bossLevel;
  const engine::AssetPath* jingle = boss ? &boss_scull1_clip : &common_scull1_clip;
  _scullCount = 1;
  // The limits are nested, so a medal needs all three to hold. With limits of 8, 6 and 5, nine
  // shots give one skull, eight give two, six give three, and five give three and the medal.
  if (shots <= level->bombs2Sculls) {
    _scullCount = 2;
    jingle = boss ? &boss_scull2_clip : &common_scull2_clip;
    if (shots <= level->bombs3Sculls) {
      _scullCount = 3;
      jingle = boss ? &boss_scull3_clip : &common_scull3_clip;
      if (shots <= level->bombsMedal) {
        _isNeedMedal = true;
        jingle = boss ? &boss_medal_clip : &common_medal_clip;
      }
    }
  }

  // Taken before ShowMedal enlarges the medal; both the animation and a skip return to this scale.
  if (engine::RectTransform* m = medal.get()) _oldMedalScale = m->transform().localScale();
  for (engine::RectTransform* part : {scull1.get(), scull2.get(), scull3.get(), medal.get()})
    Show(part, false);

  // Skipping opens shortly before the first skull: with a pause of 1 s, at 0.9 s.
  CallLater("_CanSkipSculls", 0.9f * pauseBeforeScull1, [this] { _canSkipWinProcess = true; });

  if (boss) {
    DestroyObject(commonBorder.get());
    DestroyObject(eliminatorBorder.get());
    if (engine::SceneObject* panel = posterPanel.get()) panel->SetActive(true);
    // Rooms count from 1 and posters from 0, so room 3 shows posters[2]. Room 0, the starting
    // value, gives -1 and shows no poster.
    const int index = LevelSelectorController::room - 1;
    if (index >= 0 && index < static_cast<int>(posters.size())) {
      if (engine::SceneObject* poster = posters[static_cast<size_t>(index)].get()) poster->SetActive(true);
    }
    if (engine::Text* label = numLevel.get()) label->object().SetActive(false);
  } else {
    DestroyObject(bossBorder.get());
    DestroyObject(eliminatorBorder.get());
  }

  // The jingle already belongs to the final rating, so it starts ahead of the skulls and runs
  // alongside them.
  if (engine::AudioSource* source = audioSourceForSounds.get(); source && !jingle->empty()) {
    source->SetClip(std::string_view(jingle->path));
    source->Play();
  }
  CallLater("_StartSculls", pauseBeforeScull1, [this] { StartSculls(); });

  MakeBones();

  auto& store = Store();
  // Adds one each time a panel starts with a level, whichever level it is, so this is a count of
  // wins and not of different levels.
  store.SetInt(Constants::LEVELS_PASSED_KEY, store.GetInt(Constants::LEVELS_PASSED_KEY) + 1);
  store.Save();
}

// Builds the bones ahead of time and leaves them inactive, with force, spin and offset already
// drawn, so a burst only has to place and push them. Failed templates make the array shorter than
// count, which ShowScullWithEffect allows for.
void WinPanelController::MakeBones() {
  if (pieces.empty()) return;
  auto& engine = engine::Engine::Current();
  engine::Random& random = engine.random();
  const int count = GameManager::Instance().isLowDevice ? kBonesLow : kBones;
  bonesArray.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const auto& which = pieces[static_cast<size_t>(random.Range(0, static_cast<int>(pieces.size())))];
    engine::SceneObject* bone = engine.Instantiate(which, kBonesParking);
    if (!bone) continue;  // a broken template has been reported by Instantiate; the burst is merely thinner
    auto* piece = bone->GetComponent<PieceController>();
    if (!piece) {
      engine::log::Error("win panel: bone template \"{}\" has no PieceController", which.name);
      engine.Destroy(bone);
      continue;
    }
    piece->InitPiece();
    if (auto* sprite = bone->GetComponentInChildren<engine::SpriteRenderer>(true))
      sprite->SetSortingOrder(_tempSortingOrder);
    piece->preBakedVectorOfForce = {random.Range(-6.0f, 6.0f), random.Range(-7.0f, 7.0f)};
    piece->prebakedTorque = random.Range(-0.1f, 0.1f);
    piece->prebakedDeltaPosition = {random.Range(-0.8f, 0.8f), random.Range(-0.8f, 0.8f), 0};
    bone->SetActive(false);
    bonesArray.emplace_back(piece);
  }
}

void WinPanelController::Update() {
  PanelBase::Update();
  // Acts on the release of the pointer; the flag is cleared by the skip, so later releases do
  // nothing here.
  if (_canSkipWinProcess && engine::Engine::Current().input().pointerUp()) SkipCountOut();
}

void WinPanelController::StartSculls() {
  if (!LevelController::levelController) return;
  ShowScullWithEffect(scull1.get());
  if (_scullCount > 1) CallLater("_ShowSecondScull", pauseBeforeScull2, [this] { ShowSecondScull(); });
}

void WinPanelController::ShowSecondScull() {
  ShowScullWithEffect(scull2.get());
  if (_scullCount > 2) CallLater("_ShowThirdScull", pauseBeforeScull3, [this] { ShowThirdScull(); });
}

// The last skull decides about the medal, which brings no bones of its own; a boss level has its
// own pause before it.
void WinPanelController::ShowThirdScull() {
  ShowScullWithEffect(scull3.get());
  if (!_isNeedMedal) return;
  const bool boss = LevelController::levelController && LevelController::levelController->bossLevel;
  CallLater("_ShowMedal", boss ? pauseBeforeMedalBoss : pauseBeforeMedal, [this] { ShowMedal(); });
}

void WinPanelController::ShowScullWithEffect(engine::RectTransform* scull) {
  ShakePanel();
  // The panel shakes even without a skull, but the bones need its position, so none are used up in
  // that case.
  if (!scull) return;
  Show(scull, true);
  const engine::Vec3 at = scull->transform().position();
  const int burst = GameManager::Instance().isLowDevice ? kBonesPerBurstLow : kBonesPerBurst;
  // Each burst takes the next slice of the pool: 0 to 49, 50 to 99, 100 to 149. If only 130 bones
  // were made, the third stops at 129.
  const int end = std::min(bonesPointer + burst, static_cast<int>(bonesArray.size()));
  for (int i = bonesPointer; i < end; ++i) {
    PieceController* piece = bonesArray[static_cast<size_t>(i)].get();
    if (!piece) continue;
    piece->LivePiece();
    engine::SceneObject& bone = piece->object();
    // The bone is switched on and placed before it is pushed, so it flies from the skull and not
    // from the parking place.
    bone.SetActive(true);
    const engine::Vec3 offset = piece->prebakedDeltaPosition;
    bone.transform().SetPosition({at.x + offset.x, at.y + offset.y, bone.transform().position().z});
    // rb is the piece's own body, which InitPiece looks up; read it from the object so a piece whose set-up did
    // not find one still flies when it has a body.
    if (auto* body = bone.GetComponent<engine::Rigidbody2D>()) {
      body->AddImpulse(piece->preBakedVectorOfForce);
      body->AddAngularImpulse(piece->prebakedTorque);
    }
  }
  // Advances by a full burst even if fewer bones were left; a start beyond the end just makes the
  // next loop empty.
  bonesPointer += burst;
}

void WinPanelController::ShowMedal() {
  engine::RectTransform* m = medal.get();
  if (!m) return;
  Show(m, true);
  // The medal starts at ten times scale and drops to its own size in 0.15 s, and the panel shakes
  // as it lands.
  m->transform().SetLocalScale({10, 10, 1});
  engine::Tween::ScaleTo(&m->object(), {_oldMedalScale.x, _oldMedalScale.y, 1}, 0.15f)
      .Name("scaleMedalTween")
      .Ease("easeInOutExpo")
      .OnComplete([this] { ShakePanelMedal(); });
}

void WinPanelController::ShakePanelMedal() {
  if (LevelController::levelController) ShakePanel();
}

void WinPanelController::ShakePanel() {
  if (engine::RectTransform* move = parentForMove.get()) engine::Tween::ShakeRotation(&move->object(), 8.5f, 0.32f);
}

// Safe to call at any stage of the count, since it sets the end state outright: skulls not earned
// are hidden, earned ones shown. Skulls shown this way throw no bones.
void WinPanelController::SkipCountOut() {
  if (engine::AudioSource* source = audioSourceForSounds.get()) source->Stop();
  _canSkipWinProcess = false;
  for (const char* call : kCountOutCalls)
    CancelCalls(call);
  Show(scull1.get(), true);
  Show(scull2.get(), _scullCount >= 2);
  Show(scull3.get(), _scullCount == 3);
  if (_isNeedMedal) {
    if (engine::RectTransform* m = medal.get()) {
      // The tween goes first, or it would keep writing its own scale over the one restored below.
      engine::Tween::StopByName(&m->object(), "scaleMedalTween");
      Show(m, true);
      m->transform().SetLocalScale(_oldMedalScale);
    }
  }
}

void WinPanelController::ShakeNextButton() {
  // Starts at most once, and only for an improved result; the shake loops and keeps going while
  // game time is stopped.
  if (shakingNextLevelButton || !GameManager::Instance().resultWasImproved) return;
  shakingNextLevelButton = true;
  if (engine::SceneObject* button = nextLevelButton.get())
    engine::Tween::ShakeRotation(button, 9, 1).Name("shakePlusTween").Loop().IgnoreTimeScale();
}

// Lets one press through for all three buttons: the first clears canInteract and plays the click.
// It also checks that the level exists, which ResetPressed relies on when it uses levelController
// directly.
bool WinPanelController::TakeInteraction() {
  if (!LevelController::levelController || !canInteract) return false;
  canInteract = false;
  if (InitGame* root = InitGame::Instance.get()) root->PlayUISound(UISoundType::ButtonClick);
  return true;
}

void WinPanelController::ResetPressed() {
  if (!TakeInteraction()) return;
  LevelController::levelController->ResetLevelHandlerFromWinScreen();
  engine::Engine::Current().Destroy(this);
}

void WinPanelController::BackToTheLevelsPressed() {
  if (!TakeInteraction()) return;
  // Posted before the component is destroyed, because the panel's object is passed as the sender.
  NotificationCenter::getI().postNotification(Constants::BACK_TO_LEVEL_SELECTOR_FROM_LEVEL, &object());
  engine::Engine::Current().Destroy(this);
}

void WinPanelController::NextLevelPressed() {
  if (!TakeInteraction()) return;
  // Only this exit settles the count first, so the jingle is silent and no skull is still due when
  // the next level is requested.
  SkipCountOut();
  NotificationCenter::getI().postNotification(Constants::NEXT_LEVEL_NOTIFY, &object());
  engine::Engine::Current().Destroy(this);
}

}  // namespace game
