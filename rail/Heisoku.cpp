/*
 * Manages block sections and keeps them in step with track, markers, signals and platforms. Each
 * segment carries its section number in Rail, while the tables here hold the train and up to two
 * signals per section. An edit changes the track first; then checkSignalAntennaHeisoku compares
 * the marker each affected point has with the one it needs, and either divides the sections there
 * or removes the marker and joins them. Signals are collected by section from the track, so
 * renewsi has to run after segments have changed section, and renewSignal after that.
 */
#include "rail/Heisoku.h"

#include "rail/Antenna.h"
#include "rail/Bunki.h"
#include "rail/FoBuild.h"
#include "rail/Form.h"
#include "rail/Rail.h"
#include "rail/Signal.h"
#include "rail/Station.h"

#include <algorithm>
#include <set>

// Train in the section: -2 marks a free slot, -1 a section without a train, 0 and up the train's
// index.
std::vector<int16_t> Heisoku::m_ti;
std::vector<int16_t> Heisoku::m_si0;
std::vector<int16_t> Heisoku::m_si1;
// No free slot lies below this index. With the hint at 5, remove(2) lowers it to 2; the next add
// takes slot 2 and sets it to 3.
int32_t Heisoku::s_freeHint = 0;

namespace {

size_t at(int32_t s) {
    return static_cast<size_t>(s);
}
int32_t hs(int32_t r) {
    return Rail::getHS(r);
}

} // namespace

bool Heisoku::resize(int32_t n) {
    if (n < 0 || n > MAX) return false;
    m_ti.resize(at(n), -2);
    m_si0.resize(at(n), -1);
    m_si1.resize(at(n), -1);
    s_freeHint = 0;
    return true;
}

int32_t Heisoku::count() {
    return static_cast<int32_t>(
        std::count_if(m_ti.begin(), m_ti.end(), [](int16_t t) { return t != -2; }));
}

void Heisoku::reset() {
    m_ti.clear();
    m_si0.clear();
    m_si1.clear();
    s_freeHint = 0;
}

// Gives the lowest free slot, growing the table when there is none. The result is -1 only when MAX
// sections are all in use by track, so callers have to check it.
int32_t Heisoku::add() {
    int32_t n = std::max(0, s_freeHint);
    while (n < size() && isValid(n))
        n++;
    if (n == size() && n >= MAX) {
        // Sections of removed track are never handed back on the way; do it now.
        std::vector<bool> used(at(size()), false);
        for (int32_t r = 0; r < Rail::size(); r++) {
            const int32_t s = Rail::getHS(r);
            if (s >= 0 && s < size()) used[at(s)] = true;
        }
        for (int32_t s = 0; s < size(); s++)
            if (!used[at(s)]) remove(s);
        n = 0;
        while (n < size() && isValid(n))
            n++;
        if (n == size()) return -1;
    }
    if (n == size()) {
        m_ti.push_back(-2);
        m_si0.push_back(-1);
        m_si1.push_back(-1);
    }
    s_freeHint = n + 1;
    m_ti[at(n)] = -1;
    m_si0[at(n)] = -1;
    m_si1[at(n)] = -1;
    return n;
}

// The slot is only marked free and the table never closes up, because segments refer to sections
// by number.
bool Heisoku::remove(int32_t s) {
    if (s < 0 || s >= size()) return false;
    m_ti[at(s)] = -2;
    m_si0[at(s)] = -1;
    m_si1[at(s)] = -1;
    s_freeHint = std::min(s_freeHint, s);
    return true;
}

// The segments of old must already carry keep, because renewsi collects signals by section number.
// If train 3 holds section 7 and section 4 is empty, absorbing 7 into 4 leaves train 3 in 4; a
// train already in keep stays.
void Heisoku::absorb(int32_t old, int32_t keep) {
    if (old < 0 || keep < 0 || old == keep) return;
    // A train standing on the absorbed part still holds the joined section.
    if (isValid(old) && isValid(keep) && m_ti[at(keep)] == -1 && m_ti[at(old)] >= 0)
        m_ti[at(keep)] = m_ti[at(old)];
    remove(old);
    renewsi(keep);
    renewSignal(keep);
}

// ---- track with block bookkeeping ----

