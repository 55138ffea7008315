/*
 * Keeps a store of routes that legs share by index. add() looks a route up by its end meshes in
 * s_index and takes the lowest free slot when there is none; remove() frees a slot without moving
 * the others, so indices held elsewhere stay good. The position queries turn ticks since entering
 * a route into a distance bounded by the route's ends. Code that fills m_sw itself has to call
 * renewIndex(), since add() and remove() notice by themselves only a changed slot count.
 */
#include "passengers/Route.h"

#include "runtime/PkJLib.h"
#include "runtime/Sub.h"
#include "world/Map.h"

#include <algorithm>
#include <cstdlib>

std::vector<int16_t> Route::m_sw;
int32_t Route::m_max = 32768;
int32_t Route::m_timesc = 4000;
std::unordered_map<uint64_t, int32_t> Route::s_index;
int32_t Route::s_indexSize = 0;
int32_t Route::s_free = 0;

void Route::renewIndex() {
    s_index.clear();
    s_free = 0;
    for (int32_t i = size() - 1; i >= 0; i--) {
        if (!isValid(i)) continue;
        const int16_t* w = &m_sw[at(i, 0)];
        s_index[key(w[0], w[1], w[2], w[3])] = i; // the lowest of equal ones wins
    }
    s_indexSize = size();
}

// Ten meshes at a scale of 4000 give 10 * 320 * 125 / 4000 = 100 units, or 12500 ticks. The cap
// keeps a long walk from taking the value FREE, which would make its slot look empty.
int32_t Route::getTime(int64_t len) {
    if (m_timesc <= 0) return TIME_MAX;
    const int64_t t = len * 320 * 125 / m_timesc;
    return static_cast<int32_t>(std::clamp<int64_t>(t, 0, TIME_MAX));
}

int32_t Route::add(int32_t fgy, int32_t fgx, int32_t tgy, int32_t tgx) {
    check();
    const uint64_t k = key(fgy, fgx, tgy, tgx);
    const auto it = s_index.find(k);
    if (it != s_index.end()) {
        const int32_t i = it->second;
        // Words replaced at an unchanged slot count leave the index out of step, so a hit is
        // compared with the store and dropped when it disagrees.
        if (isValid(i) && m_sw[at(i, 0)] == fgy && m_sw[at(i, 1)] == fgx && m_sw[at(i, 2)] == tgy &&
            m_sw[at(i, 3)] == tgx)
            return i;
        s_index.erase(it);
    }
    const int32_t n = size();
    int32_t free = std::max(s_free, 0);
    while (free < n && m_sw[at(free, 4)] != FREE)
        free++;
    s_free = free;
    // The 16-bit entries of a leg can name routes up to 32767.
    if (free >= m_max || free >= 32768) return -1;
    if (free == n) {
        m_sw.resize(m_sw.size() + WORDS, 0);
        // This growth is indexed below; without the new size here, check() would rebuild the whole
        // index at the next call.
        s_indexSize = size();
    }
    int16_t* w = &m_sw[at(free, 0)];
    w[0] = static_cast<int16_t>(fgy);
    w[1] = static_cast<int16_t>(fgx);
    w[2] = static_cast<int16_t>(tgy);
    w[3] = static_cast<int16_t>(tgx);
    w[4] =
        static_cast<int16_t>(getTime(int64_t{std::abs(tgy - fgy)} + int64_t{std::abs(tgx - fgx)}));
    s_index[k] = free;
    return free;
}

void Route::remove(int32_t n) {
    if (!isValid(n)) return;
    check();
    const int16_t* w = &m_sw[at(n, 0)];
    const auto it = s_index.find(key(w[0], w[1], w[2], w[3]));
    // Of two equal routes the index may name the other one, which has to stay findable.
    if (it != s_index.end() && it->second == n) s_index.erase(it);
    m_sw[at(n, 4)] = FREE;
    if (n < s_free) s_free = n;
}

void Route::init() {
    m_sw.clear();
    renewIndex();
}

void Route::resize(int32_t n) {
    if (n < 0) n = 0;
    const size_t old = m_sw.size() / WORDS;
    m_sw.resize(static_cast<size_t>(n) * WORDS, 0);
    // The zeros filled in above would read as a valid route that takes no time.
    for (size_t i = old; i < static_cast<size_t>(n); i++)
        m_sw[i * WORDS + 4] = FREE;
    renewIndex();
}

int32_t Route::count() {
    int32_t c = 0;
    for (int32_t i = 0; i < size(); i++)
        c += isValid(i);
    return c;
}

void Route::reset() {
    init();
    m_max = 32768;
    m_timesc = 4000;
}

int Route::getType(int32_t n, int i) {
    if (!isValid(n)) return -1;
    return i == 0 ? Map::getTyp(m_sw[at(n, 0)], m_sw[at(n, 1)])
                  : Map::getTyp(m_sw[at(n, 2)], m_sw[at(n, 3)]);
}

int Route::getAngle(int32_t n) {
    if (!isValid(n)) return -1;
    return PkJLib::getAngleYX360(m_sw[at(n, 2)] - m_sw[at(n, 0)], m_sw[at(n, 3)] - m_sw[at(n, 1)]);
}

int32_t Route::getVY(int32_t n) {
    return isValid(n) ? PkJLib::getSign(int32_t{m_sw[at(n, 2)]} - m_sw[at(n, 0)]) : 0;
}

int32_t Route::getVX(int32_t n) {
    return isValid(n) ? PkJLib::getSign(int32_t{m_sw[at(n, 3)]} - m_sw[at(n, 1)]) : 0;
}

namespace {

// R walked after t ticks, never past the segment's end.
int64_t walked(int64_t t, int64_t len) {
    // At a scale of 4000, 125 ticks give 125 * 4000 * 36 / 1800000 = 10 R.
    const int64_t d = std::max<int64_t>(t, 0) * Route::m_timesc * 36 / 1800000;
    return std::min(d, len);
}

} // namespace

std::vector<int32_t> Route::getRYX(int32_t n, int64_t t) {
    if (!isValid(n)) return {};
    const int64_t ms = Map::m_ms;
    const int64_t fy = m_sw[at(n, 0)] * ms, fx = m_sw[at(n, 1)] * ms;
    const int64_t ly = std::abs(m_sw[at(n, 2)] - m_sw[at(n, 0)]) * ms;
    const int64_t lx = std::abs(m_sw[at(n, 3)] - m_sw[at(n, 1)]) * ms;
    return {static_cast<int32_t>(fy + getVY(n) * walked(t, ly)),
            static_cast<int32_t>(fx + getVX(n) * walked(t, lx))};
}

std::vector<float> Route::getRYXf(int32_t n, int64_t t) {
    if (!isValid(n)) return {};
    const double ms = Map::m_ms;
    const double fy = m_sw[at(n, 0)] * ms, fx = m_sw[at(n, 1)] * ms;
    const double ly = std::abs(m_sw[at(n, 2)] - m_sw[at(n, 0)]) * ms;
    const double lx = std::abs(m_sw[at(n, 3)] - m_sw[at(n, 1)]) * ms;
    // Not cut to whole R as in getRYX(): 10 ticks at 4000 give 0.8 here and 0 there.
    const double d = static_cast<double>(std::max<int64_t>(t, 0)) * m_timesc * 36 / 1800000.0;
    return {static_cast<float>(fy + getVY(n) * std::min(d, ly)),
            static_cast<float>(fx + getVX(n) * std::min(d, lx))};
}
