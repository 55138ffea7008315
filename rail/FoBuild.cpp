/*
 * Stores platform and yard pieces in parallel arrays; each piece runs between two end points along
 * a track segment, and pieces with the same m_fo number make up one platform. A slot is freed by
 * setting m_fo to -1, so the numbers of the others hold. Changes made through the methods here
 * raise m_gen, and two tables, one from segment to piece and one of platform lengths, are rebuilt
 * at the next question after that. Code that writes the arrays itself has to call init_ary or the
 * tables may answer from old data.
 */
#include "rail/FoBuild.h"

#include "rail/Rail.h"
#include "rail/SubRail.h"
#include "runtime/PkJLib.h"

#include <algorithm>

std::vector<int8_t> FoBuild::m_typ;
std::vector<int16_t> FoBuild::m_fo;
std::vector<int16_t> FoBuild::m_ri;
std::vector<int16_t> FoBuild::m_fz;
std::vector<int32_t> FoBuild::m_fy;
std::vector<int32_t> FoBuild::m_fx;
std::vector<int16_t> FoBuild::m_tz;
std::vector<int32_t> FoBuild::m_ty;
std::vector<int32_t> FoBuild::m_tx;
std::vector<int16_t> FoBuild::m_gym;
std::vector<uint32_t> FoBuild::m_uiDL;
std::vector<uint8_t> FoBuild::m_bDL;
uint64_t FoBuild::m_gen = 0;
void (*FoBuild::m_pfnDeleteDL)(uint32_t) = nullptr;

namespace {

size_t at(int32_t n) {
    return static_cast<size_t>(n);
}

bool isF(int32_t n, int32_t z, int32_t y, int32_t x) {
    const size_t i = at(n);
    return FoBuild::m_fz[i] == z && FoBuild::m_fy[i] == y && FoBuild::m_fx[i] == x;
}
bool isT(int32_t n, int32_t z, int32_t y, int32_t x) {
    const size_t i = at(n);
    return FoBuild::m_tz[i] == z && FoBuild::m_ty[i] == y && FoBuild::m_tx[i] == x;
}
// Pieces have no fixed direction, so either end of one may meet either end of the other. Heights
// must agree too: pieces crossing at different levels do not touch.
bool shareEnd(int32_t a, int32_t b) {
    const size_t j = at(b);
    return isF(a, FoBuild::m_fz[j], FoBuild::m_fy[j], FoBuild::m_fx[j]) ||
           isF(a, FoBuild::m_tz[j], FoBuild::m_ty[j], FoBuild::m_tx[j]) ||
           isT(a, FoBuild::m_fz[j], FoBuild::m_fy[j], FoBuild::m_fx[j]) ||
           isT(a, FoBuild::m_tz[j], FoBuild::m_ty[j], FoBuild::m_tx[j]);
}

// Releases what was drawn for the piece and frees its slot. Raising m_gen makes both tables drop
// it.
void freePiece(int32_t n) {
    FoBuild::m_gen++;
    FoBuild::clearDL(n);
    FoBuild::m_fo[at(n)] = -1;
}

} // namespace

bool FoBuild::resize(int32_t n) {
    if (n < 0) return false;
    m_gen++;
    const size_t s = at(n);
    // New slots are free and lie on no segment; their flag in m_bDL is off, so clearDL has nothing
    // to release for them.
    m_typ.resize(s, 0);
    m_fo.resize(s, -1);
    m_ri.resize(s, -1);
    m_fz.resize(s, 0);
    m_fy.resize(s, 0);
    m_fx.resize(s, 0);
    m_tz.resize(s, 0);
    m_ty.resize(s, 0);
    m_tx.resize(s, 0);
    m_gym.resize(s, 0);
    m_uiDL.resize(s, 0);
    m_bDL.resize(s, 0);
    return true;
}

int32_t FoBuild::count() {
    return static_cast<int32_t>(
        std::count_if(m_fo.begin(), m_fo.end(), [](int16_t f) { return f >= 0; }));
}

void FoBuild::init_ary() {
    // The loader moves whole arrays in and then comes here.
    m_gen++;
    // Both arrays take the length of m_fo, and every loaded piece starts without a handle.
    m_uiDL.assign(m_fo.size(), 0);
    m_bDL.assign(m_fo.size(), 0);
}

void FoBuild::reset() {
    resize(0);
}

