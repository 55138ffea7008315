#pragma once
#include "runtime/OutputStream.h"

#include <cstdint>

// Numbers into a byte stream, most significant byte first.
class DataOutputStream : public OutputStream {
public:
    DataOutputStream() = default;
    // Takes over the other stream's file and bytes (the other is left empty).
    explicit DataOutputStream(OutputStream&& other) { takeOver(other); }

    void writeByte(int v);
    void writeShort(int v);
    void writeInt(int32_t v);
    void writeLong(int64_t v);

    // The gathered bytes go out, then the file is closed and forgotten; a failure on the way
    // shows in checkError().
    void close() override { closeFile(); }

private:
    void writeBE(uint64_t v, int n);
};
