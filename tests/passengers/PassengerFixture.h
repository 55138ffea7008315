#pragma once
#include <gtest/gtest.h>

#include "economy/MainCanvasEconomy.h"
#include "passengers/Destination.h"
#include "passengers/MainCanvasPassenger.h"
#include "passengers/Route.h"
#include "passengers/Transfer.h"
#include "passengers/Traveler.h"
#include "rail/Form.h"
#include "rail/MainCanvasRail.h"
#include "rail/Station.h"
#include "runtime/MainCanvasMath.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "trains/Train.h"
#include "trains/Train_rs.h"
#include "world/Block.h"
#include "world/Building.h"
#include "world/MainCanvasCity.h"
#include "world/MainCanvasWorld.h"
#include "world/Map.h"

#include <cstdint>
#include <string>
#include <vector>

using P = MainCanvasPassenger;
using W = MainCanvasWorld;
using V = std::vector<int32_t>;

// The fund side of the controller, enough to book fares.
class FareBook : public MainCanvasEconomy {
public:
    std::vector<std::string> msgs;
    void putMsg(const J_String& text, int) override {
        msgs.emplace_back(reinterpret_cast<const char*>(text.getBytes().data()),
                          text.getBytes().size());
    }
    int getYM() const override { return 12; }
    void setEconomyText(Wnd, int, const J_String&, int) override {}
    bool isPlayState() const override { return true; }
    void enterStageClear() override {}
};

// Own settings words, a 256 x 256 terrain of 10 m meshes at time scale 1/1, every store
// empty, the fare hook booking into a FareBook and the message hook recording.
class PassengerTest : public ::testing::Test {
protected:
    static constexpr int64_t kHour = 3600000, kDay = 86400000, kMin = 60000;

    int8_t sba[kSbaLength] = {};
    int16_t swa[kSwaLength] = {};
    int32_t sdwa[kSdwaLength] = {};
    int64_t la[kLaLength] = {};
    static inline FareBook* s_book = nullptr;
    static inline std::vector<std::string> s_msgs;
    static inline int s_selected = -1;
    static inline std::vector<std::string> s_fareText;
    FareBook book;

    void SetUp() override {
        Sub::create(sba, swa, sdwa, la);
        words::setDefaults(sba, swa);
        sba[kTimeScale] = 1;
        Sub::reset();
        MainCanvasMath::RND_reset();
        W::reset();
        MainCanvasCity::reset();
        MainCanvasRail::resetRail();
        Train::reset();
        Train_rs::reset();
        P::resetPassengers();
        P::unbindHooks();
        makeMap(100, 256);
        s_book = &book;
        s_msgs.clear();
        s_fareText.clear();
        s_selected = -1;
        P::m_pfnAddFare = [](int64_t f) { s_book->addFare(f); };
        P::m_pfnPutMsg = [](const J_String& t, int) {
            s_msgs.emplace_back(reinterpret_cast<const char*>(t.getBytes().data()),
                                t.getBytes().size());
        };
        P::m_pfnSelectedTrain = [] { return s_selected; };
        P::m_pfnPutFareText = [](const J_String& t) {
            s_fareText.emplace_back(reinterpret_cast<const char*>(t.getBytes().data()),
                                    t.getBytes().size());
        };
        la[kClock] = 100 * kDay;
    }
    void TearDown() override {
        P::resetPassengers();
        P::unbindHooks();
        Train::reset();
        Train_rs::reset();
        MainCanvasRail::resetRail();
        MainCanvasCity::reset();
        W::reset();
        Sub::reset();
        s_book = nullptr;
    }

    void makeMap(int ms, int n) {
        W::setMeshSize(ms);
        ASSERT_TRUE(W::setMapSize(n, n));
        P::setPassengerLimits();
        P::setPassengerTimeScale();
    }
    void setTimeScale(int k) {
        sba[kTimeScale] = static_cast<int8_t>(k);
        P::setPassengerTimeScale();
    }

