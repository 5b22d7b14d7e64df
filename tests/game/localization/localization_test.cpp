/*
 * Checks how language files become a lookup table, how the language to load is picked, and whether
 * the shipped texts fit the code that shows them. The table tests parse small inline documents and
 * read the entries back through Find, which gives null for an absent key, and Get, which gives the
 * key itself. The language tests go one level up: a stored index or system name becomes a
 * language, whose name selects the file to load, with English as the fallback. The content tests
 * then run the same loading on the real files. Errors are part of the contract, so a LogCapture is
 * created before the call whose messages are checked.
 */
#include "game/localization/localization.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/io/resources.h"
#include "tests/game/log_capture.h"

namespace game {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

// The document holds one oddity per entry. The marker jopajopa stands for a line break, so
// "jopajopaajopajopajopajopab" reads as break, a, break, break, b. The arial attribute counts by
// its presence alone: both an empty value and "false" turn it on.
TEST(LocalizationTable, ReadsEveryLocElementAtAnyDepthWithItsAttributes) {
  test::LogCapture log;
  LocalizationTable table;
  ASSERT_TRUE(table.Parse(R"(<?xml version="1.0"?>
<root>
  <loc name="tap" text="Tap tojopajopastart"/>
  <group><deeper><loc name="deep" text="found"/></deeper></group>
  <loc name="breaks" text="jopajopaajopajopajopajopab"/>
  <loc name="arialEmpty" text="x" arial=""/>
  <loc name="arialAnyValue" text="x" arial="false"/>
  <loc name="plain" text="x"/>
  <loc name="spacing" text="x" lineSpace="1.25"/>
  <loc name="spacingNegative" text="x" lineSpace="-0.5"/>
  <loc name="spacingPadded" text="x" lineSpace=" +0.75 "/>
  <loc name="emptyText" text=""/>
  <loc name="markup" text="a &lt;color=#878fff&gt;b&lt;/color&gt; &amp; c" extra="ignored"/>
  <notloc name="ignored" text="x"/>
  <Loc name="caseMatters" text="x"/>
</root>)",
                          "inline"));
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();

  // What one entry must hold after parsing. An entry without lineSpace has spacing 0, and one
  // without arial has false.
  struct Expected {
    const char* key;
    const char* text;
    float lineSpacing;
    bool arial;
  };
  const std::vector<Expected> expected = {
      {"tap", "Tap to\nstart", 0.0f, false},
      {"deep", "found", 0.0f, false},
      {"breaks", "\na\n\nb", 0.0f, false},
      {"arialEmpty", "x", 0.0f, true},
      {"arialAnyValue", "x", 0.0f, true},
      {"plain", "x", 0.0f, false},
      {"spacing", "x", 1.25f, false},
      {"spacingNegative", "x", -0.5f, false},
      {"spacingPadded", "x", 0.75f, false},
      {"emptyText", "", 0.0f, false},
      {"markup", "a <color=#878fff>b</color> & c", 0.0f, false},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.key);
    const LocalizationItem* item = table.Find(e.key);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, e.text);
    // Exact comparison is fine here, since 1.25, -0.5 and 0.75 have exact binary forms.
    EXPECT_EQ(item->lineSpacing, e.lineSpacing);
    EXPECT_EQ(item->arial, e.arial);
  }
  // Eleven entries are expected. The notloc and Loc elements would make it thirteen if names were
  // matched loosely or without regard to case.
  EXPECT_EQ(table.size(), expected.size()) << "only elements named exactly \"loc\" are entries";
}

TEST(LocalizationTable, AMissingKeyShowsTheKeyItself) {
  LocalizationTable table;
  ASSERT_TRUE(table.Parse(R"(<r><loc name="_loc_a" text="A" lineSpace="2" arial=""/></r>)", "inline"));
  EXPECT_EQ(table.Find("_loc_absent"), nullptr);
  // Find reports absence with null, while Get makes up an item: the key as text, with default
  // spacing and font. A missing text therefore shows on screen as its key.
  const LocalizationItem missing = table.Get("_loc_absent");
  EXPECT_EQ(missing.text, "_loc_absent");
  EXPECT_EQ(missing.lineSpacing, 0.0f);
  EXPECT_FALSE(missing.arial);
  EXPECT_EQ(table.Get("_loc_a").text, "A");
}

