// Moving the cars along the track, entering segments, turning back and holding sections.
#include "rail/BlockView.h"
#include "rail/Heisoku.h"
#include "rail/Rail.h"
#include "trains/MainCanvasMove.h"
#include "trains/Train.h"
#include "trains/Train_rs.h"

#include <algorithm>
#include <array>

namespace {

size_t at(int64_t n) {
    return static_cast<size_t>(n);
}

// The distinct sections under a train's points, in the order the points are met: never more
// than two per car.
struct Sections {
    std::array<int32_t, Train_rs::MAX_COMPOSE * 2> s;
    size_t n = 0;
    const int32_t* begin() const { return s.data(); }
    const int32_t* end() const { return s.data() + n; }
    bool has(int32_t v) const {
        for (size_t k = 0; k < n; k++)
            if (s[k] == v) return true;
        return false;
    }
};

// Sections under the points of the train from car st, each once; the front point of st is
// left out with skipLead.
void sectionsUnder(const BlockView& b, int32_t st, Sections& out, bool skipLead = false) {
    out.n = 0;
    int32_t c = st;
    int32_t last = -1; // a point on the same segment as the one before adds nothing
    for (int k = 0; k < Train_rs::MAX_COMPOSE && Train_rs::isValid(c); k++) {
        for (size_t p = at(c) * 2 + (skipLead && k == 0); p < at(c) * 2 + 2; p++) {
            const int32_t r = Train_rs::m_ari[p];
            if (r == last) continue;
            last = r;
            const int32_t s = b.hs(r);
            if (s >= 0 && !out.has(s)) out.s[out.n++] = s;
        }
        c = Train_rs::m_ac[at(c) * 2 + 1];
    }
}

bool heldByOther(const BlockView& b, int ti, const Sections& secs) {
    for (int32_t s : secs) {
        const int32_t h = b.holder(s);
        if (h >= 0 && h != ti) return true;
    }
    return false;
}

void claim(const BlockView& b, int ti, const Sections& secs) {
    for (int32_t s : secs)
        if (b.holder(s) < 0) b.hold(s, ti);
}

// The train gives up what it held under its old points and is not under any more.
void releaseLeft(const BlockView& b, int ti, const Sections& old, const Sections& now) {
    for (int32_t s : old)
        if (b.holder(s) == ti && !now.has(s)) b.hold(s, -1);
}

// Point references of a train, two per car.
using Refs = std::array<int16_t, Train_rs::MAX_COMPOSE * 2>;

// Scratch lists, kept between calls so that the step does not allocate.
Sections s_old, s_now;
std::array<int32_t, Train_rs::MAX_COMPOSE> s_cars;
Refs s_refs;
std::array<int32_t, Train_rs::MAX_COMPOSE * 2> s_hsNow;

} // namespace

