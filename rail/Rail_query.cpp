/*
 * Answers which segments end at, pass through or cross a place, and derives the joints between
 * them. Point and box queries take candidates from near or nearBox, sort them, drop repeats and
 * then test them exactly. getAll_StartEnd gives handles that start at a point, searchRailEnd
 * handles that end there; searchNext and renewConnect build on them. Dead-end answers for
 * platforms and the connections in m_ia4Con are kept between calls.
 */
#include "rail/Rail.h"

#include "rail/Form.h"
#include "runtime/PkJLib.h"
#include "world/Map.h"

#include <algorithm>
#include <functional>

namespace {

size_t at(int32_t r) {
    return static_cast<size_t>(r & Rail::MASK);
}

void ascending(std::vector<int32_t>& v) {
    std::sort(v.begin(), v.end());
    // unique drops repeats that stand side by side, so the sort has to come first.
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

void descending(std::vector<int32_t>& v) {
    ascending(v);
    std::reverse(v.begin(), v.end());
}

} // namespace

// ---- end points ----

std::vector<int32_t> Rail::getAll_StartEnd(int32_t z, int32_t y, int32_t x) {
    std::vector<int32_t> c;
    near(y, x, c);
    ascending(c);
    std::vector<int32_t> out;
    for (int32_t n : c) {
        const size_t i = static_cast<size_t>(n);
        // The handle is turned so that it starts at the point. The ascending order of the list
        // later decides ties in renewConnect.
        if (m_iFZ[i] == z && m_iFY[i] == y && m_iFX[i] == x)
            out.push_back(n);
        else if (m_iTZ[i] == z && m_iTY[i] == y && m_iTX[i] == x)
            out.push_back(n | DIR);
    }
    return out;
}

std::vector<int32_t> Rail::getAll_StartEnd(const std::vector<int32_t>& p) {
    if (p.size() < 3) return {};
    return getAll_StartEnd(p[0], p[1], p[2]);
}

std::vector<int32_t> Rail::getAll_StartEnd(int32_t y, int32_t x) {
    std::vector<int32_t> c;
    near(y, x, c);
    ascending(c);
    std::vector<int32_t> out;
    for (int32_t n : c) {
        const size_t i = static_cast<size_t>(n);
        if (m_iFY[i] == y && m_iFX[i] == x)
            out.push_back(n);
        else if (m_iTY[i] == y && m_iTX[i] == x)
            out.push_back(n | DIR);
    }
    return out;
}

std::vector<int32_t> Rail::searchRailEnd(int32_t z, int32_t y, int32_t x) {
    std::vector<int32_t> c;
    near(y, x, c);
    descending(c);
    std::vector<int32_t> out;
    for (int32_t n : c) {
        const size_t i = static_cast<size_t>(n);
        if (m_iTZ[i] == z && m_iTY[i] == y && m_iTX[i] == x)
            out.push_back(n);
        else if (m_iFZ[i] == z && m_iFY[i] == y && m_iFX[i] == x)
            out.push_back(n | DIR);
    }
    return out;
}

std::vector<int32_t> Rail::searchRailEnd(const std::vector<int32_t>& p) {
    if (p.size() < 3) return {};
    return searchRailEnd(p[0], p[1], p[2]);
}

// Finds the one segment joined to the end of r: -2 means a dead end or an invalid handle, -1 a
// junction of three or more ends. The neighbour is returned as a handle that ends at the joint, so
// flip DIR to travel on. If r is 3 and the F end of 7 is there, the result is 7 | DIR.
int32_t Rail::searchNext(int32_t r) {
    if (!isValid(r)) return -2;
    const std::vector<int32_t> L = searchRailEnd(getEndZYX(r));
    if (L.size() <= 1) return -2;
    if (L.size() > 2) return -1;
    return L[0] == r ? L[1] : L[0];
}

bool Rail::isStop(int32_t r) {
    // A junction gives -1 and is no stop, while an invalid handle gives -2 and counts as one.
    return searchNext(r) == -2;
}

namespace {

// Whether each platform ends at a buffer stop: asked at every arrival, it only changes with
// the track or with the platform's ends. Each answer keeps the ends it was found for; the
// whole table goes when the track changed.
struct StopFormCache {
    struct Entry {
        int32_t r0 = -1, r1 = -1;
        int8_t stop = -1; // -1 not known yet
    };
    uint64_t railGen = 0;
    size_t nRail = 0;
    bool built = false;
    std::vector<Entry> known;