// Ten elements go in and six entries come out. Three lack a usable key or text and are dropped, as
// is the second "twice"; the four with a bad lineSpace stay with spacing 0. That makes 3 + 4 + 1 =
// 8 messages.
TEST(LocalizationTable, BadEntriesAreSkippedOrDefaultedAndNamedInTheLog) {
  test::LogCapture log;
  LocalizationTable table;
  ASSERT_TRUE(table.Parse(R"(<r>
<loc text="no key"/>
<loc name="" text="empty key"/>
<loc name="noText"/>
<loc name="comma" text="c" lineSpace="1,5"/>
<loc name="word" text="w" lineSpace="wide"/>
<loc name="blank" text="b" lineSpace=""/>
<loc name="infinite" text="i" lineSpace="inf"/>
<loc name="twice" text="first"/>
<loc name="twice" text="second"/>
<loc name="good" text="g"/>
</r>)",
                          "localization/Test"));
  EXPECT_EQ(table.Find("noText"), nullptr);
  EXPECT_EQ(table.Find(""), nullptr);
  for (const char* key : {"comma", "word", "blank", "infinite"}) {
    SCOPED_TRACE(key);
    ASSERT_NE(table.Find(key), nullptr) << "a bad spacing keeps the entry";
    EXPECT_EQ(table.Find(key)->lineSpacing, 0.0f);
  }
  // The first entry wins on a duplicate key, and the later one is only reported.
  EXPECT_EQ(table.Get("twice").text, "first");
  EXPECT_EQ(table.Get("good").text, "g");
  EXPECT_EQ(table.size(), 6u);

  const std::vector<std::string>& errors = log.errors();
  // Asserted rather than expected, because the fixed indices below would read past the end of a
  // shorter list.
  ASSERT_EQ(errors.size(), 8u);
  for (const std::string& e : errors)
    EXPECT_THAT(e, HasSubstr("localization/Test")) << "names the file";
  EXPECT_THAT(errors[0], AllOf(HasSubstr("entry 1"), HasSubstr("line 2"), HasSubstr("\"name\"")));
  EXPECT_THAT(errors[2], AllOf(HasSubstr("noText"), HasSubstr("line 4"), HasSubstr("\"text\"")));
  EXPECT_THAT(errors[3], AllOf(HasSubstr("comma"), HasSubstr("1,5")));
  EXPECT_THAT(errors[7], AllOf(HasSubstr("twice"), HasSubstr("line 10")));
}

TEST(LocalizationTable, AnUnreadableDocumentLeavesTheTableEmpty) {
  test::LogCapture log;
  LocalizationTable table;
  ASSERT_TRUE(table.Parse(R"(<r><loc name="old" text="from before"/></r>)", "first"));
  EXPECT_FALSE(table.Parse("<r>\n<loc name=\"a\" text=\"A\">\n</r>", "localization/Cut"));
  EXPECT_EQ(table.size(), 0u) << "nothing of the earlier language survives a failed load";
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_THAT(log.errors()[0], AllOf(HasSubstr("localization/Cut"), HasSubstr("line 3")));
}

