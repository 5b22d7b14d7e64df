// Scene and template files: what a good file builds, and that every kind of mistake is reported with the file, the
// object path and the field.

#include <gtest/gtest.h>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/core/recorder.h"
#include "tests/support/engine_harness.h"
#include "tests/support/test_files.h"

using testing_support::EngineHarness;
using testing_support::Recorder;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// The loader matches these values by the strings listed in the EnumNames specialisation further
// down, so a new value needs an entry there before a scene file can name it.
enum class Mood { Calm, Angry };

// A record nested inside a component's list. Describe gives the loader its JSON keys, and a
// mistake inside one is reported with its index, as in seats[0].offset.
struct Seat {
  engine::Vec2 offset;
  engine::Ref<engine::SceneObject> marker;
  static void Describe(engine::RecordTable<Seat>& t) {
    t.Field("offset", &Seat::offset).Field("marker", &Seat::marker);
  }
};

// Holds one member for each kind of value the loader is tested on. The defaults differ from what
// the first test's scene supplies (count is 7 here and 3 there, mood is Calm here and Angry
// there), so a field the loader skipped would fail its check.
class Everything : public engine::Component {
 public:
  bool flag = false;
  int count = 7;
  float speed = 0.5f;
  engine::Vec3 where;
  engine::Color tint;
  Mood mood = Mood::Calm;
  engine::Ref<Recorder> recorder;
  engine::TemplateRef piece;
  std::vector<Seat> seats;
  std::vector<engine::MethodCall> onClick;
  std::vector<bool> switches;
};

// The strings are the JSON keys a scene must use. A member left out here would be an unknown field
// to the loader, even though the class has it.
void Register(engine::ComponentRegistry& r) {
  Recorder::Register(r);
  r.Register<Everything>("Everything")
      .Field("flag", &Everything::flag)
      .Field("count", &Everything::count)
      .Field("speed", &Everything::speed)
      .Field("where", &Everything::where)
      .Field("tint", &Everything::tint)
      .Field("mood", &Everything::mood)
      .Field("recorder", &Everything::recorder)
      .Field("piece", &Everything::piece)
      .Field("seats", &Everything::seats)
      .Field("onClick", &Everything::onClick)
      .Field("switches", &Everything::switches);
}

// A content folder with one scene, "s", whose objects are the given JSON list.
struct Content {
  // The harness is given this folder's path, not the files themselves, so each test declares its
  // Content before the harness and the folder outlives the engine.
  TempDir dir;
  // The string is pasted unescaped after "objects":, so it must be a complete JSON array. Crate is
  // written for every test because several cases instantiate it or override its Lid.
  explicit Content(const std::string& objects) {
    WriteBytes(dir.path() / "project.json",
               R"({"tags": ["Untagged", "Monster"], "layers": ["Default", "Monster"], "scenes": ["scenes/s.json"]})");
    WriteBytes(dir.path() / "templates/Crate.json",
               R"({"name": "Crate", "components": [{"type": "Recorder", "label": "crate"}],
              "children": [{"name": "Lid", "components": [{"type": "Recorder"}]}]})");
    WriteBytes(dir.path() / "scenes/s.json", R"({"objects": )" + objects + "}");
  }
};

// The types are registered on the finished engine but before a test loads anything, since a scene
// can use a component type only once the registry knows it.
std::unique_ptr<EngineHarness> Harness(const Content& c) {
  testing_support::HarnessOptions o;
  o.content = c.dir.path();
  o.registerGameComponents = false;
  auto h = std::make_unique<EngineHarness>(o);
  Register(h->engine().registry());
  return h;
}

}  // namespace

// Besides reading, these names feed the error text: the "Sleepy" case expects the message to offer
// Calm.
template <>
struct engine::EnumNames<Mood> {
  static constexpr std::array<std::pair<std::string_view, Mood>, 2> values{
      {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}}};
};

