// The cursors of play: the page cursor of the overview, the mesh cursor, the rail cursor and
// the direction arrow, moved by the keys, the mouse and the wheel.
#include "app/MainCanvas.h"

#include "rail/Bunki.h"
#include "rail/Rail.h"
#include "ui/PkWnd2.h"
#include "world/Map.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

// These are indexes for isKeyPress and isKeyPressOrRepeat; the digit keys follow from 10, so
// digit(4) is 14.
constexpr int kKeyAsterisk = 6, kKeyPound = 7;
constexpr int digit(int d) {
    return 10 + d;
}

// Used as a divisor by the cursor code, so a mesh size of 0 counts as 1 instead of dividing by
// zero.
int meshSize(const MainCanvas& mc) {
    return std::max<int>(mc.m_swa[kMeshSize], 1);
}

// A mesh index of the cursor never leaves the terrain, also where the point it follows lies
// on the far edge.
int16_t clampRow(int64_t my) {
    // The inner max matters on an empty terrain: with no rows the upper bound would be -1, below
    // the lower one, which std::clamp does not allow. The value is clamped while still 64 bits
    // wide, so narrowing to 16 bits comes last.
    return static_cast<int16_t>(std::clamp<int64_t>(my, 0, std::max(Map::m_my - 1, 0)));
}
int16_t clampCol(int64_t mx) {
    return static_cast<int16_t>(std::clamp<int64_t>(mx, 0, std::max(Map::m_mx - 1, 0)));
}

// The band of 0.01 either side of zero absorbs the float error of a direction component that
// should be exactly 0.
int sign(float v) {
    return v > 0.01f ? 1 : v < -0.01f ? -1 : 0;
}

// The nearest multiple of unit, at least 0.
int32_t toGrid(int64_t r, int unit) {
    // Half a unit is added before the division cuts off the rest: with unit 10, 14 gives 10 and 15
    // gives 20. A negative r ends at 0.
    return static_cast<int32_t>(std::max<int64_t>((r + unit / 2) / unit * unit, 0));
}

} // namespace

// ---------------------------------------------------------------- overview page cursor

int MainCanvas::checkCursorKeyS(int /*ms*/) {
    const int bs = std::max(m_iBlockSize, 1);
    // Half the screen in meshes. A screen 480 high with blocks of 16 shows 30 rows, so hy is 15
    // and a page step is 16 rows.
    const int hy = m_iSizeY / bs / 2, hx = m_iSizeX / bs / 2;
    int row = m_swa[kCursorRow], col = m_swa[kCursorCol];
    // Rows count upward, so key 0 adds. The limits hy and m_my - hy keep half a screen of terrain
    // on each side of the cursor where the terrain is large enough.
    if (isKeyPressOrRepeat(0)) row = std::min(row + hy + 1, Map::m_my - hy);
    if (isKeyPressOrRepeat(1)) row = std::max(row - hy - 1, hy);
    if (isKeyPressOrRepeat(2)) col = std::max(col - hx - 1, hx);
    if (isKeyPressOrRepeat(3)) col = std::min(col + hx + 1, Map::m_mx - hx);
    if (row != m_swa[kCursorRow] || col != m_swa[kCursorCol]) m_bRepaint = true;
    // A terrain smaller than half a screen would put the page off the terrain.
    m_swa[kCursorRow] = clampRow(row);
    m_swa[kCursorCol] = clampCol(col);

    const int64_t mesh = m_swa[kMeshSize];
    // The page cursor is also the view centre, so both fine words get the same value, R x 1000.
    // The 64-bit mesh makes the whole product 64 bits wide.
    m_la[kCursorFineY] = m_la[kViewCentreFineY] = m_swa[kCursorRow] * mesh * 1000;
    m_la[kCursorFineX] = m_la[kViewCentreFineX] = m_swa[kCursorCol] * mesh * 1000;
    m_sdwa[kTrackCursorY] = static_cast<int32_t>(m_swa[kCursorRow] * mesh);
    m_sdwa[kTrackCursorX] = static_cast<int32_t>(m_swa[kCursorCol] * mesh);

    if (isSelect()) return 1;
    if (isCancel()) return -1;

    const bool shift = isShift();
    // Read once into a local because two branches below depend on it: with Shift it stops or
    // starts through changeStop, without Shift it goes to change3D.
    const bool middle = takeMiddleButton();
    if (isKeyPress(digit(1)) || (middle && shift)) changeStop();
    if (isKeyPress(digit(2))) downSpeed();
    if (isKeyPress(digit(3))) upSpeed();
    if (isKeyPressOrRepeat(digit(4))) zoomIn(false);
    if (isKeyPressOrRepeat(digit(5))) zoomOut(false);
    useWheel();
    if (isKeyPress(digit(6)) || (middle && !shift)) change3D();
    if (isKeyPress(digit(7))) {
        // Four levels of the bottom panel; the cost window's bit stays as it is.
        const int level = (m_sba[kPanelLevel] & 3) + 1;
        // Only the low two bits step on, and 3 wraps to 0 because 3 + 1 = 4 and 4 & 3 is 0.
        m_sba[kPanelLevel] = static_cast<int8_t>((m_sba[kPanelLevel] & ~3) | (level & 3));
        m_bRepaint = true;
    }
    return 0;
}

