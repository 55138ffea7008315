/*
 * Computes angles in degrees, lengths, scaled vectors and crossings of lines and shapes, with
 * coordinates passed y before x, and z before y. Lines travel as {a, b, c} with a*y + b*x + c = 0,
 * and intersections as {d, ny, nx} for the point (ny/d, nx/d), so the division waits until whole
 * coordinates are needed. The segment, rectangle and point-on-line tests build on these two forms
 * and must rule out d == 0 before dividing. No state is kept between calls.
 */
#include "runtime/FastMath.h"
#include "runtime/Math.h"
#include "runtime/PkJLib.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();

// dy² + dx² (+ dz²) of 64-bit differences, in 128 bits so that nothing wraps.
unsigned __int128 squareSum(std::initializer_list<__int128> ds) {
    // Two 64-bit values can differ by almost 2^64, and the sum of two such squares would pass 128
    // bits. Capped at 2^63, each square is at most 2^126, so even three of them fit. Larger
    // differences therefore count as 2^63.
    constexpr unsigned __int128 cap = static_cast<unsigned __int128>(1) << 63;
    unsigned __int128 s = 0;
    for (__int128 d : ds) {
        unsigned __int128 m = static_cast<unsigned __int128>(d < 0 ? -d : d);
        if (m > cap) m = cap;
        s += m * m;
    }
    return s;
}

// sqrt_sqw of such a sum, continued by the same rule where the sum passes 63 bits.
int64_t rootOfSquares(std::initializer_list<__int128> ds) {
    const unsigned __int128 s = squareSum(ds);
    if (s <= static_cast<unsigned __int128>(kMax64))
        return PkJLib::sqrt_sqw(static_cast<int64_t>(s));
    // Dividing by 2^30 under the root and multiplying by 2^15 after it cancel out, since 2^15 is
    // the root of 2^30. Large sums thus get only float precision.
    return PkJLib::ftol(std::sqrt(static_cast<float>(s) / 1073741824.0f) * 32768.0f);
}

// Truncating division and remainder, defined for the most negative value over -1.
int64_t divTrunc(int64_t n, int64_t d) {
    // The most negative value divided by -1 does not fit 64 bits, which C++ leaves undefined, so
    // that divisor becomes a subtraction from zero. The callers exclude d == 0 beforehand.
    return d == -1 ? PkJLib::wrapSub(int64_t{0}, n) : n / d;
}
int64_t remTrunc(int64_t n, int64_t d) {
    // The remainder by -1 is 0 for every n, and computing it for the most negative n would be
    // undefined as well.
    return d == -1 ? 0 : n % d;
}

int signOf(int64_t v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Rounding can push a cosine slightly past 1 or -1, where an arc cosine has no value.
float clampUnit(float v) {
    return v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v);
}

float lengthOf(float y, float x) {
    return std::sqrt(y * y + x * x);
}

// Takes the root of the y-x part first and squares it again, so the last float digits can differ
// from a single root over three squares.
float lengthOf(float z, float y, float x) {
    const float g = lengthOf(y, x);
    return std::sqrt(z * z + g * g);
}

// Two and three elements go through lengthOf so that they round exactly as the coordinate
// overloads do; other sizes sum their squares directly, and an empty vector has length 0.
template <class T> float vectorLength(const std::vector<T>& v) {
    if (v.size() == 2) return lengthOf(static_cast<float>(v[0]), static_cast<float>(v[1]));
    if (v.size() == 3)
        return lengthOf(static_cast<float>(v[0]), static_cast<float>(v[1]),
                        static_cast<float>(v[2]));
    float s = 0.0f;
    for (T e : v)
        s += static_cast<float>(e) * static_cast<float>(e);
    return std::sqrt(s);
}

// Stretches v to length l while keeping its direction: {3, 4} with l = 10 has len 5 and becomes
// {6, 8}. A negative l reverses the direction.
template <class T> std::vector<float> scaledF(const std::vector<T>& v, float l) {
    const float len = vectorLength(v);
    std::vector<float> out;
    out.reserve(v.size());
    for (T e : v)
        out.push_back(static_cast<float>(e) * l / len);
    return out;
}

} // namespace

// ---- angles ----

