// Recorded input: what a good script feeds, and that a bad one is refused with the event named.
#include <gtest/gtest.h>

#include "engine/core/content_error.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"

TEST(InputScriptTest, EventsComeOutByFrameAndFeedSharedEdges) {
  // The events are out of order on purpose: the highest frame, 90, is not the one written last,
  // and the frame 30 event comes second.
  auto script = engine::InputScript::Parse(R"({"events": [
      {"frame": 45, "type": "up", "world": [3.0, 1.5]},
      {"frame": 30, "type": "down", "world": [3.0, 1.5]},
      {"frame": 90, "type": "key", "key": "Escape"},
      {"frame": 60, "type": "click", "ui": "OkButton"}]})",
                                           "s.json");
  EXPECT_EQ(script.lastFrame(), 90u);
  EXPECT_TRUE(script.Take(29).empty());
  auto at30 = script.Take(30);
  ASSERT_EQ(at30.size(), 1u);
  EXPECT_EQ(at30[0].type, engine::InputEvent::Type::Down);
  // Take() hands over whatever is due up to the given frame and not yet taken, here the events of
  // frames 45, 60 and 90, so skipping frames loses none.
  EXPECT_EQ(script.Take(100).size(), 3u);
  EXPECT_TRUE(script.Take(100).empty()) << "each event is taken once";

  engine::Input in;
  in.PointerDown(std::nullopt, engine::Vec2{1, 2});
  in.PointerUp(std::nullopt, engine::Vec2{1, 2});
  // Pointer calls are gathered until BeginFrame() turns them into the state of the new frame. The
  // press and the release both show as edges, but the pointer is not held because the release came
  // last.
  in.BeginFrame();
  EXPECT_TRUE(in.pointerDown());
  EXPECT_TRUE(in.pointerUp()) << "a tap between two frames still shows both edges";
  EXPECT_FALSE(in.pointerHeld());
  in.BeginFrame();
  EXPECT_FALSE(in.pointerDown()) << "edges last one frame";
}

TEST(InputScriptTest, ABadScriptIsRefusedNamingTheEvent) {
  // Each pair is a script and a piece of the message it must cause. The last script has a good
  // first event, so the index in "events[1]" proves that the faulty event is named and not just
  // the first.
  const std::pair<const char*, const char*> cases[] = {
      {"not json", "not valid JSON"},
      {R"({"moves": []})", "events"},
      {R"({"events": [{"type": "down", "world": [1, 2]}]})", "events[0]: \"frame\" is missing"},
      {R"({"events": [{"frame": 1, "type": "down"}]})", "needs \"world\" or \"screen\""},
      {R"({"events": [{"frame": 1, "type": "down", "world": [1]}]})", "[x, y]"},
      {R"({"events": [{"frame": 1, "type": "jump"}]})", "unknown type"},
      {R"({"events": [{"frame": 1, "type": "key"}]})", "key name"},
      {R"({"events": [{"frame": 2, "type": "click"}]})", "needs \"ui\""},
      {R"({"events": [{"frame": 2, "type": "key", "key": "a"}, {"frame": -1, "type": "up"}]})",
       "events[1]: \"frame\""},
  };
  for (const auto& [text, mention] : cases) {
    try {
      engine::InputScript::Parse(text, "s.json");
      // Getting here means that the script was accepted. ADD_FAILURE records it without leaving
      // the loop, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << text;
    } catch (const engine::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(mention), std::string::npos) << e.what();
      // The name given to Parse() has to be in the message too, whatever the mistake was.
      EXPECT_NE(std::string(e.what()).find("s.json"), std::string::npos) << e.what();
    }
  }
}
