/*
 * Runs the game as a state machine driven by wm_timer: after boot, states 2 to 13 are the title,
 * login and menu screens, 14 builds a game, 15 plays it, and 16 to 19 deal with a cleared stage
 * and the ranking. A tick either prepares a repaint or, once enough time has passed, scans the
 * keys and runs frameBody for the current state. Drawing follows in paint, which goes by the same
 * state number, with m_bRepaint and m_bWaitingPaint keeping the two in step. The constructor ties
 * the static map, town, rail and passenger code to this instance through hooks.
 */
#include "app/MainCanvas.h"

#include "app/Checksum.h"
#include "app/ToolkitGallery.h"

#include "passengers/Traveler.h"
#include "platform/Clock.h"
#include "platform/HostWindow.h"
#include "platform/MessageBox.h"
#include "rail/StBuild.h"
#include "rail/Station.h"
#include "runtime/Sub.h"
#include "ui/IApplication.h"
#include "ui/PkW_Text.h"
#include "ui/PkWnd2.h"
#include "world/Map.h"

#include <algorithm>
#include <new>

int MainCanvas::m_iaKA[kGameKeys] = {};
int8_t MainCanvas::m_sbaKey[kGameKeys] = {};
int16_t MainCanvas::m_swaKey[kGameKeys] = {};
int MainCanvas::m_b2IME = 0;
J_String MainCanvas::m_sIME;
MainCanvas::ProgressPaint MainCanvas::s_progressPaint = nullptr;
bool MainCanvas::s_bGallery = false;
MainCanvas* MainCanvas::s_instance = nullptr;

namespace {

// Map building reports each finished part; the screen shows it, about 30 times a second.
void mapProgress(int idx) {
    MainCanvas* mc = MainCanvas::s_instance;
    if (!mc) return;
    mc->m_iIdx = idx;
    // Kept between calls and between games. The index above is stored on every call, so a report
    // that comes too soon to be drawn still shows in the next picture.
    static double last = 0;
    const double now = Clock::realMs();
    if (now - last >= 33) {
        last = now;
        mc->paintProgress();
    }
}

// Town growth reads the stations' traffic and development potential.
int stationSize() {
    return Station::size();
}
bool getStation(int st, MainCanvasCity::Site& s) {
    if (!Station::isValid(st)) return false;
    const size_t i = static_cast<size_t>(st);
    // The last two members are addresses inside the station arrays, so whoever receives the site
    // works on the stored figures themselves.
    s = {Station::m_y[i], Station::m_x[i], Station::m_PLM[i], &Station::m_PDH[i],
         &Station::m_PDO[i]};
    return true;
}
int stBuildSize() {
    return StBuild::size();
}
bool getStBuild(int sb, int& st, int& my, int& mx) {
    // A false result leaves st, my and mx untouched, so the caller must not read them.
    if (!StBuild::isValid(sb)) return false;
    const size_t i = static_cast<size_t>(sb);
    st = StBuild::m_st[i];
    my = StBuild::m_my[i];
    mx = StBuild::m_mx[i];
    return true;
}

// Static code reaches the controller through s_instance here and in the hooks below; with no
// controller alive the call does nothing.
void buildMessage(const J_String& text, int t) {
    if (MainCanvas::s_instance) MainCanvas::s_instance->putMsg(text, t);
}
void buildRepaint() {
    if (MainCanvas::s_instance) MainCanvas::s_instance->m_bRepaint = true;
}

void bookFare(int64_t fare) {
    if (MainCanvas::s_instance) MainCanvas::s_instance->addFare(fare);
}

void starterRailway(const MainCanvasGen::RailPlan& plan) {
    if (MainCanvas::s_instance) MainCanvas::s_instance->layStarterRailway(plan);
}

bool emptyLandMode() {
    MainCanvas* mc = MainCanvas::s_instance;
    // Read from the menu's cursor at the moment of the call, so the position chosen there has to
    // stand until the map is built.
    return mc && PkWnd2::m_ia2Pos[mc->m_iWndTitleHajime] == 2;
}

} // namespace

