#include "app/huge_heap.h"

#if defined(__linux__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__EMSCRIPTEN__)
#define ORBIT_HUGE_HEAP 1
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#endif

namespace app {

#ifdef ORBIT_HUGE_HEAP
void HugePageHeap() {
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  constexpr std::size_t kPad = std::size_t{64} << 20;
  // The heap grows in large steps, is never handed back while the game runs (a trimmed and
  // regrown top would come back in small pages), and serves blocks of up to 16 MiB itself
  // rather than mapping each apart in small pages.
  if (!mallopt(M_MMAP_THRESHOLD, 16 << 20) || !mallopt(M_TOP_PAD, static_cast<int>(kPad)) ||
      !mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kPad)))
    return;
  const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
  // One allocation past the top makes the heap grow now, by the pad; freed, it stays at the top.
  // Volatile, or the compiler drops the pair.
  void* volatile probe = std::malloc(kHuge);
  std::free(probe);
  const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
  const std::uintptr_t from = (before + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t to = after & ~(kHuge - 1);
  if (to > from)
    (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);  // a hint: refused, it costs nothing
}
#else
void HugePageHeap() {}
#endif

}  // namespace app
