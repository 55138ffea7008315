// Where the cars of a train are, which way they point, and picking them on the screen.
#include "trains/Train.h"

#include "rail/Rail.h"
#include "runtime/FastMath.h"
#include "runtime/PkJLib.h"
#include "runtime/Sub.h"
#include "trains/Train_rs.h"

#include <algorithm>

namespace {

size_t at(int n) {
    return static_cast<size_t>(n);
}

// A car without a pick polygon holds -1 in all eight values, so a single other value is enough to
// count as a polygon.
bool hasPolygon(int32_t c) {
    const auto b = Train_rs::m_as4.begin() + static_cast<std::ptrdiff_t>(at(c) * 8);
    return !std::all_of(b, b + 8, [](int32_t v) { return v == -1; });
}

} // namespace

int Train::car(int ti, int n) {
    if (!isValid(ti)) return -1;
    // A negative n counts from the tail: -1 in a train of 4 cars is car 3. If n is still negative
    // after this, getRSIndex answers -1.
    if (n < 0) n += m_rc[at(ti)];
    return Train_rs::getRSIndex(m_rs[at(ti)], n);
}

// Points are numbered along the whole train, two to a car, so p 4 is the front and p 5 the rear of
// the third car. The getters below turn a -1 from here into their own fallback value.
int Train::point(int ti, int p) {
    if (!isValid(ti)) return -1;
    return Train_rs::getIndex(m_rs[at(ti)], p);
}

int32_t Train::getRI(int ti, int p) {
    const int q = point(ti, p);
    // The fallback is -1 and not 0, since 0 is a usable track reference.
    return q < 0 ? -1 : Train_rs::m_ari[at(q)];
}

int64_t Train::getRP(int ti, int p) {
    const int q = point(ti, p);
    return q < 0 ? 0 : Train_rs::m_arp[at(q)];
}

int32_t Train::getRZ(int ti, int p) {
    const int q = point(ti, p);
    return q < 0 ? 0 : Train_rs::m_az[at(q)];
}

int32_t Train::getRY(int ti, int p) {
    const int q = point(ti, p);
    return q < 0 ? 0 : Train_rs::m_ay[at(q)];
}

int32_t Train::getRX(int ti, int p) {
    const int q = point(ti, p);
    return q < 0 ? 0 : Train_rs::m_ax[at(q)];
}

std::vector<int32_t> Train::getRYX(int ti, int p) {
    return {getRY(ti, p), getRX(ti, p)};
}

std::vector<int32_t> Train::getRZYX(int ti, int p) {
    return {getRZ(ti, p), getRY(ti, p), getRX(ti, p)};
}

std::vector<float> Train::getRZYXf(int ti, int p) {
    const int q = point(ti, p);
    if (q < 0) return {0.0f, 0.0f, 0.0f};
    // The position is worked out afresh from the track reference and distance, so it does not
    // depend on when renewRZYX last ran.
    std::vector<float> r = Rail::getPosRZYXf_um(Train_rs::m_ari[at(q)], Train_rs::m_arp[at(q)]);
    // When the track yields no position, the integer coordinates stored for the point stand in.
    if (r.size() < 3)
        return {static_cast<float>(Train_rs::m_az[at(q)]),
                static_cast<float>(Train_rs::m_ay[at(q)]),
                static_cast<float>(Train_rs::m_ax[at(q)])};
    return r;
}

std::vector<int32_t> Train::getMYX(int ti, int p) {
    // A scale that is zero or negative is replaced by 1 to keep the divisions below defined.
    const int32_t ms = Sub::m_iMS > 0 ? Sub::m_iMS : 1;
    return {getRY(ti, p) / ms, getRX(ti, p) / ms};
}

int32_t Train::getRCY(int ti, int n) {
    const int c = car(ti, n);
    if (c < 0) return 0;
    // The sum is formed in 64 bits because two large coordinates could overflow 32 bits before the
    // halving. The x and z versions do the same.
    return static_cast<int32_t>(
        (int64_t{Train_rs::m_ay[at(c) * 2]} + Train_rs::m_ay[at(c) * 2 + 1]) / 2);
}

