#pragma once
// Counts heap allocations of the whole process (operator new is replaced in
// AllocationCounter.cpp), so a benchmark can report allocations per iteration. Link the
// bench_allocations object library to use it.
#include <atomic>

namespace Bench {
extern std::atomic<long> allocations;
}
