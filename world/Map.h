#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The terrain grid: one tile type and two parameters per mesh, heights on the mesh corners.
// Mesh (my, mx) is element my * m_mx + mx; corner (gy, gx) is gy * (m_mx + 1) + gx.
//
// Every getter and setter checks both bounds: imported data hands in negative coordinates.
class Map {
public:
    // Tile types; a road is TYP_ROAD + its neighbour mask, a house or office of level L is
    // TYP_HOUSE1 or TYP_OFFICE1 + L - 1.
    static constexpr int TYP_SEA = 0, TYP_RIVER = 1, TYP_BOUGHT = 2, TYP_VACANT = 3, TYP_FIELD = 4,
                         TYP_FOREST = 5, TYP_TRACK = 6, TYP_DUG = 7, TYP_ROAD = 8, TYP_STATION = 24,
                         TYP_HOUSE1 = 25, TYP_OFFICE1 = 37;
    static constexpr int32_t MAP_MAX = 8192;       // meshes a side: mesh coordinates are 16-bit
    static constexpr int64_t UM_PER_R = 1800000;   // fine length (um) of one R unit
    static constexpr int16_t SLV_DEFAULT = 80;     // 8.0 m
    static constexpr int16_t SLV_NO_LAND = -32768; // sea from imported elevations
    static constexpr float Z_OUTSIDE = -99999.0f;  // below everything

    static int32_t m_my, m_mx;                 // meshes per column and per row
    static int32_t m_ms;                       // mesh size in R (0.1 m)
    static int32_t m_bms;                      // meshes per block side = 800 / m_ms
    static int32_t m_gs, m_gy, m_gx;           // cursor grid size in R and the number of grid lines
    static int32_t m_puy, m_pux;               // 8 x 8-mesh drawing patches per column and row
    static int32_t m_rfy, m_rfx, m_rty, m_rtx; // visible R rectangle, kept by the map view

    static std::vector<int8_t> m_aTyp;
    static std::vector<int16_t> m_aPrm; // two per mesh
    static std::vector<int16_t> m_aSLv; // corner heights in R
    // Run-length copies of m_aTyp and m_aSLv, held only while a game is saved or loaded.
    static std::vector<int8_t> m_aTyC;
    static std::vector<int16_t> m_aSLC;

    // New grids: all sea, parameters 0, heights 80. The old grids are released first. False,
    // nothing changed, for sizes outside 0 ... MAP_MAX, a mesh size outside 1 ... 800 or a
    // grid size below 1; false with no grid (sizes 0) when memory runs out. The compressed
    // copies are kept: a load fills them before the grid is sized.
    static bool init(int32_t my, int32_t mx, int32_t ms, int32_t gs);
    static void init_gs(int32_t gs);

    static int getTyp(int32_t my, int32_t mx); // -1 outside
    static void setTyp(int32_t my, int32_t mx, int v);
    static void setTyp(const std::vector<int32_t>& yx, int v);

    static int getPrm(int32_t my, int32_t mx, int i); // -1 outside
    static void setPrm(int32_t my, int32_t mx, int i, int v);
    static void setPrm(int32_t n, int i, int v); // n = mesh number
    static void setPrmAll(int32_t my, int32_t mx, int v0, int v1);

    static int getSLv(int32_t gy, int32_t gx); // SLV_NO_LAND outside
    static float getZ(int32_t gy, int32_t gx);
    static void setSLv(int32_t gy, int32_t gx, int v);
    // Elevation import: blends the new value into the node, weighted bef : now.
    static void setSLvBlend(int32_t gy, int32_t gx, int v, int bef, int now);

    static int32_t getRYMax() { return m_my * m_ms; }
    static int32_t getRXMax() { return m_mx * m_ms; }

    // Heights between the corners, in R.
    static float getZ_RY(int32_t y, int32_t gx);
    static float getZ_RX(int32_t gy, int32_t x);
    // The plane through the south-west, north-west and south-east corners of the mesh;
    // Z_OUTSIDE off the terrain (the far edges are inside).
    static float getZ_RYX(int32_t y, int32_t x);
    static int getAZ(int32_t my, int32_t mx);
    static int getZAngle(int32_t my, int32_t mx, int32_t vy, int32_t vx);
    static bool isHorizontal(int32_t my, int32_t mx);

    static bool isHouse(int t) { return t >= 25 && t <= 36; }
    static bool isOffice(int t) { return t >= 37 && t <= 48; }
    static bool isRoad(int t) { return t >= 8 && t <= 23; }
    static bool isRoadCross(int t) { return t == 15 || t == 19 || t == 21 || t == 22 || t == 23; }
    static bool isHouse(int32_t my, int32_t mx) { return isHouse(getTyp(my, mx)); }
    static bool isOffice(int32_t my, int32_t mx) { return isOffice(getTyp(my, mx)); }
    static bool isRoad(int32_t my, int32_t mx) { return isRoad(getTyp(my, mx)); }
    static bool isRoadCross(int32_t my, int32_t mx) { return isRoadCross(getTyp(my, mx)); }

    // Meshes whose four corners are all without land become sea.
    static void checkTypSea();
    static int64_t getArea() { return static_cast<int64_t>(m_my) * m_mx * m_ms / 10; }

    static void compress();
    // Expands the compressed copies into the grids and releases them. False, grids untouched,
    // when a copy does not decode to exactly the grid's size.
    static bool decompress();
    static void freeCompressArea();

    // ---- roads ----
    // The first direction from d on whose neighbour is a road, -1.
    static int searchRoadNei4(int32_t my, int32_t mx, int d);
    // Axis angle of the piece: 0 east-west, 45, 90 north-south, 135.
    static int getRoadD(int32_t my, int32_t mx);
    // The axis angle pointing the way of a (within 90 degrees of it), else its opposite.
    static int getRoadNextD360(int32_t my, int32_t mx, int a);
    // The first road-neighbour direction that is not the way back from d, -1.
    static int getRoadNextD4(int32_t my, int32_t mx, int d);
    // The mesh's two crossing references {parameter 0, parameter 1}. Filled by walking from
    // each crossing toward its neighbour: parameter 0 names the crossing that lies ahead
    // while the road heads 0-179 degrees, parameter 1 the one ahead at 180-359.
    static std::vector<int32_t> getCrossingShortest(int32_t my, int32_t mx);
    static void setRoadCrossing(int32_t my, int32_t mx, int a, int ci);
    // Writes ci along the road leaving (my, mx) in direction d, up to the next crossing.
    static void setRoadCrossingFollow(int32_t my, int32_t mx, int d, int ci);

    // Back to the state at program start: no grid, 10 m meshes.
    static void reset();

    // Inside the grid that is allocated, whatever the size fields say.
    static bool isMesh(int32_t my, int32_t mx) {
        return my >= 0 && my < m_my && mx >= 0 && mx < m_mx && meshIndex(my, mx) < m_aTyp.size();
    }
    static bool isNode(int32_t gy, int32_t gx) {
        return gy >= 0 && gy <= m_my && gx >= 0 && gx <= m_mx && nodeIndex(gy, gx) < m_aSLv.size();
    }

private:
    static size_t meshIndex(int32_t my, int32_t mx) {
        return static_cast<size_t>(my) * static_cast<size_t>(m_mx) + static_cast<size_t>(mx);
    }
    static size_t nodeIndex(int32_t gy, int32_t gx) {
        return static_cast<size_t>(gy) * static_cast<size_t>(m_mx + 1) + static_cast<size_t>(gx);
    }
};
