/*
 * Counts the heap allocations a thread makes while an AllocationCounter is alive on it. Every
 * allocation path ends in Note, which adds to a per-thread total, and a counter reports how far
 * that total has moved since its construction. Normal builds reach Note by replacing the global
 * operator new and delete, so direct malloc calls go uncounted. Address-sanitizer builds keep the
 * sanitizer's own operators and reach Note through its malloc hook, which sees direct malloc calls
 * too.
 */
#include "tests/support/allocation_counter.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define GRUMBLENOOK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GRUMBLENOOK_ASAN 1
#endif
#endif

#ifdef GRUMBLENOOK_ASAN
// The sanitizer runtime's hook, declared here: GCC's runtime exports it but does not install its header.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace {

// Thread-local and constant-initialised: the allocator may run before main, on any thread, and must not itself
// allocate to find its counters.
constinit thread_local int activeCounters = 0;
// Never reset, because counters only use differences; a reset would spoil the start value of a
// counter still alive.
constinit thread_local size_t allocations = 0;

inline void Note() {
  // Nested counters still add one per allocation: with 2 allocations before an inner counter
  // starts and 3 after, the inner reports 3 and the outer 5.
  if (activeCounters > 0) ++allocations;
}

#ifdef GRUMBLENOOK_ASAN
void OnMalloc(const volatile void*, size_t) {
  Note();
}
void OnFree(const volatile void*) {}

void InstallHooksOnce() {
  // The static local runs the installation once, even when several threads create counters; a
  // second installation could count each allocation twice.
  static const bool installed = [] {
    __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
    return true;
  }();
  (void)installed;
}
#endif

}  // namespace

namespace testing_support {

AllocationCounter::AllocationCounter() {
#ifdef GRUMBLENOOK_ASAN
  InstallHooksOnce();
#endif
  // Read after the hooks are in place, so that nothing the installation does falls into this
  // counter's range.
  start_ = allocations;
  ++activeCounters;
}

AllocationCounter::~AllocationCounter() {
  // Must run on the constructing thread, since the count it lowers is thread-local.
  --activeCounters;
}

size_t AllocationCounter::count() const {
  return allocations - start_;
}

}  // namespace testing_support

#ifndef GRUMBLENOOK_ASAN

namespace {

void* Allocate(std::size_t size) {
  // Outside the retry loop, so a request counts once however often it is retried, and even if it
  // finally fails.
  Note();
  for (;;) {
    // malloc(0) may return null, which would look like exhaustion here, while operator new must
    // return a non-null pointer for size 0.
    if (void* p = std::malloc(size ? size : 1)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    // The handler may free memory for the next try, throw, or remove itself so that the next
    // failure ends in bad_alloc.
    handler();
  }
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  Note();
  // posix_memalign wants a power of two that is a multiple of the pointer size; every valid alignment rounds up.
  std::size_t alignment = static_cast<std::size_t>(align);
  if (alignment < sizeof(void*)) alignment = sizeof(void*);
  for (;;) {
    void* p = nullptr;
    if (posix_memalign(&p, alignment, size ? size : 1) == 0) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

template <class F>
void* NoThrow(F&& allocate) noexcept {
  // An exception leaving a noexcept function would end the program, so bad_alloc and whatever a
  // new-handler throws become null.
  try {
    return allocate();
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

// Every block, aligned or not, comes from malloc or posix_memalign, so every form of delete is free().
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return NoThrow([&] { return Allocate(size); });
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return NoThrow([&] { return Allocate(size); });
}
void* operator new(std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return NoThrow([&] { return AllocateAligned(size, align); });
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return NoThrow([&] { return AllocateAligned(size, align); });
}

void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
// The nothrow forms of delete run when a constructor throws inside a nothrow new expression.
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

#endif  // GRUMBLENOOK_ASAN
