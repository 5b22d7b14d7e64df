// The content check: silent on the game's own content, and one line naming the file and the fault for each kind of
// mistake a designer can make, on a copy of the content with that one mistake in it.
#include "game/content/content_checker.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/engine_harness.h"

namespace fs = std::filesystem;
using testing_support::EngineHarness;
using testing_support::HarnessOptions;
using testing_support::TempDir;

namespace {

// Starts a new engine on the folder for each call, so nothing loaded from one copy carries over to
// the next. The lines are returned by value and outlive the harness.
std::vector<std::string> Check(const fs::path& content) {
  HarnessOptions options;
  options.content = content;
  EngineHarness h(options);
  return game::ContentChecker(h.engine()).Run();
}

// Replaces the whole file and creates the folders it needs, as some cases add files. The temporary
// stream closes at the end of the statement, so the text is written out before the checker reads
// it.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Changes the first occurrence only. The ASSERT makes a case fail when the content no longer holds
// the text it means to spoil, instead of leaving an unspoiled copy unexplained. It returns from
// this function alone, so the caller still goes on to its check.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from << " not in " << file;
  text.replace(at, from.size(), to);
  Write(file, text);
}

// Removes every level scene but `kept` from the content folder and from the project's scene list.
void LeaveOutLevelsBut(const fs::path& content, const std::string& kept) {
  // Matches "scenes/1-3.json" but not "scenes/_GDPR.json"; regex_match needs the whole name to
  // fit.
  const std::regex level(R"(scenes/\d+-\d+\.json)");
  const fs::path projectFile = content / "project.json";
  nlohmann::json project = nlohmann::json::parse(std::ifstream(projectFile));
  nlohmann::json scenes = nlohmann::json::array();
  for (const auto& scene : project["scenes"]) {
    const std::string file = scene.get<std::string>();
    if (!std::regex_match(file, level) || file == "scenes/" + kept + ".json") {
      scenes.push_back(scene);
    } else {
      // The file and its list entry go together, so the new list names no scene removed here.
      fs::remove(content / file);
    }
  }
  project["scenes"] = scenes;
  std::ofstream(projectFile) << project.dump(1);
}