float PkJLib::getAngleYX360f(int32_t y, int32_t x) {
    // The zero vector has no direction and is reported as -1, outside the range of real angles.
    // Leaving here also keeps 0, 0 away from getGCD and the divisions by its result.
    if (y == 0 && x == 0) return -1.0f;
    // Reduced first, as always; the squares are then summed in 64 bits, so vectors whose
    // reduced squares pass 32 bits still get their direction.
    const int32_t g = getGCD(y, x);
    const int64_t ry = y / g;
    const int64_t rx = x / g;
    const uint64_t s = static_cast<uint64_t>(ry * ry) + static_cast<uint64_t>(rx * rx);
    const float len = FastMath::sqrt(static_cast<float>(s));
    float a = FastMath::acos(clampUnit(static_cast<float>(rx) / len));
    // The arc cosine only sees x and so covers half a circle; a negative y mirrors it into the
    // other half. For y = -1, x = 0 the cosine is 0, and 90 degrees becomes 270.
    if (y < 0) a = 360.0f - a;
    return a;
}

float PkJLib::getAngleYX360f(float y, float x) {
    if (y == 0.0f && x == 0.0f) return -1.0f;
    const float len = FastMath::sqrt(y * y + x * x);
    float a = FastMath::acos(clampUnit(x / len));
    if (y < 0.0f) a = 360.0f - a;
    return a;
}

int PkJLib::getAngleYX360(int32_t y, int32_t x) {
    return ftoi(getAngleYX360f(y, x));
}

float PkJLib::getAngle(float w, float v) {
    // Here the zero vector yields 180, unlike the -1 of getAngleYX360f, so a caller who cares must
    // test for it first.
    if (w == 0.0f) return v > 0.0f ? 0.0f : 180.0f;
    // FastMath::atan2 takes its operands the other way round.
    if (w > 0.0f) return FastMath::atan2(v, w);
    // Negating both parts turns the vector by half a circle, so atan2 is only asked about a
    // positive w; the 180 turns the answer back.
    return FastMath::atan2(-v, -w) + 180.0f;
}

float PkJLib::getAngle(float y0, float x0, float y1, float x1) {
    return getAngle(y1 - y0, x1 - x0);
}

// Gives the shorter way round by also measuring with the smaller angle moved on a full turn. For
// 350 and 10 the plain difference is 340, the other is |350 - 370| = 20, and 20 is returned. Just
// one turn is added, so the angles should be less than a full turn apart.
int PkJLib::diffAngle360(int a, int b) {
    const int d = std::abs(a - b);
    if (a < b)
        a += 360;
    else
        b += 360;
    return std::min(d, std::abs(a - b));
}

float PkJLib::diffAngle360(float a, float b) {
    const float d = std::fabs(a - b);
    if (a < b)
        a += 360.0f;
    else
        b += 360.0f;
    return std::min(d, std::fabs(a - b));
}

// Compares directions as undirected lines, so opposite directions differ by 0. For 10 and 170 the
// difference is 160, and 180 - 160 = 20 is the smaller.
int PkJLib::diffAngle90(int a, int b) {
    const int d = diffAngle360(a, b) % 180;
    return std::min(d, 180 - d);
}

float PkJLib::diffAngle90(float a, float b) {
    const float d = std::fmod(diffAngle360(a, b), 180.0f);
    return std::min(d, 180.0f - d);
}

// Splits the circle into 16 sectors of 22.5 degrees, with 11 as about half a sector so that each
// is centred on its direction. 11 gives 22 * 16 / 360 = 0 and 12 gives 1. From 349 to 359 the
// result is 16, the same direction as 0.
int PkJLib::getAngle16from360(int d) {
    return (d + 11) * 16 / 360;
}

// ---- vectors and lengths ----

std::vector<int32_t>& PkJLib::addVector(std::vector<int32_t>& p, const std::vector<int32_t>& v) {
    // Changes p in place over the elements both vectors have; surplus elements of p stay as they
    // are. The other add and subtract forms stop at the shorter vector in the same way.
    for (size_t i = 0; i < p.size() && i < v.size(); i++)
        p[i] = wrapAdd(p[i], v[i]);
    return p;
}

std::vector<int32_t> PkJLib::addVector(int32_t pz, int32_t py, int32_t px,
                                       const std::vector<int32_t>& v) {
    std::vector<int32_t> p{pz, py, px};
    return addVector(p, v);
}

