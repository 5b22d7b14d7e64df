/*
 * Connects the game to the engine and to the program that runs it. RegisterComponents fills the
 * registry with the component kinds and must run before StartRun, because loading a scene needs
 * the kinds it names. StartRun sets the run's static flags, loads the first scene and then makes
 * sure the game manager exists. RunSummary reads the manager and the current level, if there are
 * any, into JSON.
 */
#include "game/game.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"
#include "game/actors/actor_components.h"
#include "game/actors/character_components.h"
#include "game/actors/destroyable_components.h"
#include "game/actors/hazard_components.h"
#include "game/actors/mechanism_components.h"
#include "game/actors/monster_components.h"
#include "game/clips/clip_components.h"
#include "game/clips/clip_playback_components.h"
#include "game/decor/decor_components.h"
#include "game/environment/environment_components.h"
#include "game/level/cannon_components.h"
#include "game/level/level_components.h"
#include "game/level/level_controller.h"
#include "game/localization/localization.h"
#include "game/localization/ui_text_localizator.h"
#include "game/menus/level_menu_components.h"
#include "game/menus/level_selector_controller.h"
#include "game/menus/main_menu_components.h"
#include "game/menus/message_box_controller.h"
#include "game/menus/options_components.h"
#include "game/menus/panel_base.h"
#include "game/menus/room_selector_controller.h"
#include "game/menus/selector_components.h"
#include "game/shell/consent_text_controller.h"
#include "game/shell/fade_container_script.h"
#include "game/shell/game_manager.h"
#include "game/shell/gdpr.h"
#include "game/shell/init_game.h"
#include "game/shell/loading_screen_controller.h"
#include "game/shell/loop_sound_script.h"
#include "game/shell/quorvane_logo.h"
#include "game/shell/screen_components.h"
#include "game/shell/statics.h"

