// The title, setup and ranking screens, and the start of a game.
#include "app/MainCanvas.h"

#include "platform/Clock.h"
#include "platform/HostWindow.h"
#include "runtime/MsgText.h"
#include "runtime/Sub.h"
#include "trains/Train.h"
#include "trains/Train_rs.h"
#include "ui/IApplication.h"
#include "ui/PkWnd2.h"
#include "world/Crossing.h"
#include "world/Map.h"
#include "world/RoadExtend.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int64_t kNewGameClock = 7808400000LL; // year 1, 1 April, 09:00
constexpr int64_t kStageLeadIn = 2764800000LL;  // 32 days
constexpr int64_t kDayMs = 86400000LL;
constexpr int kCmdSaveQuestion = 7010;

// The site's address is a setting (SENTO_SERVER); our own site server listens here by default.
void openSitePage(const char* page) {
    const char* base = std::getenv("SENTO_SERVER");
    J_String url(base && *base ? base : "http://localhost:8080");
    if (url.length() > 0 && url.charAt(url.length() - 1) != '/') url += "/";
    url += page;
    IApplication::getCurrentApp()->launch(IApplication::LAUNCH_BROWSER, &url);
}

// The cursor item of a title menu highlighted, and no other. A highlight is a swap of the
// item's colours, so two swaps in a row would undo it; this holds however the menu was left.
void highlightCursorItem(int wnd) {
    for (int i = 0; i < PkWnd::getTextCount(wnd); ++i) {
        const bool on = i == PkWnd2::m_ia2Pos[wnd];
        PkWnd::setTextFC(wnd, i, on ? 0x000000 : 0xFFFFFF);
        PkWnd::setTextBC(wnd, i, on ? 0xFFFFFF : 0x000000);
    }
}

} // namespace

// ---------------------------------------------------------------- state handlers

void MainCanvas::stateTitle() {
    if (m_iMsgWait != 0) {
        if (isDismissingInput()) {
            m_iMsgWait = 0;
            highlightCursorItem(m_iWndTitleMenu);
            m_bRepaint = true;
        }
        return;
    }
    switch (checkWndKey(m_iWndTitleMenu, false)) {
    case 1:
        m_iState = 3;
        m_sba[kTimeScale] = 6;
        PkWnd2::endCmd(m_iWndTitleMenu);
        PkWnd2::startCmd(m_iWndTitleHajime);
        m_bRepaint = true;
        break;
    case 2:
        m_iState = 14;
        PkWnd2::endCmd(m_iWndTitleMenu);
        m_bRepaint = true;
        break;
    case 3:
        m_iState = m_bLogin ? 7 : 4;
        m_bRepaint = true;
        break;
    default:
        break;
    }
}

void MainCanvas::stateMode() {
    const int r = checkWndKey(m_iWndTitleHajime, false);
    if (r < 0) {
        m_iState = 2;
        PkWnd2::endCmd(m_iWndTitleHajime);
        highlightCursorItem(m_iWndTitleMenu);
        m_bRepaint = true;
    } else if (r == 1) {
        if (m_sba[kStageCleared] == 0) {
            startScenario(1);
        } else {
            // The stage list is made directly, without touching m_iaChoiceWnd.
            if (m_iWndChoice != 0) PkWnd2::erase(m_iWndChoice);
            m_iWndChoice = PkWnd2::add(0x2000 + 35, 0x7000 + 21, 0x2000 + 12, 0x2000 + 12, 0);
            if (m_iWndChoice < 0) {
                m_iWndChoice = 0;
                return;
            }
            PkWnd2::setFrame(m_iWndChoice, 0xFFFFFF);
            for (int i = 1; i <= m_sba[kStageCleared] + 1; ++i) {
                J_String row("STAGE ");
                row += i;
                PkWnd2::addTextChoice(m_iWndChoice, row);
            }
            PkWnd2::startCmd(m_iWndChoice);
            m_iState = 10;
        }
        m_bRepaint = true;
    } else if (r == 2 || r == 3) {
        m_sba[kStage] = 0;
        PkWnd2::endCmd(m_iWndTitleHajime);
        PkWnd2::m_ia2Pos[m_iWndTitleChoMeshSize] = 2;
        PkWnd2::startCmd(m_iWndTitleChoMeshSize);
        m_iState = 11;
        m_bRepaint = true;
    }
}

