#include "bench/allocation_tally.h"

#include <cstdlib>
#include <new>

namespace {
size_t allocations = 0;
}  // namespace

size_t bench_support::AllocationCount() {
  return allocations;
}

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// GCC sees free() meet memory from operator new and warns; here that pairing is the whole point.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop
