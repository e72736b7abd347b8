#pragma once
// Heap allocations made by the whole benchmark program so far, for benchmarks that must allocate
// nothing in steady state: read it before and after the timed loop.
long AllocationCount();
