#pragma once
#include "runtime/EOFException.h"

#include <string>
#include <utility>

// A file a reader refused before reading it: larger than the reader's cap, or no file at all
// (a folder, a device). It is an EOFException, so code that knows only that one fails the
// same way; why() says what was wrong, for the player.
class FileRefusedException : public EOFException {
public:
    explicit FileRefusedException(std::string why) : m_why(std::move(why)) {}
    const char* what() const noexcept override { return "FileRefusedException"; }
    const std::string& why() const { return m_why; }

private:
    std::string m_why;
};