std::vector<int32_t> PkJLib::addVector(const std::vector<int32_t>& p, const std::vector<int32_t>& v,
                                       float l) {
    // An empty input gives an empty result here, whereas the in-place form would leave p
    // unchanged.
    if (p.empty() || v.empty()) return {};
    std::vector<int32_t> out = p;
    return addVector(out, getVector_Len(v, l));
}

// The sum lands in v, the second argument, not in p as with addVector.
std::vector<float>& PkJLib::addVector_f(const std::vector<int32_t>& p, std::vector<float>& v) {
    for (size_t i = 0; i < p.size() && i < v.size(); i++)
        v[i] += static_cast<float>(p[i]);
    return v;
}

std::vector<int32_t>& PkJLib::subVector(std::vector<int32_t>& v0, const std::vector<int32_t>& v1) {
    for (size_t i = 0; i < v0.size() && i < v1.size(); i++)
        v0[i] = wrapSub(v0[i], v1[i]);
    return v0;
}

std::vector<float>& PkJLib::subVector(std::vector<float>& v0, const std::vector<float>& v1) {
    for (size_t i = 0; i < v0.size() && i < v1.size(); i++)
        v0[i] -= v1[i];
    return v0;
}

std::vector<int32_t> PkJLib::getVector_Len(const std::vector<int32_t>& v, float l) {
    std::vector<int32_t> out;
    out.reserve(v.size());
    // Each component is made whole on its own, so the result's length can differ slightly from l.
    for (float c : scaledF(v, l))
        out.push_back(sisyagonyu(c));
    return out;
}

std::vector<int32_t> PkJLib::getVector_Len(int32_t z, int32_t y, int32_t x, float l) {
    return getVector_Len(std::vector<int32_t>{z, y, x}, l);
}

// Works in integers: each component is the root of its squared share of l². For y = 3, x = 4, l =
// 10 the shares are 9 * 100 / 25 = 36 and 16 * 100 / 25 = 64, giving {6, 8}. The products reach at
// most 2^124, hence the 128-bit type.
std::vector<int32_t> PkJLib::getVector_Len(int32_t y, int32_t x, int32_t l) {
    if (y == 0 && x == 0) return {0, 0};
    const __int128 yy = static_cast<__int128>(y) * y;
    const __int128 xx = static_cast<__int128>(x) * x;
    const __int128 ll = static_cast<__int128>(l) * l;
    const __int128 den = yy + xx;
    // The quotient is at most l², so it fits the int it was always cast to for the usual l.
    const auto part = [&](__int128 sq, int32_t c) {
        const int32_t q = static_cast<int32_t>(static_cast<int64_t>(sq * ll / den));
        // Squaring lost the signs, so those of the component and of l are multiplied back in; a
        // negative l points the other way.
        return wrapMul(wrapMul(Math::sqrt(q), getSign(c)), getSign(l));
    };
    return {part(yy, y), part(xx, x)};
}

std::vector<float> PkJLib::getVector_Len_f(const std::vector<int32_t>& v, float l) {
    return scaledF(v, l);
}

std::vector<float> PkJLib::getVector_Len_f(const std::vector<float>& v, float l) {
    return scaledF(v, l);
}

int64_t PkJLib::getLength(int64_t y0, int64_t x0, int64_t y1, int64_t x1) {
    return rootOfSquares({static_cast<__int128>(y1) - y0, static_cast<__int128>(x1) - x0});
}

int64_t PkJLib::getLength(int64_t z0, int64_t y0, int64_t x0, int64_t z1, int64_t y1, int64_t x1) {
    // The y-x length is already a whole number when it is squared again, so its fraction is lost
    // before z comes in.
    const int64_t g = getLength(y0, x0, y1, x1);
    return rootOfSquares({static_cast<__int128>(z1) - z0, static_cast<__int128>(g)});
}

int64_t PkJLib::getLength(const std::vector<int32_t>& p0, const std::vector<int32_t>& p1) {
    if (p0.size() == 2 && p1.size() == 2) return getLength(p0[0], p0[1], p1[0], p1[1]);
    if (p0.size() == 3 && p1.size() == 3)
        return getLength(p0[0], p0[1], p0[2], p1[0], p1[1], p1[2]);
    // Mismatched sizes, or sizes other than 2 and 3, give 0, which cannot be told from two equal
    // points.
    return 0;
}

