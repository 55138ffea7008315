#include "app/Checksum.h"

#include "app/MainCanvas.h"
#include "persist/SaveImage.h"

#include <vector>

namespace {

// FNV-1a over the bytes.
struct Hash {
    uint64_t h = 1469598103934665603ULL;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t k = 0; k < n; ++k) {
            h ^= b[k];
            h *= 1099511628211ULL;
        }
    }
    template <class T> void value(const T& v) { bytes(&v, sizeof v); }
};

} // namespace

// The records a save would write, made as saving makes them and hashed as the file holds them
// (name, size, big-endian elements): what the running game keeps only for speed (lazy walking
// times, tables derived on loading) cannot move the checksum, and taking it changes nothing.
std::vector<std::pair<const char*, uint64_t>> stateChecksumParts(const MainCanvas& mc) {
    const std::vector<MTP> records = const_cast<MainCanvas&>(mc).makeSaveRecords();
    std::vector<std::pair<const char*, uint64_t>> parts;
    parts.reserve(records.size());
    std::vector<int8_t> encoded;
    for (size_t no = 0; no < records.size() && no < SaveImage::RECORDS; no++) {
        encoded.clear();
        SaveImage::encode(records[no], encoded);
        Hash h;
        h.bytes(encoded.data(), encoded.size());
        parts.emplace_back(SaveImage::s_table[no].name, h.h);
    }
    return parts;
}

uint64_t stateChecksum(const MainCanvas& mc) {
    Hash h;
    for (const auto& p : stateChecksumParts(mc))
        h.value(p.second);
    return h.h;
}
