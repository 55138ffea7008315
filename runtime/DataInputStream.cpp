/*
 * Reads numbers through one helper; each typed read only chooses a byte count and narrows the
 * result to its signed type.
 */
#include "runtime/DataInputStream.h"

uint64_t DataInputStream::readBE(size_t n) {
    int8_t b[8];
    if (read(b, n) < n) {
        m_bShort = true;
        return 0;
    }
    uint64_t v = 0;
    // Bytes 1 and 2 give 1 × 256 + 2 = 258.
    for (size_t i = 0; i < n; ++i)
        v = v << 8 | static_cast<uint8_t>(b[i]);
    return v;
}

int8_t DataInputStream::readByte() {
    return static_cast<int8_t>(readBE(1));
}

int16_t DataInputStream::readShort() {
    return static_cast<int16_t>(readBE(2));
}

int32_t DataInputStream::readInt() {
    return static_cast<int32_t>(readBE(4));
}

int64_t DataInputStream::readLong() {
    return static_cast<int64_t>(readBE(8));
}
