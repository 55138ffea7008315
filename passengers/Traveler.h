#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/J_String.h"

// People on their way, in units: a destination, the current leg and entry in it, a time
// state and a head count. A negative destination marks a free slot.
//
// Time state m_sdwFT: on a walking or road leg the ticks spent on the current route (negative:
// a start delay still to run); on a train leg WAITING while waiting at the station of the
// current entry, -1 - ti while riding train ti, and >= 0 only between reaching the leg and
// joining the station's waiting list.
//
// Walking time is kept lazily: advance() touches only the units whose route ends, so the
// m_sdwFT of a walking unit lags by the ticks since it was last brought up to date. Every
// query here answers with the exact value; flush() writes the exact values into m_sdwFT (the
// saved game reads the array). A store whose arrays were replaced from outside (a load) is
// taken as exact by renewStationWaitingRide().
class Traveler {
public:
    static constexpr int32_t WAITING = INT32_MIN;
    static constexpr int32_t FULL = -2; // add: the store is at its limit
    static constexpr int16_t PERSONS_MAX = INT16_MAX;

    static std::vector<int16_t> m_swDI;
    static std::vector<int8_t> m_sbDTI;
    static std::vector<int8_t> m_sbTRI;
    static std::vector<int32_t> m_sdwFT;
    static std::vector<int16_t> m_swNP;
    static int32_t m_max;    // 7000 on a 256 x 256 terrain, 32768 otherwise
    static int32_t m_timesc; // speed scale, 125 * 2^(6 - time scale)

    // A unit of np persons (clamped to 16 bits) at the start of destination di with time ft;
    // -1 for a negative di, FULL when no slot is left.
    static int32_t add(int32_t di, int32_t ft, int32_t np);
    // A unit like n (destination, leg, entry, time) of p persons; -1 when no slot is left.
    static int32_t createClone(int32_t n, int32_t p);
    // The first free slot, else a new one below m_max, else -1.
    static int32_t getNewIndex();
    // Frees the unit; it leaves its station's waiting list or its train.
    static void remove(int32_t n);
    // Empty store, empty waiting lists, no passengers on any train.
    static void init();
    static void reset();

    // ticks of game time pass.
    static void advance(int64_t aft);
    // Units waiting at train ti's station whose quickest train to their next station is ti
    // board it: {persons boarded, of which started at a house, of which started elsewhere}.
    static std::vector<int32_t> takeTrain(int32_t ti);
    static void takeTrain(int32_t ti, int32_t counts[3]); // the same, for every stop
    // Units riding ti whose current station is st leave it: {persons alighted, of which end
    // at a house, of which end elsewhere}; those who change trains wait at st.
    static std::vector<int32_t> trainGetOff(int32_t ti, int32_t st);
    static void trainGetOff(int32_t ti, int32_t st, int32_t counts[3]); // the same, for every stop
    // Units riding ti are freed and ti is taken off the track.
    static void setTrainNonPlacement(int32_t ti);
    // The same for every train with a point on segment rn, on every fifth entry of a removal
    // list, on a segment through the point.
    static void setTrainNonPlacement_Rail(int32_t rn);
    static void setTrainNonPlacement_Rail(const std::vector<int32_t>& list);
    static void setTrainNonPlacement_RZYX(int32_t rz, int32_t ry, int32_t rx);
    // A station went: every train leg through it, every destination over such a leg (and its
    // ring entries) and every unit on such a destination.
    static void remove_Station(int32_t si);
    static void remove_Destination(const std::vector<int32_t>& da);
    static bool isUseDestination(int32_t di);
    // After loading: the arrays are taken as exact, the waiting lists and the trains'
    // passenger counts rebuilt from them.
    static void renewStationWaitingRide();
    static void renewTrainPassenger();
    // m_sdwFT brought up to date for every unit.
    static void flush();
    // Train ti's record may have changed (an arrival or a departure was recorded); -1: every
    // train's. Boarding keeps which platforms each record calls at until then.
    static void forgetRecord(int32_t ti);
    // Moves on whenever what some train's record calls at has changed.
    static uint64_t getRecordsVersion();
    // Memory held beside the five arrays.
    static size_t getBookkeepingBytes();
    // Every copy kept for speed (what each unit keeps of its destination and its next step on
    // foot, the stations' waiting units by next station, the trains calling at each station)
    // agrees with a fresh computation of it.
    static bool isBookkeepingSound();

