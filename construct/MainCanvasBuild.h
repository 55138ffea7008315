#pragma once
#include <cstdint>
#include <vector>

class J_String;
class MainCanvasEconomy;

// The controller's track, station and signal construction commands; MainCanvas inherits them.
// The play dispatch calls them with the cursors where the player put them: the first point
// and the gesture kind (MainCanvasMap::m_iFZ, m_iFY, m_iFX, m_iFT, which is also the track type
// of the track commands), the rail cursor (m_sdwa[12 ... 14]), the mesh cursor (m_swa[4], [5])
// and the candidate list MainCanvasMap::m_iaRailList. Everything is static.
//
// Money goes through the economy the controller binds (m_pEconomy: its addFund, checkCost,
// buyTochi, and its m_sqwCost as the pending cost); with none bound nothing is booked.
class MainCanvasBuild {
public:
    // Track commands, second stage (the first point is set).
    static constexpr int kCmdGround = 1011, kCmdElevated = 1111, kCmdMorido = 1211,
                         kCmdTunnel = 1311;
    // m_iCmdPrm of level track: the height follows the cursor.
    static constexpr int kFollowCursor = 32767;
    static constexpr int64_t kRemoveRailCost = 20;
    static constexpr int64_t kRemovePieceCost = 1000;
    static constexpr int64_t kRemoveStBuildCost = 1000;
    static constexpr int64_t kSignalCost = 1000;

    // ---- command state ----
    static int m_iCmdNow;  // command id of the play dispatch
    static int m_iCmdPrm;  // grade, kFollowCursor, or the segment / piece a platform command found
    static int m_iRailSpd; // speed class of new track: 4, 6, 8, 12 or 24
    // End of the last track preview; the cursor point of the last platform cost.
    static int m_iNZ, m_iNY, m_iNX;
    // (my, mx) pairs gathered by a terrain-editing region walk.
    static std::vector<int32_t> m_iaMeshList;

    // ---- what the controller supplies; null until bound ----
    static MainCanvasEconomy* m_pEconomy;
    static void (*m_pfnPutMsg)(const J_String& text, int t);
    // A preview moved its end: the map wants a repaint.
    static void (*m_pfnRepaint)();
    // Travelers whose trips use the station that has gone.
    static void (*m_pfnRemoveStationTravelers)(int32_t st);
    // The passenger list shown for the selected train is dropped.
    static void (*m_pfnDropPassengerList)();

    // ---- speed class, grades and costs ----
    // +1 steps 4 -> 6 -> 8 -> 12 -> 24 -> 4, -1 the other way.
    static void addRailSpd(int a);
    // Item n (1 ... 9) of the grade window: 8, 4, 2, 1, 0, -1, -2, -4, -8 (height per mesh size
    // of horizontal distance).
    static int getGradePrm(int item);
    static int64_t getRailCost(int64_t len, int spd);
    static int64_t getRailCost(int64_t dz, int64_t dy, int64_t dx, int spd);

    // ---- laying track ----
    // From the first point toward the rail cursor: s = 0 previews (cost in m_sqwCost, end in
    // m_iNZ, m_iNY, m_iNX, cursor height set to it), s = 1 lays it and moves the first point,
    // the cursor and the view on by the laid vector.
    static void extendRail(int s, int typ);
    // 1011, 1111: lays the track and pays for it.
    static void constructRail();
    // The importers' piece: laid with its land, no track cost; no first point afterwards.
    static void constructRail(int typ, int spd, int32_t fz, int32_t fy, int32_t fx, int32_t tz,
                              int32_t ty, int32_t tx);
    // One piece with its junctions, block bookkeeping and land. The segment, -1 when the
    // track store refused it (then nothing is bought).
    static int32_t addRail(int typ, int spd, int32_t fz, int32_t fy, int32_t fx, int32_t tz,
                           int32_t ty, int32_t tx);
    // 1211: the terrain along the previewed track takes its height, then ground track is laid.
    static void constructMorido();
    // The height nodes of the cell corners around the point get height z.
    static void changeSeaLevel(int32_t z, int32_t y, int32_t x);
    // 1311: tunnel pieces where the ground covers them by 5 m at both ends, trench elsewhere.
    static void constructTunnel();
    // Heading difference (0 ... 180) between (w, v) and the only segment through the point;
    // -1 when none passes, -2 when several do.
    static int32_t getDiffAngle(int32_t z, int32_t y, int32_t x, int32_t w, int32_t v);
    // The corridor's cells without river, track land and dug-track land.
    static std::vector<int32_t> getUseMeshRail_Buy(int32_t fy, int32_t fx, int32_t ty, int32_t tx,
                                                   int32_t len);