    Entry& at(int32_t fo) {
        if (!built || railGen != Rail::m_gen || nRail != Rail::m_typ.size()) {
            known.clear();
            built = true;
            railGen = Rail::m_gen;
            nRail = Rail::m_typ.size();
        }
        const size_t i = static_cast<size_t>(fo);
        // New entries start as not known. The resize may move the table, so a returned reference
        // holds until the next call of at.
        if (i >= known.size()) known.resize(i + 1);
        return known[i];
    }
};

StopFormCache s_stopForm;

} // namespace

bool Rail::isStopForm(int32_t fo) {
    if (!Form::isValid(fo)) return false;
    const int32_t r0 = Form::getRI(fo, 0), r1 = Form::getRI(fo, 1);
    StopFormCache::Entry& e = s_stopForm.at(fo);
    // An answer is reused while the platform keeps the same two end handles. They are stored with
    // it, or the scan would run again on the next call.
    if (e.stop < 0 || e.r0 != r0 || e.r1 != r1) {
        e.r0 = r0;
        e.r1 = r1;
        e.stop = isStopForm_scan(fo) ? 1 : 0;
    }
    return e.stop == 1;
}

bool Rail::isStopForm_scan(int32_t fo) {
    for (int p = 0; p < 2; p++) {
        const int32_t r = Form::getRI(fo, p);
        if (r < 0) continue;
        if (isStop(r) || isStop(r ^ DIR)) return true;
    }
    return false;
}

// ---- segments through points and regions ----

std::vector<int32_t> Rail::getAll_RZYX(int32_t z, int32_t y, int32_t x) {
    std::vector<int32_t> c;
    near(y, x, c);
    descending(c);
    std::vector<int32_t> out;
    // The highest index comes first, and searchIndex and getRB_rzyxwv take the first match.
    for (int32_t n : c)
        if (isPointOnLine(n, z, y, x)) out.push_back(n);
    return out;
}

std::vector<int32_t> Rail::getAll_RZYX(const std::vector<int32_t>& p) {
    if (p.size() < 3) return {};
    return getAll_RZYX(p[0], p[1], p[2]);
}

std::vector<int32_t> Rail::getAll_RYX(int32_t y, int32_t x) {
    std::vector<int32_t> c;
    near(y, x, c);
    ascending(c);
    std::vector<int32_t> out;
    for (int32_t n : c)
        if (isPointOnLine(n, y, x)) out.push_back(n);
    return out;
}

std::vector<int32_t> Rail::getAllR(int32_t y, int32_t x, bool elevated) {
    std::vector<int32_t> out = getAll_RYX(y, x);
    std::reverse(out.begin(), out.end());
    out.erase(std::remove_if(out.begin(), out.end(),
                             [elevated](int32_t n) { return isElevated(n) != elevated; }),
              out.end());
    return out;
}

std::vector<int32_t> Rail::getAllR(int32_t fy, int32_t fx, int32_t ty, int32_t tx, bool elevated) {
    std::vector<int32_t> c;
    nearBox(fy, fx, ty, tx, c);
    descending(c);
    std::vector<int32_t> out;
    for (int32_t n : c) {
        if (isElevated(n) != elevated) continue;
        const size_t i = static_cast<size_t>(n);
        if (PkJLib::isLineInRectangle2_yx(m_iFY[i], m_iFX[i], m_iTY[i], m_iTX[i], fy, fx, ty, tx))
            out.push_back(n);
    }
    return out;
}

std::vector<int32_t> Rail::getAll_Cross(int32_t fy, int32_t fx, int32_t ty, int32_t tx) {
    std::vector<int32_t> c;
    nearBox(fy, fx, ty, tx, c);
    ascending(c);
    std::vector<int32_t> out;
    for (int32_t n : c) {
        const size_t i = static_cast<size_t>(n);
        // Height plays no part, and any non-empty answer counts, even one with divisor 0, which
        // getCrossOfSegment turns away.
        if (!PkJLib::getCrossOfSegment(m_iFY[i], m_iFX[i], m_iTY[i], m_iTX[i], fy, fx, ty, tx)
                 .empty())
            out.push_back(n);
    }
    return out;
}

std::vector<int32_t> Rail::getAll_Cross(int32_t fy, int32_t fx, int32_t ty, int32_t tx, int32_t lo,
                                        int32_t hi) {
    std::vector<int32_t> c;
    nearBox(fy, fx, ty, tx, c);
    ascending(c);
    std::vector<int32_t> out;
    for (int32_t n : c) {
        const std::vector<int32_t> p = getCrossOfSegment(n, fy, fx, ty, tx);
        if (p.empty()) continue;
        // Tests the height of the track at the crossing, with lo and hi themselves allowed.
        const int32_t z = getZ(n, p[0], p[1]);
        if (z >= lo && z <= hi) out.push_back(n);
    }
    return out;
}

std::vector<int32_t> Rail::getAll_Region(int32_t fy, int32_t fx, int32_t ty, int32_t tx, int32_t lo,
                                         int32_t hi) {
    std::vector<int32_t> all;
    // getAll_Cross names a segment at most once per side, so the number of times it appears in the
    // joined list is the number of sides it meets.
    const int32_t sides[4][4] = {
        {fy, fx, ty, fx}, {fy, fx, fy, tx}, {fy, tx, ty, tx}, {ty, fx, ty, tx}};
    for (const auto& s : sides) {
        const std::vector<int32_t> c = getAll_Cross(s[0], s[1], s[2], s[3], lo, hi);
        all.insert(all.end(), c.begin(), c.end());
    }
    return PkJLib::getManyList(all, 2);
}

std::vector<int32_t> Rail::getAllM_main(int32_t my, int32_t mx, int32_t lo, int32_t hi) {
    const int32_t ms = Map::m_ms;
    return getAll_Region(my * ms, mx * ms, my * ms + ms, mx * ms + ms, lo, hi);
}

std::vector<int32_t> Rail::getAllM(int32_t my, int32_t mx, bool elevated) {
    std::vector<int32_t> out;
    // Four numbers from getCrossM are two points, so the segment has to run through the cell and
    // not just touch it.
    for (int32_t n : getAllM_main(my, mx, -32768, 32767))
        if (getCrossM(n, my, mx).size() == 4 && isElevated(n) == elevated) out.push_back(n);
    return out;
}

// Gives the two points where a segment meets the border of a map cell, as y, x, y, x. The result
// is empty unless there are exactly two different points, so a segment that ends inside the cell
// gives nothing.
std::vector<int32_t> Rail::getCrossM(int32_t n, int32_t my, int32_t mx) {
    if (!isValid(n)) return {};
    const size_t i = at(n);
    const int32_t ms = Map::m_ms;
    const std::vector<int64_t> c = PkJLib::getCrossOfRect(
        my * ms, mx * ms, my * ms + ms, mx * ms + ms, m_iFY[i], m_iFX[i], m_iTY[i], m_iTX[i]);
    std::vector<int32_t> pts;
    for (size_t k = 0; k + 2 < c.size(); k += 3) {
        if (c[k] == 0) continue;
        pts.push_back(static_cast<int32_t>(c[k + 1] / c[k]));
        pts.push_back(static_cast<int32_t>(c[k + 2] / c[k]));
    }
    // A corner lies on two sides and can turn up twice; without this step a diagonal could yield
    // eight numbers and be refused.
    pts = PkJLib::eraseRepeat2(pts);
    if (pts.size() != 4) return {};
    return pts;
}

int32_t Rail::searchIndex(int32_t fz, int32_t fy, int32_t fx, int32_t tz, int32_t ty, int32_t tx) {
    // Segments are straight, so one that holds both points also holds everything between them.
    for (int32_t n : getAll_RZYX(fz, fy, fx))
        if (isPointOnLine(n, tz, ty, tx)) return n;
    return -1;
}

// ---- connections ----

int32_t Rail::getConnect_main(int32_t r, size_t e) {
    checkSize();
    // -2 marks a slot not worked out yet, while -1 is a known lack of a connection. e has to be a
    // slot for the end of r, since renewConnect fills those.
    if (m_ia4Con[e] == -2) renewConnect(r);
    return m_ia4Con[e];
}

void Rail::renewConnect(int32_t r) {
    if (!isValid(r)) return;
    checkSize();
    const std::vector<int32_t> L = getAll_StartEnd(getEndZYX(r));
    if (L.empty()) return;
    // A segment has four slots, two for the T end and then two for the F end: index 5 uses 20 and
    // 21, 5 | DIR uses 22 and 23.
    const size_t e = at(r) * 4 + ((r & DIR) ? 2 : 0);
    const int32_t own = r & MASK;
    if (L.size() == 1) {
        m_ia4Con[e] = m_ia4Con[e + 1] = -1;
        return;
    }
    // With a single neighbour there is no choice, so the angle is not checked.
    if (L.size() == 2) {
        m_ia4Con[e] = (L[0] & MASK) != own ? L[0] : L[1];
        m_ia4Con[e + 1] = -1;
        return;
    }
    std::vector<int32_t> cand, diff;
    for (int32_t h : L)
        if ((h & MASK) != own) {
            cand.push_back(h);
            diff.push_back(diffAngleYX360(r, h));
        }
    m_ia4Con[e] = m_ia4Con[e + 1] = -1;
    std::vector<bool> used(cand.size(), false);
    // Takes up to two branches that turn by less than 48, the straightest first. Turns of 10, 60
    // and 5 put the third branch in the first slot and the first branch in the second. On a tie
    // the lower index wins, as the comparison is strict.
    for (size_t slot = 0; slot < 2; slot++) {
        int best = -1;
        for (size_t k = 0; k < cand.size(); k++)
            if (!used[k] && diff[k] < 48 && (best < 0 || diff[k] < diff[static_cast<size_t>(best)]))
                best = static_cast<int>(k);
        if (best < 0) break;
        used[static_cast<size_t>(best)] = true;
        m_ia4Con[e + slot] = cand[static_cast<size_t>(best)];
    }
}

void Rail::renewConnect(int32_t n, bool reverse) {
    renewConnect(reverse ? (n | DIR) : n);
}

void Rail::renewConnect(int32_t z, int32_t y, int32_t x) {
    // These handles leave the point, but renewConnect works on the end of a handle, so DIR is
    // flipped.
    for (int32_t h : getAll_StartEnd(z, y, x))
        renewConnect(h ^ DIR);
}

// v is a handle, -1 for no connection, or -2 to have getConnect_main work the slot out again.
void Rail::setConnect(int32_t r, int slot, int32_t v) {
    if (r < 0 || (r & MASK) >= size() || slot < 0 || slot > 1) return;
    checkSize();
    m_ia4Con[at(r) * 4 + ((r & DIR) ? 2 : 0) + static_cast<size_t>(slot)] = v;
}

void Rail::clearCon(int32_t n) {
    if (n < 0 || (n & MASK) >= size()) return;
    checkSize();
    m_ia4Con[at(n) * 4] = -2;
}