// ---------------------------------------------------------------- the 3D modes' cursor step

namespace {

// Fine moves of the 3D modes for the four direction amounts: in the quarter view by whole
// units along the heading (halves on the diagonals), in the others by a glide per held key.
struct Step3D {
    // Both are in thousandths of an R unit, the scale of the fine cursor words they are added to.
    int64_t dy = 0, dx = 0;
};

// Turns the four key amounts into one move relative to the view direction. A step along the view
// is worked out first as (sy, sx), then combined with the keys at the end.
Step3D step3D(const MainCanvas& mc, int ms, const std::array<int, 4>& n, int unit) {
    const float vy = mc.get3DVY(), vx = mc.get3DVX();
    int64_t sy, sx;
    std::array<int, 4> times = n;
    if (mc.m_sba[kViewMode] == 2) {
        if (mc.m_swa[kHeading] % 90 == 0) {
            sy = static_cast<int64_t>(double(unit) * 1000 * vy);
            sx = static_cast<int64_t>(double(unit) * 1000 * vx);
        } else {
            // Only the signs of the direction count on a diagonal: with unit 10 each axis moves
            // 5000 fine units, which is 5 R, whatever the exact components are.
            sy = int64_t{sign(vy)} * unit * 500;
            sx = int64_t{sign(vx)} * unit * 500;
        }
    } else {
        // The glide grows with the elapsed ms, so its speed does not depend on the frame rate.
        // Zoom 2, 50 ms and cursor speed 0 give 2 * 50 * 200 = 20000 fine units, or 20 R, before
        // the direction is applied. The key amounts in n are replaced by held flags, as the time
        // is already in q.
        const int64_t q = int64_t{mc.m_swa[kZoom]} * ms * 200 * (mc.m_sba[kCursorSpeed] + 1);
        sy = static_cast<int64_t>(double(q) * vy);
        sx = static_cast<int64_t>(double(q) * vx);
        for (int k = 0; k < 4; k++)
            times[static_cast<size_t>(k)] = MainCanvas::isKeyHeld(k) ? 1 : 0;
    }
    Step3D s;
    // Key 1 moves along (sy, sx) and key 0 against it; keys 2 and 3 move along the perpendicular
    // (-sx, sy) and its opposite. With sy = 1000 and sx = 0, key 0 gives dy = -1000 and key 2
    // gives dx = 1000. Opposite keys with equal amounts cancel out.
    s.dy = -sy * times[0] + sy * times[1] - sx * times[2] + sx * times[3];
    s.dx = -sx * times[0] + sx * times[1] + sy * times[2] - sy * times[3];
    return s;
}

// The view and both cursors follow a move of the fine cursor position in a 3D mode.
void moveFine3D(MainCanvas& mc, const Step3D& s, int64_t roundDown) {
    // The fine cursor position is the master here and all other positions are derived from it, so
    // moves smaller than one R add up instead of being lost. A roundDown of 0 leaves the position
    // unrounded.
    const int64_t mesh = meshSize(mc);
    int64_t y = mc.m_la[kCursorFineY] + s.dy, x = mc.m_la[kCursorFineX] + s.dx;
    if (roundDown > 0) {
        // Integer division cuts toward zero, so a negative value is shifted first to round down as
        // well: with roundDown 10000, -3000 becomes -12999, then -10000. The clamp below then
        // brings it to 0.
        y = (y >= 0 ? y : y - roundDown + 1) / roundDown * roundDown;
        x = (x >= 0 ? x : x - roundDown + 1) / roundDown * roundDown;
    }
    // The fine words are R x 1000 on every mesh size.
    mc.m_la[kCursorFineY] = std::clamp<int64_t>(y, 0, int64_t{Map::m_my} * mesh * 1000);
    mc.m_la[kCursorFineX] = std::clamp<int64_t>(x, 0, int64_t{Map::m_mx} * mesh * 1000);
    mc.m_la[kViewCentreFineY] = mc.m_la[kCursorFineY];
    mc.m_la[kViewCentreFineX] = mc.m_la[kCursorFineX];
    const int64_t ry = mc.m_la[kViewCentreFineY] / 1000, rx = mc.m_la[kViewCentreFineX] / 1000;
    mc.m_sdwa[kViewCentreY] = static_cast<int32_t>(ry);
    mc.m_sdwa[kViewCentreX] = static_cast<int32_t>(rx);
    // The fine position may lie on the far edge itself. With 100 rows of mesh 10, ry = 1000 gives
    // row 100, and the clamp makes it 99.
    mc.m_swa[kCursorRow] = clampRow(ry / mesh);
    mc.m_swa[kCursorCol] = clampCol(rx / mesh);
    const int unit = std::max<int>(mc.m_swa[kGridUnit], 1);
    // Rounding to the nearest unit can go up past the end of the terrain, hence the upper limit
    // after toGrid.
    mc.m_sdwa[kTrackCursorY] = std::min(toGrid(ry, unit), Map::getRYMax());
    mc.m_sdwa[kTrackCursorX] = std::min(toGrid(rx, unit), Map::getRXMax());
    const float z = Map::getZ(mc.m_swa[kCursorRow], mc.m_swa[kCursorCol]);
    // The terrain height under the cursor mesh, in thousandths like the fine words and not below
    // 0.
    mc.m_lMCZ = std::max<int64_t>(0, static_cast<int64_t>(z * 1000.0f));
    mc.m_iMsgWait = 0;
    mc.m_bRepaint = true;
}

} // namespace

