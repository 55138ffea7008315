/*
 * Keeps one record per block in flat static arrays that init sizes together; the length of m_swLV
 * is the store's size, against which block numbers are checked. restore lets the four counters
 * decay, and each block's two destination rings are read and written through one shared cursor per
 * ring. compress packs part of the store, and decompress brings it back into arrays that must
 * already have their final size.
 */
#include "world/Block.h"
#include <cstddef>

#include "runtime/PkJLib.h"
#include "runtime/Sub.h"

std::vector<int16_t> Block::m_swaValue;
std::vector<int16_t> Block::m_sw;
std::vector<int16_t> Block::m_swLV;
std::vector<int16_t> Block::m_swaDH;
std::vector<int16_t> Block::m_swaDO;
std::vector<int8_t> Block::m_sb;
std::vector<int8_t> Block::m_sbC;
std::vector<int16_t> Block::m_swC;
std::vector<int16_t> Block::m_swLVC;

namespace {

int16_t sat16(int64_t v) {
    return static_cast<int16_t>(v < INT16_MIN ? INT16_MIN : v > INT16_MAX ? INT16_MAX : v);
}

// A destination index that does not fit the ring's 16 bits would name another destination.
int16_t ringEntry(int d) {
    return d < INT16_MIN || d > INT16_MAX ? -1 : static_cast<int16_t>(d);
}

// Row n, column k of a flat table with per columns: at(3, 4, 2) is 14.
size_t at(int n, int per, int k) {
    return static_cast<size_t>(n) * static_cast<size_t>(per) + static_cast<size_t>(k);
}

} // namespace

void Block::init(int n) {
    if (n < 0) n = 0;
    const size_t c = static_cast<size_t>(n);
    m_swaValue.assign(c * 2, 0);
    m_sw.assign(c * 4, 0);
    m_swLV.assign(c, 0);
    m_swaDH.assign(c * RING, 0);
    m_swaDO.assign(c * RING, 0);
    m_sb.assign(c * 2, 0);
    // Zero would name destination 0, so this has to run once the rings are sized and turn their
    // slots to -1.
    init_d();
}

void Block::init_d() {
    m_swaDH.assign(m_swaDH.size(), -1);
    m_swaDO.assign(m_swaDO.size(), -1);
    m_sb.assign(m_sb.size(), 0);
}

int Block::getIndex(int by, int bx) {
    if (by < 0 || by >= Sub::m_iBY || bx < 0 || bx >= Sub::m_iBX) return -1;
    int n = by * Sub::m_iBX + bx;
    return valid(n) ? n : -1;
}

void Block::addHP(int n, int v) {
    if (valid(n)) m_swaValue[at(n, 2, 0)] = sat16(int64_t{m_swaValue[at(n, 2, 0)]} + v);
}

void Block::addOP(int n, int v) {
    if (valid(n)) m_swaValue[at(n, 2, 1)] = sat16(int64_t{m_swaValue[at(n, 2, 1)]} + v);
}

int Block::getHP(int n) {
    return valid(n) ? m_swaValue[at(n, 2, 0)] : 0;
}

int Block::getOP(int n) {
    return valid(n) ? m_swaValue[at(n, 2, 1)] : 0;
}

void Block::addCounter(int n, int k, int v) {
    if (valid(n)) m_sw[at(n, 4, k)] = sat16(int64_t{m_sw[at(n, 4, k)]} + v);
}

int Block::getCounter(int n, int k) {
    return valid(n) ? m_sw[at(n, 4, k)] : 0;
}

void Block::setCounter(int n, int k, int v) {
    if (valid(n)) m_sw[at(n, 4, k)] = sat16(v);
}

