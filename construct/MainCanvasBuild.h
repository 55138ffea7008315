#pragma once
#include "construct/StationCommands.h"
#include "construct/TrackCommands.h"

#include <cstdint>
#include <vector>

class J_String;
class MainCanvasEconomy;

// The controller's track, station and signal construction commands; MainCanvas inherits them.
// Each command takes a plain record and runs as an estimate or an execute (economy/
// CommandResult.h); none reads a cursor. The controller's cursor side fills the records from
// the first point, the cursors and the candidate list and keeps what the map shows
// (app/MainCanvas_commands.cpp). Everything is static.
//
// Money goes through the economy the controller binds (m_pEconomy: its addFund, buyTochi,
// buyAssetsL); with none bound nothing is booked and nothing is refused for the money.
class MainCanvasBuild {
public:
    // Track commands, second stage (the first point is set).
    static constexpr int kCmdGround = 1011, kCmdElevated = 1111, kCmdMorido = 1211,
                         kCmdTunnel = 1311;
    // m_iCmdPrm of level track: the height follows the cursor.
    static constexpr int kFollowCursor = TrackLay::kFollowTarget;
    static constexpr int64_t kRemoveRailCost = 20;
    static constexpr int64_t kRemovePieceCost = 1000;
    static constexpr int64_t kRemoveStBuildCost = 1000;
    static constexpr int64_t kSignalCost = 1000;

    // ---- the play dispatch's command state (the commands never read it) ----
    static int m_iCmdNow;  // command id of the play dispatch
    static int m_iCmdPrm;  // grade, kFollowCursor, or the segment / piece a platform command found
    static int m_iRailSpd; // speed class of new track: 4, 6, 8, 12 or 24
    // End of the last track preview; the cursor point of the last platform cost.
    static int m_iNZ, m_iNY, m_iNX;
    // (my, mx) pairs gathered by a terrain-editing region walk.
    static std::vector<int32_t> m_iaMeshList;
    // The track preview puts the cursor on the height of the end it found. Level track's
    // grade follows the cursor height, so the next preview (and the build) of the same gesture
    // would work from that end's height instead of the one the player pointed at: it keeps the
    // height it was asked for while first point and cursor stay where they are.
    struct PreviewHeight {
        bool valid = false;
        int32_t fz = 0, fy = 0, fx = 0, cy = 0, cx = 0;
        int32_t written = 0; // the cursor height the preview left
        int32_t asked = 0;   // the one it worked from
    };
    static PreviewHeight m_previewHeight;

    // ---- what the controller supplies; null until bound ----
    static MainCanvasEconomy* m_pEconomy;
    // Not called by the commands any more (they answer with their message, and the cursor
    // side shows it and asks for the repaint); still bound by the controller.
    static void (*m_pfnPutMsg)(const J_String& text, int t);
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

    // ---- track commands ----
    // As far from F toward T as the track can go. Nothing can be laid (cost -1) when it
    // cannot leave F; a step too short to cost anything shows 0 and is not laid either. The
    // cost is charged to the track account; the land under the track is bought on top.
    static TrackLaid layTrack(const TrackLay& a, CmdMode m);
    // 20 a segment; a middle platform piece on one takes its whole platform along.
    static CommandResult removeTrack(const TrackRemoval& a, CmdMode m);
    // Every listed segment of another class takes the new one and is paid for by its length;
    // the block boundaries at its ends are worked out again.
    static CommandResult changeTrack(const TrackClassChange& a, CmdMode m);
    // 1000 where the point can divide the track (not on a dead end); erasing is free.
    static CommandResult setSignal(const SignalAt& a, CmdMode m);
    static CommandResult eraseSignal(const SignalAt& a, CmdMode m);

    // ---- platform, yard and station building commands ----
    // On the first segment through both points at F's height with no piece on it and no
    // junction at either point: its length x 100 (x 1 for a yard). "駅数の上限です" when no
    // station can take it (the track stays divided at the piece's ends).
    static PieceFound buildPiece(const PieceLay& a, CmdMode m);
    // The marked part of the first piece through both points: 1000.
    static PieceFound removePiece(const PieceCut& a, CmdMode m);
    // On own or open land, a road, a house or an office: 300000 and the land unless it is
    // the company's; joins the station of the cell or a neighbour, else founds one
    // ("駅数の上限です" when none can be founded).
    static CommandResult buildStation(const StationCell& a, CmdMode m);
    static CommandResult removeStation(const StationCell& a, CmdMode m);

    // ---- what the commands are made of ----
    // One piece with its junctions, block bookkeeping and land, no track cost (the starter
    // railway, the importers). The segment, -1 when the track store refused it (then nothing
    // is bought).
    static int32_t addRail(int typ, int spd, int32_t fz, int32_t fy, int32_t fx, int32_t tz,
                           int32_t ty, int32_t tx);
    // The height nodes of the cell corners around the point get height z.
    static void changeSeaLevel(int32_t z, int32_t y, int32_t x);
    // Heading difference (0 ... 180) between (w, v) and the only segment through the point;
    // -1 when none passes, -2 when several do.
    static int32_t getDiffAngle(int32_t z, int32_t y, int32_t x, int32_t w, int32_t v);
    // The corridor's cells without river, track land and dug-track land.
    static std::vector<int32_t> getUseMeshRail_Buy(int32_t fy, int32_t fx, int32_t ty, int32_t tx,
                                                   int32_t len);
    // A station building on the cell joining station st (-1: a new one), whatever the cell
    // holds; the building, -1 when no station can take it.
    static int32_t constructStation(bool yard, int32_t my, int32_t mx, int32_t st);
    static int32_t searchStIndexNeighbor(int32_t my, int32_t mx);
    static int32_t getStIndex(int32_t my, int32_t mx);

    // ---- candidate lists: five values an entry, the segment first ----
    // Through the point, (segment, FY, FX, TY, TX).
    static std::vector<int32_t> getRailListR(int32_t y, int32_t x, bool be);
    // With an end in, or crossing the border of, the rectangle between the two points.
    static std::vector<int32_t> getRailListRA(int32_t fy, int32_t fx, int32_t ty, int32_t tx,
                                              bool be);
    // Crossing the cell, (segment, y0, x0, y1, x1) where it crosses the border.
    static std::vector<int32_t> getRailListM(int32_t my, int32_t mx, bool be);
    // The same for every cell of the rectangle between the two cells (both inclusive): an
    // entry for each cell a segment crosses, identical entries dropped.
    static std::vector<int32_t> getRailListM(int32_t my0, int32_t mx0, int32_t my1, int32_t mx1,
                                             bool be);

    // Command state back to a new game's; the hooks and the economy stay bound.
    static void resetBuild();

private:
    static void addFund(int64_t v);
    static int getYM();
    // Whether the money covers the cost: with no economy bound it always does.
    static bool covers(int64_t cost);
    // The sections under the placed trains may have been divided or joined: every train claims
    // its own again, and one that cannot is taken off the track.
    static void renewTrains();
    // Trains with a point on the track through the point are taken off it (riders freed).
    static void takeOffTrainsAt(int32_t z, int32_t y, int32_t x);
    static void setIdxForm(int32_t my, int32_t mx);
    static void removeFoBuild_setIdx(int32_t my, int32_t mx, int32_t r);
    static bool isPlatformCell(int32_t my, int32_t mx);
};
