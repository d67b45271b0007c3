// Replaces the global operator new of the vehicle test program so a test can count what a piece
// of code allocates (kept alone in its file, where no caller can be inlined into it).
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool gCounting = false;
thread_local std::size_t gAllocations = 0;
} // namespace

void* operator new(std::size_t n) {
    if (gCounting) ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

void startCountingAllocations() {
    gAllocations = 0;
    gCounting = true;
}

std::size_t stopCountingAllocations() {
    gCounting = false;
    return gAllocations;
}
