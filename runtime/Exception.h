#pragma once
#include <exception>

// Base of the two stream errors. They carry no message of their own; what() names the kind.
class Exception : public std::exception {
public:
    const char* what() const noexcept override { return "Exception"; }
};