    static bool isValid(int32_t n) {
        return n >= 0 && n < size() && m_swDI[static_cast<size_t>(n)] >= 0;
    }
    // On its way (destination set and time >= 0).
    static bool isStart(int32_t n);
    static int32_t count();
    static int32_t size() { return static_cast<int32_t>(m_swDI.size()); }
    static void resize(int32_t n);

    // The exact time state.
    static int32_t getFT(int32_t n);
    // The train the unit rides, -1.
    static int32_t getTrain(int32_t n);
    static bool isWaiting(int32_t n);
    // Entry i of the current leg; its last entry.
    static int32_t getRoute(int32_t n, int i);
    static int32_t getRouteEnd(int32_t n);
    // The current leg; the trip's last leg.
    static int32_t getTransferIndex(int32_t n);
    static int32_t getTransferEnd(int32_t n);
    static int getTypeStart(int32_t n);
    static int getTypeEnd(int32_t n);
    // The station of the current entry, and the last station of the current train leg.
    static int32_t getStationIndex(int32_t n);
    static int32_t getStationIndexEnd(int32_t n);
    static J_String getStationName(int32_t n);
    static J_String getStationNameEnd(int32_t n);
    // Riding: the centre of the train's first car; waiting: the middle of the station's
    // mesh; otherwise the point reached on the current route.
    static std::vector<int32_t> getRYX(int32_t n);
    static std::vector<float> getRYXf(int32_t n);
    static int getAngle(int32_t n);
    static float getAngleZ(int32_t n);
    // Units on their way whose position lies within +-s of (y, x).
    static std::vector<int32_t> searchIndex(int32_t y, int32_t x, int32_t s);
    // (station where the train leg ends, persons) pairs of the units riding ti, in order of
    // first appearance, or most persons first; the same for those waiting at si.
    static std::vector<int32_t> getPassengerList(int32_t ti);
    static std::vector<int32_t> getPassengerListSort(int32_t ti);
    static std::vector<int32_t> getStationWaitingList(int32_t si);
    // The units riding ti.
    static std::vector<int32_t> getTakeTrainList(int32_t ti);
    // Train::searchArrive(n, fs, ts) for every station ts at once: (station, clock) pairs in
    // the order the record reaches them; a train not in service or not calling at fs has none.
    static std::vector<std::pair<int32_t, int64_t>> arrivalsFrom(int32_t n, int32_t fs);

private:
    struct Due {
        int64_t at;
        int32_t n;
        bool operator>(const Due& o) const { return at != o.at ? at > o.at : n > o.n; }
    };
    // What the unit's destination says of where it is, kept beside it for the hot paths.
    struct Unit {
        int16_t st = -1, nx = -1; // on a train leg: station of the entry, and of the next one
        int32_t lim = 0;          // on foot: ticks of the current route; TRAIN_LEG on a train leg
    };
    static constexpr int32_t TRAIN_LEG = -1;
    static std::vector<Unit> s_unit;
    static int64_t s_clock;             // ticks advanced so far
    static std::vector<int64_t> s_sync; // clock at which m_sdwFT was exact
    static std::vector<int64_t> s_due;  // clock of the unit's next step, or none
    // Pending steps in buckets of 2^WHEEL_SHIFT ticks (about one walk step of the train
    // step), a turn of WHEEL buckets ahead of the current one s_pos; later ones wait in the
    // heap s_far by bucket.
    static constexpr int WHEEL_SHIFT = 8;
    static constexpr int64_t WHEEL = 1024;
    static std::vector<std::vector<int32_t>> s_wheel;
    struct Far {
        int32_t b, n;
        bool operator>(const Far& o) const { return b > o.b; }
    };
    static std::vector<Far> s_far;
    static int64_t s_pos;
    static void enqueue(int32_t n);
    static bool pending(int32_t n) { return n < size() && s_due[at(n)] != INT64_MAX && isValid(n); }
    // Each station's waiting list again, its units grouped by the next station of their leg:
    // boarding looks only at the groups whose quickest train is the one standing there. A copy
    // is used while it has the list's generation, which it takes only when every entry names
    // a distinct unit waiting there.
    struct WaitEntry {
        int16_t u;
        uint16_t slot; // a longer list is read as it is
    };
    struct WaitGroup {
        int32_t nx;
        std::vector<WaitEntry> units;
    };
    struct WaitCopy {
        uint64_t gen = 0; // none
        std::vector<WaitGroup> groups;
    };
    static std::vector<WaitCopy> s_waiting;
    static WaitCopy* waitCopy(int32_t st);
    static bool copyWaiting(int32_t st, WaitCopy& c);
    static std::vector<WaitEntry>& waitGroup(WaitCopy& c, int32_t nx);
    static void listAdd(int32_t st, int32_t u);
    static std::vector<std::vector<int16_t>> s_riders; // units per train
    static int32_t s_free;                             // every slot below it is taken
    // The platforms a train's record calls at, with what tells a changed record at a glance.
    struct Record {
        bool known = false;
        bool seen = false;    // computed at least once
        bool service = false; // in service when computed
        int32_t size = -1;
        int16_t fo0 = -1;
        std::vector<int16_t> forms;
    };
    static std::vector<Record> s_records;
    static std::vector<std::vector<int16_t>> s_formTrains; // per platform: trains calling there
    static std::vector<int32_t> s_dirty;                   // records to look at again
    static uint64_t s_recordsVersion;
    static const Record& record(int32_t ti);
    static void refreshRecords();
    static void setForms(int32_t ti, const std::vector<int16_t>& forms, bool add);
    static bool callsAt(const Record& r, int32_t st);
    // inService: the caller has just seen that it is.
    static void arrivalsInto(int32_t n, int32_t fs, std::vector<std::pair<int32_t, int64_t>>& out,
                             bool inService = false);
    // Per station, the trains whose records call at one of its platforms (highest index
    // first), as the records and platforms were at s_recordsVersion and s_formSt.
    struct Calling {
        uint64_t version = 0;
        bool known = false;
        std::vector<int32_t> trains;
    };
    static std::vector<Calling> s_calling;
    static std::vector<int16_t> s_formSt;
    static const std::vector<int32_t>& callingAt(int32_t st);
    static int32_t firstArrive(int32_t ts, const std::vector<int32_t>& trains,
                               const std::vector<std::vector<std::pair<int32_t, int64_t>>>& arr);