void MainCanvas::stateSonotaA() {
    const int r = checkWndKey(m_iWndTitleSonotaA, false);
    if (r < 0) {
        m_iState = 2;
        m_bRepaint = true;
    } else if (r == 1) {
        loadGame(0, 0);
        m_iState = 5;
        startWndYesNo();
        m_bRepaint = true;
    } else if (r == 2) {
        openSitePage("personal/entry.php");
    } else if (r == 3) {
        openSitePage("personal/");
    }
}

void MainCanvas::stateLogin() {
    if (m_b2IME == 3) {
        std::vector<int8_t>& field = m_iYesNoY == -1 ? LoginPass : LoginID;
        setSByteA(field, 0, 15, m_sIME.trim());
        m_b2IME = 0;
        m_bRepaint = true;
        return;
    }
    if (m_iMsgWait != 0) {
        if (isDismissingInput()) {
            m_iMsgWait = 0;
            if (m_bLogin) {
                m_bYesNo = false;
                m_iState = 7;
            }
            m_bRepaint = true;
        }
        return;
    }
    const int r = checkYesNoKey(m_iWndTitleLogin, false);
    if (r > 0 && (m_iYesNoY == -2 || m_iYesNoY == -1)) {
        m_sIME = toString(m_iYesNoY == -2 ? LoginID : LoginPass);
        m_b2IME = 1;
    } else if (r == 1) {
        putMsg("ログイン中……", -1);
        m_iState = 6;
    } else if (r == 2 || r < 0) {
        m_iState = 4;
        m_bYesNo = false;
    }
    if (r != 0) m_bRepaint = true;
}

void MainCanvas::stateSonotaB() {
    if (m_iMsgWait != 0) {
        if (isDismissingInput()) {
            m_iMsgWait = 0;
            m_bRepaint = true;
        }
        return;
    }
    const int r = checkWndKey(m_iWndTitleSonotaB, false);
    if (r < 0) {
        m_iState = 2;
        m_bRepaint = true;
    } else if (r == 1) {
        putMsg("データ送信中……", -1);
        m_iState = 8;
        m_bRepaint = true;
    } else if (r == 2) {
        putMsg("データ受信中……", -1);
        m_iState = 9;
        m_bRepaint = true;
    } else if (r == 3) {
        openSitePage("personal/");
    }
}

void MainCanvas::stateStageList() {
    const int r = checkWndKey(m_iWndChoice, false);
    if (r == 0) return;
    PkWnd2::erase(m_iWndChoice);
    m_iWndChoice = 0;
    if (r < 0) {
        m_iState = 3;
        m_bRepaint = true;
    } else {
        startScenario(r);
    }
}

void MainCanvas::backToModeMenu(int menu) {
    m_iState = 3;
    PkWnd2::endCmd(menu);
    PkWnd2::startCmd(m_iWndTitleHajime);
    m_bRepaint = true;
}

void MainCanvas::stateMeshSize() {
    const int r = checkWndKey(m_iWndTitleChoMeshSize, false);
    if (r < 0) {
        backToModeMenu(m_iWndTitleChoMeshSize);
    } else if (r > 0) {
        static const int kSizes[5] = {400, 200, 100, 50, 25};
        setMeshSize(kSizes[std::min(r, 5) - 1]);
        PkWnd2::endCmd(m_iWndTitleChoMeshSize);
        PkWnd2::startCmd(m_iWndTitleChoMapSize);
        m_iState = 12;
        m_bRepaint = true;
    }
}

void MainCanvas::stateMapSize() {
    const int r = checkWndKey(m_iWndTitleChoMapSize, false);
    if (r < 0) {
        backToModeMenu(m_iWndTitleChoMapSize);
    } else if (r > 0) {
        const int n = 256 << (std::min(r, 6) - 1);
        setMapSize(n, n);
        PkWnd2::endCmd(m_iWndTitleChoMapSize);
        PkWnd2::startCmd(m_iWndTitleChoTimeScale);
        m_iState = 13;
        m_bRepaint = true;
    }
}