namespace {
// As the value of m_iCmdNow it means the save question is up; wm_destroy tests it to let the
// second request through.
constexpr int kCmdSaveQuestion = 7010;
} // namespace

// ---------------------------------------------------------------- construction

MainCanvas::MainCanvas() {
    // The hooks installed below find the controller through this pointer.
    s_instance = this;
    MainCanvasGen::s_progress = mapProgress;
    MainCanvasGen::s_emptyLand = emptyLandMode;
    MainCanvasGen::s_starterRailway = starterRailway;
    MainCanvasCity::s_stationSize = stationSize;
    MainCanvasCity::s_getStation = getStation;
    MainCanvasCity::s_stBuildSize = stBuildSize;
    MainCanvasCity::s_getStBuild = getStBuild;
    MainCanvasWorld::m_pfnSetMapIdxRail = &MainCanvasRail::setMapIdxRail;
    MainCanvasBuild::m_pEconomy = this;
    MainCanvasBuild::m_pfnPutMsg = buildMessage;
    MainCanvasBuild::m_pfnRepaint = buildRepaint;
    MainCanvasMap::m_pfnGesturePreview = &MainCanvas::gesturePreview;
    // Hands out addresses of this object's own members, which is why the destructor has to unbind
    // them.
    MainCanvasMap::bindFollow(&m_iTrainIdx, &m_iIdx, &m_lMCZ, &m_bCursorR);
    MainCanvasPassenger::m_pfnPutMsg = buildMessage;
    MainCanvasPassenger::m_pfnAddFare = bookFare;
    MainCanvasMove::s_takeTrain = &MainCanvasPassenger::takeTrain;
    MainCanvasMove::s_trainGetOff = &MainCanvasPassenger::trainGetOff;
    MainCanvasMove::s_travelerAdvance = &Traveler::advance;
    MainCanvasMove::s_setTrainNonPlacement = &Traveler::setTrainNonPlacement;
    MainCanvasBuild::m_pfnRemoveStationTravelers = &Traveler::remove_Station;
    PkWnd2::init();
    Sub::create(m_sba, m_swa, m_sdwa, m_la);
    bindClientSize(&Frame::m_iSizeY, &Frame::m_iSizeX);
    Map::init(0, 0, 100, 100);
    BuyTrainClr.assign(47, 0);
    // Fifteen bytes each, the same as the column count that setCursorNameField pads to.
    LoginID.assign(15, 0);
    LoginPass.assign(15, 0);
    words::setDefaults(m_sba, m_swa);
}

MainCanvas::~MainCanvas() {
    // Hooks are cleared only while this is the current instance, so the ones set by a later
    // controller survive. The town hooks stay set because they read only the static station
    // stores.
    if (s_instance == this) {
        s_instance = nullptr;
        MainCanvasGen::s_progress = nullptr;
        MainCanvasGen::s_emptyLand = nullptr;
        MainCanvasGen::s_starterRailway = nullptr;
        MainCanvasBuild::m_pEconomy = nullptr;
        MainCanvasBuild::m_pfnPutMsg = nullptr;
        MainCanvasBuild::m_pfnRepaint = nullptr;
        MainCanvasMap::m_pfnGesturePreview = nullptr;
        MainCanvasMap::bindFollow(nullptr, nullptr, nullptr, nullptr);
        MainCanvasPassenger::m_pfnPutMsg = nullptr;
        MainCanvasPassenger::m_pfnAddFare = nullptr;
    }
    // paint leaves the static window code pointing at this object's m_tug, which is about to go.
    if (PkWnd::m_tug == &m_tug) PkWnd::setGrph(nullptr);
    Sub::release(m_sba);
}

