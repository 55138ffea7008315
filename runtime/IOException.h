#pragma once
#include "runtime/Exception.h"

// A stream that has nothing to read from: a memory stream without a buffer.
class IOException : public Exception {
public:
    const char* what() const noexcept override { return "IOException"; }
};
