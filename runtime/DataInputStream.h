#pragma once
#include "runtime/InputStream.h"

#include <cstdint>

// Numbers on top of a byte stream, most significant byte first.
//
// A typed read that runs out of data gives 0 and marks the stream short (isShort), so that a
// reader can tell a cut-off file from one that holds zeros; the bytes it did find are used up.
class DataInputStream : public InputStream {
public:
    DataInputStream() = default;
    // Takes over the other stream's file and buffer (the other is left empty) and reads the
    // buffer from position 0.
    explicit DataInputStream(InputStream& other) { takeOver(other); }
    explicit DataInputStream(InputStream&& other) { takeOver(other); }

    int8_t readByte();
    int16_t readShort();
    int32_t readInt();
    int64_t readLong();

    // A typed read came up short since the stream was made.
    bool isShort() const { return m_bShort; }

private:
    bool m_bShort = false;

    // n (at most 8) bytes as one unsigned big-endian value; 0 and short when they are missing.
    uint64_t readBE(size_t n);
};