void MainCanvas::setStartFile(const J_String& csv, const J_String& dxf, const J_String& xml) {
    m_sCSV = csv;
    m_sDXF = dxf;
    m_sXML = xml;
    // An XML name alone switches to the viewer: WndProc then ignores the keys and wm_timer runs
    // viewerMouse.
    m_b3DView = xml.length() > 0;
}

void MainCanvas::boot() {
    if (!initFont()) {
        m_iState = 0; // no client size yet: try again next tick
        return;
    }
    initKey();
    if (s_bGallery) {
        m_gallery = std::make_unique<ToolkitGallery>();
        m_gallery->create();
    } else {
        setScreen();
    }
    // Comes after the gallery or the screens have been created, since it lays out those windows.
    wm_size();
    // Yields 1 to 32768, so the value is never zero.
    RND_type = static_cast<int32_t>(Clock::timeGetTime() & 32767) + 1;
    loadGame(0, 0);
    words::setBootDisplay(m_sba);
    m_bPutDateTime = true;
    m_iState = 2;
    if (!m_gallery) PkWnd2::startCmd(m_iWndTitleMenu);
    m_bRepaint = true;
    m_bPaint = false;
    // Restarts the frame clock, so the time spent loading does not count as elapsed game time in
    // the first frame.
    m_dwCount = Clock::timeGetTime();
}

// ---------------------------------------------------------------- game keys

void MainCanvas::initKey() {
    // Key 5 has two bits and m_scanKey accepts either, so the bits of key 8 (0x200000) and key 10
    // (1) raise it as well.
    const int masks[10] = {0x20000,  0x80000, 0x10000, 0x40000,  0x100000,
                           0x200001, 0x400,   0x800,   0x200000, 0x400000};
    for (int k = 0; k < 10; ++k)
        m_iaKA[k] = masks[k];
    // The remaining keys take single bits from the bottom up: key 10 gets 1, key 12 gets 4.
    for (int k = 10; k < kGameKeys; ++k)
        m_iaKA[k] = 1 << (k - 10);
}

// Turns the keypad bits into one event per key: 1 for a fresh press, 2 for a repeat, 0 for nothing
// new. m_swaKey holds the milliseconds a key has been down, or as a negative number how long it
// has been up. Since a held key reads 0 between repeats, a 0 does not prove that it was released.
int MainCanvas::m_scanKey(int ms) {
    const int state = getKeypadState();
    for (int k = 0; k < kGameKeys; ++k) {
        int held = m_swaKey[k];
        if ((state & m_iaKA[k]) == 0) {
            held = held > 0 ? 0 : std::max(-32768, held - ms);
            m_sbaKey[k] = 0;
        } else if (m_sbaKey[k] == 0 && held <= 0) {
            m_sbaKey[k] = 1;
            held = ms;
        } else {
            held += ms;
            if (held < 192) {
                m_sbaKey[k] = 0;
            } else {
                m_sbaKey[k] = 2;
                // Falling back to 160 makes later repeats come every 32 ms. With 16 ms scans the
                // first repeat is on the twelfth scan (192), then on every second one.
                held = 160;
            }
        }
        m_swaKey[k] = static_cast<int16_t>(std::clamp(held, -32768, 32767));
    }
    return state;
}

// ---------------------------------------------------------------- the tick