float PkJLib::getLength_f(float y0, float x0, float y1, float x1) {
    return lengthOf(y1 - y0, x1 - x0);
}

float PkJLib::getLength_f(float z0, float y0, float x0, float z1, float y1, float x1) {
    return lengthOf(z1 - z0, y1 - y0, x1 - x0);
}

float PkJLib::getLength_f(const std::vector<int32_t>& p0, const std::vector<int32_t>& p1) {
    if (p0.size() != p1.size()) return 0.0f;
    std::vector<int64_t> d;
    for (size_t i = 0; i < p0.size(); i++)
        d.push_back(int64_t{p1[i]} - p0[i]);
    return vectorLength(d);
}

float PkJLib::getLength_f(const std::vector<float>& p0, const std::vector<float>& p1) {
    if (p0.size() != p1.size()) return 0.0f;
    std::vector<float> d;
    for (size_t i = 0; i < p0.size(); i++)
        d.push_back(p1[i] - p0[i]);
    return vectorLength(d);
}

float PkJLib::getLength_f(const std::vector<int32_t>& v) {
    return vectorLength(v);
}

float PkJLib::getLength_f(const std::vector<float>& v) {
    return vectorLength(v);
}

std::vector<float> PkJLib::getCenter(const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
    if (a.size() < 2 || b.size() < 2) return {};
    // Only the first two elements count. The sum is taken in 64 bits, and halving it as a float
    // keeps the half: 1 and 2 give 1.5.
    return {static_cast<float>(int64_t{a[0]} + b[0]) / 2.0f,
            static_cast<float>(int64_t{a[1]} + b[1]) / 2.0f};
}

// ---- lines, segments and shapes ----

std::vector<int64_t> PkJLib::getLineEquation_point_yx(int64_t y0, int64_t x0, int64_t y1,
                                                      int64_t x1) {
    int64_t a = wrapSub(x1, x0);
    int64_t b = wrapSub(y0, y1);
    int64_t c = wrapSub(wrapMul(x0, y1), wrapMul(x1, y0));
    // Flipping all three signs describes the same line and makes a non-negative. From (0, 0) to y
    // = 2, x = 4 the result is {4, -2, 0}, and 4 * 2 - 2 * 4 = 0 holds at the far end.
    if (a < 0) {
        a = wrapSub(int64_t{0}, a);
        b = wrapSub(int64_t{0}, b);
        c = wrapSub(int64_t{0}, c);
    }
    return {a, b, c};
}

// Builds the line through (y, x) that is perpendicular to the vector (w, v), choosing c so that
// the point itself satisfies the equation.
std::vector<int64_t> PkJLib::getLineEquation_slant_yx(int64_t y, int64_t x, int64_t w, int64_t v) {
    return {w, v, wrapSub(wrapSub(int64_t{0}, wrapMul(w, y)), wrapMul(v, x))};
}

std::vector<int64_t> PkJLib::getPointOfIntersection(const std::vector<int64_t>& l0,
                                                    const std::vector<int64_t>& l1) {
    if (l0.size() < 3 || l1.size() < 3) return {};
    const int64_t d = wrapSub(wrapMul(l0[1], l1[0]), wrapMul(l0[0], l1[1]));
    const int64_t ny = wrapSub(wrapMul(l0[2], l1[1]), wrapMul(l0[1], l1[2]));
    const int64_t nx = wrapSub(wrapMul(l0[0], l1[2]), wrapMul(l0[2], l1[0]));
    // d is 0 for parallel lines. Only some of these cases return empty: the lines y = 1 and y = 2
    // have ny == 0 and come back as a triple with d == 0, so callers must test for both.
    if (d == 0 && ny != 0 && nx != 0) return {};
    return {d, ny, nx};
}

