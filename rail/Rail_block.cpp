/*
 * Stores a block section number and up to two signals for a track segment, and repaints sections
 * by following the track. A handle is a segment index, with DIR set when the segment is run from T
 * to F. The repainting walk steps from joint to joint through searchNext and stops at antennas,
 * junctions and dead ends. Changes to sections and signals finish with touchPutList.
 */
#include "rail/Rail.h"

#include "rail/Antenna.h"
#include "rail/FoBuild.h"
#include "rail/Form.h"
#include "rail/Heisoku.h"
#include "rail/Signal.h"

#include <set>

namespace {

size_t at(int32_t r) {
    return static_cast<size_t>(r & Rail::MASK);
}

} // namespace

// ---- block sections ----

void Rail::setHS(int32_t n, int32_t s) {
    if (n < 0 || (n & MASK) >= size()) return;
    m_iHS[at(n)] = static_cast<int16_t>(s);
    touchPutList();
}

// Finds the section a segment can take over from its neighbours, or -1 if neither side offers one.
// It may change data as well: with section 5 beyond the T end and 8 beyond the F end, all of 8 is
// rewritten to 5, Heisoku absorbs 8, and 5 is returned.
int32_t Rail::getHeisoku(int32_t n) {
    const auto counted = [](int32_t r) {
        return r >= 0 && Form::searchIndex_ri(r & MASK) < 0 && m_iHS[at(r)] >= 0;
    };
    const int32_t a = searchNext(n & MASK);
    const int32_t b = searchNext((n & MASK) | DIR);
    const bool ca = counted(a), cb = counted(b);
    if (ca) {
        const int32_t s = m_iHS[at(a)];
        if (cb && m_iHS[at(b)] != s) {
            const int32_t old = m_iHS[at(b)];
            changeHeisoku(old, s);
            Heisoku::absorb(old, s);
        }
        return s;
    }
    return cb ? m_iHS[at(b)] : -1;
}

void Rail::changeHeisoku(int32_t f, int32_t t) {
    // Section -1 means none; as a source it would relabel all segments without a section at once.
    if (f < 0 || f == t) return;
    for (size_t i = 0; i < m_iHS.size(); i++)
        if (m_iHS[i] == f) m_iHS[i] = static_cast<int16_t>(t);
    touchPutList();
}

void Rail::changeHeisokuOne(int32_t f, int32_t t, int32_t o) {
    if (!isValid(f)) return;
    f &= MASK;
    // The walk leaves f by the end it does not share with o, whichever end of f that is.
    bool enteredAtT = false;
    if (isValid(o)) {
        const size_t i = at(f), j = at(o);
        const auto touchesO = [j](int32_t z, int32_t y, int32_t x) {
            return (m_iFZ[j] == z && m_iFY[j] == y && m_iFX[j] == x) ||
                   (m_iTZ[j] == z && m_iTY[j] == y && m_iTX[j] == x);
        };
        enteredAtT = touchesO(m_iTZ[i], m_iTY[i], m_iTX[i]);
    }
    const int32_t first = f;
    // A chain of plain joints visits each segment once, so the walk ends.
    for (int32_t steps = 0; steps <= size(); steps++) {
        setHS(f, t);
        const int32_t nb = searchNext(enteredAtT ? (f | DIR) : f);
        // Stops at a dead end or junction (negative), at an antenna on the joint, or back at the
        // start of a loop. getAntenna looks at the end of nb, which is the joint just reached.
        if (nb < 0 || getAntenna(nb) >= 0 || (nb & MASK) == first) return;
        f = nb & MASK;
        // nb ends at the joint, so a clear DIR means that its T end is there.
        enteredAtT = (nb & DIR) == 0;
    }
}

void Rail::changeHeisokuOne(int32_t f, int32_t t) {
    if (!isValid(f)) return;
    f &= MASK;
    setHS(f, t);
    const int32_t sides[2] = {searchNext(f), searchNext(f | DIR)};
    for (int32_t nb : sides)
        if (nb >= 0 && getAntenna(nb) < 0 && (nb & MASK) != f) changeHeisokuOne(nb & MASK, t, f);
}

int32_t Rail::mergeHeisoku(int32_t f, int32_t t) {
    if (!isValid(f) || !isValid(t)) return -1;
    const int32_t s = m_iHS[at(f)];
    changeHeisoku(s, m_iHS[at(t)]);
    return s;
}

