// Finding the platform a train runs into and where it has to stop there.
#include "trains/Train.h"

#include "rail/FoBuild.h"
#include "rail/Form.h"
#include "rail/Rail.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "trains/Train_rs.h"

namespace {

size_t at(int n) {
    return static_cast<size_t>(n);
}

int slotNow() {
    // The clock is cut from milliseconds to ten-minute steps and wrapped at 144, one day: 37800000
    // gives slot 63.
    return Sub::m_la ? static_cast<int>(Sub::m_la[kClock] / 1000 / 60 / 10 % 144) : 0;
}

} // namespace

int64_t Train::getBrakingDistance(int n, int64_t t) {
    if (!isValid(n)) return 0;
    const int64_t a = getAcceleration();
    if (a <= 0) return 0;
    const int64_t v = m_SP[at(n)] > 0 ? m_SP[at(n)] : 0;
    // v / a is cut to a whole number before multiplying: v 100, a 30 and t 0 give 100 * 3 / 2 =
    // 150.
    return v * (v / a) / 2 - t * (t / a) / 2;
}

void Train::searchForm(int ti) {
    if (!isArrange(ti)) return;
    const size_t i = at(ti);
    if (!(m_NF[i] == NF_NONE || m_NP[i] <= 0)) return;
    const int32_t lead = m_rs[i];
    if (!Train_rs::isValid(lead)) return;
    const int32_t ri = Train_rs::m_ari[static_cast<size_t>(lead) * 2];
    const int32_t f = Form::searchIndex_rib(ri, m_NF[i]);
    m_NF[i] = static_cast<int16_t>(f);
    if (f < 0) {
        m_NP[i] = Rail::length_um(ri);
        return;
    }
    const int slot = slotNow();
    // Slots 0 to 143 become -16 to 127, which just fits int8_t.
    m_di[i] = static_cast<int8_t>(slot - 16);
    // The stop point must be set first, as searchForm_checkBD compares m_NP with the braking
    // distance and may shorten it.
    searchForm_setNP(ti, f);
    if ((Form::getDD(f, slot) & 7) == 4 || FoBuild::getFormTotalLength(f) < length_cm(ti)) return;
    searchForm_checkBD(ti, true);
}

// The stop point centres the train on the platform.
void Train::searchForm_setNP(int ti, int fi) {
    if (!isValid(ti) || !Train_rs::isValid(m_rs[at(ti)])) return;
    const size_t lead = static_cast<size_t>(m_rs[at(ti)]) * 2;
    // With a platform of 200, a train of 100 and a segment of 50 with 30 still to run, the stop is
    // 150 + 30 - 50 = 130 ahead.
    m_NP[at(ti)] = (Form::getLength_um(fi) + length_um(ti)) / 2 + Train_rs::m_arp[lead] -
                   Rail::length_um(Train_rs::m_ari[lead]);
}

void Train::searchForm_checkBD(int ti, bool creep) {
    if (!isValid(ti)) return;
    const size_t i = at(ti);
    const int64_t b = getBrakingDistance(ti, 0);
    if (b < m_NP[i]) {
        if (creep && m_SP[i] < 150 * int64_t{m_timesc}) {
            m_ac[i] = 3;
        } else {
            m_ac[i] = 4;
            // What stays in m_NP is the run left before braking: 500 with a braking distance of
            // 120 leaves 380.
            m_NP[i] -= b;
        }
    } else {
        m_ac[i] = 5;
    }
}