void MainCanvas::stateTimeScale() {
    const int r = checkWndKey(m_iWndTitleChoTimeScale, false);
    if (r < 0) {
        backToModeMenu(m_iWndTitleChoTimeScale);
    } else if (r > 0) {
        m_sba[kTimeScale] = static_cast<int8_t>(7 - std::min(r, 6));
        PkWnd2::endCmd(m_iWndTitleChoTimeScale);
        m_iState = 14;
        m_bRepaint = true;
    }
}

void MainCanvas::stateStageCleared() {
    if (m_iMsgWait != 0) {
        if (isDismissingInput()) {
            m_iMsgWait = 0;
            m_bRepaint = true;
        }
        return;
    }
    PkWnd2::startCmd(m_iWndEntryCmd);
    if (m_sNickName.length() == 0 && LoginID[0] != 0) auth();
    if (m_sNickName.length() > 0) PkWnd::setString(m_iWndEntryMain, 0, m_sNickName);
    m_sIME = J_String();
    m_iState = 17;
    m_bRepaint = true;
}

void MainCanvas::stateRankEntry() {
    if (m_b2IME == 3) {
        PkWnd::setString(m_iWndEntryMain, 1, m_sIME);
        m_b2IME = 0;
        m_bRepaint = true;
        return;
    }
    const int r = checkWndKey(m_iWndEntryCmd, false);
    if (r == 1) {
        m_b2IME = 1;
    } else if (r == 2) {
        PkWnd2::endCmd(m_iWndEntryCmd);
        m_iState = 18;
        m_bRepaint = true;
    } else if (r == 3) {
        PkWnd2::endCmd(m_iWndEntryCmd);
        m_sba[kStage] = 0;
        m_iState = 15;
        m_bRepaint = true;
    }
}

void MainCanvas::stateRankResult() {
    if (!isDismissingInput()) return;
    m_sba[kStage] = static_cast<int8_t>(m_sba[kStage] + 1);
    startGame_main1();
    startGame_main2();
    saveGame(0);
    m_bRepaint = true;
}

// Until the play dispatcher exists, play runs the clock and answers the save question of a
// close request.
void MainCanvas::statePlay(int ft) {
    if (m_iCmdNow != kCmdSaveQuestion || !m_bYesNo) {
        // A message kept until dismissed goes with the next dismissing input.
        if (m_iMsgWait < 0 && isDismissingInput()) {
            m_iMsgWait = 0;
            m_bRepaint = true;
        }
        callNextFrame(ft);
        // A bankrupt company's game ends once its message has been read.
        if (m_iCapitalState == 6 && m_iMsgWait == 0) {
            m_iCmdNow = 0;
            highlightCursorItem(m_iWndTitleMenu);
            m_iState = 2;
            wm_size();
            m_bRepaint = true;
        }
        return;
    }
    const int r = checkYesNoKey(0, false);
    if (r == 0) return;
    m_iMsgWait = 0;
    m_iCmdNow = 0;
    m_bRepaint = true;
    if (r == 1 && !saveGame(0)) {
        // Never end on a game that could not be kept.
        putMsg(MsgText::kSaveFailed, -1);
        return;
    }
    if (r > 0 && !m_bCmd && m_hWnd) m_hWnd->destroy();
}

// ---------------------------------------------------------------- starting a game

void MainCanvas::startScenario(int st) {
    m_sba[kStage] = static_cast<int8_t>(st);
    m_iState = 14;
    PkWnd2::endCmd(m_iWndTitleHajime);
    setMeshSize(100);
    setMapSize(256, 256);
    m_bRepaint = true;
}

void MainCanvas::startGame(int bNet) {
    m_sba[kStarted] = 2;
    m_bCmd = false;
    m_bCRail = false;
    m_bBunkiCmd = false;
    m_bTrain = false;
    m_iTrainC = m_iTrainS = 0;
    m_iBuyTrainS = 0;
    m_iBeforeMonth = 0;
    m_iFY = -1;
    m_iArrowY = 0x7FFFFFFF;
    m_bCursorR = true;
    m_iTrainIdx = -1;
    m_sba[kBalancePeriod] = 0;
    for (int k = kIncomeDay; k <= kExpensePrevYear; ++k)
        m_sdwa[k] = 0;
    m_iRailSpd = 4;
    m_sba[kPause] = 0;

    if (PkWnd2::m_ia2Pos[m_iWndTitleMenu] == 1) {
        if (m_sba[kSaved] == 0) {
            putMsg("データがありません", -1);
            m_iState = 2;
            return;
        }
        if (!loadGame(1, bNet)) {
            m_iState = 2;
            highlightCursorItem(m_iWndTitleMenu);
            m_bRepaint = true;
            return;
        }
        setFund(m_la[kCash]);
    } else {
        startGame_main1();
    }
    startGame_main2();
}

