#pragma once
// Every text the player reads, by key, from one language file chosen at start-up.
//
// A language file is the text resource "localization/<language name>": an XML document in which every "loc"
// element, at any depth and in document order, is one entry with the attributes "name" (the key), "text" (the
// string; each "jopajopa" in it is a line break), optional "lineSpace" (a decimal number written with a
// point, read the same whatever the process locale is; absent means 0: keep the label's own spacing) and
// optional "arial" (present at all: show the entry in the alternative font). Other elements and attributes
// are ignored.
//
// Bad data never stops the game: an entry without a key or text is skipped, a "lineSpace" that is not a
// number gives 0, and each is logged naming the file and the entry. A language whose file is missing or
// cannot be read falls back to English; with no readable English either, the table is empty and every lookup
// shows its key. A missing translation always shows its key. Main thread only; the table is replaced whole
// when the language changes, so never keep a pointer into it across a language change.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {
class Resources;
}

namespace game {

// The languages, in the order of the stored "LANGUAGE_CHOOSEN_KEY" index: never reorder. A member's name is
// both its file's name and the name the platform gives that system language.
enum class LanguagesList : int {
  English,
  Russian,
  German,
  French,
  Spanish,
  Italian,
  Japanese,
  Korean,
  ChineseSimplified,
  ChineseTraditional,
  Dutch,
  Turkish,
  Portuguese,
};
inline constexpr int kLanguageCount = 13;

std::string_view LanguageName(LanguagesList language);
// The member of that exact name (case-sensitive), or nullopt.
std::optional<LanguagesList> LanguageFromName(std::string_view name);
// The member at that stored index, or nullopt outside 0..12.
std::optional<LanguagesList> LanguageFromIndex(int index);

// The language to load: the stored choice when there is a valid one, else the system language when the game
// has it, else English (a system language outside the list, such as a generic "Chinese", gives English).
LanguagesList ChooseLanguage(std::optional<int> storedIndex, std::string_view systemLanguage);

// One entry of a language file.
struct LocalizationItem {
  LocalizationItem() = default;
  LocalizationItem(std::string pText, float pLineSpace, bool pArial)
      : text(std::move(pText)), lineSpacing(pLineSpace), arial(pArial) {}

  std::string text;
  float lineSpacing = 0.0f;  // 0: keep the label's own spacing
  bool arial = false;        // show the text in the alternative font
};

// The entries of one language file.
class LocalizationTable {
 public:
  // Replaces the table with the entries of one XML document; `source` names the document in error lines.
  // Returns false, leaving the table empty, when the document cannot be parsed at all; bad entries are
  // skipped and logged.
  bool Parse(std::string_view xml, std::string_view source);

  // The entry of the key, or nullptr.
  const LocalizationItem* Find(std::string_view key) const;
  // The entry of the key, or one whose text is the key itself (spacing 0, regular font).
  LocalizationItem Get(std::string_view key) const;
  size_t size() const { return items_.size(); }

 private:
  std::map<std::string, LocalizationItem, std::less<>> items_;
};

// A loaded language: its table and the name of the language whose file it came from.
struct LoadedLanguage {
  LocalizationTable table;
  std::string language;
};

// Loads "localization/<language>", or English when that file is missing or unreadable (logged, naming the
// resource).
LoadedLanguage LoadLanguage(const engine::Resources& resources, std::string_view language);

// The game's language table, process-wide. These reach the running engine (the store for the stored choice,
// the content, the system language) and so need one.
namespace Utils {

// Chooses the language (stored choice, else system language, else English) and loads it.
void LoadLocalizationData();
// Loads the named language; the language button calls it directly.
void InitLocalizationData(std::string_view language);
// Forgets the loaded language, so the next engine in the process loads its own (called when an engine ends).
void ResetLocalizationData();
// The entry of the key, loading first if nothing is loaded; a missing entry shows its key.
LocalizationItem GetLocalizedString(std::string_view key);
// The name of the language whose file is loaded ("" before the first load).
const std::string& appLanguage();

}  // namespace Utils
}  // namespace game