    static size_t at(int32_t n) { return static_cast<size_t>(n); }
    static void ensure() {
        const size_t n = m_swDI.size();
        if (s_sync.size() != n || s_due.size() != n || s_unit.size() != n || m_sbDTI.size() != n ||
            m_sbTRI.size() != n || m_sdwFT.size() != n || m_swNP.size() != n)
            retake();
    }
    static void retake();
    static void rebuild();
    static void derive(int32_t n);
    static bool isTrainLeg(int32_t n) { return s_unit[at(n)].lim == TRAIN_LEG; }
    // getFT, getTrain and isWaiting without the check for replaced arrays.
    static int32_t exactFT(int32_t n);
    static int32_t riding(int32_t n) {
        if (!isValid(n) || !isTrainLeg(n)) return -1;
        const int32_t ft = m_sdwFT[at(n)];
        return ft < 0 && ft != WAITING ? -1 - ft : -1;
    }
    static bool waiting(int32_t n) {
        return isValid(n) && isTrainLeg(n) && m_sdwFT[at(n)] == WAITING;
    }
    static void setFT(int32_t n, int32_t ft);
    static void schedule(int32_t n);
    static void step(int32_t n);
    static void free(int32_t n);
    static void addRider(int32_t ti, int32_t n);
    static void delRider(int32_t ti, int32_t n);
    static std::vector<int32_t> group(const std::vector<int32_t>& units, bool sort);
};