// Classifies a point: -2 no track, 0 a single segment end, 2 a junction, 3 two ends with different
// m_spd, 1 the edge of a platform, -1 none of these. The tests run in that order, so a platform
// edge where m_spd also changes gives 3.
int Rail::investigateAntenna(int32_t z, int32_t y, int32_t x) {
    if (getAll_RZYX(z, y, x).empty()) return -2;
    const std::vector<int32_t> L = getAll_StartEnd(z, y, x);
    if (L.size() == 1) return 0;
    // Every point where three or more ends meet is a junction, a fourth branch included.
    if (L.size() >= 3) return 2;
    if (L.size() == 2 && m_spd[at(L[0])] != m_spd[at(L[1])]) return 3;
    const std::vector<int32_t> pieces = FoBuild::searchIndex(z, y, x);
    if (pieces.empty()) return -1;
    std::vector<int32_t> forms;
    for (int32_t p : pieces) {
        const int32_t ri = FoBuild::m_ri[static_cast<size_t>(p)];
        if (ri >= 0 && isPointOnLine(ri, z, y, x))
            forms.push_back(FoBuild::m_fo[static_cast<size_t>(p)]);
    }
    // Pieces of different platforms, or a lone piece, mark an edge; several pieces of one platform
    // mean the point is inside it. Forms 4 and 7 give 1, forms 4 and 4 give -1.
    for (size_t i = 1; i < forms.size(); i++)
        if (forms[i] != forms[0]) return 1;
    return forms.size() == 1 ? 1 : -1;
}

int32_t Rail::getAntenna(int32_t r) {
    const std::vector<int32_t> e = getEndZYX(r);
    if (e.empty()) return -1;
    return Antenna::searchIndex(e[0], e[1], e[2]);
}

std::vector<int32_t> Rail::getSegments(int32_t s) {
    std::vector<int32_t> out;
    if (s < 0) return out;
    for (int32_t n = 0; n < size(); n++)
        if (m_iHS[static_cast<size_t>(n)] == s && isValid(n)) out.push_back(n);
    return out;
}

// ---- signals ----

int32_t Rail::getSignal(int32_t r) {
    // A signal belongs to the end where the handle starts: m_iSE for the T end, m_iSS for the F
    // end.
    if (!isValid(r)) return -1;
    return (r & DIR) ? m_iSE[at(r)] : m_iSS[at(r)];
}

bool Rail::setSignal(int32_t r, int32_t g) {
    if (!isValid(r)) return false;
    ((r & DIR) ? m_iSE : m_iSS)[at(r)] = static_cast<int16_t>(g);
    touchPutList();
    return true;
}

bool Rail::setSignal(int32_t n, bool tEnd, int32_t g) {
    if (n < 0) return false;
    return setSignal(tEnd ? ((n & MASK) | DIR) : (n & MASK), g);
}

void Rail::setSignal(int32_t r) {
    if (isValid(r) && getSignal(r) < 0) setSignal(r, Signal::add());
}

int32_t Rail::addSignal(int32_t r) {
    setSignal(r);
    return getSignal(r);
}

bool Rail::removeSignal(int32_t r) {
    const int32_t g = getSignal(r);
    if (g < 0) return false;
    Signal::remove(g);
    setSignal(r, -1);
    return true;
}

bool Rail::removeSignal(int32_t z, int32_t y, int32_t x) {
    bool any = false;
    // removeSignal has to stand before the test of any, or the short circuit would skip the
    // remaining ends after the first success.
    for (int32_t h : getAll_StartEnd(z, y, x))
        any = removeSignal(h) || any;
    return any;
}

void Rail::setSignalAdd(int32_t z, int32_t y, int32_t x) {
    for (int32_t h : getAll_StartEnd(z, y, x))
        setSignal(h);
}

bool Rail::eraseSignalAntenna(int32_t z, int32_t y, int32_t x) {
    Antenna::remove(z, y, x);
    return removeSignal(z, y, x);
}

std::vector<int32_t> Rail::getSignalAll(int32_t s) {
    std::vector<int32_t> out;
    if (s < 0) return out;
    // A scan of every segment on each change of a section: kept to a tight loop.
    const int16_t* hs = m_iHS.data();
    const size_t n = static_cast<size_t>(size());
    for (size_t i = 0; i < n; i++) {
        if (hs[i] != s || !isValid(static_cast<int32_t>(i))) continue;
        if (m_iSS[i] >= 0) out.push_back(m_iSS[i]);
        if (m_iSE[i] >= 0) out.push_back(m_iSE[i]);
        // The result can hold three signals: one found earlier plus both from the last segment.
        if (out.size() >= 2) break;
    }
    return out;
}
