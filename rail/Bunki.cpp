/*
 * Stores junctions in parallel arrays by slot, each with 18 bytes of routing bits, and answers
 * which way one is set in a given time slot. isSet judges whether a branch may start at a point;
 * add does not repeat that test and only fills the lowest free slot. Removing sets m_y to -1 and
 * leaves the other slots where they are. Searches run through the slots in order and compare exact
 * coordinates.
 */
#include "rail/Bunki.h"

#include "rail/FoBuild.h"
#include "rail/Rail.h"
#include "runtime/FastMath.h"
#include "runtime/PkJLib.h"
#include "world/Map.h"

#include <algorithm>

int32_t Bunki::m_max = 4096;
std::vector<int32_t> Bunki::m_y;
std::vector<int32_t> Bunki::m_x;
std::vector<int16_t> Bunki::m_z;
std::vector<int8_t> Bunki::m_sbaDia;
std::vector<int16_t> Bunki::m_my;
std::vector<int16_t> Bunki::m_mx;

namespace {
size_t at(int32_t n) {
    return static_cast<size_t>(n);
}
} // namespace

void Bunki::init(int32_t capacity) {
    m_max = capacity;
    m_y.clear();
    m_x.clear();
    m_z.clear();
    m_sbaDia.clear();
    m_my.clear();
    m_mx.clear();
}

bool Bunki::resize(int32_t n) {
    // Beyond the capacity nothing changes. New slots start free, with m_y at -1.
    if (n < 0 || n > m_max) return false;
    m_y.resize(at(n), -1);
    m_x.resize(at(n), 0);
    m_z.resize(at(n), 0);
    m_sbaDia.resize(at(n) * DIA_BYTES, 0);
    m_my.resize(at(n), 0);
    m_mx.resize(at(n), 0);
    return true;
}

int32_t Bunki::count() {
    return static_cast<int32_t>(
        std::count_if(m_y.begin(), m_y.end(), [](int32_t y) { return y != -1; }));
}

void Bunki::reset() {
    init(4096);
}

int32_t Bunki::addIndex() {
    for (int32_t n = 0; n < size(); n++)
        if (!isValid(n)) return n;
    // With no gap, the slot just past the end is returned; add then grows the arrays by one.
    return size() < m_max ? size() : -1;
}

int32_t Bunki::add(int32_t z, int32_t y, int32_t x, int d) {
    const int32_t n = addIndex();
    if (n < 0) return -1;
    if (n == size()) resize(n + 1);
    const size_t i = at(n);
    m_y[i] = y;
    m_x[i] = x;
    m_z[i] = static_cast<int16_t>(z);
    // A reused slot still has the routing of the junction before it; zeros send every slot
    // straight on.
    std::fill_n(m_sbaDia.begin() + static_cast<std::ptrdiff_t>(i * DIA_BYTES), DIA_BYTES, 0);
    const std::vector<int32_t> s = Rail::getAll_RZYX(z, y, x);
    int b = d;
    if (s.size() >= 2) {
        const int hp = Rail::getAngleYX360(s[0], z, y, x);
        const int hq = Rail::getAngleYX360(s[1], z, y, x);
        // Compared modulo 180, so that opposite headings count as one line. With d = 30 and
        // headings 210 and 75, 210 % 180 = 30 matches and b becomes 75, the heading of the other
        // segment. If neither matches, or fewer than two segments meet here, b stays d.
        if (hp % 180 == d % 180)
            b = hq;
        else if (hq % 180 == d % 180)
            b = hp;
    }
    const double ms = Map::m_ms;
    // Half a mesh from the point along b, divided down to a mesh number: with ms 100, y 250 and a
    // sine of 1, (250 + 50) / 100 gives row 3.
    m_my[i] = static_cast<int16_t>(
        PkJLib::ftoi((y + FastMath::sin(static_cast<float>(b)) * ms / 2) / ms));
    m_mx[i] = static_cast<int16_t>(
        PkJLib::ftoi((x + FastMath::cos(static_cast<float>(b)) * ms / 2) / ms));
    return n;
}

