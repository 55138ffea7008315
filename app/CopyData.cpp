#include "app/CopyData.h"

#include "runtime/Words.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr size_t kRecordMax = 4095;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Sign and digits; saturates instead of overflowing. False when no digit was there.
bool readInt64(const char*& p, const char* end, int64_t& out) {
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    bool neg = false;
    if (p < end && (*p == '-' || *p == '+')) {
        neg = *p == '-';
        ++p;
    }
    if (p >= end || !isDigit(*p)) return false;
    uint64_t v = 0;
    const uint64_t lim = neg ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    while (p < end && isDigit(*p)) {
        uint64_t d = uint64_t(*p - '0');
        v = (v > (lim - d) / 10) ? lim : v * 10 + d;
        ++p;
    }
    out = neg ? (v == uint64_t(INT64_MAX) + 1 ? INT64_MIN : -int64_t(v)) : int64_t(v);
    return true;
}

bool readFields(const char* p, const char* end, int64_t (&f)[5]) {
    for (int k = 0; k < 5; ++k) {
        if (!readInt64(p, end, f[k])) return false;
        if (k < 4) {
            if (p >= end || *p != ';') return false;
            ++p;
        }
    }
    return true;
}

// Positions are checked before they are scaled, so the view words cannot overflow.
constexpr int64_t kCoordMax = int64_t(1) << 40;

} // namespace

CopyDataResult parseCopyData(const char* block, int selected, int viewMode, int meshSize) {
    CopyDataResult r;
    if (!block) return r;
    const char* p = block;
    const char* const end = block + std::strlen(block);
    int count = 0;
    while (p < end) {
        const char* rec = p;
        // A record runs to its ',' or to the first blank or control byte.
        const char* stop = rec;
        while (stop < end && *stop != ',' && static_cast<unsigned char>(*stop) > 32)
            ++stop;
        const char* next = stop < end ? stop + 1 : end;
        if (*rec == 't') {
            const char* q = rec + 2;
            int64_t t;
            // A time the game cannot reach is as malformed as one without digits.
            if (q <= stop && readInt64(q, stop, t) && words::isClock(t)) {
                r.hasTime = true;
                r.time = t;
            }
        } else if (*rec == 'p') {
            const char* body = rec + 2 <= stop ? rec + 2 : stop;
            // The record is kept with its ',' when it has one.
            const char* keepEnd = (stop < end && *stop == ',') ? stop + 1 : stop;
            size_t len = static_cast<size_t>(keepEnd - body);
            if (len <= kRecordMax) {
                r.objects.append(body, len);
                int64_t f[5];
                if (count == selected && readFields(body, stop, f) && f[1] > -kCoordMax &&
                    f[1] < kCoordMax && f[2] > -kCoordMax && f[2] < kCoordMax &&
                    f[3] > -kCoordMax && f[3] < kCoordMax) {
                    int64_t scale = int64_t(10) * meshSize;
                    r.moveView = true;
                    r.mcz = (f[3] + 25) * scale;
                    r.ry = f[2] * scale;
                    r.rx = f[1] * scale;
                    if (viewMode == 4) {
                        r.setHeading = true;
                        int64_t h = (f[4] % 360 + 180) % 360;
                        r.heading = static_cast<int>(h < 0 ? h + 360 : h);
                    }
                }
            }
            ++count;
        }
        p = next;
    }
    return r;
}
