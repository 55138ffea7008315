#include "passengers/Destination.h"

#include "passengers/Transfer.h"
#include "runtime/PkJLib.h"
#include "world/Block.h"
#include "world/Map.h"

#include <algorithm>

std::vector<int16_t> Destination::m_swaP;
std::vector<int16_t> Destination::m_swaT;
std::vector<int16_t> Destination::m_swaC;
int32_t Destination::m_max = 32768;

int32_t Destination::add(int32_t fgy, int32_t fgx, int32_t tgy, int32_t tgx,
                         const std::vector<int32_t>& ta) {
    size_t len = 0;
    while (len < ta.size() && len < LEGS && ta[len] >= 0)
        len++;
    if (len == 0) return -1;
    for (size_t k = 0; k < len; k++)
        if (ta[k] > INT16_MAX) return -1;
    const size_t cmp = std::min<size_t>(ta.size(), LEGS);
    const int32_t n = size();
    int32_t free = -1;
    for (int32_t i = 0; i < n; i++) {
        const int16_t* t = &m_swaT[at(i, LEGS, 0)];
        if (t[0] < 0) {
            if (free < 0) free = i;
            continue;
        }
        const int16_t* p = &m_swaP[at(i, 4, 0)];
        if (p[0] != fgy || p[1] != fgx || p[2] != tgy || p[3] != tgx) continue;
        size_t k = 0;
        while (k < cmp && t[k] == (ta[k] < 0 ? -1 : ta[k]))
            k++;
        if (k == cmp) return i;
    }
    if (free < 0) free = n;
    if (free >= m_max || free >= 32768) return FULL;
    if (free == n) resize(n + 1);
    m_swaP[at(free, 4, 0)] = static_cast<int16_t>(fgy);
    m_swaP[at(free, 4, 1)] = static_cast<int16_t>(fgx);
    m_swaP[at(free, 4, 2)] = static_cast<int16_t>(tgy);
    m_swaP[at(free, 4, 3)] = static_cast<int16_t>(tgx);
    for (size_t k = 0; k < LEGS; k++)
        m_swaT[at(free, LEGS, static_cast<int>(k))] = static_cast<int16_t>(k < len ? ta[k] : -1);
    return free;
}

void Destination::remove(int32_t n) {
    if (n < 0 || n >= size()) return;
    for (int k = 0; k < LEGS; k++)
        m_swaT[at(n, LEGS, k)] = -1;
}

void Destination::del(int32_t n) {
    if (!isValid(n)) return;
    int16_t noted[LEGS];
    std::copy_n(&m_swaT[at(n, LEGS, 0)], LEGS, noted);
    remove(n);
    for (int k = 0; k < LEGS && noted[k] >= 0; k++)
        if (!isUseTransfer(noted[k])) Transfer::del(noted[k]);
}

bool Destination::removeTransfer(int32_t tn) {
    if (!Transfer::isValid(tn) || isUseTransfer(tn)) return false;
    Transfer::remove(tn);
    return true;
}

std::vector<int32_t> Destination::remove_Transfer(const std::vector<int32_t>& ta) {
    std::vector<int32_t> out;
    if (ta.empty()) return out;
    std::vector<int32_t> legs;
    for (int32_t n = 0; n < size(); n++) {
        if (!isValid(n)) continue;
        const int16_t* t = &m_swaT[at(n, LEGS, 0)];
        bool uses = false;
        for (int k = 0; k < LEGS && t[k] >= 0 && !uses; k++)
            uses = std::find(ta.begin(), ta.end(), t[k]) != ta.end();
        if (!uses) continue;
        out.push_back(n);
        legs.insert(legs.end(), t, t + countTI(n));
        remove(n);
    }
    // Their other legs would otherwise stay behind with nobody to use them: one pass over
    // the destinations left tells which are still in use.
    std::vector<uint8_t> used(static_cast<size_t>(Transfer::size()), 0);
    for (size_t k = 0; k < m_swaT.size(); k += LEGS)
        for (int j = 0; j < LEGS && m_swaT[k + static_cast<size_t>(j)] >= 0; j++) {
            const size_t t = static_cast<size_t>(m_swaT[k + static_cast<size_t>(j)]);
            if (t < used.size()) used[t] = 1;
        }
    std::vector<int32_t> unused;
    for (int32_t t : legs)
        if (t >= 0 && t < Transfer::size() && !used[static_cast<size_t>(t)]) unused.push_back(t);
    Transfer::del(unused);
    return out;
}

bool Destination::isUseTransfer(int32_t tn) { return isUseTransfer(tn, -1); }

bool Destination::isUseTransfer(int32_t tn, int32_t except) {
    if (tn < 0) return false;
    const size_t n = m_swaT.size() / LEGS;
    for (size_t i = 0; i < n; i++) {
        if (static_cast<int32_t>(i) == except) continue;
        const int16_t* t = &m_swaT[i * LEGS];
        for (int k = 0; k < LEGS && t[k] >= 0; k++)
            if (t[k] == tn) return true;
    }
    return false;
}

int32_t Destination::getTI(int32_t n, int i) {
    if (!isValid(n) || i < 0 || i >= LEGS) return -1;
    return m_swaT[at(n, LEGS, i)];
}

