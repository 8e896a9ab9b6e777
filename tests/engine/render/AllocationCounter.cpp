// Replaces the global allocation functions with malloc-based ones that count. Every form is replaced
// so that allocation and release always pair up (the sanitizers check that); the test binary exports
// them (-rdynamic) so that libraries loaded at run time, such as Mesa's LLVM, use them too.
#include "tests/engine/render/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
// Both are atomic because allocations may come from several threads at once. Their constant
// initial values are set before dynamic initialisation, so an allocation made by another file's
// static constructor finds them ready.
std::atomic<bool> g_counting{false};
std::atomic<long> g_count{0};

void* Allocate(size_t n, size_t align, bool nothrow) {
    if (g_counting) ++g_count;
    // malloc(0) may return null, which would be taken for exhaustion and throw, while operator new
    // must give a non-null pointer for zero bytes.
    if (n == 0) n = 1;
    void* p = nullptr;
    // The plain forms pass 0 and so land here. Larger alignments are powers of two above a
    // pointer's size, as posix_memalign demands.
    if (align <= alignof(std::max_align_t)) {
        p = std::malloc(n);
    } else if (posix_memalign(&p, align, n) != 0) {
        // After a failure the content of p is not to be relied on, so it is set to null for the
        // check below.
        p = nullptr;
    }
    if (!p && !nothrow) throw std::bad_alloc();
    return p;
}
}  // namespace

namespace tl::testing {
void StartCountingAllocations() {
    // Cleared before counting starts, so that an allocation on another thread in between is not
    // wiped out.
    g_count = 0;
    g_counting = true;
}
long StopCountingAllocations() {
    g_counting = false;
    return g_count.load();
}
}  // namespace tl::testing

void* operator new(size_t n) { return Allocate(n, 0, false); }
void* operator new[](size_t n) { return Allocate(n, 0, false); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return Allocate(n, 0, true); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return Allocate(n, 0, true); }
void* operator new(size_t n, std::align_val_t a) { return Allocate(n, static_cast<size_t>(a), false); }
void* operator new[](size_t n, std::align_val_t a) { return Allocate(n, static_cast<size_t>(a), false); }
void* operator new(size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return Allocate(n, static_cast<size_t>(a), true); }
void* operator new[](size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return Allocate(n, static_cast<size_t>(a), true); }
// free accepts memory from both malloc and posix_memalign, so the release forms can ignore size
// and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