    static size_t at(int32_t n) { return static_cast<size_t>(n); }
    // A building of type t (a level-1 house by default); its index.
    static int32_t building(int32_t my, int32_t mx, int t = Map::TYP_HOUSE1) {
        const int32_t b = MainCanvasCity::constructBuilding2(my, mx, t, 0, -1);
        EXPECT_GE(b, 0);
        return b;
    }
    static int32_t block(int32_t my, int32_t mx) {
        return Block::getIndex(my / Map::m_bms, mx / Map::m_bms);
    }
    // A station with one platform at the mesh; its platform.
    static int32_t platform(int32_t my, int32_t mx) {
        const int32_t st = Station::add(false, my, mx);
        EXPECT_GE(st, 0);
        return Form::add(st);
    }
    static int32_t stationOf(int32_t fo) { return Form::getSt(fo); }
    // A train of cars cars in service on a daily cycle over the platforms: stop k arrives at
    // k hours and leaves five minutes later.
    static int32_t serviceTrain(const V& forms, int cars = 1, int no = -1) {
        const int ti = Train::add(no < 0 ? Train::count() : no, 0, cars, 15);
        EXPECT_GE(ti, 0);
        const size_t b = at(ti) * Train::DIA;
        Train::clearDia(ti);
        for (size_t k = 0; k < forms.size(); k++) {
            Train::m_aDiaFo[b + k] = static_cast<int16_t>(forms[k]);
            Train::m_aDiaAr[b + k] = static_cast<int32_t>(k * kHour);
            Train::m_aDiaLe[b + k] = static_cast<int32_t>(k * kHour + 5 * kMin);
        }
        // The end mark repeats the first stop.
        Train::m_aDiaFo[b + forms.size()] = static_cast<int16_t>(forms[0]);
        Train::m_aDiaAr[b + forms.size()] = 0;
        Train::m_aDiaLe[b + forms.size()] = -1;
        Train::m_aDiaLe[b + forms.size() + 1] = -1;
        Train::m_DiaIdx[at(ti)] = 0;
        Train::m_NF[at(ti)] = static_cast<int16_t>(forms[0]);
        return ti;
    }
    // Train ti at the moment it leaves stop k of its cycle (standing time just over).
    void atStop(int32_t ti, int k, int64_t lastArrival) {
        Train::m_DiaIdx[at(ti)] = static_cast<int16_t>(k);
        Train::m_NF[at(ti)] = Train::m_aDiaFo[at(ti) * Train::DIA + at(k)];
        Train::m_SP[at(ti)] = 0;
        Train::m_NP[at(ti)] = 0;
        Train::m_lLastMS[at(ti)] = lastArrival;
    }
    // A train trip between two meshes over stations a and b.
    static int32_t trainTrip(int32_t fmy, int32_t fmx, int32_t tmy, int32_t tmx, int32_t a,
                             int32_t b) {
        const int32_t ms = Map::m_ms;
        const auto l0 = P::createTransferW(1, fmy * ms, fmx * ms, Station::m_y[at(a)] * ms,
                                           Station::m_x[at(a)] * ms, true);
        const auto l2 = P::createTransferW(1, Station::m_y[at(b)] * ms, Station::m_x[at(b)] * ms,
                                           tmy * ms, tmx * ms, true);
        EXPECT_TRUE(l0 && l2);
        const int32_t l1 = Transfer::add(Transfer::TRAIN, Station::m_y[at(a)], Station::m_x[at(a)],
                                         Station::m_y[at(b)], Station::m_x[at(b)],
                                         V{a + Transfer::STATION, b + Transfer::STATION});
        return Destination::add(fmy, fmx, tmy, tmx, {(*l0)[0], l1, (*l2)[0]});
    }
    // A unit of p persons waiting at the first station of destination d's train leg.
    static int32_t waitingUnit(int32_t d, int32_t p) {
        const int32_t u = Traveler::add(d, 0, p);
        Traveler::m_sbDTI[at(u)] = 1;
        Traveler::renewStationWaitingRide();
        Traveler::advance(0); // joins the waiting list
        EXPECT_TRUE(Traveler::isWaiting(u));
        return u;
    }
    static std::string str(const J_String& s) {
        const std::vector<int8_t>& b = s.getBytes();
        return std::string(reinterpret_cast<const char*>(b.data()), b.size());
    }
};