void Block::restore() {
    const int n = size();
    for (int i = 0; i < n; i++) {
        for (int k = 0; k < 4; k++) {
            int w = m_swaValue[at(i, 2, k < 2 ? 0 : 1)];
            int c = m_sw[at(i, 4, k)];
            // With weight 32, a counter of 320 falls by 20, then 2, then 1 to 297; a counter of 0
            // would reach -3 and is held at -1.
            c -= c >> 4;
            c -= w >> 4;
            c -= 1;
            if (c < -1) c = -1;
            m_sw[at(i, 4, k)] = sat16(c);
        }
    }
}

int Block::getLandValue(int n) {
    return valid(n) ? m_swLV[static_cast<size_t>(n)] : -1;
}

void Block::setLandValue(int n, int v) {
    if (valid(n)) m_swLV[static_cast<size_t>(n)] = sat16(v);
}

void Block::orLandValue(int n, int v) {
    if (valid(n))
        m_swLV[static_cast<size_t>(n)] = static_cast<int16_t>(m_swLV[static_cast<size_t>(n)] | v);
}

// A cursor read from a saved game is outside data: it is kept inside its ring.
int Block::getCursor(int n, int k) {
    return valid(n) ? m_sb[at(n, 2, k)] & (RING - 1) : 0;
}

void Block::setCursor(int n, int k, int i) {
    if (valid(n)) m_sb[at(n, 2, k)] = static_cast<int8_t>(i & (RING - 1));
}

int Block::getRing(int n, int k) {
    if (!valid(n)) return -1;
    int c = getCursor(n, k);
    int d = ring(k)[at(n, RING, c)];
    // An empty slot does not move the cursor, so a setRing that follows fills that very slot.
    if (d >= 0) setCursor(n, k, c + 1);
    return d;
}

void Block::setRing(int n, int k, int d) {
    if (!valid(n)) return;
    int c = getCursor(n, k);
    int16_t e = ringEntry(d);
    ring(k)[at(n, RING, c)] = e;
    // A valid entry skips a slot: written at 7, it takes the cursor to 9, which setCursor wraps to
    // 1. A destination that does not fit is stored as -1 and moves the cursor by one only.
    setCursor(n, k, e >= 0 ? c + 2 : c + 1);
}

void Block::addRing(int n, int k, int d) {
    if (!valid(n)) return;
    std::vector<int16_t>& r = ring(k);
    // The search starts at slot 0, not at the cursor, and leaves the cursor alone.
    for (int i = 0; i < RING; i++) {
        if (r[at(n, RING, i)] < 0) {
            r[at(n, RING, i)] = ringEntry(d);
            return;
        }
    }
}

void Block::eraseDestiantion(int d) {
    for (int16_t& e : m_swaDH) {
        if (e == d) e = -1;
    }
    for (int16_t& e : m_swaDO) {
        if (e == d) e = -1;
    }
}

void Block::compress() {
    m_sbC = PkJLib::compressSB(m_sb);
    m_swC = PkJLib::compressSW(m_sw);
    m_swLVC = PkJLib::compressSW(m_swLV);
}

bool Block::decompress() {
    std::vector<int8_t> sb;
    std::vector<int16_t> sw, lv;
    // Decoding goes into temporaries and is checked against the live arrays' sizes, so init must
    // have run for the right block count. The swaps wait until all three succeed; after a failure
    // the packed copies stay too.
    if (!PkJLib::decompressSB(m_sbC, m_sb.size(), sb) ||
        !PkJLib::decompressSW(m_swC, m_sw.size(), sw) ||
        !PkJLib::decompressSW(m_swLVC, m_swLV.size(), lv))
        return false;
    m_sb.swap(sb);
    m_sw.swap(sw);
    m_swLV.swap(lv);
    freeCompressArea();
    return true;
}

void Block::freeCompressArea() {
    // Swapping with an empty temporary gives up the memory, where clear() would keep the capacity.
    std::vector<int8_t>().swap(m_sbC);
    std::vector<int16_t>().swap(m_swC);
    std::vector<int16_t>().swap(m_swLVC);
}

void Block::reset() {
    init(0);
    freeCompressArea();
}