void MainCanvas::wm_timer() {
    try {
        // m_b2IME runs 1 (entry asked for), 2 (box open, ticks stopped), 3 (text delivered by
        // processIMEEvent). Ticks resume at 3, but paint keeps the last picture until the value is
        // 0 again.
        if (m_b2IME == 1) {
            m_scanKey(1);
            // Both event values, 1 and 2, have a bit in this mask, so the box does not open on a
            // scan where key 4 reports a press or a repeat.
            if ((m_sbaKey[4] & 3) == 0) {
                m_b2IME = 2;
                imeOn(J_String(m_sIME), 0, 1);
            }
            return;
        }
        if (m_b2IME == 2) return;
        if (m_iState == 0) {
            // Set before boot runs, so a tick that arrives during loading takes the branch below,
            // which only repaints, and does not boot twice.
            m_iState = 1;
            boot();
            return;
        }
        if (m_iState == 1) {
            if (m_bRepaint) {
                m_bRepaint = false;
                repaint();
            }
            return;
        }
        if (m_sbaKey[9] == 1) {
            // Marks the press as used; otherwise the ticks that return before the next scan would
            // ask again each time.
            m_sbaKey[9] = 2;
            wm_destroy();
        }
        // Without a forced frame, pending drawing comes first: the tick ends while a picture is
        // awaited or has just been requested. Input sets the flag so that it is handled without
        // that wait.
        if (!m_bForceNextFrame) {
            if (m_bRenewPutArea && !renewPutArea()) return;
            if (m_bWaitingPaint) return;
            if (m_bRepaint) {
                prePaint();
                return;
            }
        }
        if (m_b3DView) viewerMouse();
        // A frame is already running further up the call stack, for example when the window is
        // pumped during a long build.
        if (m_bWM_TIMER) return;

        const uint32_t now = Clock::timeGetTime();
        // Unsigned subtraction followed by the signed cast stays right when the millisecond
        // counter wraps around.
        const int elapsed = static_cast<int32_t>(now - m_dwCount);
        int ft;
        if (m_bForceNextFrame) {
            ft = std::max(elapsed, 1);
        } else {
            const int p = std::max<int>(m_sba[kFramePeriod], 1);
            if (elapsed < p - 1) return;
            // Whole periods only, the rest staying for the next tick: with p at 16, 50 ms gives 48
            // and leaves 2. A tick one millisecond early (15) rounds to 0 and is raised to 16.
            ft = std::max(elapsed / p * p, p);
        }
        m_bForceNextFrame = false;
        // The clock takes the full time before ft is capped at 1000 below, so after a long stall
        // the excess is dropped and not played back.
        m_dwCount += static_cast<uint32_t>(ft);
        m_bWM_TIMER = true;
        m_iWaitPassenger -= ft;
        ft = std::min(ft, 1000);
        m_scanKey(ft);
        frameBody(ft);
        m_bWM_TIMER = false;
    } catch (const std::bad_alloc&) {
        outOfMemory();
    }
}

