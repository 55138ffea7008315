#pragma once
#include "runtime/BMP.h"
#include "runtime/J_String.h"

#include <cstdint>
#include <vector>

class DJFont;
class PkGrph;

// The world layer of the two flat view modes (0 overview, 1 plan view) and the overlays that
// belong to the map: cursors, readouts, construction previews, the direction arrow and the grid
// marks on track. It also keeps what is visible: the zoom, the patch range and the gate of the
// track draw list, shared with the 3D view. The controller inherits it; everything is static.
//
// Painting only reads the stores. Whatever a frame has to work out that changes state (the
// visible area, the draw list, the previews of the construction commands) is done by
// prePaintMap() on the tick, just before the repaint is requested.
//
// Settings words through Sub; the window size is Frame's; pixels per mesh is
// MainCanvasWorld::m_iBlockSize.
class MainCanvasMap {
public:
    // ---- what is visible ----
    static int m_iPFY, m_iPFX, m_iPTY, m_iPTX; // inclusive range of 8 x 8-mesh patches
    static bool m_bRenewPutArea;               // the track draw list must be rebuilt
    static bool m_bPaint;                      // a paint is drawing
    static bool m_bWaitingPaint;               // a paint was requested and has not run yet
    static bool m_bNoPutMap;                   // the world layer is not drawn (track import)
    static int m_iDiaSizeY, m_iDiaSizeX;       // timetable grid step, follows the window

    // ---- sketch display: an underlay picture and lines, terrain outlined over them ----
    static bool m_bPutSketch;
    static bool m_bPutSBMP;
    static BMP::Picture m_hBMP; // the underlay, rows top to bottom
    static bool m_bPutSXMLW, m_bPutSXMLR;
    // Four integers a segment: from row, from column, to row, to column, in R.
    static std::vector<int32_t> m_iaSketchW; // water lines
    static std::vector<int32_t> m_iaSketchR; // track lines

    // ---- what the commands show on the map ----
    // Track selected by a command, 5 integers an entry: segment, then the part of it to draw
    // (from row, from column, to row, to column in R).
    static std::vector<int32_t> m_iaRailList;
    static bool m_bRailGrid; // cursor-grid points marked on track
    // Start and kind of the gesture in progress; m_iFY -1 when there is none. Mesh gestures
    // (kinds 100, 101, 200, 400) hold a mesh, the others an R point.
    static int m_iFY, m_iFX, m_iFZ, m_iFT;
    // Direction arrow being chosen (m_iArrowY kNoArrow: none), and the track it belongs to.
    static constexpr int kNoArrow = 0x7FFFFFFF;
    static int m_iArrowY, m_iArrowX, m_iArrowR;
    // The preview segment last handed to putRail; the 3D view draws it in its modes.
    static bool m_bPutRail3D;
    static int m_iPutRailFZ, m_iPutRailFY, m_iPutRailFX, m_iPutRailTZ, m_iPutRailTY, m_iPutRailTX;
    static int m_iPutRailCol;
    static bool m_bPutRailEl;

    // ---- following a train or a traveler ----
    static bool m_bTrainLock;    // the view follows the selected train
    static bool m_bTravelerLock; // the view follows the selected traveler
    static bool m_bTravelerView; // riding with that traveler (3D)

    // ---- hooks of the parts that draw or compute what this view shows; null until then ----
    // The 3D views' world layer (view modes 2 and above).
    static void (*m_pfnPutMap3D)(PkGrph& g);
    // renewPutArea: the 3D view's own visible lists.
    static void (*m_pfnRenewPutArea3D)();
    // On the tick before a repaint is requested, in every view mode, while a gesture is in
    // progress: the construction commands work out what the gesture would do (the track
    // extension of kinds 0-2 handed to putRail, the cost and the marks in
    // MainCanvasWorld::m_sbaSelectRegion of the region kinds), so that the paint only draws it.
    static void (*m_pfnGesturePreview)(int kind);

    // ---- zoom and visible area ----
    // Zoom word += a, pixels per mesh recomputed, the track cursor kept on its pixel. Whether
    // a redraw is needed.
    static bool renewBlockSize(int a);
    // The visible patch range and Map::m_rfy ... m_rtx; true when the range changed.
    static bool setPutArea();
    // Rebuilds the track draw list unless a paint is running or pending; whether it did.
    static bool renewPutArea();
    // The tick's step before a repaint is requested in play: the trains' positions (trains on
    // track that has gone are taken off it), the view following a train or a traveler, the
    // visible area, the draw list, the previews and the cars' outlines for mouse picking.
    // False when the repaint must wait (the draw list could not be rebuilt).
    static bool prePaintMap();

    // ---- following (the controller's fields it moves, bound once; unbound: nothing moves) ----
    // The selected train (m_iTrainIdx), the selected object (m_iIdx: the traveler while one
    // is followed), the camera height (m_lMCZ) and whether the track cursor shows (m_bCursorR).
    static void bindFollow(int* piTrainIdx, int* piIdx, int64_t* plMCZ, bool* pbCursorR);
    // View centre, track cursor and cursor mesh onto the head of the selected train; false
    // (nothing moved) when it is not on the track.
    static bool setCursorTrain();
    // The same onto the selected traveler: false when it is not valid, true without a move
    // while it has no position.
    static bool setCursorTraveler();