int32_t Heisoku::addRail(int typ, int spd, int32_t fz, int32_t fy, int32_t fx, int32_t tz,
                         int32_t ty, int32_t tx) {
    const int32_t m = Rail::add(typ, spd, fz, fy, fx, tz, ty, tx);
    if (m < 0) return -1;
    const std::vector<int32_t> f = Rail::getStartZYX(m), t = Rail::getEndZYX(m);
    // Still -1 after Rail::add means the segment joined no existing section, so it gets its own,
    // with a type 0 marker at each end.
    if (Rail::getHS(m) == -1) {
        Rail::setHS(m, add());
        Antenna::add(0, f[0], f[1], f[2]);
        Antenna::add(0, t[0], t[1], t[2]);
    }
    // A marker type above 0 means sections already meet at this point, so the new segment needs a
    // signal of its own there. The reference m starts at F, and m with DIR starts at T.
    if (Antenna::getType(f[0], f[1], f[2]) > 0) addsi_ri(m, Rail::addSignal(m));
    if (Antenna::getType(t[0], t[1], t[2]) > 0) addsi_ri(m, Rail::addSignal(m | Rail::DIR));
    return m;
}

void Heisoku::removeRail(int32_t n) {
    if (!Rail::isValid(n)) return;
    n &= Rail::MASK;
    Bunki::remove_rail(n);
    const int32_t s = Rail::getHS(n);
    // The segment's own signals go with it; nothing else refers to them but its section.
    Rail::removeSignal(n);
    Rail::removeSignal(n | Rail::DIR);
    // Section and neighbours are read before the erase, while the segment still links them.
    const int32_t nbT = Rail::searchNext(n);
    const int32_t nbF = Rail::searchNext(n | Rail::DIR);
    const std::vector<int32_t> e = Rail::erase(n);
    // The run it joined falls in two: the T side becomes a section of its own.
    if (s >= 0 && nbT >= 0 && nbF >= 0 && hs(nbT) == s && hs(nbF) == s) {
        const int32_t ns = add();
        if (ns >= 0) {
            Rail::changeHeisokuOne(nbT & Rail::MASK, ns);
            renewsi(ns);
            renewSignal(ns);
        }
    }
    if (s >= 0) {
        if (Rail::getSegments(s).empty())
            remove(s);
        else
            renewsi(s);
    }
    // With the segment gone, its two end points may need another marker or none, so both are
    // looked at again by their coordinates.
    if (e.size() == 6) {
        checkSignalAntennaHeisoku(e[0], e[1], e[2]);
        checkSignalAntennaHeisoku(e[3], e[4], e[5]);
    }
}

// Makes the point a boundary where each track end has its own section, and returns the marker's
// index. Gives -1 when no track passes here or only one end does, as there is nothing to divide.
// Track running through the point is cut into segments first.
int32_t Heisoku::division(int32_t z, int32_t y, int32_t x) {
    std::vector<int32_t> L = Rail::getAll_StartEnd(z, y, x);
    if (L.empty()) {
        Rail::division(z, y, x);
        L = Rail::getAll_StartEnd(z, y, x);
        if (L.empty()) return -1;
    }
    if (L.size() == 1) return -1;
    // Where every end already has a section of its own the boundary exists.
    std::set<int32_t> seen;
    for (int32_t r : L)
        seen.insert(hs(r));
    if (seen.size() == L.size()) {
        const int32_t a = Antenna::searchIndex(z, y, x);
        if (a >= 0) return a;
        // Sections that meet without a marker get the marker and signals of a boundary.
        const int32_t n = Antenna::add(1, z, y, x);
        for (int32_t r : L)
            Rail::setSignal(r);
        for (int32_t r : L)
            renewsi(hs(r));
        return n;
    }
    int32_t ret;
    // The first two ends are separated here. When they already differ, only the marker is looked
    // up or added.
    if (hs(L[0]) == hs(L[1])) {
        ret = Antenna::add(1, z, y, x);
        const int32_t ns = add();
        if (ns >= 0) Rail::changeHeisokuOne(L[1], ns, L[0]);
        Rail::setSignal(L[0]);
        Rail::setSignal(L[1]);
        renewsi(hs(L[0]));
        renewsi(hs(L[1]));
    } else {
        ret = Antenna::searchIndex(z, y, x);
        if (ret < 0) ret = Antenna::add(1, z, y, x);
    }
    if (L.size() == 2) return ret;
    // Every branch past the second is guarded like the third.
    for (size_t k = 2; k < L.size(); k++)
        addsi_ri(L[k], Rail::addSignal(L[k]));
    renewsi(hs(L[1]));
    // Compares each end with every later one except the pair 0 and 1, which is settled above. With
    // four ends the pairs are 0-2, 0-3, 1-2, 1-3 and 2-3. For ends in sections 4, 5 and 4, the
    // first shares 4 with the third and is moved to a new section; the second matches none.
    for (size_t j = 0; j + 1 < L.size(); j++)
        for (size_t k = std::max<size_t>(2, j + 1); k < L.size(); k++)
            if (hs(L[j]) == hs(L[k])) {
                Antenna::add(2, z, y, x);
                const int32_t s = add();
                if (s >= 0) Rail::changeHeisokuOne(L[j], s, L[k]);
                break;
            }
    // Sections made here start with no signals: each collects its own.
    for (int32_t r : L)
        renewsi(hs(r));
    return ret;
}

