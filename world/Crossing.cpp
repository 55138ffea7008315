#include <cstddef>
#include "world/Crossing.h"

#include "runtime/Sub.h"
#include "world/Map.h"

#include <cstdlib>
#include <functional>
#include <queue>

std::vector<int16_t> Crossing::m_my;
std::vector<int16_t> Crossing::m_mx;
std::vector<int16_t> Crossing::m_aNI;
std::vector<int16_t> Crossing::m_aNT;

namespace {

size_t ix(int n) { return static_cast<size_t>(n); }
size_t at(int n, int d) { return ix(n) * 4 + ix(d); }

// Scratch of the travel-time search, reused from call to call: an entry is set only when its
// stamp is the current one, so nothing is cleared per search.
struct Labels {
    std::vector<int32_t> label, pred;
    std::vector<uint32_t> stamp;
    uint32_t now = 0;

    void start(size_t n) {
        if (stamp.size() < n) {
            label.resize(n);
            pred.resize(n);
            stamp.resize(n, 0);
        }
        if (++now == 0) {
            std::fill(stamp.begin(), stamp.end(), 0);
            now = 1;
        }
    }
    bool has(int i) const { return stamp[ix(i)] == now; }
    void set(int i, int32_t l, int32_t p) {
        stamp[ix(i)] = now;
        label[ix(i)] = l;
        pred[ix(i)] = p;
    }
};

Labels g_labels;

} // namespace

void Crossing::init(int n) {
    resize(0);
    resize(n);
}

int Crossing::add(int my, int mx) {
    if (Map::getTyp(my, mx) < 0)
        return -1;
    int c = searchIndex(my, mx);
    if (c >= 0) {
        scanNeighbor(c);
        return c;
    }
    int n = 0;
    while (n < size() && m_my[ix(n)] >= 0)
        n++;
    if (n == size()) {
        if (n >= MAX)
            return -1;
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
        if (m_my[ix(n)] >= 0 && m_my[ix(n)] == my && m_mx[ix(n)] == mx)
            return n;
    }
    return -1;
}

int Crossing::getNI(int n, int d) {
    return isValid(n) && d >= 0 && d < 4 ? m_aNI[at(n, d)] : -1;
}

int Crossing::getNT(int n, int d) { return isValid(n) && d >= 0 && d < 4 ? m_aNT[at(n, d)] : 0; }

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
        if (isValid(n) && m_aNI[at(n, d)] == t)
            return d;
    }
    return -1;
}

void Crossing::scanNeighbor(int n) {
    for (int d = 0; d < 4; d++) {
        int r = scanNeighbor_main(n, d);
        // The reached crossing's own link back: its direction is the low two bits.
        if (r >= 0)
            scanNeighbor_main(r >> 2, r & 3);
    }
}

int Crossing::scanNeighbor_main(int n, int d) {
    if (!isValid(n) || d < 0 || d > 3)
        return -1;
    const int fy = m_my[ix(n)], fx = m_mx[ix(n)];
    int y = fy, x = fx, w = d;
    // A stretch visits a mesh once; tile types left stale by an import could make a cycle.
    int64_t steps = static_cast<int64_t>(Map::m_my) * Map::m_mx;
    while (steps-- >= 0) {
        y += Sub::getVY4(w);
        x += Sub::getVX4(w);
        if (!Map::isRoad(y, x))
            break;
        if (Map::isRoadCross(y, x)) {
            int c = searchIndex(y, x);
            int cost = 2 * (std::abs(y - fy) + std::abs(x - fx));
            int b = (w + 2) % 4;
            link(n, d, c, cost);
            if (c < 0)
                return -1;
            link(c, b, n, cost);
            return c * 4 + b;
        }
        if (!Map::isRoad(y + Sub::getVY4(w), x + Sub::getVX4(w)))
            w = Map::getRoadNextD4(y, x, w);
        if (w < 0)
            break; // a dead end
    }
    link(n, d, -1, 0);
    return -1;
}

std::vector<int32_t> Crossing::getTimeNeed(int si, int di) {
    if (!isValid(si) || !isValid(di) || si == di)
        return {};
    const int n = size();
    Labels& lb = g_labels;
    lb.start(ix(n));
    // Crossings are taken in (label, index) order, which is the order in which a scan of
    // the store level by level expands them. Index below 2^15, labels below 2^31.
    std::priority_queue<int64_t, std::vector<int64_t>, std::greater<int64_t>> heap;
    auto key = [](int32_t l, int i) { return (static_cast<int64_t>(l) << 15) | i; };
    lb.set(si, 1, -1);
    heap.push(key(1, si));
    int32_t level = 0;
    int last = -1;
    bool zero = false; // a free link gave a label at the current level
    bool found = false;
    while (!heap.empty() && !found) {
        const int64_t k = heap.top();
        heap.pop();
        const int32_t l = static_cast<int32_t>(k >> 15);
        const int u = static_cast<int>(k & 0x7FFF);
        if (l > level) {
            // A level that handed out its own label again ends the search.
            if (zero)
                break;
            level = l;
            last = -1;
        }
        // Reached for free at this level behind the scan position: not expanded.
        if (u < last)
            continue;
        last = u;
        for (int d = 0; d < 4 && !found; d++) {
            int v = m_aNI[at(u, d)];
            if (v < 0 || v >= n || lb.has(v))
                continue;
            int cost = m_aNT[at(u, d)];
            if (cost <= 0) {
                cost = 0;
                zero = true;
            }
            lb.set(v, l + cost, u);
            found = v == di;
            heap.push(key(l + cost, v));
        }
    }
    if (!lb.has(di))
        return {};
    std::vector<int32_t> chain;
    for (int c = di; c >= 0; c = lb.pred[ix(c)])
        chain.push_back(c);
    if (chain.size() < 3)
        return {};
    std::vector<int32_t> r{lb.label[ix(di)]};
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
            if (p[ix(i)] < 0 || q[ix(j)] < 0)
                continue;
            std::vector<int32_t> r = getTimeNeed(p[ix(i)], q[ix(j)]);
            if (!r.empty() && (best.empty() || r[0] < best[0])) {
                best = std::move(r);
                bj = j;
            }
        }
    }
    if (best.empty())
        return {};
    best.push_back(searchNI(q[ix(bj)], q[ix(1 - bj)]));
    return best;
}

void Crossing::setRoadCrossing(int n, int d) {
    int ci = getNI(n, d);
    if (ci >= 0)
        Map::setRoadCrossingFollow(m_my[ix(n)], m_mx[ix(n)], d, ci);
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
            Map::m_aPrm[i * 2] = -1;
            Map::m_aPrm[i * 2 + 1] = -1;
        }
    }
    for (int n = 0; n < size(); n++) {
        if (isValid(n))
            setRoadCrossing(n);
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
