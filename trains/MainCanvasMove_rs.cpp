// Moving the cars along the track, entering segments, turning back and holding sections.
#include "rail/Heisoku.h"
#include "rail/Rail.h"
#include "trains/MainCanvasMove.h"
#include "trains/Train.h"
#include "trains/Train_rs.h"

#include <algorithm>

namespace {

size_t at(int64_t n) {
    return static_cast<size_t>(n);
}

// Sections under the points of the train from car st, each once.
void sectionsUnder(int32_t st, std::vector<int32_t>& out) {
    out.clear();
    int32_t c = st;
    for (int k = 0; k < Train_rs::MAX_COMPOSE && Train_rs::isValid(c); k++) {
        for (size_t p = at(c) * 2; p < at(c) * 2 + 2; p++) {
            const int32_t s = Rail::getHS(Train_rs::m_ari[p]);
            if (s >= 0 && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
        }
        c = Train_rs::m_ac[at(c) * 2 + 1];
    }
}

// The train gives up what it held under its old points and is not under any more.
void releaseLeft(int ti, const std::vector<int32_t>& old, const std::vector<int32_t>& now) {
    for (int32_t s : old)
        if (Heisoku::getTI(s) == ti && std::find(now.begin(), now.end(), s) == now.end())
            Heisoku::setTI(s, -1);
}

// Scratch lists, kept between calls so that the step does not allocate.
std::vector<int32_t> s_old, s_now, s_secs, s_cars;
std::vector<int16_t> s_refs;

} // namespace

bool MainCanvasMove::advance(int ti, int64_t l) {
    if (l <= 0) return true;
    const size_t i = at(ti);
    l = std::min(l, Train::m_NP[i]);
    Train::m_NP[i] -= l;
    advance_rs(Train::m_re[i], l, ti);
    return Train_rs::m_arp[at(Train::m_rs[i]) * 2] <= 0 || Train::m_NP[i] <= 0;
}

void MainCanvasMove::advance_rs(int32_t ed, int64_t l, int ti) {
    std::vector<int32_t>& cars = s_cars;
    cars.clear();
    for (int32_t c = ed; Train_rs::isValid(c) && cars.size() < Train_rs::MAX_COMPOSE;
         c = Train_rs::m_ac[at(c) * 2])
        cars.push_back(c);
    bool moved = false;
    for (int32_t c : cars) {
        Train_rs::m_arp[at(c) * 2] -= l;
        Train_rs::m_arp[at(c) * 2 + 1] -= l;
        moved = moved || Train_rs::m_arp[at(c) * 2] <= 0 || Train_rs::m_arp[at(c) * 2 + 1] <= 0;
    }
    if (!moved) return;
    const int32_t lead = cars.empty() ? -1 : cars.back();
    sectionsUnder(lead, s_old);
    std::vector<int16_t>& refs = s_refs;
    refs.clear();
    for (int32_t c : cars) {
        refs.push_back(Train_rs::m_ari[at(c) * 2]);
        refs.push_back(Train_rs::m_ari[at(c) * 2 + 1]);
    }
    // Each pass settles at least one point; a bound keeps a broken chain from spinning.
    const size_t passes = cars.size() * 2 + 4;
    for (size_t k = 0; k < passes && advance_main(ed); k++) {
    }
    bool changed = false;
    for (size_t k = 0; k < cars.size() && !changed; k++)
        changed = refs[k * 2] != Train_rs::m_ari[at(cars[k]) * 2] ||
                  refs[k * 2 + 1] != Train_rs::m_ari[at(cars[k]) * 2 + 1];
    if (!changed) return;
    sectionsUnder(lead, s_now);
    releaseLeft(ti, s_old, s_now);
    setHeisoku(ti, lead, true);
}

bool MainCanvasMove::advance_main(int32_t ed) {
    bool changed = false;
    size_t guard = 0;
    for (int32_t c = ed; Train_rs::isValid(c) && guard < Train_rs::MAX_COMPOSE;
         c = Train_rs::m_ac[at(c) * 2], guard++) {
        const size_t f = at(c) * 2, r = f + 1;
        if (Train_rs::m_arp[r] <= 0) {
            const int32_t t = Train_rs::m_ari[r] ^ Rail::DIR;
            const int32_t c0 = Rail::getConnect(t, 0);
            const int32_t c1 = Rail::getConnect(t, 1);
            if (c0 >= 0 && c1 >= 0) {
                // Behind a junction the rear follows its own front, whichever way it went.
                Train_rs::m_ari[r] = Train_rs::m_ari[f];
                Train_rs::m_arp[r] = Train_rs::m_arp[f] + Train_rs::LENGTH_UM;
                changed = true;
            } else if (c0 >= 0) {
                Train_rs::m_ari[r] = static_cast<int16_t>(c0 ^ Rail::DIR);
                Train_rs::m_arp[r] += Rail::length_um(c0);
                changed = true;
            }
        }
        if (Train_rs::m_arp[f] <= 0) {
            const int32_t front = Train_rs::m_ac[f];
            if (!Train_rs::isValid(front)) break; // the leading point is routed by the train
            const size_t fr = at(front) * 2 + 1;
            const int64_t p = Train_rs::m_arp[fr] + Train_rs::GAP_UM;
            if (Train_rs::m_ari[f] != Train_rs::m_ari[fr] || Train_rs::m_arp[f] != p) {
                Train_rs::m_ari[f] = Train_rs::m_ari[fr];
                Train_rs::m_arp[f] = p;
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
    const int16_t ri = Train_rs::m_ari[f];
    const int64_t rp = Train_rs::m_arp[f];
    sectionsUnder(st, s_old);
    Train_rs::m_ari[f] = static_cast<int16_t>(rb);
    Train_rs::m_arp[f] = rp + Rail::length_um(rb);
    if (!setHeisoku(ti, st, false)) {
        Train_rs::m_ari[f] = ri;
        Train_rs::m_arp[f] = rp;
        return false;
    }
    sectionsUnder(st, s_now);
    releaseLeft(ti, s_old, s_now);
    setHeisoku(ti, st, true);
    return true;
}

bool MainCanvasMove::setHeisoku(int ti, int32_t st, bool bs) {
    bool free = true;
    std::vector<int32_t>& secs = s_secs;
    sectionsUnder(st, secs);
    for (int32_t s : secs) {
        const int32_t h = Heisoku::getTI(s);
        if (h >= 0 && h != ti) free = false;
    }
    if (!bs) return free;
    for (int32_t s : secs)
        if (Heisoku::getTI(s) < 0) Heisoku::setTI(s, ti);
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
