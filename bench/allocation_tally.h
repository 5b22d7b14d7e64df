#pragma once
// Counts every C++ allocation of a benchmark program, so a benchmark can show that a step allocates nothing once
// its lists have grown. Linked into each benchmark executable (it replaces the global operator new and delete);
// never into the game or the tests. Memory a library takes through malloc directly (Box2D's block allocator) is not
// counted. Single-threaded, like the game.
#include <cstddef>

namespace bench_support {

// The number of operator new calls since the program started.
size_t AllocationCount();

}  // namespace bench_support
