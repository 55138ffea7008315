#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "runtime/J_String.h"
#include "trains/Train.h"

// The controller's passenger operations: planning trips, sending people out of houses and
// offices every two game hours, boarding and alighting at platforms with their fares, and
// the decline of buildings nobody comes to. The controller inherits them, so the calls read
// MainCanvas::depart() and so on.
//
// What only the controller can do goes through the hooks at the end; each is null until the
// controller binds it, and a null hook does nothing.
class MainCanvasPassenger {
public:
    // Departures per hour of the day, from houses and from offices.
    static const int kHouseWeight[24];
    static const int kOfficeWeight[24];
    // A fare counts in the trains' incomes in these units.
    static constexpr int64_t kIncomeUnit = 300000;
    // Ticks of one game hour: travelers set out within the hour they are sent for.
    static constexpr int32_t kHourTicks = 450000;

    // The selected train's passengers (setTakeTrainInf), for its panel.
    static std::vector<int32_t> m_iaTakeTrain;
    static int32_t m_iTakeTrainNum;

    // ---- stores ----
    // Limits for the terrain in use (7000 on a 256-mesh-high terrain, 32768 otherwise);
    // stores above them are cut, and whatever refers past the cut goes with it.
    static void setPassengerLimits();
    // The speed scale of routes and travelers from the time scale word.
    static void setPassengerTimeScale();
    // " 旅人を初期化します": travelers only. " 経路を初期化します": travelers, routes, legs,
    // destinations and the blocks' rings.
    static void initTravelers();
    static void initRoutes();
    // Every passenger store empty and at its default limits; the hooks stay bound.
    static void resetPassengers();
    static void unbindHooks();
    // After loading: every reference between the stores and to stations and trains in range.
    static bool isPassengerDataSound();

    // ---- trips (destinations, legs, routes) ----
    // Between buildings f and t: -1 when they are the same or either is negative.
    static int32_t createDestination(int32_t f, int32_t t, bool walk, bool force);
    // Between two meshes: a walk when they are close (only with walk set; without it a close
    // pair gets no trip), else a train trip from a station near the start, else a road trip.
    // The destination, -1, or Destination::FULL.
    static int32_t createDestination(int32_t fmy, int32_t fmx, int32_t tmy, int32_t tmx, bool walk,
                                     bool force);
    // A walking leg of kind typ between two R points: {leg, -1, ...} (8 entries); an empty
    // vector when make is false and the points are within walking reach; nullopt when they
    // are not, or a store is full.
    static std::optional<std::vector<int32_t>> createTransferW(int typ, int32_t fy, int32_t fx,
                                                               int32_t ty, int32_t tx, bool make);
    // Meshes walked between two meshes (every mesh can be walked on).
    static int32_t createRoute_len(int32_t fmy, int32_t fmx, int32_t tmy, int32_t tmx);
    // The corners of the shortest walk, start and end included, as (my, mx) pairs: along the
    // axis with the smaller offset first (x when they are equal), then along the other.
    static std::vector<int32_t> createRoute_min(int32_t fmy, int32_t fmx, int32_t tmy, int32_t tmx);
    // The first destination in block bf's house (office) ring that ends in block bt, -1.
    static int32_t searchDestinationH(int32_t bf, int32_t bt);
    static int32_t searchDestinationO(int32_t bf, int32_t bt);
    static int32_t toBl_Bu(int32_t bu);
    // Now and then (always with force) one unused destination is deleted so that trips
    // follow the changing network.
    static void renewDestination(bool force);
    static bool renewDestination_main();

    // ---- travelers ----
    static void depart();
    // p persons of block i set out in hour ha (0 or 1 of the two coming hours).
    static void departH(int32_t i, int32_t p, int32_t ha);
    static void departO(int32_t i, int32_t p, int32_t ha);
    // Persons placed on destination di.
    static int32_t createTraveler(int32_t di, int32_t p, int32_t ha);
    // Counter decay every two hours; at nt = 0 a house or office nobody comes to may go.
    static void renewPassenger(int nt);
    // A random house or office of block bi, or the next one of the whole town; -1.
    static int32_t rndHouse(int32_t bi);
    static int32_t rndOffice(int32_t bi);
    static int32_t rndHouse();
    static int32_t rndOffice();
    static bool isHouse(int t);
    static bool isOffice(int t);

    // ---- trains at platforms ----
    // The standing time of train n at its platform is over: waiting travelers board.
    static void takeTrain(int32_t n);
    // Train n has arrived at a platform of station st: the fare for the hop, and travelers
    // alight.
    static void trainGetOff(int32_t n, int32_t st);
    // Straight-line distance in meshes between two stations.
    static float distance(int32_t a, int32_t b);
    // The scheduled speed of a hop of l meshes taking ms milliseconds, 0 for no time.
    static int32_t getScheduledSpeed(float l, int64_t ms);
    static void setTakeTrainInf();

    // ---- hooks ----
    // A one-line message for t ms.
    static void (*m_pfnPutMsg)(const J_String& text, int t);
    // A fare into the fund, the income counters and the year's revenue.
    static void (*m_pfnAddFare)(int64_t fare);
    // The selected train, -1 for none (null: none).
    static int (*m_pfnSelectedTrain)();
    // The selected train's fare readout.
    static void (*m_pfnPutFareText)(const J_String& text);

private:
    // Train::searchRoute answers, kept while no train, record, platform or station they
    // depend on has changed (s_routeKey says what they were).
    static std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> s_routeMemo;
    static std::vector<int64_t> s_routeKey;
    static std::optional<Train::RouteTable> s_routeTable; // built at the first search
    static void checkRouteMemo();
    static std::vector<int32_t> searchRoute(int32_t a, int32_t b);

    static void depart_main(int32_t i, int32_t p, int32_t ha, bool office);
    static int32_t rndBuilding(int32_t bi, bool office);
    static int32_t createDestination_train(int32_t fmy, int32_t fmx, int32_t tmy, int32_t tmx,
                                           bool walk, bool force, int32_t a, int32_t b,
                                           const std::vector<int32_t>& list);
    static int32_t createDestination_road(int32_t fmy, int32_t fmx, int32_t tmy, int32_t tmx);
};