TEST(SceneLoaderTest, ReadsEveryKindOfField) {
  // Holder's component refers to Holder/Target, its own child from the same file, so such
  // references can be resolved only once the child and its components exist.
  Content c(R"js([
    {"name": "Holder", "tag": "Monster", "layer": "Monster", "position": [1, 2], "rotation": 45, "scale": [2, 3],
     "components": [{"type": "Everything", "flag": true, "count": 3, "speed": 1.25, "where": [1, 2, 3],
                     "tint": "#ff800080", "mood": "Angry", "recorder": "Holder/Target", "piece": "Crate",
                     "seats": [{"offset": [0.5, 1], "marker": "Holder/Target"}, {"offset": [2, 2]}],
                     "onClick": [{"object": "Holder/Target", "method": "Ping"}], "switches": [true, false, true]}],
     "children": [{"name": "Target", "active": false, "components": [{"type": "Recorder", "label": "t"}]}]},
    {"template": "Crate", "name": "crate (3)", "position": [5, 0], "overrides": {"Lid": {"Recorder": {"label": "lid"}}}}
  ])js");
  auto h = Harness(c);
  ASSERT_TRUE(h->engine().scenes().LoadNow("s"));
  auto& w = h->engine().world();
  auto* holder = w.Find("Holder");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->tag(), "Monster");
  // Layers are numbered by their place in project.json: Default is 0, Monster is 1.
  EXPECT_EQ(holder->layer(), 1);
  // The file gives two numbers for the scale, and z stays 1.
  EXPECT_EQ(holder->transform().localScale(), (engine::Vec3{2, 3, 1}));
  auto* e = holder->GetComponent<Everything>();
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->flag);
  EXPECT_EQ(e->count, 3);
  EXPECT_FLOAT_EQ(e->speed, 1.25f);
  EXPECT_EQ(e->where, (engine::Vec3{1, 2, 3}));
  // The colour is read as red, green, blue, alpha: in ff800080 the second and fourth bytes are
  // 0x80, or 128 of 255.
  EXPECT_NEAR(e->tint.g, 128 / 255.0, 1e-6);
  EXPECT_NEAR(e->tint.a, 128 / 255.0, 1e-6);
  EXPECT_EQ(e->mood, Mood::Angry);
  ASSERT_TRUE(e->recorder);
  EXPECT_EQ(e->recorder->label, "t");
  EXPECT_EQ(e->piece.name, "Crate");
  ASSERT_EQ(e->seats.size(), 2u);
  // Two kinds of reference, one to an object and one to a component, must lead to the same object.
  EXPECT_EQ(e->seats[0].marker.get(), &e->recorder->object());
  // The second seat names no marker, which leaves the reference empty and is no error.
  EXPECT_FALSE(e->seats[1].marker);
  ASSERT_EQ(e->onClick.size(), 1u);
  // Recorders share one journal, so it is emptied first to leave the Ping as its sole entry.
  testing_support::Journal().clear();
  e->onClick[0].Invoke();
  EXPECT_EQ(testing_support::Journal(), (std::vector<std::string>{"t:Ping"}));
  // Target is inactive, yet the references above found it and the call reached it.
  EXPECT_FALSE(e->recorder->object().activeSelf());
  EXPECT_EQ(e->switches, (std::vector<bool>{true, false, true}));

  // The instance keeps its template's own references and takes the scene's overrides.
  auto* crate = w.Find("crate (3)");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->transform().position().x, 5);
  // In the template, Lid's Recorder has no label, so this value can come only from the scene's
  // override.
  EXPECT_EQ(crate->FindChild("Lid")->GetComponent<Recorder>()->label, "lid");

  // Instantiate at run time, at a pose: Awake sees the pose.
  auto* made = h->engine().Instantiate(e->piece, engine::Vec3{-3, 1, 0}, 90.0f);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->transform().position(), (engine::Vec3{-3, 1, 0}));
  EXPECT_EQ(made->transform().rotation(), 90);
}

