/*
 * Stores the track in parallel arrays and keeps what is derived from them in step: a hash grid for
 * finding segments near a point or box, the length and connection caches, and the draw list.
 * Building starts in add, which lengthens a matching segment or else takes a slot through
 * add_main; division and merge cut and rejoin segments. Moved ends go through setEnds, which
 * refiles the segment in the grid, and erase frees its slot. Changes call touchPutList, so the
 * draw list is rebuilt on its next read and caches elsewhere see a new m_gen.
 */
#include "rail/Rail.h"

#include "rail/Antenna.h"
#include "rail/FoBuild.h"
#include "rail/Heisoku.h"
#include "rail/Station.h"
#include "runtime/PkJLib.h"
#include "world/Map.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

std::vector<int8_t> Rail::m_typ;
std::vector<int8_t> Rail::m_spd;
std::vector<int16_t> Rail::m_iFZ;
std::vector<int32_t> Rail::m_iFY;
std::vector<int32_t> Rail::m_iFX;
std::vector<int16_t> Rail::m_iTZ;
std::vector<int32_t> Rail::m_iTY;
std::vector<int32_t> Rail::m_iTX;
std::vector<int16_t> Rail::m_iHS;
std::vector<int16_t> Rail::m_iSS;
std::vector<int16_t> Rail::m_iSE;
std::vector<int32_t> Rail::m_iLenC;
std::vector<int32_t> Rail::m_ia4Con;
std::vector<int32_t> Rail::m_iaPutList;
bool Rail::s_putDirty = true;
uint64_t Rail::m_gen = 0;
int32_t Rail::s_putRect[4] = {0, 0, 0, 0};
// No slot below this index is free; freeSlot raises it and erase lowers it.
int32_t Rail::s_freeHint = 0;

namespace {

// Buckets of 1024 R a side. A segment is filed in every bucket its line may touch (closed
// squares), so a point on it is always found in the bucket of that point.
constexpr int kShift = 10;
// A box covering more buckets than this is answered by scanning the slots instead.
constexpr size_t kMaxBoxBuckets = 4096;

// Holds occupied buckets only, since gridErase drops a bucket once it is empty; nearBox relies on
// that when it compares a box with the size of the map.
std::unordered_map<uint64_t, std::vector<int32_t>> g_cells;
// Segments too long for the buckets (only loaded data can hold them): always candidates.
std::vector<int32_t> g_wide;
// Counted in buckets, rows plus columns together.
constexpr int64_t kMaxSpan = 8192;

bool isWide(int32_t fy, int32_t fx, int32_t ty, int32_t tx) {
    const int64_t cy = std::abs((int64_t{fy} >> kShift) - (int64_t{ty} >> kShift));
    const int64_t cx = std::abs((int64_t{fx} >> kShift) - (int64_t{tx} >> kShift));
    return cy + cx > kMaxSpan;
}

// The row fills the upper 32 bits and the column the lower. Going through uint32_t keeps the sign
// bits of a negative column out of the row.
uint64_t cellKey(int64_t cy, int64_t cx) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(cy)) << 32) | static_cast<uint32_t>(cx);
}

// C++ division rounds toward zero, which is too high for a negative quotient: floorDiv(-7, 2) is
// -4, while -7 / 2 gives -3.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) q--;
    return q;
}
int64_t ceilDiv(int64_t a, int64_t b) {
    return -floorDiv(-a, b);
}

