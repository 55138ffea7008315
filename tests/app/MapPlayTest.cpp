// A month of play on a generated free-mode town, through the real controller: a ring line of
// the test's making with two stations and two trains, then the overview and the plan view as
// the player sees them, checked against the stores.
#include "app/HeadlessHost.h"
#include "app/Host.h"
#include "app/MainCanvas.h"
#include "passengers/Traveler.h"
#include "rail/FoBuild.h"
#include "rail/Form.h"
#include "rail/Heisoku.h"
#include "rail/Rail.h"
#include "rail/Station.h"
#include "runtime/Sub.h"
#include "trains/Train.h"
#include "ui/PkWnd2.h"
#include "world/Map.h"

#include "PlayFixture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string outPath(const std::string& name) {
    const char* dir = std::getenv("SENTO_BINARY_DIR");
    return std::string(dir ? dir : ".") + "/mapplay-" + name + ".png";
}

class MapPlayTest : public PlayFixture {
protected:
    void TearDown() override {
        MainCanvasMap::m_bTrainLock = false;
        MainCanvasMap::bindFollow(nullptr, nullptr, nullptr, nullptr);
    }
    // The centre of the 16 x 16-mesh square with the most houses and offices, away from
    // (ay, ax) by at least `apart` meshes on some axis.
    static void busiest(int& my, int& mx, int ay, int ax, int apart) {
        int best = -1;
        for (int y = 16; y + 16 < Map::m_my - 16; y += 4)
            for (int x = 16; x + 16 < Map::m_mx - 16; x += 4) {
                if (ay >= 0 && std::abs(y + 8 - ay) < apart && std::abs(x + 8 - ax) < apart)
                    continue;
                int n = 0;
                for (int yy = y; yy < y + 16; yy++)
                    for (int xx = x; xx < x + 16; xx++)
                        n += Map::isHouse(yy, xx) || Map::isOffice(yy, xx);
                if (n > best) {
                    best = n;
                    my = y + 8;
                    mx = x + 8;
                }
            }
    }
    // Ground track from (fy, fx) to (ty, tx) in meshes, as the construction command lays it.
    int track(int fy, int fx, int ty, int tx) {
        const int r = mc->addRail(0, 12, z, fy * kMs, fx * kMs, z, ty * kMs, tx * kMs);
        EXPECT_GE(r, 0) << fy << "," << fx << " - " << ty << "," << tx;
        return r;
    }
    // A platform from mesh column x0 to x1 on row y, and a station building beside it (on
    // row by); the platform.
    int station(int y, int x0, int x1, int by) {
        const PieceFound k =
            mc->buildPiece({false, z, y * kMs, x0 * kMs, y * kMs, x1 * kMs}, CmdMode::Execute);
        EXPECT_TRUE(k.ok);
        if (!k.ok) return -1;
        // The south one stands on the track's land, which the command would refuse.
        const int bx = (x0 + x1) / 2;
        EXPECT_GE(mc->constructStation(false, by, bx, mc->searchStIndexNeighbor(by, bx)), 0);
        return FoBuild::m_fo[static_cast<size_t>(k.made)];
    }

    // The view as the player sets it, painted by the controller.
    void show(int mode, int zoom, int32_t cy, int32_t cx) {
        mc->m_sba[kViewMode] = static_cast<int8_t>(mode);
        mc->m_swa[kZoom] = static_cast<int16_t>(zoom);
        mc->m_sdwa[kViewCentreY] = mc->m_sdwa[kTrackCursorY] = cy;
        mc->m_sdwa[kViewCentreX] = mc->m_sdwa[kTrackCursorX] = cx;
        mc->m_la[kViewCentreFineY] = int64_t{cy} * 1000;
        mc->m_la[kViewCentreFineX] = int64_t{cx} * 1000;
        mc->m_swa[kCursorRow] = static_cast<int16_t>(cy / kMs);
        mc->m_swa[kCursorCol] = static_cast<int16_t>(cx / kMs);
        mc->renewBlockSize(0);
        const int painted = host.framesPainted();
        mc->m_bRepaint = true;
        host.runMs(40);
        ASSERT_GT(host.framesPainted(), painted);
    }
    uint32_t at(int x, int y) const { return host.pixel(x, y); }
    // Pixels of colour c within r of (x, y).
    int around(int x, int y, int r, uint32_t c) const {
        int n = 0;
        for (int yy = std::max(0, y - r); yy <= std::min(431, y + r); yy++)
            for (int xx = std::max(0, x - r); xx <= std::min(767, x + r); xx++)
                n += at(xx, yy) == c;
        return n;
    }
    static int sx(int32_t x) { return MainCanvasWorld::getSXfromRX(x); }
    static int py(int32_t y) { return MainCanvasWorld::getPYfromRY(y); }

    static constexpr int kMs = 100;
    int32_t z = 0;
};

} // namespace