// Language files are written with a decimal point everywhere; the C library's number parsing follows the
// process locale and would read "1.5" as 1 under a comma-decimal one.
TEST(LocalizationTable, LineSpaceReadsTheSameUnderACommaDecimalLocale) {
  // Copied into a string at once, since the pointer setlocale returns may be overwritten by the
  // next call.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  const char* found = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "nl_NL.UTF-8"}) {
    // A successful call has already switched the locale, so the loop stops there and leaves it
    // active. A failed call changes nothing, which is why the skip below needs no restoring.
    if (std::setlocale(LC_NUMERIC, name) != nullptr) {
      found = name;
      break;
    }
  }
  if (found == nullptr) GTEST_SKIP() << "no comma-decimal locale is installed on this machine";
  // The locale belongs to the whole process. Restoring it in a destructor also covers the early
  // return of a failed ASSERT, so later tests do not inherit the comma.
  struct Restore {
    std::string locale;
    ~Restore() { std::setlocale(LC_NUMERIC, locale.c_str()); }
  } restore{previous};
  // Proves that the chosen locale really changes C number parsing. Without that the check below
  // would pass whatever function the table used.
  ASSERT_NE(std::strtof("1.5", nullptr), 1.5f) << found << " should read numbers with a comma";

  LocalizationTable table;
  ASSERT_TRUE(table.Parse(R"(<r><loc name="a" text="x" lineSpace="1.5"/></r>)", "inline"));
  EXPECT_EQ(table.Get("a").lineSpacing, 1.5f);
}

// The stored index comes first, then the system name, then English. Having nothing stored differs
// from storing 0, which is a real choice of English.
TEST(Localization, ChoosesTheStoredLanguageThenTheSystemOneThenEnglish) {
  struct Case {
    std::optional<int> stored;
    const char* system;
    LanguagesList expected;
  };
  const std::vector<Case> cases = {
      {std::nullopt, "German", LanguagesList::German},
      {std::nullopt, "ChineseTraditional", LanguagesList::ChineseTraditional},
      {std::nullopt, "Unknown", LanguagesList::English},
      {std::nullopt, "Chinese", LanguagesList::English},  // a generic Chinese is not in the list
      {std::nullopt, "german", LanguagesList::English},   // names are exact
      {std::nullopt, "", LanguagesList::English},
      {2, "English", LanguagesList::German},
      {12, "German", LanguagesList::Portuguese},
      {0, "German", LanguagesList::English},    // a stored English beats the system language
      {13, "German", LanguagesList::German},    // a bad index follows the system language ...
      {-1, "Klingon", LanguagesList::English},  // ... and then English
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.system) + " stored " + (c.stored ? std::to_string(*c.stored) : "none"));
    test::LogCapture log;
    EXPECT_EQ(ChooseLanguage(c.stored, c.system), c.expected);
    // Only an index that is present and maps to no language is an error. An unknown system name
    // falls back to English silently.
    const bool badIndex = c.stored && !LanguageFromIndex(*c.stored);
    EXPECT_EQ(log.errors().size(), badIndex ? 1u : 0u) << "a bad stored index is reported";
  }
}

// The stored index and the file names are part of every save and every content folder.
TEST(Localization, LanguageIndicesAndNamesAreFixed) {
  // The position in this list is the stored index, so 2 is German and 12 Portuguese. Reordering or
  // inserting would turn a player's saved language into another one.
  const std::vector<std::string> names = {"English",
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
                                          "Portuguese"};
  // Asserted first, because the loop indexes names up to kLanguageCount.
  ASSERT_EQ(names.size(), static_cast<size_t>(kLanguageCount));
  for (int i = 0; i < kLanguageCount; ++i) {
    SCOPED_TRACE(names[i]);
    ASSERT_TRUE(LanguageFromIndex(i).has_value());
    EXPECT_EQ(LanguageName(*LanguageFromIndex(i)), names[i]);
    // Name to language has to undo language to name, so both directions are checked for every
    // index.
    EXPECT_EQ(LanguageFromName(names[i]), LanguageFromIndex(i));
  }
  // The two nearest invalid indices: one past the last language and one below the first.
  EXPECT_EQ(LanguageFromIndex(kLanguageCount), std::nullopt);
  EXPECT_EQ(LanguageFromIndex(-1), std::nullopt);
}