void MainCanvas::startGame_main1() {
    resetRail();
    resetBuild();
    resetPassengers();
    // A game started after another (a new stage, a game after bankruptcy) must not find the
    // last game's trains, cars or station roads.
    Train::init();
    Train_rs::reset();
    RoadExtend::reset();
    for (int i = 0; i < 47; ++i) {
        const int a = i % 3, b = (i / 3) % 3, c = i / 9;
        BuyTrainClr[static_cast<size_t>(i)] = 0xFFFFFF - a * 0x222200 - b * 0x220022 - c * 0x2222;
    }
    for (int k = kTrainBookLast; k <= kTax; ++k)
        m_la[k] = 0;
    m_la[kClock] = kNewGameClock - (m_sba[kStage] > 0 ? kStageLeadIn : 0);
    initTimeScale();
    createMap(Sub::m_iBY, Sub::m_iBX);
    m_sba[kGameSpeed] = 8;
    m_la[kStructureBook] = 0;
    m_swa[kZoom] = 12;
    m_swa[kHeading] = 315;
    m_sdwa[kViewCentreY] = m_swa[kMeshSize] * m_swa[kCursorRow];
    m_sdwa[kViewCentreX] = m_swa[kMeshSize] * m_swa[kCursorCol];
    m_la[kCursorFineY] = m_la[kViewCentreFineY] = int64_t(m_sdwa[kViewCentreY]) * 1000;
    m_la[kCursorFineX] = m_la[kViewCentreFineX] = int64_t(m_sdwa[kViewCentreX]) * 1000;
    const int64_t area = int64_t(Map::m_my) * Map::m_mx;
    const bool emptyLand = PkWnd2::m_ia2Pos[m_iWndTitleHajime] == 2;
    setFund(area / 65536 * (emptyLand ? 1000000 : 100000));
    m_sdwa[kCleared17] = 0;
    m_la[kRunningCostOwed] = 0;
    m_bNewGame = true;
}

void MainCanvas::startGame_main2() {
    // The quarter and perspective views are not drawn yet: a game opens on the plan view.
    if (m_sba[kViewMode] >= 2) m_sba[kViewMode] = 1;
    initTimeScale();
    initEconomy();
    setPassengerLimits();
    // Generated towns lay their roads without the crossing references trips follow.
    Crossing::setRoadCrossingAll();
    renewBlockSize(0);
    putDT();
    // Stage lead-in: the company runs 32 game days on its own before the player takes over.
    // Only a new stage has one; a continued game starts where it was saved.
    // (A saved clock can lie before the hand-over too, set there by the viewer's time.)
    const bool leadIn = m_bNewGame && m_la[kClock] < kNewGameClock;
    m_bNewGame = false;
    while (leadIn && m_la[kClock] < kNewGameClock) {
        const int64_t d = kNewGameClock - m_la[kClock];
        m_iIdx = static_cast<int>(d / kDayMs - 32);
        if (nextFrame(std::min(d, kDayMs) / 8, true) == 0) {
            // Nobody can answer a question during the lead-in: a pause raised by the
            // simulation itself is lifted, and a world that still stands ends the lead-in.
            if (m_iCapitalState >= 5) break;
            m_sba[kPause] = 0;
            if (nextFrame(std::min(d, kDayMs) / 8, true) == 0) break;
        }
        m_bRepaint = true;
        paintProgress();
    }
    if (leadIn && m_sba[kStage] > 0) {
        setFund(400000 - int64_t(m_sba[kStage]) * 300000);
        m_iAccountWait = 0;
        m_bAccount = false;
        m_bCStatus = false;
    }
    m_iState = 15;
    wm_size();
    m_iNextCount = 0;
    m_dwLastRefresh = Clock::timeGetTime();
    m_iVA = m_sba[kViewMode] >= 2 ? 8000 : 0;
    m_bRepaint = true;
}
