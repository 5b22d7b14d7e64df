/*
 * Turns a language file into a lookup table and decides which language to load. ChooseLanguage
 * settles on a language, whose name becomes the resource path in LoadLanguage; the text found
 * there goes to LocalizationTable::Parse, which walks the XML and fills the map. Find and Get then
 * serve lookups from that map. Failures are logged and replaced by a default at the level where
 * they occur, be it a number, an entry or a whole file.
 */
#include "game/localization/localization.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include <pugixml.hpp>

#include "engine/core/log.h"
#include "engine/io/resources.h"

namespace game {

namespace {

// The position of a name is its LanguagesList value: LanguageName indexes with it and
// LanguageFromName casts it back, so both lists must change together.
constexpr std::array<std::string_view, kLanguageCount> kLanguageNames = {
    "English",
    "Russian",
    "German",
    "French",
    "Spanish",
    "Italian",
    "Japanese",
    "Korean",
    "ChineseSimplified",
    "ChineseTraditional",
    "Dutch",
    "Turkish",
    "Portuguese",
};

constexpr std::string_view kLineBreakMarker = "jopajopa";

std::string ReplaceLineBreaks(std::string text) {
  // After a replacement the newline sits at pos, so the search resumes just past it. With the
  // marker between "A" and "B", pos is 1 and the result is "A", a newline, "B".
  for (size_t pos = text.find(kLineBreakMarker); pos != std::string::npos;
       pos = text.find(kLineBreakMarker, pos + 1)) {
    text.replace(pos, kLineBreakMarker.size(), "\n");
  }
  return text;
}

// A decimal number with a point, as the language files write it; nullopt when the text is not one. from_chars
// reads the same in every locale, unlike strtof and friends, which would take "1.5" for 1 under a
// comma-decimal locale.
std::optional<float> ParseInvariantFloat(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && isSpace(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back()))
    text.remove_suffix(1);
  // from_chars rejects a leading plus sign, so "+1.5" is reduced to "1.5" first; a lone "+"
  // becomes empty and is refused below.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  float value = 0.0f;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed: "1,5" stops at the comma and gives nullopt. The finite check
  // is needed because from_chars also accepts "inf" and "nan".
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

size_t LineOf(std::string_view text, ptrdiff_t offset) {
  if (offset < 0) return 0;
  const auto end = text.begin() + std::min<ptrdiff_t>(offset, static_cast<ptrdiff_t>(text.size()));
  return 1 + static_cast<size_t>(std::count(text.begin(), end, '\n'));
}

}  // namespace

std::string_view LanguageName(LanguagesList language) {
  const auto index = static_cast<size_t>(language);
  // A negative value becomes a huge size_t in the cast, so this one comparison catches both ends
  // and falls back to English.
  return index < kLanguageNames.size() ? kLanguageNames[index] : kLanguageNames[0];
}

std::optional<LanguagesList> LanguageFromName(std::string_view name) {
  for (size_t i = 0; i < kLanguageNames.size(); ++i) {
    if (kLanguageNames[i] == name) return static_cast<LanguagesList>(i);
  }
  return std::nullopt;
}

std::optional<LanguagesList> LanguageFromIndex(int index) {
  if (index < 0 || index >= kLanguageCount) return std::nullopt;
  return static_cast<LanguagesList>(index);
}

// A stored index such as 13 is logged and then treated as if nothing were stored.
LanguagesList ChooseLanguage(std::optional<int> storedIndex, std::string_view systemLanguage) {
  if (storedIndex) {
    if (auto stored = LanguageFromIndex(*storedIndex)) return *stored;
    engine::log::Error("stored language index {} is not a language of the game; following the system language",
                       *storedIndex);
  }
  return LanguageFromName(systemLanguage).value_or(LanguagesList::English);
}

bool LocalizationTable::Parse(std::string_view xml, std::string_view source) {
  // Clearing before parsing is what leaves the table empty on failure, with no entries from an
  // earlier language.
  items_.clear();
  pugi::xml_document doc;
  // load_buffer parses its own copy, so xml stays intact for counting lines by offset.
  const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  if (!parsed) {
    engine::log::Error("{}: not a readable language file (line {}: {}); no texts loaded", source,
                       LineOf(xml, parsed.offset), parsed.description());
    return false;
  }

  struct Walker : pugi::xml_tree_walker {
    LocalizationTable* table;
    std::string_view xml, source;
    size_t entryNumber = 0;

    // Returning false would end the whole traversal, so bad entries also return true and the walk
    // goes on to the next node.
    bool for_each(pugi::xml_node& node) override {
      if (node.type() != pugi::node_element || std::strcmp(node.name(), "loc") != 0) return true;
      // Counted before the checks, so skipped entries keep their number and the log matches the
      // position in the document.
      ++entryNumber;
      const size_t line = LineOf(xml, node.offset_debug());
      const pugi::xml_attribute name = node.attribute("name");
      const pugi::xml_attribute text = node.attribute("text");
      if (!name || name.value()[0] == '\0') {
        engine::log::Error("{}: entry {} (line {}) has no \"name\"; skipped", source, entryNumber, line);
        return true;
      }
      // Only a missing attribute is refused; an empty text is a valid entry and shows as blank.
      if (!text) {
        engine::log::Error("{}: entry \"{}\" (line {}) has no \"text\"; skipped", source, name.value(), line);
        return true;
      }
      float lineSpacing = 0.0f;
      if (const pugi::xml_attribute space = node.attribute("lineSpace")) {
        if (auto parsedSpace = ParseInvariantFloat(space.value())) {
          lineSpacing = *parsedSpace;
        } else {
          engine::log::Error("{}: entry \"{}\" (line {}) has lineSpace \"{}\", which is not a number; using 0",
                             source, name.value(), line, space.value());
        }
      }
      // Tests presence, not value: arial="false" also selects the alternative font.
      const bool arial = static_cast<bool>(node.attribute("arial"));
      auto [it, added] = table->items_.try_emplace(name.value(), ReplaceLineBreaks(text.value()), lineSpacing, arial);
      if (!added) {
        engine::log::Error("{}: entry \"{}\" (line {}) repeats an earlier key; the first one is kept", source,
                           name.value(), line);
      }
      return true;
    }
  } walker;
  walker.table = this;
  walker.xml = xml;
  walker.source = source;
  doc.traverse(walker);
  return true;
}

const LocalizationItem* LocalizationTable::Find(std::string_view key) const {
  // The map's transparent comparator allows a search by string_view without building a
  // std::string.
  auto it = items_.find(key);
  return it == items_.end() ? nullptr : &it->second;
}

// Returns a copy, so unlike the pointer from Find the result stays usable after the table is
// replaced.
LocalizationItem LocalizationTable::Get(std::string_view key) const {
  if (const LocalizationItem* item = Find(key)) return *item;
  return LocalizationItem(std::string(key), 0.0f, false);
}

LoadedLanguage LoadLanguage(const engine::Resources& resources, std::string_view language) {
  auto loadOne = [&](std::string_view name, LocalizationTable& table) {
    const std::string path = "localization/" + std::string(name);
    const std::optional<std::string> text = resources.LoadText(path);
    if (!text) {
      engine::log::Error("language file \"{}\" is missing from the content", path);
      return false;
    }
    return table.Parse(*text, path);
  };

  LoadedLanguage loaded;
  loaded.language = std::string(language);
  if (loadOne(language, loaded.table)) return loaded;

  const std::string_view english = LanguageName(LanguagesList::English);
  // Set before the English attempt, so the result names English even when that file fails too and
  // the table stays empty. If English was the language requested, it is not tried a second time.
  loaded.language = std::string(english);
  if (language != english) {
    engine::log::Error("showing English instead of {}", language);
    loadOne(english, loaded.table);
  }
  return loaded;
}

}  // namespace game