TEST(Localization, LoadsTheLanguageFileOrFallsBackToEnglish) {
  const engine::Resources resources(std::filesystem::path(GRUMBLENOOK_FIXTURES_DIR) / "localization" / "content");
  // One language to ask for and what must come back. The language actually loaded is compared
  // separately from the one asked for, since after a fallback they differ.
  struct Case {
    const char* asked;
    const char* loaded;
    const char* hello;
    bool arial;
    const char* errorNames;  // the resource an error line must name, or nullptr for no error
  };
  const std::vector<Case> cases = {
      {"English", "English", "Hello", false, nullptr},
      {"German", "German", "Hallo", true, nullptr},
      {"French", "English", "Hello", false, "localization/French"},    // unreadable
      {"Spanish", "English", "Hello", false, "localization/Spanish"},  // missing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    // A new capture for every row, so one language's error cannot be taken for the next one's.
    test::LogCapture log;
    const LoadedLanguage loaded = LoadLanguage(resources, c.asked);
    EXPECT_EQ(loaded.language, c.loaded);
    EXPECT_EQ(loaded.table.Get("_loc_hello").text, c.hello);
    EXPECT_EQ(loaded.table.Get("_loc_hello").arial, c.arial);
    if (c.errorNames == nullptr) {
      EXPECT_TRUE(log.errors().empty());
    } else {
      ASSERT_FALSE(log.errors().empty());
      // The first message must name the file that was asked for; a fallback may log more after it.
      EXPECT_THAT(log.errors()[0], HasSubstr(c.errorNames));
    }
  }
  // German has no "_loc_onlyEnglish": it shows the key, not the English text.
  EXPECT_EQ(LoadLanguage(resources, "German").table.Get("_loc_onlyEnglish").text, "_loc_onlyEnglish");
}

TEST(Localization, WithNoReadableEnglishEveryLookupShowsItsKey) {
  test::LogCapture log;
  const engine::Resources resources(std::filesystem::path(GRUMBLENOOK_FIXTURES_DIR) / "localization" / "nothing");
  const LoadedLanguage loaded = LoadLanguage(resources, "German");
  // The result is labelled English even though nothing could be read, so the label alone does not
  // show that texts were loaded. The empty table does.
  EXPECT_EQ(loaded.language, "English");
  EXPECT_EQ(loaded.table.size(), 0u);
  EXPECT_EQ(loaded.table.Get("_loc_hello").text, "_loc_hello");
  EXPECT_EQ(log.errors().size(), 3u);  // German missing, the fallback, English missing
}

// ---- The shipped content ----

const engine::Resources& Content() {
  // Built on the first call and shared by the content tests, which only read from it.
  static const engine::Resources resources{std::filesystem::path(GRUMBLENOOK_CONTENT_DIR)};
  return resources;
}

TEST(LocalizationContent, EveryShippedLanguageLoadsCleanlyWithTheKeysOfEnglish) {
  test::LogCapture log;
  // English is the yardstick for the other languages, so it has to load without any message before
  // they are compared with it.
  const LoadedLanguage english = LoadLanguage(Content(), "English");
  ASSERT_EQ(english.language, "English");
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
  for (const char* key :
       {"_loc_consent", "_loc_quorvanePrivacyLink", "_loc_loading", "_loc_eliminatorMessageMainMenu",
        "_loc_pleaseRateGameSecond", "_loc_titleNotify", "_loc_textNotify"}) {
    EXPECT_NE(english.table.Find(key), nullptr) << key << " is asked for by the code";
  }
  EXPECT_THAT(english.table.Get("_loc_quorvanePrivacyLink").text, ::testing::StartsWith("https://"));

  for (int i = 1; i < kLanguageCount; ++i) {
    const std::string_view name = LanguageName(*LanguageFromIndex(i));
    // A language without a file is passed over. Loading it would fall back to English and log an
    // error.
    if (!Content().Find("localization/" + std::string(name))) continue;
    SCOPED_TRACE(name);
    // The capture spans the whole test, so it is emptied here to tie any message to the language
    // being loaded.
    log.clear();
    const LoadedLanguage other = LoadLanguage(Content(), name);
    // Rules out the fallback: if English had been loaded instead, the size check below would
    // compare English with itself.
    EXPECT_EQ(other.language, name);
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    EXPECT_EQ(other.table.size(), english.table.size()) << "every language has every text";
  }
}