// Calls f once for each bucket the line may touch, working column by column: x is clipped to the
// column, and the line's y at both clipped ends gives the rows. For y 0, x 0 to y 3000, x 1500,
// column 0 covers x 0 to 1024 and y 0 to 2048, so rows 0 to 2; column 1 covers y 2048 to 3000, so
// row 2 only.
template <class F> void forCells(int32_t fy, int32_t fx, int32_t ty, int32_t tx, F f) {
    const int64_t x0 = std::min(fx, tx), x1 = std::max(fx, tx);
    const int64_t cx0 = x0 >> kShift, cx1 = x1 >> kShift;
    const int64_t dy = int64_t{ty} - fy, dx = int64_t{tx} - fx;
    for (int64_t cx = cx0; cx <= cx1; cx++) {
        const int64_t xa = std::max(x0, cx << kShift);
        // The right border belongs to this column as well as to the next, which makes the squares
        // closed.
        const int64_t xb = std::min(x1, (cx + 1) << kShift);
        int64_t ylo, yhi;
        if (dx == 0) {
            ylo = std::min(fy, ty);
            yhi = std::max(fy, ty);
        } else {
            // isWide has already limited the span to about 2^23 R, so these products stay near
            // 2^46. Rounding the low end down and the high end up can add a bucket but not miss
            // one.
            const int64_t na = dy * (xa - fx), nb = dy * (xb - fx);
            const int64_t lo = std::min(floorDiv(na, dx), floorDiv(nb, dx));
            const int64_t hi = std::max(ceilDiv(na, dx), ceilDiv(nb, dx));
            ylo = fy + lo;
            yhi = fy + hi;
        }
        for (int64_t cy = ylo >> kShift; cy <= (yhi >> kShift); cy++)
            f(cellKey(cy, cx));
    }
}

void gridInsert(int32_t n) {
    const size_t i = static_cast<size_t>(n);
    if (isWide(Rail::m_iFY[i], Rail::m_iFX[i], Rail::m_iTY[i], Rail::m_iTX[i])) {
        g_wide.push_back(n);
        return;
    }
    forCells(Rail::m_iFY[i], Rail::m_iFX[i], Rail::m_iTY[i], Rail::m_iTX[i],
             [n](uint64_t k) { g_cells[k].push_back(n); });
}

// Finds the buckets from the ends now in the arrays, so it must run before those ends are
// overwritten; otherwise the old buckets would go on naming n.
void gridErase(int32_t n) {
    const size_t i = static_cast<size_t>(n);
    if (isWide(Rail::m_iFY[i], Rail::m_iFX[i], Rail::m_iTY[i], Rail::m_iTX[i])) {
        g_wide.erase(std::remove(g_wide.begin(), g_wide.end(), n), g_wide.end());
        return;
    }
    forCells(Rail::m_iFY[i], Rail::m_iFX[i], Rail::m_iTY[i], Rail::m_iTX[i], [n](uint64_t k) {
        auto it = g_cells.find(k);
        if (it == g_cells.end()) return;
        std::vector<int32_t>& v = it->second;
        // The last entry fills the gap, so a bucket keeps no particular order.
        auto p = std::find(v.begin(), v.end(), n);
        if (p != v.end()) {
            *p = v.back();
            v.pop_back();
        }
        if (v.empty()) g_cells.erase(it);
    });
}

void gridRebuild() {
    g_cells.clear();
    g_wide.clear();
    for (int32_t n = 0; n < Rail::size(); n++)
        if (Rail::isValid(n)) gridInsert(n);
}

template <class T> void fit(std::vector<T>& a, int32_t n, T v) {
    a.resize(static_cast<size_t>(n), v);
}

} // namespace

// ---- store ----

bool Rail::resize(int32_t i) {
    // The limit leaves bit 14 of a reference free for DIR.
    if (i >= 16384 || i < 0) return false;
    fit<int8_t>(m_typ, i, 0);
    fit<int8_t>(m_spd, i, 0);
    fit<int16_t>(m_iFZ, i, 0);
    fit<int32_t>(m_iFY, i, 0);
    fit<int32_t>(m_iFX, i, 0);
    fit<int16_t>(m_iTZ, i, 0);
    fit<int32_t>(m_iTY, i, 0);
    fit<int32_t>(m_iTX, i, 0);
    fit<int16_t>(m_iHS, i, 0);
    fit<int16_t>(m_iSS, i, 0);
    fit<int16_t>(m_iSE, i, 0);
    fit<int32_t>(m_iLenC, i, 0);
    fit<int32_t>(m_ia4Con, i * 4, -2);
    // A smaller size cuts segments off, and the buckets must not go on naming them.
    gridRebuild();
    s_freeHint = 0;
    touchPutList();
    return true;
}

// Only grows the two caches, filling new entries with their "not known" values; entries already
// there stay as they are.
void Rail::checkSize() {
    const size_t n = m_typ.size();
    if (m_iLenC.size() < n) m_iLenC.resize(n, 0);
    if (m_ia4Con.size() < n * 4) m_ia4Con.resize(n * 4, -2);
}

