#pragma once
#include <cstdint>
#include <vector>

// The terrain generator of a new game: rice fields, scattered forests, a road network grown
// from a town centre and the first houses and offices; in a stage also the plan of the
// starter railway. The controller inherits it, so the calls read MainCanvas::createMap(by, bx).
//
// Positions of the road walkers are R points; a walker result or argument q is
// {ry, rx, vy, vx}, a direction component being -1, 0 or 1. Every walker and retry loop has a
// bound, so that a terrain that leaves no room ends the generator instead of hanging it.
class MainCanvasGen {
public:
    // Where the starter railway of a stage goes, from the town centre (R for the track points,
    // meshes for the station buildings); laid by whoever owns the track stores.
    struct RailPlan {
        int row = 0, col = 0; // the track's mesh row and start column; the cursor goes there
        int s = 0, u = 0;     // -1 / 1: the side of the station buildings, the track's run
        int y = 0, x = 0;     // R of (row, col)
        int stationRow = 0;   // mesh row of the station buildings
        int railTyp = 0, railSpd = 11, z = 80;
        int railFX = 0, railTX = 0; // the straight track from (z, y, railFX) to (z, y, railTX)
        int formFX[5] = {}, formTX[5] = {}; // platforms, every 25 meshes along the track
        int stationCol[2] = {};             // station buildings of the first two platforms
        int yardFX = 0, yardTX = 0;         // the yard platform, 106 meshes along the track
        int trainType = 0, trainCars = 1;   // bought as train 0, placed at (z, y, x)
    };

    static constexpr int FOREST_SQUARE = 128; // forest square and progress step, meshes
    static constexpr int FOREST_SPREAD = 120; // its meshes drawn from 0 ... 119
    static constexpr int FOREST_COUNT = 256;  // forest meshes per square
    static constexpr int BUILDING_SLOTS = 288;

    // Called with the progress count after each forest square; the controller shows it.
    static void (*s_progress)(int idx);
    // True when the game starts on empty land: the terrain stays rice field.
    static bool (*s_emptyLand)();
    // Lays the starter railway of a stage (track, platforms, stations, the train).
    static void (*s_starterRailway)(const RailPlan& plan);

    // The whole generator, for a terrain sized by setMapSize with by x bx blocks.
    static void createMap(int by, int bx);
    // FOREST_COUNT rice-field meshes of the square at (sy, sx) become forest; false when the
    // square had too little rice field and the search gave up.
    static bool createMap_hayashi(int sy, int sx);
    // A trunk road in segments until it reaches row or column 5 from an edge; the end.
    static std::vector<int32_t> createMap_extendRoadN(int ry, int rx, int vy, int vx);
    // The connecting road between trunk ends idx and idx + 4 of p (16 numbers); its junction.
    static std::vector<int32_t> createMap_extendRoadP(const std::vector<int32_t>& p, int idx);
    // A walker from q to the junction mesh; false when it gave up (left the terrain or ran
    // out of steps).
    static bool createMap_extendRoadP_main(const std::vector<int32_t>& q, int my, int mx);
    // Trunk end idx turned by an degrees, half a mesh off its last mesh.
    static std::vector<int32_t> curve(const std::vector<int32_t>& p, int idx, int an);
    // A cross of village roads from a seed mesh drawn in the given area; the seed, {-1, -1}
    // when no mesh of the area was free of roads.
    static std::vector<int32_t> createMap_extendRoadC(int rmy, int smy, int rmx, int smx);
    static void createMap_extendRoadC_main(int ry, int rx, int vy, int vx);
    // Offices and houses of level 1 or 2 on rice field around a mesh, into the next slots.
    static void createMap_building(int my, int mx);
    static RailPlan getRailPlan(int cy, int cx);

    // Steps a walker may take: enough to cross the terrain twice diagonally.
    static int walkLimit();
    // The next building slot the generator fills.
    static int m_iBuildSlot;

private:
    static void wobble(int VY, int& vy, int& vx, int ry, int rx);
    // One step of the step rule; the road goes on the mesh of the step's midpoint, which is
    // returned. False when that mesh is off the terrain (nothing is built then).
    static bool walk(int& ry, int& rx, int vy, int vx, int& my, int& mx);
    static void putBuilding(int my, int mx, int t);
};
