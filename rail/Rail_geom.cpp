/*
 * Turns segment handles into coordinates, lengths, positions along the track and headings. The
 * getS and getE accessors swap the stored F and T ends when DIR is set; vectors and positions
 * build on them, so distances count from the start of the handle. Lengths and getZ use the stored
 * ends directly and come out the same in both directions.
 */
#include "rail/Rail.h"

#include "runtime/FastMath.h"
#include "runtime/PkJLib.h"

#include <cmath>

namespace {

size_t at(int32_t r) {
    return static_cast<size_t>(r & Rail::MASK);
}
bool rev(int32_t r) {
    return (r & Rail::DIR) != 0;
}

int64_t sign64(int64_t v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

} // namespace

// ---- vectors and end points ----

std::vector<int32_t> Rail::getVectorZYX(int32_t r) {
    if (!isValid(r)) return {};
    return {getEZ(r) - getSZ(r), getEY(r) - getSY(r), getEX(r) - getSX(r)};
}

std::vector<int32_t> Rail::getVectorZYX(int32_t n, bool reverse) {
    return getVectorZYX(reverse ? (n | DIR) : (n & MASK));
}

// Gives the vector that leads away from the given point, ignoring DIR in n. With F at (0, 0, 0)
// and T at (0, 0, 5), the point T gives (0, 0, -5); any other point gives the F to T vector.
std::vector<int32_t> Rail::getVectorZYX(int32_t n, int32_t z, int32_t y, int32_t x) {
    if (!isValid(n)) return {};
    const size_t i = at(n);
    const bool atT = m_iTZ[i] == z && m_iTY[i] == y && m_iTX[i] == x;
    return getVectorZYX(n, atT);
}

std::vector<int32_t> Rail::getVectorYX(int32_t r) {
    if (!isValid(r)) return {};
    return {getEY(r) - getSY(r), getEX(r) - getSX(r)};
}

std::vector<int32_t> Rail::getVectorYX(int32_t n, bool reverse) {
    return getVectorYX(reverse ? (n | DIR) : (n & MASK));
}

std::vector<int32_t> Rail::getVectorYX(int32_t n, int32_t y, int32_t x) {
    if (!isValid(n)) return {};
    const size_t i = at(n);
    return getVectorYX(n, m_iTY[i] == y && m_iTX[i] == x);
}

int32_t Rail::getVectorZ(int32_t r) {
    return isValid(r) ? getEZ(r) - getSZ(r) : 0;
}
int32_t Rail::getVectorY(int32_t r) {
    return isValid(r) ? getEY(r) - getSY(r) : 0;
}
int32_t Rail::getVectorX(int32_t r) {
    return isValid(r) ? getEX(r) - getSX(r) : 0;
}

std::vector<int32_t> Rail::getStartZYX(int32_t r) {
    if (!isValid(r)) return {};
    return {getSZ(r), getSY(r), getSX(r)};
}

std::vector<int32_t> Rail::getStartRYX(int32_t r) {
    if (!isValid(r)) return {};
    return {getSY(r), getSX(r)};
}

std::vector<int32_t> Rail::getEndZYX(int32_t r) {
    if (!isValid(r)) return {};
    return {getEZ(r), getEY(r), getEX(r)};
}

int32_t Rail::getSZ(int32_t r) {
    return isValid(r) ? (rev(r) ? m_iTZ[at(r)] : m_iFZ[at(r)]) : 0;
}
int32_t Rail::getSY(int32_t r) {
    return isValid(r) ? (rev(r) ? m_iTY[at(r)] : m_iFY[at(r)]) : 0;
}
int32_t Rail::getSX(int32_t r) {
    return isValid(r) ? (rev(r) ? m_iTX[at(r)] : m_iFX[at(r)]) : 0;
}
int32_t Rail::getEZ(int32_t r) {
    return isValid(r) ? (rev(r) ? m_iFZ[at(r)] : m_iTZ[at(r)]) : 0;
}
int32_t Rail::getEY(int32_t r) {
    return isValid(r) ? (rev(r) ? m_iFY[at(r)] : m_iTY[at(r)]) : 0;
}
int32_t Rail::getEX(int32_t r) {
    return isValid(r) ? (rev(r) ? m_iFX[at(r)] : m_iTX[at(r)]) : 0;
}

// ---- lengths and positions ----

int32_t Rail::length_cm_main(int32_t r) {
    checkSize();
    const size_t i = at(r);
    // 0 marks a length not measured yet, so a value is computed once and then kept. Code that
    // moves an end has to put 0 back, or the old length stays in use.
    if (m_iLenC[i] == 0)
        m_iLenC[i] = static_cast<int32_t>(
            PkJLib::getLength(m_iFZ[i], m_iFY[i], m_iFX[i], m_iTZ[i], m_iTY[i], m_iTX[i]));
    return m_iLenC[i];
}

int32_t Rail::length_h_cm(int32_t r) {
    if (!isValid(r)) return -1;
    const size_t i = at(r);
    return static_cast<int32_t>(PkJLib::getLength(m_iFY[i], m_iFX[i], m_iTY[i], m_iTX[i]));
}

// Height of the track at a plan point, interpolated by the plan distance from F. Because DIR plays
// no part, both directions agree on the height, which isPointOnLine then compares exactly.
int32_t Rail::getZ(int32_t n, int32_t y, int32_t x) {
    if (!isValid(n)) return -1;
    const size_t i = at(n);
    const int64_t h = PkJLib::getLength(m_iFY[i], m_iFX[i], y, x);
    const int64_t H = length_h_cm(n);
    const int64_t dz = int64_t{m_iTZ[i]} - m_iFZ[i];
    // Integer division cuts toward zero, so half of H is added with the sign of dz to round to the
    // nearest value. With dz 5, H 10 and h 3 this is (15 + 5) / 10 = 2; with dz -5 it is -2.
    return static_cast<int32_t>(m_iFZ[i] + (dz * h + sign64(dz) * (H / 2)) / H);
}

int32_t Rail::getPosRZ(int32_t r, int32_t l) {
    if (!isValid(r)) return 0;
    // Multiplies before dividing to keep the fraction, in 64 bits to leave room for the product.
    // The offset is cut toward zero, not rounded: a fall of 5 over length 10 gives -1 at l = 3.
    return static_cast<int32_t>(getSZ(r) + int64_t{getVectorZ(r)} * l / length_cm(r));
}

int32_t Rail::getPosRY(int32_t r, int32_t l) {
    if (!isValid(r)) return 0;
    return static_cast<int32_t>(getSY(r) + int64_t{getVectorY(r)} * l / length_cm(r));
}

int32_t Rail::getPosRX(int32_t r, int32_t l) {
    if (!isValid(r)) return 0;
    return static_cast<int32_t>(getSX(r) + int64_t{getVectorX(r)} * l / length_cm(r));
}

std::vector<int32_t> Rail::getPosRZYX(int32_t r, int32_t l) {
    if (!isValid(r)) return {};
    const std::vector<int32_t> v = PkJLib::getVector_Len(getVectorZYX(r), static_cast<float>(l));
    return {getSZ(r) + v[0], getSY(r) + v[1], getSX(r) + v[2]};
}

std::vector<int32_t> Rail::getPosRYX(int32_t r, int32_t l) {
    if (!isValid(r)) return {};
    const std::vector<int32_t> v = PkJLib::getVector_Len(getVectorYX(r), static_cast<float>(l));
    return {getSY(r) + v[0], getSX(r) + v[1]};
}

std::vector<float> Rail::getPosRYXf(int32_t r, float l) {
    if (!isValid(r)) return {};
    const std::vector<float> v = PkJLib::getVector_Len_f(getVectorYX(r), l);
    return {static_cast<float>(getSY(r)) + v[0], static_cast<float>(getSX(r)) + v[1]};
}

std::vector<int32_t> Rail::getPosRZYX_um(int32_t r, int64_t p) {
    if (!isValid(r)) return {};
    // p counts 1,800,000 steps per unit of length, so 9,000,000 becomes 5. The division is done in
    // double because a float cannot hold every large p exactly.
    const float l = static_cast<float>(static_cast<double>(p) / 1800000.0);
    const std::vector<int32_t> v = PkJLib::getVector_Len(getVectorZYX(r), l);
    return {getSZ(r) + v[0], getSY(r) + v[1], getSX(r) + v[2]};
}

std::vector<float> Rail::getPosRZYXf_um(int32_t r, int64_t p) {
    if (!isValid(r)) return {};
    const float l = static_cast<float>(static_cast<double>(p) / 1800000.0);
    const std::vector<float> v = PkJLib::getVector_Len_f(getVectorZYX(r), l);
    return {static_cast<float>(getSZ(r)) + v[0], static_cast<float>(getSY(r)) + v[1],
            static_cast<float>(getSX(r)) + v[2]};
}

float Rail::getPosRZf_um(int32_t r, int64_t p) {
    const std::vector<float> q = getPosRZYXf_um(r, p);
    return q.empty() ? 0.0f : q[0];
}

int32_t Rail::getPos_cm(int32_t r, int32_t z, int32_t y, int32_t x) {
    if (!isValid(r)) return -1;
    // Straight distance without a sign: a point behind the start also counts as positive, which
    // leaves -1 free to mean an invalid handle.
    return static_cast<int32_t>(PkJLib::getLength(getSZ(r), getSY(r), getSX(r), z, y, x));
}

int32_t Rail::getPos_cm_yx(int32_t r, int32_t y, int32_t x) {
    if (!isValid(r)) return -1;
    return getPos_cm(r, getZ(r, y, x), y, x);
}

int64_t Rail::getPos_um_ryx(int32_t r, int32_t y, int32_t x) {
    if (!isValid(r)) return -1;
    return getPos_um(r, getZ(r, y, x), y, x);
}

// Counterpart of getPosRZYX_um. The distance passes through a float, so converting a position to a
// point and back need not return the exact p.
int64_t Rail::getPos_um(int32_t r, int32_t z, int32_t y, int32_t x) {
    if (!isValid(r)) return -1;
    const float d = PkJLib::getLength_f(static_cast<float>(getSZ(r)), static_cast<float>(getSY(r)),
                                        static_cast<float>(getSX(r)), static_cast<float>(z),
                                        static_cast<float>(y), static_cast<float>(x));
    return PkJLib::ftol(static_cast<double>(d) * 1800000.0);
}

int64_t Rail::getPos_um(int32_t r, const std::vector<int32_t>& p) {
    if (p.size() < 3) return -1;
    return getPos_um(r, p[0], p[1], p[2]);
}

int32_t Rail::getPos_h_cm(int32_t r, int32_t y, int32_t x) {
    if (!isValid(r)) return -1;
    return static_cast<int32_t>(PkJLib::getLength(getSY(r), getSX(r), y, x));
}

// Converts a position counted from the start of the handle into one counted from F. The same call
// converts back: with DIR set and length 10, 3 becomes 7 and 7 becomes 3.
int64_t Rail::getRP(int32_t r, int64_t p) {
    return rev(r) ? length_um(r) - p : p;
}

// ---- headings ----

int Rail::getAngleYX360(int32_t r) {
    if (!isValid(r)) return -1;
    return PkJLib::getAngleYX360(getVectorY(r), getVectorX(r));
}

int Rail::getAngleYX360(int32_t n, int32_t z, int32_t y, int32_t x) {
    const std::vector<int32_t> v = getVectorZYX(n, z, y, x);
    if (v.empty()) return -1;
    return PkJLib::getAngleYX360(v[1], v[2]);
}

float Rail::getAngleYX360f(int32_t r) {
    if (!isValid(r)) return -1.0f;
    return PkJLib::getAngleYX360f(getVectorY(r), getVectorX(r));
}

float Rail::getAngleYX360f(int32_t n, int32_t z, int32_t y, int32_t x) {
    const std::vector<int32_t> v = getVectorZYX(n, z, y, x);
    if (v.empty()) return -1.0f;
    return PkJLib::getAngleYX360f(v[1], v[2]);
}

float Rail::getAngle(int32_t n) {
    if (!isValid(n)) return 0.0f;
    return PkJLib::getAngle(static_cast<float>(getVectorY(n & MASK)),
                            static_cast<float>(getVectorX(n & MASK)));
}

// Reversing the handle flips the sign, since getVectorZ follows DIR and the length does not.
float Rail::getAngleZ(int32_t r) {
    if (!isValid(r)) return 0.0f;
    // FastMath::atan2(a, b) is the angle of (b, a): here of (length, height change).
    return FastMath::atan2(static_cast<float>(length_cm(r)), static_cast<float>(getVectorZ(r)));
}

int Rail::diffAngleYX360(int32_t r0, int32_t r1) {
    return PkJLib::diffAngle360(getAngleYX360(r0), getAngleYX360(r1));
}

int Rail::diffAngleYX360(int32_t w, int32_t v, int32_t r) {
    return PkJLib::diffAngle360(PkJLib::getAngleYX360(w, v), getAngleYX360(r));
}

std::vector<int32_t> Rail::getAllDVYX(int32_t r) {
    if (!isValid(r)) return {};
    const int32_t vy = getVectorY(r), vx = getVectorX(r);
    return {vy, vx, -vy, -vx};
}

// Returns a flat list of y, x pairs. The vectors lead away from the point, because the handles
// from getAll_StartEnd start there.
std::vector<int32_t> Rail::getAllDVYX(int32_t z, int32_t y, int32_t x) {
    std::vector<int32_t> out;
    for (int32_t h : getAll_StartEnd(z, y, x)) {
        std::vector<int32_t> v = getVectorYX(h);
        PkJLib::reduction(v);
        out.insert(out.end(), v.begin(), v.end());
    }
    return PkJLib::eraseRepeat2(out);
}

// Finds the handle that runs along (w, v) through the point: compareVector answers 1 for n as
// stored and 2 for n reversed. If several segments fit, the highest index wins, as getAll_RZYX
// lists in descending order.
int32_t Rail::getRB_rzyxwv(int32_t z, int32_t y, int32_t x, int32_t w, int32_t v) {
    for (int32_t n : getAll_RZYX(z, y, x)) {
        std::vector<int32_t> a = getVectorYX(n);
        std::vector<int32_t> b{w, v};
        const int c = PkJLib::compareVector(a, b);
        if (c == 2) return n | DIR;
        if (c == 1) return n;
    }
    return -1;
}

bool Rail::isElevated(int32_t r) {
    return r >= 0 && (r & MASK) < size() && m_typ[at(r)] == 1;
}

bool Rail::isPointOnLine(int32_t n, int32_t y, int32_t x) {
    if (!isValid(n)) return false;
    const size_t i = at(n);
    return PkJLib::isPointOnLine_yx(y, x, m_iFY[i], m_iFX[i], m_iTY[i], m_iTX[i]);
}

// The plan test comes first, so getZ is asked just for points on the line. The height must equal
// the rounded one: on a climb from 0 to 5 over 10, the point 3 along matches z = 2 and no other.
bool Rail::isPointOnLine(int32_t n, int32_t z, int32_t y, int32_t x) {
    return isPointOnLine(n, y, x) && getZ(n, y, x) == z;
}

std::vector<int32_t> Rail::getCrossOfSegment(int32_t n, int32_t fy, int32_t fx, int32_t ty,
                                             int32_t tx) {
    if (!isValid(n)) return {};
    const size_t i = at(n);
    const std::vector<int64_t> c =
        PkJLib::getCrossOfSegment(m_iFY[i], m_iFX[i], m_iTY[i], m_iTX[i], fy, fx, ty, tx);
    // The library returns a divisor, then y and x multiplied by it; a divisor of 0 yields no
    // point. {4, 10, 22} becomes (2, 5), cut toward zero.
    if (c.empty() || c[0] == 0) return {};
    return {static_cast<int32_t>(c[1] / c[0]), static_cast<int32_t>(c[2] / c[0])};
}