TEST(ContentCheckerTest, TheGamesOwnContentHasNoProblems) {
  const auto problems = Check(GRUMBLENOOK_CONTENT_DIR);
  // The message is built only when the expectation fails, so front() is called only on a list with
  // an element.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

// Each case spoils its own copy of the content, then the problems are held to two rules: every
// line must name the expected file, and every expected piece must turn up in at least one line.
TEST(ContentCheckerTest, EachKindOfMistakeIsOneLineNamingTheFileAndTheFault) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> spoil;
    std::vector<std::string> expected;  // the file first; every piece must be in some problem line
  };
  const Case cases[] = {
      {"a component type that does not exist",
       [](const fs::path& c) {
         Replace(c / "scenes/_GDPR.json", R"({"type": "SetCanvasToMainCamera"})", R"({"type": "Nope"})");
       },
       {"scenes/_GDPR.json", "ConsentScreen", "Nope"}},
      {"a broken template",
       [](const fs::path& c) {
         // The JSON is well formed; the fault is a property that Image does not know, so parsing
         // alone would not find it.
         Write(c / "templates/crate.json", R"({"name": "crate", "components": [{"type": "Image", "colour": 1}]})");
       },
       {"templates/crate.json", "colour"}},
      {"an animation with an unknown property",
       [](const fs::path& c) {
         Replace(c / "animations/quorvane_logo.json", R"("property": "alpha")", R"("property": "glow")");
       },
       {"animations/quorvane_logo.json", "glow"}},
      {"a language entry without its text",
       [](const fs::path& c) {
         Replace(c / "localization/English.xml", R"(<loc name="_loc_consentOk" text="OK"/>)",
                 R"(<loc name="_loc_consentOk"/>)");
       },
       {"localization/English.xml", "_loc_consentOk", "no \"text\""}},
      {"a line spacing with a comma",
       [](const fs::path& c) { Replace(c / "localization/English.xml", R"(lineSpace="1.1")", R"(lineSpace="1,1")"); },
       {"localization/English.xml", "_loc_consent", "1,1"}},
      {"credits that are not XML",
       [](const fs::path& c) { Write(c / "infoText.xml", "<credits><line>"); },
       {"infoText.xml", "not valid XML"}},
      {"a picture whose source was removed",
       [](const fs::path& c) { fs::remove(c / "art/ui/panel_consent.svg"); },
       {"scenes/_GDPR.json", "art/ui/panel_consent.png", "art/ui/panel_consent.svg"}},
      {"a rig sprite whose source was removed",
       [](const fs::path& c) {
         // Only ghost_0 gets a source drawing, while the clip text and the rig both have parts 0
         // and 1, so ghost_1 is the one to be reported.
         Write(c / "art/clips/ghost/ghost_0.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>");
         Write(c / "movieClips/ghost.txt", "first*1*2#0$0$0$0$1$1$1#1$0$0$0$1$1$1");
         Write(c / "templates/clips/ghost.json", R"({"name": "ghost", "children": [{"name": "ghost",
           "components": [{"type": "AnimationMovieClipController"}], "children": [
           {"name": "0", "components": [{"type": "SpriteRenderer",
             "sprite": {"texture": "atlas/atlasSD-0.png", "rect": [0, 0, 4, 4], "name": "ghost_0"}}]},
           {"name": "1", "components": [{"type": "SpriteRenderer",
             "sprite": {"texture": "atlas/atlasSD-0.png", "rect": [0, 0, 4, 4], "name": "ghost_1"}}]}]}]})");
       },
       {"templates/clips/ghost.json", "ghost_1", "art/clips/"}},
      {"a rig whose clip text is broken",
       [](const fs::path& c) {
         // The fields are part number, x, y, rotation, alpha and two scales, so "zero" stands
         // where y belongs; the seven-field form is otherwise kept.
         Write(c / "movieClips/wisp.txt", "first*1*1#0$0$zero$0$1$1$1");
         Write(c / "templates/clips/wisp.json", R"({"name": "wisp", "children": [{"name": "wisp",
           "components": [{"type": "AnimationMovieClipController"}]}]})");
       },
       {"movieClips/wisp", "zero"}},
      {"a clip too short for its frame action",
       [](const fs::path& c) {
         // Three well-formed frames of one part each, with a matching declared count: the text
         // itself is valid, and only the length asked of this clip is missed, 3 against 6.
         Write(c / "movieClips/explosion.txt", "onlyOneAnimation*3*1#0$0$0$0$1$1$1*1#0$0$0$0$1$1$1*1#0$0$0$0$1$1$1");
         // Like the generated rig, it carries the kind's clip base: the explosion template sets its fields.
         Write(c / "templates/clips/explosion.json", R"({"name": "explosion",
           "components": [{"type": "ExplosionController"}], "children": [{"name": "explosion",
           "components": [{"type": "AnimationMovieClipController"}]}]})");
       },
       {"movieClips/explosion", "onlyOneAnimation", "has 3 frames, needs 6"}},
      {"a clip instance renamed away from its rig",
       [](const fs::path& c) { Replace(c / "scenes/1-3.json", "\"ledge beam (1)\"", "\"ledge (1)\""); },
       {"scenes/1-3.json", "ledge (1)", "its rig"}},
      {"a sprite copied out of a rig, by its place on the atlas page",
       [](const fs::path& c) {
         // The template lies outside templates/clips and spells out texture and rect itself; the
         // message must lead back to clips/owl.
         Write(c / "templates/owlSticker.json", R"({"name": "owlSticker", "components": [{"type": "SpriteRenderer",
           "sprite": {"texture": "atlas/atlasSD-0.png", "rect": [0, 0, 4, 4], "name": "owl_0"}}]})");
       },
       {"templates/owlSticker.json", "\"owl_0\"", "clips/owl"}},
      {"a decor prop playing a sequence its clip lacks",
       [](const fs::path& c) { Replace(c / "templates/owl.json", R"("blink")", R"("wink")"); },
       {"templates/owl.json", "'owl'", "\"wink\"", "\"owl\""}},
      {"a rag group gusting with a sequence its rags lack",
       [](const fs::path& c) {
         // The replacement repeats "maxTimes": 4 and adds a member after it, so the JSON stays
         // valid. The problem must name the child, "ragAnimator/rag (1)", not just the group.
         Replace(c / "templates/ragAnimator.json", R"("maxTimes": 4)",
                 R"("maxTimes": 4, "animationNames": ["gale"])");
       },
       {"templates/ragAnimator.json", "ragAnimator/rag (1)", "\"gale\""}},
      {"a snapshot the root switches to is missing",
       [](const fs::path& c) { Replace(c / "audio/mixer.json", R"("name": "AllOff")", R"("name": "Silence")"); },
       {"audio/mixer.json", "AllOff"}},
  };
  // The cases spoil the menus' scenes and one level; the other levels only make every check longer, and there are
  // ever more of them, so the copies leave them out.
  TempDir trimmed;
  // Copied in full once and trimmed, then used as the source of each case's copy, so the cases do
  // not write to the real content and their mistakes do not add up.
  fs::copy(GRUMBLENOOK_CONTENT_DIR, trimmed.path(), fs::copy_options::recursive);
  // 1-3 must be the level kept: the case of the renamed clip instance edits scenes/1-3.json.
  LeaveOutLevelsBut(trimmed.path(), "1-3");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir copy;
    fs::copy(trimmed.path(), copy.path(), fs::copy_options::recursive);
    c.spoil(copy.path());
    const auto problems = Check(copy.path());
    // A broken file may also be reported where it is used (a scene naming the animation), never elsewhere.
    ASSERT_FALSE(problems.empty()) << "none found";
    for (const std::string& line : problems) {
      EXPECT_NE(line.find(c.expected.front()), std::string::npos) << line << " is about another file";
    }
    // The pieces may be spread over several lines, so each is searched for in all of them.
    for (const std::string& piece : c.expected) {
      const bool named = std::any_of(problems.begin(), problems.end(),
                                     [&](const std::string& line) { return line.find(piece) != std::string::npos; });
      EXPECT_TRUE(named) << problems.front() << " lacks " << piece;
    }
  }
}

}  // namespace
