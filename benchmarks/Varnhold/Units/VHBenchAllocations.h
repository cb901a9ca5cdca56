// The allocations the benchmark program has made so far through the global operator new (its
// plain forms are replaced in VHBenchAllocations.cpp; the aligned forms stay the library's); -1
// in a sanitized build, which counts nothing.
#pragma once

long VHBenchAllocationCount();
