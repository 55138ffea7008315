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

// Raw views of the per-train and per-car arrays for the loops that visit every train at every
// sub-step. Nothing in the step resizes them, and through the vectors every byte-wide store
// would make the compiler fetch each array's storage again.
struct Trains {
    int16_t* no;
    int8_t* rc;
    int16_t* rs;
    int16_t* re;
    int16_t* nf;
    int64_t* np;
    int32_t* sp;
    int8_t* ac;
    int8_t* typ;
    int32_t* next;
    int64_t* incD;
    int64_t* incM;
    int64_t* incY;
    int size;
    // Cars
    int16_t* link;
    int16_t* ari;
    int64_t* arp;
    int32_t cars;
    size_t links;

    static Trains now() {
        return {Train::m_n.data(),          Train::m_rc.data(),      Train::m_rs.data(),
                Train::m_re.data(),         Train::m_NF.data(),      Train::m_NP.data(),
                Train::m_SP.data(),         Train::m_ac.data(),      Train::m_Typ.data(),
                Train::m_iNextCount.data(), Train::m_IncomeD.data(), Train::m_IncomeM.data(),
                Train::m_IncomeY.data(),    Train::size(),           Train_rs::m_ac.data(),
                Train_rs::m_ari.data(),     Train_rs::m_arp.data(),  Train_rs::size(),
                Train_rs::m_ac.size()};
    }
    bool arranged(size_t i) const { return no[i] != -1 && nf[i] != Train::NF_NOT_PLACED; }
    // Train_rs::isValid
    bool isCar(int32_t c) const {
        return c >= 0 && c < cars && static_cast<size_t>(c) * 2 < links &&
               link[static_cast<size_t>(c) * 2] != Train_rs::FREE;
    }
    // Train::getMaxSP_km of a valid train
    int topSpeed(size_t i) const {
        const int t = typ[i];
        return t >= 0 && t < Train::SPEC_SPEEDS ? Train::m_swSpecSpeed[t] * 10 : 0;
    }
    // The speed cap of getMaxSP_um for a placed train.
    int32_t cap(size_t i) const {
        const int64_t sc = Train::m_timesc;
        if (ac[i] == 3) return static_cast<int32_t>(150 * sc);
        const int32_t lead = rs[i];
        const int km = std::min(
            topSpeed(i), isCar(lead) ? Rail::getMaxSP_km(ari[static_cast<size_t>(lead) * 2]) : 0);
        return static_cast<int32_t>(std::min<int64_t>(int64_t{km} * sc, INT32_MAX));
    }
    // The incomes wrap, as the fares they also count do; what is owed saturates, as money does.
    void charge(size_t i, int64_t c) const {
        int64_t& owed = Sub::m_la[kRunningCostOwed];
        if (__builtin_add_overflow(owed, c, &owed)) owed = INT64_MAX;
        incD[i] = PkJLib::wrapSub(incD[i], c);
        incM[i] = PkJLib::wrapSub(incM[i], c);
        incY[i] = PkJLib::wrapSub(incY[i], c);
    }
};

// The speed cap of getMaxSP_um.
inline int32_t speedCap(int ti) {
    if (!Train::isValid(ti)) return 0;
    return Trains::now().cap(at(ti));
}