void MainCanvasMove::settle_rs(int32_t ed, int ti) {
    std::array<int32_t, Train_rs::MAX_COMPOSE>& cars = s_cars;
    size_t n = 0;
    for (int32_t c = ed; Train_rs::isValid(c) && n < Train_rs::MAX_COMPOSE;
         c = Train_rs::m_ac[at(c) * 2])
        cars[n++] = c;
    const int32_t lead = n == 0 ? -1 : cars[n - 1];
    // Linked both ways, the cars from the leading one back are these in reverse: their
    // sections come from the point references alone, without walking the chain again.
    bool linked =
        n > 0 && (n == Train_rs::MAX_COMPOSE || !Train_rs::isValid(Train_rs::m_ac[at(ed) * 2 + 1]));
    for (size_t k = 1; k < n && linked; k++)
        linked = Train_rs::m_ac[at(cars[k]) * 2 + 1] == cars[k - 1];
    Refs& refs = s_refs;
    for (size_t k = 0; k < n; k++) {
        refs[k * 2] = Train_rs::m_ari[at(cars[k]) * 2];
        refs[k * 2 + 1] = Train_rs::m_ari[at(cars[k]) * 2 + 1];
    }
    const BlockView b;
    if (!linked) sectionsUnder(b, lead, s_old);
    // Each pass settles at least one point; a bound keeps a broken chain from spinning.
    const size_t passes = n * 2 + 4;
    for (size_t k = 0; k < passes && advance_main(ed); k++) {
    }
    bool changed = false;
    for (size_t k = 0; k < n && !changed; k++)
        changed = refs[k * 2] != Train_rs::m_ari[at(cars[k]) * 2] ||
                  refs[k * 2 + 1] != Train_rs::m_ari[at(cars[k]) * 2 + 1];
    if (!changed) return;
    if (linked) {
        // Point by point, in the order the section lists would meet them (leading car first):
        // a section met a second time is already settled, so no list of distinct ones is
        // needed. What is given up goes first, as with the lists.
        std::array<int32_t, Train_rs::MAX_COMPOSE* 2>& hsNow = s_hsNow;
        const size_t points = n * 2;
        for (size_t k = 0; k < points; k++)
            hsNow[k] = b.hs(Train_rs::m_ari[at(cars[k / 2]) * 2 + k % 2]);
        const auto under = [&](int32_t s) {
            for (size_t k = 0; k < points; k++)
                if (hsNow[k] == s) return true;
            return false;
        };
        for (size_t p = points; p-- > 0;) {
            const size_t q = p ^ 1; // front point of a car before its rear
            if (refs[q] == Train_rs::m_ari[at(cars[q / 2]) * 2 + q % 2]) continue;
            const int32_t s = b.hs(refs[q]);
            if (s >= 0 && b.holder(s) == ti && !under(s)) b.hold(s, -1);
        }
        for (size_t p = points; p-- > 0;) {
            const int32_t s = hsNow[p ^ 1];
            if (s >= 0 && b.holder(s) < 0) b.hold(s, ti);
        }
        return;
    }
    sectionsUnder(b, lead, s_now);
    releaseLeft(b, ti, s_old, s_now);
    claim(b, ti, s_now);
}

bool MainCanvasMove::advance_main(int32_t ed) {
    // The car arrays through their storage: the calls below never resize them.
    int16_t* const link = Train_rs::m_ac.data();
    int16_t* const ari = Train_rs::m_ari.data();
    int64_t* const arp = Train_rs::m_arp.data();
    const int32_t cars = Train_rs::size();
    const size_t links = Train_rs::m_ac.size();
    const auto isCar = [&](int32_t c) {
        return c >= 0 && c < cars && at(c) * 2 < links && link[at(c) * 2] != Train_rs::FREE;
    };
    bool changed = false;
    size_t guard = 0;
    for (int32_t c = ed; isCar(c) && guard < Train_rs::MAX_COMPOSE; c = link[at(c) * 2], guard++) {
        const size_t f = at(c) * 2, r = f + 1;
        if (arp[r] <= 0) {
            const int32_t t = ari[r] ^ Rail::DIR;
            const int32_t c0 = Rail::getConnect(t, 0);
            const int32_t c1 = Rail::getConnect(t, 1);
            if (c0 >= 0 && c1 >= 0) {
                // Behind a junction the rear follows its own front, whichever way it went.
                ari[r] = ari[f];
                arp[r] = arp[f] + Train_rs::LENGTH_UM;
                changed = true;
            } else if (c0 >= 0) {
                ari[r] = static_cast<int16_t>(c0 ^ Rail::DIR);
                arp[r] += Rail::length_um(c0);
                changed = true;
            }
        }
        if (arp[f] <= 0) {
            const int32_t front = link[f];
            if (!isCar(front)) break; // the leading point is routed by the train
            const size_t fr = at(front) * 2 + 1;
            const int64_t p = arp[fr] + Train_rs::GAP_UM;
            if (ari[f] != ari[fr] || arp[f] != p) {
                ari[f] = ari[fr];
                arp[f] = p;
                changed = true;
            }
        }
    }
    return changed;
}

