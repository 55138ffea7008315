// The train step: sub-steps from event to event, and what each train does at its event.
#include "trains/MainCanvasMove.h"

#include "rail/Bunki.h"
#include "rail/FoBuild.h"
#include "rail/Form.h"
#include "rail/Rail.h"
#include "runtime/PkJLib.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "trains/Train.h"
#include "trains/Train_rs.h"

#include <algorithm>
#include <bit>

void (*MainCanvasMove::s_takeTrain)(int) = nullptr;
void (*MainCanvasMove::s_trainGetOff)(int, int) = nullptr;
void (*MainCanvasMove::s_travelerAdvance)(int64_t) = nullptr;
void (*MainCanvasMove::s_setTrainNonPlacement)(int) = nullptr;

namespace {

using i128 = __int128;

size_t at(int64_t n) {
    return static_cast<size_t>(n);
}

size_t leadPoint(int ti) {
    return at(Train::m_rs[at(ti)]) * 2;
}

int64_t frontDistance(int ti) {
    return Train_rs::m_arp[leadPoint(ti)];
}

int64_t ceilDiv(int64_t a, int64_t b) {
    // Both positive, or both negative: the positive quotient rounded up.
    if (b < 0) {
        a = -a;
        b = -b;
    }
    return a >= 0 ? (a + b - 1) / b : -(-a / b);
}

// Division by the acceleration, the same for every train and a power of two at every time
// scale the game sets: a shift then, a division otherwise.
struct ByAcceleration {
    int64_t a;
    int shift;
    explicit ByAcceleration(int64_t acc)
        : a(acc),
          shift(acc > 0 && (acc & (acc - 1)) == 0 ? std::countr_zero(static_cast<uint64_t>(acc))
                                                  : -1) {}
    // x >= 0
    int64_t div(int64_t x) const { return shift >= 0 ? x >> shift : x / a; }
    int64_t ceilDiv(int64_t x) const { return div(x + a - 1); }
};

void chargeIncomes(int ti, int64_t c) {
    Sub::m_la[kRunningCostOwed] += c;
    Train::m_IncomeD[at(ti)] -= c;
    Train::m_IncomeM[at(ti)] -= c;
    Train::m_IncomeY[at(ti)] -= c;
}

int64_t clampToInt64(i128 v) {
    if (v > INT64_MAX) return INT64_MAX;
    if (v < INT64_MIN) return INT64_MIN;
    return static_cast<int64_t>(v);
}

// What a train's event handling may change; equal snapshots mean it did nothing.
struct State {
    int32_t sp;
    int64_t np;
    int16_t nf;
    int8_t ac;
    int16_t ri;
    int64_t rp;
    bool operator==(const State&) const = default;
};

State snapshot(int ti) {
    const size_t i = at(ti);
    const size_t p = leadPoint(ti);
    return {Train::m_SP[i], Train::m_NP[i],     Train::m_NF[i],
            Train::m_ac[i], Train_rs::m_ari[p], Train_rs::m_arp[p]};
}

// The speed cap of getMaxSP_um, inlined into the per-sub-step loops.
inline int32_t speedCap(int ti) {
    if (!Train::isValid(ti)) return 0;
    const int64_t sc = Train::m_timesc;
    if (Train::m_ac[at(ti)] == 3) return static_cast<int32_t>(150 * sc);
    const int32_t lead = Train::m_rs[at(ti)];
    const int km = std::min(Train::getMaxSP_km(ti),
                            Train_rs::isValid(lead) ? Train_rs::getRailMaxSP_km(lead) : 0);
    return static_cast<int32_t>(std::min<int64_t>(int64_t{km} * sc, INT32_MAX));
}

// The events of the current sub-steps, kept between calls so that the step does not allocate.
std::vector<int64_t> s_events;

} // namespace

int MainCanvasMove::slotNow() {
    return Sub::m_la ? static_cast<int>(Sub::m_la[kClock] / 600000 % 144) : 0;
}

// ---- the train step ----