    // ---- candidate lists: five values an entry, the segment first ----
    // Through the rail cursor point, (segment, FY, FX, TY, TX).
    static std::vector<int32_t> getRailListR(bool be);
    // With an end in, or crossing the border of, the rectangle from the first point to the rail
    // cursor.
    static std::vector<int32_t> getRailListRA(bool be);
    // Crossing the mesh cursor's cell, (segment, y0, x0, y1, x1) where it crosses the border.
    static std::vector<int32_t> getRailListM(bool be);
    // The same for every cell from the first cell to the mesh cursor: an entry for each cell a
    // segment crosses, identical entries dropped.
    static std::vector<int32_t> getRailListM(bool be, bool range);

    // ---- removing and changing track (the segments of m_iaRailList) ----
    static void removeRail();
    // Every listed segment of another class takes m_iRailSpd and is paid for; the block
    // boundaries at its ends are worked out again.
    static void changeRail();

    // ---- platforms and yards ----
    static void renewCostForm(bool yard);
    // From the first point to the rail cursor; the piece, or negative when no station can take
    // it (the track stays divided at its ends).
    static int32_t constructFoBuild(bool yard);
    static void renewCostRForm();
    static void removeFoBuild();

    // ---- station buildings ----
    // On the mesh cursor's cell; the building, -1 when no station can take it.
    static int32_t constructStation();
    static int32_t constructStation(bool yard, int32_t my, int32_t mx, int32_t st);
    static int32_t searchStIndexNeighbor(int32_t my, int32_t mx);
    static int32_t getStIndex(int32_t my, int32_t mx);
    static void removeStBuild();

    // ---- signals ----
    static void setSignal(int32_t z, int32_t y, int32_t x);
    static void eraseSignal(int32_t z, int32_t y, int32_t x);

    // ---- region walk ----
    // Cells from (y, x) to (w, v), both inclusive. mode >= -1 prices buyable land (and makes it
    // type mode when mode >= 0), -10 < mode < -1 company land (vacant land for -3), -10 track
    // land at the removal cost, below -10 the editable terrain into m_iaMeshList. Marks in
    // MainCanvasWorld::m_sbaSelectRegion; m_sqwCost the price; the summed land value.
    static int64_t selectRegion(int32_t y, int32_t x, int32_t w, int32_t v, int mode);

    // ---- what the select key of a command runs: the play dispatch's checks, then the work ----
    // 1011, 1111, 1211, 1311: the preview again, then the build when it costs something and the
    // money covers it. Whether track was laid.
    static bool selectTrack();
    // 2000: whether the mesh cursor's cell may take a station building and the money covers it;
    // m_sqwCost the cost the question shows (-1 on a cell that cannot take one).
    static bool askStation();
    // 2001, answered yes: the building, or -1 with "駅数の上限です".
    static int32_t confirmStation();
    // 2010: whether a station building stands under the mesh cursor (m_sqwCost 1000, else -1).
    static bool askRemoveStBuild();
    // 2021 / 2041: the piece, or -1 (refused, "駅数の上限です" when no station could take it).
    static int32_t selectFoBuild(bool yard);
    // 2031 / 2051: whether a piece was removed.
    static bool selectRemoveFoBuild();
    // 4000 / 4010 on the first track through the rail cursor point; false where there is none.
    static bool selectSignal(bool erase);

    // The map preview hook (MainCanvasMap::m_pfnGesturePreview): track kinds 0 - 2 preview the
    // extension, the mesh kinds walk their region.
    static void gesturePreview(int kind);

    // Command state back to a new game's; the hooks and the economy stay bound.
    static void resetBuild();

private:
    // The economy's pending cost, or one of our own while none is bound.
    static int64_t& pendingCost();
    static void putMsg(const char* text, int t);
    static void addFund(int64_t v);
    static int getYM();
    // The sections under the placed trains may have been divided or joined: every train claims
    // its own again, and one that cannot is taken off the track.
    static void renewTrains();
    // Trains with a point on the track through the point are taken off it (riders freed).
    static void takeOffTrainsAt(int32_t z, int32_t y, int32_t x);
    // After a build: the first point is the end, and cursor and view move on by the same vector.
    static void moveOn(int32_t ez, int32_t ey, int32_t ex);
    static void setIdxForm(int32_t my, int32_t mx);
    static void removeFoBuild_setIdx(int32_t my, int32_t mx, int32_t r);
    static bool isPlatformCell(int32_t my, int32_t mx);
};
