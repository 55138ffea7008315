#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Demand per 80 m block: house and office weights, traveler counters, land value and two
// rings of travel destinations. Block number n = by * Sub::m_iBX + bx.
//
// Weights and counters saturate at the 16-bit limits: a block of 5 m or 2.5 m meshes holds
// more than a 16-bit counter of its capacity could count. Blocks outside the store are
// ignored by setters and read as 0 (land value -1, destinations -1).
class Block {
public:
    static constexpr int RING = 8; // destinations per ring

    static std::vector<int16_t> m_swaValue; // [2n] house weight, [2n+1] office weight
    static std::vector<int16_t> m_sw;       // [4n] HIn, [4n+1] HOut, [4n+2] OIn, [4n+3] OOut
    static std::vector<int16_t> m_swLV;     // land value; bit 0 is the pending-spread flag
    static std::vector<int16_t> m_swaDH;    // house destination ring, 8 per block
    static std::vector<int16_t> m_swaDO;    // office destination ring, 8 per block
    static std::vector<int8_t> m_sb;        // ring cursors: [2n] house, [2n+1] office
    // Run-length copies of m_sb, m_sw, m_swLV, held only while a game is saved or loaded.
    static std::vector<int8_t> m_sbC;
    static std::vector<int16_t> m_swC;
    static std::vector<int16_t> m_swLVC;

    // n blocks, all zero, rings emptied. The compressed copies are kept.
    static void init(int n);
    // Every ring slot -1, both cursors 0.
    static void init_d();
    static int size() { return static_cast<int>(m_swLV.size()); }
    // The block number, -1 outside the blocks.
    static int getIndex(int by, int bx);

    static void addHP(int n, int v);
    static void addOP(int n, int v);
    static void addHP(int by, int bx, int v) { addHP(getIndex(by, bx), v); }
    static void addOP(int by, int bx, int v) { addOP(getIndex(by, bx), v); }
    static int getHP(int n);
    static int getOP(int n);
    static int getHP(int by, int bx) { return getHP(getIndex(by, bx)); }
    static int getOP(int by, int bx) { return getOP(getIndex(by, bx)); }
    // A house block when its house weight is not below its office weight.
    static bool isHouse(int n) { return getHP(n) >= getOP(n); }
    static bool isHouse(int by, int bx) { return isHouse(getIndex(by, bx)); }

    static void addHIn(int n, int v) { addCounter(n, 0, v); }
    static void addHOut(int n, int v) { addCounter(n, 1, v); }
    static void addOIn(int n, int v) { addCounter(n, 2, v); }
    static void addOOut(int n, int v) { addCounter(n, 3, v); }
    static void addHIn(int by, int bx, int v) { addHIn(getIndex(by, bx), v); }
    static void addHOut(int by, int bx, int v) { addHOut(getIndex(by, bx), v); }
    static void addOIn(int by, int bx, int v) { addOIn(getIndex(by, bx), v); }
    static void addOOut(int by, int bx, int v) { addOOut(getIndex(by, bx), v); }
    static int getHIn(int n) { return getCounter(n, 0); }
    static int getHOut(int n) { return getCounter(n, 1); }
    static int getOIn(int n) { return getCounter(n, 2); }
    static int getOOut(int n) { return getCounter(n, 3); }
    static int getHIn(int by, int bx) { return getHIn(getIndex(by, bx)); }
    static int getHOut(int by, int bx) { return getHOut(getIndex(by, bx)); }
    static int getOIn(int by, int bx) { return getOIn(getIndex(by, bx)); }
    static int getOOut(int by, int bx) { return getOOut(getIndex(by, bx)); }
    static void setHIn(int n, int v) { setCounter(n, 0, v); }
    static void setHOut(int n, int v) { setCounter(n, 1, v); }
    static void setOIn(int n, int v) { setCounter(n, 2, v); }
    static void setOOut(int n, int v) { setCounter(n, 3, v); }
    static void setHIn(int by, int bx, int v) { setHIn(getIndex(by, bx), v); }
    static void setHOut(int by, int bx, int v) { setHOut(getIndex(by, bx), v); }
    static void setOIn(int by, int bx, int v) { setOIn(getIndex(by, bx), v); }
    static void setOOut(int by, int bx, int v) { setOOut(getIndex(by, bx), v); }
    // Capacity left: weight * 16 - counter (wider than 16 bits on fine meshes).
    static int resHInRest(int n) { return getHP(n) * 16 - getHIn(n); }
    static int resHOutRest(int n) { return getHP(n) * 16 - getHOut(n); }
    static int resOInRest(int n) { return getOP(n) * 16 - getOIn(n); }
    static int resOOutRest(int n) { return getOP(n) * 16 - getOOut(n); }
    static int resHInRest(int by, int bx) { return resHInRest(getIndex(by, bx)); }
    static int resHOutRest(int by, int bx) { return resHOutRest(getIndex(by, bx)); }
    static int resOInRest(int by, int bx) { return resOInRest(getIndex(by, bx)); }
    static int resOOutRest(int by, int bx) { return resOOutRest(getIndex(by, bx)); }

    // Counter decay of every block: a sixteenth, a sixteenth of the weight and one more,
    // never below -1.
    static void restore();

    static int getLandValue(int n); // -1 outside
    static void setLandValue(int n, int v);
    static void orLandValue(int n, int v);

    // Destination rings. get: the entry at the cursor, which moves on past a valid one.
    // set: writes at the cursor and moves it one on, two past a valid destination.
    static int getDestinationH(int n) { return getRing(n, 0); }
    static int getDestinationO(int n) { return getRing(n, 1); }
    static int getDestination(int n, int t) { return getRing(n, t == 0 ? 0 : 1); }
    static void setDestinationH(int n, int d) { setRing(n, 0, d); }
    static void setDestinationO(int n, int d) { setRing(n, 1, d); }
    static int getDestinationIdxH(int n) { return getCursor(n, 0); }
    static int getDestinationIdxO(int n) { return getCursor(n, 1); }
    static void setDestinationIdxH(int n, int i) { setCursor(n, 0, i); }
    static void setDestinationIdxO(int n, int i) { setCursor(n, 1, i); }
    // Into the first free or blocked slot (negative entry); nothing when the ring is full.
    static void addDestinationH(int by, int bx, int d) { addRing(getIndex(by, bx), 0, d); }
    static void addDestinationO(int by, int bx, int d) { addRing(getIndex(by, bx), 1, d); }
    // Every entry d in both rings of every block becomes -1.
    static void eraseDestiantion(int d);

    static void compress();
    // False, arrays untouched, when a copy does not decode to exactly the store's size.
    static bool decompress();
    static void freeCompressArea();

    static void reset();

private:
    static bool valid(int n) { return n >= 0 && n < size(); }
    static void addCounter(int n, int k, int v);
    static int getCounter(int n, int k);
    static void setCounter(int n, int k, int v);
    static std::vector<int16_t>& ring(int k) { return k == 0 ? m_swaDH : m_swaDO; }
    static int getCursor(int n, int k);
    static void setCursor(int n, int k, int i);
    static int getRing(int n, int k);
    static void setRing(int n, int k, int d);
    static void addRing(int n, int k, int d);
};