int64_t MainCanvasMove::advanceTrain(int64_t ft) {
    int64_t done = 0;
    bool first = true;
    std::vector<State> before;
    while (done < ft) {
        // Also after rounds that moved nothing: a step must never outlast the budget.
        if (!first && static_cast<int32_t>(getRealTimeMs() - getLastRefreshMs()) >= kBudgetMs) {
            requestRepaint();
            break;
        }
        first = false;
        std::vector<int64_t>& r = s_events;
        nextCount(ft - done, r);
        done += r[0];
        if (s_travelerAdvance && r[0] > 0) s_travelerAdvance(r[0]);
        const bool still = r[0] == 0;
        if (still) {
            before.assign(at(Train::size()), State{});
            for (int ti = 0; ti < Train::size(); ti++)
                if (Train::isArrange(ti)) before[at(ti)] = snapshot(ti);
        }
        for (int ti = 0; ti < Train::size(); ti++)
            if (Train::isArrange(ti)) handleTrain(ti);
        if (!still) continue;
        // A train that is at its event and that its handling left as it was cannot move this
        // instant: it stands like a train before a held section and is looked at again later.
        for (int ti = 0; ti < Train::size(); ti++) {
            if (!Train::isArrange(ti) || Train::m_SP[at(ti)] < 0) continue;
            if (!(snapshot(ti) == before[at(ti)])) continue;
            if (std::min(frontDistance(ti), Train::m_NP[at(ti)]) > 0) continue;
            Train::m_SP[at(ti)] = kBlockedWait;
            Train::m_iNextCount[at(ti)] = 0;
        }
    }
    if (static_cast<int32_t>(getRealTimeMs() - getLastRefreshMs()) >= kRefreshMs) requestRepaint();
    bookRunningCost();
    return done;
}

std::vector<int64_t> MainCanvasMove::advanceTrain_nextCount(int64_t ft) {
    std::vector<int64_t> out;
    nextCount(ft, out);
    return out;
}

void MainCanvasMove::nextCount(int64_t ft, std::vector<int64_t>& out) {
    out.assign(1, 0);
    const int64_t acc = Train::getAcceleration();
    while (ft > 0) {
        const int64_t n = researchNextCount(ft);
        ft -= n;
        out[0] += n;
        Sub::m_la[kClock] += 8 * n;
        for (int ti = 0; ti < Train::size(); ti++) {
            if (!Train::isArrange(ti)) continue;
            const size_t i = at(ti);
            Train::m_iNextCount[i] =
                static_cast<int32_t>(std::max<int64_t>(0, int64_t{Train::m_iNextCount[i]} - n));
            if (Train::m_SP[i] < 0) {
                if (!Train::isYard(ti)) chargeIncomes(ti, 8 * n);
                const int64_t sp = int64_t{Train::m_SP[i]} + n;
                if (sp >= 0) {
                    Train::m_SP[i] = 0;
                    if (Train::m_NF[i] >= 0)
                        Train::leave(ti, static_cast<int32_t>(Sub::m_la[kClock] % Train::WEEK_MS));
                    out.push_back(ti);
                } else {
                    Train::m_SP[i] = static_cast<int32_t>(sp);
                }
                continue;
            }
            int64_t rate = int64_t{Train::getMaxSP_km(ti)} * (Train::m_rc[i] + 2) / 512;
            int64_t a = 0;
            const int64_t v = Train::m_SP[i];
            if (Train::m_ac[i] == 5) {
                rate = 0;
                a = -acc;
                Train::m_SP[i] = static_cast<int32_t>(std::max<int64_t>(0, v + a * n));
            } else {
                const int32_t cap = speedCap(ti);
                if (Train::m_SP[i] > cap) Train::m_SP[i] = cap;
                if (Train::m_SP[i] < cap && Train::m_ac[i] != 4) {
                    if (Train::m_ac[i] == 2) Train::m_ac[i] = 1;
                    a = acc;
                    rate *= 2;
                    const int64_t sp = std::min<int64_t>(cap, Train::m_SP[i] + a * n);
                    Train::m_SP[i] = static_cast<int32_t>(sp);
                    if (sp == cap) {
                        Train::m_ac[i]++;
                        if (Train::m_ac[i] == 4) {
                            Train::searchForm_setNP(ti, Train::m_NF[i]);
                            Train::searchForm_checkBD(ti, false);
                        }
                    }
                }
            }
            const i128 l = i128{v} * n + i128{a} * n * n / 2;
            if (advance(ti, clampToInt64(l))) out.push_back(ti);
            chargeIncomes(ti, rate * n * 8);
        }
        if (out.size() > 1 || n == 0) break;
    }
}

// The cars' advance runs every sub-step for every moving train: kept here, next to the loop.
bool MainCanvasMove::advance(int ti, int64_t l) {
    if (l <= 0) return true;
    const size_t i = at(ti);
    l = std::min(l, Train::m_NP[i]);
    Train::m_NP[i] -= l;
    advance_rs(Train::m_re[i], l, ti);
    return Train_rs::m_arp[at(Train::m_rs[i]) * 2] <= 0 || Train::m_NP[i] <= 0;
}