// The consent screen finds the tapped word between spaces and line breaks and opens a link only when that
// word holds a link's colour; so every link word must open and close its own marker. Chinese and Japanese write no
// spaces between words: there a link is one marked word, since a space between its markers would show on screen.
TEST(LocalizationContent, ConsentLinkWordsAreMarkedOneByOneInEveryLanguage) {
  for (int i = 0; i < kLanguageCount; ++i) {
    const LanguagesList language = *LanguageFromIndex(i);
    const std::string_view name = LanguageName(language);
    SCOPED_TRACE(name);
    const LocalizationItem consent = LoadLanguage(Content(), name).table.Get("_loc_consent");
    // Counts complete link words by marker letter. Reading a letter that was never counted yields
    // 0, so the checks after the loop also work when no link was found.
    std::map<std::string, int> linkWords;
    std::string word;
    // Checks one finished word and starts the next. "#s1#Privacy#s2# #s1#Policy#s2#" counts two
    // words for s, while "#s1#Privacy Policy#s2#" fails twice: its first word opens without
    // closing and its second closes without opening. An empty word, as between two spaces, passes
    // and counts nothing.
    auto endWord = [&] {
      const bool opensS = word.find("#s1#") != std::string::npos, closesS = word.find("#s2#") != std::string::npos;
      const bool opensA = word.find("#a1#") != std::string::npos, closesA = word.find("#a2#") != std::string::npos;
      EXPECT_EQ(opensS, closesS) << "word \"" << word << "\"";
      EXPECT_EQ(opensA, closesA) << "word \"" << word << "\"";
      if (opensS && closesS) ++linkWords["s"];
      if (opensA && closesA) ++linkWords["a"];
      word.clear();
    };
    // Going byte by byte is enough: in UTF-8 no byte of a multi-byte character equals a space or a
    // line break.
    for (char ch : consent.text) {
      if (ch == ' ' || ch == '\n') {
        endWord();
      } else {
        word += ch;
      }
    }
    // The last word has no space or break after it, so it has to be closed by hand or its markers
    // would go unchecked.
    endWord();
    EXPECT_GT(linkWords["s"], 0) << "our privacy policy link";
    EXPECT_GT(linkWords["a"], 0) << "the analytics partner's link";
    const bool withoutSpaces = language == LanguagesList::Japanese || language == LanguagesList::ChineseSimplified ||
                               language == LanguagesList::ChineseTraditional;
    // Exactly one is required here: a link split by a space, with each part marked, would pass the
    // checks above but count as two.
    if (withoutSpaces) {
      EXPECT_EQ(linkWords["s"], 1) << "a space inside the privacy policy link";
      EXPECT_EQ(linkWords["a"], 1) << "a space inside the analytics link";
    }
  }
}

// Each credits line names a template by its type and a text by its key, so a typo in either one
// fails here, with the line's key in the trace.
TEST(LocalizationContent, CreditsLinesNameKnownTemplatesAndExistingTexts) {
  const std::optional<std::string> text = Content().LoadText("infoText");
  ASSERT_TRUE(text.has_value());
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_buffer(text->data(), text->size()));
  const LoadedLanguage english = LoadLanguage(Content(), "English");
  const std::set<std::string> templates = {"bigTitle", "title", "subtitle", "text", "link", "version"};
  int lines = 0;
  // Selects text elements at any depth, so lines nested in groups are checked too.
  for (const pugi::xpath_node& node : doc.select_nodes("//text")) {
    const pugi::xml_node line = node.node();
    ++lines;
    SCOPED_TRACE(line.attribute("text").value());
    // Tests that the attribute exists. For a missing one value() gives an empty string, which
    // would make the later failures harder to read.
    ASSERT_TRUE(line.attribute("text"));
    ASSERT_TRUE(line.attribute("type"));
    EXPECT_EQ(templates.count(line.attribute("type").value()), 1u) << line.attribute("type").value();
    // The text attribute holds a localization key, not the words to show, and is looked up in the
    // English table.
    EXPECT_NE(english.table.Find(line.attribute("text").value()), nullptr);
  }
  // Without this a document with no text elements would pass, as the loop would never run.
  EXPECT_GT(lines, 0);
}

}  // namespace
}  // namespace game
