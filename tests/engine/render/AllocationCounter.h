#pragma once
// Counts C++ heap allocations (every form of operator new) while counting is on.

namespace tl::testing {

void StartCountingAllocations();
long StopCountingAllocations();  // allocations since the start

}  // namespace tl::testing