int32_t Train::getRCX(int ti, int n) {
    const int c = car(ti, n);
    if (c < 0) return 0;
    return static_cast<int32_t>(
        (int64_t{Train_rs::m_ax[at(c) * 2]} + Train_rs::m_ax[at(c) * 2 + 1]) / 2);
}

int32_t Train::getRCZ(int ti, int n) {
    const int c = car(ti, n);
    if (c < 0) return 0;
    return static_cast<int32_t>(
        (int64_t{Train_rs::m_az[at(c) * 2]} + Train_rs::m_az[at(c) * 2 + 1]) / 2);
}

std::vector<int32_t> Train::getRCYX(int ti, int n) {
    return {getRCY(ti, n), getRCX(ti, n)};
}

namespace {
// The car's two points as floats, front first.
bool carPoints(int ti, int n, std::vector<float>& f, std::vector<float>& r) {
    if (!Train::isValid(ti)) return false;
    const int rc = Train::m_rc[at(ti)];
    // The same tail counting as in car(), but checked against m_rc here because the points are
    // then fetched by number. On false, f and r are left untouched.
    if (n < 0) n += rc;
    if (n < 0 || n >= rc) return false;
    f = Train::getRZYXf(ti, n * 2);
    r = Train::getRZYXf(ti, n * 2 + 1);
    return true;
}
} // namespace

float Train::getRCYf(int ti, int n) {
    std::vector<float> f, r;
    // Positions come in z, y, x order, so index 1 is y, 2 is x and 0 is z in these three methods.
    return carPoints(ti, n, f, r) ? (f[1] + r[1]) / 2.0f : 0.0f;
}

float Train::getRCXf(int ti, int n) {
    std::vector<float> f, r;
    return carPoints(ti, n, f, r) ? (f[2] + r[2]) / 2.0f : 0.0f;
}

float Train::getRCZf(int ti, int n) {
    std::vector<float> f, r;
    return carPoints(ti, n, f, r) ? (f[0] + r[0]) / 2.0f : 0.0f;
}

std::vector<int32_t> Train::getVectorYX(int ti, int n) {
    return {getVY(ti, n), getVX(ti, n)};
}

int32_t Train::getVY(int ti, int n) {
    const int c = car(ti, n);
    // Front minus rear, so the vector points the way the car faces; getVX and the angle methods
    // rely on the same sign.
    return c < 0 ? 0 : Train_rs::m_ay[at(c) * 2] - Train_rs::m_ay[at(c) * 2 + 1];
}

int32_t Train::getVX(int ti, int n) {
    const int c = car(ti, n);
    return c < 0 ? 0 : Train_rs::m_ax[at(c) * 2] - Train_rs::m_ax[at(c) * 2 + 1];
}

// On one segment the segment itself gives the heading; the references point backwards.
int Train::getAngleYX360(int ti, int n) {
    const int c = car(ti, n);
    if (c < 0) return -1;
    const int32_t f = Train_rs::m_ari[at(c) * 2], r = Train_rs::m_ari[at(c) * 2 + 1];
    if (f >= 0 && f == r && Rail::isValid(f)) return Rail::getAngleYX360(f ^ Rail::DIR);
    // With the two points on different segments, the heading is that of the line from the rear
    // point to the front one.
    return PkJLib::getAngleYX360(getVY(ti, n), getVX(ti, n));
}

// Makes the same choice as getAngleYX360, but the fallback uses the float positions from carPoints
// and not the stored integer ones.
float Train::getAngleYX360f(int ti, int n) {
    const int c = car(ti, n);
    if (c < 0) return -1.0f;
    const int32_t f = Train_rs::m_ari[at(c) * 2], r = Train_rs::m_ari[at(c) * 2 + 1];
    if (f >= 0 && f == r && Rail::isValid(f)) return Rail::getAngleYX360f(f ^ Rail::DIR);
    std::vector<float> pf, pr;
    carPoints(ti, n, pf, pr);
    return PkJLib::getAngleYX360f(pf[1] - pr[1], pf[2] - pr[2]);
}

int Train::getAngle16(int ti, int n) {
    return PkJLib::getAngle16from360(getAngleYX360(ti, n));
}