// Cached lengths and connections are thrown away, not just resized, because they may belong to the
// track that was there before.
void Rail::init_ary() {
    m_iLenC.clear();
    m_ia4Con.clear();
    checkSize();
    gridRebuild();
    s_freeHint = 0;
    touchPutList();
}

int32_t Rail::count() {
    int32_t c = 0;
    for (int32_t n = 0; n < size(); n++)
        if (isValid(n)) c++;
    return c;
}

void Rail::reset() {
    for (auto* a : {&m_typ, &m_spd})
        a->clear();
    for (auto* a : {&m_iFZ, &m_iTZ, &m_iHS, &m_iSS, &m_iSE})
        a->clear();
    for (auto* a : {&m_iFY, &m_iFX, &m_iTY, &m_iTX, &m_iLenC, &m_ia4Con, &m_iaPutList})
        a->clear();
    g_cells.clear();
    g_wide.clear();
    s_freeHint = 0;
    // m_gen goes up instead of back to 0, so a cache built from the old track does not match the
    // empty one.
    touchPutList();
}

// Appends to out without clearing it. One bucket is enough, because a segment through the point is
// filed there or is in g_wide; callers still have to test the exact position.
void Rail::near(int32_t y, int32_t x, std::vector<int32_t>& out) {
    auto it = g_cells.find(cellKey(int64_t{y} >> kShift, int64_t{x} >> kShift));
    if (it != g_cells.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    out.insert(out.end(), g_wide.begin(), g_wide.end());
}

void Rail::nearBox(int32_t fy, int32_t fx, int32_t ty, int32_t tx, std::vector<int32_t>& out) {
    const int64_t cy0 = int64_t{std::min(fy, ty)} >> kShift,
                  cy1 = int64_t{std::max(fy, ty)} >> kShift;
    const int64_t cx0 = int64_t{std::min(fx, tx)} >> kShift,
                  cx1 = int64_t{std::max(fx, tx)} >> kShift;
    const uint64_t buckets =
        static_cast<uint64_t>(cy1 - cy0 + 1) * static_cast<uint64_t>(cx1 - cx0 + 1);
    // Looking up more buckets than the map holds would cost more than visiting the slots. The scan
    // returns every valid segment, which is still a correct set of candidates.
    if (buckets > kMaxBoxBuckets || buckets > g_cells.size()) {
        for (int32_t n = 0; n < size(); n++)
            if (isValid(n)) out.push_back(n);
        return;
    }
    for (int64_t cy = cy0; cy <= cy1; cy++)
        for (int64_t cx = cx0; cx <= cx1; cx++) {
            auto it = g_cells.find(cellKey(cy, cx));
            if (it != g_cells.end()) out.insert(out.end(), it->second.begin(), it->second.end());
        }
    out.insert(out.end(), g_wide.begin(), g_wide.end());
    // A segment crossing several buckets was collected once for each. Sorting and dropping repeats
    // gives the ascending order that the slot scan gives.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// The order matters: the segment leaves the grid under its old ends and is filed again under the
// new ones. A free slot is in no bucket, so the first step is skipped for it. The cached length is
// dropped, to be worked out when next asked for.
void Rail::setEnds(int32_t n, int32_t fz, int32_t fy, int32_t fx, int32_t tz, int32_t ty,
                   int32_t tx) {
    const size_t i = static_cast<size_t>(n);
    if (isValid(n)) gridErase(n);
    m_iFZ[i] = static_cast<int16_t>(fz);
    m_iFY[i] = fy;
    m_iFX[i] = fx;
    m_iTZ[i] = static_cast<int16_t>(tz);
    m_iTY[i] = ty;
    m_iTX[i] = tx;
    m_iLenC[i] = 0;
    if (isValid(n)) gridInsert(n);
    touchPutList();
}

void Rail::setEnd(int32_t n, bool tEnd, int32_t z, int32_t y, int32_t x) {
    const size_t i = static_cast<size_t>(n);
    if (tEnd)
        setEnds(n, m_iFZ[i], m_iFY[i], m_iFX[i], z, y, x);
    else
        setEnds(n, z, y, x, m_iTZ[i], m_iTY[i], m_iTX[i]);
}

// Returns the lowest free slot, or -1 when all are taken. The slot is not reserved: it stays free
// until its ends are written.
int32_t Rail::freeSlot() {
    for (int32_t n = std::max(0, s_freeHint); n < size(); n++)
        if (!isValid(n)) {
            s_freeHint = n;
            return n;
        }
    s_freeHint = size();
    return -1;
}

// ---- construction ----

int32_t Rail::add(int typ, int spd, int32_t fz, int32_t fy, int32_t fx, int32_t tz, int32_t ty,
                  int32_t tx) {
    if (fy < 0 || ty < 0 || fx < 0 || tx < 0) return -1;
    if (fy > Map::getRYMax() || ty > Map::getRYMax() || fx > Map::getRXMax() ||
        tx > Map::getRXMax())
        return -1;
    // A piece without horizontal extent would be a free slot.
    if (fy == ty && fx == tx) return -1;
    std::vector<int32_t> v{tz - fz, ty - fy, tx - fx};
    PkJLib::reduction(v);
    if (freeSlot() < 0 && size() >= MAX_SIZE) {
        // Full: only an extension can still be laid, and a refused piece changes nothing.
        int32_t r = extend_main(v, typ, spd, fz, fy, fx, tz, ty, tx, false);
        // Only -1, no single segment at the first end, lets the other end be tried. extend follows
        // the same rule, so this trial run predicts what it will do.
        if (r == -1) r = extend_main(v, typ, spd, tz, ty, tx, fz, fy, fx, false);
        if (r < 0) return -1;
    }
    if (Antenna::move(fz, fy, fx, tz, ty, tx) < 0) Antenna::move(tz, ty, tx, fz, fy, fx);
    const int32_t m = extend(typ, spd, fz, fy, fx, tz, ty, tx);
    // The piece became part of segment m, whose ends may lie far beyond it; the connections are
    // renewed at the ends of the whole segment.
    if (m >= 0) {
        const size_t i = static_cast<size_t>(m);
        renewConnect(m_iFZ[i], m_iFY[i], m_iFX[i]);
        renewConnect(m_iTZ[i], m_iTY[i], m_iTX[i]);
        renewFormRIRP_rail(m);
        touchPutList();
        return m;
    }
    return add_main(typ, spd, fz, fy, fx, tz, ty, tx);
}

// Tries the piece's F end first and its T end only after -1. A refusal of -2 or -3 is returned at
// once, and add then lays the piece as a segment of its own.
int32_t Rail::extend(int typ, int spd, int32_t fz, int32_t fy, int32_t fx, int32_t tz, int32_t ty,
                     int32_t tx) {
    std::vector<int32_t> v{tz - fz, ty - fy, tx - fx};
    PkJLib::reduction(v);
    const int32_t r = extend_main(v, typ, spd, fz, fy, fx, tz, ty, tx, true);
    if (r != -1) return r;
    return extend_main(v, typ, spd, tz, ty, tx, fz, fy, fx, true);
}

// Refuses a direction that compareVector answers with 0, and a segment for which FoBuild has an
// entry.
bool Rail::extend_check(const std::vector<int32_t>& v, int32_t h) {
    const int32_t m = h & MASK;
    std::vector<int32_t> a = getVectorZYX(m, false);
    std::vector<int32_t> b = v;
    if (PkJLib::compareVector(a, b) == 0) return false;
    return FoBuild::searchIndex_rail(m) < 0;
}

// Lengthens the one segment ending at a so that it reaches b, and returns its index. Otherwise it
// returns -1 when a is not the end of exactly one segment, -3 when type or speed differ, -2 when
// direction or platform forbid it. Without apply it only reports. Example: segment 7 runs from x 0
// to 100 and the piece from 100 to 300. The reference at x 100 is 7 + 16384 = 16391, DIR is set,
// so the T end moves and segment 7 runs from 0 to 300.
int32_t Rail::extend_main(const std::vector<int32_t>& v, int typ, int spd, int32_t az, int32_t ay,
                          int32_t ax, int32_t bz, int32_t by, int32_t bx, bool apply) {
    const std::vector<int32_t> L = getAll_StartEnd(az, ay, ax);
    if (L.size() != 1) return -1;
    const int32_t h = L[0];
    const int32_t m = h & MASK;
    const size_t i = static_cast<size_t>(m);
    if (typ != m_typ[i] || spd != m_spd[i]) return -3;
    if (!extend_check(v, h)) return -2;
    // The segment must go on away from the piece: one that doubles back over it would lose
    // the track they share.
    std::vector<int32_t> away = getVectorZYX(h);
    std::vector<int32_t> piece{bz - az, by - ay, bx - ax};
    if (PkJLib::compareVector(away, piece) != 1) return -2;
    if (!apply) return m;
    // Point a will lie inside the segment, where neither signal nor antenna has an end to stand
    // at.
    removeSignal(h);
    Antenna::remove(az, ay, ax);
    // Read before the end moves, so that the lengthened segment is not counted among those at b.
    const std::vector<int32_t> LB = getAll_StartEnd(bz, by, bx);
    if (LB.size() == 1) {
        Antenna::remove(bz, by, bx);
        const int32_t old = m_iHS[static_cast<size_t>(LB[0] & MASK)];
        const int32_t keep = m_iHS[i];
        if (old >= 0 && keep >= 0 && old != keep) {
            // The segments must carry keep before absorb runs, because absorb frees old's slot and
            // collects keep's signals again.
            changeHeisoku(old, keep);
            Heisoku::absorb(old, keep);
        }
    }
    setEnd(m, (h & DIR) != 0, bz, by, bx);
    length_cm(m);
    touchPutList();
    return m;
}

// Lays the piece as a new segment without trying to extend. Returns its slot, or -1 with nothing
// changed when the store is full.
int32_t Rail::add_main(int typ, int spd, int32_t fz, int32_t fy, int32_t fx, int32_t tz, int32_t ty,
                       int32_t tx) {
    int32_t n = freeSlot();
    if (n < 0) {
        // Growing by one slot: the new slot is free, so the grid has nothing to refile.
        if (size() >= MAX_SIZE) return -1;
        n = size();
        for (auto* a : {&m_typ, &m_spd})
            a->push_back(0);
        for (auto* a : {&m_iFZ, &m_iTZ, &m_iHS, &m_iSS, &m_iSE})
            a->push_back(0);
        for (auto* a : {&m_iFY, &m_iFX, &m_iTY, &m_iTX})
            a->push_back(0);
        s_freeHint = n;
    }
    // The growth above left out the two caches, and setEnds writes m_iLenC for the new slot.
    checkSize();
    const size_t i = static_cast<size_t>(n);
    m_typ[i] = static_cast<int8_t>(typ);
    m_spd[i] = static_cast<int8_t>(spd);
    m_iSS[i] = -1;
    m_iSE[i] = -1;
    m_iHS[i] = -1;
    setEnds(n, fz, fy, fx, tz, ty, tx);
    // Asked only once the ends are stored and the segment is valid.
    m_iHS[i] = static_cast<int16_t>(getHeisoku(n));
    m_iLenC[i] = 0;
    renewConnect(fz, fy, fx);
    renewConnect(tz, ty, tx);
    touchPutList();
    return n;
}

// Cuts n at the point: n keeps the F side, and a new segment, whose index is returned, takes the T
// side. A segment from x 0 to 100 cut at 40 becomes 0 to 40 plus a new 40 to 100. Returns -1 when
// the point shares y and x with an end or no slot is left. Whether the point lies on the segment
// is not tested here; the caller must see to that.
int32_t Rail::division(int32_t n, int32_t z, int32_t y, int32_t x) {
    if (!isValid(n)) return -1;
    n &= MASK;
    const size_t i = static_cast<size_t>(n);
    if ((y == m_iFY[i] && x == m_iFX[i]) || (y == m_iTY[i] && x == m_iTX[i])) return -1;
    // Done before n is shortened, so a full store leaves n untouched.
    const int32_t k = add_main(m_typ[i], m_spd[i], z, y, x, m_iTZ[i], m_iTY[i], m_iTX[i]);
    if (k < 0) return -1;
    const size_t j = static_cast<size_t>(k);
    m_iHS[j] = m_iHS[i];
    setEnd(n, true, z, y, x);
    m_iSS[j] = -1;
    // add_main renewed connections while n still had its full length, so all three points are done
    // again now that both halves have their final ends.
    renewConnect(z, y, x);
    renewConnect(m_iFZ[i], m_iFY[i], m_iFX[i]);
    renewConnect(m_iTZ[j], m_iTY[j], m_iTX[j]);
    // The T end now belongs to the new segment, so its signal moves along; the cut itself carries
    // none.
    m_iSE[j] = m_iSE[i];
    m_iSE[i] = -1;
    renewFoBuildRI_rail(n);
    renewFormRIRP_rail(n);
    touchPutList();
    return k;
}

void Rail::division(int32_t z, int32_t y, int32_t x) {
    // The list is complete before the first cut, so the new halves are not visited. Segments that
    // already end at the point come back unchanged.
    for (int32_t n : getAll_RZYX(z, y, x))
        division(n, z, y, x);
    renewConnect(z, y, x);
}

// Cuts n where the given line crosses it, with the height taken from n itself. Returns -1 when
// they do not cross.
int32_t Rail::divisionSegment(int32_t n, int32_t fy, int32_t fx, int32_t ty, int32_t tx) {
    if (!isValid(n)) return -1;
    const std::vector<int32_t> c = getCrossOfSegment(n, fy, fx, ty, tx);
    if (c.empty()) return -1;
    return division(n, getZ(n, c[0], c[1]), c[0], c[1]);
}

int32_t Rail::merge(int32_t z, int32_t y, int32_t x) {
    // With one segment there is nothing to join, and with three or more the point is a branch that
    // has to stay.
    const std::vector<int32_t> L = getAll_StartEnd(z, y, x);
    if (L.size() != 2) return -1;
    const int32_t a = L[0], b = L[1];
    const int32_t ai = a & MASK, bi = b & MASK;
    std::vector<int32_t> v = getVectorZYX(ai, false);
    PkJLib::reduction(v);
    if (!extend_check(v, b)) return -1;
    // Only a straight run of one kind of track becomes one segment: a tunnel piece never
    // swallows the trench beside it, and two ends folded onto each other stay apart.
    if (m_typ[static_cast<size_t>(ai)] != m_typ[static_cast<size_t>(bi)]) return -1;
    std::vector<int32_t> va = getVectorZYX(a), vb = getVectorZYX(b);
    if (PkJLib::compareVector(va, vb) != 1) return -1;
    // Must be read before erase(b), which overwrites b's ends. Both references start at the shared
    // point, so the end of b is its far end, and DIR in a tells which end of a has to move.
    const std::vector<int32_t> far = getEndZYX(b);
    const bool aTEnd = (a & DIR) != 0;
    // The point stops being a boundary. The far end's signal guards the neighbouring
    // section's entry, so it stays where it stands, now on a.
    removeSignal(a);
    removeSignal(b);
    const int32_t farSignal = getSignal(b ^ DIR);
    setSignal(b ^ DIR, -1);
    // b leaves the store before a is stretched over its place, so the two never cover the same
    // track.
    erase(b);
    setEnd(ai, aTEnd, far[0], far[1], far[2]);
    setSignal(a, farSignal);
    length_cm(ai);
    renewFormRIRP_rail(ai);
    renewFormRIRP_rail(bi);
    renewConnect(far[0], far[1], far[2]);
    touchPutList();
    return ai;
}

// Frees the slot and returns the former ends as FZ, FY, FX, TZ, TY, TX, or an empty vector for an
// invalid reference. Section and signal numbers stay in the arrays until add_main resets them, so
// callers that need them released must do it themselves.
std::vector<int32_t> Rail::erase(int32_t r) {
    if (!isValid(r)) return {};
    const int32_t n = r & MASK;
    const size_t i = static_cast<size_t>(n);
    std::vector<int32_t> e{m_iFZ[i], m_iFY[i], m_iFX[i], m_iTZ[i], m_iTY[i], m_iTX[i]};
    Station::remove_rail(n);
    // Needs the old ends, so it comes before they are set to -1. Equal ends are what marks the
    // slot as free.
    gridErase(n);
    m_iFY[i] = m_iFX[i] = m_iTY[i] = m_iTX[i] = -1;
    m_iLenC[i] = 0;
    s_freeHint = std::min(s_freeHint, n);
    touchPutList();
    // The neighbours at both former ends may have been connected to this segment, hence the saved
    // coordinates.
    renewConnect(e[0], e[1], e[2]);
    renewConnect(e[3], e[4], e[5]);
    return e;
}

// A segment listed twice does no harm: the second time its slot is no longer valid and is skipped.
void Rail::erase(const std::vector<int32_t>& refs) {
    for (int32_t r : refs)
        erase(r);
}

// The track stays where it is and only F and T change places, signals included. A reference to n
// taken earlier runs the opposite way afterwards.
void Rail::reverse(int32_t n) {
    if (!isValid(n)) return;
    n &= MASK;
    const size_t i = static_cast<size_t>(n);
    setEnds(n, m_iTZ[i], m_iTY[i], m_iTX[i], m_iFZ[i], m_iFY[i], m_iFX[i]);
    std::swap(m_iSS[i], m_iSE[i]);
    renewConnect(m_iFZ[i], m_iFY[i], m_iFX[i]);
    renewConnect(m_iTZ[i], m_iTY[i], m_iTX[i]);
    touchPutList();
}

// Looks the segment up and turns it round if its F end is not the first point given, so this query
// can change the store and m_gen.
int32_t Rail::getIndex(int32_t fz, int32_t fy, int32_t fx, int32_t tz, int32_t ty, int32_t tx) {
    const int32_t n = searchIndex(fz, fy, fx, tz, ty, tx);
    if (n < 0) return -1;
    const size_t i = static_cast<size_t>(n);
    if (m_iFZ[i] != fz || m_iFY[i] != fy || m_iFX[i] != fx) reverse(n);
    return n;
}

void Rail::setSpd(int32_t n, int spd) {
    if (!isValid(n)) return;
    m_spd[static_cast<size_t>(n & MASK)] = static_cast<int8_t>(spd);
    // The speed is one of the values copied into the draw list.
    touchPutList();
}

int Rail::getSpd(int32_t r) {
    if (!isValid(r)) return 0;
    return m_spd[static_cast<size_t>(r & MASK)];
}

// ---- draw list ----

const std::vector<int32_t>& Rail::getPutList() {
    // Moving the view does not set the dirty flag, so the rectangle of the last build is compared
    // too. The returned reference shows the shared list, which the next rebuild overwrites.
    if (s_putDirty || s_putRect[0] != Map::m_rfy || s_putRect[1] != Map::m_rfx ||
        s_putRect[2] != Map::m_rty || s_putRect[3] != Map::m_rtx)
        renewPutList();
    return m_iaPutList;
}

void Rail::renewPutList() {
    m_iaPutList.clear();
    s_putRect[0] = Map::m_rfy;
    s_putRect[1] = Map::m_rfx;
    s_putRect[2] = Map::m_rty;
    s_putRect[3] = Map::m_rtx;
    s_putDirty = false;
    std::vector<int32_t> c;
    nearBox(Map::m_rfy, Map::m_rfx, Map::m_rty, Map::m_rtx, c);
    // nearBox delivers ascending indices; the list needs them descending.
    std::sort(c.begin(), c.end(), std::greater<int32_t>());
    // Pass 0 takes the segments that are not elevated and pass 1 the elevated ones, which keeps
    // the index order within each group.
    for (int pass = 0; pass < 2; pass++)
        for (int32_t n : c) {
            const size_t i = static_cast<size_t>(n);
            if (getElevated(n) != pass) continue;
            // The buckets give candidates only, so each line is tested against the view itself.
            if (!PkJLib::isLineInRectangle_yx(m_iFY[i], m_iFX[i], m_iTY[i], m_iTX[i], Map::m_rfy,
                                              Map::m_rfx, Map::m_rty, Map::m_rtx))
                continue;
            m_iaPutList.insert(m_iaPutList.end(),
                               {m_typ[i], m_spd[i], m_iHS[i], m_iFZ[i], m_iFY[i], m_iFX[i],
                                m_iTZ[i], m_iTY[i], m_iTX[i], length_cm(n), m_iSS[i], m_iSE[i]});
        }
}
