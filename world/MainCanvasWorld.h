#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The controller's terrain operations: sizing the terrain, the bounds-checked tile and object
// accessors with their block bookkeeping, land values, coordinate conversions and roads.
// The controller inherits them, so they read MainCanvas::setMapTyp(...) and so on.
//
// Settings words are read through Sub (m_swa[kMeshSize], m_sba[kTimeScale], m_la[kLandValue]);
// Sub::create must have been called.
class MainCanvasWorld {
public:
    // Object index per mesh: Building on houses and offices, StBuild on station buildings,
    // FoBuild on platform land, -1 on other track land.
    static std::vector<int32_t> m_sdwaMapIdx;
    static std::vector<int8_t> m_sbaSelectRegion; // region marks of the 3D views
    static int m_iBlockSize;                      // pixels per mesh in the plan view
    static int m_iBMPWidth, m_iBMPHeight;         // size of the underlay picture

    // The client area's height and width, read by the screen conversions.
    static void bindClientSize(const int* height, const int* width);

    // Hooks of the views, null until they exist.
    // setMeshSize: rebuild the 3D ground patches' vertex arrays for the new mesh size.
    static void (*m_pfnRenewGroundVertex)();
    // clearGroundID: the 3D view's cached ground of patch slot ig becomes stale.
    static void (*m_pfnClearGroundID)(int ig);
    // setMapIdxAll: the platform and station building indices, kept by the track stores.
    static void (*m_pfnSetMapIdxRail)();

    // ---- terrain size ----
    // Sizes every per-mesh and per-block store for y x x meshes of the mesh size in
    // m_swa[kMeshSize] and empties the road graph. False when the sizes cannot be used or
    // memory runs out (then there is no grid). The controller resets its command index.
    static bool setMapSize(int y, int x);
    static void setMeshSize(int s);

    // ---- tiles and objects (-1 outside) ----
    static int getMapTyp(int y, int x);
    static int getMapIdx(int y, int x);
    // Moves the old type's weight out of its block (freeing the building of a house or
    // office), stores the type and object index, and adds the new type's weight.
    static void setMapTyp(int y, int x, int t, int p);
    static void setMapTyp(int y, int x, int t) { setMapTyp(y, x, t, 0); }
    static void setMapTyp(const std::vector<int32_t>& yx, int t);
    static void setMapTypAll(int t);
    static void setMapIdx(int y, int x, int p);
    static void setMapIdx(const std::vector<int32_t>& yx, int p);
    // After loading: object indices and block weights from the stores.
    static void setMapIdxAll();
    // The type's weight into its block: house or office level, 5 for a station building.
    static void addBlockP(int by, int bx, int t);

    // ---- land value (per block; bit 0 marks a pending spread) ----
    static int getMapVal_byx(int by, int bx); // -1 outside
    static int getMapVal_myx(int my, int mx);
    // Refuses negative values and re-values the company's land in the block (m_la[7]).
    static void setMapVal_byx(int by, int bx, int v);
    static void setMapVal_myx(int my, int mx, int v);
    static void addMapVal_byx(int by, int bx, int a);
    static void addMapVal_myx(int my, int mx, int a);
    static void setMapValBit_byx(int by, int bx, int v);
    // The largest of the four edge neighbours, at least 0.
    static int getNeiMapValMax_byx(int by, int bx);
    static int getNeiMapValMax_myx(int my, int mx);
    // One spreading step of a pending block toward its neighbourhood.
    static void checkMapVal(int n);
    static void checkMapVal_byx(int by, int bx);
    static void checkMapVal_myx(int my, int mx);
    // Price of one mesh: doubles every 32 units, 64 at value 0.
    static int64_t getLandValue(int v);
    static int64_t getLandValue_byx(int by, int bx);
    static int64_t getLandValue_myx(int my, int mx);

    // ---- coordinates: R, mesh, screen (rows upward), drawing rows (downward) ----
    static int getMYfromRY(int y);
    static int getMXfromRX(int x);
    static int getRYfromMY(int y);
    static int getRXfromMX(int x);
    static int getRYfromMYC(int y); // mesh centre
    static int getRXfromMXC(int x);
    static int getRYfromSY(int y);
    static int getRXfromSX(int x);
    static double getRYfromSYf(double y);
    static double getRXfromSXf(double x);
    static int getSYfromRY(int y);
    static int getSXfromRX(int x);
    static int getRYfromPY(int y);
    static double getRYfromPYf(double y);
    static int getPYfromRY(int y);
    static int getSYfromMY(int y);
    static int getSXfromMX(int x);
    static int getPYfromMY(int y);
    static int getMYfromSY(int y);
    static int getMYfromPY(int y);
    static int getMXfromSX(int x);
    static int getPYfromMY_AY(); // the mesh cursor
    static int getSXfromMX_AX();
    // The rail cursor to the mesh cursor's R corner.
    static void setRYXfromAYX();
    // The underlay picture stretched over the whole terrain.
    static double getBYfromPY(double y);
    static double getBXfromSX(double x);
    static double getBHfromSH(double h);
    static double getBWfromSW(double w);

    // ---- roads ----
    // -1 on a station building, -2 off the terrain, else the mesh's new road type (its
    // road neighbours are rebuilt too).
    static int createRoad(int my, int mx);
    // One road piece from its neighbours; registers a new crossing.
    static int createRoad_main(int my, int mx);
    // Roads on the head mesh and the next one; true when the next one took a road.
    static bool extendRoad(int my, int mx, int vy, int vx);
    // The road mesh becomes vacant land, its growth heads are freed and the road neighbours
    // rebuilt. A crossing that stops being one keeps its graph entry.
    static void eraseRoad(int my, int mx);
    // One growth step of head n of a station building standing at (sbY, sbX).
    static void developRoad(int n, int sbY, int sbX);
    static int getRoadNeighbor(int y, int x);
    static bool isRoad(int t);
    static bool isRoad(int my, int mx);
    static int searchNeiRoad4(int my, int mx, int d);
    static int getVY4(int d);
    static int getVX4(int d);

    // ---- 3D ground caches ----
    // Patch slot ig = ((my / 8) * m_pux + mx / 8) mod 2401: its decorations are reset and
    // its drawing is stale.
    static void clearGroundID(int my, int mx);
    static void clearGroundID(const std::vector<int32_t>& yx);
    static void clearGroundID(int ig);
    static void clearGroundID();
    // The rice-field decorations of the patch with R origin (ry, rx).
    static void renewPutObj(int patch, int ry, int rx);

    // Empties every terrain store (Map, Sub's mesh fields, Block, Building, Property,
    // Crossing, RoadExtend, PutObj) and the fields above; hooks are kept.
    static void reset();

private:
    static int clientH();
    static int clientW();
    static int blockSize();
};
