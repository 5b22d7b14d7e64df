// The process-wide language table and its way into the running engine. Kept apart from localization.cpp so
// that the file format and the language choice can be tested without an engine.
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/io/key_value_store.h"
#include "game/localization/localization.h"
#include "game/shell/constants.h"

namespace game::Utils {

namespace {

struct LocalizationData {
  std::optional<LocalizationTable> table;  // nullopt until the first load
  std::string appLanguage;
};

LocalizationData& Data() {
  static LocalizationData data;
  return data;
}

}  // namespace

void LoadLocalizationData() {
  if (!engine::Engine::exists()) {
    engine::log::WarnOnce("localization asked for before the engine runs; texts show their keys");
    return;
  }
  engine::Engine& engine = engine::Engine::Current();
  const engine::KeyValueStore& store = engine.store();
  std::optional<int> stored;
  if (store.HasKey(Constants::LANGUAGE_CHOOSEN_KEY)) stored = store.GetInt(Constants::LANGUAGE_CHOOSEN_KEY);
  InitLocalizationData(LanguageName(ChooseLanguage(stored, engine.app().systemLanguage())));
}

void InitLocalizationData(std::string_view language) {
  LocalizationData& data = Data();
  if (!engine::Engine::exists()) {
    engine::log::WarnOnce("a language was asked for before the engine runs; texts show their keys");
    return;
  }
  LoadedLanguage loaded = LoadLanguage(engine::Engine::Current().resources(), language);
  data.table = std::move(loaded.table);
  data.appLanguage = std::move(loaded.language);
}

void ResetLocalizationData() {
  Data() = {};
}

LocalizationItem GetLocalizedString(std::string_view key) {
  LocalizationData& data = Data();
  if (!data.table) LoadLocalizationData();
  if (!data.table) return LocalizationItem(std::string(key), 0.0f, false);
  return data.table->Get(key);
}

const std::string& appLanguage() {
  return Data().appLanguage;
}

}  // namespace game::Utils