bool Bunki::isSet(int32_t z, int32_t y, int32_t x, int d, int32_t w, int32_t v) {
    if (searchIndex(z, y, x) >= 0) return false;
    const std::vector<int32_t> s = Rail::getAll_RZYX(z, y, x);
    if (s.empty()) return false;
    // With a single segment the point must lie inside it; at either of its ends there is no
    // through track to branch from.
    if (s.size() == 1) {
        const std::vector<int32_t> f = Rail::getStartZYX(s[0]), t = Rail::getEndZYX(s[0]);
        if ((f[1] == y && f[2] == x) || (t[1] == y && t[2] == x)) return false;
    }
    bool ok = false;
    for (int32_t n : s) {
        const int a = PkJLib::diffAngle90(d, Rail::getAngleYX360(n));
        // One segment at an angle of 1 to 47 is enough, but the loop goes on, since each segment
        // can still refuse: by also running through (w, v), or by carrying a platform piece.
        if (a > 0 && a <= 47) ok = true;
        if (Rail::isPointOnLine(n, z, w, v) || FoBuild::searchIndex_rail(n) >= 0) return false;
    }
    return ok;
}

bool Bunki::isStraight(const std::vector<int32_t>& p, int slot) {
    return isStraight(searchIndexRZYX(p), slot);
}

bool Bunki::isStraight(int32_t n, int slot) {
    if (!isValid(n) || slot < 0 || slot >= 144) return false;
    // Slot 77 is byte 9, bit 5. Rejected arguments above give false, the same answer as the
    // branch.
    return PkJLib::toBitFromSBYTE(m_sbaDia[at(n) * DIA_BYTES + at(slot / 8)], slot % 8) == 0;
}

void Bunki::setDia(int32_t n, int first, int last, int bit) {
    if (!isValid(n) || first < 0 || first >= 144 || last < 0 || last >= 144) return;
    // The end test comes after the write, so first equal to last sets one slot. From 140 to 5 it
    // sets 140 to 143 and 0 to 5, ten slots.
    for (int k = first;; k = (k + 1) % 144) {
        int8_t& b = m_sbaDia[at(n) * DIA_BYTES + at(k / 8)];
        const int m = 1 << (k % 8);
        b = static_cast<int8_t>(bit ? (b | m) : (b & ~m));
        if (k == last) break;
    }
}

bool Bunki::remove(int32_t z, int32_t y, int32_t x) {
    const int32_t n = searchIndex(z, y, x);
    if (n < 0) return false;
    m_y[at(n)] = -1;
    return true;
}

// Takes a segment number with or without its direction bit. Only junctions at its two ends go; one
// in the middle of it stays.
void Bunki::remove_rail(int32_t n) {
    if (!Rail::isValid(n)) return;
    const std::vector<int32_t> f = Rail::getStartZYX(n & Rail::MASK);
    const std::vector<int32_t> t = Rail::getEndZYX(n & Rail::MASK);
    remove(f[0], f[1], f[2]);
    remove(t[0], t[1], t[2]);
}

int32_t Bunki::searchIndex(int32_t z, int32_t y, int32_t x) {
    // Free slots have m_y = -1, so the test on y keeps a search for -1 from finding them.
    for (int32_t n = 0; n < size(); n++)
        if (m_y[at(n)] == y && y != -1 && m_x[at(n)] == x && m_z[at(n)] == z) return n;
    return -1;
}

// Every junction above or below one another at this place, whatever the height.
std::vector<int32_t> Bunki::searchIndex(int32_t y, int32_t x) {
    std::vector<int32_t> out;
    for (int32_t n = 0; n < size(); n++)
        if (isValid(n) && m_y[at(n)] == y && m_x[at(n)] == x) out.push_back(n);
    return out;
}

int32_t Bunki::searchIndexRZYX(const std::vector<int32_t>& p) {
    if (p.size() < 3) return -1;
    return searchIndex(p[0], p[1], p[2]);
}

// buf must have room for DIA_BYTES bytes; pasteDia reads as many. An invalid n leaves it
// untouched.
void Bunki::copyDia(int32_t n, int8_t* buf) {
    if (!isValid(n) || !buf) return;
    std::copy_n(m_sbaDia.begin() + static_cast<std::ptrdiff_t>(at(n) * DIA_BYTES), DIA_BYTES, buf);
}

void Bunki::pasteDia(int32_t n, const int8_t* buf) {
    if (!isValid(n) || !buf) return;
    std::copy_n(buf, DIA_BYTES, m_sbaDia.begin() + static_cast<std::ptrdiff_t>(at(n) * DIA_BYTES));
}
