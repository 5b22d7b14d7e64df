#pragma once
// Counts heap allocations made on the calling thread while an AllocationCounter is alive, so a test can show that
// a piece of code allocates nothing:
//
//   testing_support::AllocationCounter counter;
//   player.PlayCurrentFrame();
//   EXPECT_EQ(counter.count(), 0u);
//
// Outside a counter's life nothing is counted and allocation is plain malloc and free. Ordinary builds replace
// every form of the global operator new and delete (sized, aligned, nothrow, arrays) for the whole test program.
// Under AddressSanitizer, whose own operator new must stay in place for its checks, the count comes from the
// sanitizer's allocation hook instead and also takes in malloc. Other threads (audio, the store) are never counted.
// Keep test macros and anything else that allocates outside the counted stretch.
#include <cstddef>

namespace testing_support {

class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  // Allocations on this thread since this counter was made (counters may nest).
  size_t count() const;

 private:
  size_t start_;
};

}  // namespace testing_support
