// What every reader of play input shares: key amounts, select and cancel, the wheel, zoom, and
// the function keys of the cursor and follow modes.
#include "app/MainCanvas.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace {

// Key 0 ... 3 are the directions; 4 select; 5 cancel; 6 asterisk; 7 pound; 10 + d digit d.
constexpr int kKeyUp = 0, kKeyDown = 1, kKeyLeft = 2, kKeyRight = 3, kKeySelect = 4;
constexpr int kKeyAsterisk = 6, kKeyPound = 7;
constexpr int digit(int d) {
    return 10 + d;
}

// The clamp happens in 64 bits, before the narrowing, so a sum past INT_MAX comes back as INT_MAX
// instead of changing sign.
int saturate(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// A C++ remainder keeps the sign of the dividend, hence the second step: -1 stays -1, then becomes
// 359; 360 gives 0.
int oneTurn(int a) {
    return (a % 360 + 360) % 360;
}

} // namespace

// A fresh press moves exactly one step, whatever the frame time. Once m_swaKey reaches 160 the
// amount grows with zoom, cursor speed and elapsed time: zoom 12, speed 1 and 32 ms give 12 * 2 *
// 32 / 384 = 2. State 2 is worth at least one step even where the division yields 0.
int MainCanvas::getCursorAmount(int k, int ms) const {
    if (m_sbaKey[k] == 1) return 1;
    int n = 0;
    if (m_swaKey[k] >= 160) n = m_swa[kZoom] * (m_sba[kCursorSpeed] + 1) * ms / 384;
    if (m_sbaKey[k] == 2) n = std::max(n, 1);
    return std::max(n, 0);
}

// Not a plain query: a click accepted here also sets m_bMouseClick. The key is tested first, so a
// key press leaves that flag alone.
bool MainCanvas::isSelect() {
    if (m_sbaKey[kKeySelect] == 1) return true;
    if (!isMouseClickL()) return false;
    m_bMouseClick = true;
    return true;
}

bool MainCanvas::isCancel() const {
    return m_sbaKey[5] == 1 || m_iMouseR == 1;
}

bool MainCanvas::takeMiddleButton() {
    // The counter is not aged by the frame, so a held button would otherwise act every frame.
    if (m_iMouseM != 1) return false;
    // Moving on to 2 uses the press up, so a second call for the same press returns false.
    m_iMouseM = 2;
    return true;
}

// A zoom that cannot change the view at all (no terrain yet) must not spin: each round has to
// move the zoom word.
void MainCanvas::zoomIn(bool notch) {
    for (;;) {
        const int before = m_swa[kZoom];
        // The step is worked out anew each round: a notch at zoom 12 asks for -(12 / 8 + 1) = -2.
        // View modes from 2 up get a single step.
        if (renewBlockSize(-(notch ? m_swa[kZoom] / 8 + 1 : 1))) break;
        if (m_swa[kZoom] <= 3 || m_sba[kViewMode] >= 2 || m_swa[kZoom] == before) break;
    }
    m_bRepaint = true;
}

void MainCanvas::zoomOut(bool notch) {
    for (;;) {
        const int before = m_swa[kZoom];
        if (renewBlockSize(notch ? m_swa[kZoom] / 8 + 1 : 1)) break;
        if (m_sba[kViewMode] >= 2 || m_swa[kZoom] == before) break;
    }
    m_bRepaint = true;
}

void MainCanvas::useWheel() {
    const bool shift = isShift();
    // Each notch is counted off towards zero, so a later reader of the same counter finds nothing
    // left.
    for (; m_iMouseWheel > 0; --m_iMouseWheel)
        shift ? downSpeed() : zoomIn(true);
    for (; m_iMouseWheel < 0; ++m_iMouseWheel)
        shift ? upSpeed() : zoomOut(true);
}

// ---------------------------------------------------------------- pause and game speed

void MainCanvas::changeStop() {
    // Other values are the holds of open menus and panels: not the player's to lift.
    if (m_sba[kPause] == 0) {
        m_sba[kPause] = 1;
        putMsg("停止", 500);
    } else if (m_sba[kPause] == 1) {
        m_sba[kPause] = 0;
        putMsg("再開", 500);
    }
    m_bRepaint = true;
}

void MainCanvas::upSpeed() {
    if (m_sba[kGameSpeed] >= words::kSpeedMax) return;
    ++m_sba[kGameSpeed];
    J_String s = "ゲームスピード:";
    s += static_cast<int>(m_sba[kGameSpeed]);
    putMsg(s, 500);
    m_bRepaint = true;
}

void MainCanvas::downSpeed() {
    if (m_sba[kGameSpeed] <= words::kSpeedMin) return;
    --m_sba[kGameSpeed];
    J_String s = "ゲームスピード:";
    s += static_cast<int>(m_sba[kGameSpeed]);
    putMsg(s, 500);
    m_bRepaint = true;
}

// ---------------------------------------------------------------- function keys