std::vector<int64_t> PkJLib::getCrossOfSegment(int32_t fy0, int32_t fx0, int32_t ty0, int32_t tx0,
                                               int32_t fy1, int32_t fx1, int32_t ty1, int32_t tx1) {
    // Shared end points are settled first, with 1 as the divisor, because segments on one line
    // have d == 0 and would be dropped below. Segments that overlap on one line without a common
    // end point give an empty result.
    if (fy0 == fy1 && fx0 == fx1) return {1, fy0, fx0};
    if (fy0 == ty1 && fx0 == tx1) return {1, fy0, fx0};
    if (ty0 == fy1 && tx0 == fx1) return {1, ty0, tx0};
    if (ty0 == ty1 && tx0 == tx1) return {1, ty0, tx0};
    std::vector<int64_t> p = getPointOfIntersection(getLineEquation_point_yx(fy0, fx0, ty0, tx0),
                                                    getLineEquation_point_yx(fy1, fx1, ty1, tx1));
    if (p.empty() || p[0] == 0) return {};
    const int64_t py = divTrunc(p[1], p[0]);
    const int64_t px = divTrunc(p[2], p[0]);
    // On the line and inside the circle around the segment means on the segment, give or
    // take the one unit the truncation moved the point.
    const auto within = [&](int64_t fy, int64_t fx, int64_t ty, int64_t tx) {
        const int64_t cy = (fy + ty) / 2;
        const int64_t cx = (fx + tx) / 2;
        return isPointInCircle(py, px, cy, cx, getLength(cy, cx, fy, fx));
    };
    if (!within(fy0, fx0, ty0, tx0) || !within(fy1, fx1, ty1, tx1)) return {};
    // The undivided triple is returned, so the caller still has to divide by its first element.
    return p;
}

std::vector<int64_t> PkJLib::getCrossOfRect(int32_t rfy, int32_t rfx, int32_t rty, int32_t rtx,
                                            int32_t lfy, int32_t lfx, int32_t lty, int32_t ltx) {
    // The four sides, each as y, x, y, x. The result strings together one triple per side that is
    // hit, and a segment through a corner can appear twice, once for each side meeting there.
    const int32_t edges[4][4] = {
        {rfy, rfx, rfy, rtx}, {rfy, rfx, rty, rfx}, {rfy, rtx, rty, rtx}, {rty, rfx, rty, rtx}};
    std::vector<int64_t> out;
    for (const auto& e : edges) {
        const std::vector<int64_t> c =
            getCrossOfSegment(e[0], e[1], e[2], e[3], lfy, lfx, lty, ltx);
        out.insert(out.end(), c.begin(), c.end());
    }
    return out;
}

bool PkJLib::isCrossOfRectangle(int32_t lfy, int32_t lfx, int32_t lty, int32_t ltx, int32_t rfy,
                                int32_t rfx, int32_t rty, int32_t rtx) {
    // The argument order changes here: the segment comes first in this method but last in
    // getCrossOfRect. A segment wholly inside touches no side and gives false.
    return !getCrossOfRect(rfy, rfx, rty, rtx, lfy, lfx, lty, ltx).empty();
}

// A quick rejection test that needs rfy <= rty and rfx <= rtx. It returns false only if both ends
// lie beyond the same side, so true means a possible hit: for the rectangle 0..10 by 0..10, a
// segment from y = -8, x = 8 to y = 2, x = 18 passes although it misses the corner.
bool PkJLib::isLineInRectangle_yx(int32_t lfy, int32_t lfx, int32_t lty, int32_t ltx, int32_t rfy,
                                  int32_t rfx, int32_t rty, int32_t rtx) {
    if (lfy < rfy && lty < rfy) return false;
    if (lfy > rty && lty > rty) return false;
    if (lfx < rfx && ltx < rfx) return false;
    if (lfx > rtx && ltx > rtx) return false;
    return true;
}

bool PkJLib::isLineInRectangle2_yx(int32_t lfy, int32_t lfx, int32_t lty, int32_t ltx, int32_t rfy,
                                   int32_t rfx, int32_t rty, int32_t rtx) {
    // The end points are tested as well because a segment wholly inside crosses no side. The
    // corners may come in either order here.
    return isPointInRectangle_yx(lfy, lfx, rfy, rfx, rty, rtx) ||
           isPointInRectangle_yx(lty, ltx, rfy, rfx, rty, rtx) ||
           isCrossOfRectangle(lfy, lfx, lty, ltx, rfy, rfx, rty, rtx);
}

