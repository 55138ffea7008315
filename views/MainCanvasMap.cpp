/*
 * Holds the map view's static state and does the work a frame needs before it is painted.
 * prePaintMap() updates the trains and the followed view, lets setPutArea() turn centre and zoom
 * into a patch range, has renewPutArea() rebuild the draw lists when that range changed, and then
 * refreshes previews and outlines. The paint flags gate the rebuild, so the lists are not replaced
 * while a paint may be reading them. renewBlockSize() alters the zoom and centre from which the
 * next range is computed.
 */
#include "views/MainCanvasMap.h"

#include "rail/Rail.h"
#include "runtime/Sub.h"
#include "runtime/Words.h"
#include "ui/Frame.h"
#include "world/MainCanvasWorld.h"
#include "world/Map.h"

#include <algorithm>
#include <cstdint>

int MainCanvasMap::m_iPFY = 0, MainCanvasMap::m_iPFX = 0;
int MainCanvasMap::m_iPTY = -1, MainCanvasMap::m_iPTX = -1;
bool MainCanvasMap::m_bRenewPutArea = false;
bool MainCanvasMap::m_bPaint = false;
bool MainCanvasMap::m_bWaitingPaint = false;
bool MainCanvasMap::m_bNoPutMap = false;
int MainCanvasMap::m_iDiaSizeY = 0, MainCanvasMap::m_iDiaSizeX = 0;

bool MainCanvasMap::m_bPutSketch = false;
bool MainCanvasMap::m_bPutSBMP = false;
BMP::Picture MainCanvasMap::m_hBMP;
bool MainCanvasMap::m_bPutSXMLW = false, MainCanvasMap::m_bPutSXMLR = false;
std::vector<int32_t> MainCanvasMap::m_iaSketchW, MainCanvasMap::m_iaSketchR;

std::vector<int32_t> MainCanvasMap::m_iaRailList;
bool MainCanvasMap::m_bRailGrid = false;
int MainCanvasMap::m_iFY = -1, MainCanvasMap::m_iFX = 0, MainCanvasMap::m_iFZ = 0,
    MainCanvasMap::m_iFT = 0;
int MainCanvasMap::m_iArrowY = kNoArrow, MainCanvasMap::m_iArrowX = 0,
    MainCanvasMap::m_iArrowR = -1;
bool MainCanvasMap::m_bPutRail3D = false;
int MainCanvasMap::m_iPutRailFZ = 0, MainCanvasMap::m_iPutRailFY = 0,
    MainCanvasMap::m_iPutRailFX = 0, MainCanvasMap::m_iPutRailTZ = 0,
    MainCanvasMap::m_iPutRailTY = 0, MainCanvasMap::m_iPutRailTX = 0;
int MainCanvasMap::m_iPutRailCol = 0;
bool MainCanvasMap::m_bPutRailEl = false;

void (*MainCanvasMap::m_pfnPutMap3D)(PkGrph&) = nullptr;
void (*MainCanvasMap::m_pfnRenewPutArea3D)() = nullptr;
void (*MainCanvasMap::m_pfnGesturePreview)(int) = nullptr;

namespace {

// The zoom word is 16-bit: zooming out beyond this would wrap it round to a close-up.
constexpr int kZoomMax = 32767;
constexpr int kZoom3DMax = 116;

bool flatMode() {
    return Sub::m_sba[kViewMode] < 2;
}

} // namespace

void MainCanvasMap::resetMap() {
    m_iPFY = m_iPFX = 0;
    // A range from 0 to -1 is empty, so the first range that holds a patch counts as changed.
    m_iPTY = m_iPTX = -1;
    m_bRenewPutArea = m_bPaint = m_bWaitingPaint = m_bNoPutMap = false;
    m_iDiaSizeY = m_iDiaSizeX = 0;
    m_bPutSketch = m_bPutSBMP = m_bPutSXMLW = m_bPutSXMLR = false;
    m_hBMP = BMP::Picture();
    m_iaSketchW.clear();
    m_iaSketchR.clear();
    m_iaRailList.clear();
    m_bRailGrid = false;
    m_iFY = -1;
    m_iFX = m_iFZ = m_iFT = 0;
    m_iArrowY = kNoArrow;
    m_iArrowX = 0;
    m_iArrowR = -1;
    m_bPutRail3D = false;
    m_iPutRailFZ = m_iPutRailFY = m_iPutRailFX = m_iPutRailTZ = m_iPutRailTY = m_iPutRailTX = 0;
    m_iPutRailCol = 0;
    m_bPutRailEl = false;
    m_bTrainLock = m_bTravelerLock = m_bTravelerView = false;
    MainCanvasWorld::m_iBMPWidth = MainCanvasWorld::m_iBMPHeight = 0;
}