int32_t FoBuild::add(bool yard, int32_t fo, int32_t ri, int32_t fz, int32_t fy, int32_t fx,
                     int32_t tz, int32_t ty, int32_t tx, int32_t month) {
    // A piece on the same segment with the same two ends, in either order, is refused with -1.
    // Heights are not compared.
    for (int32_t n = 0; n < size(); n++) {
        if (!isValid(n) || m_ri[at(n)] != ri) continue;
        const size_t i = at(n);
        const bool same = m_fy[i] == fy && m_fx[i] == fx && m_ty[i] == ty && m_tx[i] == tx;
        const bool swapped = m_fy[i] == ty && m_fx[i] == tx && m_ty[i] == fy && m_tx[i] == fx;
        if (same || swapped) return -1;
    }
    int32_t n = 0;
    while (n < size() && isValid(n))
        n++;
    // Reached with no gap left; resize appends one free slot, which is filled below.
    if (n == size()) resize(n + 1);
    m_gen++;
    const size_t i = at(n);
    m_typ[i] = yard ? 0 : 1;
    m_fo[i] = static_cast<int16_t>(fo);
    m_ri[i] = static_cast<int16_t>(ri);
    m_fz[i] = static_cast<int16_t>(fz);
    m_fy[i] = fy;
    m_fx[i] = fx;
    m_tz[i] = static_cast<int16_t>(tz);
    m_ty[i] = ty;
    m_tx[i] = tx;
    m_gym[i] = static_cast<int16_t>(month);
    m_uiDL[i] = 0;
    m_bDL[i] = 0;
    return n;
}

// Takes away the stretch between two points, which must lie on one and the same piece. Either the
// whole piece goes or it is cut shorter. The result is the platform's number, with Rail::DIR added
// when the whole platform went, and -1 when no piece holds both points.
int32_t FoBuild::remove(int32_t fz, int32_t fy, int32_t fx, int32_t tz, int32_t ty, int32_t tx) {
    const int32_t n = searchIndex(fz, fy, fx, tz, ty, tx);
    if (n < 0) return -1;
    const bool whole =
        (isF(n, fz, fy, fx) && isT(n, tz, ty, tx)) || (isT(n, fz, fy, fx) && isF(n, tz, ty, tx));
    // The piece itself is counted, so 1 means nothing else passes through the point. With more,
    // another piece touches there and the piece goes as a whole.
    int32_t throughF = 0, throughT = 0;
    for (int32_t p = 0; p < size(); p++) {
        if (isOnPiece(p, fz, fy, fx)) throughF++;
        if (isOnPiece(p, tz, ty, tx)) throughT++;
    }
    if (whole || throughF > 1 || throughT > 1) return remove(n);
    m_gen++;
    const size_t i = at(n);
    const auto setF = [i](int32_t z, int32_t y, int32_t x) {
        m_fz[i] = static_cast<int16_t>(z);
        m_fy[i] = y;
        m_fx[i] = x;
    };
    const auto setT = [i](int32_t z, int32_t y, int32_t x) {
        m_tz[i] = static_cast<int16_t>(z);
        m_ty[i] = y;
        m_tx[i] = x;
    };
    // The end that coincides with one of the points moves to the other. Removing 6 to 10 from a
    // piece running from 0 to 10 matches the last case, and the piece then runs from 0 to 6. If
    // neither point is an end, the stretch lies inside and the whole piece is removed.
    if (isF(n, fz, fy, fx))
        setF(tz, ty, tx);
    else if (isT(n, fz, fy, fx))
        setT(tz, ty, tx);
    else if (isF(n, tz, ty, tx))
        setF(fz, fy, fx);
    else if (isT(n, tz, ty, tx))
        setT(fz, fy, fx);
    else
        return remove(n);
    // The shape changed, so what was drawn for the old one is released.
    clearDL(n);
    return m_fo[i];
}

// A piece with two or more neighbours holds the platform together, so all of it goes. With one
// neighbour only this piece goes, and with none it was the last.
int32_t FoBuild::remove(int32_t n) {
    if (!isValid(n)) return -1;
    const int32_t fo = m_fo[at(n)];
    const int32_t c = getNeighborCount(n);
    // getAll_Form returns its own list, so freeing pieces while going through it is no trouble.
    if (c > 1)
        for (int32_t p : getAll_Form(fo))
            freePiece(p);
    // After the loop n is already free; a second pass finds no handle to release and changes
    // nothing more.
    freePiece(n);
    // The added bit tells the caller that no piece of the platform is left; the bare number means
    // it still stands, one piece shorter.
    return c != 1 ? (fo | Rail::DIR) : fo;
}

// Removes the one piece searchIndex_ri names for the segment; a further piece on it would need
// another call.
int32_t FoBuild::remove_rail(int32_t n) {
    const int32_t p = searchIndex_ri(n);
    return p < 0 ? -1 : remove(p);
}