// Works for any number of dimensions; the border counts as inside, and f and t may be given in
// either order per axis.
bool PkJLib::isPointInRectangle(const std::vector<int32_t>& p, const std::vector<int32_t>& f,
                                const std::vector<int32_t>& t) {
    if (p.size() != f.size() || p.size() != t.size() || p.empty()) return false;
    for (size_t i = 0; i < p.size(); i++)
        if (p[i] < std::min(f[i], t[i]) || p[i] > std::max(f[i], t[i])) return false;
    return true;
}

bool PkJLib::isPointInRectangle_yx(int64_t y, int64_t x, int64_t fy, int64_t fx, int64_t ty,
                                   int64_t tx) {
    return y >= std::min(fy, ty) && y <= std::max(fy, ty) && x >= std::min(fx, tx) &&
           x <= std::max(fx, tx);
}

bool PkJLib::isPointInCircle(int64_t y, int64_t x, int64_t cy, int64_t cx, int64_t r) {
    return getLength(y, x, cy, cx) <= r;
}

std::vector<int64_t> PkJLib::getPointOfSlant_yx(int32_t y, int32_t x, int32_t fy, int32_t fx,
                                                int32_t ty, int32_t tx) {
    const std::vector<int64_t> l = getLineEquation_point_yx(fy, fx, ty, tx);
    // The direction (-b, a) is at right angles to the line's own (a, b), so the crossing is the
    // foot of the perpendicular from the point. For y = 3, x = 4 and a line along y = 0 from x = 0
    // to 10 the result is {-100, 0, -400}, meaning y = 0, x = 4. The foot may lie beyond f or t.
    return getPointOfIntersection(l,
                                  getLineEquation_slant_yx(y, x, wrapSub(int64_t{0}, l[1]), l[0]));
}

std::vector<int64_t> PkJLib::getPointOfSlant(const std::vector<int32_t>& p,
                                             const std::vector<int32_t>& f,
                                             const std::vector<int32_t>& t) {
    if (p.size() < 2 || f.size() < 2 || t.size() < 2) return {};
    return getPointOfSlant_yx(p[0], p[1], f[0], f[1], t[0], t[1]);
}

bool PkJLib::isPointOnLine_yx(int32_t y, int32_t x, int32_t fy, int32_t fx, int32_t ty,
                              int32_t tx) {
    // The foot below is found on the endless line, so this limits the answer to the stretch
    // between f and t.
    if (!isPointInRectangle_yx(y, x, fy, fx, ty, tx)) return false;
    const std::vector<int64_t> q = getPointOfSlant_yx(y, x, fy, fx, ty, tx);
    // If f and t coincide all terms are 0, so a segment of no length contains no point, not even
    // its own end.
    if (q.empty() || q[0] == 0) return false;
    // The remainders must be 0 too, or a foot at y = 2.5 would truncate to 2 and pass for a point
    // there.
    return remTrunc(q[1], q[0]) == 0 && remTrunc(q[2], q[0]) == 0 && divTrunc(q[1], q[0]) == y &&
           divTrunc(q[2], q[0]) == x;
}

bool PkJLib::isPointOnLine(const std::vector<int32_t>& p, const std::vector<int32_t>& f,
                           const std::vector<int32_t>& t) {
    if (p.size() < 2 || f.size() < 2 || t.size() < 2) return false;
    return isPointOnLine_yx(p[0], p[1], f[0], f[1], t[0], t[1]);
}

int64_t PkJLib::getCrossPointVector2(int64_t y, int64_t x, int64_t fy, int64_t fx, int64_t ty,
                                     int64_t tx) {
    // The cross product of the edge f to t with the vector from f to the point. Its sign tells the
    // side and 0 means on the line: for an edge along y = 0 from x = 0 to 10, y = 3 gives 30 and y
    // = -3 gives -30.
    return wrapSub(wrapMul(wrapSub(tx, fx), wrapSub(y, fy)),
                   wrapMul(wrapSub(ty, fy), wrapSub(x, fx)));
}

int64_t PkJLib::getCrossPointVector2(int64_t y, int64_t x, const std::vector<int32_t>& a, int idx) {
    // An edge takes four values from idx on. If they are not all there the result is 0, the same
    // as for a point on the line.
    if (idx < 0 || static_cast<size_t>(idx) + 4 > a.size()) return 0;
    const size_t i = static_cast<size_t>(idx);
    return getCrossPointVector2(y, x, a[i], a[i + 1], a[i + 2], a[i + 3]);
}