// ---------------------------------------------------------------- mesh and rail cursor

namespace {

// What the mesh and the rail cursor share after their own moves: dragging the map, the wheel
// and the track type window. True when a click on the track type window used up the frame.
bool dragWheelAndTrackType(MainCanvas& mc) {
    // Dragging belongs to the view modes below 2. The test of the block size also guards the
    // divisions below.
    if (mc.m_sba[kViewMode] < 2 && mc.m_iMouseL > 1 && mc.m_bCursorMap && mc.m_iBlockSize > 0) {
        const int64_t f = mc.isShift() ? 5 : 1, mesh = mc.m_swa[kMeshSize];
        const int64_t bs = mc.m_iBlockSize;
        // The centre is worked out from the whole distance since m_iMouseLY and not from the last
        // frame, so rounding does not pile up during a drag. With mesh 10 and blocks of 16, 32
        // pixels move the view by 20 R, or by 100 R with Shift.
        const int32_t cy = static_cast<int32_t>(
            mc.m_iMouseLRCY + (int64_t{mc.m_iMouseY} - mc.m_iMouseLY) * f * mesh / bs);
        // The subtraction is the other way round from the Y line because screen lines count
        // downward while R grows upward; this way the map follows the pointer on both axes.
        const int32_t cx = static_cast<int32_t>(
            mc.m_iMouseLRCX + (int64_t{mc.m_iMouseLX} - mc.m_iMouseX) * f * mesh / bs);
        if (cy != mc.m_sdwa[kViewCentreY] || cx != mc.m_sdwa[kViewCentreX]) {
            mc.m_sdwa[kViewCentreY] = cy;
            mc.m_sdwa[kViewCentreX] = cx;
            mc.m_bRepaint = true;
        }
    }
    if (!mc.isShift()) mc.useWheel();
    if (!mc.m_bRailTyp) return false;
    if (MainCanvas::isKeyPressOrRepeat(kKeyAsterisk)) {
        MainCanvas::addRailSpd(-1);
        mc.m_bRepaint = true;
    }
    if (MainCanvas::isKeyPressOrRepeat(kKeyPound)) {
        MainCanvas::addRailSpd(+1);
        mc.m_bRepaint = true;
    }
    if (!mc.isMouseClickL()) return false;
    const int w = mc.m_iWndRailTyp;
    const int item =
        PkWnd2::searchTextIndex(w, mc.m_iMouseY - PkWnd::m_iaY[w], mc.m_iMouseX - PkWnd::m_iaX[w]);
    // A click beside the two items is not marked as used, so the caller can still take it as a
    // selection.
    if (item != 0 && item != 1) return false;
    // From here on isMouseClickL is false for this click, so it cannot act a second time.
    mc.m_bMouseClick = true;
    MainCanvas::addRailSpd(item == 0 ? -1 : +1);
    mc.m_bRepaint = true;
    return true;
}

// Returns 1 for select, -1 for cancel and 0 otherwise. The function keys are looked at only when
// the frame brought neither.
int selectOrFunctionKeys(MainCanvas& mc, int ms) {
    if (mc.isSelect()) {
        mc.m_iMsgWait = 0;
        mc.m_bRepaint = true;
        return 1;
    }
    if (mc.isCancel()) {
        mc.m_iMsgWait = 0;
        mc.m_bRepaint = true;
        return -1;
    }
    mc.checkFunctionKey(ms);
    return 0;
}

// The view distance keys of the 3D modes (the function keys have their own as well).
void viewDistanceKeys(MainCanvas& mc) {
    // While the track type window is shown, the same two keys change the track speed in
    // dragWheelAndTrackType, so they must not move the view as well.
    if (mc.m_bRailTyp) return;
    if (MainCanvas::isKeyPressOrRepeat(kKeyAsterisk)) mc.m_iVA += 100;
    if (MainCanvas::isKeyPressOrRepeat(kKeyPound)) mc.m_iVA = std::max(mc.m_iVA - 100, 100);
}

} // namespace