// Moves every point of the cars from ed forward by l; whether the passes have something to
// settle. Most calls leave every point on its segment, or only the leading one at its end,
// which the train routes itself.
bool shiftCars(const Trains& t, int32_t ed, int64_t l) {
    bool moved = false;
    size_t k = 0;
    for (int32_t c = ed; t.isCar(c) && k < Train_rs::MAX_COMPOSE; c = t.link[at(c) * 2], k++) {
        int64_t* p = &t.arp[at(c) * 2];
        p[0] -= l;
        p[1] -= l;
        moved = moved || p[1] <= 0 || (p[0] <= 0 && t.isCar(t.link[at(c) * 2]));
    }
    return moved;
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
        Trains t = Trains::now();
        for (int ti = 0; ti < t.size; ti++) {
            // Most trains are between events: that case of handleTrain, without the call.
            const size_t i = at(ti);
            if (!t.arranged(i) || t.sp[i] < 0) continue;
            if (t.arp[at(t.rs[i]) * 2] > 0 && t.np[i] > 0) {
                if (t.ac[i] == 5 && t.sp[i] == 0) t.ac[i] = 1;
                continue;
            }
            handleTrain(ti);
            t = Trains::now(); // the hooks it calls are not ours
        }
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
        // Spans and rates of any game setting keep the distance far inside 64 bits; the
        // 128-bit form stays for whatever else a caller passes.
        const bool narrow = n < (int64_t{1} << 24) && acc <= 2048;
        const Trains t = Trains::now();
        for (int ti = 0; ti < t.size; ti++) {
            const size_t i = at(ti);
            if (!t.arranged(i)) continue;
            t.next[i] = static_cast<int32_t>(std::max<int64_t>(0, int64_t{t.next[i]} - n));
            if (t.sp[i] < 0) {
                // isYard asks for a platform stop first: most standing trains are not at one.
                if (!(t.np[i] == 0 && t.nf[i] >= 0 && Train::isYard(ti))) t.charge(i, 8 * n);
                const int64_t sp = int64_t{t.sp[i]} + n;
                if (sp >= 0) {
                    t.sp[i] = 0;
                    if (t.nf[i] >= 0)
                        Train::leave(ti, static_cast<int32_t>(Sub::m_la[kClock] % Train::WEEK_MS));
                    out.push_back(ti);
                } else {
                    t.sp[i] = static_cast<int32_t>(sp);
                }
                continue;
            }
            int64_t rate = int64_t{t.topSpeed(i)} * (t.rc[i] + 2) / 512;
            int64_t a = 0;
            const int64_t v = t.sp[i];
            if (t.ac[i] == 5) {
                rate = 0;
                a = -acc;
                t.sp[i] = static_cast<int32_t>(std::max<int64_t>(0, v + a * n));
            } else {
                const int32_t cap = t.cap(i);
                if (t.sp[i] > cap) t.sp[i] = cap;
                if (t.sp[i] < cap && t.ac[i] != 4) {
                    if (t.ac[i] == 2) t.ac[i] = 1;
                    a = acc;
                    rate *= 2;
                    const int64_t sp = std::min<int64_t>(cap, t.sp[i] + a * n);
                    t.sp[i] = static_cast<int32_t>(sp);
                    if (sp == cap) {
                        t.ac[i]++;
                        if (t.ac[i] == 4) {
                            Train::searchForm_setNP(ti, t.nf[i]);
                            Train::searchForm_checkBD(ti, false);
                        }
                    }
                }
            }
            const int64_t l =
                narrow ? v * n + a * n * n / 2 : clampToInt64(i128{v} * n + i128{a} * n * n / 2);
            if (l <= 0) {
                out.push_back(ti);
            } else {
                // advance, on the views
                const int64_t d = std::min(l, t.np[i]);
                t.np[i] -= d;
                if (shiftCars(t, t.re[i], d)) settle_rs(t.re[i], ti);
                if (t.arp[at(t.rs[i]) * 2] <= 0 || t.np[i] <= 0) out.push_back(ti);
            }
            t.charge(i, rate * n * 8);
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
    if (shiftCars(Trains::now(), ed, l)) settle_rs(ed, ti);
}

int32_t MainCanvasMove::getMaxSP_um(int ti) {
    return speedCap(ti);
}

int64_t MainCanvasMove::researchNextCount(int64_t ms) {
    const int64_t acc = Train::getAcceleration();
    const ByAcceleration by(acc);
    const bool narrow = acc <= 2048;
    const Trains t = Trains::now();
    for (int ti = 0; ti < t.size; ti++) {
        const size_t i = at(ti);
        if (!t.arranged(i)) continue;
        if (t.next[i] > 0) {
            ms = std::min<int64_t>(ms, t.next[i]);
            continue;
        }
        if (t.sp[i] < 0) {
            ms = std::min<int64_t>(ms, -int64_t{t.sp[i]});
            continue;
        }
        const int32_t cap = t.cap(i);
        int64_t d = int64_t{cap} - t.sp[i];
        if (d < 0) {
            d = 0;
            t.sp[i] = cap;
            if (t.ac[i] == 4) {
                t.nf[i] = Train::NF_NONE;
                t.np[i] = 0;
                Train::searchForm(ti);
            } else if (t.ac[i] == 5) {
                Train::searchForm_checkBD(ti, true);
            }
        }
        const int64_t L = std::min({t.arp[at(t.rs[i]) * 2], t.np[i], kMaxEventSpan});
        if (L <= 0) return 0;
        const int64_t sp = t.sp[i];
        int64_t a = acc;
        if (a <= 0) continue; // no time scale set: nothing can move
        if (t.ac[i] == 5) {
            // At least one tick: a train slower than one tick's braking stops within it.
            ms = std::min(ms, std::max<int64_t>(1, by.div(sp)));
            a = -a;
        } else if (d == 0) {
            if (sp == 0) continue; // a cap of 0 never brings it anywhere
            const int64_t tc = ceilDiv(L, sp);
            ms = std::min(ms, tc);
            if (tc < INT32_MAX) t.next[i] = static_cast<int32_t>(tc);
            continue;
        } else {
            ms = std::min(ms, by.ceilDiv(d));
        }
        int64_t E64 = 0;
        if (narrow && ms >= 0) {
            // |a| <= 2048, L <= 2^40 and the speeds below 2^31: E < 2^63, and ms, cut to the
            // time to the cap or to a halt, keeps |f| below 2^31 + 2^11.
            E64 = 2 * L * a + sp * sp;
            const int64_t f = ms * a + sp;
            const int64_t F = f * f;
            if ((a > 0 && F <= E64) || (a < 0 && F > E64)) continue;
        } else {
            const i128 E = i128{2} * L * a + i128{sp} * sp;
            const i128 f = i128{ms} * a + sp;
            const i128 F = f * f;
            if ((a > 0 && F <= E) || (a < 0 && F > E)) continue;
            E64 = static_cast<int64_t>(E);
        }
        const int64_t root = PkJLib::sqrtUp(E64);
        const int64_t tc = a > 0 && root >= sp ? by.ceilDiv(root - sp) : ceilDiv(root - sp, a);
        ms = std::max<int64_t>(1, std::min(ms, tc));
        t.next[i] = static_cast<int32_t>(std::clamp<int64_t>(tc, 0, INT32_MAX - 1));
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