int32_t Heisoku::division(const std::vector<int32_t>& p) {
    if (p.size() < 3) return -1;
    return division(p[0], p[1], p[2]);
}

// Markers made by division have type 1 or 2, so the wanted type is put on afterwards.
bool Heisoku::addSignalAntennaHeisoku(int32_t z, int32_t y, int32_t x, int type) {
    return Antenna::setType(division(z, y, x), type);
}

void Heisoku::eraseSignalAntennaHeisoku(int32_t z, int32_t y, int32_t x) {
    if (Rail::investigateAntenna(z, y, x) >= 0) return;
    if (!Rail::eraseSignalAntenna(z, y, x)) return;
    // Sections are joined before the segments, so the two sides agree on one section when they
    // become a single segment. Checking the joined segment's ends can lead back here for those
    // points.
    merge(z, y, x);
    const int32_t m = Rail::merge(z, y, x);
    if (m >= 0) checkSignalAntennaHeisoku_rail(m);
}

void Heisoku::checkSignalAntennaHeisoku(int32_t z, int32_t y, int32_t x) {
    const int32_t a = Antenna::searchIndex(z, y, x);
    // What the track at the point calls for: negative for no marker, 0 for a track end, above 0
    // for a boundary of that type.
    const int q = Rail::investigateAntenna(z, y, x);
    if (a < 0) {
        if (q < 0)
            Rail::eraseSignalAntenna(z, y, x);
        else if (q == 0) {
            // A track end divides nothing: it gets its marker and signal as a new end does.
            Antenna::add(0, z, y, x);
            Rail::setSignalAdd(z, y, x);
        } else
            addSignalAntennaHeisoku(z, y, x, q);
        return;
    }
    const int t = Antenna::getType(a);
    if (q < 0) {
        // A signal the player placed on plain track has its reason in the player alone.
        if (t == 3 && q == -1) return;
        eraseSignalAntennaHeisoku(z, y, x);
    } else if (t == q) {
        // The marker fits already, but track added since may have brought ends without a signal.
        Rail::setSignalAdd(z, y, x);
    } else {
        Antenna::setType(a, q);
        if (q == 0)
            Rail::removeSignal(z, y, x);
        else
            Rail::setSignalAdd(z, y, x);
    }
}

// Takes flat triples z, y, x and ignores an incomplete last one. Coordinates are used because a
// check may cut or join segments, after which segment indexes taken earlier could be out of date.
void Heisoku::checkSignalAntennaHeisoku(const std::vector<int32_t>& points) {
    for (size_t i = 0; i + 2 < points.size(); i += 3)
        checkSignalAntennaHeisoku(points[i], points[i + 1], points[i + 2]);
}

void Heisoku::checkSignalAntennaHeisoku_rail(int32_t n) {
    if (!Rail::isValid(n)) return;
    // Both ends are read before the first check, since that check may join this segment to a
    // neighbour.
    const std::vector<int32_t> f = Rail::getStartZYX(n & Rail::MASK);
    const std::vector<int32_t> t = Rail::getEndZYX(n & Rail::MASK);
    checkSignalAntennaHeisoku(f[0], f[1], f[2]);
    checkSignalAntennaHeisoku(t[0], t[1], t[2]);
}

// Every end at the point takes the section of the first. With sections 4, 7 and 7, the second end
// turns 7 into 4, and the third, read afresh, already matches. Nothing happens when the first end
// has no section.
void Heisoku::merge(int32_t z, int32_t y, int32_t x) {
    const std::vector<int32_t> L = Rail::getAll_StartEnd(z, y, x);
    if (L.empty()) return;
    const int32_t s0 = hs(L[0]);
    for (size_t i = 1; i < L.size(); i++) {
        const int32_t s = hs(L[i]);
        if (s >= 0 && s0 >= 0 && s != s0) {
            Rail::changeHeisoku(s, s0);
            absorb(s, s0);
        }
    }
}

void Heisoku::merge(int32_t rf, int32_t rt) {
    const int32_t old = Rail::mergeHeisoku(rf, rt);
    absorb(old, hs(rt));
}

