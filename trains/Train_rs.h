#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rail/Rail.h"

// The cars of all trains: two running points per car, point 2i at the front of car i and
// 2i + 1 at its rear. A car is linked to the one in front and the one behind, so a train is
// the chain from its leading car.
//
// Each point keeps a track reference stored against the direction of travel (its start is
// where the point will leave the segment) and its distance in um from that start; running
// forward decreases the distance.
class Train_rs {
public:
    // Car indices are 16-bit in the train and car arrays: the store never holds more.
    static constexpr int32_t MAX_CARS = 32768;
    static constexpr int64_t LENGTH_UM = 356400000; // front to rear point of a car, 19.8 m
    static constexpr int64_t GAP_UM = 3600000;      // rear point to the next car's front, 0.2 m
    static constexpr int64_t PITCH_UM = LENGTH_UM + GAP_UM;
    static constexpr int16_t FREE = -2;
    static constexpr int MAX_COMPOSE = 99;

    static std::vector<int16_t> m_ac;  // [2i] car in front (-1 leading, -2 free), [2i+1] behind
    static std::vector<int16_t> m_ari; // track reference of each point
    static std::vector<int64_t> m_arp; // distance of each point from its reference's start
    static std::vector<int16_t> m_gym; // purchase month of the car
    static std::vector<int32_t> m_az, m_ay, m_ax; // R position of each point (renewRZYX)
    static std::vector<int32_t> m_as4; // pick polygon, four (y, x) corners; all -1 when none

    static int32_t size() { return static_cast<int32_t>(m_gym.size()); }
    // Every array to n cars; new cars are free. Refused beyond MAX_CARS.
    static bool resize(int32_t n);
    // After loading: the car-sized arrays that are not saved, as long as the store.
    static void init_ary();
    static void reset();
    static bool isValid(int32_t n) {
        return n >= 0 && n < size() && static_cast<size_t>(n) * 2 < m_ac.size() &&
               m_ac[static_cast<size_t>(n) * 2] != FREE;
    }
    static int32_t count();
    // Whether rc more cars fit: free slots plus the room left below MAX_CARS.
    static bool canAdd(int32_t rc);

    // rc cars linked behind car fr (-1: a new train), each in the first free slot; the first
    // of them, or -1 with nothing taken when they do not all fit.
    static int32_t add(int32_t rc, int32_t fr, int32_t gym);
    // Frees the car st and every car behind it.
    static void remove(int32_t st);

    // ---- the chain ----
    static int32_t getSI(int32_t n);                           // leading car of n's train
    static int32_t getRSIndex(int32_t st, int32_t n);          // n-th car from st, -1 past the end
    static int32_t getIndex(int32_t st, int32_t p);            // point p of the train from car st
    static std::vector<int32_t> getAllRS(int32_t st);          // st to the end, at most 99 cars
    static int32_t setAllRS(const std::vector<int32_t>& list); // relinks in list order
    static int32_t setAllRS_r(const std::vector<int32_t>& list); // relinks in reverse order

    // ---- track ----
    // Lays every car of the train from st on reference rb, the leading point 9.9 m ahead of
    // (y, x).
    static void setTrain(int32_t st, int32_t rb, int32_t y, int32_t x);
    // Clears the pick polygons of the train's cars.
    static void setNonPlacement(int32_t st);
    // R positions of all points of the train; false when a point's segment is gone.
    static bool renewRZYX(int32_t st);
    static int32_t getRailMaxSP_km(int32_t st) {
        return isValid(st) ? Rail::getMaxSP_km(m_ari[static_cast<size_t>(st) * 2]) : 0;
    }

    static int64_t um2cm(int64_t um) { return um / 1800000; }
    static float um2cmf(int64_t um) {
        return static_cast<float>(static_cast<double>(um) / 1800000.0);
    }

    // ---- book values, straight-line over 13 years ----
    static int64_t getValue(int64_t pr, int32_t rs, int32_t ym);
    static int64_t getValueAll(int64_t pr, int32_t st, int32_t ym);

private:
    static int32_t freeSlot(int32_t from);
};