float Train::getAngleZ(int ti, int n) {
    std::vector<float> f, r;
    if (!carPoints(ti, n, f, r)) return 0.0f;
    const float l = PkJLib::getLength_f(f, r);
    // Coinciding points have no slope, so they count as level and atan2 is not asked.
    if (l == 0.0f) return 0.0f;
    return FastMath::atan2(l, f[0] - r[0]);
}

// Gives a place just inside one end of the train, 1/32 of the way along the end car. With car ends
// at 0 and 320 along an axis this is 10 from the leading end; with ed set the last car's ends are
// swapped and it is 310.
std::vector<float> Train::getSeat(int ti, bool ed) {
    std::vector<float> a, b;
    if (!carPoints(ti, ed ? -1 : 0, a, b)) return {0.0f, 0.0f, 0.0f};
    if (ed) std::swap(a, b);
    return {a[0] + (b[0] - a[0]) / 32.0f, a[1] + (b[1] - a[1]) / 32.0f,
            a[2] + (b[2] - a[2]) / 32.0f};
}

// Refreshes the stored positions of the placed trains and returns those with a point that no
// longer has a position on the track. The other trains are still renewed after such a failure.
std::vector<int32_t> Train::renewRZYX() {
    std::vector<int32_t> gone;
    for (int ti = 0; ti < size(); ti++)
        if (isArrange(ti) && !Train_rs::renewRZYX(m_rs[at(ti)])) gone.push_back(ti);
    return gone;
}

// ---- picking ----

void Train::setAS4(int ti, int n, const std::vector<int32_t>& syx) {
    const int c = car(ti, n);
    // A short polygon is ignored and the old one stays, so a caller that wants it gone has to call
    // eraseAS4, as setAS4R does.
    if (c < 0 || syx.size() < 8) return;
    std::copy_n(syx.begin(), 8, Train_rs::m_as4.begin() + static_cast<std::ptrdiff_t>(at(c) * 8));
}

void Train::eraseAS4(int ti, int n) {
    const int c = car(ti, n);
    if (c < 0) return;
    std::fill_n(Train_rs::m_as4.begin() + static_cast<std::ptrdiff_t>(at(c) * 8), 8, -1);
}

// A car is picked over 19.2 m by 2.8 m around its centre.
void Train::setAS4R() {
    for (int ti = 0; ti < size(); ti++) {
        if (!isValid(ti)) continue;
        // Trains off the track lose their polygons, otherwise they could still be picked where
        // they last stood.
        if (!isArrange(ti)) {
            Train_rs::setNonPlacement(m_rs[at(ti)]);
            continue;
        }
        for (int n = 0; n < m_rc[at(ti)]; n++) {
            const std::vector<int32_t> p = PkJLib::getPolygon_CenterVectorLenD(
                getRCY(ti, n), getRCX(ti, n), getVY(ti, n), getVX(ti, n), 96, 28);
            if (p.size() >= 8)
                setAS4(ti, n, p);
            else
                eraseAS4(ti, n);
        }
    }
}

// Tests the point against each car's polygon and adds the train once for each car hit, so a train
// appears twice where two of its cars overlap under the point. The result is in train order.
std::vector<int32_t> Train::searchIndex_syx(int32_t sy, int32_t sx) {
    std::vector<int32_t> out;
    for (int ti = 0; ti < size(); ti++) {
        if (!isValid(ti)) continue;
        for (int32_t c : Train_rs::getAllRS(m_rs[at(ti)]))
            if (hasPolygon(c) &&
                PkJLib::isPointInPolygon(sy, sx, Train_rs::m_as4, static_cast<int>(c) * 8, 4))
                out.push_back(ti);
    }
    return out;
}

// Any car of a train will do: the chain is followed to the leading car, and that is compared with
// the m_rs of each valid train. It gives -1 for a free car or when no train starts with that
// leading car.
int Train::fromTRS(int rs) {
    const int32_t lead = Train_rs::getSI(rs);
    if (lead < 0) return -1;
    for (int ti = 0; ti < size(); ti++)
        if (isValid(ti) && m_rs[at(ti)] == lead) return ti;
    return -1;
}
