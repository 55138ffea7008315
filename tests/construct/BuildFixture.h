#pragma once
#include <gtest/gtest.h>

#include "construct/MainCanvasBuild.h"
#include "economy/MainCanvasEconomy.h"
#include "rail/Antenna.h"
#include "rail/Bunki.h"
#include "rail/FoBuild.h"
#include "rail/Form.h"
#include "rail/Heisoku.h"
#include "rail/MainCanvasRail.h"
#include "rail/Rail.h"
#include "rail/Signal.h"
#include "rail/StBuild.h"
#include "rail/Station.h"
#include "rail/SubRail.h"
#include "runtime/J_String.h"
#include "runtime/MainCanvasMath.h"
#include "runtime/PkJLib.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "trains/Train.h"
#include "trains/Train_rs.h"
#include "world/MainCanvasWorld.h"
#include "world/Map.h"
#include "world/RoadExtend.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using B = MainCanvasBuild;
using W = MainCanvasWorld;
using V = std::vector<int32_t>;

// The money side of the controller. The commands tell the player nothing themselves: what
// they would say comes back in their answers.
class Books : public MainCanvasEconomy {
public:
    std::vector<std::pair<J_String, int>> msgs;
    int ym = 15;

    void putMsg(const J_String& text, int t) override { msgs.emplace_back(text, t); }
    int getYM() const override { return ym; }
    void setEconomyText(Wnd, int, const J_String&, int) override {}
    bool isPlayState() const override { return true; }
    void enterStageClear() override {}
};

// Own settings words, a terrain of rice fields at 8 m, every store empty, the command layer
// bound to a ledger with plenty of cash.
class BuildTest : public ::testing::Test {
protected:
    int8_t sba[kSbaLength] = {};
    int16_t swa[kSwaLength] = {};
    int32_t sdwa[kSdwaLength] = {};
    int64_t la[kLaLength] = {};
    Books books;
    static constexpr int64_t kStartCash = 100000000;
    static constexpr int kFollow = TrackLay::kFollowTarget;
    int spd = 4; // speed class of the track the tests lay

    void SetUp() override {
        Sub::create(sba, swa, sdwa, la);
        words::setDefaults(sba, swa);
        sba[kTimeScale] = 1;
        Sub::reset();
        MainCanvasMath::RND_reset();
        W::reset();
        MainCanvasRail::resetRail();
        Train::reset();
        Train_rs::reset();
        B::resetBuild();
        B::m_pEconomy = &books;
        la[kCash] = kStartCash;
        makeMap(100, 128);
    }
    void TearDown() override {
        B::m_pEconomy = nullptr;
        B::m_pfnRemoveStationTravelers = nullptr;
        B::m_pfnDropPassengerList = nullptr;
        B::resetBuild();
        Train::reset();
        Train_rs::reset();
        MainCanvasRail::resetRail();
        W::reset();
        Sub::reset();
    }

    void makeMap(int ms, int n) {
        W::setMeshSize(ms);
        ASSERT_TRUE(W::setMapSize(n, n));
        W::setMapTypAll(Map::TYP_FIELD);
        swa[kGridUnit] = static_cast<int16_t>(std::min(100, ms));
        Map::init_gs(swa[kGridUnit]);
        Map::m_rfy = Map::m_rfx = 0;
        Map::m_rty = Map::getRYMax();
        Map::m_rtx = Map::getRXMax();
    }
    int ms() const { return swa[kMeshSize]; }

    // Every height node from a function of its R position.
    static void terrain(const std::function<int(int32_t ry, int32_t rx)>& h) {
        for (int gy = 0; gy <= Map::m_my; gy++)
            for (int gx = 0; gx <= Map::m_mx; gx++)
                Map::setSLv(gy, gx, h(gy * Map::m_ms, gx * Map::m_ms));
    }

    // Track of the given kind from f toward c with the fixture's speed class and grid.
    TrackLay track(TrackKind kind, int grade, V f, V c) const {
        TrackLay a;
        a.kind = kind;
        a.grade = grade;
        a.spd = spd;
        a.grid = swa[kGridUnit];
        a.fz = f[0];
        a.fy = f[1];
        a.fx = f[2];
        a.tz = c[0];
        a.ty = c[1];
        a.tx = c[2];
        return a;
    }
    TrackLaid estimate(TrackKind kind, int grade, V f, V c) const {
        return B::layTrack(track(kind, grade, f, c), CmdMode::Estimate);
    }
    TrackLaid lay(TrackKind kind, int grade, V f, V c) const {
        return B::layTrack(track(kind, grade, f, c), CmdMode::Execute);
    }
    static V end(const TrackLaid& r) { return {r.ez, r.ey, r.ex}; }
    // Lays level track the way the player does; the cost it was shown.
    int64_t ground(V f, V c) {
        const int64_t cost = estimate(TrackKind::Level, kFollow, f, c).cost;
        EXPECT_TRUE(lay(TrackKind::Level, kFollow, f, c).ok);
        return cost;
    }
    static J_String said(const char* msg) { return msg ? J_String(msg) : J_String(); }

    static int segmentAt(int32_t z, int32_t y, int32_t x) {
        const V r = Rail::getAll_RZYX(z, y, x);
        return r.empty() ? -1 : r[0];
    }
    int64_t cash() const { return la[kCash]; }
    static size_t at(int n) { return static_cast<size_t>(n); }
};