int Destination::countTI(int32_t n) {
    if (!isValid(n)) return 0;
    int c = 0;
    while (c < LEGS && m_swaT[at(n, LEGS, c)] >= 0)
        c++;
    return c;
}

int32_t Destination::getTIEnd(int32_t n) {
    const int c = countTI(n);
    return c > 0 ? getTI(n, c - 1) : -1;
}

int32_t Destination::getPB(int32_t n, int i) {
    if (!isValid(n) || i < 0 || i > 3 || Map::m_bms <= 0) return -1;
    return m_swaP[at(n, 4, i)] / Map::m_bms;
}

int32_t Destination::getBI(int32_t n, int i) {
    if (!isValid(n) || i < 0 || i > 1) return -1;
    return Block::getIndex(getPB(n, i * 2), getPB(n, i * 2 + 1));
}

int Destination::getTypeStart(int32_t n) {
    return isValid(n) ? Map::getTyp(m_swaP[at(n, 4, 0)], m_swaP[at(n, 4, 1)]) : -1;
}

int Destination::getTypeEnd(int32_t n) {
    return isValid(n) ? Map::getTyp(m_swaP[at(n, 4, 2)], m_swaP[at(n, 4, 3)]) : -1;
}

int Destination::getTransferTyp(int32_t n, int i) { return Transfer::getTyp(getTI(n, i)); }

int32_t Destination::getRoute(int32_t n, int i, int j) { return Transfer::getRI(getTI(n, i), j); }

int32_t Destination::getRouteEnd(int32_t n, int i) { return Transfer::getRIEnd(getTI(n, i)); }

int32_t Destination::getStationIndex(int32_t n, int i, int j) {
    const int32_t t = getTI(n, i);
    if (!Transfer::isTrain(t)) return -1;
    const int32_t e = Transfer::getRI(t, j);
    return e >= Transfer::STATION ? e - Transfer::STATION : -1;
}

int32_t Destination::getScheduledSpeedRoute(int32_t n, int i, int j) {
    return Transfer::getScheduledSpeedRoute(getTI(n, i), j);
}

bool Destination::isEndRoute(int32_t n, int i, int j) {
    return Transfer::isEndRoute(getTI(n, i), j);
}

bool Destination::isTrain(int32_t n, int i) { return Transfer::isTrain(getTI(n, i)); }

bool Destination::isWalk(int32_t n) { return Transfer::isWalk(getTI(n, 0)); }

std::vector<int32_t> Destination::getRYX(int32_t n, int i, int j, int64_t t) {
    return Transfer::getRYX(getTI(n, i), j, t);
}

std::vector<float> Destination::getRYXf(int32_t n, int i, int j, int64_t t) {
    return Transfer::getRYXf(getTI(n, i), j, t);
}

std::vector<int32_t> Destination::getRYXStart(int32_t n) {
    if (!isValid(n)) return {};
    return {m_swaP[at(n, 4, 0)] * Map::m_ms, m_swaP[at(n, 4, 1)] * Map::m_ms};
}

std::vector<int32_t> Destination::getRYXEnd(int32_t n) {
    if (!isValid(n)) return {};
    return {m_swaP[at(n, 4, 2)] * Map::m_ms, m_swaP[at(n, 4, 3)] * Map::m_ms};
}

int Destination::getAngle(int32_t n, int i, int j) { return Transfer::getAngle(getTI(n, i), j); }

J_String Destination::meshText(int32_t my, int32_t mx) {
    J_String s("(");
    s += mx;
    s += ",";
    s += my;
    s += ")";
    return s;
}

J_String Destination::getSXY(int32_t n) { return meshText(getSY(n), getSX(n)); }

J_String Destination::getEXY(int32_t n) { return meshText(getEY(n), getEX(n)); }

void Destination::renewBlockDestiantion() {
    Block::init_d();
    for (int32_t n = 0; n < size(); n++) {
        if (!isValid(n)) continue;
        const int32_t by = getPB(n, 0), bx = getPB(n, 1);
        if (Map::isHouse(getTypeStart(n)))
            Block::addDestinationH(by, bx, n);
        else
            Block::addDestinationO(by, bx, n);
    }
}

void Destination::init() {
    m_swaP.clear();
    m_swaT.clear();
    m_swaC.clear();
}

void Destination::resize(int32_t n) {
    if (n < 0) n = 0;
    const size_t c = static_cast<size_t>(n);
    m_swaP.resize(c * 4, 0);
    m_swaT.resize(c * LEGS, -1);
}

int32_t Destination::count() {
    int32_t c = 0;
    for (int32_t n = 0; n < size(); n++)
        c += isValid(n);
    return c;
}

void Destination::reset() {
    init();
    m_max = 32768;
}

void Destination::compress() { m_swaC = PkJLib::compressSW(m_swaT); }

bool Destination::decompress() {
    const size_t n = m_swaP.size() / 4;
    std::vector<int16_t> t;
    if (m_swaP.size() % 4 != 0 || !PkJLib::decompressSW(m_swaC, n * LEGS, t)) return false;
    m_swaT = std::move(t);
    m_swaC.clear();
    return true;
}