// Moves the cursor by whole meshes and carries the track cursor along to the same point.
int MainCanvas::checkCursorKeyM(int ms) {
    const int row = m_swa[kCursorRow], col = m_swa[kCursorCol];
    std::array<int, 4> a{};
    for (int k = 0; k < 4; k++)
        a[static_cast<size_t>(k)] = getCursorAmount(k, ms);
    // Each amount is cut to the room left in its direction: with 100 rows and the cursor on row
    // 97, an amount of 5 becomes 2. The moves below can then add it without checking again.
    a[0] = std::clamp(a[0], 0, std::max(m_swa[kMapRows] - row - 1, 0));
    a[1] = std::clamp(a[1], 0, std::max(row, 0));
    a[2] = std::clamp(a[2], 0, std::max(col, 0));
    a[3] = std::clamp(a[3], 0, std::max(m_swa[kMapCols] - col - 1, 0));

    if (m_sba[kViewMode] < 2) {
        const int mesh = meshSize(*this), bs = m_iBlockSize, fs = getFontSize();
        const int h = m_iSizeY, w = m_iSizeX;
        // Screen row upward from the bottom, and column, of the cursor mesh.
        auto cursorY = [&] {
            // Reads the members at each call, so it gives the position after the move just made.
            // Row 52 with the centre at R 500, mesh 10, blocks of 16 and a height of 480 gives (52
            // - 50) * 16 + 240 = 272.
            return (m_swa[kCursorRow] - m_sdwa[kViewCentreY] / mesh) * bs + h / 2;
        };
        auto cursorX = [&] {
            return (m_swa[kCursorCol] - m_sdwa[kViewCentreX] / mesh) * bs + w / 2;
        };
        auto moved = [&] {
            m_iMsgWait = 0;
            m_bRepaint = true;
        };
        if (a[0] > 0) {
            m_swa[kCursorRow] = static_cast<int16_t>(m_swa[kCursorRow] + a[0]);
            // The view scrolls only when the cursor gets near the border, and then by exactly the
            // distance the cursor moved.
            if (cursorY() >= h - fs - bs) m_sdwa[kViewCentreY] += a[0] * mesh;
            moved();
        }
        if (a[1] > 0) {
            m_swa[kCursorRow] = static_cast<int16_t>(m_swa[kCursorRow] - a[1]);
            // The lower border rises with the bottom panel, two text lines for each level and one
            // more: level 2 with a font size of 12 gives 60 pixels.
            if (cursorY() < (m_sba[kPanelLevel] & 3) * fs * 2 + fs)
                m_sdwa[kViewCentreY] -= a[1] * mesh;
            moved();
        }
        if (a[2] > 0) {
            m_swa[kCursorCol] = static_cast<int16_t>(m_swa[kCursorCol] - a[2]);
            if (cursorX() < bs) m_sdwa[kViewCentreX] -= a[2] * mesh;
            moved();
        }
        if (a[3] > 0) {
            m_swa[kCursorCol] = static_cast<int16_t>(m_swa[kCursorCol] + a[3]);
            if (cursorX() > w - 2 * bs) m_sdwa[kViewCentreX] += a[3] * mesh;
            moved();
        }
        if (m_bMouseMove) {
            m_bMouseMove = false;
            m_swa[kCursorRow] = clampRow(getMYfromSY(h - m_iMouseY - 1));
            m_swa[kCursorCol] = clampCol(getMXfromSX(m_iMouseX));
            m_bRepaint = true;
        }
        const int64_t m = m_swa[kMeshSize];
        // Written in each frame, moved or not, so that a 3D mode, which steps from the fine words,
        // starts at the mesh cursor.
        m_la[kCursorFineY] = m_la[kViewCentreFineY] = m_swa[kCursorRow] * m * 1000;
        m_la[kCursorFineX] = m_la[kViewCentreFineX] = m_swa[kCursorCol] * m * 1000;
        m_sdwa[kTrackCursorY] = static_cast<int32_t>(m_swa[kCursorRow] * m);
        m_sdwa[kTrackCursorX] = static_cast<int32_t>(m_swa[kCursorCol] * m);
    } else {
        const Step3D s = step3D(*this, ms, a, m_swa[kMeshSize]);
        viewDistanceKeys(*this);
        if (s.dy != 0 || s.dx != 0) moveFine3D(*this, s, 0);
        if (m_bMouseMove) {
            m_bMouseMove = false;
            m_bRepaint = true;
        }
    }
    // Must come before the select test: a click used up by the track type window would otherwise
    // be open to being read as a selection.
    if (dragWheelAndTrackType(*this)) return 0;
    return selectOrFunctionKeys(*this, ms);
}

