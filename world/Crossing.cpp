#include "world/Crossing.h"
#include <cstddef>

#include "runtime/Sub.h"
#include "world/Map.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

std::vector<int16_t> Crossing::m_my;
std::vector<int16_t> Crossing::m_mx;
std::vector<int16_t> Crossing::m_aNI;
std::vector<int16_t> Crossing::m_aNT;

namespace {

size_t ix(int n) {
    return static_cast<size_t>(n);
}
size_t at(int n, int d) {
    return ix(n) * 4 + ix(d);
}

// Scratch of the travel-time search, reused from call to call: an entry is set only when its
// stamp is the current one, so nothing is cleared per search.
//
// Crossings wait in one bucket per label. Labels waiting at one time differ by less than the
// largest link cost (16 bits), so a ring of 2^15 buckets never mixes two of them; a small
// heap holds the labels whose buckets are filled.
struct Labels {
    static constexpr int32_t RING = 1 << 15;
    struct Entry {
        uint32_t stamp;
        int32_t label, pred;
    };
    std::vector<Entry> e;
    std::vector<std::vector<int32_t>> bucket = std::vector<std::vector<int32_t>>(RING);
    std::vector<int32_t> levels; // min-heap of the labels with a filled bucket
    std::vector<int32_t> cur;    // the level being expanded, in index order
    uint32_t now = 0;

    void start(size_t n) {
        if (e.size() < n) e.resize(n, Entry{0, 0, -1});
        if (++now == 0) {
            for (Entry& x : e)
                x.stamp = 0;
            now = 1;
        }
    }
    bool has(int i) const { return e[ix(i)].stamp == now; }
    void set(int i, int32_t l, int32_t p) { e[ix(i)] = Entry{now, l, p}; }
    int32_t label(int i) const { return e[ix(i)].label; }
    int32_t pred(int i) const { return e[ix(i)].pred; }

    void push(int32_t l, int32_t i) {
        std::vector<int32_t>& b = bucket[ix(l & (RING - 1))];
        if (b.empty()) {
            levels.push_back(l);
            std::push_heap(levels.begin(), levels.end(), std::greater<int32_t>());
        }
        b.push_back(i);
    }
    // The lowest waiting label, its crossings moved into cur in index order.
    int32_t popLevel() {
        std::pop_heap(levels.begin(), levels.end(), std::greater<int32_t>());
        const int32_t l = levels.back();
        levels.pop_back();
        cur.clear();
        cur.swap(bucket[ix(l & (RING - 1))]);
        std::sort(cur.begin(), cur.end());
        return l;
    }
    void finish() {
        for (int32_t l : levels)
            bucket[ix(l & (RING - 1))].clear();
        levels.clear();
    }
};

Labels g_labels;

} // namespace

void Crossing::init(int n) {
    resize(0);
    resize(n);
}

int Crossing::add(int my, int mx) {
    if (Map::getTyp(my, mx) < 0) return -1;
    int c = searchIndex(my, mx);
    if (c >= 0) {
        scanNeighbor(c);
        return c;
    }
    int n = 0;
    while (n < size() && m_my[ix(n)] >= 0)
        n++;
    if (n == size()) {
        if (n >= MAX) return -1;
        resize(n + 1);
    }
    m_my[ix(n)] = static_cast<int16_t>(my);
    m_mx[ix(n)] = static_cast<int16_t>(mx);
    for (int d = 0; d < 4; d++)
        link(n, d, -1, 0);
    scanNeighbor(n);
    return n;
}

int Crossing::searchIndex(int my, int mx) {
    for (int n = 0; n < size(); n++) {
        if (m_my[ix(n)] >= 0 && m_my[ix(n)] == my && m_mx[ix(n)] == mx) return n;
    }
    return -1;
}

int Crossing::getNI(int n, int d) {
    return isValid(n) && d >= 0 && d < 4 ? m_aNI[at(n, d)] : -1;
}

int Crossing::getNT(int n, int d) {
    return isValid(n) && d >= 0 && d < 4 ? m_aNT[at(n, d)] : 0;
}

void Crossing::setNI(int n, int d, int v) {
    if (isValid(n) && d >= 0 && d < 4)
        m_aNI[at(n, d)] = static_cast<int16_t>(v < -1 || v >= MAX ? -1 : v);
}

void Crossing::setNT(int n, int d, int v) {
    if (isValid(n) && d >= 0 && d < 4)
        m_aNT[at(n, d)] = static_cast<int16_t>(v < 0 ? 0 : v > INT16_MAX ? INT16_MAX : v);
}

void Crossing::link(int n, int d, int c, int cost) {
    setNI(n, d, c);
    setNT(n, d, cost);
}

int Crossing::searchNI(int n, int t) {
    for (int d = 0; d < 4; d++) {
        if (isValid(n) && m_aNI[at(n, d)] == t) return d;
    }
    return -1;
}

void Crossing::scanNeighbor(int n) {
    for (int d = 0; d < 4; d++) {
        int r = scanNeighbor_main(n, d);
        // The reached crossing's own link back: its direction is the low two bits.
        if (r >= 0) scanNeighbor_main(r >> 2, r & 3);
    }
}

