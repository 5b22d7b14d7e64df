#pragma once
// The game's process-wide state, in one list. Game classes keep some state in statics (the current level, the room
// a selector shows, flags one screen leaves for the next, sorting counters, the clip store, the language, the
// notification bus, the game manager itself). A run ends with its engine, and the next engine in the same process
// (a test suite makes hundreds) must start as a fresh launch does, so every such static is put back to the value it
// has at program start in ResetStatics, and nowhere else. A new static of a game class belongs in that list.
namespace game {

void ResetStatics();

// Has the current engine call ResetStatics when it ends; once per engine, however often it is called. Each way the
// game's code enters an engine calls it: the game's components, the clip components registered alone (as tests
// do), and the game manager's first use.
void ResetStaticsWhenTheEngineEnds();

}  // namespace game