// ---------------------------------------------------------------- zoom

bool MainCanvasMap::renewBlockSize(int a) {
    using W = MainCanvasWorld;
    const int s = std::min(Frame::m_iSizeX, Frame::m_iSizeY);
    if (Sub::m_swa[kMapRows] <= 0 || s <= 0) return false;
    m_iDiaSizeY = m_iDiaSizeX = s / 80;

    // Where the track cursor is on screen before the change.
    const int y0 = W::getSYfromRY(Sub::m_sdwa[kTrackCursorY]);
    const int x0 = W::getSXfromRX(Sub::m_sdwa[kTrackCursorX]);

    // The lower bound keeps z, a divisor below, away from zero; the upper one keeps the cast to 16
    // bits lossless.
    int z = std::clamp(Sub::m_swa[kZoom] + a, 3, kZoomMax);
    if (!flatMode()) z = std::min(z, kZoom3DMax);
    Sub::m_swa[kZoom] = static_cast<int16_t>(z);

    const int m = std::max(2, s / Sub::m_swa[kMapRows]);
    const int before = W::m_iBlockSize;
    // A smaller side of 800 at zoom 40 gives 800 * 8 / 40 / 10 = 16 pixels a mesh. m stops the
    // shrinking at about the size where the map's rows fill that side, and at 2 pixels at the
    // least.
    W::m_iBlockSize = std::max(s * 8 / z / 10, m);

    const int ms = Sub::m_swa[kMeshSize];
    const int y1 = W::getSYfromRY(Sub::m_sdwa[kTrackCursorY]);
    const int x1 = W::getSXfromRX(Sub::m_sdwa[kTrackCursorX]);
    // The new block size has moved the cursor on screen; the centre takes up that shift, converted
    // from pixels to R. At 16 pixels for a mesh of 100 R, 8 pixels are 50 R.
    Sub::m_sdwa[kViewCentreY] += static_cast<int32_t>(int64_t{y1 - y0} * ms / W::m_iBlockSize);
    Sub::m_sdwa[kViewCentreX] += static_cast<int32_t>(int64_t{x1 - x0} * ms / W::m_iBlockSize);
    // setPutArea() reads the centre from these thousandths in modes 2 and above, so they must
    // follow the change.
    Sub::m_la[kViewCentreFineY] = int64_t{Sub::m_sdwa[kViewCentreY]} * 1000;
    Sub::m_la[kViewCentreFineX] = int64_t{Sub::m_sdwa[kViewCentreX]} * 1000;

    if (a > 0) W::clearGroundID();

    if (W::m_iBlockSize != before) return true;
    // With the size unchanged, a redraw is still asked for when zooming out has hit the floor m,
    // or in 3D whenever the zoom stands at its limit.
    return (W::m_iBlockSize == m && a > 0) || (!flatMode() && z == kZoom3DMax);
}

// ---------------------------------------------------------------- visible area

