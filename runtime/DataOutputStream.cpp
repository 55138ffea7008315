/*
 * Writes numbers through one helper, which fills a small buffer and hands it on in a single write.
 */
#include "runtime/DataOutputStream.h"

void DataOutputStream::writeBE(uint64_t v, int n) {
    int8_t b[8];
    // With n = 2 the shifts are 8, then 0, so 258 goes out as 1, 2.
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<int8_t>(v >> (8 * (n - 1 - i)) & 0xFF);
    write(b, static_cast<size_t>(n));
}

void DataOutputStream::writeByte(int v) {
    writeBE(static_cast<uint32_t>(v), 1);
}

void DataOutputStream::writeShort(int v) {
    writeBE(static_cast<uint32_t>(v), 2);
}

void DataOutputStream::writeInt(int32_t v) {
    writeBE(static_cast<uint32_t>(v), 4);
}

void DataOutputStream::writeLong(int64_t v) {
    writeBE(static_cast<uint64_t>(v), 8);
}