void FoBuild::clearDL(int32_t n) {
    if (n < 0 || n >= size()) return;
    // m_bDL says whether the handle in m_uiDL is in use. Clearing it afterwards keeps a second
    // call from releasing the handle twice.
    if (m_bDL[at(n)] && m_pfnDeleteDL) m_pfnDeleteDL(m_uiDL[at(n)]);
    m_bDL[at(n)] = 0;
    m_uiDL[at(n)] = 0;
}

std::vector<int32_t> FoBuild::getAll_Form(int32_t fo) {
    std::vector<int32_t> out;
    if (fo < 0) return out;
    // Runs downwards, so the highest piece number comes first in the list.
    for (int32_t n = size() - 1; n >= 0; n--)
        if (m_fo[at(n)] == fo) out.push_back(n);
    return out;
}

std::vector<int32_t> FoBuild::getNeighbor(int32_t n) {
    std::vector<int32_t> out;
    if (!isValid(n)) return out;
    for (int32_t p = 0; p < size(); p++)
        if (p != n && m_fo[at(p)] == m_fo[at(n)] && shareEnd(n, p)) out.push_back(p);
    return out;
}

int32_t FoBuild::getNeighborCount(int32_t n) {
    return static_cast<int32_t>(getNeighbor(n).size());
}

// Looks at the first end of n only, and at pieces of any platform, not just its own. The lowest
// number wins.
int32_t FoBuild::getNeighbor_F(int32_t n) {
    if (!isValid(n)) return -1;
    const size_t i = at(n);
    for (int32_t p = 0; p < size(); p++)
        if (p != n && isValid(p) &&
            (isF(p, m_fz[i], m_fy[i], m_fx[i]) || isT(p, m_fz[i], m_fy[i], m_fx[i])))
            return p;
    return -1;
}

std::vector<int32_t> FoBuild::getEnds(int32_t n) {
    if (!isValid(n)) return {};
    const size_t i = at(n);
    return {m_fz[i], m_fy[i], m_fx[i], m_tz[i], m_ty[i], m_tx[i]};
}

std::vector<int32_t> FoBuild::searchIndex(int32_t z, int32_t y, int32_t x) {
    std::vector<int32_t> out;
    for (int32_t n = 0; n < size(); n++) {
        if (!isValid(n)) continue;
        const size_t i = at(n);
        // Compared with the middle height of the piece, not the height at the point: ends at 0 and
        // 5 count as 2. ANY_Z leaves the height out.
        if (z != ANY_Z && (m_fz[i] + m_tz[i]) / 2 != z) continue;
        if (PkJLib::isPointOnLine_yx(y, x, m_fy[i], m_fx[i], m_ty[i], m_tx[i])) out.push_back(n);
    }
    return out;
}

// The first piece that both points lie on, each at the piece's own height there. The order of the
// points does not matter.
int32_t FoBuild::searchIndex(int32_t fz, int32_t fy, int32_t fx, int32_t tz, int32_t ty,
                             int32_t tx) {
    for (int32_t n = 0; n < size(); n++)
        if (isOnPiece(n, fz, fy, fx) && isOnPiece(n, tz, ty, tx)) return n;
    return -1;
}

namespace {

// The lowest valid piece on each segment: asked whenever a train leaves a platform. Rebuilt
// when the pieces changed.
struct SegmentIndex {
    uint64_t gen = 0;
    size_t nFo = 0, nRi = 0;
    bool built = false;
    std::vector<int16_t> first;

    bool stale() const {
        // The array sizes are compared as well, so arrays exchanged for others of a different
        // length are noticed even if m_gen stood still.
        return !built || gen != FoBuild::m_gen || nFo != FoBuild::m_fo.size() ||
               nRi != FoBuild::m_ri.size();
    }
    void rebuild() {
        first.clear();
        // Runs downwards so that a lower piece overwrites a higher one, leaving the lowest for
        // each segment.
        for (int32_t p = FoBuild::size() - 1; p >= 0; p--) {
            const int32_t r = FoBuild::m_ri[at(p)];
            if (!FoBuild::isValid(p) || r < 0) continue;
            // The table reaches only as far as the highest segment with a piece; segments between
            // without one hold -1.
            if (at(r) >= first.size()) first.resize(at(r) + 1, -1);
            first[at(r)] = static_cast<int16_t>(p);
        }
        built = true;
        gen = FoBuild::m_gen;
        nFo = FoBuild::m_fo.size();
        nRi = FoBuild::m_ri.size();
    }
};

SegmentIndex s_onSegment;

} // namespace