TEST(SceneLoaderTest, EveryMistakeNamesTheFileTheObjectAndTheField) {
  struct Case {
    const char* objects;
    // Each string must appear somewhere in the one error message; their order does not matter.
    std::vector<std::string> mentions;
  };
  // Misspelt keys such as lable and colour are deliberate. The recorder case naming "R" differs
  // from "R/Nobody": the object exists but carries no Recorder, so the message must speak of the
  // component.
  const Case cases[] = {
      {R"([{"name": "Root", "children": [{"name": "Kid", "components": [{"type": "Recorder", "lable": "x"}]}]}])",
       {"scenes/s.json", "Root/Kid", "Recorder", "lable", "unknown field"}},
      {R"([{"name": "R", "components": [{"type": "NoSuchThing"}]}])",
       {"scenes/s.json", "'R'", "NoSuchThing", "unknown"}},
      {R"([{"name": "R", "components": [{"type": "Everything", "count": 1.5}]}])", {"'R'", "count", "whole number"}},
      {R"([{"name": "R", "components": [{"type": "Everything", "flag": "yes"}]}])", {"'R'", "flag", "true or false"}},
      {R"([{"name": "R", "components": [{"type": "Everything", "mood": "Sleepy"}]}])", {"mood", "Sleepy", "Calm"}},
      {R"([{"name": "R", "components": [{"type": "Everything", "recorder": "R/Nobody"}]}])",
       {"'R'", "recorder", "R/Nobody"}},
      {R"([{"name": "R", "components": [{"type": "Everything", "recorder": "R"}]}])", {"recorder", "no component"}},
      {R"([{"name": "R", "components": [{"type": "Everything", "piece": "Barrel"}]}])", {"piece", "Barrel"}},
      {R"([{"name": "R", "components": [{"type": "Everything", "seats": [{"offset": [1]}]}]}])", {"seats[0].offset"}},
      {R"([{"name": "R", "components": [{"type": "Everything", "onClick": [{"object": "R", "method": "Fly"}]}]}])",
       {"onClick[0]", "Fly"}},
      {R"([{"name": "R", "components": [{"type": "Everything", "switches": [true, 1]}]}])",
       {"'R'", "switches[1]", "true or false"}},
      {R"([{"name": "R", "tag": "Hero"}])", {"'R'", "Hero", "tag"}},
      {R"([{"name": "R", "layer": "Sky"}])", {"'R'", "Sky", "layer"}},
      {R"([{"name": "R", "colour": [1, 2]}])", {"'R'", "colour"}},
      {R"([{"template": "Crate", "overrides": {"Handle": {"Recorder": {"label": "x"}}}}])", {"Handle"}},
      {R"([{"template": "Crate", "overrides": {"Lid": {"Recorder": {"lable": "x"}}}}])", {"Crate/Lid", "lable"}},
      {R"([{"children": []}])", {"scenes/s.json", "name"}},
  };
  for (const auto& c : cases) {
    // A new folder and engine for each case, so the object count below cannot include another
    // case's leftovers.
    Content content(c.objects);
    auto h = Harness(content);
    try {
      // BuildScene lets the ContentError out, which the test needs to read the message. LoadNow,
      // used below on the same file, answers false instead.
      h->engine().loader().BuildScene("scenes/s.json");
      ADD_FAILURE() << "loaded: " << c.objects;
    } catch (const engine::ContentError& e) {
      for (const auto& m : c.mentions)
        EXPECT_NE(std::string(e.what()).find(m), std::string::npos) << e.what();
    }
    // A broken file leaves nothing behind, and the scene manager keeps the current scene.
    h->Step();
    EXPECT_EQ(h->engine().world().objectCount(), 0u) << c.objects;
    EXPECT_FALSE(h->engine().scenes().LoadNow("s"));
  }
}

TEST(SceneLoaderTest, ATemplateThatContainsItselfIsAnErrorNotAHang) {
  Content c(R"([{"template": "Loop"}])");
  // Loop's child is Loop again, so expanding it without a check would recurse without end. The
  // file has to be there before the scene is built.
  WriteBytes(c.dir.path() / "templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})");
  auto h = Harness(c);
  EXPECT_THROW(h->engine().loader().BuildScene("scenes/s.json"), engine::ContentError);
}
