#pragma once
// Counts the heap allocations made while counting is on, on every thread. Linking it replaces
// every plain form of new and delete of the test program, on malloc and free, so that the test
// program and the sanitizers see one family.
//
//   AllocationCount::Start();
//   for (...) signal.Emit(...);
//   EXPECT_EQ(AllocationCount::Stop(), 0);
struct AllocationCount {
    static void Start();
    // Ends counting and gives the allocations made since Start.
    static long Stop();
};