// Only the segment recorded in m_ri counts here. n is used as it is: no direction bit is masked
// off, unlike in searchIndex_rail. A number past the table has no piece.
int32_t FoBuild::searchIndex_ri(int32_t n) {
    if (n < 0) return -1;
    if (s_onSegment.stale()) s_onSegment.rebuild();
    return at(n) < s_onSegment.first.size() ? s_onSegment.first[at(n)] : -1;
}

int32_t FoBuild::searchIndex_rail(int32_t n) {
    if (!Rail::isValid(n)) return -1;
    n &= Rail::MASK;
    for (int32_t p = 0; p < size(); p++) {
        if (!isValid(p)) continue;
        const size_t i = at(p);
        // A piece recorded under another segment counts as well if both its ends lie on n at the
        // height n has there. The heights keep track passing above or below from matching.
        if (m_ri[i] == n ||
            (Rail::isPointOnLine(n, m_fy[i], m_fx[i]) && Rail::isPointOnLine(n, m_ty[i], m_tx[i]) &&
             Rail::getZ(n, m_fy[i], m_fx[i]) == m_fz[i] &&
             Rail::getZ(n, m_ty[i], m_tx[i]) == m_tz[i]))
            return p;
    }
    return -1;
}

int32_t FoBuild::searchFoIndex(int32_t z, int32_t y, int32_t x) {
    const std::vector<int32_t> p = searchIndex(z, y, x);
    // Where several pieces cover the point, the one with the lowest number decides.
    return p.empty() ? -1 : m_fo[at(p[0])];
}

bool FoBuild::isUseMesh(int32_t n, int32_t my, int32_t mx) {
    if (!isValid(n)) return false;
    const size_t i = at(n);
    const int32_t ms = SubRail::m_iMS;
    // The corridor reaches at most 2 x 19 past the piece; a mesh farther off is not in it.
    const int32_t reach = 40 + ms;
    // A cheap test before the corridor is worked out, since searchIndex_myx asks this of every
    // piece. With ms 100 the reach is 140, so a piece ending at y 250 reaches 390 and row 4, which
    // starts at 400, is out. The products are 64-bit so that a large mesh number cannot overflow.
    if (int64_t{my} * ms > std::max(m_fy[i], m_ty[i]) + reach ||
        int64_t{my} * ms + ms < std::min(m_fy[i], m_ty[i]) - reach ||
        int64_t{mx} * ms > std::max(m_fx[i], m_tx[i]) + reach ||
        int64_t{mx} * ms + ms < std::min(m_fx[i], m_tx[i]) - reach)
        return false;
    const std::vector<int32_t> c = SubRail::getUseMeshRail(m_fy[i], m_fx[i], m_ty[i], m_tx[i], 19);
    return PkJLib::searchIndex2(c, my, mx) >= 0;
}

int32_t FoBuild::searchIndex_myx(int32_t my, int32_t mx) {
    for (int32_t n = 0; n < size(); n++)
        if (isUseMesh(n, my, mx)) return n;
    return -1;
}

int32_t FoBuild::searchFormIndex_myx(int32_t my, int32_t mx) {
    const int32_t n = searchIndex_myx(my, mx);
    return n < 0 ? -1 : m_fo[at(n)];
}

// The height must equal the rounded one from getZ exactly, so z should come from the same
// rounding.
bool FoBuild::isOnPiece(int32_t n, int32_t z, int32_t y, int32_t x) {
    if (!isValid(n)) return false;
    const size_t i = at(n);
    return PkJLib::isPointOnLine_yx(y, x, m_fy[i], m_fx[i], m_ty[i], m_tx[i]) && getZ(n, y, x) == z;
}

int64_t FoBuild::getCost(int32_t n) {
    if (!isValid(n)) return 0;
    // A platform costs a hundred times a yard of the same length: length 20 gives 2000 against 20.
    return int64_t{getLength(n)} * (isYard(n) ? 1 : 100);
}

int64_t FoBuild::getValue(int32_t n, int32_t ym) {
    if (!isValid(n)) return 0;
    // The age is counted from the month stored when the piece was added, so ym must use the same
    // count of months.
    return SubRail::getAssets(getCost(n), 40, ym - m_gym[at(n)]);
}

int64_t FoBuild::getValue_fi(int32_t fo, int32_t ym) {
    int64_t v = 0;
    for (int32_t n : getAll_Form(fo))
        v += getValue(n, ym);
    return v;
}

