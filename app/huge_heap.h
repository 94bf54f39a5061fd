// HugePageHeap: asks the kernel for 2 MiB pages under the heap the start-up fills. Building the
// scene writes some 30 MB of small objects; with 4 KiB pages that is thousands of page faults,
// half of start-up's CPU time. Called once at the top of main(), before anything big is made.
// Linux with glibc's malloc only; elsewhere, and under the sanitizers' own allocators, it does
// nothing. What the heap holds and the game's results do not change.
#pragma once

namespace app {

void HugePageHeap();

}  // namespace app