bool MainCanvasMove::moveRailTrain(int ti, int32_t rb) {
    const size_t i = at(ti);
    Train::m_iNextCount[i] = 0;
    if (!moveRail_rs(ti, Train::m_rs[i], rb)) {
        Train::m_SP[i] = kBlockedWait;
        return false;
    }
    Train::searchForm(ti);
    return true;
}

bool MainCanvasMove::moveRail_rs(int ti, int32_t st, int32_t rb) {
    if (!Train_rs::isValid(st) || !Rail::isValid(rb)) return false;
    const size_t f = at(st) * 2;
    // Only the leading point moves: the sections before and after differ at most in the one
    // under it, so the rest is gathered once.
    Sections& rest = s_old;
    const BlockView b;
    sectionsUnder(b, st, rest, true);
    const int32_t was = b.hs(Train_rs::m_ari[f]);
    const int32_t now = b.hs(rb);
    if (now >= 0) {
        const int32_t h = b.holder(now);
        if (h >= 0 && h != ti) return false;
    }
    if (heldByOther(b, ti, rest)) return false;
    Train_rs::m_ari[f] = static_cast<int16_t>(rb);
    Train_rs::m_arp[f] += Rail::length_um(rb);
    if (was >= 0 && was != now && !rest.has(was) && b.holder(was) == ti) b.hold(was, -1);
    if (now >= 0 && b.holder(now) < 0) b.hold(now, ti);
    for (int32_t s : rest)
        if (s != now && b.holder(s) < 0) b.hold(s, ti);
    return true;
}

bool MainCanvasMove::setHeisoku(int ti, int32_t st, bool bs) {
    Sections secs;
    const BlockView b;
    sectionsUnder(b, st, secs);
    const bool free = !heldByOther(b, ti, secs);
    if (bs) claim(b, ti, secs);
    return free;
}

bool MainCanvasMove::reverse(int ti, bool sf) {
    if (!Train::isArrange(ti)) return false;
    const size_t i = at(ti);
    Train::m_iNextCount[i] = 0;
    const size_t lead = at(Train::m_rs[i]) * 2;
    const int64_t over = Train_rs::m_arp[lead];
    if (over < 0)
        for (int32_t c : Train_rs::getAllRS(Train::m_rs[i])) {
            Train_rs::m_arp[at(c) * 2] -= over;
            Train_rs::m_arp[at(c) * 2 + 1] -= over;
        }
    const int32_t st = reverse_rs(Train::m_rs[i], ti);
    Train::m_re[i] = Train::m_rs[i];
    Train::m_rs[i] = static_cast<int16_t>(st);
    if (Train_rs::m_arp[at(st) * 2] < 0) return false;
    if (Train::m_SP[i] < 0) return true;
    Train::m_ac[i] = 0;
    Train::m_SP[i] = 0;
    if (sf) Train::searchForm(ti);
    return true;
}

int32_t MainCanvasMove::reverse_rs(int32_t st, int /*ti*/) {
    const std::vector<int32_t> cars = Train_rs::getAllRS(st);
    for (int32_t c : cars) {
        const size_t f = at(c) * 2;
        for (size_t p = f; p < f + 2; p++) {
            Train_rs::m_ari[p] = static_cast<int16_t>(Train_rs::m_ari[p] ^ Rail::DIR);
            Train_rs::m_arp[p] = Rail::length_um(Train_rs::m_ari[p]) - Train_rs::m_arp[p];
        }
        std::swap(Train_rs::m_ari[f], Train_rs::m_ari[f + 1]);
        std::swap(Train_rs::m_arp[f], Train_rs::m_arp[f + 1]);
    }
    return Train_rs::setAllRS_r(cars);
}

void MainCanvasMove::renewHeisoku() {
    for (int ti = 0; ti < Train::size(); ti++)
        if (Train::isArrange(ti)) Heisoku::delTrain(ti);
    for (int ti = 0; ti < Train::size(); ti++) {
        if (!Train::isArrange(ti)) continue;
        if (setHeisoku(ti, Train::m_rs[at(ti)], false))
            setHeisoku(ti, Train::m_rs[at(ti)], true);
        else
            takeOff(ti);
    }
}