int32_t Heisoku::addFoBuild(bool yard, int32_t fz, int32_t fy, int32_t fx, int32_t tz, int32_t ty,
                            int32_t tx, int32_t st, int32_t fo, int32_t ym) {
    // Cutting the track at both points first gives the piece a segment that runs exactly from F to
    // T.
    Rail::division(fz, fy, fx);
    Rail::division(tz, ty, tx);
    // A piece always stands on track of its own: a second one on the same segment is refused
    // before the segment is turned round under the first.
    const int32_t under = Rail::searchIndex(fz, fy, fx, tz, ty, tx);
    if (under < 0 || FoBuild::searchIndex_rail(under) >= 0) return -1;
    const int32_t seg = Rail::getIndex(fz, fy, fx, tz, ty, tx);
    const int32_t k = Station::addFoBuild(yard, seg, fz, fy, fx, tz, ty, tx, st, fo, ym);
    if (k < 0) return k;
    const int32_t f = FoBuild::m_fo[static_cast<size_t>(k)];
    // The old ends must be read before they are resolved again. Extending platform A-B by B-C
    // gives A and B before, A and C after; B is checked too, as it no longer ends the platform.
    const std::vector<int32_t> before = Form::getRZYX(f);
    Rail::renewFormRIRP(f);
    const std::vector<int32_t> after = Form::getRZYX(f);
    checkSignalAntennaHeisoku(before);
    checkSignalAntennaHeisoku(after);
    return k;
}

// Returns the length the whole platform had before the removal, or 0 when no piece covers the
// part.
int32_t Heisoku::removeFoBuild(int32_t fz, int32_t fy, int32_t fx, int32_t tz, int32_t ty,
                               int32_t tx) {
    const int32_t n = FoBuild::searchIndex(fz, fy, fx, tz, ty, tx);
    if (n < 0) return 0;
    const int32_t fo = FoBuild::m_fo[static_cast<size_t>(n)];
    const int32_t len = Form::getLength(fo);
    // A middle piece takes the whole platform along: every edge it had is looked at again.
    std::vector<int32_t> points{fz, fy, fx, tz, ty, tx};
    const std::vector<int32_t> own = FoBuild::getEnds(n);
    points.insert(points.end(), own.begin(), own.end());
    for (int32_t p : FoBuild::getAll_Form(fo)) {
        const std::vector<int32_t> e = FoBuild::getEnds(p);
        points.insert(points.end(), e.begin(), e.end());
    }
    Rail::removeFoBuild(fz, fy, fx, tz, ty, tx);
    checkSignalAntennaHeisoku(points);
    // Segments left without a section by the changes above get one here.
    checkRail();
    return len;
}

void Heisoku::checkRail() {
    for (int32_t n = 0; n < Rail::size(); n++)
        if (Rail::isValid(n) && Rail::getHS(n) == -1) {
            const int32_t s = add();
            // The table is full, so no later segment could get a section either.
            if (s < 0) return;
            Rail::changeHeisokuOne(n, s);
        }
}

// ---- signals of a section ----

void Heisoku::addsi(int32_t s, int32_t g) {
    if (!isValid(s) || g < 0) return;
    if (m_si0[at(s)] == -1)
        m_si0[at(s)] = static_cast<int16_t>(g);
    else
        m_si1[at(s)] = static_cast<int16_t>(g);
}

void Heisoku::addsi_ri(int32_t n, int32_t g) {
    addsi(Rail::getHS(n), g);
}

// Rebuilds both places from the track. The second is set only for exactly two signals; with three
// or more, just the first is kept.
void Heisoku::renewsi(int32_t s) {
    if (!isValid(s)) return;
    m_si0[at(s)] = -1;
    m_si1[at(s)] = -1;
    const std::vector<int32_t> g = Rail::getSignalAll(s);
    if (!g.empty()) m_si0[at(s)] = static_cast<int16_t>(g[0]);
    if (g.size() == 2) m_si1[at(s)] = static_cast<int16_t>(g[1]);
}

// ---- occupancy ----

void Heisoku::delTrain(int32_t t) {
    // Negative values stand for empty and free slots, so letting one through would match those
    // entries.
    if (t < 0) return;
    // A train can hold several sections, so the search goes through the whole table.
    for (int32_t s = 0; s < size(); s++)
        if (m_ti[at(s)] == t) {
            m_ti[at(s)] = -1;
            renewSignal(s);
        }
}

// Passing -1 empties the section. The signals are not renewed here, unlike in delTrain.
void Heisoku::setTI_Rail(int32_t n, int32_t t) {
    const int32_t s = Rail::getHS(n);
    if (isValid(s)) m_ti[at(s)] = static_cast<int16_t>(t);
}

// The answer is for the whole section: a train anywhere in it is reported for each of its
// segments.
int32_t Heisoku::getTI_ri(int32_t n) {
    return getTI(Rail::getHS(n));
}
