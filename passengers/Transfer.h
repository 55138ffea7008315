#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// Legs of trips: a list of up to eight routes walked or driven in turn, or, for a train leg,
// the stations to ride through (station + STATION). A leg is shared by every trip that makes
// it; a negative kind marks a free slot.
//
// The end points given at creation tell identical legs apart. They are R coordinates for
// walking legs and reach past 16 bits on large terrains, so the full values live in m_iaP;
// m_swaP is their 16-bit form for the saved game.
class Transfer {
public:
    static constexpr int ENTRIES = 8;
    static constexpr int32_t STATION = 16384;
    // Kinds: a whole trip on foot, on foot between a building and a station, building and
    // road, road to the first crossing, last crossing to the road at the end, along the
    // crossings, by train.
    static constexpr int WALK = 0, WALK_STATION = 1, ROAD_BUILDING = 2, ROAD_FIRST = 3,
                         ROAD_LAST = 4, ROAD_CROSSINGS = 5, TRAIN = 6;
    // An end point restored from a saved game that did not keep it whole: never equal to one
    // given at creation.
    static constexpr int32_t P_UNKNOWN = INT32_MIN;

    static std::vector<int8_t> m_typ;
    static std::vector<int32_t> m_iaP;  // 4 per leg
    static std::vector<int16_t> m_swaP; // 4 per leg, the saved form of m_iaP
    static std::vector<int16_t> m_swaR; // ENTRIES per leg, ended by the first negative entry
    static std::vector<int16_t> m_swaC; // run-length copy of m_swaR for saving
    static int32_t m_max;

    // The leg of that kind between those points whose first entries are ra: an identical one
    // is shared. At most ENTRIES entries are kept; -1 when a new slot would reach m_max or
    // the list is longer than a leg holds.
    static int32_t add(int typ, int32_t fgy, int32_t fgx, int32_t tgy, int32_t tgx,
                       const std::vector<int32_t>& ra);
    static int32_t add(int typ, int32_t fgy, int32_t fgx, int32_t tgy, int32_t tgx, int32_t st0,
                       int32_t st1) {
        return add(typ, fgy, fgx, tgy, tgx, std::vector<int32_t>{st0, st1});
    }
    // Frees the leg, then its routes that no other leg runs along.
    static void del(int32_t n);
    static void remove(int32_t n) { del(n); }
    // The same for many legs at once.
    static void del(const std::vector<int32_t>& legs);
    // The route, unless a leg still runs along it; true when it went.
    static bool removeRoute(int32_t rn);
    static void removeRoute(const std::vector<int32_t>& ra);
    // Every train leg that rides through station si; the legs removed.
    static std::vector<int32_t> remove_Station(int32_t si);
    static bool isUseRoute(int32_t rn);

    static int32_t getRI(int32_t n, int i);
    // The last entry, -1 for an empty or invalid leg.
    static int32_t getRIEnd(int32_t n);
    static int countRoute(int32_t n);
    static bool isEndRoute(int32_t n, int i) { return getRI(n, i) < 0; }
    // Tile types at the leg's first and last mesh.
    static int getTypeStart(int32_t n);
    static int getTypeEnd(int32_t n);
    // R corner of the leg's first and last mesh (a station's reference mesh on a train leg).
    static std::vector<int32_t> getRYXStart(int32_t n);
    static std::vector<int32_t> getRYXEnd(int32_t n);
    // Position t ticks into route entry i.
    static std::vector<int32_t> getRYX(int32_t n, int i, int64_t t);
    static std::vector<float> getRYXf(int32_t n, int i, int64_t t);
    static int getAngle(int32_t n, int i);
    static int32_t getScheduledSpeedRoute(int32_t n, int i);
    static int getTyp(int32_t n) { return isValid(n) ? m_typ[at(n)] : -1; }
    static bool isTrain(int32_t n) { return getTyp(n) == TRAIN; }
    static bool isWalk(int32_t n) { return isValid(n) && m_typ[at(n)] < 2; }

    static bool isValid(int32_t n) { return n >= 0 && n < size() && m_typ[at(n)] >= 0; }
    static void init();
    static void resize(int32_t n);
    static int32_t size() { return static_cast<int32_t>(m_typ.size()); }
    static int32_t count();
    static void reset();

    // The index of kinds and end points and the routes' use counts, from the arrays: after
    // they were filled from outside (decompress does it, for the routes too).
    static void renewIndex();

    // Saving: the 16-bit end points and the compressed entries.
    static void compress();
    // Loading: the entries from their compressed copy and the end points from their 16-bit
    // form; false, nothing changed, when the records do not fit together.
    static bool decompress();
    static void freeCompressArea() { m_swaC.clear(); }

private:
    static std::unordered_map<uint64_t, std::vector<int32_t>> s_index; // lowest index first
    static std::vector<int32_t> s_routeUse;                            // entries naming each route
    static int32_t s_indexSize;
    static int32_t s_free;

    static uint64_t key(int typ, const int32_t* p);
    static void check() {
        if (s_indexSize != size()) renewIndex();
    }
    static void enter(int32_t n);
    static void leave(int32_t n);
    static size_t at(int32_t n) { return static_cast<size_t>(n); }
    static size_t at(int32_t n, int per, int k) {
        return static_cast<size_t>(n) * static_cast<size_t>(per) + static_cast<size_t>(k);
    }
    // Entries of the leg that name routes (all of them, except on a train leg).
    static bool holdsRoutes(int32_t n) { return isValid(n) && m_typ[at(n)] != TRAIN; }
    static void restoreP(int32_t n);
};