    // ---- painting ----
    // The world layer of the current view mode; labels in labelFont, the drawing object's own
    // font restored afterwards.
    static void putMap(PkGrph& g, const DJFont& labelFont);
    static void putMapS(PkGrph& g);
    // One terrain mesh, s x s at (px, py); outlines only in sketch display.
    static void drawMesh(PkGrph& g, int px, int py, int s, int c);
    // One segment by index (the speed colour replaces white), then its grid points.
    static void putRail2D(PkGrph& g, int rn, int c, bool el, bool hs);
    // One segment by R end points; el elevated, hs the thin style.
    static void putRail2D(PkGrph& g, int fy, int fx, int ty, int tx, int c, bool el, bool hs);
    // The draw-list entry at idx (entry number).
    static void putRail2D(PkGrph& g, int idx);
    static void putRailGrid2D(PkGrph& g, int fy, int fx, int ty, int tx);
    // The signal at the start of reference rn.
    static void putSignal2D(PkGrph& g, int rn);
    // The cars of train i in its colour with a black outline, then its label in labelFont.
    static void putTrainRS(PkGrph& g, int i, const DJFont& labelFont);
    // Car k's outline on the plan-view screen as four (y, x) corners; false (out empty) when
    // its centre is outside the window or it has no direction.
    static bool getCarOutline(int i, int k, std::vector<int32_t>& out);
    // Label colour of a load rate r (per cent of capacity): blue, white, yellow, red.
    static int getTakeRateColor(int r);
    // Construction preview: remembered for the paint (and the 3D view).
    static void putRail(int fz, int fy, int fx, int tz, int ty, int tx, int c, bool el);
    // The remembered preview, in the flat modes (thin style in the overview).
    static void putRailPreview(PkGrph& g);

    // ---- cursors and readouts (the windows are the controller's) ----
    static void putCursorM(PkGrph& g, int iWndCoordinateM);
    // cost: the pending cost of the command; -1 turns a platform preview red.
    static void putCursorR(PkGrph& g, int iWndCoordinateR, int iWndCoordinateH, int64_t cost);
    static void putCoordinateR(PkGrph& g, int iWndCoordinateR, int iWndCoordinateH);
    static void drawArrow(PkGrph& g);
    // The arrow vector scaled to length 50, as (vy, vx).
    static std::vector<int32_t> getArrowVYX();
    // Speed class name and price of class railSpd into the track-type window.
    static void putRailTyp(int iWndRailTyp, int railSpd);
    // A grey mark over a mesh, as region selections show it in the flat modes.
    static void drawRegionMark(PkGrph& g, int my, int mx);

    // ---- sketch ----
    // The underlay picture from a bitmap file's bytes; sketch and underlay display on. False,
    // with a message for the player, when it cannot be read (the old underlay then stays).
    static bool loadUnderlay(const BMP& bmp, J_String* why = nullptr);
    // Every sketch layer off and the water lines dropped; the underlay waits for the next load.
    static void clearSketch();

    // ---- colours ----
    static int getRailColor_spd(int s) { return 0x808000 | ((s * 0x30810 + 0x1E7DFF) & 0x7F7FFF); }
    static int getRailColor(int rn);
    static int getClrR(int c) { return c >> 16 & 0xFF; }
    static int getClrG(int c) { return c >> 8 & 0xFF; }
    static int getClrB(int c) { return c & 0xFF; }
    // Plan-view colour of a mesh; -1 where nothing is drawn (dug track, and track land
    // without a platform in sketch display).
    static int getMeshColor(int my, int mx);
    // Colour of a track-land mesh: its platform's, or none where no platform stands.
    static int getTrackLandColor(int my, int mx, int none);
    // Platforms and labels of a station whose smaller development potential v has fallen
    // below zero: v * 513 + 0xFFFF80, kept within 24 bits however far v falls.
    static int getDevelopColor(int v);

    // ---- readout texts ----
    static J_String getCoordinateMText();
    // The track cursor readout, with the distance from the start put in front when the
    // whole text still fits into columns half-widths.
    static J_String getCoordinateRText(int columns);
    static J_String getCoordinateHText();

    // Everything back to the state at program start; hooks are kept.
    static void resetMap();

private:
    static void putMapPlan(PkGrph& g, const DJFont& labelFont);
    static void putUnderlay(PkGrph& g);
    static void putSketch(PkGrph& g, const std::vector<int32_t>& a, int c);
    static void putTerrain(PkGrph& g);
    static void putRailAll(PkGrph& g, const DJFont& labelFont);
    static void putNodes(PkGrph& g, bool elevated);
    static void putSignals(PkGrph& g, bool elevated);
    static void putStationLabels(PkGrph& g, const DJFont& labelFont);
    static void putRailList(PkGrph& g);
    static void putTrains(PkGrph& g, const DJFont& labelFont, const std::vector<int8_t>& elevated,
                          bool which);
    static void putWalkers(PkGrph& g);
    // The tick's part for the trains: positions, trains off gone track, following, and (in
    // the plan view) the outlines for mouse picking.
    static void renewTrains();
    static void followObject();
    static void renewTrainOutlines();
    // Colour of the train occupying block section hs, -1 when it is free.
    static int getHeisokuTrainColor(int hs);
    // The bands of one segment between two screen points.
    static void drawRailBands(PkGrph& g, int x1, int y1, int x2, int y2, int c, int centre, bool el,
                              bool hs);
    // An R point on screen in the current flat mode: (column, drawing row).
    static void toScreen(int y, int x, int& sx, int& py);
    // A mesh's square on screen in the current flat mode: s x s from (x, y).
    static void meshSquare(int my, int mx, int& x, int& y, int& s);
    // A filled rectangle in 0xRRGGBB, straight into the picture when the surface has one.
    static void fill(PkGrph& g, int x, int y, int w, int h, int c);
};