// Moves the track cursor in steps of the grid unit and derives the mesh cursor from it, the
// reverse of checkCursorKeyM.
int MainCanvas::checkCursorKeyR(int ms) {
    const int unit = std::max<int>(m_swa[kGridUnit], 1);
    std::array<int, 4> n{};
    for (int k = 0; k < 4; k++)
        n[static_cast<size_t>(k)] = getCursorAmount(k, ms);

    if (m_sba[kViewMode] < 2) {
        const int bs = m_iBlockSize, fs = getFontSize();
        const int h = m_iSizeY, w = m_iSizeX;
        const int32_t ryMax = Map::getRYMax(), rxMax = Map::getRXMax();
        // References into the member array, so each change to y or x moves the cursor at once and
        // the screen tests below see it.
        int32_t& y = m_sdwa[kTrackCursorY];
        int32_t& x = m_sdwa[kTrackCursorX];
        // A cursor left outside by a smaller terrain comes back onto it.
        y = std::clamp(y, 0, std::max(ryMax, 0));
        x = std::clamp(x, 0, std::max(rxMax, 0));
        bool keyMove = false;
        // The product is taken in 64 bits and cut to the room left: an amount of 3 with unit 10
        // and a room of 25 moves 25, so the edge is reached even when it lies off the grid.
        auto step = [&](int k, int32_t room) {
            return static_cast<int32_t>(std::clamp<int64_t>(
                int64_t{n[static_cast<size_t>(k)]} * unit, 0, std::max(room, 0)));
        };
        auto moved = [&] {
            keyMove = true;
            m_iMsgWait = 0;
            m_bRepaint = true;
        };
        if (const int32_t d = step(0, ryMax - y); d > 0) {
            y += d;
            if (getSYfromRY(y) >= h - fs - bs) m_sdwa[kViewCentreY] += d;
            moved();
        }
        if (const int32_t d = step(1, y); d > 0) {
            y -= d;
            // Level 1 with a font size of 12 gives 312 / 12 + 12 = 38 pixels as the lower border.
            if (getSYfromRY(y) < (m_sba[kPanelLevel] & 3) * (fs * 2 * 13) / 12 + fs)
                m_sdwa[kViewCentreY] -= d;
            moved();
        }
        if (const int32_t d = step(2, x); d > 0) {
            x -= d;
            if (getSXfromRX(x) < bs) m_sdwa[kViewCentreX] -= d;
            moved();
        }
        if (const int32_t d = step(3, rxMax - x); d > 0) {
            x += d;
            if (getSXfromRX(x) > w - 2 * bs) m_sdwa[kViewCentreX] += d;
            moved();
        }
        if (m_bMouseMove) {
            m_bMouseMove = false;
            y = std::min(toGrid(getRYfromSY(h - m_iMouseY - 1), unit), std::max(ryMax, 0));
            x = std::min(toGrid(getRXfromSX(m_iMouseX), unit), std::max(rxMax, 0));
            m_bRepaint = true;
        }
        const int mesh = meshSize(*this);
        m_swa[kCursorRow] = clampRow(y / mesh);
        m_swa[kCursorCol] = clampCol(x / mesh);
        // Only a key move carries the fine words along; a pointer move leaves them where they
        // were.
        if (keyMove) {
            const int64_t m = m_swa[kMeshSize];
            m_la[kViewCentreFineY] = m_la[kCursorFineY] = m_swa[kCursorRow] * m * 1000;
            m_la[kViewCentreFineX] = m_la[kCursorFineX] = m_swa[kCursorCol] * m * 1000;
        }
    } else {
        // Rounding to whole units is kept to the straight headings. On a diagonal with unit 10 a
        // step is 5 R, and rounding 25 R down to 20 R would undo every forward step.
        const bool grid = m_sba[kViewMode] == 2 && m_swa[kHeading] % 90 == 0;
        const Step3D s = step3D(*this, ms, n, unit);
        viewDistanceKeys(*this);
        if (s.dy != 0 || s.dx != 0) moveFine3D(*this, s, grid ? int64_t{unit} * 1000 : 0);
        if (m_bMouseMove) {
            m_bMouseMove = false;
            m_bRepaint = true;
        }
    }
    // Taken after both branches, so the height belongs to the final position of the frame, whether
    // keys, mouse or a clamp set it.
    m_sdwa[kTrackCursorZ] =
        static_cast<int32_t>(Map::getZ_RYX(m_sdwa[kTrackCursorY], m_sdwa[kTrackCursorX]));
    if (dragWheelAndTrackType(*this)) return 0;
    return selectOrFunctionKeys(*this, ms);
}