void MainCanvasMove::advance_rs(int32_t ed, int64_t l, int ti) {
    // Most calls leave every point on its segment, or only the leading one at its end, which
    // the train routes itself: nothing for the passes to change.
    bool moved = false;
    size_t k = 0;
    for (int32_t c = ed; Train_rs::isValid(c) && k < Train_rs::MAX_COMPOSE;
         c = Train_rs::m_ac[at(c) * 2], k++) {
        int64_t* p = &Train_rs::m_arp[at(c) * 2];
        p[0] -= l;
        p[1] -= l;
        moved = moved || p[1] <= 0 || (p[0] <= 0 && Train_rs::isValid(Train_rs::m_ac[at(c) * 2]));
    }
    if (moved) settle_rs(ed, ti);
}

int32_t MainCanvasMove::getMaxSP_um(int ti) {
    return speedCap(ti);
}

int64_t MainCanvasMove::researchNextCount(int64_t ms) {
    const int64_t acc = Train::getAcceleration();
    const ByAcceleration by(acc);
    for (int ti = 0; ti < Train::size(); ti++) {
        if (!Train::isArrange(ti)) continue;
        const size_t i = at(ti);
        if (Train::m_iNextCount[i] > 0) {
            ms = std::min<int64_t>(ms, Train::m_iNextCount[i]);
            continue;
        }
        if (Train::m_SP[i] < 0) {
            ms = std::min<int64_t>(ms, -int64_t{Train::m_SP[i]});
            continue;
        }
        const int32_t cap = speedCap(ti);
        int64_t d = int64_t{cap} - Train::m_SP[i];
        if (d < 0) {
            d = 0;
            Train::m_SP[i] = cap;
            if (Train::m_ac[i] == 4) {
                Train::m_NF[i] = Train::NF_NONE;
                Train::m_NP[i] = 0;
                Train::searchForm(ti);
            } else if (Train::m_ac[i] == 5) {
                Train::searchForm_checkBD(ti, true);
            }
        }
        const int64_t L = std::min({frontDistance(ti), Train::m_NP[i], kMaxEventSpan});
        if (L <= 0) return 0;
        const int64_t sp = Train::m_SP[i];
        int64_t a = acc;
        if (a <= 0) continue; // no time scale set: nothing can move
        if (Train::m_ac[i] == 5) {
            // At least one tick: a train slower than one tick's braking stops within it.
            ms = std::min(ms, std::max<int64_t>(1, by.div(sp)));
            a = -a;
        } else if (d == 0) {
            if (sp == 0) continue; // a cap of 0 never brings it anywhere
            const int64_t t = ceilDiv(L, sp);
            ms = std::min(ms, t);
            if (t < INT32_MAX) Train::m_iNextCount[i] = static_cast<int32_t>(t);
            continue;
        } else {
            ms = std::min(ms, by.ceilDiv(d));
        }
        const i128 E = i128{2} * L * a + i128{sp} * sp;
        const i128 f = i128{ms} * a + sp;
        const i128 F = f * f;
        if ((a > 0 && F <= E) || (a < 0 && F > E)) continue;
        const int64_t root = PkJLib::sqrti_sqw_up(static_cast<int64_t>(E));
        const int64_t t = a > 0 && root >= sp ? by.ceilDiv(root - sp) : ceilDiv(root - sp, a);
        ms = std::max<int64_t>(1, std::min(ms, t));
        Train::m_iNextCount[i] = static_cast<int32_t>(std::clamp<int64_t>(t, 0, INT32_MAX - 1));
    }
    return ms;
}

// ---- what a train does at its event ----

void MainCanvasMove::handleTrain(int ti) {
    const size_t i = at(ti);
    if (Train::m_SP[i] < 0) return;
    const int64_t front = frontDistance(ti);
    if (front > 0 && Train::m_NP[i] > 0) {
        if (Train::m_ac[i] == 5 && Train::m_SP[i] == 0) Train::m_ac[i] = 1;
        return;
    }
    Train::m_iNextCount[i] = 0;
    const int16_t nf = Train::m_NF[i];
    if (Train::m_NP[i] <= 0 && Train::m_SP[i] == 0 && Train::m_ac[i] == 0 && nf >= 0) {
        if (s_takeTrain) s_takeTrain(ti);
        Train::m_NP[i] = (Form::getLength_um(nf) - Train::length_um(ti)) / 2 + kLeaveOvershoot;
        Train::m_NF[i] = Train::NF_LEAVING;
        return;
    }
    if (nf == Train::NF_LEAVING && Train::m_NP[i] <= 0) {
        const int32_t f = Form::searchIndex_ri(Train_rs::m_ari[leadPoint(ti)] & Rail::MASK);
        if (f >= 0) {
            Train::m_NP[i] = Form::getLength_um(f);
        } else {
            Train::m_NF[i] = Train::NF_NONE;
            Train::searchForm(ti);
        }
        return;
    }
    if (nf >= 0 && Train::m_NP[i] <= 0) {
        arriveAtForm(ti);
        return;
    }
    if (front > 0) {
        // The target ran out before the segment did (a turn mid-segment): search afresh
        // rather than jump to the segment's end.
        Train::m_NF[i] = Train::NF_NONE;
        Train::m_NP[i] = 0;
        Train::searchForm(ti);
        return;
    }
    runToSegmentEnd(ti);
}

