/*
 * Carries a scene change behind a cover and its label. FadeIn makes both transparent and starts a
 * routine that raises their alpha once a frame, loads the scene and, if asked, calls FadeOut.
 * FadeOut starts a second routine that lowers the alpha and finally disables both.
 */
#include "game/shell/loading_screen_controller.h"

#include "engine/core/scene_object.h"
#include "game/localization/ui_text_localizator.h"
#include "game/shell/constants.h"
#include "game/shell/services.h"

namespace game {

engine::Ref<LoadingScreenController> LoadingScreenController::Instance;

namespace {
// Ten steps of 0.1 must read as fully covered: float sums fall just short of 1.
constexpr float kAlphaTolerance = 1e-4f;
}  // namespace

void LoadingScreenController::Awake() {
  Instance = this;
  if (engine::Image* bg = background.get()) {
    // Black is set only here; the fades change nothing but alpha.
    bg->SetColor({0, 0, 0, 0});
    bg->SetEnabled(false);
  }
  if (engine::Text* text = label.get()) {
    text->SetAlpha(0);
    text->SetEnabled(false);
  }
}

void LoadingScreenController::Start() {
  LocalizeLabel();
}

void LoadingScreenController::LocalizeLabel() {
  if (engine::Text* text = label.get()) {
    if (auto* localizator = text->object().GetComponent<UITextLocalizator>()) localizator->Localize();
  }
}

void LoadingScreenController::FadeIn(const std::string& sceneName, bool fadeOut, bool withLabel) {
  // Otherwise an older fade would go on stepping the same alpha and could load a scene as well.
  StopAllRoutines();
  // Kept in a member because the routine reads it frames later, when the caller's string may be
  // gone.
  tempSceneName = sceneName;
  if (engine::Text* text = label.get()) {
    text->SetEnabled(withLabel);
    text->SetAlpha(0);
  }
  if (engine::Image* bg = background.get()) {
    bg->SetEnabled(true);
    bg->SetAlpha(0);
  }
  LocalizeLabel();  // follows a language change made since the last fade
  StartRoutine(FadeInRoutine(fadeOut), "FadeIn");
}

engine::Routine LoadingScreenController::FadeInRoutine(bool fadeOut) {
  // Without a background the loop is skipped and the scene still loads.
  while (background && background->alpha() < 1 - kAlphaTolerance) {
    background->SetAlpha(background->alpha() + Constants::FADE_SPEED);
    if (engine::Text* text = label.get()) text->SetAlpha(text->alpha() + Constants::FADE_SPEED);
    co_await engine::NextFrame{};
  }
  co_await engine::NextFrame{};
  Scenes().Load(tempSceneName);
  co_await engine::NextFrame{};
  if (fadeOut) FadeOut();
}

void LoadingScreenController::FadeOut() {
  if (engine::Text* text = label.get()) text->SetAlpha(1);
  if (engine::Image* bg = background.get()) bg->SetAlpha(1);
  StartRoutine(FadeOutRoutine(), "FadeOut");
}

engine::Routine LoadingScreenController::FadeOutRoutine() {
  while (background && background->alpha() > kAlphaTolerance) {
    background->SetAlpha(background->alpha() - Constants::FADE_SPEED);
    // The label fades faster than the cover: from 1 it passes 0.7, 0.4 and 0.1, and is spent on
    // the fourth step.
    if (engine::Text* text = label.get()) text->SetAlpha(text->alpha() - 0.3f);
    co_await engine::NextFrame{};
  }
  if (engine::Image* bg = background.get()) bg->SetEnabled(false);
  if (engine::Text* text = label.get()) text->SetEnabled(false);
}

}  // namespace game