void MainCanvas::frameBody(int ft) {
    // Only a positive time runs down. paintState shows the message for any nonzero value, so a
    // negative one stays up until something else clears it.
    if (m_iMsgWait > 0) {
        m_iMsgWait -= ft;
        if (m_iMsgWait <= 0) {
            m_iMsgWait = 0;
            m_bRepaint = true;
        }
    }
    if (m_iAccountWait > 0) {
        m_iAccountWait -= ft;
        // At speed 16 the wait is cut to nothing, so the account opens on one frame and closes on
        // the next in place of staying 20 seconds.
        if (m_sba[kGameSpeed] == 16) m_iAccountWait = 0;
        if (m_iAccountWait <= 0) {
            if (m_bAccount) {
                m_bAccount = false;
                m_bCStatus = false;
            } else {
                m_bAccount = true;
                m_iAccountWait = 20000;
            }
            m_bRepaint = true;
        }
    }

    // The gallery replaces every state while it exists. States 6, 8, 9 and 18 do their work in a
    // frame of their own, after the screen before them had its chance to be drawn.
    switch (m_gallery ? -1 : m_iState) {
    case -1:
        m_gallery->frame(m_btaKey, m_iMouseX, m_iMouseY, m_iMouseL);
        m_bRepaint = true;
        break;
    case 2:
        stateTitle();
        break;
    case 3:
        stateMode();
        break;
    case 4:
        stateSonotaA();
        break;
    case 5:
        stateLogin();
        break;
    case 6:
        // One attempt per visit: whatever the result, the login is stored and state 5 takes over
        // again with the message showing.
        if (auth()) {
            putMsg("ログインしました", -1);
        } else {
            putMsg("ID又はPASSが違います", -1);
            yesNoHighlight(true);
        }
        saveStat();
        m_iState = 5;
        m_bRepaint = true;
        break;
    case 7:
        stateSonotaB();
        break;
    case 8:
        loadGame(1, 0);
        saveGame(1);
        m_iMsgWait = 0;
        m_iState = 7;
        m_bRepaint = true;
        break;
    case 9:
        if (loadGame(1, 1)) {
            saveGame(0);
            m_iMsgWait = 0;
        } else {
            putMsg("受信できませんでした", -1);
        }
        m_iState = 7;
        m_bRepaint = true;
        break;
    case 10:
        stateStageList();
        break;
    case 11:
        stateMeshSize();
        break;
    case 12:
        stateMapSize();
        break;
    case 13:
        stateTimeScale();
        break;
    case 14:
        startGame(0);
        m_bRepaint = true;
        break;
    case 15:
        statePlay(ft);
        break;
    case 16:
        stateStageCleared();
        break;
    case 17:
        stateRankEntry();
        break;
    case 18:
        sendRank();
        break;
    case 19:
        stateRankResult();
        break;
    default:
        break;
    }

    // tail
    if (m_iMouseL == 1) {
        // The value is 1 only in the frame that first sees the press, so this stores the pointer
        // and view centre as the fixed start of a drag. It must run before the ageing below.
        m_iMouseLY = m_iMouseY;
        m_iMouseLX = m_iMouseX;
        m_iMouseLRCY = m_sdwa[kViewCentreY];
        m_iMouseLRCX = m_sdwa[kViewCentreX];
        m_lMouseLMY = m_la[kCursorFineY];
        m_lMouseLMX = m_la[kCursorFineX];
        m_lMouseLMCY = m_la[kViewCentreFineY];
        m_lMouseLMCX = m_la[kViewCentreFineX];
    }
    // Ages a button by the frame time: with 16 ms frames a press reads 1, 17, 33 and so on up to
    // 4096, a release the same in negative numbers. Zero stays zero, so 1 and -1 are seen by a
    // single frame.
    auto away = [ft](int& v) {
        if (v > 0 && v < 4096)
            v = std::min(v + ft, 4096);
        else if (v < 0 && v > -4096)
            v = std::max(v - ft, -4096);
    };
    away(m_iMouseL);
    away(m_iMouseR);
    // While the left button is held the flag keeps its value if a cursor is active; it turns true
    // only once the button is up.
    if (!m_b3DView) {
        if (!m_bCursorM && !m_bCursorR)
            m_bCursorMap = false;
        else if (m_iMouseL <= 0)
            m_bCursorMap = true;
    }
    // The release has just been aged below -1, so the state handler above has already seen both it
    // and the click flag.
    if (m_iMouseL < -1) m_bMouseClick = false;
    if (m_bRepaint && !m_bPaint) prePaint();
}

void MainCanvas::viewerMouse() {
    if (m_iMouseL == -1) {
        m_iMouseL = 0;
        // A mesh size of zero would divide by zero. With size 10 and 256 columns, y 57 and x 123
        // give row 5, column 12 and index 1292.
        const int ms = std::max<int>(m_swa[kMeshSize], 1);
        const int64_t idx =
            int64_t(m_sdwa[kTrackCursorY] / ms) * Map::m_mx + m_sdwa[kTrackCursorX] / ms;
        // The table stores object numbers plus one, so an empty cell, 0, becomes -1 for no
        // selection.
        if (idx >= 0 && idx < static_cast<int64_t>(m_swa3DView.size()))
            m_i3DView = m_swa3DView[static_cast<size_t>(idx)] - 1;
    } else if (m_iMouseL == 1) {
        // Moving past 1 here, before frameBody runs, keeps its tail from recording a drag start in
        // the viewer.
        m_iMouseL = 2;
    }
    if (m_iMouseR == -1) {
        m_iMouseR = 0;
        // A right release switches between modes 3 and 4; entering 3 also sets the heading to 225.
        if (m_sba[kViewMode] == 3) {
            m_sba[kViewMode] = 4;
            m_bCursorMap = false;
        } else {
            m_sba[kViewMode] = 3;
            m_swa[kHeading] = 225;
            m_bCursorMap = true;
        }
    }
    // Zooming follows the map view; until then the wheel notches are only consumed.
    if (m_iMouseWheel != 0 && !isShift()) {
        m_iMouseWheel = 0;
        m_bRepaint = true;
    }
}

