#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "runtime/J_String.h"

// Trips between two buildings, planned once and shared by every traveler that makes them:
// the start and end mesh and up to eight legs (Transfer) in travel order. A trip is a walk
// [WALK], a train trip [WALK_STATION, TRAIN, WALK_STATION] or a road trip of five road legs.
// A destination is free when its first leg is negative.
class Destination {
public:
    static constexpr int LEGS = 8;
    static constexpr int32_t FULL = -2; // add: the store is at its limit

    static std::vector<int16_t> m_swaP; // 4 per destination: start (my, mx), end (my, mx)
    static std::vector<int16_t> m_swaT; // LEGS per destination, -1 after the last
    static std::vector<int16_t> m_swaC; // run-length copy of m_swaT for saving
    static int32_t m_max;

    // The trip between the meshes over the legs ta (up to the first negative one); an
    // identical one is shared. FULL when a new slot would reach m_max, -1 without legs.
    static int32_t add(int32_t fgy, int32_t fgx, int32_t tgy, int32_t tgx,
                       const std::vector<int32_t>& ta);
    // Frees the destination, then its legs that no other destination uses.
    static void del(int32_t n);
    // Frees the destination alone.
    static void remove(int32_t n);
    // The leg goes when no destination uses it; true then.
    static bool removeTransfer(int32_t tn);
    // Every destination that uses one of the legs (their other legs go with them unless
    // shared); the destinations removed.
    static std::vector<int32_t> remove_Transfer(const std::vector<int32_t>& ta);
    static bool isUseTransfer(int32_t tn);

    static int32_t getTI(int32_t n, int i);
    static int32_t getTIEnd(int32_t n);
    static int countTI(int32_t n);
    static int32_t getSY(int32_t n) { return isValid(n) ? m_swaP[at(n, 4, 0)] : -1; }
    static int32_t getSX(int32_t n) { return isValid(n) ? m_swaP[at(n, 4, 1)] : -1; }
    static int32_t getEY(int32_t n) { return isValid(n) ? m_swaP[at(n, 4, 2)] : -1; }
    static int32_t getEX(int32_t n) { return isValid(n) ? m_swaP[at(n, 4, 3)] : -1; }
    // Coordinate i (0 ... 3) in blocks.
    static int32_t getPB(int32_t n, int i);
    // Block number of the start (i = 0) or end (i = 1) mesh, -1 for an invalid destination.
    static int32_t getBI(int32_t n, int i);
    static int getTypeStart(int32_t n);
    static int getTypeEnd(int32_t n);
    static int getTransferTyp(int32_t n, int i);
    static int32_t getRoute(int32_t n, int i, int j);
    static int32_t getRouteEnd(int32_t n, int i);
    // Entry j of leg i as a station, -1 when it is none.
    static int32_t getStationIndex(int32_t n, int i, int j);
    static int32_t getScheduledSpeedRoute(int32_t n, int i, int j);
    static bool isEndRoute(int32_t n, int i, int j);
    static bool isEndTransfer(int32_t n, int i) { return getTI(n, i) < 0; }
    static bool isTrain(int32_t n) { return isTrain(n, 1); }
    static bool isTrain(int32_t n, int i);
    static bool isWalk(int32_t n);
    static std::vector<int32_t> getRYX(int32_t n, int i, int j, int64_t t);
    static std::vector<float> getRYXf(int32_t n, int i, int j, int64_t t);
    static std::vector<int32_t> getRYXStart(int32_t n);
    static std::vector<int32_t> getRYXEnd(int32_t n);
    static int getAngle(int32_t n, int i, int j);
    // "(" x "," y ")" of the start or end mesh.
    static J_String getSXY(int32_t n);
    static J_String getEXY(int32_t n);

    // After loading: every destination into the ring of its start block, the house ring
    // when it starts at a house. The rings' cursors stay as they were loaded.
    static void renewBlockDestiantion();

    static bool isValid(int32_t n) { return n >= 0 && n < size() && m_swaT[at(n, LEGS, 0)] >= 0; }
    static void init();
    static void resize(int32_t n);
    static int32_t size() { return static_cast<int32_t>(m_swaT.size() / LEGS); }
    static int32_t count();
    static void reset();

    // The index of end points and the legs' use counts, from the arrays (decompress does it).
    static void renewIndex();

    static void compress();
    // False, nothing changed, when the records do not fit together.
    static bool decompress();
    static void freeCompressArea() { m_swaC.clear(); }

private:
    static std::unordered_map<uint64_t, std::vector<int32_t>> s_index; // lowest index first
    static std::vector<int32_t> s_legUse;                              // destinations over each leg
    static int32_t s_indexSize;
    static int32_t s_free;

    static uint64_t key(int32_t fgy, int32_t fgx, int32_t tgy, int32_t tgx) {
        return static_cast<uint64_t>(static_cast<uint16_t>(fgy)) << 48 |
               static_cast<uint64_t>(static_cast<uint16_t>(fgx)) << 32 |
               static_cast<uint64_t>(static_cast<uint16_t>(tgy)) << 16 |
               static_cast<uint64_t>(static_cast<uint16_t>(tgx));
    }
    static void check() {
        if (s_indexSize != size()) renewIndex();
    }
    static void enter(int32_t n);
    static void leave(int32_t n);
    static size_t at(int32_t n, int per, int k) {
        return static_cast<size_t>(n) * static_cast<size_t>(per) + static_cast<size_t>(k);
    }
    static J_String meshText(int32_t my, int32_t mx);
};