bool MainCanvasMap::setPutArea() {
    const int64_t w = Frame::m_iSizeX, h = Frame::m_iSizeY;
    const int ms = Sub::m_swa[kMeshSize];
    if (w <= 0 || h <= 0 || ms <= 0) return false;
    // The zoom counts meshes on every mesh size (100 R is a 10 m mesh).
    int64_t ey = int64_t{Sub::m_swa[kZoom]} * ms, ex = ey;
    if (w < h)
        ey = ey * h / w;
    else
        ex = ex * w / h;
    // Zoom 40 in a 1200 x 800 window with 100 R meshes: ex = 6000 and r = 61, cut to 45 in the
    // flat modes. Half the width there is 600 / 16 = 37.5 meshes, so a margin remains.
    int64_t r = std::max(ey, ex) / ms + 1;
    const int mode = Sub::m_sba[kViewMode];
    if (mode == 4)
        r = r * 3 / 2;
    else if (mode < 2)
        r = r * 3 / 4;
    r = std::clamp<int64_t>(r, 2, 190);

    int64_t cy, cx;
    if (mode < 2) {
        cy = Sub::m_sdwa[kViewCentreY];
        cx = Sub::m_sdwa[kViewCentreX];
    } else {
        cy = Sub::m_la[kViewCentreFineY] / 1000;
        cx = Sub::m_la[kViewCentreFineX] / 1000;
    }
    // A centre of 10000 R with r = 45 spans meshes 55 to 145, so patches 6 to 18. Near the low
    // edge the results can be negative; they are not clipped here.
    const int fy = static_cast<int>((cy / ms - r) / 8), fx = static_cast<int>((cx / ms - r) / 8);
    const int ty = static_cast<int>((cy / ms + r) / 8), tx = static_cast<int>((cx / ms + r) / 8);
    const bool changed = fy != m_iPFY || fx != m_iPFX || ty != m_iPTY || tx != m_iPTX;
    m_iPFY = fy;
    m_iPFX = fx;
    m_iPTY = ty;
    m_iPTX = tx;
    Map::m_rfy = static_cast<int32_t>(int64_t{8} * fy * ms);
    Map::m_rfx = static_cast<int32_t>(int64_t{8} * fx * ms);
    // The last R of the last patch, inclusive: patch 18 gives (144 + 8) * 100 - 1 = 15199.
    Map::m_rty = static_cast<int32_t>((int64_t{8} * ty + 8) * ms - 1);
    Map::m_rtx = static_cast<int32_t>((int64_t{8} * tx + 8) * ms - 1);
    return changed;
}

bool MainCanvasMap::renewPutArea() {
    // Refusing leaves m_bRenewPutArea set, so prePaintMap() tries again when it next runs.
    if (m_bPaint || m_bWaitingPaint) return false;
    m_bRenewPutArea = false;
    Rail::renewPutList();
    if (m_pfnRenewPutArea3D) m_pfnRenewPutArea3D();
    return true;
}

bool MainCanvasMap::prePaintMap() {
    // What the paint used to settle itself: the cars' positions, trains off gone track, and
    // the view following its object, so that the visible area below is the followed one.
    if (!m_bNoPutMap) renewTrains();
    followObject();

    // Raised rather than assigned: setPutArea() reports a change once, and the flag carries it
    // over until a rebuild is allowed.
    if (setPutArea()) m_bRenewPutArea = true;
    if (m_bRenewPutArea && !renewPutArea()) return false;
    // Track changes since the last frame: the list the paint reads is brought up to date here,
    // never inside the paint.
    if (!m_bPaint && !m_bWaitingPaint) Rail::getPutList();

    // The preview of a gesture stays until the gesture ends or its command works it out again.
    if (m_iFY == -1)
        m_bPutRail3D = false;
    else if (m_pfnGesturePreview)
        m_pfnGesturePreview(m_iFT);
    renewTrainOutlines();
    return true;
}

// ---------------------------------------------------------------- preview store

void MainCanvasMap::putRail(int fz, int fy, int fx, int tz, int ty, int tx, int c, bool el) {
    m_bPutRail3D = true;
    m_iPutRailFZ = fz;
    m_iPutRailFY = fy;
    m_iPutRailFX = fx;
    m_iPutRailTZ = tz;
    m_iPutRailTY = ty;
    m_iPutRailTX = tx;
    m_iPutRailCol = c;
    m_bPutRailEl = el;
}

// ---------------------------------------------------------------- sketch

bool MainCanvasMap::loadUnderlay(const BMP& bmp, J_String* why) {
    BMP::Picture p;
    if (!bmp.decode(p, why)) return false;
    m_hBMP = std::move(p);
    MainCanvasWorld::m_iBMPWidth = m_hBMP.width;
    MainCanvasWorld::m_iBMPHeight = m_hBMP.height;
    m_bPutSketch = true;
    m_bPutSBMP = true;
    return true;
}

void MainCanvasMap::clearSketch() {
    // The picture, its size and the track lines stay in memory; resetMap() empties those.
    m_bPutSketch = m_bPutSBMP = m_bPutSXMLW = m_bPutSXMLR = false;
    m_iaSketchW.clear();
}
