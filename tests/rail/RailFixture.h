/*
 * Gives a test an empty rail world and clears it again afterwards, with short helpers to lay track
 * and read back its state. SetUp binds the fixture's own arrays to Sub and fills in the default
 * words before the world and rail stores are reset and the terrain is made. The terrain has to
 * exist before track is laid, since pieces are checked against its size. The stores are static and
 * shared between tests, so they are reset at both ends of a test.
 */
#pragma once
#include <gtest/gtest.h>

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
#include "runtime/MainCanvasMath.h"
#include "runtime/PkJLib.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "world/MainCanvasWorld.h"
#include "world/Map.h"

#include <cstdint>
#include <vector>

using W = MainCanvasWorld;
using V = std::vector<int32_t>;

// Own settings words, a 256 x 256 terrain of 10 m meshes, every store empty.
class RailTest : public ::testing::Test {
protected:
    int8_t sba[kSbaLength] = {};
    int16_t swa[kSwaLength] = {};
    int32_t sdwa[kSdwaLength] = {};
    int64_t la[kLaLength] = {};

    // Or'ed onto a segment index, this means the segment run from its T end to its F end; a bare
    // index runs from F to T.
    static constexpr int32_t D = Rail::DIR;

    void SetUp() override {
        Sub::create(sba, swa, sdwa, la);
        words::setDefaults(sba, swa);
        // Written after setDefaults, so that a default for this word cannot replace it.
        sba[kTimeScale] = 1;
        Sub::reset();
        MainCanvasMath::RND_reset();
        W::reset();
        MainCanvasRail::resetRail();
        makeMap(100, 256);
    }
    void TearDown() override {
        MainCanvasRail::resetRail();
        W::reset();
        Sub::reset();
    }

    void makeMap(int ms, int n) {
        W::setMeshSize(ms);
        ASSERT_TRUE(W::setMapSize(n, n));
        // The drawn range covers the whole terrain, so position alone keeps nothing out of
        // Rail::getPutList until a test narrows the range.
        Map::m_rfy = 0;
        Map::m_rfx = 0;
        Map::m_rty = Map::getRYMax();
        Map::m_rtx = Map::getRXMax();
    }

    // Lays one piece the way the track command does: junctions where a branch may start,
    // the piece with its block bookkeeping, then both ends reconciled.
    static int32_t lay(int spd, int32_t fz, int32_t fy, int32_t fx, int32_t tz, int32_t ty,
                       int32_t tx, int typ = 0) {
        // The two ends must differ, because dividing by the common divisor reduces the piece to
        // its smallest whole step. From (1000, 1000) to (1000, 6000) the step is (0, 1), and the
        // point probed lies four steps in at (1000, 1004).
        const int32_t g = PkJLib::getGCD(ty - fy, tx - fx);
        const int32_t dy = (ty - fy) / g, dx = (tx - fx) / g;
        const int h = PkJLib::getAngleYX360(ty - fy, tx - fx);
        if (Bunki::isSet(fz, fy, fx, h, fy + 4 * dy, fx + 4 * dx))
            MainCanvasRail::addPoint(fz, fy, fx, h, 1);
        // Seen from the T end, the piece leaves in the opposite direction: heading 36 becomes 216.
        const int h2 = (h + 180) % 360;
        if (Bunki::isSet(tz, ty, tx, h2, ty - 4 * dy, tx - 4 * dx))
            MainCanvasRail::addPoint(tz, ty, tx, h2, 1);
        const int32_t m = Heisoku::addRail(typ, spd, fz, fy, fx, tz, ty, tx);
        Heisoku::checkSignalAntennaHeisoku(fz, fy, fx);
        Heisoku::checkSignalAntennaHeisoku(tz, ty, tx);
        return m;
    }
    static int32_t lay(int spd, int32_t fy, int32_t fx, int32_t ty, int32_t tx) {
        return lay(spd, 0, fy, fx, 0, ty, tx);
    }

    static V ends(int32_t n) {
        return {Rail::m_iFY[static_cast<size_t>(n)], Rail::m_iFX[static_cast<size_t>(n)],
                Rail::m_iTY[static_cast<size_t>(n)], Rail::m_iTX[static_cast<size_t>(n)]};
    }
    static int32_t hs(int32_t n) { return Rail::getHS(n); }
    static int markerType(int32_t y, int32_t x, int32_t z = 0) { return Antenna::getType(z, y, x); }
    // Signals standing at the point, one per segment end there (-1 for an end without).
    static V signalsAt(int32_t y, int32_t x, int32_t z = 0) {
        V out;
        for (int32_t h : Rail::getAll_StartEnd(z, y, x))
            out.push_back(Rail::getSignal(h));
        return out;
    }
    static int signalCount(int32_t y, int32_t x, int32_t z = 0) {
        // Entries of -1 are ends without a signal, so a point where two segments meet counts from
        // 0 to 2.
        int c = 0;
        for (int32_t g : signalsAt(y, x, z))
            if (g >= 0) c++;
        return c;
    }
};