// ---------------------------------------------------------------- direction arrow

int MainCanvas::checkArrowKey() {
    bool turn = false;
    for (int k = 0; k < 4; k++)
        turn = turn || isKeyPress(k);
    // One notch is used up in each call and moves the count toward 0, so a fast spin turns the
    // arrow over several frames. Both wheel directions turn it to the next entry.
    if (m_iMouseWheel != 0) {
        m_iMouseWheel += m_iMouseWheel > 0 ? -1 : 1;
        turn = true;
    }
    if (turn) {
        // A rail in m_iArrowR gives the directions directly; with -1 they are looked up at the
        // track cursor. The list holds y and x in turn, two numbers for each direction.
        const std::vector<int32_t> d =
            m_iArrowR >= 0 ? Rail::getAllDVYX(m_iArrowR)
                           : Rail::getAllDVYX(m_sdwa[kTrackCursorZ], m_sdwa[kTrackCursorY],
                                              m_sdwa[kTrackCursorX]);
        const size_t pairs = d.size() / 2;
        if (pairs > 0) {
            // Stays 0 when the present direction is not in the list, so the arrow starts at the
            // first one. From the last entry it wraps round: with 2 pairs, i = 1 leads back to 0.
            size_t next = 0;
            for (size_t i = 0; i < pairs; i++)
                if (d[2 * i] == m_iArrowY && d[2 * i + 1] == m_iArrowX) {
                    next = (i + 1) % pairs;
                    break;
                }
            m_iArrowY = d[2 * next];
            m_iArrowX = d[2 * next + 1];
        }
        m_bRepaint = true;
    }
    if (isSelect()) return 1;
    if (isCancel()) return -1;
    return 0;
}

