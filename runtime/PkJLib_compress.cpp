#include "runtime/PkJLib.h"

#include <cstddef>
#include <limits>

namespace {

// A literal, then a literal equal to it, start a run; the elements after such a pair are
// counts of further repeats, M meaning "M more and the count goes on".
template <class T> std::vector<T> compress(const std::vector<T>& src) {
    constexpr T M = std::numeric_limits<T>::max();
    std::vector<T> out;
    out.reserve(src.size() + src.size() / 2 + 1);
    bool canPair = false;
    T prev = 0;
    size_t i = 0;
    while (i < src.size()) {
        const T v = src[i++];
        out.push_back(v);
        if (!(canPair && v == prev)) {
            canPair = true;
            prev = v;
            continue;
        }
        T count = 0;
        while (i < src.size() && src[i] == v) {
            i++;
            if (++count == M) {
                out.push_back(M);
                count = 0;
            }
        }
        if (i < src.size() || count > 0) out.push_back(count);
        canPair = false;
    }
    out.shrink_to_fit();
    return out;
}

// Decodes into exactly length elements or refuses. Two passes: the first checks the input
// and its length without allocating, so a hostile count cannot ask for more than length.
template <class T> bool decompress(const std::vector<T>& src, size_t length, std::vector<T>& dst) {
    constexpr T M = std::numeric_limits<T>::max();
    const auto run = [&](auto&& emit) {
        size_t total = 0;
        const auto put = [&](T v, size_t n) {
            if (n > length - total) return false;
            emit(v, n);
            total += n;
            return true;
        };
        bool canPair = false;
        T prev = 0;
        size_t i = 0;
        while (i < src.size()) {
            const T v = src[i++];
            if (!put(v, 1)) return false;
            if (!(canPair && v == prev)) {
                canPair = true;
                prev = v;
                continue;
            }
            while (i < src.size()) {
                const T c = src[i++];
                if (c < 0) return false;
                if (!put(v, static_cast<size_t>(c))) return false;
                if (c != M) break;
            }
            canPair = false;
        }
        return total == length;
    };
    if (!run([](T, size_t) {})) return false;
    std::vector<T> out;
    out.reserve(length);
    run([&](T v, size_t n) { out.insert(out.end(), n, v); });
    dst = std::move(out);
    return true;
}

} // namespace

std::vector<int8_t> PkJLib::compressSB(const std::vector<int8_t>& src) {
    return compress(src);
}

std::vector<int16_t> PkJLib::compressSW(const std::vector<int16_t>& src) {
    return compress(src);
}

bool PkJLib::decompressSB(const std::vector<int8_t>& src, size_t length, std::vector<int8_t>& dst) {
    return decompress(src, length, dst);
}

bool PkJLib::decompressSW(const std::vector<int16_t>& src, size_t length,
                          std::vector<int16_t>& dst) {
    return decompress(src, length, dst);
}