int32_t FoBuild::getLength(int32_t n) {
    if (!isValid(n)) return 0;
    const size_t i = at(n);
    return static_cast<int32_t>(
        PkJLib::getLength(m_fz[i], m_fy[i], m_fx[i], m_tz[i], m_ty[i], m_tx[i]));
}

namespace {

// Total length of every platform: asked at every platform a train finds or reaches, it only
// changes with the pieces. Rebuilt when they changed.
struct LengthIndex {
    uint64_t gen = 0;
    size_t nFo = 0, nEnds = 0;
    bool built = false;
    std::vector<int32_t> total;

    bool stale() const {
        // Lengths are worked out from the six end arrays, so their sizes are part of the test: one
        // of them changing length is enough for a rebuild.
        return !built || gen != FoBuild::m_gen || nFo != FoBuild::m_fo.size() ||
               nEnds != FoBuild::m_fz.size() + FoBuild::m_fy.size() + FoBuild::m_fx.size() +
                            FoBuild::m_tz.size() + FoBuild::m_ty.size() + FoBuild::m_tx.size();
    }
    void rebuild() {
        total.clear();
        for (int32_t n = FoBuild::size() - 1; n >= 0; n--) {
            const int32_t fo = FoBuild::m_fo[at(n)];
            if (fo < 0) continue;
            if (at(fo) >= total.size()) total.resize(at(fo) + 1, 0);
            // Pieces of length 20 and 30 with m_fo = 4 leave 50 in total[4]. Numbers without a
            // piece stay 0.
            total[at(fo)] += FoBuild::getLength(n);
        }
        built = true;
        gen = FoBuild::m_gen;
        nFo = FoBuild::m_fo.size();
        nEnds = FoBuild::m_fz.size() + FoBuild::m_fy.size() + FoBuild::m_fx.size() +
                FoBuild::m_tz.size() + FoBuild::m_ty.size() + FoBuild::m_tx.size();
    }
};

LengthIndex s_lengths;

} // namespace

// A platform number that is negative, past the table or without pieces has length 0.
int32_t FoBuild::getFormTotalLength(int32_t fo) {
    if (fo < 0) return 0;
    if (s_lengths.stale()) s_lengths.rebuild();
    return at(fo) < s_lengths.total.size() ? s_lengths.total[at(fo)] : 0;
}

int64_t FoBuild::getFormTotalLength_um(int32_t fo) {
    // Widened before multiplying: a length of 2000 already gives 3600000000, more than 32 bits
    // with a sign can hold.
    return int64_t{getFormTotalLength(fo)} * 1800000;
}

// The height at a point of the piece, in proportion to its distance from the first end. The
// distance has no direction, so the result only makes sense for a point that lies on the piece.
int32_t FoBuild::getZ(int32_t n, int32_t y, int32_t x) {
    if (!isValid(n)) return -1;
    const size_t i = at(n);
    const int64_t h = PkJLib::getLength(m_fy[i], m_fx[i], y, x);
    const int64_t H = PkJLib::getLength(m_fy[i], m_fx[i], m_ty[i], m_tx[i]);
    // Both ends at one place: there is no slope to follow, and the division below would be by
    // zero.
    if (H == 0) return m_fz[i];
    const int64_t dz = int64_t{m_tz[i]} - m_fz[i];
    const int64_t sg = dz > 0 ? 1 : dz < 0 ? -1 : 0;
    // Adding half of H with the sign of the slope rounds to the nearest height, the same way
    // uphill and downhill. With H = 10, h = 3 and a start at 0, a rise of 5 gives (15 + 5) / 10 =
    // 2 and a fall of 5 gives -2.
    return static_cast<int32_t>(m_fz[i] + (dz * h + sg * (H / 2)) / H);
}

// The middle between the two ends in whole numbers; 0 for an invalid piece, as in the two methods
// below.
int32_t FoBuild::getCX(int32_t n) {
    return isValid(n) ? (m_fx[at(n)] + m_tx[at(n)]) / 2 : 0;
}
int32_t FoBuild::getCY(int32_t n) {
    return isValid(n) ? (m_fy[at(n)] + m_ty[at(n)]) / 2 : 0;
}
int32_t FoBuild::getCZ(int32_t n) {
    return isValid(n) ? (m_fz[at(n)] + m_tz[at(n)]) / 2 : 0;
}

void FoBuild::setRI(int32_t n, int32_t ri) {
    if (n < 0 || n >= size()) return;
    m_ri[at(n)] = static_cast<int16_t>(ri);
    // The table behind searchIndex_ri is built from m_ri, so without this it would go on naming
    // the old segment.
    m_gen++;
}