void MainCanvas::outOfMemory() {
    showMessageBox(
        "メモリが足りませんよ～\n一度アプリを終了して下さいませ\nこのまま続行しないでね");
    // The busy flag stays up so no frame runs again; the program then ends instead of
    // sitting frozen behind the message.
    m_bWM_TIMER = true;
    m_bOutOfMemory = true;
    if (m_hWnd) m_hWnd->destroy();
}

// ---------------------------------------------------------------- paint

void MainCanvas::prePaint() {
    // Cleared first, so a request raised while the map is being prepared is kept for a later tick.
    m_bRepaint = false;
    if (m_iState != 15) {
        repaint();
        return;
    }
    if (!prePaintMap()) return;
    // Set before repaint so that a paint carried out within that call can clear it; until paint
    // does, unforced ticks do not advance.
    m_bWaitingPaint = true;
    repaint();
}

void MainCanvas::paint(Graphics& g) {
    if (m_iState < 2) return;
    if (m_b2IME != 0) {
        // The entry box shows over the last picture.
        m_bWaitingPaint = false;
        if (&g == &m_g && m_g.m_hDCO && m_g.m_hDCC) {
            g.lock();
            g.unlock(true);
        }
        return;
    }
    if (m_bPaint || m_bNextFrame) {
        // A picture is being drawn or the next frame is pending, so the request is kept for a
        // later tick and not lost.
        m_bRepaint = true;
        return;
    }
    m_bPaint = true;
    m_bRepaint = false;
    const uint32_t now = Clock::timeGetTime();
    // Follows the clock in steps of at most 16 ms and jumps when still more than 32 behind: from
    // 1000, a paint at 1020 gives 1016, one at 1060 gives 1060.
    m_dwLastRefresh += std::min<uint32_t>(now - m_dwLastRefresh, 16);
    if (now - m_dwLastRefresh > 32) m_dwLastRefresh = now;

    g.lock();
    m_tug.m_g = &g;
    PkWnd::setGrph(&m_tug);
    m_tug.setFont(getDJFont());
    if (m_gallery)
        m_gallery->paint(g, m_fontM, m_fontS, m_fontT);
    else
        paintState();
    g.unlock(true);
    m_dwPaintTime = Clock::timeGetTime();
    m_bPaint = false;
    m_bWaitingPaint = false;
}

void MainCanvas::paintProgress() {
    if (s_progressPaint) s_progressPaint();
}

void MainCanvas::paintTitleBackdrop() {
    PkWnd2::put(m_iWndBG);
    // The size menus reach down to the caption line; it stands aside while they are open.
    const int caption = PkWnd::getText(m_iWndTitleBG, 1);
    if (m_iState >= 10 && m_iState <= 13 && caption >= 0) {
        const J_String text = PkW_Text::m_sa[caption];
        // The text lives in a shared table, so it is blanked only for this one draw and put back
        // straight after.
        PkW_Text::m_sa[caption] = J_String();
        PkWnd2::put(m_iWndTitleBG);
        PkW_Text::m_sa[caption] = text;
        return;
    }
    PkWnd2::put(m_iWndTitleBG);
}

