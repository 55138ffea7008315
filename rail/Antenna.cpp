/*
 * Keeps track markers in parallel arrays, where the slot number is the marker's identity, and a
 * hash map from points to slot numbers for fast lookups. add, move and remove change arrays and
 * map together, while resize and init_ary rebuild the map from the arrays. A negative type frees a
 * slot without shifting the others, so numbers held elsewhere stay good. s_freeHint is where add
 * starts looking for a free slot.
 */
#include "rail/Antenna.h"

#include <algorithm>
#include <unordered_map>

std::vector<int8_t> Antenna::m_t;
std::vector<int16_t> Antenna::m_z;
std::vector<int32_t> Antenna::m_y;
std::vector<int32_t> Antenna::m_x;
int32_t Antenna::s_freeHint = 0;

namespace {

struct Key {
    int32_t z, y, x;
    bool operator==(const Key& o) const { return z == o.z && y == o.y && x == o.x; }
};
struct KeyHash {
    size_t operator()(const Key& k) const {
        uint64_t h = static_cast<uint32_t>(k.y) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<uint32_t>(k.x) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
        h ^= static_cast<uint32_t>(k.z) + (h << 6) + (h >> 2);
        return static_cast<size_t>(h);
    }
};

// Markers by point. Loaded data may hold two at one point: all are kept, highest wins.
std::unordered_map<Key, std::vector<int32_t>, KeyHash> g_points;

Key keyOf(int32_t n) {
    const size_t i = static_cast<size_t>(n);
    return {Antenna::m_z[i], Antenna::m_y[i], Antenna::m_x[i]};
}

void indexAdd(int32_t n) {
    g_points[keyOf(n)].push_back(n);
}

// Finds the list through the coordinates in the arrays, so it has to run before they are
// overwritten. An emptied list is erased, because searchIndex takes the maximum of any list it
// finds.
void indexRemove(int32_t n) {
    auto it = g_points.find(keyOf(n));
    if (it == g_points.end()) return;
    auto& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), n), v.end());
    if (v.empty()) g_points.erase(it);
}

} // namespace

bool Antenna::resize(int32_t n) {
    if (n < 0) return false;
    const size_t s = static_cast<size_t>(n);
    // New slots start free. Shrinking drops the markers at the end, and init_ary then clears them
    // from the map.
    m_t.resize(s, -1);
    m_z.resize(s, 0);
    m_y.resize(s, 0);
    m_x.resize(s, 0);
    init_ary();
    return true;
}

int32_t Antenna::count() {
    return static_cast<int32_t>(
        std::count_if(m_t.begin(), m_t.end(), [](int8_t t) { return t >= 0; }));
}

void Antenna::init_ary() {
    g_points.clear();
    for (int32_t n = 0; n < size(); n++)
        if (isValid(n)) indexAdd(n);
    s_freeHint = 0;
}

void Antenna::reset() {
    m_t.clear();
    m_z.clear();
    m_y.clear();
    m_x.clear();
    g_points.clear();
    s_freeHint = 0;
}

int32_t Antenna::add(int type, int32_t z, int32_t y, int32_t x) {
    const int32_t e = searchIndex(z, y, x);
    // The type comes back as a negative number: -1 for type 0, -3 for type 2.
    if (e >= 0) return -1 - m_t[static_cast<size_t>(e)];
    int32_t n = std::max(0, s_freeHint);
    // remove lowers the hint to the slot it frees, so starting there still finds the lowest one it
    // gave back. Reaching the end means none is free, and the arrays grow by one.
    while (n < size() && isValid(n))
        n++;
    if (n == size()) {
        m_t.push_back(-1);
        m_z.push_back(0);
        m_y.push_back(0);
        m_x.push_back(0);
    }
    s_freeHint = n + 1;
    const size_t i = static_cast<size_t>(n);
    m_t[i] = static_cast<int8_t>(type);
    m_z[i] = static_cast<int16_t>(z);
    m_y[i] = y;
    m_x[i] = x;
    indexAdd(n);
    return n;
}

int32_t Antenna::move(int32_t fz, int32_t fy, int32_t fx, int32_t tz, int32_t ty, int32_t tx) {
    const int32_t a = searchIndex(fz, fy, fx);
    if (a < 0) return -1;
    if (m_t[static_cast<size_t>(a)] != 0) return -2;
    const int32_t b = searchIndex(tz, ty, tx);
    // Two tracks meet. The moving end goes in any case; the marker at the target goes only if it
    // is a track end too, so a platform edge or junction stays. The result is -3 either way.
    if (b >= 0) {
        remove(a);
        if (m_t[static_cast<size_t>(b)] == 0) remove(b);
        return -3;
    }
    // Out of the map under the old point, then the new coordinates, then in again: keyOf reads the
    // arrays, so another order would leave the marker filed under the wrong point.
    indexRemove(a);
    const size_t i = static_cast<size_t>(a);
    m_z[i] = static_cast<int16_t>(tz);
    m_y[i] = ty;
    m_x[i] = tx;
    indexAdd(a);
    return a;
}

bool Antenna::remove(int32_t z, int32_t y, int32_t x) {
    return remove(searchIndex(z, y, x));
}

bool Antenna::remove(const std::vector<int32_t>& p) {
    if (p.size() < 3) return false;
    return remove(p[0], p[1], p[2]);
}

bool Antenna::remove(int32_t n) {
    if (!isValid(n)) return false;
    indexRemove(n);
    m_t[static_cast<size_t>(n)] = -1;
    // Keeps the next add from passing over this slot.
    s_freeHint = std::min(s_freeHint, n);
    return true;
}

int32_t Antenna::searchIndex(int32_t z, int32_t y, int32_t x) {
    auto it = g_points.find(Key{static_cast<int16_t>(z), y, x});
    // Heights are stored in 16 bits. A z of 65536 would narrow to 0 and match a marker at height
    // 0, so a height that does not survive the cast finds nothing.
    if (it == g_points.end() || static_cast<int16_t>(z) != z) return -1;
    return *std::max_element(it->second.begin(), it->second.end());
}

int32_t Antenna::searchIndex(const std::vector<int32_t>& p) {
    if (p.size() < 3) return -1;
    return searchIndex(p[0], p[1], p[2]);
}

int Antenna::getType(int32_t z, int32_t y, int32_t x) {
    return getType(searchIndex(z, y, x));
}

bool Antenna::setType(int32_t n, int type) {
    if (!isValid(n)) return false;
    m_t[static_cast<size_t>(n)] = static_cast<int8_t>(type);
    return true;
}