void MainCanvasMove::arriveAtForm(int ti) {
    const size_t i = at(ti);
    const int16_t nf = Train::m_NF[i];
    if (Train::m_ac[i] == 4) {
        Train::m_ac[i] = 5;
        Train::m_NP[i] += Train::getBrakingDistance(ti, 0);
        return;
    }
    const int s = Train::m_di[i] + 16;
    const int k = Form::getDD(nf, s);
    if ((k & 7) == 4 || FoBuild::getFormTotalLength(nf) < Train::length_cm(ti)) {
        Train::searchForm(ti);
        if (getSelectedTrain() == ti) setTrainCaption(-1);
        return;
    }
    const int64_t clock = Sub::m_la[kClock];
    if (!Train::arrive(ti, static_cast<int32_t>(clock % Train::WEEK_MS), nf)) {
        putMsg(J_String("ダイヤを組めません"), -1);
        Train::m_DiaIdx[i] = 0;
        openTrainPanel(ti);
        Sub::m_sba[kPause] = static_cast<int8_t>(Sub::m_sba[kPause] | 2);
    }
    if (s_trainGetOff) s_trainGetOff(ti, Form::getSt(nf));
    Train::m_ac[i] = 0;
    if ((k & 7) == 1 || Rail::isStopForm(nf)) reverse(ti, false);
    Train::m_SP[i] = getStandingTime(nf, s, k, clock);
    Train::m_iNextCount[i] = 0;
}

int32_t MainCanvasMove::getStandingTime(int32_t fo, int s, int k, int64_t clock) {
    if ((k & 7) == 2) return kMinStop;
    if ((k & 7) == 3) return kFiveMinStop;
    // One day of slots at most: a day without a departure mark lets the train go after the
    // shortest stop.
    int j = s;
    int q = -1;
    for (; j < s + Form::SLOTS; j++) {
        q = Form::getDD(fo, j % Form::SLOTS);
        if (q >= 2) break;
    }
    if (j == s + Form::SLOTS) return kMinStop;
    int64_t D = (q & 7) == 4 ? j : j + 1;
    if (j == s) D %= Form::SLOTS;
    int64_t sp = ((clock % Train::DAY_MS) - D * 600000) / 8 % 10800000;
    if ((q & 7) == 2) sp += 35625;
    if ((q & 7) == 3) sp += 37500;
    return static_cast<int32_t>(std::min<int64_t>(sp, kMinStop));
}

void MainCanvasMove::runToSegmentEnd(int ti) {
    const int32_t t = Train_rs::m_ari[leadPoint(ti)] ^ Rail::DIR;
    const int32_t c0 = Rail::getConnect(t, 0);
    const int32_t c1 = Rail::getConnect(t, 1);
    if (c0 < 0) {
        if (!reverse(ti, true)) takeOff(ti);
        return;
    }
    if (c1 < 0) {
        moveRail(ti, c0 ^ Rail::DIR);
        return;
    }
    const bool straight = Bunki::isStraight(Rail::getEndZYX(t), slotNow());
    moveRail(ti, (straight ? c0 : c1) ^ Rail::DIR);
}

void MainCanvasMove::moveRail(int ti, int32_t rb) {
    const bool leaving = Train::m_NF[at(ti)] == Train::NF_LEAVING;
    moveRailTrain(ti, rb);
    if (getSelectedTrain() != ti || leaving) return;
    setTrainCaption(Form::searchIndex_ri(Train_rs::m_ari[leadPoint(ti)] & Rail::MASK));
}

void MainCanvasMove::takeOff(int ti) {
    if (s_setTrainNonPlacement)
        s_setTrainNonPlacement(ti);
    else
        Train::setNonPlacement(ti);
}