int Crossing::scanNeighbor_main(int n, int d) {
    if (!isValid(n) || d < 0 || d > 3) return -1;
    const int fy = m_my[ix(n)], fx = m_mx[ix(n)];
    int y = fy, x = fx, w = d;
    // A stretch visits a mesh once; tile types left stale by an import could make a cycle.
    int64_t steps = static_cast<int64_t>(Map::m_my) * Map::m_mx;
    while (steps-- >= 0) {
        y += Sub::getVY4(w);
        x += Sub::getVX4(w);
        if (!Map::isRoad(y, x)) break;
        if (Map::isRoadCross(y, x)) {
            int c = searchIndex(y, x);
            int cost = 2 * (std::abs(y - fy) + std::abs(x - fx));
            int b = (w + 2) % 4;
            link(n, d, c, cost);
            if (c < 0) return -1;
            link(c, b, n, cost);
            return c * 4 + b;
        }
        if (!Map::isRoad(y + Sub::getVY4(w), x + Sub::getVX4(w))) w = Map::getRoadNextD4(y, x, w);
        if (w < 0) break; // a dead end
    }
    link(n, d, -1, 0);
    return -1;
}

std::vector<int32_t> Crossing::getTimeNeed(int si, int di) {
    if (!isValid(si) || !isValid(di) || si == di) return {};
    const int n = static_cast<int>(std::min({m_my.size(), m_aNI.size() / 4, m_aNT.size() / 4}));
    Labels& lb = g_labels;
    lb.start(ix(n));
    // Levels in label order, each in index order: the order in which a scan of the store
    // level by level expands the crossings.
    lb.set(si, 1, -1);
    lb.push(1, si);
    bool found = false;
    while (!lb.levels.empty() && !found) {
        const int32_t l = lb.popLevel();
        bool zero = false; // a free link gave this level's label again
        for (size_t k = 0; k < lb.cur.size() && !found; k++) {
            const int u = lb.cur[k];
            for (int d = 0; d < 4; d++) {
                const int v = m_aNI[at(u, d)];
                if (v < 0 || v >= n || lb.has(v)) continue;
                int cost = m_aNT[at(u, d)];
                if (cost <= 0) {
                    cost = 0;
                    zero = true;
                }
                lb.set(v, l + cost, u);
                if (v == di) {
                    found = true;
                    break;
                }
                if (cost > 0) {
                    lb.push(l + cost, v);
                } else if (v > u) {
                    // Still ahead of the scan at this level; one behind it is not expanded.
                    auto pos = std::lower_bound(lb.cur.begin() + static_cast<std::ptrdiff_t>(k),
                                                lb.cur.end(), v);
                    lb.cur.insert(pos, v);
                }
            }
        }
        // A level that handed out its own label again ends the search.
        if (zero) break;
    }
    lb.finish();
    if (!lb.has(di)) return {};
    std::vector<int32_t> chain;
    for (int c = di; c >= 0; c = lb.pred(c))
        chain.push_back(c);
    if (chain.size() < 3) return {};
    std::vector<int32_t> r{lb.label(di)};
    r.insert(r.end(), chain.rbegin(), chain.rend());
    return r;
}

std::vector<int32_t> Crossing::getViaList(int fmy, int fmx, int tmy, int tmx) {
    const std::vector<int32_t> p = Map::getCrossingShortest(fmy, fmx);
    const std::vector<int32_t> q = Map::getCrossingShortest(tmy, tmx);
    std::vector<int32_t> best;
    int bj = 0;
    for (int i = 0; i < 2; i++) {
        for (int j = 0; j < 2; j++) {
            if (p[ix(i)] < 0 || q[ix(j)] < 0) continue;
            std::vector<int32_t> r = getTimeNeed(p[ix(i)], q[ix(j)]);
            if (!r.empty() && (best.empty() || r[0] < best[0])) {
                best = std::move(r);
                bj = j;
            }
        }
    }
    if (best.empty()) return {};
    best.push_back(searchNI(q[ix(bj)], q[ix(1 - bj)]));
    return best;
}

void Crossing::setRoadCrossing(int n, int d) {
    int ci = getNI(n, d);
    if (ci >= 0) Map::setRoadCrossingFollow(m_my[ix(n)], m_mx[ix(n)], d, ci);
}

void Crossing::setRoadCrossing(int n) {
    for (int d = 0; d < 4; d++)
        setRoadCrossing(n, d);
}

void Crossing::setRoadCrossingAll() {
    // Parameters start at 0 after a load, which would name crossing 0: a stretch that leads
    // to no crossing must read "none".
    const size_t meshes = Map::m_aTyp.size();
    for (size_t i = 0; i < meshes; i++) {
        if (Map::isRoad(Map::m_aTyp[i])) {
            Map::setPrm(static_cast<int32_t>(i), 0, -1);
            Map::setPrm(static_cast<int32_t>(i), 1, -1);
        }
    }
    for (int n = 0; n < size(); n++) {
        if (isValid(n)) setRoadCrossing(n);
    }
}

int Crossing::count() {
    int c = 0;
    for (int16_t y : m_my)
        c += y >= 0;
    return c;
}

void Crossing::resize(int n) {
    const size_t s = ix(n < 0 ? 0 : n > MAX ? MAX : n);
    m_my.resize(s, -1);
    m_mx.resize(s, -1);
    m_aNI.resize(s * 4, -1);
    m_aNT.resize(s * 4, 0);
}