void MainCanvas::paintState() {
    const bool msg = m_iMsgWait != 0;
    switch (m_iState) {
    case 2:
        paintTitleBackdrop();
        PkWnd2::put(m_iWndTitleMenu);
        break;
    case 3:
        paintTitleBackdrop();
        PkWnd2::put(m_iWndTitleHajime);
        break;
    case 4:
        paintTitleBackdrop();
        PkWnd2::put(m_iWndTitleSonotaA);
        break;
    case 5:
    case 6:
        paintTitleBackdrop();
        paintLoginFields();
        PkWnd2::put(m_iWndTitleLogin);
        if (m_iState == 5) {
            // The same window serves login and play, so its height is set before every draw.
            PkWnd::setY(m_iWndYesNo, m_iSizeY * 3 / 5);
            PkWnd2::put(m_iWndYesNo);
        }
        break;
    case 7:
        paintTitleBackdrop();
        PkWnd2::put(m_iWndTitleSonotaB);
        break;
    case 8:
    case 9:
        m_tug.setColor(0x000000);
        m_tug.m_g->fillRect(0, 0, m_iSizeX, m_iSizeY);
        break;
    case 10:
        paintTitleBackdrop();
        PkWnd2::put(m_iWndChoice);
        break;
    case 11:
        paintTitleBackdrop();
        PkWnd2::put(m_iWndTitleChoMeshSize);
        break;
    case 12:
        paintTitleBackdrop();
        PkWnd2::put(m_iWndTitleChoMapSize);
        break;
    case 13:
        paintTitleBackdrop();
        PkWnd2::put(m_iWndTitleChoTimeScale);
        break;
    case 14: {
        m_tug.setColor(0x000000);
        m_tug.m_g->fillRect(0, 0, m_iSizeX, m_iSizeY);
        J_String t;
        // m_iIdx carries two counters: zero or more counts map parts, a negative value counts
        // scenario steps, so -5 reads as 5/32.
        if (m_iIdx >= 0) {
            t = "MAP生成中 ";
            t += m_iIdx;
            t += "/";
            // The map is counted in parts of 128 by 128 meshes: 256 rows and 256 columns give 2 *
            // 256 / 128 = 4.
            t += (m_swa[kMapRows] / 128 * m_swa[kMapCols]) / 128;
        } else {
            t = "ｼﾅﾘｵ生成中 ";
            t += -m_iIdx;
            t += "/32";
        }
        PkWnd::setString(m_iWndMsg, 0, t);
        PkWnd2::put(m_iWndMsg);
        // Leaves early because the message window already carries the progress text here.
        return;
    }
    case 15:
        paintPlay();
        break;
    case 16:
        paintPlay();
        break;
    case 17:
    case 18:
        PkWnd2::put(m_iWndEntryMain);
        PkWnd2::put(m_iWndEntryCmd);
        break;
    case 19:
        PkWnd2::put(m_iWndRankResultMain);
        break;
    default:
        break;
    }
    if (msg && m_iState != 14) PkWnd2::put(m_iWndMsg);
    if (m_iState == 15 && m_bYesNo) {
        PkWnd::setY(m_iWndYesNo, m_iSizeY * 3 / 5);
        PkWnd2::put(m_iWndYesNo);
    }
}

void MainCanvas::paintLoginFields() {
    setCursorNameField(4, LoginID, false);
    setCursorNameField(5, LoginPass, true);
}

// A field's highlight is a box as wide as its text: the text is padded with blanks to the
// field's 15 columns, so that the cursor shows on a short or empty field too.
void MainCanvas::setCursorNameField(int item, const std::vector<int8_t>& value, bool masked) {
    constexpr int kColumns = 15;
    const J_String text = masked ? toAsterString(value, kColumns) : toString(value);
    std::vector<int8_t> b = text.getBytes();
    // Only shorter text is padded; the length is in bytes, so text that already fills 15 stays as
    // it is.
    if (b.size() < size_t{kColumns}) b.resize(size_t{kColumns}, ' ');
    PkWnd::setString(m_iWndTitleLogin, item, J_String::fromBytes(b.data(), b.size()));
}

