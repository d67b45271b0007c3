// Counting the global allocations of this thread between two calls (see AllocationCounter.cpp).
#pragma once
#include <cstddef>

void startCountingAllocations();
/// The allocations since startCountingAllocations().
std::size_t stopCountingAllocations();
