// Counts every allocation through global new in the test program that links counting_new.cpp
// (the test_counting_new object library): the replacement new and delete live there, and
// only there, since a program may have one of each.
#pragma once

namespace test_support {

/// Allocations through global new since the program started.
long AllocationCount();

}  // namespace test_support