TEST_F(MapPlayTest, AMonthOnARingLineLooksAsTheStoresSay) {
    startFreeGame();
    ASSERT_EQ(Map::m_ms, kMs);
    mc->m_la[kCash] = 2000000000;

    // The ring: its south side through the busiest village, its north side through the next,
    // 45-degree corners, run anticlockwise.
    int ay = 0, ax = 0, by = 0, bx = 0;
    busiest(ay, ax, -1, -1, 0);
    busiest(by, bx, ay, ax, 30);
    int south = std::min(ay, by), north = std::max(ay, by);
    if (north - south < 24) north = south + 24;
    const int west = std::min(ax, bx) - 16, east = std::max(ax, bx) + 16;
    ASSERT_GE(west, 4);
    ASSERT_LT(east, Map::m_mx - 4);
    ASSERT_LT(north, Map::m_my - 4);
    z = static_cast<int32_t>(Map::getZ_RYX(south * kMs, ax * kMs));
    const int sideS = track(south, west + 4, south, east - 4);
    track(south, east - 4, south + 4, east);
    track(south + 4, east, north - 4, east);
    track(north - 4, east, north, east - 4);
    const int sideN = track(north, east - 4, north, west + 4);
    track(north, west + 4, north - 4, west);
    track(north - 4, west, south + 4, west);
    track(south + 4, west, south, west + 4);
    ASSERT_GE(sideS, 0);
    ASSERT_GE(sideN, 0);

    // Two stations with platforms of 80 m and their buildings on the outer side.
    const int sx0 = (ay < by ? ax : bx) - 4, nx0 = (ay < by ? bx : ax) - 4;
    const int foS = station(south, sx0, sx0 + 8, south - 1);
    const int foN = station(north, nx0 + 8, nx0, north + 1);
    ASSERT_GE(foS, 0);
    ASSERT_GE(foN, 0);
    ASSERT_NE(Form::getSt(foS), Form::getSt(foN));
    // Five-minute stops in the south, fifteen seconds in the north.
    for (int k = 0; k < Form::SLOTS; k++) {
        Form::m_DD[static_cast<size_t>(foS) * Form::SLOTS + k] = 3;
        Form::m_DD[static_cast<size_t>(foN) * Form::SLOTS + k] = 2;
    }
    // Block signals on the four sides.
    mc->setSignal({z, south, (west + east) / 2 * kMs}, CmdMode::Execute);
    mc->setSignal({z, (south + north) / 2 * kMs, east * kMs}, CmdMode::Execute);
    mc->setSignal({z, north * kMs, (west + east) / 2 * kMs}, CmdMode::Execute);
    mc->setSignal({z, (south + north) / 2 * kMs, west * kMs}, CmdMode::Execute);

    // Two trains of two cars, bought and placed on opposite sides.
    ASSERT_TRUE(mc->buyTrain_main({0, 2, 0}, CmdMode::Execute).ok);
    ASSERT_TRUE(mc->buyTrain_main({1, 2, 1}, CmdMode::Execute).ok);
    const int t0 = Train::toIndex(0), t1 = Train::toIndex(1);
    ASSERT_GE(t0, 0);
    ASSERT_GE(t1, 0);
    ASSERT_TRUE(Train::setRail(t0, z, south * kMs, (west + 10) * kMs, 0, 1));
    ASSERT_TRUE(Train::setRail(t1, z, north * kMs, (east - 10) * kMs, 0, -1));

    // A month of play.
    mc->m_sba[kPause] = 0;
    const int64_t c0 = mc->m_la[kClock];
    host.runDays(30);
    ASSERT_EQ(mc->m_iState, 15);
    ASSERT_TRUE(Train::isArrange(t0));
    ASSERT_TRUE(Train::isArrange(t1));
    EXPECT_GT(Traveler::count(), 0) << "travelers appeared";
    EXPECT_GE(mc->m_la[kClock] - c0, 30 * 86400000LL);
    EXPECT_GT(Train::getDiaIdx(t0), 10) << "stops recorded on the way round";
    // On until the first train stands at the south platform (at most three game hours).
    for (int k = 0; k < 3 * 3600 && !(Train::isStopStation(t0) && Train::m_NF[t0] == foS); k++)
        mc->nextFrame(125, true);
    ASSERT_TRUE(Train::isStopStation(t0));
    // The pictures below are of one moment, without the cursor over them.
    mc->m_sba[kPause] = 1;
    mc->m_bCursorR = mc->m_bCursorM = false;
    host.runMs(40);

    // The overview: every car a pixel in its train's colour, the held track too.
    show(0, 12, (south + north) / 2 * kMs, (west + east) / 2 * kMs);
    ASSERT_TRUE(host.screenshot(outPath("overview")));
    const int left = 768 / 2 - Map::m_mx / 2, top = 432 / 2 - Map::m_my / 2;
    for (int ti : {t0, t1}) {
        const uint32_t c = static_cast<uint32_t>(Train::m_Clr[static_cast<size_t>(ti)]) & 0xFFFFFF;
        for (int k = 0; k < 2; k++)
            EXPECT_EQ(at(left + Train::getRCX(ti, k) / kMs,
                         top + Map::m_my - 1 - Train::getRCY(ti, k) / kMs),
                      c)
                << "train " << ti << " car " << k;
    }

    // The plan view at three zooms, centred on the first train at the south station.
    const int32_t hy = Train::getRCY(t0, 0), hx = Train::getRCX(t0, 0);
    for (int zoom : {6, 12, 40}) {
        show(1, zoom, hy, hx);
        ASSERT_TRUE(host.screenshot(outPath("plan-" + std::to_string(zoom))));
        const int bs = MainCanvasWorld::m_iBlockSize;
        for (int ti : {t0, t1}) {
            const uint32_t c =
                static_cast<uint32_t>(Train::m_Clr[static_cast<size_t>(ti)]) & 0xFFFFFF;
            for (int k = 0; k < 2; k++) {
                const int x = sx(Train::getRCX(ti, k)) + 1, y = py(Train::getRCY(ti, k));
                if (x < 0 || x >= 768 || y < 0 || y >= 432) continue;
                // A station label drawn over the car leaves some of it in view.
                EXPECT_GE(around(x, y, bs / 2, c), 3)
                    << "zoom " << zoom << " train " << ti << " car " << k;
            }
        }
        // The track's centre band along the south side, clear of cars and labels: black, or
        // the colour of the train holding its section.
        int checked = 0;
        for (int mx = west + 5; mx <= east - 5; mx++) {
            const int x = sx(mx * kMs), y = py(south * kMs);
            if (x < 0 || x >= 768 || y < 40 || y >= 400) continue;
            bool clear = true;
            for (int ti : {t0, t1})
                for (int k = 0; k < 2; k++)
                    clear = clear && std::abs(Train::getRCX(ti, k) - mx * kMs) > 150;
            // Nor under the south station's label.
            const size_t st = static_cast<size_t>(Form::getSt(foS));
            const int d = bs > 6 ? bs - 1 : bs;
            const int lx = MainCanvasWorld::getSXfromMX(Station::m_x[st]) - d;
            const int ly = MainCanvasWorld::getPYfromMY(Station::m_y[st]) - d * 5 / 2;
            clear = clear && !(x >= lx - 2 && x < lx + 120 && y >= ly - 2 && y < ly + 24);
            const std::vector<int32_t> r = Rail::getAll_RYX(south * kMs, mx * kMs);
            if (!clear || r.size() != 1) continue;
            const int held = Heisoku::getTI(Rail::getHS(r[0]));
            EXPECT_EQ(at(x, y), held >= 0
                                    ? static_cast<uint32_t>(Train::m_Clr[static_cast<size_t>(held)])
                                    : 0u)
                << "zoom " << zoom << " column " << mx;
            checked++;
        }
        EXPECT_GT(checked, 0) << "zoom " << zoom;
        // The station label above its building, in the label colour or its shadow.
        for (int fo : {foS, foN}) {
            const int st = Form::getSt(fo);
            const int d = bs > 6 ? bs - 1 : bs;
            const int lx = MainCanvasWorld::getSXfromMX(Station::m_x[static_cast<size_t>(st)]) - d;
            const int ly =
                MainCanvasWorld::getPYfromMY(Station::m_y[static_cast<size_t>(st)]) - d * 5 / 2;
            if (lx < 0 || lx >= 700 || ly < 0 || ly >= 400) continue;
            int text = 0;
            for (int yy = ly; yy < ly + 16; yy++)
                for (int xx = lx; xx < lx + 60; xx++)
                    text += at(xx, yy) == 0x003355 || at(xx, yy) == 0xDDEEFF;
            EXPECT_GT(text, 10) << "zoom " << zoom << " station " << st;
        }
    }

    // Following the second train: the view centre is its head at every paint.
    MainCanvasMap::bindFollow(&mc->m_iTrainIdx, &mc->m_iIdx, &mc->m_lMCZ, &mc->m_bCursorR);
    mc->m_iTrainIdx = t1;
    MainCanvasMap::m_bTrainLock = true;
    mc->m_sba[kPause] = 0;
    show(1, 12, hy, hx);
    host.runMs(500);
    mc->m_sba[kPause] = 1;
    mc->m_bRepaint = true;
    host.runMs(40);
    ASSERT_TRUE(host.screenshot(outPath("follow")));
    EXPECT_EQ(mc->m_sdwa[kViewCentreY], Train::getRCY(t1, 0));
    EXPECT_EQ(mc->m_sdwa[kViewCentreX], Train::getRCX(t1, 0));
    EXPECT_GE(around(sx(Train::getRCX(t1, 0)) + 1, py(Train::getRCY(t1, 0)), 6,
                     static_cast<uint32_t>(Train::m_Clr[static_cast<size_t>(t1)])),
              3);
    MainCanvasMap::m_bTrainLock = false;
    MainCanvasMap::bindFollow(nullptr, nullptr, nullptr, nullptr);
}
