#pragma once

#include <functional>

// Measures how much resident memory an operation needs at its peak. The operation runs in a
// forked child, so that memory the measuring process already holds or has freed earlier can't
// hide or inflate what the operation itself touches.
class CPeakMemory {
public:
    // The growth of the child's peak resident set over its resident set just before the
    // operation, in bytes; negative when the child could not be run or measured.
    static long long Measure(const std::function<void()>& operation);
};
