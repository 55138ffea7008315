#pragma once
#include <gtest/gtest.h>

#include "platform/Png.h"
#include "platform/Raster.h"
#include "rail/Heisoku.h"
#include "rail/MainCanvasRail.h"
#include "rail/Station.h"
#include "rail/SubRail.h"
#include "runtime/MainCanvasMath.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "ui/DJFont.h"
#include "ui/Frame.h"
#include "ui/Graphics.h"
#include "ui/PkGrph.h"
#include "ui/PkW_Text.h"
#include "ui/PkWnd2.h"
#include "views/MainCanvasMap.h"
#include "world/MainCanvasWorld.h"
#include "world/Map.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using M = MainCanvasMap;
using W = MainCanvasWorld;

// Own settings words, every store empty, a headless surface of the window's size that the
// view draws into, and the fonts the controller would hand over.
class MapTest : public ::testing::Test {
protected:
    int8_t sba[kSbaLength] = {};
    int16_t swa[kSwaLength] = {};
    int32_t sdwa[kSdwaLength] = {};
    int64_t la[kLaLength] = {};
    Graphics g;
    PkGrph tug;
    DJFont small;

    void SetUp() override {
        Sub::create(sba, swa, sdwa, la);
        words::setDefaults(sba, swa);
        words::setBootDisplay(sba);
        sba[kTimeScale] = 1;
        sba[kViewMode] = 1;
        Sub::reset();
        MainCanvasMath::RND_reset();
        W::reset();
        MainCanvasRail::resetRail();
        M::resetMap();
        PkWnd2::init();
        setWindow(432, 768);
    }
    void TearDown() override {
        M::m_pfnGesturePreview = nullptr;
        M::m_pfnPutMap3D = nullptr;
        M::m_pfnRenewPutArea3D = nullptr;
        PkWnd::setGrph(nullptr);
        M::resetMap();
        MainCanvasRail::resetRail();
        W::reset();
        W::bindClientSize(nullptr, nullptr);
        Frame::m_iSizeX = Frame::m_iSizeY = 0;
        Sub::reset();
    }

    void setWindow(int h, int w) {
        Frame::m_iSizeY = h;
        Frame::m_iSizeX = w;
        W::bindClientSize(&Frame::m_iSizeY, &Frame::m_iSizeX);
        g._wm_size(h, w);
        g.lock();
        tug.m_g = &g;
        tug.setFont(DJFont::getFont(DJFont::STYLE_PLAIN | DJFont::SIZE_MEDIUM));
        small = DJFont::getFont(DJFont::STYLE_PLAIN | DJFont::SIZE_SMALL);
        PkWnd::setGrph(&tug);
        PkWnd2::_wm_size(h, w, tug.getFontHeight());
    }

    // An n x n terrain of rice fields, meshes of ms R, as a new game sizes it.
    void makeMap(int ms, int n) {
        W::setMeshSize(ms);
        ASSERT_TRUE(W::setMapSize(n, n));
        W::setMapTypAll(Map::TYP_FIELD);
    }

    // The plan view (or another mode) at a zoom, centred on the R point (cy, cx), with the
    // track cursor there too.
    void view(int mode, int zoom, int cy, int cx) {
        sba[kViewMode] = static_cast<int8_t>(mode);
        swa[kZoom] = static_cast<int16_t>(zoom);
        sdwa[kViewCentreY] = sdwa[kTrackCursorY] = cy;
        sdwa[kViewCentreX] = sdwa[kTrackCursorX] = cx;
        la[kViewCentreFineY] = int64_t{cy} * 1000;
        la[kViewCentreFineX] = int64_t{cx} * 1000;
        const int ms = swa[kMeshSize] > 0 ? swa[kMeshSize] : 1;
        swa[kCursorRow] = static_cast<int16_t>(cy / ms);
        swa[kCursorCol] = static_cast<int16_t>(cx / ms);
        M::renewBlockSize(0);
    }

    // The tick's step and one paint of the world layer, as the controller runs them.
    void frame() {
        ASSERT_TRUE(M::prePaintMap());
        M::m_bWaitingPaint = true;
        M::m_bPaint = true;
        M::putMap(tug, small);
        M::m_bPaint = M::m_bWaitingPaint = false;
    }

    uint32_t px(int x, int y) const { return g.backBuffer().getPixel(x, y); }

    // Centre pixel of a mesh in the plan view.
    uint32_t meshPixel(int my, int mx) const {
        const int bs = W::m_iBlockSize;
        return px(W::getSXfromMX(mx) + 1 + bs / 2, W::getPYfromMY(my) - bs / 2 - 1);
    }

    // Screen point of an R point in the plan view.
    static int sx(int x) { return W::getSXfromRX(x); }
    static int py(int y) { return W::getPYfromRY(y); }

    // Track as the construction command lays it: block bookkeeping at both ends and the
    // corridor bought as track land.
    int lay(int typ, int spd, int fz, int fy, int fx, int tz, int ty, int tx) {
        const int m = Heisoku::addRail(typ, spd, fz, fy, fx, tz, ty, tx);
        Heisoku::checkSignalAntennaHeisoku(fz, fy, fx);
        Heisoku::checkSignalAntennaHeisoku(tz, ty, tx);
        if (typ != 3) {
            const std::vector<int32_t> c = SubRail::getUseMeshRail(fy, fx, ty, tx, 19);
            for (size_t k = 0; k + 1 < c.size(); k += 2) {
                const int t = W::getMapTyp(c[k], c[k + 1]);
                if (t == Map::TYP_RIVER || t == Map::TYP_TRACK || t == Map::TYP_DUG) continue;
                if (Map::isRoad(t)) continue;
                W::setMapTyp(c[k], c[k + 1], Map::TYP_TRACK, -1);
            }
        }
        return m;
    }

    // A platform (or yard) piece from F to T and its land.
    int platform(bool yard, int fz, int fy, int fx, int tz, int ty, int tx) {
        const int k = Heisoku::addFoBuild(yard, fz, fy, fx, tz, ty, tx, -1, -1, 0);
        if (k < 0) return k;
        const std::vector<int32_t> c = SubRail::getUseMeshRail(fy, fx, ty, tx, 19);
        for (size_t i = 0; i + 1 < c.size(); i += 2)
            W::setMapTyp(c[i], c[i + 1], Map::TYP_TRACK, k);
        return k;
    }

    // A station building joining the station of a neighbouring platform.
    int building(int my, int mx, int st) {
        const int b = Station::addStBuild(false, my, mx, st, 0);
        if (b >= 0) W::setMapTyp(my, mx, Map::TYP_STATION, b);
        return b;
    }

    // The picture, to look at: SENTO_BINARY_DIR/views-NAME.png when the tests run under ctest.
    void save(const std::string& name) const {
        const char* dir = std::getenv("SENTO_BINARY_DIR");
        const std::string path = std::string(dir ? dir : ".") + "/views-" + name + ".png";
        const Raster& r = g.backBuffer();
        std::string err;
        EXPECT_TRUE(writePng(path, r.pixels(), r.width(), r.height(), r.stride(), &err)) << err;
    }
};