// The track ends at a point are looked up again only when the track or the point changed:
// the point timetable editor asks every frame.
void MainCanvas::setArrowPoint() {
    if (!Bunki::isValid(m_iIdx)) return;
    // The result of the last search and the key it belongs to. An s_end of -1 is remembered too,
    // so a point without a track end is not searched again in each frame.
    static uint64_t s_gen = ~uint64_t{0};
    static int32_t s_z = 0, s_y = 0, s_x = 0;
    static int32_t s_end = -1;
    const int32_t z = Bunki::m_z[static_cast<size_t>(m_iIdx)];
    const int32_t y = m_sdwa[kTrackCursorY], x = m_sdwa[kTrackCursorX];
    if (s_gen != Rail::m_gen || s_z != z || s_y != y || s_x != x) {
        const std::vector<int32_t> ends = Rail::searchRailEnd(z, y, x);
        s_end = -1;
        if (!ends.empty()) {
            s_end = ends[0];
            // The first end is the fallback. The second is preferred if it has a connection in
            // slot 1, and the third is tried only when the second has none.
            if (ends.size() > 1 && Rail::getConnect(ends[1], 1) >= 0)
                s_end = ends[1];
            else if (ends.size() > 2 && Rail::getConnect(ends[2], 1) >= 0)
                s_end = ends[2];
        }
        s_gen = Rail::m_gen;
        s_z = z;
        s_y = y;
        s_x = x;
    }
    if (s_end < 0) return;
    const int w = m_iWndPointDia;
    // The slot follows the cursor of the point window and is not part of the remembered key, so a
    // change of choice shows at once without a new search.
    const int slot = (w >= 0 && w < PkWnd::MAX) ? PkWnd2::m_ia2Pos[w] : 0;
    const int32_t c = Rail::getConnect(s_end, slot);
    if (c < 0) return;
    m_iArrowY = Rail::getVectorY(c);
    m_iArrowX = Rail::getVectorX(c);
    // With no rail set, checkArrowKey takes its directions from the track cursor's point.
    m_iArrowR = -1;
}