// The play screen in its layers; the panels of trains, stations and accounts join as their
// parts of the game arrive.
void MainCanvas::paintPlay() {
    putMap(m_tug, getDJFontSmall());
    if ((m_bPutDateTime && m_iPutChar < 2) || m_iState == 16) {
        PkWnd2::put(m_iWndDate);
        PkWnd2::put(m_iWndTime);
    }
    // A cleared stage shows just the map with date and time, whatever the display settings are.
    if (m_iState == 16) return;
    // Level 4 stands in row 1; masking alone would make it 0 and put the fund window below the
    // bottom edge.
    const int level = m_sba[kPanelLevel] == 4 ? 1 : (m_sba[kPanelLevel] & 3);
    // A font size of 12 gives rows of 26 pixels. The cost window sits one row above the fund
    // window's place, so the two never overlap.
    const int rowStep = getFontSize() * 13 / 6;
    if (m_sba[kPanelLevel] != 0 && m_iPutChar < 2) {
        PkWnd::setY(m_iWndFund, m_iSizeY - rowStep * level);
        PkWnd2::put(m_iWndFund);
    }
    if (m_bCursorM)
        putCursorM(m_tug, m_iWndCoordinateM);
    else if (m_bCursorR)
        putCursorR(m_tug, m_iWndCoordinateR, m_iWndCoordinateH, m_sqwCost);
    else if (m_iFY != -1)
        putRailPreview(m_tug);
    if (m_bRailTyp) {
        putRailTyp(m_iWndRailTyp, m_iRailSpd);
        PkWnd2::put(m_iWndRailTyp);
    }
    if (m_bCCost) {
        PkWnd::setY(m_iWndCost, m_iSizeY - rowStep * (level + 1));
        PkWnd2::put(m_iWndCost);
    }
    if (m_iArrowY != kNoArrow) drawArrow(m_tug);
}

// ---------------------------------------------------------------- size and close

void MainCanvas::wm_size() {
    if (m_gallery) {
        m_gallery->layout();
        m_bRepaint = true;
        return;
    }
    PkWnd2::_wm_size(m_iSizeY, m_iSizeX, getFontSize());
    // Reads the current font, so initFont has to run first, as both boot and the Size message
    // arrange.
    const int fm = m_fontM.getHeight();
    PkWnd2::_wm_size_main(m_iWndDiaM, fm);
    PkWnd2::_wm_size_main(m_iWndDiaTime, fm);
    PkWnd2::setTextFont(m_iWndDiaM, fm);
    PkWnd2::setTextFont(m_iWndDiaTime, fm);
    m_bRepaint = true;
}

// True means closing may go ahead. During play the first call drops the command and cursor in
// hand, puts up the save question and returns false; a call made while that question is still the
// current command returns true.
bool MainCanvas::wm_destroy() {
    if (m_iState != 15 || m_iCmdNow == kCmdSaveQuestion) return true;
    if (m_sba[kViewMode] == 0) m_sba[kViewMode] = 1;
    m_bCmd = false;
    m_bCursorM = false;
    m_bCursorR = true;
    m_iFY = -1;
    m_iCmdNow = kCmdSaveQuestion;
    putMsg(" 保存しますか？", -1);
    startWndYesNo();
    m_bRepaint = true;
    return false;
}

uint64_t MainCanvas::getStateChecksum() {
    return stateChecksum(*this);
}

void MainCanvas::processIMEEvent(const char* text) {
    // Text first, then the state: once m_b2IME is 3 the ticks run again and the text has to be
    // there.
    m_sIME = J_String(text);
    m_b2IME = 3;
}
