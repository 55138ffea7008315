#pragma once
#include <cstdint>
#include <vector>

// City development: every two game hours each station and each station building tries to put
// up one house and one office near it, land values around stations follow their traffic, and
// the road growth heads move on. Also the construction calls that keep the tile grid, the
// object index, the building store and the 3D caches in step. The controller inherits it, so
// the calls read MainCanvas::develop() and so on.
//
// The stations live in the track stores, which sit above the terrain: development reads and
// spends them through the hooks below, which the controller binds to those stores.
class MainCanvasCity {
public:
    // What development reads of one station.
    struct Site {
        int my = 0, mx = 0;     // the station's mesh
        int32_t plm = 0;        // traffic of the last month; negative for a yard
        int32_t* pdh = nullptr; // house development potential, spent here
        int32_t* pdo = nullptr; // office development potential, spent here
    };

    // Station slots, and station st: false for a free slot.
    static int (*s_stationSize)();
    static bool (*s_getStation)(int st, Site& site);
    // Station building slots, and building sb: its station and mesh; false for a free slot.
    static int (*s_stBuildSize)();
    static bool (*s_getStBuild)(int sb, int& st, int& my, int& mx);

    // Plug-in building models: house and office level of model k (0 none), models loaded.
    static std::vector<int32_t> m_iMPHL, m_iMPOL;
    static int m_iMPCnt;

    // Land values never pass this by development, so that a block of company land priced
    // by the power table still sums into 64 bits over the largest terrain.
    static constexpr int LAND_VALUE_MAX = 960;
    // The potential a single draw may use: D * 900 stays within 32 bits.
    static constexpr int32_t POTENTIAL_CAP = 2386092;

    static void develop();
    // One station (sb < 0) or one station building (sb >= 0; st is taken from it).
    static void develop_main(int st, int sb);

    // Rice field, vacant land, forest, houses and offices can be built on.
    static bool isConstruct(int my, int mx);
    // What a new building must overcome: 0 on rice field and vacant land, 2 on forest,
    // level + 1 on a house or office, the largest integer where nothing may be built.
    static int eviction(int y, int x);

    // A house or office of type t with a random appearance; its building index, -1.
    static int constructBuilding(int my, int mx, int t, int owner);
    static int constructBuilding2(int my, int mx, int t, int id, int owner);
    // The same into building slot a, leaving the 3D caches alone (the generator's form).
    static int constructBuilding_main(int my, int mx, int t, int id, int owner, int a);
    static int constructBuilding_main(int my, int mx, int t, int owner, int a);

    // {0} and 65536 + k for every plug-in model k of t's kind and level.
    static std::vector<int32_t> getBuildingList(int t);
    static int rndID(int t);

    // Unbinds the hooks and forgets the plug-in levels.
    static void reset();

private:
    static void addLandValue(int my, int mx, int a);
    static void attempt(int cy, int cx, int32_t* pd, bool office, int R);
};