namespace game {

// The strings are the keys under which kinds, fields and methods are found, so renaming a C++
// member leaves its key alone, while changing a string cuts off the content that uses it, odd
// spellings included. Order matters too: a kind named in Inherit has to be registered before the
// kind that inherits from it.
void RegisterComponents(engine::ComponentRegistry& registry) {
  // The game's statics belong to one run; a later engine in the same process (the tests) starts from scratch.
  ResetStaticsWhenTheEngineEnds();
  RegisterActorComponents(registry);
  // The clip kinds go in ahead of the level kinds: RegisterCannonComponents looks up MovieClipBase
  // and dereferences the result, so that kind must be present by then.
  RegisterClipComponents(registry);
  RegisterClipPlaybackComponents(registry);
  // The snapshots come in pairs, one plain and one for the paused game, except AllOffSnapshot,
  // which stands alone. A new sound combination needs both of its entries here to be settable from
  // content.
  registry.Register<InitGame>("InitGame")
      .Field("loadingScreenController", &InitGame::loadingScreenController)
      .Field("buildSettings", &InitGame::buildSettings)
      .Field("musicAS", &InitGame::musicAS)
      .Field("uiSoundsAS", &InitGame::uiSoundsAS)
      .Field("musicAudioClips", &InitGame::musicAudioClips)
      .Field("uiAudioClips", &InitGame::uiAudioClips)
      .Field("allEnableSnapshot", &InitGame::allEnableSnapshot)
      .Field("allEnablePausedSnapshot", &InitGame::allEnablePausedSnapshot)
      .Field("UIOnGameOnMusicOffSnapshot", &InitGame::UIOnGameOnMusicOffSnapshot)
      .Field("UIOnGameOnMusicOffPausedSnapshot", &InitGame::UIOnGameOnMusicOffPausedSnapshot)
      .Field("UIOnGameOffMusicOnSnapshot", &InitGame::UIOnGameOffMusicOnSnapshot)
      .Field("UIOnGameOffMusicOnPausedSnapshot", &InitGame::UIOnGameOffMusicOnPausedSnapshot)
      .Field("AllOffSnapshot", &InitGame::AllOffSnapshot);
  registry.Register<LoadingScreenController>("LoadingScreenController")
      .Field("background", &LoadingScreenController::background)
      .Field("label", &LoadingScreenController::label);
  // Registered without fields or methods: content can attach the kind but has no key here to set
  // anything on it.
  registry.Register<UITextLocalizator>("UITextLocalizator");
  // The two field keys start with an underscore although the C++ members do not. The key is what
  // counts for content, so the two spellings must not be evened out on one side.
  registry.Register<GDPR>("GDPR")
      .Field("_consentTextController", &GDPR::consentTextController)
      .Field("_languageButton", &GDPR::languageButton)
      .Method("OkPressedHandler", &GDPR::OkPressedHandler);
  // The keys are mixed: "_text" carries an underscore its member lacks, while
  // secondPrivacyPolicyAddress is spelled the same on both sides.
  registry.Register<ConsentTextController>("ConsentTextController")
      .Field("_text", &ConsentTextController::text)
      .Field("secondPrivacyPolicyAddress", &ConsentTextController::secondPrivacyPolicyAddress);
  registry.Register<LinkOpener>("LinkOpener")
      .Field("textComp", &LinkOpener::textComp)
      .Field("consentTextController", &LinkOpener::consentTextController);
  // Method entries make a member function reachable by its name, so GoToMainMenu and PlayAnimation
  // may have users that a search for C++ calls does not find.
  registry.Register<QuorvaneLogo>("QuorvaneLogo")
      .Field("logo", &QuorvaneLogo::logo)
      .Field("animationState", &QuorvaneLogo::animationState)
      .Method("GoToMainMenu", &QuorvaneLogo::GoToMainMenu)
      .Method("PlayAnimation", &QuorvaneLogo::PlayAnimation);
  registry.Register<FadeContainerScript>("FadeContainerScript")
      .Field("fadeType", &FadeContainerScript::fadeType)
      .Field("fadeSpeed", &FadeContainerScript::fadeSpeed)
      .Field("notifyMessage", &FadeContainerScript::notifyMessage)
      .Method("SwitchChilds", &FadeContainerScript::SwitchChilds);
  registry.Register<LoopSoundScript>("LoopSoundScript")
      .Field("audioSourceLoop", &LoopSoundScript::audioSourceLoop)
      .Method("StartLoop", &LoopSoundScript::StartLoop)
      .Method("StopLoop", &LoopSoundScript::StopLoop);
  registry.Register<XPhoneShifter>("XPhoneShifter")
      .Field("shiftX", &XPhoneShifter::shiftX)
      .Field("shiftY", &XPhoneShifter::shiftY);
  registry.Register<RotateIndicator>("RotateIndicator").Field("speed", &RotateIndicator::speed);
  registry.Register<SetCanvasToMainCamera>("SetCanvasToMainCamera");
  registry.Register<LowDevicesDisabler>("LowDevicesDisabler");
  registry.Register<Vesrion>("Vesrion");
  registry.Register<SelfDestroyDebugButton>("SelfDestroyDebugButton");
  // The type is kept because MessageBoxController inherits from it below. That Inherit call runs
  // after another kind has been added, so the reference has to stay valid while the registry
  // grows.
  const engine::ComponentType& panel =
      registry.Register<PanelBase>("PanelBase")
          .Field("parentsWithButtns", &PanelBase::parentsWithButtns)
          .Field("parentForMove", &PanelBase::parentForMove)
          .Field("backPanel", &PanelBase::backPanel)
          .Field("shouldDropDown", &PanelBase::shouldDropDown)
          .Field("shouldBeDestroyedWhenDropUp", &PanelBase::shouldBeDestroyedWhenDropUp)
          .type();
  // Inherit(panel) brings in the PanelBase fields, so only what the message box adds is listed;
  // repeating a panel field here would give it two entries.
  registry.Register<MessageBoxController>("MessageBoxController")
      .Inherit(panel)
      .Field("messageText", &MessageBoxController::messageText)
      .Field("destroyBoxWhenClose", &MessageBoxController::destroyBoxWhenClose)
      .Method("CloseMessageBox", &MessageBoxController::CloseMessageBox);
  // Level play: the kinds register after the clip bases they derive from.
  RegisterLevelComponents(registry);
  RegisterCannonComponents(registry);
  RegisterMonsterComponents(registry);
  RegisterDestroyableComponents(registry);
  RegisterHazardComponents(registry);
  RegisterMechanismComponents(registry);
  RegisterCharacterComponents(registry);
  RegisterLevelMenuComponents(registry);
  RegisterSelectorComponents(registry);
  RegisterMainMenuComponents(registry);
  RegisterOptionsComponents(registry);
  RegisterEnvironmentComponents(registry);
  RegisterDecorComponents(registry);
}

// The named scene is optional; without one the run begins in the first scene of the build list.
bool StartRun(engine::Engine& engine, const RunOptions& options, const std::optional<std::string>& scene) {
  // Both flags are set before the scene loads, so components that start with it already see this
  // run's values. They are static and are written on every run, so a value from an earlier run
  // does not linger.
  InitGame::DEBUG = options.debug;
  InitGame::forcePrisonBuild = options.prisonBuild;
  auto& scenes = engine.scenes();
  // The argument of value_or is evaluated even when a scene is named, so the build list must hold
  // at least one scene in either case.
  const std::string first = scene.value_or(scenes.buildScenes().front().name);
  // On failure it returns before the game manager is touched, so no manager is created for a run
  // that has no scene.
  if (!scenes.LoadNow(first)) return false;
  // Every screen of the game reaches the game manager; a run that begins outside the boot scene gets its root
  // object this way (the manager brings in the boot scene, then this scene again).
  GameManager::Instance();
  return true;
}

// Reads state without creating it: inited is tested before Instance(), so asking for a summary
// early reports "STARTING" instead of bringing a manager in.
nlohmann::json RunSummary() {
  nlohmann::json out;
  out["gameState"] = GameManager::inited ? GameStateName(GameManager::Instance().gameState) : "STARTING";
  // The three level keys are present only while a level controller exists. A reader has to test
  // for them, since their absence means no level, not a lost one.
  if (const LevelController* level = LevelController::levelController.get()) {
    out["won"] = level->IsLevelPassed();
    out["bombsFired"] = level->GetShotedBombs();
    // Two deaths in one step can take the count below zero; no monster is left then.
    out["monstersLeft"] = std::max(0, level->totalMonsters());
  }
  return out;
}

}  // namespace game
