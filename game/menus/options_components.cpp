/*
 * Makes the options panel and the language button known to the component registry, binding names
 * to their fields and handlers. Each string must match what the scene data uses, whatever its
 * spelling.
 */
#include "game/menus/options_components.h"

#include "engine/scene/component_registry.h"
#include "game/menus/language_button.h"
#include "game/menus/options_controller.h"
#include "game/menus/panel_base.h"

namespace game {

void RegisterOptionsComponents(engine::ComponentRegistry& registry) {
  // The result is dereferenced unchecked, so PanelBase must already be registered when this runs.
  const engine::ComponentType& panel = *registry.FindFor<PanelBase>();

  // Inheriting brings in the base panel's registration, so only the panel's own members are
  // listed.
  registry.Register<OptionsController>("OptionsController")
      .Inherit(panel)
      .Field("musicButton", &OptionsController::musicButton)
      .Field("soundButton", &OptionsController::soundButton)
      .Field("_email", &OptionsController::_email)
      .Method("MusicSwitch", &OptionsController::MusicSwitch)
      .Method("SoundSwitch", &OptionsController::SoundSwitch)
      .Method("Mailto", &OptionsController::Mailto)
      .Method("CloseOptions", &OptionsController::CloseOptions)
      .Method("BackPuttonPressed", &OptionsController::BackPuttonPressed);

  registry.Register<LanguageButton>("LanguageButton")
      .Field("_flags", &LanguageButton::_flags)
      .Field("_text", &LanguageButton::_text)
      .Method("ChangeLanguage", &LanguageButton::ChangeLanguage);
}

}  // namespace game
