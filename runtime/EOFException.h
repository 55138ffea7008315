#pragma once
#include "runtime/Exception.h"

// A file read the system refused (including a file that never opened).
class EOFException : public Exception {
public:
    const char* what() const noexcept override { return "EOFException"; }
};