bool PkJLib::isPointInPolygon(int32_t y, int32_t x, const std::vector<int32_t>& pyx, int idx,
                              int len) {
    if (len < 2 || idx < 0 || static_cast<size_t>(idx) + 2 * static_cast<size_t>(len) > pyx.size())
        return false;
    const int64_t c0 = getCrossPointVector2(y, x, pyx, idx);
    if (c0 == 0) return true;
    // In a convex polygon an inside point lies on the same side of each edge. The first edge sets
    // that side, so the corners may run in either direction, and one opposite sign is enough to
    // reject.
    const int s0 = signOf(c0);
    for (int k = 1; k <= len - 2; k++) {
        const int64_t c = getCrossPointVector2(y, x, pyx, idx + 2 * k);
        if (c == 0) return true;
        if (signOf(c) == -s0) return false;
    }
    // The closing edge joins the last corner to the first. These are not neighbours in the array,
    // so the loop cannot reach it.
    const size_t last = static_cast<size_t>(idx) + 2 * static_cast<size_t>(len - 1);
    const size_t first = static_cast<size_t>(idx);
    const int64_t c =
        getCrossPointVector2(y, x, pyx[last], pyx[last + 1], pyx[first], pyx[first + 1]);
    return signOf(c) != -s0;
}

// Widens a segment to a four-cornered strip of width d, returned as y, x pairs in order around its
// outline. The half width (hy, -hx) is at right angles to the segment: from x = 0 to 10 along y =
// 0 with d = 4, hy is 10 * 4 / 10 / 2 = 2 and hx is 0.
std::vector<int32_t> PkJLib::getPolygon_LineD(int32_t y0, int32_t x0, int32_t y1, int32_t x1,
                                              int32_t d) {
    const int64_t dx = int64_t{x1} - x0;
    const int64_t dy = int64_t{y1} - y0;
    const float len = std::sqrt(static_cast<float>(squareSum({dx, dy})));
    if (len == 0.0f) return {};
    const float hy = static_cast<float>(wrapMul(dx, int64_t{d})) / len / 2.0f;
    const float hx = static_cast<float>(wrapMul(dy, int64_t{d})) / len / 2.0f;
    // Fractional corners move one unit outward; the test at the start decides for both ends.
    const float sy = static_cast<float>(y0) - hy;
    const float sx = static_cast<float>(x0) - hx;
    const float addY = sy == std::trunc(sy) ? 0.0f : 1.0f;
    const float addX = sx == std::trunc(sx) ? 0.0f : 1.0f;
    const int32_t uy0 = ftoi(sy + addY);
    const int32_t ux0 = ftoi(sx + addX);
    const int32_t uy1 = ftoi(static_cast<float>(y1) - hy + addY);
    const int32_t ux1 = ftoi(static_cast<float>(x1) - hx + addX);
    const auto across = [](int32_t u, float h) {
        // The opposite corner is measured from the corner already made whole, by the full width
        // 2h, so both ends of the strip keep the same width; 0.5 is added for rounding.
        return ftoi(static_cast<float>(u) + 2.0f * h + 0.5f);
    };
    return {uy0, across(ux0, hx), across(uy0, hy), ux0, across(uy1, hy), ux1, uy1, across(ux1, hx)};
}

std::vector<int32_t> PkJLib::getLine_CenterVectorLen(int32_t y, int32_t x, int32_t w, int32_t v,
                                                     int32_t l) {
    // The vector of length l is laid off to both sides of the centre, so the line is 2l long.
    // Centre (5, 5) with w = 0, v = 1, l = 3 gives {5, 8, 5, 2}.
    const std::vector<int32_t> h = getVector_Len(w, v, l);
    return {wrapAdd(y, h[0]), wrapAdd(x, h[1]), wrapSub(y, h[0]), wrapSub(x, h[1])};
}

std::vector<int32_t> PkJLib::getPolygon_CenterVectorLenD(int32_t y, int32_t x, int32_t w, int32_t v,
                                                         int32_t l, int32_t d) {
    const std::vector<int32_t> s = getLine_CenterVectorLen(y, x, w, v, l);
    // If w and v are both 0, or l is 0, the two ends coincide and getPolygon_LineD returns an
    // empty vector.
    return getPolygon_LineD(s[0], s[1], s[2], s[3], d);
}
