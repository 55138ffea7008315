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
#include "views/MainCanvasMap.h"
#include "world/MainCanvasWorld.h"
#include "world/Map.h"
#include "world/RoadExtend.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using B = MainCanvasBuild;
using M = MainCanvasMap;
using W = MainCanvasWorld;
using V = std::vector<int32_t>;

// The money side of the controller, with the messages it was asked to show.
class Books : public MainCanvasEconomy {
public:
    std::vector<std::pair<J_String, int>> msgs;
    int ym = 15;

    void putMsg(const J_String& text, int t) override { msgs.emplace_back(text, t); }
    int getYM() const override { return ym; }
    void setEconomyText(Wnd, int, const J_String&, int) override {}
    bool isPlayState() const override { return true; }
    void enterStageClear() override {}
    void getRegionCorner(int& my, int& mx) const override {
        my = M::m_iFY;
        mx = M::m_iFX;
    }
    void getBuyTrainChoice(int& type, int& cars, int& position) const override {
        type = 0;
        cars = 1;
        position = 0;
    }
    J_String lastMsg() const { return msgs.empty() ? J_String() : msgs.back().first; }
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
    static inline Books* s_books = nullptr;
    static constexpr int64_t kStartCash = 100000000;

    void SetUp() override {
        Sub::create(sba, swa, sdwa, la);
        words::setDefaults(sba, swa);
        sba[kTimeScale] = 1;
        Sub::reset();
        MainCanvasMath::RND_reset();
        W::reset();
        MainCanvasRail::resetRail();
        M::resetMap();
        Train::reset();
        Train_rs::reset();
        B::resetBuild();
        s_books = &books;
        B::m_pEconomy = &books;
        B::m_pfnPutMsg = [](const J_String& text, int t) { s_books->putMsg(text, t); };
        la[kCash] = kStartCash;
        makeMap(100, 128);
    }
    void TearDown() override {
        B::m_pEconomy = nullptr;
        B::m_pfnPutMsg = nullptr;
        B::m_pfnRemoveStationTravelers = nullptr;
        B::m_pfnDropPassengerList = nullptr;
        B::m_pfnRepaint = nullptr;
        B::resetBuild();
        Train::reset();
        Train_rs::reset();
        M::resetMap();
        MainCanvasRail::resetRail();
        W::reset();
        Sub::reset();
        s_books = nullptr;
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

    void first(int32_t z, int32_t y, int32_t x) {
        M::m_iFZ = z;
        M::m_iFY = y;
        M::m_iFX = x;
    }
    void cursor(int32_t z, int32_t y, int32_t x) {
        sdwa[kTrackCursorZ] = z;
        sdwa[kTrackCursorY] = y;
        sdwa[kTrackCursorX] = x;
    }
    void meshCursor(int32_t my, int32_t mx) {
        swa[kCursorRow] = static_cast<int16_t>(my);
        swa[kCursorCol] = static_cast<int16_t>(mx);
    }
    // The second stage of a track command: first point, cursor, command, grade and type.
    void command(int cmd, int prm, int typ, V f, V c) {
        B::m_iCmdNow = cmd;
        B::m_iCmdPrm = prm;
        M::m_iFT = typ;
        first(f[0], f[1], f[2]);
        cursor(c[0], c[1], c[2]);
    }
    // The preview's cost and end for a track command.
    int64_t preview(int cmd, int prm, int typ, V f, V c) {
        command(cmd, prm, typ, f, c);
        B::gesturePreview(typ);
        return books.m_sqwCost;
    }
    V previewEnd() const { return {B::m_iNZ, B::m_iNY, B::m_iNX}; }
    // Lays level track the way the player does; the cost it was shown.
    int64_t ground(V f, V c) {
        const int64_t cost = preview(B::kCmdGround, B::kFollowCursor, 0, f, c);
        EXPECT_TRUE(B::selectTrack());
        return cost;
    }

    static int segmentAt(int32_t z, int32_t y, int32_t x) {
        const V r = Rail::getAll_RZYX(z, y, x);
        return r.empty() ? -1 : r[0];
    }
    int64_t cash() const { return la[kCash]; }
    static size_t at(int n) { return static_cast<size_t>(n); }
};