void MainCanvas::checkFunctionKey(int ms) {
    const bool shift = isShift();
    // Kept in a local because the call consumes the press, while two places below need the answer:
    // with shift it toggles the pause, without it change3D runs.
    const bool middle = takeMiddleButton();
    if (isKeyPress(digit(1)) || (middle && shift)) changeStop();
    if (isKeyPress(digit(2))) downSpeed();
    if (isKeyPress(digit(3))) upSpeed();
    if (isKeyPressOrRepeat(digit(4))) zoomIn(false);
    if (isKeyPressOrRepeat(digit(5))) zoomOut(false);
    useWheel();
    if (!m_bRailTyp) {
        if (isKeyPressOrRepeat(kKeyAsterisk)) m_iVA += 100;
        if (isKeyPressOrRepeat(kKeyPound)) m_iVA = std::max(m_iVA - 100, 100);
    }

    // There is no return here: the drive block or the heading keys below still run in the same
    // call.
    if (m_iTrainView > 0 || m_bTravelerView) {
        if (isKeyPressOrRepeat(kKeyUp)) ++m_iVV;
        if (isKeyPressOrRepeat(kKeyDown)) m_iVV = std::max(m_iVV - 1, 2);
        if (isKeyPressOrRepeat(kKeyLeft)) --m_iVH;
        if (isKeyPressOrRepeat(kKeyRight)) ++m_iVH;
        if (isKeyPressOrRepeat(digit(8))) m_iVR = oneTurn(m_iVR + 1);
        if (isKeyPressOrRepeat(digit(9))) m_iVR = oneTurn(m_iVR - 1);
        m_bRepaint = true;
    }

    if (m_bDrive) {
        // The clamps keep both shift counts in range. Time scale 3 gives k = 4 and a lock of 8000;
        // 50 ms at game speed 8 gives t = 50 * 128 = 6400.
        const int k = 1 << (std::clamp<int>(m_sba[kTimeScale], 1, 6) - 1);
        const int64_t t = int64_t{ms} << (std::clamp<int>(m_sba[kGameSpeed], 1, 16) - 1);
        const int lock = k * 2000;
        // The top speed has no limit of its own; it saturates rather than wrap.
        if (isKeyPressOrRepeat(kKeyUp)) m_iDriveMaxSpeed = saturate(m_iDriveMaxSpeed + t);
        if (isKeyPressOrRepeat(kKeyDown))
            m_iDriveMaxSpeed = saturate(std::max<int64_t>(m_iDriveMaxSpeed - t, 0));
        if (isKeyHeld(kKeyLeft)) {
            m_iDriveHandle = saturate(std::min<int64_t>(m_iDriveHandle + 2 * t, lock));
        } else if (isKeyHeld(kKeyRight)) {
            m_iDriveHandle = saturate(std::max<int64_t>(m_iDriveHandle - 2 * t, -lock));
        } else {
            // Capping the step at the distance from centre makes the handle stop at 0 instead of
            // swinging past it: at -300 with t = 6400, back is 300.
            const int64_t back = std::min<int64_t>(t, std::abs(int64_t{m_iDriveHandle}));
            m_iDriveHandle =
                saturate(m_iDriveHandle > 0 ? m_iDriveHandle - back : m_iDriveHandle + back);
        }
        // Full lock slows the train, but only down to k * 100; a train already slower keeps its
        // speed.
        if (std::abs(m_iDriveHandle) == lock && m_iDriveSpeed > k * 100)
            m_iDriveSpeed = saturate(std::max<int64_t>(m_iDriveSpeed - t, k * 100));
        if (isKeyPressOrRepeat(digit(8))) m_iVR = oneTurn(m_iVR + 1);
        if (isKeyPressOrRepeat(digit(9))) m_iVR = oneTurn(m_iVR - 1);
        // The brake works at four times the rate of t and, unlike the lock above, can bring the
        // train to 0.
        if (isKeyHeld(kKeySelect))
            m_iDriveSpeed = saturate(std::max<int64_t>(m_iDriveSpeed - 4 * t, 0));
        m_bRepaint = true;
        return;
    }

    const int r = m_sba[kViewMode] == 2 ? 45 : 1;
    if (isKeyPressOrRepeat(digit(8))) {
        // The step is at most 45, so one correction is enough to stay in 0 to 359: 315 + 45 = 360
        // becomes 0.
        m_swa[kHeading] = static_cast<int16_t>(m_swa[kHeading] + r);
        if (m_swa[kHeading] >= 360) m_swa[kHeading] = static_cast<int16_t>(m_swa[kHeading] - 360);
        m_bRepaint = true;
    }
    if (isKeyPressOrRepeat(digit(9))) {
        m_swa[kHeading] = static_cast<int16_t>(m_swa[kHeading] - r);
        if (m_swa[kHeading] < 0) m_swa[kHeading] = static_cast<int16_t>(m_swa[kHeading] + 360);
        m_bRepaint = true;
    }
    if (isKeyPress(digit(6)) || (middle && !shift)) change3D();
}
